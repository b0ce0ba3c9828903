#include "params/ui/user_regs_page.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <span>

#include "protocol/request.h"
#include "protocol/ui/manual_page.h"
#include "ui_tf_main.h"
#include "util/ui/reachable.h"

namespace ktr {

namespace {

constexpr const char* kErrorCaption = "KTR-KONFIGURATOR";

char SystemSeparator() { return QLocale::system().decimalPoint() == QStringLiteral(",") ? ',' : '.'; }

template <typename T>
T* Find(Ui::TFMain& ui, const QString& name) {
  return ui.Page_UserRegs->findChild<T*>(name);
}

// The keys a number field takes: digits, the comma, the minus sign and, in
// the new-value fields, the point too, so a REAL can be typed on any system.
// Editing keys and shortcuts (Backspace, Enter, Ctrl+C, Ctrl+V ...) pass.
bool KeyAllowed(const QKeyEvent* key, bool allowPoint) {
  if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return true;
  const QString text = key->text();
  if (text.isEmpty()) return true;
  for (QChar c : text) {
    if (c.isDigit() && c.unicode() < 128) continue;
    if (c == u',' || c == u'-') continue;
    if (allowPoint && c == u'.') continue;
    if (c == u'\b' || c == u'\r' || c == u'\n' || c == u'\t' || c == u'\x1b' || c == u'\x7f') continue;
    return false;
  }
  return true;
}

}  // namespace

UserRegsPage::UserRegsPage(Ui::TFMain& ui, LinkSender& link, RetentiveActionCodes codes,
                           std::function<int()> displayDecimals, ErrorBoxFn errorBox, QObject* parent)
    : QObject(parent),
      ui_(ui),
      link_(link),
      codes_(codes),
      displayDecimals_(std::move(displayDecimals)),
      errorBox_(std::move(errorBox)) {
  Wire();
}

QLineEdit* UserRegsPage::addressField(int row) const {
  return Find<QLineEdit>(ui_, QStringLiteral("Edit_AddrUserReg%1").arg(row));
}
QComboBox* UserRegsPage::typeList(int row) const {
  return Find<QComboBox>(ui_, QStringLiteral("Cb_Type_UserReg%1").arg(row));
}
QLineEdit* UserRegsPage::actualValueField(int row) const {
  return Find<QLineEdit>(ui_, QStringLiteral("Edit_ActValUserReg%1").arg(row));
}
QLineEdit* UserRegsPage::newValueField(int row) const {
  return Find<QLineEdit>(ui_, QStringLiteral("Edit_NewValUserReg%1").arg(row));
}
QPushButton* UserRegsPage::writeButton(int row) const {
  return Find<QPushButton>(ui_, QStringLiteral("Btn_SetValUserReg%1").arg(row, 2, 10, QLatin1Char('0')));
}

void UserRegsPage::Wire() {
  for (int row = 1; row <= kUserRegRows; ++row) {
    QPushButton* button = writeButton(row);
    button->setEnabled(true);
    connect(button, &QPushButton::clicked, this, [this, button] {
      // The row is the number at the end of the button's name.
      if (auto row = UserRegRowOfButton(button->objectName().toStdString())) WriteRow(*row);
    });
    addressField(row)->installEventFilter(this);
    newValueField(row)->installEventFilter(this);
  }
  const std::pair<QPushButton*, RetentiveAction> retentive[] = {
      {ui_.Btn_UserRegRetentRead, RetentiveAction::ReadFromMemory},
      {ui_.Btn_UserRegRetentSave, RetentiveAction::SaveToMemory},
      {ui_.Btn_UserRegRetentReset, RetentiveAction::ResetAll},
  };
  for (auto [button, action] : retentive) {
    button->setEnabled(true);
    connect(button, &QPushButton::clicked, this, [this, action] { Retentive(action); });
  }
}

bool UserRegsPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const bool newValue = watched->objectName().startsWith(QStringLiteral("Edit_NewValUserReg"));
    if (!KeyAllowed(static_cast<QKeyEvent*>(event), newValue)) return true;
  }
  return QObject::eventFilter(watched, event);
}

void UserRegsPage::ShowValues(const UserRegValues& values) {
  const int decimals = displayDecimals_ ? displayDecimals_() : 2;
  const char sep = SystemSeparator();
  for (int row = 1; row <= kUserRegRows; ++row) {
    const auto& slot = values.slots[static_cast<std::size_t>(row - 1)];
    const UserRegDisplay shown =
        FormatUserRegSlot(std::span<const std::uint8_t, 4>(slot), typeList(row)->currentIndex(), decimals, sep);
    QLineEdit* field = actualValueField(row);
    if (!shown.keepText) {
      const QString text = QString::fromStdString(shown.text);
      if (field->text() != text) field->setText(text);
    }
    SetBackground(field, ToRgb(shown.colour));
  }
}

void UserRegsPage::WriteRow(int row) {
  if (row < 1 || row > kUserRegRows) return;
  const UserRegWriteOutcome out = BuildUserRegisterWrite(
      addressField(row)->text().toStdString(), typeList(row)->currentIndex(), newValueField(row)->text().toStdString());
  switch (out.status) {
    case UserRegWriteStatus::AddressInvalid:
      if (errorBox_) errorBox_(out.errorText, kErrorCaption);
      return;
    case UserRegWriteStatus::ValueInvalid:
      SetBackground(newValueField(row), ToRgb(out.newValueColour));
      // The red field says that something is wrong; the text says what.
      newValueField(row)->setToolTip(QString::fromStdString(out.errorText));
      if (statusText_) statusText_(out.errorText);
      return;
    case UserRegWriteStatus::Send:
      SetBackground(newValueField(row), ToRgb(out.newValueColour));
      newValueField(row)->setToolTip(QString());
      Send(link_, out.request);
      return;
  }
}

void UserRegsPage::SetLinkReachable(bool reachable) {
  for (int row = 1; row <= kUserRegRows; ++row) {
    ktr::SetReachable(writeButton(row), reachable);
    if (!reachable) {
      // The last values read are no longer the controller's.
      QLineEdit* field = actualValueField(row);
      const QString dash = QString::fromUtf8(kStaleText);
      if (field->text() != dash) field->setText(dash);
      SetBackground(field, colors::kLightGrey);
    }
  }
  for (QPushButton* b : {ui_.Btn_UserRegRetentRead, ui_.Btn_UserRegRetentSave, ui_.Btn_UserRegRetentReset})
    ktr::SetReachable(b, reachable);
}

void UserRegsPage::Retentive(RetentiveAction action) { Send(link_, BuildRetentiveRequest(action, codes_)); }

}  // namespace ktr
