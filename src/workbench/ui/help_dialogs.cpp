/*
 * Defines the dialogs that gather values for program snippets; each one's Read copies its fields
 * into SnippetValues. HelpDialogBase gives the shared behaviour. BindButtons wires OK and Cancel,
 * makes the dialog modal and installs the Escape filter. Every show from the program calls Prepare
 * and then sizes the window for its title, and a language change calls Retranslate. Subclasses
 * call setupUi, then BindButtons, and refill their lists in Prepare. OneValueDialog adds a button
 * that fills a field through TTHelp_SelectRegister. The operand dialogs feed OperandGroup from a
 * variable-names callback.
 */
#include "workbench/ui/help_dialogs.h"

#include <QEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <algorithm>

#include "ui_tfgetval.h"
#include "ui_tthelp_delay.h"
#include "ui_tthelp_en.h"
#include "ui_tthelp_home.h"
#include "ui_tthelp_ifin.h"
#include "ui_tthelp_ifvar.h"
#include "ui_tthelp_jump.h"
#include "ui_tthelp_label.h"
#include "ui_tthelp_ramp.h"
#include "ui_tthelp_selectregister.h"
#include "ui_tthelp_setout.h"
#include "ui_tthelp_setpos.h"
#include "ui_tthelp_setreg.h"
#include "ui_tthelp_setvel.h"
#include "workbench/ui/operand_group.h"

namespace ktr {

namespace {

// One filter serves the dialog and its children, so Escape rejects the dialog whichever widget has
// focus.
class EscapeFilter : public QObject {
 public:
  explicit EscapeFilter(QDialog* dialog) : QObject(dialog), dialog_(dialog) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      dialog_->reject();
      // The Escape press is consumed; every other event passes on.
      return true;
    }
    return false;
  }

 private:
  QDialog* dialog_;
};

void ToolWindowFlags(QDialog* dialog) {
  // CustomizeWindowHint drops the default decorations, so only the title and the close box remain.
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

std::string Text(const QLineEdit* field) { return field->text().toStdString(); }

// A window no wider than its controls cuts its caption short in the title
// bar; it is made wide enough for the caption in a bold title font beside
// the window's icon and close box.
void RoomForTitle(QWidget* window) {
  QFont title = window->font();
  title.setBold(true);
  // The title font is taken as bold and 10% larger, with 100 pixels added for the icon and close
  // box. For example, a caption 180 pixels wide gives a minimum width of 280.
  title.setPointSizeF(title.pointSizeF() * 1.1);
  window->setMinimumWidth(QFontMetrics(title).horizontalAdvance(window->windowTitle()) + 100);
}

}  // namespace

void InstallEscapeFilter(QDialog* dialog) {
  auto* filter = new EscapeFilter(dialog);
  dialog->installEventFilter(filter);
  // Only children that exist now get the filter, so this must run after the form's widgets are
  // built.
  for (QWidget* child : dialog->findChildren<QWidget*>()) child->installEventFilter(filter);
}

// ---------------------------------------------------------------- base

HelpDialogBase::HelpDialogBase(QWidget* parent) : QDialog(parent) {}

