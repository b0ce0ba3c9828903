#include "params/ui/hover_help.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <array>

#include "params/config_page.h"
#include "params/param_descriptors.h"

namespace ktr {

namespace {

struct HelpEntry {
  std::string_view control;
  std::string_view text;
  bool onMove;
};

constexpr std::string_view kDefaultsChangeable =
    "\nParametry te mogą być zmieniane podczas pracy sterownika poprzez MODBUS lub z poziomu programu sterownika.";

constexpr std::array<HelpEntry, 14> kHelp = {{
    {"GroupBox24", "", true},  // text built below: it shares its second sentence with GroupBox25
    {"GroupBox25", "", true},
    {"GroupBox18",
     "Rejestry użytkownika MODBUS (adresy 0...998) mogą być odczytywane i zapisywane poprzez MODBUS oraz używane w "
     "programie ruchu sterownika.\nRejestry od adresu 500 mogą być zapisane do pamięci nieulotnej sterownika.",
     false},
    {"Btn_ProgramVOZ", "Tworzenie programów ruchu w języku ZML (język programowania ruchu sterowników KTR)", false},
    {"GroupBox7", "Pozwala określić sposób uruchamiania programu z pamięci sterownika.", false},
    {"GroupBox19",
     "Pozwala zaprogramować sterownik programem ruchu z pliku (plk z rozszerzeniem *.voz otrzymany po kompilacji)",
     false},
    {"Btn_MSTOP", "Zatrzymanie napędu", true},
    {"Btn_EnableON", "Włączenie napędu (sygnał EN aktywny)", true},
    {"Btn_EnableOFF", "Wyłączenie napędu (sygnał EN nieaktywny)", true},
    {"Btn_PosReset", "Reset pozycji napędu.", true},
    {"Btn_EncReset",
     "Reset pozycji enkodera. Jeśli włączony tryb kontroli pozycji z enkodera nastąpi także wyzerowanie pozycji.",
     true},
    {"GroupBox20",
     "Zadanie prędkości/pozycji lub bazowanie napędu. Możliwość wyboru dwóch niezależnych wartości do zadania.", true},
    {"Btn_JOG_Minus",
     "Tryb sterowania JOG - ruch napędu w momencie wciśnięcia przycisku z prędkością w % prędkości docelowej.", true},
    {"GroupBox17", "Parametry ruchu dla zadawanych wartości prędkości/pozycji oraz JOG", true},
}};

const HelpEntry* Find(std::string_view control) {
  auto it = std::find_if(kHelp.begin(), kHelp.end(), [&](const HelpEntry& e) { return e.control == control; });
  return it == kHelp.end() ? nullptr : &*it;
}

// Shows a control's help in MemoHelp when the pointer enters it, and for
// groups also while it moves over their free area (not over a child that
// has help of its own).
class HoverHelpFilter : public QObject {
 public:
  HoverHelpFilter(QTextEdit* pane, QObject* parent) : QObject(parent), pane_(pane) {}

  void Watch(QWidget* w) {
    w->setProperty("ktrHoverHelp", true);
    w->installEventFilter(this);
    if (HoverHelpOnMove(w->objectName().toStdString())) w->setMouseTracking(true);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    if (event->type() == QEvent::Enter) {
      Show(w);
    } else if (event->type() == QEvent::MouseMove && HoverHelpOnMove(w->objectName().toStdString())) {
      const auto* me = static_cast<QMouseEvent*>(event);
      if (!OverChildWithHelp(w, me->position().toPoint())) Show(w);
    }
    return false;
  }

 private:
  static bool OverChildWithHelp(QWidget* w, QPoint pos) {
    for (QWidget* c = w->childAt(pos); c && c != w; c = c->parentWidget())
      if (c->property("ktrHoverHelp").toBool()) return true;
    return false;
  }

  void Show(QWidget* w) {
    if (!pane_) return;
    const std::optional<std::string> text = HoverHelpText(w->objectName().toStdString());
    if (!text) return;
    const QString t = QString::fromStdString(*text);
    if (pane_->toPlainText() != t) pane_->setPlainText(t);
  }

  QPointer<QTextEdit> pane_;
};

}  // namespace

std::optional<std::string> HoverHelpText(std::string_view control) {
  if (control == "GroupBox24" || control == "GroupBox25") {
    std::string text = control == "GroupBox24" ? "Domyślne parametry napędu" : "Domyślne parametry ruchu";
    text += " okreslają parametry z którymi pracuje sterownik po włączeniu zasilania.";
    text += kDefaultsChangeable;
    return text;
  }
  if (const HelpEntry* e = Find(control)) return std::string(e->text);
  return ParamHoverHelp(control);
}

const std::vector<std::string_view>& HoverHelpControls() {
  static const std::vector<std::string_view> controls = [] {
    std::vector<std::string_view> v;
    for (const HelpEntry& e : kHelp) v.push_back(e.control);
    return v;
  }();
  return controls;
}

bool HoverHelpOnMove(std::string_view control) {
  const HelpEntry* e = Find(control);
  return e && e->onMove;
}

void InstallHoverHelp(QTextEdit* pane, QWidget* root) {
  auto* filter = new HoverHelpFilter(pane, root);
  auto watch = [&](const QString& name) {
    for (QWidget* w : root->findChildren<QWidget*>(name)) filter->Watch(w);
  };
  for (const ParamDescriptor& d : ParamDescriptors()) {
    if (d.title.empty()) continue;
    const QString control = QString::fromUtf8(d.control.data(), static_cast<qsizetype>(d.control.size()));
    if (control == QStringLiteral("Cb_Filter_IN") || control == QStringLiteral("Cb_Neg_IN")) {
      for (int k = 1; k <= ConfigPage::kInputs; ++k) watch(control + QString::number(k));
    } else {
      watch(control);
    }
  }
  for (std::string_view c : HoverHelpControls()) watch(QString::fromUtf8(c.data(), static_cast<qsizetype>(c.size())));
}

}  // namespace ktr
