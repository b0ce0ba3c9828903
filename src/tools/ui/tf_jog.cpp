/*
 * Maps keyboard and on-screen button input onto the jog model and mirrors the model back into the
 * window. Key events become a JogKey plus the held modifiers, and button presses become a
 * JogButton. After each change, Render writes every axis's speed label and demand and keeps the
 * slow-mode button in step with the model. Losing activation or hiding reports the window as
 * inactive to the model.
 */
#include "tools/ui/tf_jog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>

#include "ui_tf_jog.h"

namespace ktr {

namespace {

// The twelve buttons wired in the constructor and recaptioned on a language change; each is found
// by the object name the model gives it.
constexpr std::array<JogButton, kJogButtonCount> kButtons = {
    JogButton::Num9, JogButton::Num3, JogButton::Num1, JogButton::Num7, JogButton::Num4, JogButton::Num6,
    JogButton::Num8, JogButton::Num2, JogButton::KeyW, JogButton::KeyS, JogButton::KeyD, JogButton::KeyA};

// The modifiers held, counting the key itself: the press of a modifier key
// does not always carry its own flag.
JogModifiers ModifiersOf(int key, Qt::KeyboardModifiers m) {
  return {m.testFlag(Qt::ShiftModifier) || key == Qt::Key_Shift,
          m.testFlag(Qt::AltModifier) || key == Qt::Key_Alt || key == Qt::Key_AltGr,
          m.testFlag(Qt::ControlModifier) || key == Qt::Key_Control};
}

// Signed demand per axis with a 1-based name: axis 0 with 5 gives "M1: +5", with -3 gives "M1:
// -3", and 0 stays "M1: 0" without a sign.
QString DemandText(int axis, std::int16_t demand) {
  return QStringLiteral("M%1: %2").arg(axis + 1).arg(demand > 0 ? QStringLiteral("+%1").arg(demand)
                                                                : QString::number(demand));
}

}  // namespace

TFJog::TFJog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TFJog>()) {
  ui_->setupUi(this);
  setModal(false);
  setStyleSheet(QStringLiteral(
      "QPushButton#Btn_SlowSpeed:checked { background-color: rgb(255, 165, 0); border: 1px solid rgb(150, 90, 0);"
      " border-radius: 3px; font-weight: bold; }"));
  for (JogButton b : kButtons) {
    QPushButton* button = ButtonOf(b);
    button->setText(QString::fromStdString(JogModel::ButtonCaption(b)));
    // A press starts that button's demand; the release lambda carries no button, so any release
    // goes to ButtonReleased.
    connect(button, &QPushButton::pressed, this, [this, b] {
      model_.ButtonPressed(b);
      Render();
    });
    connect(button, &QPushButton::released, this, [this] {
      model_.ButtonReleased();
      Render();
    });
  }
  // Only the model is told here; Render later sets the button back from the model with its signals
  // blocked.
  connect(ui_->Btn_SlowSpeed, &QPushButton::toggled, this, [this](bool on) { model_.SetSlowMode(on); });
  QScrollBar* bars[] = {ui_->ScrollBar_M1, ui_->ScrollBar_M2, ui_->ScrollBar_M3, ui_->ScrollBar_M4};
  for (int axis = 0; axis < kJogAxes; ++axis) {
    bars[axis]->setRange(JogModel::kSpeedMin, JogModel::kSpeedMax);
    // The value is set before the connection below, so the initial position does not call
    // SetSpeed.
    bars[axis]->setValue(model_.Speed(axis));
    connect(bars[axis], &QScrollBar::valueChanged, this, [this, axis](int position) {
      model_.SetSpeed(axis, position);
      Render();
    });
  }
  connect(ui_->Btn_Close, &QPushButton::clicked, this, &QDialog::close);
  Render();
}

TFJog::~TFJog() = default;

void TFJog::Open() {
  show();
  raise();
  activateWindow();
}

QPushButton* TFJog::ButtonOf(JogButton button) {
  return findChild<QPushButton*>(QString::fromLatin1(JogModel::ButtonName(button)));
}

