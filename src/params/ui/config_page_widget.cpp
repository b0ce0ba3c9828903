/*
 * A Qt widget for the designer-built configuration page that converts between the ConfigPage model
 * and its controls. Page() reads every control into a model, and ShowPage writes a model back with
 * all signals blocked, so the controls' handlers do not run. The lists are filled once from the
 * parameter table and the constant item arrays. An edit field's colour is kept in a dynamic
 * property and drawn by a style sheet. The buttons only emit signals, and AdaptToModel changes the
 * step-divisor items and hides input rows a model lacks.
 */
#include "params/ui/config_page_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <vector>

#include "params/param_descriptors.h"
#include "ui_config_page_widget.h"
#include "util/ui/scroll_page.h"

namespace ktr {

namespace {

// Holds the colour as an int, so FieldColourOf can read back what ShowFieldColour drew.
const char* const kColourProperty = "ktrFieldColour";

// Uses the explicit length because a string_view need not end in a null.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Selects the first item, or nothing when the list is empty.
void FillList(QComboBox* box, std::span<const std::string_view> items) {
  box->clear();
  for (std::string_view item : items) box->addItem(Q(item));
  box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

// An unknown key leaves the box as it was, without clearing it.
void FillList(QComboBox* box, std::string_view key) {
  if (const ParamDescriptor* d = FindParamByKey(key)) FillList(box, d->Options());
}

// An index outside the list leaves the list without a selection.
void Select(QComboBox* box, int index) { box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1); }

// Writes only when the text differs, so an unchanged field keeps its cursor and selection.
void SetText(QLineEdit* edit, const std::string& text) {
  const QString t = QString::fromStdString(text);
  if (edit->text() != t) edit->setText(t);
}

// Rebuilds only when the item texts differ, so the same list keeps its selection. It selects
// nothing itself, so the caller must Select afterwards.
void SetStepDivItems(QComboBox* box, const std::vector<std::string>& items) {
  std::vector<std::string> current;
  for (int i = 0; i < box->count(); ++i) current.push_back(box->itemText(i).toStdString());
  if (current == items) return;
  box->clear();
  for (const std::string& item : items) box->addItem(QString::fromStdString(item));
}

}  // namespace

void ShowFieldColour(QLineEdit* edit, FieldColour colour) {
  // The isValid check is needed because a property never set also reads as 0 through toInt.
  if (edit->property(kColourProperty).toInt() == static_cast<int>(colour) && edit->property(kColourProperty).isValid())
    return;
  edit->setProperty(kColourProperty, static_cast<int>(colour));
  // The plain window colour removes the style sheet instead of painting a colour.
  if (colour == FieldColour::Window) {
    edit->setStyleSheet(QString());
    return;
  }
  const Rgb c = ToRgb(colour);
  // The selector names the edit by object name, so the rule applies to this field only. The text
  // is set to black on the coloured background.
  edit->setStyleSheet(QStringLiteral("QLineEdit#%1 { background-color: rgb(%2, %3, %4); color: black; }")
                          .arg(edit->objectName())
                          .arg(c.r)
                          .arg(c.g)
                          .arg(c.b));
}

FieldColour FieldColourOf(const QLineEdit* edit) {
  const QVariant v = edit->property(kColourProperty);
  // A field never coloured counts as Window.
  return v.isValid() ? static_cast<FieldColour>(v.toInt()) : FieldColour::Window;
}

ConfigPageWidget::ConfigPageWidget(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::ConfigPageWidget>()) {
  ui_->setupUi(this);
  // The groups scroll on a small screen; the action buttons stay in sight.
  ScrollPage(ui_->TabSheet1, {ui_->Layout_DriveButtons});
  ScrollPage(ui_->TabSheet2, {ui_->Layout_IoButtons});
  // The lists are filled before the default page is shown, so its indexes have items to select.
  // Wire comes after, so the first show runs no handlers.
  FillLists();
  ShowPage(ConfigPage());
  Wire();
  SetToolTips();
}

// The texts go through translate, so changeEvent can set them again in a new language.
void ConfigPageWidget::SetToolTips() {
  ui_->Edit_EncoderResolution->setToolTip(QCoreApplication::translate(
      "ConfigPageWidget", "UWAGA: Należy uwzględnić kwadraturę enkodera (rozdzielczość enkodera x 4)"));
  ui_->CB_ModbusAckDelay->setToolTip(
      QCoreApplication::translate("ConfigPageWidget",
                                  "Zaznacznie opcji powoduje dodanie opóźnienia w odpowiedzi sterownika. \n"
                                  "Zaznaczyć w przypadku problemów przy komunikacji z wolniejszymi urządzeniami."));
}

ConfigPageWidget::~ConfigPageWidget() = default;

void ConfigPageWidget::FillLists() {
  Ui::ConfigPageWidget& u = *ui_;
  FillList(u.Cb_HomeMode, "HOME");
  FillList(u.Cb_InputL, "HOME_KL");
  FillList(u.Cb_InputR, "HOME_KR");
  FillList(u.Edit_CotrolPosMode, "POSCTR");
  FillList(u.Cb_ErrorMode, "ERRCTR");
  FillList(u.Cb_Units, "UNIT");
  // The filter lists are found by their 1-based names, Cb_Filter_IN1 up to kInputs. The
  // step-divisor list is not filled here: ShowPage and AdaptToModel give it its items.
  for (int k = 1; k <= ConfigPage::kInputs; ++k)
    FillList(findChild<QComboBox*>(QStringLiteral("Cb_Filter_IN%1").arg(k)), "IO_FILTER");
  FillList(u.ComboBox_MotorResol, kMotorResolItems);
  FillList(u.ComboBox_MBusRate, kBaudRateItems);
  FillList(u.ComboBox_ModbusAdr, "MBUS_ADR");
}

void ConfigPageWidget::Wire() {
  Ui::ConfigPageWidget& u = *ui_;
  connect(u.Cb_Units, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
    RefreshUnitLabels();
    Q_EMIT unitChanged();
  });
  connect(u.ScrollBar_Current, &QScrollBar::valueChanged, this, [this] { CurrentMoved(); });
  connect(u.ScrollBar_RedCurrent, &QScrollBar::valueChanged, this, [this] { RedCurrentMoved(); });
  // Unticking the automatic reduction disables the reduced-current bar.
  connect(u.cb_AutoRed, &QCheckBox::toggled, this, [this](bool on) { ui_->ScrollBar_RedCurrent->setEnabled(on); });
  connect(u.Btn_ReadParamFromDevice, &QPushButton::clicked, this, [this] { Q_EMIT readClicked(); });
  // Both read buttons emit the same signal.
  connect(u.BitBtn2, &QPushButton::clicked, this, [this] { Q_EMIT readClicked(); });
  connect(u.Btn_SaveAxisParamToDev, &QPushButton::clicked, this, [this] { Q_EMIT saveDriveClicked(); });
  connect(u.Btn_SaveIOParam, &QPushButton::clicked, this, [this] { Q_EMIT saveIoClicked(); });
  connect(u.Btn_RestoreFactory, &QPushButton::clicked, this, [this] { Q_EMIT restoreFactoryClicked(); });
  connect(u.BitBtn3, &QPushButton::clicked, this, [this] { Q_EMIT encoderTestClicked(); });
  connect(u.Btn_Configurator, &QPushButton::clicked, this, [this] { Q_EMIT axisCalculatorClicked(); });
}

