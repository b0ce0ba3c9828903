/*
 * Builds the manual-control page on its designer form, wires its buttons to ManualControl requests
 * and paints a LiveDisplayView into the form's fields and lamps on each Render call. The
 * constructor must run setupUi, then Wire, then AddPageExtras, because the chart made last is used
 * by RefreshSetValueRows, which the list signals and RefreshTexts both reach. The unit is pulled
 * through a callback rather than pushed, so Render compares it with the cached unit_ each time and
 * rebuilds the set-value rows when it differs. SetBackground caches the applied colours in a
 * widget property so repeated ticks leave style sheets alone.
 */
#include "protocol/ui/manual_page.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <string_view>

#include "protocol/ui/lamp.h"
#include "protocol/ui/motion_chart.h"
#include "protocol/ui/motion_pictures.h"
#include "ui_manual_page.h"
#include "util/language.h"
#include "util/ui/language_text.h"
#include "util/ui/reachable.h"
#include "util/ui/scroll_page.h"

namespace ktr {

namespace {

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

// Writes only when the text differs, so a repaint every tick does not disturb a line edit: setText
// on a QLineEdit also moves the cursor and clears its undo history.
void SetText(QLineEdit* edit, const std::string& text) {
  const QString t = QString::fromStdString(text);
  if (edit->text() != t) edit->setText(t);
}
void SetText(QLabel* label, const std::string& text) {
  const QString t = QString::fromStdString(text);
  if (label->text() != t) label->setText(t);
}

// Fields are rewritten with the decimal point the user's system uses; both
// are accepted when read.
char DecimalSeparator() { return QLocale::system().decimalPoint() == QStringLiteral(",") ? ',' : '.'; }

// Label prefixes in both languages; ShowUnitLabels passes them through QTr and appends the unit
// and the closing bracket.
constexpr BiText kVelocityLabel{"Prędkość [", "Velocity ["};
constexpr BiText kPositionLabel{"Pozycja [", "Position ["};
constexpr BiText kEncoderLabel{"Enkoder [", "Encoder ["};

// The input row a model shows: labels of IN1..IN9 and how many of them the
// model has.
struct ModelInputs {
  std::string_view model;
  // Captions for IN1..IN9 in order, written onto the labels as they stand.
  std::array<std::string_view, 9> labels;
  // Inputs 1..count are shown and the rest hidden, so the value must stay within 0..9.
  int count;
};
// For example PRX-KTR has count 6: IN1..IN6 appear with captions 1, 2, 3, 4(R), 5(K1), 6(K2), and
// IN7..IN9 are hidden.
constexpr std::array<ModelInputs, 3> kModelInputs = {{
    {"KTR320", {"1", "2", "3", "4", "5", "6", "7(A)", "8(B)", "9(C)"}, 9},
    {"PRX-KTR", {"1", "2", "3", "4(R)", "5(K1)", "6(K2)", "7", "8", "9"}, 6},
    {"KTR310", {"1", "2", "3", "4", "5(A)", "6(B)", "7(C)", "8", "9"}, 7},
}};

}  // namespace

// The ktrBackground property holds a key built from both colours, such as "211,211,211/0,0,0", and
// the style sheet is rebuilt only when that key changes. The rule uses the object name as an ID
// selector, so it styles that widget and not its children.
void SetBackground(QWidget* widget, Rgb colour, Rgb text) {
  const QString key =
      QStringLiteral("%1,%2,%3/%4,%5,%6").arg(colour.r).arg(colour.g).arg(colour.b).arg(text.r).arg(text.g).arg(text.b);
  if (widget->property("ktrBackground").toString() == key) return;
  widget->setProperty("ktrBackground", key);
  widget->setStyleSheet(QStringLiteral("#%1 { background-color: rgb(%2, %3, %4); color: rgb(%5, %6, %7); }")
                            .arg(widget->objectName())
                            .arg(colour.r)
                            .arg(colour.g)
                            .arg(colour.b)
                            .arg(text.r)
                            .arg(text.g)
                            .arg(text.b));
}

// setupUi must come first because Wire and AddPageExtras reach every widget through ui_;
// AddPageExtras comes last because it creates chart_, which RefreshSetValueRows dereferences.
ManualPage::ManualPage(LinkSender& link, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::ManualPage>()), control_(link), dialogs_(dialogs) {
  ui_->setupUi(this);
  // The page scrolls on a laptop screen.
  ScrollPage(this);
  Wire();
  AddPageExtras();
}

ManualPage::~ManualPage() = default;

void ManualPage::Wire() {
  // These buttons are told apart by object name: that string is what ManualControl receives, so
  // renaming one in the form changes the command it sends.
  for (QPushButton* b : {ui_->Btn_MSTOP, ui_->Btn_EnableON, ui_->Btn_EnableOFF, ui_->Btn_PosReset, ui_->Btn_EncReset}) {
    connect(b, &QPushButton::clicked, this, [this, b] { control_.CommandButton(b->objectName().toStdString()); });
  }
  connect(ui_->Btn_SetRampParam, &QPushButton::clicked, this, [this] { MotionParamsClicked(); });
  connect(ui_->Btn_SetValue1, &QPushButton::clicked, this, [this] { SetValueClicked(1); });
  connect(ui_->Btn_SetValue2, &QPushButton::clicked, this, [this] { SetValueClicked(2); });
  // Jog runs only while a button is held: pressed sends the direction (true for plus) with the
  // scroll bar's percentage, and released stops it.
  connect(ui_->Btn_JOG_Plus, &QPushButton::pressed, this,
          [this] { control_.JogPress(true, ui_->ScrollBar_JogSpeed->value()); });
  connect(ui_->Btn_JOG_Minus, &QPushButton::pressed, this,
          [this] { control_.JogPress(false, ui_->ScrollBar_JogSpeed->value()); });
  connect(ui_->Btn_JOG_Plus, &QPushButton::released, this, [this] { control_.JogRelease(); });
  connect(ui_->Btn_JOG_Minus, &QPushButton::released, this, [this] { control_.JogRelease(); });
  connect(ui_->ScrollBar_JogSpeed, &QScrollBar::valueChanged, this, [this] { RefreshTexts(); });
  // The input simulators count from Btn_IN0, one below the IN1.. lamps that ShowInputsOf pairs
  // them with.
  QPushButton* sim[] = {ui_->Btn_IN0,  ui_->Btn_IN1,  ui_->Btn_IN2, ui_->Btn_IN3, ui_->Btn_IN4,
                        ui_->Btn_IN5,  ui_->Btn_IN6,  ui_->Btn_IN7, ui_->Btn_IN8, ui_->Btn_OUT0,
                        ui_->Btn_OUT1, ui_->Btn_OUT2, ui_->Btn_OUT3};
  for (QPushButton* b : sim) {
    connect(b, &QPushButton::toggled, this,
            [this, b](bool down) { control_.SimulationButton(b->objectName().toStdString(), down); });
  }
  for (QComboBox* list : {ui_->Cb_SetCmdType1, ui_->Cb_SetCmdType2}) {
    connect(list, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { RefreshSetValueRows(); });
  }
}

void ManualPage::AddPageExtras() {
  // The chart takes the page's free height under the controls.
  chart_ = new MotionChart(trace_, this);
  // Inserted directly after Label_ManualControlBlocked with stretch 1, so the chart takes the
  // remaining height.
  ui_->Layout_Control->insertWidget(ui_->Layout_Control->indexOf(ui_->Label_ManualControlBlocked) + 1, chart_, 1);
  chart_->SetErrorBox([this](const QString& text, const QString& caption) {
    dialogs_.Warn(text.toStdString(), caption.toStdString());
  });
  for (QLabel* image : {ui_->Image_SetValue1, ui_->Image_SetValue2}) {
    image->setFixedSize(kMotionPictureWidth, kMotionPictureHeight);
  }
  RefreshTexts();
}

void ManualPage::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    // Translating puts the design captions back on the labels this page
    // writes at run time.
    ui_->retranslateUi(this);
    RefreshTexts();
    if (labelUnit_) ShowUnitLabels(*labelUnit_);
  }
  QWidget::changeEvent(event);
}

