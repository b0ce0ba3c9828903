#include "protocol/ui/manual_page.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "protocol/ui/lamp.h"
#include "protocol/ui/motion_chart.h"
#include "protocol/ui/motion_pictures.h"
#include "ui_tf_main.h"
#include "util/ui/reachable.h"

namespace ktr {

namespace {

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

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

}  // namespace

void SetBackground(QWidget* widget, Rgb colour, Rgb text) {
  const QString key = QStringLiteral("%1,%2,%3/%4,%5,%6")
                          .arg(colour.r).arg(colour.g).arg(colour.b).arg(text.r).arg(text.g).arg(text.b);
  if (widget->property("ktrBackground").toString() == key) return;
  widget->setProperty("ktrBackground", key);
  widget->setStyleSheet(QStringLiteral("#%1 { background-color: rgb(%2, %3, %4); color: rgb(%5, %6, %7); }")
                            .arg(widget->objectName())
                            .arg(colour.r).arg(colour.g).arg(colour.b)
                            .arg(text.r).arg(text.g).arg(text.b));
}

ManualPage::ManualPage(Ui::TFMain& ui, LinkSender& link,
                       std::function<void(const std::string&, const std::string&)> warn, QObject* parent)
    : QObject(parent), ui_(ui), control_(link), warn_(std::move(warn)) {
  Wire();
  AddPageExtras();
}

void ManualPage::Wire() {
  for (QPushButton* b : {ui_.Btn_MSTOP, ui_.Btn_EnableON, ui_.Btn_EnableOFF, ui_.Btn_PosReset, ui_.Btn_EncReset}) {
    connect(b, &QPushButton::clicked, this, [this, b] { control_.CommandButton(b->objectName().toStdString()); });
  }
  connect(ui_.Btn_SetRampParam, &QPushButton::clicked, this, [this] { MotionParamsClicked(); });
  connect(ui_.Btn_SetValue1, &QPushButton::clicked, this, [this] { SetValueClicked(1); });
  connect(ui_.Btn_SetValue2, &QPushButton::clicked, this, [this] { SetValueClicked(2); });
  connect(ui_.Btn_JOG_Plus, &QPushButton::pressed, this,
          [this] { control_.JogPress(true, ui_.ScrollBar_JogSpeed->value()); });
  connect(ui_.Btn_JOG_Minus, &QPushButton::pressed, this,
          [this] { control_.JogPress(false, ui_.ScrollBar_JogSpeed->value()); });
  connect(ui_.Btn_JOG_Plus, &QPushButton::released, this, [this] { control_.JogRelease(); });
  connect(ui_.Btn_JOG_Minus, &QPushButton::released, this, [this] { control_.JogRelease(); });
  connect(ui_.ScrollBar_JogSpeed, &QScrollBar::valueChanged, this, [this] { RefreshTexts(); });
  QPushButton* sim[] = {ui_.Btn_IN0, ui_.Btn_IN1, ui_.Btn_IN2, ui_.Btn_IN3, ui_.Btn_IN4, ui_.Btn_IN5,
                        ui_.Btn_IN6, ui_.Btn_IN7, ui_.Btn_IN8, ui_.Btn_OUT0, ui_.Btn_OUT1, ui_.Btn_OUT2,
                        ui_.Btn_OUT3};
  for (QPushButton* b : sim) {
    connect(b, &QPushButton::toggled, this,
            [this, b](bool down) { control_.SimulationButton(b->objectName().toStdString(), down); });
  }
  for (QComboBox* list : {ui_.Cb_SetCmdType1, ui_.Cb_SetCmdType2}) {
    connect(list, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { RefreshSetValueRows(); });
  }
}

void ManualPage::AddPageExtras() {
  // The chart takes the page's free height under the controls.
  chart_ = new MotionChart(trace_, ui_.Page_Control);
  ui_.Layout_Control->insertWidget(ui_.Layout_Control->indexOf(ui_.Label_ManualControlBlocked) + 1, chart_, 1);
  chart_->SetErrorBox([this](const QString& text, const QString& caption) {
    if (warn_) warn_(text.toStdString(), caption.toStdString());
  });
  for (QLabel* image : {ui_.Image_SetValue1, ui_.Image_SetValue2}) {
    image->setFixedSize(kMotionPictureWidth, kMotionPictureHeight);
  }
  // Translating the main window puts the design captions back on the labels
  // this page writes at run time.
  ui_.Page_Control->installEventFilter(this);
  RefreshTexts();
}

bool ManualPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_.Page_Control) {
    if (event->type() == QEvent::LanguageChange) {
      RefreshTexts();
    } else if (event->type() == QEvent::Hide) {
      // A jog button cannot be released on a page that is no longer shown.
      control_.JogRelease();
    }
  }
  return QObject::eventFilter(watched, event);
}

QString ManualPage::Unit() const {
  const auto* units = ui_.centralwidget->findChild<QComboBox*>(QStringLiteral("Cb_Units"));
  return units && units->currentIndex() >= 0 ? units->currentText() : QStringLiteral("j");
}

void ManualPage::RefreshTexts() {
  ui_.Label_JogSpeed->setText(tr("Prędkość: %1 [%]").arg(ui_.ScrollBar_JogSpeed->value()));
  const QString holdHelp = tr("Przytrzymaj, aby przesuwać oś; puszczenie przycisku zatrzymuje ruch");
  ui_.Btn_JOG_Plus->setToolTip(holdHelp);
  ui_.Btn_JOG_Minus->setToolTip(holdHelp);
  ui_.ScrollBar_JogSpeed->setToolTip(tr("Prędkość ruchu JOG w procentach"));
  RefreshSetValueRows();
}

