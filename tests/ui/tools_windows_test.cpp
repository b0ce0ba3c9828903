// The diagnostic windows driven as a user drives them: clicks and keys in,
// texts, colours, visibility and sent requests out.

#include "tools/ui/tools_windows.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <cstring>
#include <optional>

#include "app/ui/tf_main.h"
#include "link/short_message.h"
#include "param_names.h"
#include "params/blocks.h"
#include "protocol/device_state.h"
#include "protocol/ui/lamp.h"
#include "support/recording_link.h"
#include "tools/drive_tab_target.h"
#include "tools/ui/connector_window.h"
#include "tools/ui/tf_axis_config.h"
#include "tools/ui/tf_dev_info.h"
#include "tools/ui/tf_enc_test.h"
#include "tools/ui/tf_jog.h"
#include "tools/ui/tf_preview.h"
#include "ui/workbench_fixture.h"
#include "ui_tf_axis_config.h"
#include "ui_tf_dev_info.h"
#include "ui_tf_enc_test.h"
#include "ui_tf_jog.h"
#include "ui_tf_main.h"
#include "ui_tf_preview.h"
#include "util/fake_clock.h"
#include "util/language.h"
#include "util/le_bytes.h"

namespace ktr {
namespace {

using test::RecordingLink;
using Sent = test::RecordingLink::Sent;

// Turns the project's Rgb triple into a QColor, so lamp and palette colours can be compared
// directly with EXPECT_EQ.
QColor Q(Rgb c) { return QColor(c.r, c.g, c.b); }

// The English translation for as long as a test runs.
class English {
 public:
  // Switches the program's language first, then installs the translator only if the resource file
  // loaded; tests that need English text assert loaded() before relying on it.
  English() {
    SetCurrentLanguage(Language::English);
    loaded_ = translator_.load(QStringLiteral(":/i18n/ktr_en.qm"));
    if (loaded_) QCoreApplication::installTranslator(&translator_);
  }
  // Removes the translator only when it was installed, but always puts the language back to
  // Polish, so later tests see the Polish texts again.
  ~English() {
    if (loaded_) QCoreApplication::removeTranslator(&translator_);
    SetCurrentLanguage(Language::Polish);
  }
  bool loaded() const { return loaded_; }

 private:
  // Kept as a member because an installed translator has to stay alive until it is removed in the
  // destructor.
  QTranslator translator_;
  bool loaded_ = false;
};

// ---------------------------------------------------------------- preview panel

class PreviewWindowTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so clock, state and link already exist when the window
  // takes them; refreshes come only from advancing the fake clock, and every request lands in
  // link.sent.
  PreviewWindowTest() : window(clock, state, link, [] { return PreviewPanel::Settings{3, '.'}; }) {}

  // Both lookups go by object name and return null when no child has that name, which is why the
  // lamp loop asserts non-null before dereferencing.
  Lamp* lamp(const char* name) { return window.findChild<Lamp*>(QString::fromLatin1(name)); }
  QPushButton* button(const char* name) { return window.findChild<QPushButton*>(QString::fromLatin1(name)); }