void ManualPage::hideEvent(QHideEvent* event) {
  // A jog button cannot be released on a page that is no longer shown.
  control_.JogRelease();
  QWidget::hideEvent(event);
}

// Refreshes at once, so the rows and the chart take the new unit without waiting for Render.
void ManualPage::SetUnitSource(std::function<std::string()> unit) {
  unitSource_ = std::move(unit);
  RefreshSetValueRows();
}

QString ManualPage::Unit() const {
  const std::string u = unitSource_ ? unitSource_() : std::string();
  return u.empty() ? QStringLiteral("j") : QString::fromStdString(u);
}

// Remembered in labelUnit_ for a language switch. With "mm" the labels end in "[mm/s]" and "[mm]",
// and acceleration and deceleration end in "[mm/s2]".
void ManualPage::ShowUnitLabels(const std::string& unit) {
  labelUnit_ = unit;
  const QString u = QString::fromStdString(unit);
  const QString perS = u + QStringLiteral("/s");
  const QString perS2 = u + QStringLiteral("/s2");
  ui_->Label_M1_JednostkiPredkosc->setText(QTr(kVelocityLabel) + perS + QStringLiteral("]"));
  ui_->Label_M1_JednostkiPozycja->setText(QTr(kPositionLabel) + u + QStringLiteral("]"));
  ui_->Label_Xenc1->setText(QTr(kEncoderLabel) + u + QStringLiteral("]"));
  // The same texts as the configuration page's drive tab.
  ui_->Label_SetVel->setText(QCoreApplication::translate("ConfigPageWidget", "Prędkosc maks. [%1]").arg(perS));
  ui_->Label_SetAcc->setText(QCoreApplication::translate("ConfigPageWidget", "Rozpedzanie [%1]").arg(perS2));
  ui_->Label_SetDec->setText(QCoreApplication::translate("ConfigPageWidget", "Hamowanie [%1]").arg(perS2));
}

