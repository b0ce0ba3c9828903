/*
 * Binds the user-register page's fourteen rows of controls to the functions of
 * params/user_registers and sends the resulting requests over the link. The constructor finds each
 * row's six widgets by object name and Wire connects the write and retentive buttons and filters
 * keys in the address and new-value fields. Each display tick calls SetLinkReachable; only a
 * change of state runs ApplyLinkState, which enables or disables the buttons and greys the value
 * fields. ShowValues then fills the value fields from reply 14 only while the link is not known to
 * be down.
 */
#include "params/ui/user_regs_page.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <span>

#include "protocol/request.h"
#include "protocol/ui/manual_page.h"
#include "ui_user_regs_page.h"
#include "util/ui/reachable.h"
#include "util/ui/scroll_page.h"

namespace ktr {

namespace {

constexpr const char* kErrorCaption = "KTR-KONFIGURATOR";

// Returns ',' when the system locale writes a decimal comma, otherwise '.'; used as the separator
// for REAL values.
char SystemSeparator() { return QLocale::system().decimalPoint() == QStringLiteral(",") ? ',' : '.'; }

// The keys a number field takes: digits, the comma, the minus sign and, in
// the new-value fields, the point too, so a REAL can be typed on any system.
// Editing keys and shortcuts (Backspace, Enter, Ctrl+C, Ctrl+V ...) pass.
bool KeyAllowed(const QKeyEvent* key, bool allowPoint) {
  // Ctrl or Meta combinations pass untouched, so copy, paste and cut keep working in the filtered
  // fields.
  if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return true;
  const QString text = key->text();
  // Keys with no text, such as arrows, Home or F-keys, are let through.
  if (text.isEmpty()) return true;
  for (QChar c : text) {
    // Only ASCII digits pass; digits of other scripts have isDigit true but a code above 127.
    if (c.isDigit() && c.unicode() < 128) continue;
    if (c == u',' || c == u'-') continue;
    if (allowPoint && c == u'.') continue;
    // Backspace, Enter, Tab, Escape and Delete arrive as control characters in text and must pass
    // for editing to work.
    if (c == u'\b' || c == u'\r' || c == u'\n' || c == u'\t' || c == u'\x1b' || c == u'\x7f') continue;
    return false;
  }
  return true;
}

}  // namespace

UserRegsPage::UserRegsPage(LinkSender& link, RetentiveCodes codes, std::function<int()> displayDecimals,
                           Dialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::UserRegsPage>()),
      link_(link),
      codes_(codes),
      displayDecimals_(std::move(displayDecimals)),
      dialogs_(dialogs) {
  ui_->setupUi(this);
  // The page scrolls on a laptop screen.
  ScrollPage(this);
  // Rows are numbered from 1 as in the object names; rows_ is indexed from 0.
  for (int row = 1; row <= kUserRegRows; ++row) {
    Row& r = rows_[static_cast<std::size_t>(row - 1)];
    r.name = findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(row));
    r.address = findChild<QLineEdit*>(QStringLiteral("Edit_AddrUserReg%1").arg(row));
    r.type = findChild<QComboBox*>(QStringLiteral("Cb_Type_UserReg%1").arg(row));
    r.actual = findChild<QLineEdit*>(QStringLiteral("Edit_ActValUserReg%1").arg(row));
    r.newValue = findChild<QLineEdit*>(QStringLiteral("Edit_NewValUserReg%1").arg(row));
    // The write buttons' numbers are padded to two digits, so row 7 looks up
    // "Btn_SetValUserReg07", the form UserRegRowOfButton parses back.
    r.write = findChild<QPushButton*>(QStringLiteral("Btn_SetValUserReg%1").arg(row, 2, 10, QLatin1Char('0')));
  }
  Wire();
}

UserRegsPage::~UserRegsPage() = default;

// Returns nullptr for rows outside 1..kUserRegRows, and every public field accessor passes that
// nullptr on.
const UserRegsPage::Row* UserRegsPage::RowAt(int row) const {
  return row >= 1 && row <= kUserRegRows ? &rows_[static_cast<std::size_t>(row - 1)] : nullptr;
}

QLineEdit* UserRegsPage::nameField(int row) const { return RowAt(row) ? RowAt(row)->name : nullptr; }
QLineEdit* UserRegsPage::addressField(int row) const { return RowAt(row) ? RowAt(row)->address : nullptr; }
QComboBox* UserRegsPage::typeList(int row) const { return RowAt(row) ? RowAt(row)->type : nullptr; }
QLineEdit* UserRegsPage::actualValueField(int row) const { return RowAt(row) ? RowAt(row)->actual : nullptr; }
QLineEdit* UserRegsPage::newValueField(int row) const { return RowAt(row) ? RowAt(row)->newValue : nullptr; }
QPushButton* UserRegsPage::writeButton(int row) const { return RowAt(row) ? RowAt(row)->write : nullptr; }