  FakeClock clock;
  DeviceState state;
  RecordingLink link;
  TFPreview window;
};

TEST_F(PreviewWindowTest, TickPaintsLampsGaugeAndValuesFromTheLiveStatus) {
  auto& raw = state.status.raw;
  raw[0] = 0x02;   // error
  raw[1] = 250;    // load above 100 %
  raw[2] = 0x05;   // RS232 RX, RS485 RX
  raw[3] = 0x11;   // M1_EN, M2_EN
  raw[13] = 0x05;  // IN1, IN3
  raw[15] = 0x08;  // IN20
  raw[17] = 0x80;  // OUT8
  // Little-endian values at fixed offsets: the encoder count at offset 5 is expected back as
  // "-1234".
  WriteI32(&raw[5], -1234);
  // Shown as "4.6": 4567 taken as thousandths (4.567) and rounded to one decimal place.
  WriteU16(&raw[21], 4567);
  // Velocity is expected with one decimal ("1500.0") and position with three ("-999.500").
  WriteF32(&raw[31], 1500.0f);
  WriteF32(&raw[35], -999.5f);

  // One refresh period on the fake clock runs the panel's tick, which paints from the raw status
  // set above.
  clock.advance(PreviewPanel::kRefreshMs);

  struct Expect {
    const char* name;
    Rgb colour;
  };
  // Worked bits: raw[13]=0x05 sets bits 0 and 2, lighting IN1 and IN3 while IN2 stays red;
  // raw[15]=0x08 is bit 3 of the third input byte (IN17 upward), hence IN20; raw[17]=0x80 is bit
  // 7, hence OUT8.
  const Rgb kRedLamp{255, 0, 0};
  for (const Expect& e :
       {Expect{"IN1", colors::kGreenYellow}, Expect{"IN2", kRedLamp}, Expect{"IN3", colors::kGreenYellow},
        Expect{"IN20", colors::kGreenYellow}, Expect{"OUT8", colors::kGreenYellow}, Expect{"OUT1", kRedLamp},
        Expect{"M1_EN", colors::kGreenYellow}, Expect{"M1_DIR", kRedLamp}, Expect{"M2_EN", colors::kGreenYellow},
        Expect{"LED_ERR", kRedLamp}, Expect{"LED_RUN", colors::kWindow}, Expect{"LED_PWR", colors::kYellowGreen},
        Expect{"Com0_Rx", colors::kGreenYellow}, Expect{"Com0_Tx", colors::kWindow},
        Expect{"Com1_Rx", colors::kGreenYellow}}) {
    ASSERT_NE(lamp(e.name), nullptr) << e.name;
    EXPECT_EQ(lamp(e.name)->color(), Q(e.colour)) << e.name;
  }
  // raw[1] was 250; the gauge shows 100, and the tick also writes the clamped 100 back into the
  // shared state.
  EXPECT_EQ(window.ui().Progress_SystemLoad->value(), 100);
  EXPECT_EQ(state.status.raw[1], 100) << "the load is capped in the live state too";
  EXPECT_EQ(window.ui().Label_Enc1Val->text(), "-1234");
  EXPECT_EQ(window.ui().Label_AIn1->text(), "4.6");
  EXPECT_EQ(window.ui().Label_VEL1->text(), "1500.0");
  EXPECT_EQ(window.ui().Label_POS1->text(), "-999.500");
}

// The window is never shown, yet one clock period still repaints it: raw[13]=0x02 is bit 1, so IN2
// turns on.
TEST_F(PreviewWindowTest, KeepsRefreshingWhileHidden) {
  ASSERT_FALSE(window.isVisible());
  state.status.raw[13] = 0x02;
  clock.advance(PreviewPanel::kRefreshMs);
  EXPECT_EQ(lamp("IN2")->color(), Q(colors::kGreenYellow));
}

// Each button toggles one bit of a mask for its kind, and the whole mask is sent (140 for inputs,
// 141 for outputs). Trace: IN3 gives 8, IN0 gives 9, IN3 again gives 1, OUT7 gives 128 on the
// output mask, and IN19 gives 1 | 1<<19.
TEST_F(PreviewWindowTest, SimulationButtonsSendTheWholeMaskOfTheirKind) {
  QTest::mouseClick(button("Btn_IN3"), Qt::LeftButton);
  QTest::mouseClick(button("Btn_IN0"), Qt::LeftButton);
  QTest::mouseClick(button("Btn_IN3"), Qt::LeftButton);
  QTest::mouseClick(button("Btn_OUT7"), Qt::LeftButton);
  QTest::mouseClick(button("Btn_IN19"), Qt::LeftButton);
  const auto in = [](std::int32_t mask) { return Sent{RequestKind::Confirmed, CodeInt32Message(140, mask)}; };
  const std::vector<Sent> expected = {
      in(8), in(9), in(1), {RequestKind::Confirmed, CodeInt32Message(141, 128)}, in(1 | (1 << 19))};
  EXPECT_EQ(link.sent, expected);
  // The checked state matches the mask: IN0 stays on, and IN3, clicked twice, is off.
  EXPECT_TRUE(button("Btn_IN0")->isChecked());
  EXPECT_FALSE(button("Btn_IN3")->isChecked());
}

// ---------------------------------------------------------------- encoder test

class RecordingDriveTab : public DriveTabTarget {
 public:
  // Empty by default, so StepDivision reports nothing until a test sets it.
  std::optional<int> stepDivision;
  // Returned as the drive block's encoder resolution; the default of 1600 matches the resolution
  // used in the verdict cases.
  std::uint16_t resolution = 1600;
  // Each calculator result and each resolution mark is recorded in call order, so tests can count
  // calls and check what they carried.
  std::vector<AxisCalculatorResult> applied;
  std::vector<Rgb> marks;

  std::optional<int> StepDivision() const override { return stepDivision; }
  void ApplyAxisCalculator(const AxisCalculatorResult& r) override { applied.push_back(r); }
  std::uint16_t DriveBlockEncoderResolution() const override { return resolution; }
  void MarkEncoderResolution(Rgb colour) override { marks.push_back(colour); }
};

class EncTestWindowTest : public ::testing::Test {
 protected:
  EncTestWindowTest() : window(link) {
    // Counts the window's requests to mark the resolution, so a verdict case can check how many
    // times it asked.
    window.SetOnMarkResolution([this] { ++marks; });
  }
  QString memo() { return window.ui().Memo_Enc->toPlainText(); }
  // The memo's Base palette colour is its background, which carries the verdict's colour.
  QColor memoColour() { return window.ui().Memo_Enc->palette().color(QPalette::Base); }