void HelpDialogBase::BindButtons(QPushButton* ok, QPushButton* cancel) {
  // Must follow setupUi, because InstallEscapeFilter reaches only existing children.
  ToolWindowFlags(this);
  setModal(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  InstallEscapeFilter(this);
}

bool HelpDialogBase::Ask() { return exec() == QDialog::Accepted; }

void HelpDialogBase::showEvent(QShowEvent* event) {
  // Non-spontaneous shows come from show or exec, not from the window system. Prepare therefore
  // runs each time the program opens the dialog, and lists reflect the current state.
  if (!event->spontaneous()) {
    Prepare();
    RoomForTitle(this);
  }
  QDialog::showEvent(event);
}

void HelpDialogBase::changeEvent(QEvent* event) {
  // Retranslate runs before the base class handles the event.
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QDialog::changeEvent(event);
}

// ---------------------------------------------------------------- register picker

TTHelp_SelectRegister::TTHelp_SelectRegister(VariableNamesFn variables, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TTHelp_SelectRegister>()), variables_(std::move(variables)) {
  ui_->setupUi(this);
  ToolWindowFlags(this);
  setModal(true);
  // Only the Modbus and register kinds are given to the group.
  group_ = new OperandGroup(this, 1, {OperandKind::Modbus, OperandKind::Register});
  connect(ui_->Btn_OK, &QPushButton::clicked, this, [this] {
    // result_ is set only on OK; Pick returns nullopt on any other close.
    result_ = QString::fromStdString(group_->Text());
    accept();
  });
  connect(ui_->Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  InstallEscapeFilter(this);
}

TTHelp_SelectRegister::~TTHelp_SelectRegister() = default;

std::optional<QString> TTHelp_SelectRegister::Pick() {
  if (exec() != QDialog::Accepted) return std::nullopt;
  return result_;
}

void TTHelp_SelectRegister::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    // Variable names are fetched on each opening; with no callback the list is empty.
    group_->Refill(variables_ ? variables_() : std::vector<std::string>{});
    RoomForTitle(this);
  }
  QDialog::showEvent(event);
}

void TTHelp_SelectRegister::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    // The choices are saved before retranslateUi and set back after it. The blocker keeps the type
    // combo's index changes from reaching the group in between.
    const int type = ui_->Cb_Arg1Type->currentIndex();
    const int modbus = ui_->Cb_Arg1_ModbusType->currentIndex();
    const QSignalBlocker block(ui_->Cb_Arg1Type);
    ui_->retranslateUi(this);
    ui_->Cb_Arg1Type->setCurrentIndex(type);
    ui_->Cb_Arg1_ModbusType->setCurrentIndex(modbus);
    // The variable list is refilled after retranslation.
    group_->Refill(variables_ ? variables_() : std::vector<std::string>{});
  }
  QDialog::changeEvent(event);
}

// ---------------------------------------------------------------- index dialog

TFGetVal::TFGetVal(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TFGetVal>()) {
  ui_->setupUi(this);
  // This dialog is sized at construction and on a language change, not on each show.
  RoomForTitle(this);
  ToolWindowFlags(this);
  setModal(true);
  connect(ui_->Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
}

TFGetVal::~TFGetVal() = default;

int TFGetVal::AskIndex(const QPoint& topLeft) {
  move(topLeft);
  exec();
  return SelectedIndex();
}

// 1-based: the first combo item gives 1.
int TFGetVal::SelectedIndex() const { return ui_->Cb_RegIndex->currentIndex() + 1; }

void TFGetVal::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    // The index is kept across retranslateUi and set back after it.
    const int index = ui_->Cb_RegIndex->currentIndex();
    ui_->retranslateUi(this);
    ui_->Cb_RegIndex->setCurrentIndex(index);
    RoomForTitle(this);
  }
  QDialog::changeEvent(event);
}

// ---------------------------------------------------------------- ENABLE

TTHelp_EN::TTHelp_EN(QWidget* parent) : HelpDialogBase(parent), ui_(std::make_unique<Ui::TTHelp_EN>()) {
  ui_->setupUi(this);
  BindButtons(ui_->Btn_OK, ui_->Btn_Cancel);
}
TTHelp_EN::~TTHelp_EN() = default;
void TTHelp_EN::Read(SnippetValues& v) const { v.enableOn = ui_->Cb_Enable->isChecked(); }
void TTHelp_EN::Retranslate() { ui_->retranslateUi(this); }

// ---------------------------------------------------------------- one value + "Z rejestru"

OneValueDialog::OneValueDialog(TTHelp_SelectRegister* picker, QWidget* parent)
    : HelpDialogBase(parent), picker_(picker) {}

void OneValueDialog::BindPicker(QPushButton* button, QLineEdit* field) {
  // With no picker the button does nothing, and a cancelled pick leaves the field unchanged.
  connect(button, &QPushButton::clicked, this, [this, field] {
    if (!picker_) return;
    if (auto picked = picker_->Pick()) field->setText(*picked);
  });
}

