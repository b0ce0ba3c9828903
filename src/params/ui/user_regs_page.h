#pragma once
// The user-register page of the main window: the fourteen rows' write
// buttons, the live values of reply 14 and the three actions on the
// registers' non-volatile copy. Requests and texts come from
// params/user_registers; this widget copies them to and from its controls.

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "link/link_api.h"
#include "params/user_registers.h"
#include "protocol/replies.h"
#include "util/dialogs.h"

namespace Ui {
class UserRegsPage;
}
class QComboBox;
class QLineEdit;
class QPushButton;

namespace ktr {

class UserRegsPage : public QWidget {
  Q_OBJECT
 public:
  UserRegsPage(LinkSender& link, RetentiveCodes codes, std::function<int()> displayDecimals, Dialogs& dialogs,
               QWidget* parent = nullptr);
  ~UserRegsPage() override;

  Ui::UserRegsPage& ui() { return *ui_; }

  // Reply 14: each row's value by its type. Ignored while the link is down:
  // a late reply must not pass for a live value.
  void ShowValues(const UserRegValues& values);
  // "<- Ustaw" of row 1..14.
  void WriteRow(int row);
  void Retentive(RetentiveAction action);
  // Why a value was refused goes to the main window's status line too.
  void SetStatusText(std::function<void(const std::string&)> show) { statusText_ = std::move(show); }
  // Without a connection the buttons are off (saying why) and the values
  // read last are shown as gone. Called at every display tick; only a change
  // of the state (or of the language) touches the controls.
  void SetLinkReachable(bool reachable);

  QLineEdit* nameField(int row) const;
  QLineEdit* addressField(int row) const;
  QComboBox* typeList(int row) const;
  QLineEdit* actualValueField(int row) const;
  QLineEdit* newValueField(int row) const;
  QPushButton* writeButton(int row) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Row {
    QLineEdit* name = nullptr;
    QLineEdit* address = nullptr;
    QComboBox* type = nullptr;
    QLineEdit* actual = nullptr;
    QLineEdit* newValue = nullptr;
    QPushButton* write = nullptr;
  };
  void Wire();
  const Row* RowAt(int row) const;
  void ApplyLinkState();

  std::unique_ptr<Ui::UserRegsPage> ui_;
  std::array<Row, kUserRegRows> rows_;
  LinkSender& link_;
  RetentiveCodes codes_;
  std::function<int()> displayDecimals_;
  Dialogs& dialogs_;  // the error box for an address that is not a number
  std::function<void(const std::string&)> statusText_;
  std::optional<bool> reachable_;  // none before the first display tick
};

}  // namespace ktr