  RecordingLink link;
  TFEncTest window;
  int marks = 0;
};

TEST_F(EncTestWindowTest, OpeningShowsTheInstructionsAndStartSendsTheTest) {
  // The zero count first leaves the orange no-signal verdict in the memo; the checks below show
  // that Open replaces it with the instructions, and the colour read after Open is taken as the
  // normal one.
  window.Finished(0, 1600);
  window.Open();
  EXPECT_EQ(memo(),
            "Funkcja testowania pozwala okreslic poprawnosc podłączenia enkodera\n"
            "Enkoder powinien byc sprzegnięty z napędem\n \n"
            "Po wcisnieciu przycisku START napęd powinien wykonać pełny obrót");
  const QColor normal = memoColour();
  QTest::mouseClick(window.ui().Btn_TestStart, Qt::LeftButton);
  // START sends a single confirmed byte message, code 144 with value 0, and reports the start in
  // the memo without changing its colour.
  EXPECT_EQ(link.sent, (std::vector<Sent>{{RequestKind::Confirmed, CodeByteMessage(144, 0)}}));
  EXPECT_EQ(memo(), "Test rozpoczęty");
  EXPECT_EQ(memoColour(), normal);
  // BitBtn1 closes the window.
  QTest::mouseClick(window.ui().BitBtn1, Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
}

// One verdict: the count and resolution passed to Finished, the memo's first and last lines, its
// background, and how many mark requests are expected.
struct VerdictCase {
  std::int16_t count;
  std::uint16_t resolution;
  const char* firstLine;
  const char* lastLine;
  Rgb background;
  int marks;
};

// Gives gtest a readable description of each parameter for failure messages.
void PrintTo(const VerdictCase& c, std::ostream* os) { *os << "count " << c.count << " resolution " << c.resolution; }

class EncTestVerdictTest : public EncTestWindowTest, public ::testing::WithParamInterface<VerdictCase> {};

// Only the first and last memo lines are compared; any lines between them are not checked.
TEST_P(EncTestVerdictTest, ShowsTheVerdictInTheMemoAndItsColour) {
  const VerdictCase& c = GetParam();
  window.Finished(c.count, c.resolution);
  const QStringList lines = memo().split(u'\n');
  EXPECT_EQ(lines.front(), QString::fromUtf8(c.firstLine));
  EXPECT_EQ(lines.back(), QString::fromUtf8(c.lastLine));
  EXPECT_EQ(memoColour(), Q(c.background));
  EXPECT_EQ(marks, c.marks);
}

// Cases: 399 against 1600 is accepted in green with no mark; 405 is still connected correctly but
// orange, names 1640 and asks for one mark; 0 means no signal; a negative count means channels A
// and B are swapped.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, EncTestVerdictTest,
    ::testing::Values(
        VerdictCase{399, 1600, "Enkoder podłaczony poprawnie.", "Rzeczywista rozdzielczosc z kwadraturą (x4): 1600",
                    colors::kLightGreen, 0},
        VerdictCase{405, 1600, "Enkoder podłaczony poprawnie.",
                    "Dla silnika połączonego bezpośrednio z enkoderem należy wprowadzić: 1640", colors::kOrange, 1},
        VerdictCase{0, 1600, "Brak sygnału z enkodera.", "Sprawdz podłączenie enkodera do sterownika i zasilanie.",
                    colors::kOrange, 0},
        VerdictCase{-400, 1600, "Błąd podłączenia enkodera", "Zamienione kanały A z B.", colors::kOrange, 0}),
    ::ktr::test::PrintedName());

// The 405 case in English: the words are translated but the suggested 1640 stays, and the last
// line must no longer be the Polish text.
TEST_F(EncTestWindowTest, EnglishKeepsTheNumbersOfTheVerdict) {
  English english;
  ASSERT_TRUE(english.loaded());
  window.Finished(405, 1600);
  const QStringList lines = memo().split(u'\n');
  EXPECT_EQ(lines.front(), "Encoder connected correctly.");
  EXPECT_TRUE(lines.back().endsWith(": 1640")) << lines.back().toStdString();
  EXPECT_FALSE(lines.back().startsWith("Dla")) << lines.back().toStdString();
}

// ---------------------------------------------------------------- device information

TEST(DevInfoWindowTest, FillsTheLabelsFromTheIdentificationAtEveryShowing) {
  DeviceState state;
  // The window receives a getter rather than a copy, so each open reads whatever identity the
  // state holds at that moment; until the first open the name shows "---".
  TFDevInfo window([&state]() -> const DeviceState& { return state; });
  EXPECT_EQ(window.ui().Lab_Name->text(), "---");

  window.open();
  // With no identity bytes yet, the numbers show as zeros in their formats and the name is empty.
  EXPECT_EQ(window.ui().Lab_Firmware->text(), "0.00") << "before the first connection";
  EXPECT_EQ(window.ui().Lab_MaxCurrent->text(), "0.0 [A]");
  EXPECT_EQ(window.ui().Lab_MaxFreq->text(), "0 [kHz]");
  EXPECT_EQ(window.ui().Lab_Name->text(), "");
  QTest::mouseClick(window.ui().Btn_Close, Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());

  // Built field by field and then stored as bytes, so the window must decode the identity layout
  // itself: 42 tenths of an ampere should read "4.2 [A]", and 1.5 should read "1.50" with two
  // decimals.
  DeviceIdentity id;
  id.firmwareVersion = 3.27f;
  id.hardwareVersion = 1.5f;
  id.SetModelName("KTR320");
  id.SetVersionText("v3.27 2024");
  id.maxCurrentDeciAmps = 42;
  id.maxStepFrequencyKHz = 100;
  id.digitalInputs = 9;
  id.digitalOutputs = 2;
  id.programBanks = 4;
  id.programMemory = 0;
  id.programVariables = 256;
  state.identity = id.ToBytes();
  window.open();
  // Opening shows the window modally.
  EXPECT_TRUE(window.isModal());
  const Ui::TFDevInfo& ui = window.ui();
  EXPECT_EQ(ui.Lab_Name->text(), "KTR320");
  EXPECT_EQ(ui.Lab_Version->text(), "v3.27 2024");
  EXPECT_EQ(ui.Lab_Firmware->text(), "3.27");
  EXPECT_EQ(ui.Lab_Hardware->text(), "1.50");
  EXPECT_EQ(ui.Lab_MaxCurrent->text(), "4.2 [A]");
  EXPECT_EQ(ui.Lab_MaxFreq->text(), "100 [kHz]");
  EXPECT_EQ(ui.Lab_InputsNo->text(), "9");
  EXPECT_EQ(ui.Lab_OutputsNo->text(), "2");
  EXPECT_EQ(ui.Lab_ProgMem->text(), "0") << "the raw value, not the compiler's default";
  EXPECT_EQ(ui.Lab_BanksNo->text(), "4");
  EXPECT_EQ(ui.Lab_VarMem->text(), "256");
  window.close();
}

// ---------------------------------------------------------------- connector windows

TEST(ConnectorWindowTest, DrawsEveryConnectorOfTheModelWithItsSignals) {
  // Walks every model in ConnectorModels; each window is built from the model name and checked
  // against the description ConnectorsOf returns for that name.
  for (const std::string& model : ConnectorModels()) {
    ConnectorWindow window(model);
    const std::optional<ModelConnectors> expected = ConnectorsOf(model);
    ASSERT_TRUE(expected);
    EXPECT_EQ(window.windowTitle().toStdString(), expected->caption);
    for (std::size_t i = 0; i < expected->connectors.size(); ++i) {
      // Boxes are named Connector_<index> and pins Pin_<index>_<pin>; a box title is the
      // designation, two spaces, then the Polish title.
      auto* box = window.findChild<QGroupBox*>(QStringLiteral("Connector_%1").arg(i));
      ASSERT_NE(box, nullptr) << model << " " << i;
      EXPECT_EQ(box->title().toStdString(),
                expected->connectors[i].designation + "  " + expected->connectors[i].titlePl);
      QStringList shown;
      for (const QLabel* l : box->findChildren<QLabel*>()) shown << l->text();
      for (const ConnectorSignal& s : expected->connectors[i].signals) {
        EXPECT_TRUE(shown.contains(QString::fromStdString(s.label))) << model << " " << s.label;
        // Each pin drawn with its number.
        auto* pin = box->findChild<QLabel*>(QStringLiteral("Pin_%1_%2").arg(i).arg(s.pin));
        ASSERT_NE(pin, nullptr) << model << " " << s.label;
        EXPECT_EQ(pin->text(), QString::number(s.pin));
        // A Polish signal text is checked only for signals that have one.
        if (!s.pl.empty()) {
          EXPECT_TRUE(shown.contains(QString::fromStdString(s.pl))) << model << " " << s.pl;
        }
      }
    }
  }
}

TEST(ConnectorWindowTest, EncoderInputsDifferBetweenTheModels) {
  TFdevKTR310 ktr310;
  TFdevKTR320 ktr320;
  // KTR310 carries the IN5 (A) label but not IN8 (B); KTR320 carries IN8 (B).
  EXPECT_NE(ktr310.findChild<QLabel*>("Sig_IN5__A_"), nullptr);
  EXPECT_EQ(ktr310.findChild<QLabel*>("Sig_IN8__B_"), nullptr);
  EXPECT_NE(ktr320.findChild<QLabel*>("Sig_IN8__B_"), nullptr);
}

TEST(ConnectorWindowTest, SwitchesItsTextsWithTheLanguage) {
  TFdevKTR320 window;
  {
    English english;
    ASSERT_TRUE(english.loaded());
    // Sent directly so that the window retranslates at once instead of when the event loop next
    // runs.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&window, &change);
    EXPECT_EQ(window.windowTitle(), "KTR320 - connector description");
    EXPECT_EQ(window.findChild<QGroupBox*>("Connector_0")->title(), "X1  Digital inputs");
    EXPECT_TRUE(window.findChild<QLabel*>("Label_NumberingNote")->text().startsWith("Connector designations"));
  }
  // English's destructor has removed the translator and restored Polish by this point, and a
  // second event brings the Polish titles back.
  QEvent change(QEvent::LanguageChange);
  QCoreApplication::sendEvent(&window, &change);
  EXPECT_EQ(window.findChild<QGroupBox*>("Connector_0")->title(), "X1  Wejścia cyfrowe");
}

// Every text of a connector window has its room, in both languages: a label
// is as wide as its text (or, wrapped, as tall as its lines), a box as wide
// as its title. With KTR_SHOT_DIR set (and a real display) each window is
// photographed.
TEST(ConnectorWindowTest, EveryTextHasItsRoomInBothLanguages) {
  // Empty unless the variable is set, and an empty value turns the screenshots off.
  const QString shots = qEnvironmentVariable("KTR_SHOT_DIR");
  // Pass 0 measures the Polish texts, pass 1 the English ones; the optional English is destroyed
  // at the end of each pass, so the translator is removed before the next one.
  for (int lang = 0; lang < 2; ++lang) {
    std::optional<English> english;
    if (lang == 1) english.emplace();
    for (const std::string& model : ConnectorModels()) {
      SCOPED_TRACE(model + (lang ? " en" : " pl"));
      ConnectorWindow window(model);
      // Sizing, showing and processing events first make the layout settle, so the measured widths
      // and heights are final.
      window.adjustSize();
      window.move(0, 0);
      window.show();
      QCoreApplication::processEvents();
      for (const QLabel* l : window.findChildren<QLabel*>()) {
        if (l->text().isEmpty()) continue;
        if (l->wordWrap()) {
          // A wrapped label needs at least the height its text takes at its current width; any
          // other label needs at least the width of its size hint.
          EXPECT_GE(l->height(), l->heightForWidth(l->width())) << l->text().toStdString();
        } else {
          EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
        }
      }
      for (const QGroupBox* b : window.findChildren<QGroupBox*>()) {
        QFont bold = b->font();
        bold.setBold(true);
        // Box titles are measured in bold with 20 pixels to spare.
        EXPECT_GE(b->width(), QFontMetrics(bold).horizontalAdvance(b->title()) + 20) << b->title().toStdString();
      }
      if (!shots.isEmpty()) {
        // The pause lets the window paint before ImageMagick's import captures the whole root
        // window into Connector_<model>_<pl|en>.png.
        QTest::qWait(300);
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                     QStringLiteral("%1/Connector_%2_%3.png")
                                                         .arg(shots, QString::fromStdString(model),
                                                              lang ? QStringLiteral("en") : QStringLiteral("pl"))});
      }
      window.close();
    }
  }
}