// Both texts are recomputed from the bars' current values with the new maximum.
void ConfigPageWidget::setMaxCurrent(std::uint8_t deciAmps) {
  maxCurrent_ = deciAmps;
  SetText(ui_->Text_Current, CurrentText(ui_->ScrollBar_Current->value(), maxCurrent_, separator_));
  SetText(ui_->Text_RedCurrent, CurrentText(ui_->ScrollBar_RedCurrent->value(), maxCurrent_, separator_));
}

// Either move keeps the reduced current not above the current.
void ConfigPageWidget::CurrentMoved() {
  SetText(ui_->Text_Current, CurrentText(ui_->ScrollBar_Current->value(), maxCurrent_, separator_));
  // Setting the reduced bar fires RedCurrentMoved, which updates its text. For example, lowering
  // the current to 30 while the reduction is at 40 moves the reduction to 30.
  if (ui_->ScrollBar_Current->value() < ui_->ScrollBar_RedCurrent->value())
    ui_->ScrollBar_RedCurrent->setValue(ui_->ScrollBar_Current->value());
}

void ConfigPageWidget::RedCurrentMoved() {
  SetText(ui_->Text_RedCurrent, CurrentText(ui_->ScrollBar_RedCurrent->value(), maxCurrent_, separator_));
  // Dragging the reduction above the current snaps it back. The valueChanged that setValue fires
  // finds the values equal, so it does not recurse again.
  if (ui_->ScrollBar_Current->value() < ui_->ScrollBar_RedCurrent->value())
    ui_->ScrollBar_RedCurrent->setValue(ui_->ScrollBar_Current->value());
}

// Looks the edit up by object name among the children.
QLineEdit* ConfigPageWidget::Edit(std::string_view control) const { return findChild<QLineEdit*>(Q(control)); }