TTHelp_Delay::TTHelp_Delay(TTHelp_SelectRegister* picker, QWidget* parent)
    : OneValueDialog(picker, parent), ui_(std::make_unique<Ui::TTHelp_Delay>()) {
  ui_->setupUi(this);
  BindButtons(ui_->Btn_OK, ui_->Btn_Cancel);
  BindPicker(ui_->Btn_SelectReg, ui_->Edit_strArg1);
}
TTHelp_Delay::~TTHelp_Delay() = default;
void TTHelp_Delay::Read(SnippetValues& v) const { v.arg = Text(ui_->Edit_strArg1); }
void TTHelp_Delay::Retranslate() { ui_->retranslateUi(this); }

TTHelp_HOME::TTHelp_HOME(TTHelp_SelectRegister* picker, QWidget* parent)
    : OneValueDialog(picker, parent), ui_(std::make_unique<Ui::TTHelp_HOME>()) {
  ui_->setupUi(this);
  BindButtons(ui_->Btn_OK, ui_->Btn_Cancel);
  BindPicker(ui_->Btn_SelectReg, ui_->Edit_strArg1);
}
TTHelp_HOME::~TTHelp_HOME() = default;
void TTHelp_HOME::Read(SnippetValues& v) const {
  v.homeLeft = ui_->Rb_HomeDIR->isChecked();
  v.arg = Text(ui_->Edit_strArg1);
}
void TTHelp_HOME::Retranslate() { ui_->retranslateUi(this); }

TTHelp_SETVEL::TTHelp_SETVEL(TTHelp_SelectRegister* picker, QWidget* parent)
    : OneValueDialog(picker, parent), ui_(std::make_unique<Ui::TTHelp_SETVEL>()) {
  ui_->setupUi(this);
  BindButtons(ui_->Btn_OK, ui_->Btn_Cancel);
  BindPicker(ui_->Btn_SelectReg, ui_->Edit_strArg1);
}
TTHelp_SETVEL::~TTHelp_SETVEL() = default;
void TTHelp_SETVEL::Read(SnippetValues& v) const {
  v.absolute = ui_->Rb_VABS->isChecked();
  v.arg = Text(ui_->Edit_strArg1);
}
void TTHelp_SETVEL::Retranslate() { ui_->retranslateUi(this); }

TTHelp_SETPOS::TTHelp_SETPOS(TTHelp_SelectRegister* picker, QWidget* parent)
    : OneValueDialog(picker, parent), ui_(std::make_unique<Ui::TTHelp_SETPOS>()) {
  ui_->setupUi(this);
  BindButtons(ui_->Btn_OK, ui_->Btn_Cancel);
  BindPicker(ui_->Btn_SelectReg, ui_->Edit_strArg1);
}
TTHelp_SETPOS::~TTHelp_SETPOS() = default;
void TTHelp_SETPOS::Read(SnippetValues& v) const {
  v.absolute = ui_->Rb_PABS->isChecked();
  v.arg = Text(ui_->Edit_strArg1);
}
void TTHelp_SETPOS::Retranslate() { ui_->retranslateUi(this); }

// ---------------------------------------------------------------- RAMP

TTHelp_RAMP::TTHelp_RAMP(UnitTextFn accUnit, UnitTextFn velUnit, QWidget* parent)
    : HelpDialogBase(parent),
      ui_(std::make_unique<Ui::TTHelp_RAMP>()),
      accUnit_(std::move(accUnit)),
      velUnit_(std::move(velUnit)) {
  ui_->setupUi(this);
  BindButtons(ui_->Btn_OK, ui_->Btn_Cancel);
  // toggled fires on the button turned off as well as the one turned on, so ApplyChoice runs on
  // each switch. The call below sets the fields for the form's initial choice.
  connect(ui_->Rb_VelRamp, &QRadioButton::toggled, this, [this] { ApplyChoice(); });
  connect(ui_->Rb_PosRamp, &QRadioButton::toggled, this, [this] { ApplyChoice(); });
  ApplyChoice();
}
TTHelp_RAMP::~TTHelp_RAMP() = default;

