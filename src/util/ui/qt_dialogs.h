#pragma once
// QtDialogs: the Dialogs port with Qt's message boxes and file dialogs.
//
// A box that only tells something is posted and opens window-modal without
// blocking, once the caller has returned: it may follow a controller's reply,
// and a nested event loop there would hold every later reply back. Questions
// and file dialogs wait for the answer; they follow the user's own actions.

#include <QPointer>
#include <QWidget>

#include "util/dialogs.h"

namespace ktr {

class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* owner) : owner_(owner) {}

  void Show(DialogIcon icon, const std::string& text, const std::string& caption) override;
  DialogAnswer Ask(DialogIcon icon, const std::string& text, const std::string& caption,
                   DialogButtons buttons) override;
  std::optional<std::string> ChoosePath(const PathRequest& request) override;
  void Beep() override;

 private:
  QPointer<QWidget> owner_;
};

}  // namespace ktr
