/*
 * Maps a main-window control's object name to the help text shown in the MemoHelp pane, and
 * installs one event filter that writes that text into the pane as the pointer comes onto watched
 * widgets. HoverHelpText looks in three places in order: the two default-parameter groups, whose
 * text is built at run time, then the kHelp table, then the parameter table through
 * ParamHoverHelp. InstallHoverHelp watches every widget named by the parameter descriptors and by
 * kHelp. Each watched widget is marked with the "ktrHoverHelp" property, which the filter reads to
 * tell a child with help of its own from a group's free area.
 */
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

// One row of the non-parameter help table: the control's object name, its Polish and English
// texts, and whether its help also follows mouse moves.
struct HelpEntry {
  std::string_view control;
  std::string_view pl;
  std::string_view en;
  // True for groups whose children carry their own help, so the group's text must come back when
  // the pointer returns to the group's free area.
  bool onMove;
};

constexpr std::string_view kDefaultsChangeable =
    "\nParametry te mogą być zmieniane podczas pracy sterownika poprzez MODBUS lub z poziomu programu sterownika.";
constexpr std::string_view kDefaultsChangeableEn =
    "\nThese parameters can be changed while the controller works, over MODBUS or from the controller's program.";

// Looked up by object name through Find; the GroupBox24 and GroupBox25 rows are here only for
// their onMove flag and for HoverHelpControls, since HoverHelpText answers for both before it
// reaches this table.
constexpr std::array<HelpEntry, 14> kHelp = {{
    {"GroupBox24", "", "", true},  // text built below: it shares its second sentence with GroupBox25
    {"GroupBox25", "", "", true},
    {"GroupBox18",
     "Rejestry użytkownika MODBUS (adresy 0...998) mogą być odczytywane i zapisywane poprzez MODBUS oraz używane w "
     "programie ruchu sterownika.\nRejestry od adresu 500 mogą być zapisane do pamięci nieulotnej sterownika.",
     "MODBUS user registers (addresses 0...998) can be read and written over MODBUS and used in the controller's "
     "motion program.\nRegisters from address 500 on can be saved to the controller's non-volatile memory.",
     false},
    {"Btn_ProgramVOZ", "Tworzenie programów ruchu w języku ZML (język programowania ruchu sterowników KTR)",
     "Writing motion programs in ZML (the motion programming language of KTR controllers)", false},
    {"GroupBox7", "Pozwala określić sposób uruchamiania programu z pamięci sterownika.",
     "Sets how the program in the controller's memory is started.", false},
    {"GroupBox19",
     "Pozwala zaprogramować sterownik programem ruchu z pliku (plk z rozszerzeniem *.voz otrzymany po kompilacji)",
     "Programs the controller with a motion program from a file (a *.voz file made by the compiler)", false},
    {"Btn_MSTOP", "Zatrzymanie napędu", "Stops the drive", true},
    {"Btn_EnableON", "Włączenie napędu (sygnał EN aktywny)", "Enables the drive (EN signal active)", true},
    {"Btn_EnableOFF", "Wyłączenie napędu (sygnał EN nieaktywny)", "Disables the drive (EN signal inactive)", true},
    {"Btn_PosReset", "Reset pozycji napędu.", "Resets the drive position.", true},
    {"Btn_EncReset",
     "Reset pozycji enkodera. Jeśli włączony tryb kontroli pozycji z enkodera nastąpi także wyzerowanie pozycji.",
     "Resets the encoder position. With position control by the encoder on, the drive position is zeroed too.", true},
    {"GroupBox20",
     "Zadanie prędkości/pozycji lub bazowanie napędu. Możliwość wyboru dwóch niezależnych wartości do zadania.",
     "Sets a velocity or position, or homes the drive. Two independent values can be chosen to set.", true},
    {"Btn_JOG_Minus",
     "Tryb sterowania JOG - ruch napędu w momencie wciśnięcia przycisku z prędkością w % prędkości docelowej.",
     "JOG mode - the drive moves while the button is held, at a % of the target velocity.", true},
    {"GroupBox17", "Parametry ruchu dla zadawanych wartości prędkości/pozycji oraz JOG",
     "Motion parameters for the set velocity/position values and for JOG", true},
}};

// Linear search returning the first row whose control name matches, or nullptr when the name is
// not in kHelp.
const HelpEntry* Find(std::string_view control) {
  auto it = std::find_if(kHelp.begin(), kHelp.end(), [&](const HelpEntry& e) { return e.control == control; });
  return it == kHelp.end() ? nullptr : &*it;
}

// Shows a control's help in MemoHelp when the pointer enters it, and for
// groups also while it moves over their free area (not over a child that
// has help of its own).
class HoverHelpFilter : public QObject {
 public:
  // pane_ is held as a QPointer, so Show does nothing once the pane has been destroyed.
  HoverHelpFilter(QTextEdit* pane, QObject* parent) : QObject(parent), pane_(pane) {}