// ---------------------------------------------------------------- jog window

class JogWindowTest : public ::testing::Test {
 protected:
  // Key events go straight to the window, so no focus or visibility is needed.
  void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyPress(&window, key, mods); }
  void release(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyRelease(&window, key, mods); }
  // One demand per jog axis, read from the window's model rather than from its labels.
  std::array<std::int16_t, kJogAxes> demands() const { return window.model().Demands(); }

  TFJog window;
};

// Keypad 6 drives M1 to +500 and its release clears it; Left with Up gives M1 -500 and M2 +500,
// and releasing Up clears every axis, not just M2.
TEST_F(JogWindowTest, KeypadAndArrowsSetDemandsAndTheDemandLabels) {
  press(Qt::Key_6, Qt::KeypadModifier);
  EXPECT_EQ(demands(), (std::array<std::int16_t, 4>{500, 0, 0, 0}));
  EXPECT_EQ(window.ui().Label_M1Demand->text(), "M1: +500");
  release(Qt::Key_6, Qt::KeypadModifier);
  EXPECT_EQ(demands(), (std::array<std::int16_t, 4>{0, 0, 0, 0}));

  press(Qt::Key_Left);
  press(Qt::Key_Up);
  EXPECT_EQ(demands(), (std::array<std::int16_t, 4>{-500, 500, 0, 0}));
  EXPECT_EQ(window.ui().Label_M1Demand->text(), "M1: -500");
  release(Qt::Key_Up);
  EXPECT_EQ(demands(), (std::array<std::int16_t, 4>{0, 0, 0, 0}));

  // W and A drive M3 +500 and M4 -500; a digit-row 6 carries no keypad modifier and stops
  // everything.
  press(Qt::Key_W);
  press(Qt::Key_A);
  EXPECT_EQ(demands(), (std::array<std::int16_t, 4>{0, 0, 500, -500}));
  press(Qt::Key_6);  // the digit row is not the keypad
  EXPECT_EQ(demands(), (std::array<std::int16_t, 4>{0, 0, 0, 0}));
}