JogKey TFJog::KeyOf(int key, Qt::KeyboardModifiers modifiers) {
  // Keypad digits count only from the keypad; the navigation keys count from
  // either block, as a keypad without Num Lock sends them.
  if (modifiers.testFlag(Qt::KeypadModifier)) {
    switch (key) {
      case Qt::Key_1:
        return JogKey::Num1;
      case Qt::Key_2:
        return JogKey::Num2;
      case Qt::Key_3:
        return JogKey::Num3;
      case Qt::Key_4:
        return JogKey::Num4;
      case Qt::Key_6:
        return JogKey::Num6;
      case Qt::Key_7:
        return JogKey::Num7;
      case Qt::Key_8:
        return JogKey::Num8;
      case Qt::Key_9:
        return JogKey::Num9;
      default:
        break;
    }
  }
  // Keys not matched above fall through here and end as Other, including keypad 5 and 0 and any
  // non-keypad digit.
  switch (key) {
    case Qt::Key_End:
      return JogKey::End;
    case Qt::Key_Down:
      return JogKey::Down;
    case Qt::Key_PageDown:
      return JogKey::PageDown;
    case Qt::Key_Left:
      return JogKey::Left;
    case Qt::Key_Right:
      return JogKey::Right;
    case Qt::Key_Home:
      return JogKey::Home;
    case Qt::Key_Up:
      return JogKey::Up;
    case Qt::Key_PageUp:
      return JogKey::PageUp;
    case Qt::Key_W:
      return JogKey::W;
    case Qt::Key_A:
      return JogKey::A;
    case Qt::Key_S:
      return JogKey::S;
    case Qt::Key_D:
      return JogKey::D;
    default:
      return JogKey::Other;
  }
}

void TFJog::keyPressEvent(QKeyEvent* event) {
  // The modifiers are computed from the key as well, so pressing Shift alone reports Shift as
  // held.
  model_.KeyPressed(KeyOf(event->key(), event->modifiers()), ModifiersOf(event->key(), event->modifiers()));
  Render();
  // Escape still closes the window; every other key belongs to the jog.
  if (event->key() == Qt::Key_Escape) QDialog::keyPressEvent(event);
}

void TFJog::keyReleaseEvent(QKeyEvent* event) {
  // A held key repeats as release and press pairs; only the real release stops.
  if (event->isAutoRepeat()) return;
  model_.KeyReleased();
  Render();
}

bool TFJog::focusNextPrevChild(bool) {
  // Tab is a key like any other here; it must not move the focus off the window.
  return false;
}

// A hidden window gets no key releases, so the model is told, as it is on losing activation.
void TFJog::hideEvent(QHideEvent* event) {
  model_.WindowDeactivated();
  Render();
  QDialog::hideEvent(event);
}

void TFJog::changeEvent(QEvent* event) {
  // Only losing activation counts; gaining it changes nothing in the model.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
    model_.WindowDeactivated();
    Render();
  } else if (event->type() == QEvent::LanguageChange) {
    ui_->retranslateUi(this);
    // The model's captions are written again after retranslateUi, which rewrites the texts given
    // in the form.
    for (JogButton b : kButtons) ButtonOf(b)->setText(QString::fromStdString(JogModel::ButtonCaption(b)));
    Render();
  }
  QDialog::changeEvent(event);
}

void TFJog::Render() {
  QLabel* labels[] = {ui_->Label_M1Speed, ui_->Label_M2Speed, ui_->Label_M3Speed, ui_->Label_M4Speed};
  QLabel* demands[] = {ui_->Label_M1Demand, ui_->Label_M2Demand, ui_->Label_M3Demand, ui_->Label_M4Demand};
  for (int axis = 0; axis < kJogAxes; ++axis) {
    labels[axis]->setText(QString::fromStdString(model_.SpeedLabel(axis)));
    demands[axis]->setText(DemandText(axis, model_.Demand(axis)));
  }
  // The check avoids a redundant set, and the blocker keeps setChecked from firing toggled back
  // into SetSlowMode.
  if (ui_->Btn_SlowSpeed->isChecked() != model_.SlowMode()) {
    const QSignalBlocker block(ui_->Btn_SlowSpeed);
    ui_->Btn_SlowSpeed->setChecked(model_.SlowMode());
  }
}

}  // namespace ktr
