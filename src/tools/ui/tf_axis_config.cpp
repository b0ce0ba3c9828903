/*
 * Runs the axis calculator dialog. Each picture button toggles a state in the AxisCalculator, and
 * Render then copies the calculator's view back onto the form, showing or hiding groups and fields
 * and setting captions. The homing combo shows a description and a drawn sketch of the chosen
 * mode. OK reads every field, lets the calculator compute with the drive tab's step division,
 * fills the drive tab when the result says so, and then either closes or shows the error.
 */
#include "tools/ui/tf_axis_config.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolButton>

#include "tools/drive_tab_target.h"
#include "tools/ui/tr_line.h"
#include "ui_tf_axis_config.h"
#include "util/ui/scroll_page.h"

namespace ktr {

namespace {

// This is the context of every TrLine call here; the marked array below is never read and only
// lists the calculator's texts under this context for the translation tools.
constexpr const char* kContext = "TFAxisConfig";

// Texts the calculator's model builds, as the English translation knows them.
[[maybe_unused]] const char* const kModelTexts[] = {
    QT_TRANSLATE_NOOP("TFAxisConfig", "obr"),
    QT_TRANSLATE_NOOP("TFAxisConfig", "st"),
    QT_TRANSLATE_NOOP("TFAxisConfig", "Średnica koła: "),
    QT_TRANSLATE_NOOP("TFAxisConfig", "Skok śruby: "),
    QT_TRANSLATE_NOOP("TFAxisConfig", "Bazowanie proste.\nZatrzymanie po dojeździe do czujnika."),
    QT_TRANSLATE_NOOP("TFAxisConfig",
                      "Bazowanie precyzyjne tryb 1\nDojazd do czujnika\ni powolny odjazd do zaniku sygnału."),
    QT_TRANSLATE_NOOP("TFAxisConfig",
                      "Bazowanie precyzyjne tryb 2\nDojazd do czujnika\ni powolny przejazd za czujnik."),
    QT_TRANSLATE_NOOP("TFAxisConfig",
                      "Bazowanie enkoder tryb 1\nDojazd do mechanicznej blokady\ni powrót do kanału C."),
    QT_TRANSLATE_NOOP("TFAxisConfig", "Bazowanie enkoder tryb 2\nDojazd do krańcówki\ni powrót do kanału C."),
};

// Lists every calculator button once; connecting and rendering both walk this list, so a button
// left out would neither react nor show its state.
constexpr std::array<AxisCalcButton, kAxisCalcButtonCount> kButtons = {
    AxisCalcButton::GearOff, AxisCalcButton::GearOn, AxisCalcButton::Linear,     AxisCalcButton::Rotary,
    AxisCalcButton::Belt,    AxisCalcButton::Screw,  AxisCalcButton::EncoderOff, AxisCalcButton::EncoderOn,
    AxisCalcButton::LimitL,  AxisCalcButton::LimitR};

// These must match the form's object names, because ButtonOf finds each button by name.
const char* ButtonName(AxisCalcButton b) {
  switch (b) {
    case AxisCalcButton::GearOff:
      return "Btn_GearOFF";
    case AxisCalcButton::GearOn:
      return "Btn_GearON";
    case AxisCalcButton::Linear:
      return "Btn_Linear";
    case AxisCalcButton::Rotary:
      return "Btn_Rotary";
    case AxisCalcButton::Belt:
      return "Btn_LinearBelt";
    case AxisCalcButton::Screw:
      return "Btn_LinearScrew";
    case AxisCalcButton::EncoderOff:
      return "Btn_EncoderOFF";
    case AxisCalcButton::EncoderOn:
      return "Btn_EncoderON";
    case AxisCalcButton::LimitL:
      return "Btn_LimitL";
    case AxisCalcButton::LimitR:
      return "Btn_LimitR";
  }
  return "";
}

// Slow moves are dashed green and fast moves solid blue; the head is a triangle 7 px back from the
// tip and 4 px to either side, pointing right when to lies right of from and left otherwise.
void Arrow(QPainter& p, QPointF from, QPointF to, bool slow) {
  p.setPen(QPen(slow ? QColor(0, 120, 0) : QColor(0, 70, 160), 2, slow ? Qt::DashLine : Qt::SolidLine));
  p.drawLine(from, to);
  const double dir = to.x() > from.x() ? 1 : -1;
  QPainterPath head;
  head.moveTo(to);
  head.lineTo(to.x() - 7 * dir, to.y() - 4);
  head.lineTo(to.x() - 7 * dir, to.y() + 4);
  head.closeSubpath();
  p.setPen(Qt::NoPen);
  p.fillPath(head, slow ? QColor(0, 120, 0) : QColor(0, 70, 160));
}

}  // namespace

QPixmap TFAxisConfig::HomeModePicture(int mode) {
  QPixmap pixmap(230, 72);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The rail with the carriage at its left end.
  p.setPen(QPen(Qt::darkGray, 2));
  p.drawLine(8, 60, 222, 60);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(12, 44, 26, 14);
  const double target = 180;
  // Mode 3 draws a hatched wall; every other mode, -1 included, draws the orange sensor.
  if (mode == 3) {
    // A mechanical stop: a hatched wall.
    p.setBrush(QBrush(Qt::black, Qt::BDiagPattern));
    p.drawRect(QRectF(target, 30, 14, 30));
  } else {
    // A sensor or limit switch on the rail.
    p.setBrush(QColor(255, 165, 0));
    p.drawRect(QRectF(target, 40, 12, 18));
  }
  // A mode outside 0..4 keeps only the rail, carriage and sensor, which is the blank picture shown
  // before any choice.
  if (mode < 0 || mode > 4) return pixmap;
  Arrow(p, {40, 14}, {target - 4, 14}, false);
  // Every drawn mode starts with the fast approach. Mode 0 ends there; mode 1 backs off 36 px
  // slowly; mode 2 moves slowly to 34 px past the target; modes 3 and 4 back off 56 px toward a C
  // drawn at x 98..116.
  switch (mode) {
    case 1:
      Arrow(p, {target - 4, 28}, {target - 40, 28}, true);
      break;
    case 2:
      Arrow(p, {target - 10, 28}, {target + 34, 28}, true);
      break;
    case 3:
    case 4: {
      Arrow(p, {target - 4, 28}, {target - 60, 28}, true);
      p.setPen(QPen(Qt::black, 1));
      p.drawText(QRectF(target - 82, 20, 18, 16), Qt::AlignCenter, QStringLiteral("C"));
      break;
    }
    default:
      break;
  }
  return pixmap;
}

TFAxisConfig::TFAxisConfig(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TFAxisConfig>()) {
  ui_->setupUi(this);
  // With every step shown the questions outgrow a small screen: they scroll,
  // OK and "Anuluj" stay in sight.
  ScrollPage(this, {ui_->hl_buttons});
  setModal(true);
  // The chosen answer of each question must be plain at a glance.
  setStyleSheet(
      QStringLiteral("QToolButton { padding: 4px 10px; }"
                     "QToolButton:checked { background-color: rgb(175, 216, 135); border: 2px solid rgb(60, 120, 40);"
                     " border-radius: 3px; font-weight: bold; }"));
  // Each click first changes the calculator and then Render redraws from it, so IsDown, not the
  // click, decides which buttons look pressed.
  for (AxisCalcButton b : kButtons) {
    connect(ButtonOf(b), &QToolButton::clicked, this, [this, b] {
      calculator_.Toggle(b);
      Render();
    });
  }
  connect(ui_->Cb_HomeMode, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
    // This flag lets a language change show the chosen mode's description again.
    homeModeChosen_ = true;
    ShowHomeMode();
  });
  connect(ui_->Btn_OK, &QPushButton::clicked, this, [this] { Ok(); });
  connect(ui_->Btn_Anuluj, &QPushButton::clicked, this, &QDialog::reject);
  // Before any choice the start label and the motionless picture for mode -1 are shown.
  ui_->Label_HomeMode->setText(TrLine(kContext, kHomeModeLabelStart));
  ui_->Img_HomeMode->setPixmap(HomeModePicture(-1));
  // This sets the initial visibility; the dialog is not shown yet, so KeepOnScreen is skipped.
  Render();
}