// Linear search over kModelInputs; an unknown model returns before anything is changed.
void ManualPage::ShowInputsOf(const std::string& model) {
  const ModelInputs* m = nullptr;
  for (const ModelInputs& known : kModelInputs)
    if (known.model == model) m = &known;
  if (!m) return;
  for (int n = 1; n <= 9; ++n) {
    const bool shown = n <= m->count;
    // Widgets are found by name, and a missing one is skipped. A hidden label still gets its
    // caption.
    if (auto* label = findChild<QLabel*>(QStringLiteral("Label_IN%1").arg(n))) {
      const std::string_view text = m->labels[static_cast<std::size_t>(n - 1)];
      label->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
      label->setVisible(shown);
    }
    if (auto* lamp = findChild<QWidget*>(QStringLiteral("IN%1").arg(n))) lamp->setVisible(shown);
    // Input n pairs with Btn_IN(n-1), so IN7 goes with Btn_IN6.
    if (auto* sim = findChild<QWidget*>(QStringLiteral("Btn_IN%1").arg(n - 1))) sim->setVisible(shown);
  }
}

// Texts made with tr at run time are rewritten after a language change and on every jog-speed
// change; a value of 40 gives "Prędkość: 40 [%]" before translation.
void ManualPage::RefreshTexts() {
  ui_->Label_JogSpeed->setText(tr("Prędkość: %1 [%]").arg(ui_->ScrollBar_JogSpeed->value()));
  const QString holdHelp = tr("Przytrzymaj, aby przesuwać oś; puszczenie przycisku zatrzymuje ruch");
  ui_->Btn_JOG_Plus->setToolTip(holdHelp);
  ui_->Btn_JOG_Minus->setToolTip(holdHelp);
  ui_->ScrollBar_JogSpeed->setToolTip(tr("Prędkość ruchu JOG w procentach"));
  RefreshSetValueRows();
}

// unit_ keeps the unit used here, so Render can detect when the source has changed.
void ManualPage::RefreshSetValueRows() {
  unit_ = Unit();
  chart_->SetUnit(unit_);
  for (int row : {1, 2}) {
    QComboBox* list = row == 1 ? ui_->Cb_SetCmdType1 : ui_->Cb_SetCmdType2;
    QLabel* unitLabel = row == 1 ? ui_->Label_SetValueUnit1 : ui_->Label_SetValueUnit2;
    QLabel* image = row == 1 ? ui_->Image_SetValue1 : ui_->Image_SetValue2;
    const int entry = list->currentIndex();
    // The look chooses the row's picture from its list entry; picture 1 is the position picture,
    // and any other is treated as a velocity.
    const SetValueRowLook look = SetValueRowLookFor(row, entry, unit_.toStdString());
    const bool position = look.picture == 1;
    // Row 1 speaks the configured unit, row 2 the generic "j". A velocity
    // is given per second, whatever the unit.
    const QString u = row == 1 ? unit_ : QStringLiteral("j");
    unitLabel->setText(position ? tr("Pozycja [%1]").arg(u) : tr("Prędkość [%1/s]").arg(u));
    image->setPixmap(MotionPicture(look.picture));
  }
}

// A field without a result is left untouched. A field with a result gets its background, and also
// its returned text when accepted. All three fields are handled before a single warning covers any
// failure.
void ManualPage::MotionParamsClicked() {
  QLineEdit* fields[] = {ui_->Edit_currVdest, ui_->Edit_currAcc, ui_->Edit_currDec};
  const auto result = control_.SetMotionParams(fields[0]->text().toStdString(), fields[1]->text().toStdString(),
                                               fields[2]->text().toStdString(), DecimalSeparator());
  bool failed = false;
  for (int i = 0; i < 3; ++i) {
    if (!result.fields[i]) continue;
    const DecimalFieldResult& f = *result.fields[i];
    if (f.ok) fields[i]->setText(QString::fromStdString(f.text));
    SetBackground(fields[i], f.background);
    failed = failed || !f.ok;
  }
  if (failed) dialogs_.Warn(kParamErrorText, kParamErrorCaption);
}

