/*
 * Puts the encoder test model behind a non-modal window. START and the test-finished reply both
 * change the model, and then Render copies the model's view into the memo. Each memo line goes
 * through TrLine. The view's background, or the style's own when it has none, colours the memo.
 */
#include "tools/ui/tf_enc_test.h"

#include <QEvent>
#include <QShowEvent>
#include <QStringList>

#include "tools/ui/tool_colours.h"
#include "tools/ui/tr_line.h"
#include "ui_tf_enc_test.h"

namespace ktr {

namespace {

// The memo's lines as the English translation knows them.
[[maybe_unused]] const char* const kMemoTexts[] = {
    QT_TRANSLATE_NOOP("TFEncTest", "Funkcja testowania pozwala okreslic poprawnosc podłączenia enkodera"),
    QT_TRANSLATE_NOOP("TFEncTest", "Enkoder powinien byc sprzegnięty z napędem"),
    QT_TRANSLATE_NOOP("TFEncTest", "Po wcisnieciu przycisku START napęd powinien wykonać pełny obrót"),
    QT_TRANSLATE_NOOP("TFEncTest", "Test rozpoczęty"),
    QT_TRANSLATE_NOOP("TFEncTest", "Brak sygnału z enkodera."),
    QT_TRANSLATE_NOOP("TFEncTest", "Sprawdz podłączenie enkodera do sterownika i zasilanie."),
    QT_TRANSLATE_NOOP("TFEncTest", "Błąd podłączenia enkodera"),
    QT_TRANSLATE_NOOP("TFEncTest", "Zamienione kanały A z B."),
    QT_TRANSLATE_NOOP("TFEncTest", "Enkoder podłaczony poprawnie."),
    QT_TRANSLATE_NOOP("TFEncTest", "Rzeczywista rozdzielczosc enkodera: "),
    QT_TRANSLATE_NOOP("TFEncTest", "Rzeczywista rozdzielczosc z kwadraturą (x4): "),
    QT_TRANSLATE_NOOP("TFEncTest", "UWAGA: Sprawdz czy poprawnie wprowadzono rozdzielczosc enkodera."),
    QT_TRANSLATE_NOOP("TFEncTest", "Dla silnika połączonego bezpośrednio z enkoderem należy wprowadzić: "),
};

}  // namespace

TFEncTest::TFEncTest(LinkSender& link, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFEncTest>()), link_(link) {
  ui_->setupUi(this);
  setModal(false);
  // Start sends through the link held by reference, and the memo is redrawn at once from the view
  // Start leaves behind.
  connect(ui_->Btn_TestStart, &QPushButton::clicked, this, [this] {
    test_.Start(link_);
    Render();
  });
  connect(ui_->BitBtn1, &QPushButton::clicked, this, &QDialog::close);
  // The model starts on its instructions, so the memo is filled before the first showing.
  test_.Show();
  Render();
}

TFEncTest::~TFEncTest() = default;

void TFEncTest::Open() {
  show();
  raise();
  activateWindow();
}

void TFEncTest::showEvent(QShowEvent* event) {
  // Every opening starts from the instructions; a restored window keeps its text.
  if (!event->spontaneous()) {
    test_.Show();
    Render();
  }
  QDialog::showEvent(event);
}

// The mark callback runs only when the view asks for it and one has been set; without a callback
// the verdict still shows in the memo.
void TFEncTest::Finished(std::int16_t count, std::uint16_t configuredResolution) {
  test_.Finished(count, configuredResolution);
  Render();
  if (test_.View().markResolutionField && markResolution_) markResolution_();
}

void TFEncTest::Render() {
  const EncoderTestView& view = test_.View();
  QStringList lines;
  // TrLine keeps a trailing number out of the lookup, so a resolution line is translated while
  // keeping its counted value.
  for (const std::string& line : view.lines) lines << TrLine("TFEncTest", line);
  ui_->Memo_Enc->setPlainText(lines.join(u'\n'));
  SetBaseColour(ui_->Memo_Enc, view.background);
}

void TFEncTest::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    ui_->retranslateUi(this);
    Render();
  }
  QDialog::changeEvent(event);
}

}  // namespace ktr