TEST_F(JogWindowTest, ModifiersSwitchSlowModeAndShowItOnTheToggle) {
  // Shift gives a tenth of the demand (50) and checks the slow toggle; a plain key brings back 500
  // and clears the toggle.
  press(Qt::Key_6, Qt::KeypadModifier | Qt::ShiftModifier);
  EXPECT_EQ(demands()[0], 50);
  EXPECT_TRUE(window.ui().Btn_SlowSpeed->isChecked());
  press(Qt::Key_6, Qt::KeypadModifier);
  EXPECT_EQ(demands()[0], 500);
  EXPECT_FALSE(window.ui().Btn_SlowSpeed->isChecked());
  press(Qt::Key_Right);
  press(Qt::Key_Control, Qt::ControlModifier);  // a modifier alone stops and turns slow mode on
  EXPECT_EQ(demands()[0], 0);
  EXPECT_TRUE(window.ui().Btn_SlowSpeed->isChecked());
}

TEST_F(JogWindowTest, ButtonsJogWhileHeldAndFollowTheSlowToggle) {
  QTest::mouseClick(window.ui().Btn_SlowSpeed, Qt::LeftButton);
  // With slow mode on, NUM9 held moves M1 and M2 at 50 each; a second click turns slow mode off,
  // so S gives M3 -500.
  QTest::mousePress(window.ui().Btn_NUM9, Qt::LeftButton);
  EXPECT_EQ(demands(), (std::array<std::int16_t, 4>{50, 50, 0, 0}));
  QTest::mouseRelease(window.ui().Btn_NUM9, Qt::LeftButton);
  EXPECT_EQ(demands(), (std::array<std::int16_t, 4>{0, 0, 0, 0}));
  QTest::mouseClick(window.ui().Btn_SlowSpeed, Qt::LeftButton);
  QTest::mousePress(window.ui().Btn_KEY_S, Qt::LeftButton);
  EXPECT_EQ(demands(), (std::array<std::int16_t, 4>{0, 0, -500, 0}));
  EXPECT_EQ(window.ui().Btn_KEY_S->text(), "M3-\n(S)");
  QTest::mouseRelease(window.ui().Btn_KEY_S, Qt::LeftButton);
  // The jog buttons take no keyboard focus, so clicking one leaves the keys with the window.
  EXPECT_EQ(window.ui().Btn_NUM9->focusPolicy(), Qt::NoFocus);
}