void TTHelp_RAMP::ApplyChoice() {
  // A velocity ramp uses only VAcc; a position ramp uses XAcc, XDec and XVMax.
  const bool pos = ui_->Rb_PosRamp->isChecked();
  ui_->Edit_strVAcc->setEnabled(!pos);
  ui_->Edit_strXAcc->setEnabled(pos);
  ui_->Edit_strXDec->setEnabled(pos);
  ui_->Edit_strXVMax->setEnabled(pos);
}

void TTHelp_RAMP::Prepare() {
  // The unit callbacks are optional; a missing one, or an empty result, falls back to the defaults
  // below.
  QString acc = accUnit_ ? accUnit_() : QString();
  QString vel = velUnit_ ? velUnit_() : QString();
  // Before any unit is set the axis unit is the neutral "j".
  if (acc.isEmpty()) acc = QStringLiteral("[j/s^2]");
  if (vel.isEmpty()) vel = QStringLiteral("[j/s]");
  ui_->Label_UnitVAcc->setText(acc);
  ui_->Label_UnitXAcc->setText(acc);
  ui_->Label_UnitXDec->setText(acc);
  ui_->Label_UnitXVMax->setText(vel);
}

// All four fields are read whatever the choice; positionRamp says which ones apply.
void TTHelp_RAMP::Read(SnippetValues& v) const {
  v.positionRamp = ui_->Rb_PosRamp->isChecked();
  v.velAcc = Text(ui_->Edit_strVAcc);
  v.posAcc = Text(ui_->Edit_strXAcc);
  v.posDec = Text(ui_->Edit_strXDec);
  v.posVMax = Text(ui_->Edit_strXVMax);
}

void TTHelp_RAMP::Retranslate() {
  // retranslateUi sets captions only; what was typed and chosen stays. The
  // unit labels are this dialog's own texts.
  ui_->retranslateUi(this);
  // Prepare sets the unit labels again after retranslateUi.
  Prepare();
}

// ---------------------------------------------------------------- outputs and inputs

namespace {
// prefix1 .. prefixN; the choice stays when it is still in the list, else
// the first is chosen.
void FillNumbered(QComboBox* combo, const QString& prefix, int count) {
  // When the count already matches, the list and the user's choice are left as they are, including
  // the form's own items when the count equals formCount_.
  if (combo->count() == count) return;
  const QString chosen = combo->currentText();
  combo->clear();
  for (int k = 1; k <= count; ++k) combo->addItem(prefix + QString::number(k));
  // findText gives -1 when the old choice is gone, for example OUT12 after shrinking to 8 outputs,
  // and max turns that into 0, the first item.
  combo->setCurrentIndex(std::max(0, combo->findText(chosen)));
}
}  // namespace

TTHelp_SetOUT::TTHelp_SetOUT(QWidget* parent, IoCountFn count)
    : HelpDialogBase(parent), ui_(std::make_unique<Ui::TTHelp_SetOUT>()), count_(std::move(count)) {
  ui_->setupUi(this);
  // The form's own item count is the fallback when the count callback is missing or gives 0 or
  // less.
  formCount_ = ui_->Cb_OutNR->count();
  BindButtons(ui_->Btn_OK, ui_->Btn_Cancel);
}
TTHelp_SetOUT::~TTHelp_SetOUT() = default;
void TTHelp_SetOUT::Read(SnippetValues& v) const {
  v.output = ui_->Cb_OutNR->currentText().toStdString();
  v.outputOn = ui_->Rb_On->isChecked();
}
void TTHelp_SetOUT::Retranslate() { ui_->retranslateUi(this); }
void TTHelp_SetOUT::Prepare() {
  const int n = count_ ? count_() : 0;
  // For example, a callback giving 16 yields OUT1..OUT16, while 0 keeps formCount_ items.
  FillNumbered(ui_->Cb_OutNR, QStringLiteral("OUT"), n > 0 ? n : formCount_);
}