TFAxisConfig::~TFAxisConfig() = default;

void TFAxisConfig::Open() {
  // QDialog::open shows the dialog window-modal and returns at once.
  open();
  raise();
  activateWindow();
}

QToolButton* TFAxisConfig::ButtonOf(AxisCalcButton button) {
  return findChild<QToolButton*>(QString::fromLatin1(ButtonName(button)));
}

void TFAxisConfig::Render() {
  for (AxisCalcButton b : kButtons) ButtonOf(b)->setChecked(calculator_.IsDown(b));
  const AxisCalculatorView& v = calculator_.View();
  Ui::TFAxisConfig& u = *ui_;
  u.GroupBox_MotionType->setVisible(v.motionTypeGroup);
  u.GroupBox_LinMotionType->setVisible(v.transmissionGroup);
  u.GroupBox_Encoder->setVisible(v.encoderGroup);
  u.GroupBox_LimitSwith->setVisible(v.limitGroup);
  u.GroupBox_HomeMode->setVisible(v.homingGroup);
  u.Btn_OK->setVisible(v.okButton);
  for (QWidget* w : {static_cast<QWidget*>(u.Label_Ratio), static_cast<QWidget*>(u.Edit_gearMul),
                     static_cast<QWidget*>(u.Label_RatioColon), static_cast<QWidget*>(u.Edit_gearDiv)}) {
    w->setVisible(v.ratioFields);
  }
  // Index i in the view's arrays is the radio at the same position; Fields maps the checked radio
  // back in the same order.
  QRadioButton* radios[] = {u.RB_UnitImp, u.RB_UnitMM_Obr, u.RB_UnitCM_St, u.RB_UnitM};
  for (std::size_t i = 0; i < 4; ++i) {
    radios[i]->setVisible(v.unitRadioVisible[i]);
    radios[i]->setText(TrLine(kContext, v.unitRadioCaption[i]));
  }
  u.Edit_LinearData->setVisible(v.linearData);
  u.Label_LinearData->setVisible(v.linearData);
  u.Label_LinearDataUnit->setVisible(v.linearData);
  // An empty label from the calculator keeps the previous text.
  if (!v.linearDataLabel.empty()) u.Label_LinearData->setText(TrLine(kContext, v.linearDataLabel));
  u.Edit_EncoderResolution->setVisible(v.encoderResolutionField);
  u.Label_EncoderResolution->setVisible(v.encoderResolutionField);
  u.Cb_InputL->setVisible(v.inputLField);
  u.Label_InputL->setVisible(v.inputLField);
  u.Cb_InputR->setVisible(v.inputRField);
  u.Label_InputR->setVisible(v.inputRField);
  if (isVisible()) KeepOnScreen();
}