void ManualPage::RefreshSetValueRows() {
  unit_ = Unit();
  chart_->SetUnit(unit_);
  for (int row : {1, 2}) {
    QComboBox* list = row == 1 ? ui_.Cb_SetCmdType1 : ui_.Cb_SetCmdType2;
    QLabel* unitLabel = row == 1 ? ui_.Label_SetValueUnit1 : ui_.Label_SetValueUnit2;
    QLabel* image = row == 1 ? ui_.Image_SetValue1 : ui_.Image_SetValue2;
    const int entry = list->currentIndex();
    const SetValueRowLook look = SetValueRowLookFor(row, entry, unit_.toStdString());
    const bool position = look.picture == 1;
    // Row 1 speaks the configured unit, row 2 the generic "j". A velocity
    // is given per second, whatever the unit.
    const QString u = row == 1 ? unit_ : QStringLiteral("j");
    unitLabel->setText(position ? tr("Pozycja [%1]").arg(u) : tr("Prędkość [%1/s]").arg(u));
    image->setPixmap(MotionPicture(look.picture));
  }
}

void ManualPage::MotionParamsClicked() {
  QLineEdit* fields[] = {ui_.Edit_currVdest, ui_.Edit_currAcc, ui_.Edit_currDec};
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
  if (failed && warn_) warn_(kParamErrorText, kParamErrorCaption);
}

void ManualPage::SetValueClicked(int row) {
  QComboBox* list = row == 1 ? ui_.Cb_SetCmdType1 : ui_.Cb_SetCmdType2;
  QLineEdit* field = row == 1 ? ui_.Edit_SetValue1 : ui_.Edit_SetValue2;
  const auto result = control_.SetValue(list->currentIndex(), field->text().toStdString(), DecimalSeparator());
  if (result.field.ok) field->setText(QString::fromStdString(result.field.text));
  SetBackground(field, result.field.background);
  if (!result.field.ok && warn_) warn_(kParamErrorText, kParamErrorCaption);
}

void ManualPage::SetSpeedBackground(Rgb colour) { SetBackground(ui_.Disp_M1speed, colour); }

void ManualPage::MarkVelocityExceeded() { SetBackground(ui_.Edit_currVdest, colors::kLightRed); }

void ManualPage::Render(const LiveDisplayView& v) {
  if (Unit() != unit_) RefreshSetValueRows();
  if (chart_->isVisible()) chart_->Refresh();

  // Without a connection the last values would pass for live ones: the
  // fields show a dash on grey and the lamps go grey.
  const bool stale = v.stale;
  const std::string dash = kStaleText;
  chart_->SetStale(stale);
  SetText(ui_.Disp_M1status, stale ? dash : v.driveStateText);
  SetBackground(ui_.Disp_M1status, stale ? colors::kLightGrey : v.driveStateColour);
  SetText(ui_.Disp_M1speed, stale ? dash : v.speedText);
  SetText(ui_.Disp_M1pos, stale ? dash : v.positionText);
  SetText(ui_.Disp_Xenc1, stale ? dash : v.encoderPositionText);
  SetText(ui_.Disp_Enc1Val, stale ? dash : v.encoderCountText);

  const auto lamp = [stale](bool lit) { return ToQColor(stale ? colors::kLightGrey : LampColour(lit)); };
  Lamp* inputs[] = {ui_.IN1, ui_.IN2, ui_.IN3, ui_.IN4, ui_.IN5, ui_.IN6, ui_.IN7, ui_.IN8, ui_.IN9};
  for (int i = 0; i < 9; ++i) inputs[i]->setColor(lamp(v.inputLamps[i]));
  ui_.OUT1->setColor(lamp(v.outputLamps[0]));
  ui_.OUT2->setColor(lamp(v.outputLamps[1]));
  ui_.OUT_EN->setColor(lamp(v.lampEn));
  ui_.OUT_DIR->setColor(lamp(v.lampDir));
  ui_.OUT_CLK->setColor(lamp(v.lampClk));

  SetText(ui_.Disp_PowerRedStatus, stale ? dash : v.currentText);
  SetBackground(ui_.Disp_PowerRedStatus, stale ? colors::kLightGrey : v.currentColour);
  SetText(ui_.Label_AIn1, stale ? dash : v.analogText);
  SetText(ui_.Label_ModbusStatus, stale ? std::string("...") : v.modbusText);
  SetBackground(ui_.ComStatusBackground, stale ? colors::kLightGrey : v.modbusColour);

  for (QPushButton* b : {ui_.Btn_MSTOP, ui_.Btn_EnableON, ui_.Btn_EnableOFF, ui_.Btn_PosReset, ui_.Btn_SetValue1,
                         ui_.Btn_SetValue2, ui_.Btn_SetRampParam}) {
    SetReachable(b, !stale, v.manualButtonsEnabled);
  }
  QPushButton* others[] = {ui_.Btn_EncReset, ui_.Btn_JOG_Plus, ui_.Btn_JOG_Minus, ui_.Btn_IN0,  ui_.Btn_IN1,
                           ui_.Btn_IN2,      ui_.Btn_IN3,      ui_.Btn_IN4,       ui_.Btn_IN5,  ui_.Btn_IN6,
                           ui_.Btn_IN7,      ui_.Btn_IN8,      ui_.Btn_OUT0,      ui_.Btn_OUT1};
  for (QPushButton* b : others) SetReachable(b, !stale, true);
  ui_.Label_ManualControlBlocked->setVisible(v.manualControlBlockedVisible);

  SetText(ui_.Disp_ProgramStatus, v.programStatusText);
  SetBackground(ui_.Disp_ProgramStatus, v.programStatusColour);
}

}  // namespace ktr