// Each row has its own list and field, and the list index tells ManualControl which command the
// value belongs to. A rejected value keeps the user's text so it can be corrected.
void ManualPage::SetValueClicked(int row) {
  QComboBox* list = row == 1 ? ui_->Cb_SetCmdType1 : ui_->Cb_SetCmdType2;
  QLineEdit* field = row == 1 ? ui_->Edit_SetValue1 : ui_->Edit_SetValue2;
  const auto result = control_.SetValue(list->currentIndex(), field->text().toStdString(), DecimalSeparator());
  if (result.field.ok) field->setText(QString::fromStdString(result.field.text));
  SetBackground(field, result.field.background);
  if (!result.field.ok) dialogs_.Warn(kParamErrorText, kParamErrorCaption);
}

void ManualPage::SetSpeedBackground(Rgb colour) { SetBackground(ui_->Disp_M1speed, colour); }

void ManualPage::MarkVelocityExceeded() { SetBackground(ui_->Edit_currVdest, colors::kLightRed); }

// Polls the unit on every tick because the source gives no notice of changes.
void ManualPage::Render(const LiveDisplayView& v) {
  if (Unit() != unit_) RefreshSetValueRows();
  // A hidden chart catches up later, since Refresh compares trace versions instead of counting
  // calls.
  if (chart_->isVisible()) chart_->Refresh();

  // Without a connection the last values would pass for live ones: the
  // fields show a dash on grey and the lamps go grey.
  const bool stale = v.stale;
  // Every value field uses this dash while stale; the Modbus status shows "..." instead.
  const std::string dash = kStaleText;
  chart_->SetStale(stale);
  SetText(ui_->Disp_M1status, stale ? dash : v.driveStateText);
  SetBackground(ui_->Disp_M1status, stale ? colors::kLightGrey : v.driveStateColour);
  SetText(ui_->Disp_M1speed, stale ? dash : v.speedText);
  SetText(ui_->Disp_M1pos, stale ? dash : v.positionText);
  SetText(ui_->Disp_Xenc1, stale ? dash : v.encoderPositionText);
  SetText(ui_->Disp_Enc1Val, stale ? dash : v.encoderCountText);

  // A lamp takes its lit or unlit colour from LampColour, or light grey while stale whatever its
  // state.
  const auto lamp = [stale](bool lit) { return ToQColor(stale ? colors::kLightGrey : LampColour(lit)); };
  Lamp* inputs[] = {ui_->IN1, ui_->IN2, ui_->IN3, ui_->IN4, ui_->IN5, ui_->IN6, ui_->IN7, ui_->IN8, ui_->IN9};
  // inputLamps is read in IN1..IN9 order; only the first two outputLamps are shown.
  for (int i = 0; i < 9; ++i) inputs[i]->setColor(lamp(v.inputLamps[i]));
  ui_->OUT1->setColor(lamp(v.outputLamps[0]));
  ui_->OUT2->setColor(lamp(v.outputLamps[1]));
  ui_->OUT_EN->setColor(lamp(v.lampEn));
  ui_->OUT_DIR->setColor(lamp(v.lampDir));
  ui_->OUT_CLK->setColor(lamp(v.lampClk));

  SetText(ui_->Disp_PowerRedStatus, stale ? dash : v.currentText);
  SetBackground(ui_->Disp_PowerRedStatus, stale ? colors::kLightGrey : v.currentColour);
  SetText(ui_->Label_AIn1, stale ? dash : v.analogText);
  SetText(ui_->Label_ModbusStatus, stale ? std::string("...") : v.modbusText);
  SetBackground(ui_->ComStatusBackground, stale ? colors::kLightGrey : v.modbusColour);

  // These buttons also follow manualButtonsEnabled; the ones after depend on the connection alone.
  for (QPushButton* b : {ui_->Btn_MSTOP, ui_->Btn_EnableON, ui_->Btn_EnableOFF, ui_->Btn_PosReset, ui_->Btn_SetValue1,
                         ui_->Btn_SetValue2, ui_->Btn_SetRampParam}) {
    SetReachable(b, !stale, v.manualButtonsEnabled);
  }
  QPushButton* others[] = {ui_->Btn_EncReset, ui_->Btn_JOG_Plus, ui_->Btn_JOG_Minus, ui_->Btn_IN0, ui_->Btn_IN1,
                           ui_->Btn_IN2,      ui_->Btn_IN3,      ui_->Btn_IN4,       ui_->Btn_IN5, ui_->Btn_IN6,
                           ui_->Btn_IN7,      ui_->Btn_IN8,      ui_->Btn_OUT0,      ui_->Btn_OUT1};
  for (QPushButton* b : others) SetReachable(b, !stale, true);
  ui_->Label_ManualControlBlocked->setVisible(v.manualControlBlockedVisible);
}

}  // namespace ktr