void UserRegsPage::Wire() {
  for (int row = 1; row <= kUserRegRows; ++row) {
    QPushButton* button = writeButton(row);
    button->setEnabled(true);
    // The row is recovered from the button's name at click time rather than captured, so a name
    // that does not parse sends nothing.
    connect(button, &QPushButton::clicked, this, [this, button] {
      // The row is the number at the end of the button's name.
      if (auto row = UserRegRowOfButton(button->objectName().toStdString())) WriteRow(*row);
    });
    // Both fields go through eventFilter to drop keys that are not allowed.
    addressField(row)->installEventFilter(this);
    newValueField(row)->installEventFilter(this);
  }
  const std::pair<QPushButton*, RetentiveAction> retentive[] = {
      {ui_->Btn_UserRegRetentRead, RetentiveAction::Read},
      {ui_->Btn_UserRegRetentSave, RetentiveAction::Save},
      {ui_->Btn_UserRegRetentReset, RetentiveAction::Reset},
  };
  // The three retentive buttons differ only in the action passed to Retentive.
  for (auto [button, action] : retentive) {
    button->setEnabled(true);
    connect(button, &QPushButton::clicked, this, [this, action] { Retentive(action); });
  }
}

bool UserRegsPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const bool newValue = watched->objectName().startsWith(QStringLiteral("Edit_NewValUserReg"));
    // Returning true swallows the key; only new-value fields, recognised by their name prefix,
    // accept the point.
    if (!KeyAllowed(static_cast<QKeyEvent*>(event), newValue)) return true;
  }
  return QWidget::eventFilter(watched, event);
}

void UserRegsPage::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    ui_->retranslateUi(this);
    // The no-link hover text is in the language it was set in.
    ApplyLinkState();
  }
  QWidget::changeEvent(event);
}

void UserRegsPage::ShowValues(const UserRegValues& values) {
  // reachable_ is an optional: before the first display tick it is empty and values are still
  // shown; only a known-down link drops them.
  if (reachable_ == false) return;
  // Without a decimals callback REAL values use two decimals.
  const int decimals = displayDecimals_ ? displayDecimals_() : 2;
  const char sep = SystemSeparator();
  for (int row = 1; row <= kUserRegRows; ++row) {
    const auto& slot = values.slots[static_cast<std::size_t>(row - 1)];
    const UserRegDisplay shown =
        FormatUserRegSlot(std::span<const std::uint8_t, 4>(slot), typeList(row)->currentIndex(), decimals, sep);
    QLineEdit* field = actualValueField(row);
    // With keepText set the old text stays, but the background below is still applied, so an
    // unknown type index still turns the field light red.
    if (!shown.keepText) {
      const QString text = QString::fromStdString(shown.text);
      if (field->text() != text) field->setText(text);
    }
    SetBackground(field, ToRgb(shown.colour));
  }
}

void UserRegsPage::WriteRow(int row) {
  // Rows outside 1..14 are ignored, which also keeps the field accessors from returning nullptr
  // below.
  if (row < 1 || row > kUserRegRows) return;
  const UserRegWriteOutcome out = BuildUserRegisterWrite(
      addressField(row)->text().toStdString(), typeList(row)->currentIndex(), newValueField(row)->text().toStdString());
  switch (out.status) {
    // An address error opens a box and leaves the new-value field's colour and tooltip as they
    // were.
    case UserRegWriteStatus::AddressInvalid:
      dialogs_.Warn(out.errorText, kErrorCaption);
      return;
    // A refused value leaves the field red with the reason as its tooltip until a later write of
    // that row is sent.
    case UserRegWriteStatus::ValueInvalid:
      SetBackground(newValueField(row), ToRgb(out.newValueColour));
      // The red field says that something is wrong; the text says what.
      newValueField(row)->setToolTip(QString::fromStdString(out.errorText));
      if (statusText_) statusText_(out.errorText);
      return;
    case UserRegWriteStatus::Send:
      SetBackground(newValueField(row), ToRgb(out.newValueColour));
      // A sent value clears any tooltip left by an earlier refused value.
      newValueField(row)->setToolTip(QString());
      Send(link_, out.request);
      return;
  }
}

void UserRegsPage::SetLinkReachable(bool reachable) {
  // Repeated calls with the same state return here, so a display tick that changes nothing leaves
  // the controls untouched.
  if (reachable_ == reachable) return;
  reachable_ = reachable;
  ApplyLinkState();
}

void UserRegsPage::ApplyLinkState() {
  // Nothing is applied before the first state is known, for example when a language change comes
  // before the first tick.
  if (!reachable_) return;
  const bool reachable = *reachable_;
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
  for (QPushButton* b : {ui_->Btn_UserRegRetentRead, ui_->Btn_UserRegRetentSave, ui_->Btn_UserRegRetentReset})
    ktr::SetReachable(b, reachable);
}

// Read, Save and Reset of the non-volatile copy are sent at once, with no check on the page's
// fields.
void UserRegsPage::Retentive(RetentiveAction action) { Send(link_, BuildRetentiveRegs(action, codes_)); }

}  // namespace ktr