TTHelp_IFIN::TTHelp_IFIN(QWidget* parent, IoCountFn count)
    : HelpDialogBase(parent), ui_(std::make_unique<Ui::TTHelp_IFIN>()), count_(std::move(count)) {
  ui_->setupUi(this);
  formCount_ = ui_->Cb_InputNo->count();
  BindButtons(ui_->Btn_OK, ui_->Btn_Cancel);
}
TTHelp_IFIN::~TTHelp_IFIN() = default;
void TTHelp_IFIN::Read(SnippetValues& v) const {
  v.input = ui_->Cb_InputNo->currentText().toStdString();
  v.inputOn = ui_->Rb_ON->isChecked();
}
void TTHelp_IFIN::Retranslate() { ui_->retranslateUi(this); }
void TTHelp_IFIN::Prepare() {
  const int n = count_ ? count_() : 0;
  // The same rule as for outputs: a positive count gives IN1..INn, anything else the form's count.
  FillNumbered(ui_->Cb_InputNo, QStringLiteral("IN"), n > 0 ? n : formCount_);
}

// ---------------------------------------------------------------- labels

TTHelp_Label::TTHelp_Label(QWidget* parent) : HelpDialogBase(parent), ui_(std::make_unique<Ui::TTHelp_Label>()) {
  ui_->setupUi(this);
  BindButtons(ui_->Btn_OK, ui_->Btn_Cancel);
}
TTHelp_Label::~TTHelp_Label() = default;
void TTHelp_Label::Read(SnippetValues& v) const {
  v.arg = Text(ui_->Edit_strArg1);
  v.labelFunction = ui_->Cb_Return->isChecked();
}
void TTHelp_Label::Retranslate() { ui_->retranslateUi(this); }