TEST_F(JogWindowTest, SpeedBarSetsTheLabelAndTheDemand) {
  // The bar starts at "50 %"; at 15 the label reads "1 %", and Alt with keypad 6 then gives M1 a
  // demand of exactly 1.
  EXPECT_EQ(window.ui().Label_M1Speed->text(), "50 %");
  window.ui().ScrollBar_M1->setValue(15);
  EXPECT_EQ(window.ui().Label_M1Speed->text(), "1 %");
  press(Qt::Key_6, Qt::KeypadModifier | Qt::AltModifier);
  EXPECT_EQ(demands()[0], 1);
}

TEST_F(JogWindowTest, HidingTheWindowOrARepeatedKeyReleaseDoNotLeaveItJogging) {
  window.show();
  press(Qt::Key_Right);
  // The last argument marks the release as auto-repeat, which must not stop the axis.
  QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
  QCoreApplication::sendEvent(&window, &repeat);
  EXPECT_EQ(demands()[0], 500) << "an auto-repeat release is not the user letting go";
  // Hiding stops every axis and resets the label to "M1: 0".
  window.hide();
  EXPECT_EQ(demands()[0], 0);
  EXPECT_EQ(window.ui().Label_M1Demand->text(), "M1: 0");
}

// ---------------------------------------------------------------- axis calculator