ConfigPage ConfigPageWidget::Page() const {
  const Ui::ConfigPageWidget& u = *ui_;
  ConfigPage p;
  p.Cb_Units = u.Cb_Units->currentIndex();
  p.ScrollBar_Current = u.ScrollBar_Current->value();
  p.ScrollBar_RedCurrent = u.ScrollBar_RedCurrent->value();
  p.ScrollBar_RedCurrent_Enabled = u.ScrollBar_RedCurrent->isEnabled();
  p.cb_AutoRed = u.cb_AutoRed->isChecked();
  p.Text_Current = u.Text_Current->text().toStdString();
  p.Text_RedCurrent = u.Text_RedCurrent->text().toStdString();
  // The edit fields come from the kConfigEditFields table, each bringing both its text and its
  // colour into the model.
  for (const EditFieldRef& ref : kConfigEditFields) {
    const QLineEdit* edit = Edit(ref.control);
    (p.*ref.field).text = edit->text().toStdString();
    (p.*ref.field).colour = FieldColourOf(edit);
  }
  p.Edit_CotrolPosMode = u.Edit_CotrolPosMode->currentIndex();
  p.Cb_ErrorMode = u.Cb_ErrorMode->currentIndex();
  p.Cb_HomeMode = u.Cb_HomeMode->currentIndex();
  p.Cb_InputL = u.Cb_InputL->currentIndex();
  p.Cb_InputR = u.Cb_InputR->currentIndex();
  p.Cb_LimiitPosL = u.Cb_LimiitPosL->isChecked();
  p.Cb_LimiitPosR = u.Cb_LimiitPosR->isChecked();
  // The step-divisor item texts are copied too, since the model's index only means something with
  // its list.
  p.ComboBox_StepDiv_Items.clear();
  for (int i = 0; i < u.ComboBox_StepDiv->count(); ++i)
    p.ComboBox_StepDiv_Items.push_back(u.ComboBox_StepDiv->itemText(i).toStdString());
  p.ComboBox_StepDiv = u.ComboBox_StepDiv->currentIndex();
  p.ComboBox_MotorResol = u.ComboBox_MotorResol->currentIndex();
  p.ComboBox_MBusRate = u.ComboBox_MBusRate->currentIndex();
  p.ComboBox_ModbusAdr = u.ComboBox_ModbusAdr->currentIndex();
  p.CB_ModbusAckDelay = u.CB_ModbusAckDelay->isChecked();
  for (int k = 0; k < ConfigPage::kInputs; ++k) {
    // Slot k is the control numbered k + 1.
    p.Cb_Filter_IN[k] = findChild<QComboBox*>(QStringLiteral("Cb_Filter_IN%1").arg(k + 1))->currentIndex();
    p.Cb_Neg_IN[k] = findChild<QCheckBox*>(QStringLiteral("Cb_Neg_IN%1").arg(k + 1))->isChecked();
  }
  return p;
}

void ConfigPageWidget::ShowPage(const ConfigPage& p) {
  Ui::ConfigPageWidget& u = *ui_;
  // The model is already consistent; the controls' handlers would apply the
  // current rules a second time.
  std::vector<std::unique_ptr<QSignalBlocker>> blockers;
  // Every child is blocked, including the scroll bars, so the current clamping does not run. The
  // blockers are released when the vector goes out of scope on return.
  for (QWidget* w : findChildren<QWidget*>()) blockers.push_back(std::make_unique<QSignalBlocker>(w));

  Select(u.Cb_Units, p.Cb_Units);
  u.ScrollBar_Current->setValue(p.ScrollBar_Current);
  u.ScrollBar_RedCurrent->setValue(p.ScrollBar_RedCurrent);
  u.ScrollBar_RedCurrent->setEnabled(p.ScrollBar_RedCurrent_Enabled);
  u.cb_AutoRed->setChecked(p.cb_AutoRed);
  SetText(u.Text_Current, p.Text_Current);
  SetText(u.Text_RedCurrent, p.Text_RedCurrent);
  for (const EditFieldRef& ref : kConfigEditFields) {
    QLineEdit* edit = Edit(ref.control);
    SetText(edit, (p.*ref.field).text);
    ShowFieldColour(edit, (p.*ref.field).colour);
  }
  Select(u.Edit_CotrolPosMode, p.Edit_CotrolPosMode);
  Select(u.Cb_ErrorMode, p.Cb_ErrorMode);
  Select(u.Cb_HomeMode, p.Cb_HomeMode);
  Select(u.Cb_InputL, p.Cb_InputL);
  Select(u.Cb_InputR, p.Cb_InputR);
  u.Cb_LimiitPosL->setChecked(p.Cb_LimiitPosL);
  u.Cb_LimiitPosR->setChecked(p.Cb_LimiitPosR);
  // The items are set before the selection, so the index refers to the new list.
  SetStepDivItems(u.ComboBox_StepDiv, p.ComboBox_StepDiv_Items);
  Select(u.ComboBox_StepDiv, p.ComboBox_StepDiv);
  Select(u.ComboBox_MotorResol, p.ComboBox_MotorResol);
  Select(u.ComboBox_MBusRate, p.ComboBox_MBusRate);
  Select(u.ComboBox_ModbusAdr, p.ComboBox_ModbusAdr);
  u.CB_ModbusAckDelay->setChecked(p.CB_ModbusAckDelay);
  for (int k = 0; k < ConfigPage::kInputs; ++k) {
    Select(findChild<QComboBox*>(QStringLiteral("Cb_Filter_IN%1").arg(k + 1)), p.Cb_Filter_IN[k]);
    findChild<QCheckBox*>(QStringLiteral("Cb_Neg_IN%1").arg(k + 1))->setChecked(p.Cb_Neg_IN[k]);
  }
}