  // The property marks w as having help for OverChildWithHelp; the event filter then sees w's
  // Enter and MouseMove events.
  void Watch(QWidget* w) {
    w->setProperty("ktrHoverHelp", true);
    w->installEventFilter(this);
    // Qt sends MouseMove without a pressed button only while mouse tracking is on, so only onMove
    // groups get it.
    if (HoverHelpOnMove(w->objectName().toStdString())) w->setMouseTracking(true);
  }

 protected:
  // Enter always shows the widget's help; a MouseMove shows the group's help again only when the
  // pointer is over its free area. Both branches return false, so the widget still receives the
  // event.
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
  // childAt gives the deepest child under pos; the walk climbs its parents up to, but not
  // including, w. For example, the pointer over a watched button inside GroupBox20 returns true,
  // so the button's text stays in the pane.
  static bool OverChildWithHelp(QWidget* w, QPoint pos) {
    for (QWidget* c = w->childAt(pos); c && c != w; c = c->parentWidget())
      if (c->property("ktrHoverHelp").toBool()) return true;
    return false;
  }

  // The language is read at each call, so a language switch shows up at the next hover. A control
  // without help leaves the pane's current text unchanged.
  void Show(QWidget* w) {
    if (!pane_) return;
    const std::optional<std::string> text = HoverHelpText(w->objectName().toStdString(), CurrentLanguage());
    if (!text) return;
    const QString t = QString::fromStdString(*text);
    // Comparing first avoids resetting the pane on every mouse move over a group whose text is
    // already shown.
    if (pane_->toPlainText() != t) pane_->setPlainText(t);
  }

  QPointer<QTextEdit> pane_;
};

}  // namespace

// The two default-parameter groups share their second and third sentences, so their text is
// assembled here; other names go to kHelp and then to the parameter table.
std::optional<std::string> HoverHelpText(std::string_view control, Language lang) {
  const bool en = lang == Language::English;
  if (control == "GroupBox24" || control == "GroupBox25") {
    std::string text;
    if (en) {
      text = control == "GroupBox24" ? "The default drive parameters" : "The default motion parameters";
      text += " are the parameters the controller works with after power-on.";
    } else {
      text = control == "GroupBox24" ? "Domyślne parametry napędu" : "Domyślne parametry ruchu";
      text += " okreslają parametry z którymi pracuje sterownik po włączeniu zasilania.";
    }
    text += en ? kDefaultsChangeableEn : kDefaultsChangeable;
    return text;
  }
  // Only reached for names other than GroupBox24 and GroupBox25, so the empty strings in those
  // rows are never returned.
  if (const HelpEntry* e = Find(control)) return std::string(en ? e->en : e->pl);
  return ParamHoverHelp(control, lang);
}

// Built once on first call from kHelp's names, in table order, and kept for the program's life.
const std::vector<std::string_view>& HoverHelpControls() {
  static const std::vector<std::string_view> controls = [] {
    std::vector<std::string_view> v;
    for (const HelpEntry& e : kHelp) v.push_back(e.control);
    return v;
  }();
  return controls;
}

// False for names not in kHelp, including every parameter-table control.
bool HoverHelpOnMove(std::string_view control) {
  const HelpEntry* e = Find(control);
  return e && e->onMove;
}

void InstallHoverHelp(QTextEdit* pane, QWidget* root) {
  // The filter is parented to root, so Qt deletes it together with root.
  auto* filter = new HoverHelpFilter(pane, root);
  auto watch = [&](const QString& name) {
    // Every descendant of root with that object name is watched; a name with no widget watches
    // nothing.
    for (QWidget* w : root->findChildren<QWidget*>(name)) filter->Watch(w);
  };
  for (const ParamDescriptor& d : ParamDescriptors()) {
    // Descriptors without a title are not watched.
    if (d.title.empty()) continue;
    const QString control = QString::fromUtf8(d.control.data(), static_cast<qsizetype>(d.control.size()));
    // These two descriptors stand for one control per input, named with the input number appended:
    // Cb_Filter_IN1 up to Cb_Filter_IN followed by kInputs.
    if (control == QStringLiteral("Cb_Filter_IN") || control == QStringLiteral("Cb_Neg_IN")) {
      for (int k = 1; k <= ConfigPage::kInputs; ++k) watch(control + QString::number(k));
    } else {
      watch(control);
    }
  }
  // The other pages' controls with help of their own.
  for (std::string_view c : HoverHelpControls()) watch(QString::fromUtf8(c.data(), static_cast<qsizetype>(c.size())));
}

}  // namespace ktr