class AxisWindowTest : public ::testing::Test {
 protected:
  AxisWindowTest() {
    // Ties the calculator to the recording tab and routes error texts into a list instead of a
    // message box.
    window.SetDriveTab(&tab);
    window.SetErrorBox([this](const QString& text) { errors << text; });
  }
  void click(QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  // Checks visibility relative to the window, so it works even though the dialog itself is never
  // shown.
  bool shown(QWidget* w) { return w->isVisibleTo(&window); }

  RecordingDriveTab tab;
  TFAxisConfig window;
  QStringList errors;
};

TEST_F(AxisWindowTest, RevealsTheQuestionsStepByStep) {
  Ui::TFAxisConfig& u = window.ui();
  EXPECT_TRUE(shown(u.GroupBox10));
  EXPECT_TRUE(shown(u.GroupBox_Gear));
  EXPECT_FALSE(shown(u.GroupBox_MotionType));
  EXPECT_FALSE(shown(u.Btn_OK));
  EXPECT_FALSE(shown(u.Edit_gearMul));

  // Gear ON shows the motion type and the multiplier field; the gear buttons are exclusive, so OFF
  // unchecks ON and hides the field again.
  click(u.Btn_GearON);
  EXPECT_TRUE(shown(u.GroupBox_MotionType));
  EXPECT_TRUE(shown(u.Edit_gearMul));
  click(u.Btn_GearOFF);
  EXPECT_FALSE(u.Btn_GearON->isChecked()) << "the pair is exclusive";
  EXPECT_FALSE(shown(u.Edit_gearMul));

  // Rotary shows the encoder question and relabels the unit radios "obr" and "st", hiding the
  // metre unit.
  click(u.Btn_Rotary);
  EXPECT_TRUE(shown(u.GroupBox_Encoder));
  EXPECT_FALSE(shown(u.GroupBox_LinMotionType));
  EXPECT_EQ(u.RB_UnitMM_Obr->text(), "obr");
  EXPECT_EQ(u.RB_UnitCM_St->text(), "st");
  EXPECT_FALSE(shown(u.RB_UnitM));

  // Linear hides the encoder question until a linear kind is picked; the screw shows its pitch
  // label and brings back metres and "mm".
  click(u.Btn_Linear);
  EXPECT_TRUE(shown(u.GroupBox_LinMotionType));
  EXPECT_FALSE(shown(u.GroupBox_Encoder));
  click(u.Btn_LinearScrew);
  EXPECT_EQ(u.Label_LinearData->text(), "Skok śruby: ");
  EXPECT_TRUE(shown(u.RB_UnitM));
  EXPECT_EQ(u.RB_UnitMM_Obr->text(), "mm");

  // Encoder ON reveals the resolution field, the limit and home groups, and OK; each limit button
  // reveals only its own input box.
  click(u.Btn_EncoderON);
  EXPECT_TRUE(shown(u.Edit_EncoderResolution));
  EXPECT_TRUE(shown(u.GroupBox_LimitSwith));
  EXPECT_TRUE(shown(u.GroupBox_HomeMode));
  EXPECT_TRUE(shown(u.Btn_OK));
  EXPECT_FALSE(shown(u.Cb_InputL));
  click(u.Btn_LimitL);
  EXPECT_TRUE(shown(u.Cb_InputL));
  EXPECT_FALSE(shown(u.Cb_InputR));
}

TEST_F(AxisWindowTest, OkFillsTheDriveTabAndCloses) {
  Ui::TFAxisConfig& u = window.ui();
  // Rotary with "st" gives unit index 2 and a coefficient of 360.00000; the typed 500 comes back
  // as "2000", four times the entry, and an enabled encoder gives posCtrlMode 1 (0 without one, as
  // the belt case shows).
  tab.stepDivision = 32;
  window.Open();
  click(u.Btn_GearOFF);
  click(u.Btn_Rotary);
  u.RB_UnitCM_St->setChecked(true);
  click(u.Btn_EncoderON);
  u.Edit_EncoderResolution->setText("500");
  u.Cb_HomeMode->setCurrentIndex(3);
  u.Cb_InputR->setCurrentIndex(4);
  QTest::mouseClick(u.Btn_OK, Qt::LeftButton);

  ASSERT_EQ(tab.applied.size(), 1u);
  const AxisCalculatorResult& r = tab.applied.front();
  EXPECT_EQ(r.revCoefText, "360.00000");
  EXPECT_EQ(r.unitIndex, 2);
  EXPECT_EQ(r.motorResolIndex, 2);
  EXPECT_EQ(r.homeMode, 3);
  EXPECT_EQ(r.inputR, 4);
  EXPECT_EQ(r.encoderResolutionText, std::optional<std::string>("2000"));
  EXPECT_EQ(r.posCtrlMode, 1);
  EXPECT_FALSE(window.isVisible());
  // A valid OK applies exactly once, accepts and hides the dialog, and reports no error.
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(AxisWindowTest, LinearBeltGivesTheWheelCircumference) {
  Ui::TFAxisConfig& u = window.ui();
  click(u.Btn_GearOFF);
  click(u.Btn_Linear);
  click(u.Btn_LinearBelt);
  EXPECT_EQ(u.Label_LinearData->text(), "Średnica koła: ");
  click(u.Btn_EncoderOFF);
  QTest::mouseClick(u.Btn_OK, Qt::LeftButton);
  ASSERT_EQ(tab.applied.size(), 1u);
  // π × 5 = 15.70796: the circumference of a wheel of diameter 5, the value the test leaves
  // untouched in the field.
  EXPECT_EQ(tab.applied.front().revCoefText, "15.70796");
  EXPECT_EQ(tab.applied.front().posCtrlMode, 0);
}

TEST_F(AxisWindowTest, AWrongRatioShowsAnErrorAndFillsNothing) {
  Ui::TFAxisConfig& u = window.ui();
  window.Open();
  click(u.Btn_GearON);
  // A zero divisor makes the ratio invalid: one error, nothing applied, and the dialog stays open.
  u.Edit_gearDiv->setText("0");
  click(u.Btn_Rotary);
  click(u.Btn_EncoderOFF);
  QTest::mouseClick(u.Btn_OK, Qt::LeftButton);
  EXPECT_TRUE(tab.applied.empty());
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(window.isVisible()) << "the dialog stays open";
  window.close();
}

TEST_F(AxisWindowTest, HomeModeShowsItsDescriptionAndPicture) {
  Ui::TFAxisConfig& u = window.ui();
  // "Opis:" until a mode is picked; mode 3 brings its three-line description, and its picture
  // differs from mode 0's.
  EXPECT_EQ(u.Label_HomeMode->text(), "Opis:");
  u.Cb_HomeMode->setCurrentIndex(3);
  EXPECT_EQ(u.Label_HomeMode->text(),
            "Bazowanie enkoder tryb 1\nDojazd do mechanicznej blokady\ni powrót do kanału C.");
  EXPECT_FALSE(u.Img_HomeMode->pixmap().isNull());
  EXPECT_NE(TFAxisConfig::HomeModePicture(3).toImage(), TFAxisConfig::HomeModePicture(0).toImage());
}

// ---------------------------------------------------------------- in the workbench

class ToolsInWorkbenchTest : public testing::WorkbenchTest {
 protected:
  QAction* optionsEntry(const QString& text) {
    // Looks entries up by their visible text, so the result depends on the current language;
    // returns null when no entry matches.
    for (QAction* a : workbench_->main().ui().MenuOptions->actions()) {
      if (a->text() == text) return a;
    }
    return nullptr;
  }
};

TEST_F(ToolsInWorkbenchTest, WindowsAreCreatedInTheirPlaces) {
  Workbench& w = start();
  const std::vector<std::string>& order = w.createdWindows();
  // Gives a window's position in creation order, or order.size() when it is missing, which the
  // first assertion rules out for TFPreview.
  const auto at = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
  ASSERT_LT(at("TFPreview"), static_cast<long>(order.size()));
  // The preview comes right after the main window; the axis calculator precedes jog, which
  // precedes TFormCom; the encoder test precedes device info, which precedes the KTR320 window;
  // the KTR310 window is created last.
  EXPECT_EQ(at("TFPreview"), at("TFMain") + 1);
  EXPECT_LT(at("TFAxisConfig"), at("TFJog"));
  EXPECT_LT(at("TFJog"), at("TFormCom"));
  EXPECT_LT(at("TFEncTest"), at("TFDevInfo"));
  EXPECT_LT(at("TFDevInfo"), at("TFdevKTR320"));
  EXPECT_EQ(order.back(), "TFdevKTR310");
  EXPECT_NE(w.tools().preview(), nullptr);
  EXPECT_NE(w.tools().axisConfig(), nullptr);
}

TEST_F(ToolsInWorkbenchTest, MenusAndButtonsOpenTheWindows) {
  Workbench& w = start();
  Ui::TFMain& ui = w.main().ui();
  // The Extras menu and the preview button stay hidden; the windows are reached through the
  // Options menu instead, where the JOG entry sits above ApplicationSettings.
  EXPECT_FALSE(ui.MenuExtras->menuAction()->isVisible());
  EXPECT_FALSE(ui.Btn_PreviewPanel->isVisibleTo(&w.main()));

  QAction* preview = optionsEntry("Podgląd I/O");
  QAction* jog = optionsEntry("Sterowanie manualne (JOG)");
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(jog, nullptr);
  EXPECT_LT(ui.MenuOptions->actions().indexOf(jog), ui.MenuOptions->actions().indexOf(ui.ApplicationSettings));
  preview->trigger();
  EXPECT_TRUE(w.tools().preview()->isVisible());
  jog->trigger();
  EXPECT_TRUE(w.tools().jog()->isVisible());

  ui.DevKTR310_help->trigger();
  EXPECT_TRUE(w.tools().connectors("KTR310")->isVisible());
  ui.DevKTR320_help->trigger();
  EXPECT_TRUE(w.tools().connectors("KTR320")->isVisible());

  QTest::mouseClick(ui.Btn_DevInfo, Qt::LeftButton);
  EXPECT_TRUE(w.tools().devInfo()->isVisible());
  // No device has connected, so device info shows the zero firmware "0.00".
  EXPECT_EQ(w.tools().devInfo()->ui().Lab_Firmware->text(), "0.00");
  w.tools().devInfo()->close();
}

TEST_F(ToolsInWorkbenchTest, MenuEntriesFollowTheLanguage) {
  Workbench& w = start();
  // Index 1 switches the menus to English and index 0 back to Polish.
  w.SelectLanguage(1);
  EXPECT_NE(optionsEntry("I/O preview"), nullptr);
  EXPECT_NE(optionsEntry("Manual control (JOG)"), nullptr);
  w.SelectLanguage(0);
  EXPECT_NE(optionsEntry("Podgląd I/O"), nullptr);
}

TEST_F(ToolsInWorkbenchTest, EncoderResultIsJudgedAgainstTheDriveTabsBlock) {
  Workbench& w = start();
  RecordingDriveTab tab;
  tab.resolution = 1600;
  w.tools().SetDriveTab(&tab);
  // A count of 400 against the tab's 1600 needs no mark, while 405 asks for a single orange mark
  // on the drive tab.
  w.EvaluateEncoderTest(400);
  EXPECT_TRUE(tab.marks.empty()) << "the drive block's resolution matches";
  EXPECT_TRUE(w.tools().encTest()->ui().Memo_Enc->toPlainText().startsWith("Enkoder podłaczony poprawnie."));
  w.EvaluateEncoderTest(405);
  EXPECT_EQ(tab.marks, (std::vector<Rgb>{colors::kOrange}));

  // Without a drive tab the live copy of the blocks decides; nothing has
  // been read yet, so its resolution is 0.
  w.tools().SetDriveTab(nullptr);
  w.EvaluateEncoderTest(400);
  EXPECT_TRUE(w.tools().encTest()->ui().Memo_Enc->toPlainText().contains("UWAGA"));
}

TEST_F(ToolsInWorkbenchTest, TheStatusPollCarriesTheJogWindowsDemand) {
  Workbench& w = start();
  // The demand the status poll carries: Right gives 50, Shift-Left gives a tenth of that (-5), and
  // releasing the key brings it back to 0.
  EXPECT_EQ(w.JogSpeed(), 0);
  QTest::keyPress(w.tools().jog(), Qt::Key_Right);
  EXPECT_EQ(w.JogSpeed(), 50);
  QTest::keyPress(w.tools().jog(), Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(w.JogSpeed(), -5);
  QTest::keyRelease(w.tools().jog(), Qt::Key_Left);
  EXPECT_EQ(w.JogSpeed(), 0);
}

}  // namespace
}  // namespace ktr