void TFAxisConfig::KeepOnScreen() {
  // The dialog grows with every question it reveals; its bottom edge must
  // stay where the user can reach OK.
  adjustSize();
  const QScreen* s = screen();
  if (!s) return;
  const QRect room = s->availableGeometry();
  QRect frame = frameGeometry();
  // The bottom is fixed first and then the top, so a dialog taller than the room keeps its top
  // edge. With room 0..999 and a frame at top 200 with height 1100, the frame moves to top -100
  // and then to top 0.
  if (frame.bottom() > room.bottom()) frame.moveBottom(room.bottom());
  if (frame.top() < room.top()) frame.moveTop(room.top());
  if (frame.topLeft() != frameGeometry().topLeft()) move(frame.topLeft());
}

void TFAxisConfig::ShowHomeMode() {
  const int mode = ui_->Cb_HomeMode->currentIndex();
  // An index without a description shows the start label and the blank picture.
  const std::optional<HomeModeInfo> info = HomeModeDescription(mode);
  ui_->Label_HomeMode->setText(info ? TrLine(kContext, info->description) : TrLine(kContext, kHomeModeLabelStart));
  ui_->Img_HomeMode->setPixmap(HomeModePicture(info ? mode : -1));
}

AxisCalculatorFields TFAxisConfig::Fields() const {
  const Ui::TFAxisConfig& u = *ui_;
  AxisCalculatorFields f;
  // Every field is read whether it is shown or hidden.
  f.motorResolIndex = u.ComboBox_MotorResol->currentIndex();
  f.gearMul = u.Edit_gearMul->text().toStdString();
  f.gearDiv = u.Edit_gearDiv->text().toStdString();
  // RB_UnitMM_Obr, or no checked radio, gives the unit Second.
  if (u.RB_UnitImp->isChecked()) {
    f.unit = AxisCalcUnitRadio::First;
  } else if (u.RB_UnitCM_St->isChecked()) {
    f.unit = AxisCalcUnitRadio::Third;
  } else if (u.RB_UnitM->isChecked()) {
    f.unit = AxisCalcUnitRadio::Fourth;
  } else {
    f.unit = AxisCalcUnitRadio::Second;
  }
  f.linearData = u.Edit_LinearData->text().toStdString();
  f.encoderResolution = u.Edit_EncoderResolution->text().toStdString();
  f.inputL = u.Cb_InputL->currentIndex();
  f.inputR = u.Cb_InputR->currentIndex();
  f.homeMode = u.Cb_HomeMode->currentIndex();
  return f;
}

void TFAxisConfig::Ok() {
  // Without a drive tab the calculator gets no step division.
  const std::optional<int> stepDivision = target_ ? target_->StepDivision() : std::nullopt;
  AxisCalculatorResult result = calculator_.Ok(Fields(), stepDivision);
  // The result is stored before filling or closing, so lastResult also holds failed results.
  lastResult_ = result;
  // Filling and closing are separate answers of the result, and filling also needs a drive tab.
  if (result.FillsDriveFields() && target_) target_->ApplyAxisCalculator(result);
  if (result.Closes()) {
    accept();
    return;
  }
  // When the result does not close, the dialog stays open and its error goes to the replacement
  // box if one is set, otherwise to a critical message box.
  const QString text = QString::fromStdString(result.error);
  if (errorBox_) {
    errorBox_(text);
  } else {
    QMessageBox::critical(this, QApplication::applicationDisplayName(), text);
  }
}

void TFAxisConfig::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    // retranslateUi resets the form's texts, so Render has to apply the calculator's captions
    // again.
    ui_->retranslateUi(this);
    Render();
    if (homeModeChosen_) ShowHomeMode();
  }
  QDialog::changeEvent(event);
}

}  // namespace ktr