TTHelp_Jump::TTHelp_Jump(QWidget* parent) : HelpDialogBase(parent), ui_(std::make_unique<Ui::TTHelp_Jump>()) {
  ui_->setupUi(this);
  BindButtons(ui_->Btn_OK, ui_->Btn_Cancel);
  // A double-click accepts at once; the OK button follows whether a row is current.
  connect(ui_->ListBoxLabels, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(ui_->ListBoxLabels, &QListWidget::currentRowChanged, this, [this] { UpdateOk(); });
  // The list starts empty, so OK starts disabled.
  UpdateOk();
}
TTHelp_Jump::~TTHelp_Jump() = default;

void TTHelp_Jump::SetLabels(const std::vector<std::string>& labels) {
  ui_->ListBoxLabels->clear();
  for (const auto& l : labels) ui_->ListBoxLabels->addItem(QString::fromStdString(l));
  UpdateOk();
}

// Without a chosen label there is nothing to jump to.
void TTHelp_Jump::UpdateOk() { ui_->Btn_OK->setEnabled(ui_->ListBoxLabels->currentItem() != nullptr); }

void TTHelp_Jump::Read(SnippetValues& v) const {
  const QListWidgetItem* item = ui_->ListBoxLabels->currentItem();
  // With no current label, jumpLabel is empty.
  v.jumpLabel = item ? item->text().toStdString() : std::string();
}
void TTHelp_Jump::Retranslate() { ui_->retranslateUi(this); }

// ---------------------------------------------------------------- operand dialogs

namespace {

// retranslateUi rewrites the type combos' items; the choices stay.
template <class UiT>
void RetranslateGroups(QDialog* dialog, UiT& ui, OperandGroup& a, OperandGroup& b,
                       const std::vector<std::string>& variables) {
  // Type and Modbus indices and the typed values are saved, since retranslateUi rewrites the
  // combos. Only the type combos are blocked, so the groups do not react to their changes while
  // they are rebuilt and restored.
  const int t1 = ui.Cb_Arg1Type->currentIndex(), t2 = ui.Cb_Arg2Type->currentIndex();
  const int m1 = ui.Cb_Arg1_ModbusType->currentIndex(), m2 = ui.Cb_Arg2_ModbusType->currentIndex();
  const QString v1 = ui.Edit_Arg1_Val->text(), v2 = ui.Edit_Arg2_Val->text();
  {
    const QSignalBlocker b1(ui.Cb_Arg1Type), b2(ui.Cb_Arg2Type);
    ui.retranslateUi(dialog);
    ui.Cb_Arg1Type->setCurrentIndex(t1);
    ui.Cb_Arg2Type->setCurrentIndex(t2);
  }
  ui.Cb_Arg1_ModbusType->setCurrentIndex(m1);
  ui.Cb_Arg2_ModbusType->setCurrentIndex(m2);
  ui.Edit_Arg1_Val->setText(v1);
  ui.Edit_Arg2_Val->setText(v2);
  // Refill restores the variable names in both groups after retranslation.
  a.Refill(variables);
  b.Refill(variables);
}

}  // namespace

TTHelp_IFVar::TTHelp_IFVar(VariableNamesFn variables, QWidget* parent)
    : HelpDialogBase(parent), ui_(std::make_unique<Ui::TTHelp_IFVar>()), variables_(std::move(variables)) {
  ui_->setupUi(this);
  BindButtons(ui_->Btn_OK, ui_->Btn_Cancel);
  // Both operands of a comparison may be a number, a Modbus address or a register.
  const std::vector<OperandKind> kinds = {OperandKind::Number, OperandKind::Modbus, OperandKind::Register};
  first_ = new OperandGroup(this, 1, kinds);
  second_ = new OperandGroup(this, 2, kinds);
}
TTHelp_IFVar::~TTHelp_IFVar() = default;

void TTHelp_IFVar::Prepare() {
  const auto vars = variables_ ? variables_() : std::vector<std::string>{};
  first_->Refill(vars);
  second_->Refill(vars);
  // Each opening starts with the first condition selected.
  ui_->ListBox_Condition->setCurrentRow(0);
}

void TTHelp_IFVar::Read(SnippetValues& v) const {
  v.first = first_->Text();
  v.second = second_->Text();
  // The condition is stored as its row number in the list.
  v.condition = ui_->ListBox_Condition->currentRow();
}

void TTHelp_IFVar::Retranslate() {
  // The selected condition is kept across retranslation and set back afterwards.
  const int condition = ui_->ListBox_Condition->currentRow();
  RetranslateGroups(this, *ui_, *first_, *second_, variables_ ? variables_() : std::vector<std::string>{});
  ui_->ListBox_Condition->setCurrentRow(condition);
}

TTHelp_SETReg::TTHelp_SETReg(VariableNamesFn variables, QWidget* parent)
    : HelpDialogBase(parent), ui_(std::make_unique<Ui::TTHelp_SETReg>()), variables_(std::move(variables)) {
  ui_->setupUi(this);
  BindButtons(ui_->Btn_OK, ui_->Btn_Cancel);
  // The destination cannot be a number.
  first_ = new OperandGroup(this, 1, {OperandKind::Modbus, OperandKind::Register});
  // The source may be a number, a Modbus address or a register.
  second_ = new OperandGroup(this, 2, {OperandKind::Number, OperandKind::Modbus, OperandKind::Register});
}
TTHelp_SETReg::~TTHelp_SETReg() = default;

void TTHelp_SETReg::Prepare() {
  const auto vars = variables_ ? variables_() : std::vector<std::string>{};
  first_->Refill(vars);
  // Both groups get the current variable names on each opening.
  second_->Refill(vars);
}

void TTHelp_SETReg::Read(SnippetValues& v) const {
  v.first = first_->Text();
  v.second = second_->Text();
}

void TTHelp_SETReg::Retranslate() {
  RetranslateGroups(this, *ui_, *first_, *second_, variables_ ? variables_() : std::vector<std::string>{});
}

}  // namespace ktr