// Empty when no unit is selected.
std::string ConfigPageWidget::unit() const {
  return ui_->Cb_Units->currentIndex() < 0 ? std::string() : ui_->Cb_Units->currentText().toStdString();
}

void ConfigPageWidget::RefreshUnitLabels() {
  // Marks the labels as changed from their design captions, so a language change applies them
  // again.
  unitsRefreshed_ = true;
  const QString u = QString::fromStdString(unit());
  ui_->Label_ConfigSpeedMax->setText(
      QCoreApplication::translate("ConfigPageWidget", "Prędkosc maks. [%1]").arg(u + QStringLiteral("/s")));
  ui_->Label_ConfigAcc->setText(
      QCoreApplication::translate("ConfigPageWidget", "Rozpedzanie [%1]").arg(u + QStringLiteral("/s2")));
  ui_->Label_ConfigDec->setText(
      QCoreApplication::translate("ConfigPageWidget", "Hamowanie [%1]").arg(u + QStringLiteral("/s2")));
  ui_->Label_GetUnit->setText(QStringLiteral("[%1]").arg(u));
}

// An unknown model returns false and changes nothing. Otherwise the model is adapted from the
// current controls, but only its step-divisor items and selection are applied, with that list's
// signals blocked.
bool ConfigPageWidget::AdaptToModel(const std::string& model) {
  const std::optional<std::vector<std::string>> items = StepDivItemsForModel(model);
  if (!items) return false;
  ConfigPage p = Page();
  AdaptPageToModel(p, model);
  {
    const QSignalBlocker block(ui_->ComboBox_StepDiv);
    SetStepDivItems(ui_->ComboBox_StepDiv, p.ComboBox_StepDiv_Items);
    Select(ui_->ComboBox_StepDiv, p.ComboBox_StepDiv);
  }
  // Rows of the inputs a model has; the analog input is missing on PRX-KTR.
  const int inputRows = model == "PRX-KTR" ? 6 : model == "KTR310" ? 7 : 9;
  for (int k = 7; k <= ConfigPage::kInputs; ++k) {
    const bool shown = k <= inputRows;
    for (const QString& name :
         {QStringLiteral("Label_cfgIN%1"), QStringLiteral("Cb_Neg_IN%1"), QStringLiteral("Cb_Filter_IN%1")}) {
      if (QWidget* w = findChild<QWidget*>(name.arg(k))) w->setVisible(shown);
    }
  }
  ui_->GroupBox_Ain->setVisible(model != "PRX-KTR");
  return true;
}

void ConfigPageWidget::MarkEncoderResolution(Rgb colour) {
  // Only these three colours are matched. Any other Rgb clears the field to Window.
  for (FieldColour c : {FieldColour::Orange, FieldColour::LightRed, FieldColour::LightGreen}) {
    if (ToRgb(c) == colour) {
      ShowFieldColour(ui_->Edit_EncoderResolution, c);
      return;
    }
  }
  ShowFieldColour(ui_->Edit_EncoderResolution, FieldColour::Window);
}

void ConfigPageWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    // retranslateUi resets the labels to their design captions, so the unit labels are built again
    // after it.
    ui_->retranslateUi(this);
    // Until the first refresh the labels keep their design captions.
    if (unitsRefreshed_) RefreshUnitLabels();
    SetToolTips();
    Q_EMIT languageChanged();
  }
  QWidget::changeEvent(event);
}

}  // namespace ktr
