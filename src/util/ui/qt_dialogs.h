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

// Passes boxes on to another Dialogs once the caller has returned, so a box
// asked for inside reply handling never opens there, whatever the other one
// does; questions and file dialogs go through at once.
class PostedDialogs : public Dialogs {
 public:
  explicit PostedDialogs(Dialogs& target, QObject* context) : target_(target), context_(context) {}

  void Show(DialogIcon icon, const std::string& text, const std::string& caption) override;
  DialogAnswer Ask(DialogIcon icon, const std::string& text, const std::string& caption,
                   DialogButtons buttons) override {
    return target_.Ask(icon, text, caption, buttons);
  }
  DialogAnswer AskChoice(DialogIcon icon, const std::string& text, const std::string& caption,
                         const std::string& yesText, const std::string& noText) override {
    return target_.AskChoice(icon, text, caption, yesText, noText);
  }
  std::optional<std::string> ChoosePath(const PathRequest& request) override { return target_.ChoosePath(request); }
  std::optional<std::vector<bool>> ChooseRows(const RowChoice& choice) override { return target_.ChooseRows(choice); }
  void Beep() override { target_.Beep(); }

 private:
  Dialogs& target_;
  QPointer<QObject> context_;
};

// A box belongs to the window the user is working in: the active modal
// dialog or the active window when there is one, the owner otherwise. A box
// parented elsewhere would raise that window over the one in use.
class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* owner) : owner_(owner) {}
  // The window the boxes belong to when none of the application's is active.
  void SetOwner(QWidget* owner) { owner_ = owner; }

  void Show(DialogIcon icon, const std::string& text, const std::string& caption) override;
  DialogAnswer Ask(DialogIcon icon, const std::string& text, const std::string& caption,
                   DialogButtons buttons) override;
  DialogAnswer AskChoice(DialogIcon icon, const std::string& text, const std::string& caption,
                         const std::string& yesText, const std::string& noText) override;
  std::optional<std::string> ChoosePath(const PathRequest& request) override;
  std::optional<std::vector<bool>> ChooseRows(const RowChoice& choice) override;
  void Beep() override;

 private:
  QWidget* Owner() const;

  QPointer<QWidget> owner_;
};

}  // namespace ktr
