#pragma once
// Dialogs: the one way windows and their helpers ask the user something or
// tell them something. Windows get the Qt answers (util/ui/qt_dialogs.h);
// tests put a scripted set of answers in instead.
//
// Questions wait for the answer, so they are for the user's own actions
// only; a box that follows a controller's reply is posted by the workbench,
// never opened from inside the link's or the dispatcher's call stack.

#include <optional>
#include <string>
#include <vector>

namespace ktr {

// The look of a box.
enum class DialogIcon { Information, Question, Warning, Error };

// The buttons of a question; Ok answers as Yes.
enum class DialogButtons { YesNo, OkCancel, YesNoCancel };
enum class DialogAnswer { Yes, No, Cancel };

// A file dialog: open an existing file or choose a name to save under (the
// save dialog asks before an existing file is overwritten).
struct PathRequest {
  enum class Mode { Open, Save };
  Mode mode = Mode::Open;
  std::string title;
  // The folder, or the file, the dialog starts at; empty for the current one.
  std::string start;
  // "Program ruchu (VOZ) (*.prg)"
  std::string filter;
  // Added to a name typed without one.
  std::string suffix;
};

// A list of rows with a tick each, all ticked at first, to choose which to
// take ("which of these values to take onto the pages").
struct RowChoice {
  std::string caption;
  std::string text;                  // above the list
  std::vector<std::string> columns;  // the headers after the tick column
  std::vector<std::vector<std::string>> rows;
  std::string accept;  // the accepting button's text
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  virtual void Show(DialogIcon icon, const std::string& text, const std::string& caption) = 0;
  virtual DialogAnswer Ask(DialogIcon icon, const std::string& text, const std::string& caption,
                           DialogButtons buttons) = 0;
  // A question whose two answers are named for what they do ("Wyślij i
  // uruchom", "Uruchom mimo to"): the first answers Yes, the second No, and
  // Cancel is always offered. Without buttons of its own a port asks Yes, No,
  // Cancel.
  virtual DialogAnswer AskChoice(DialogIcon icon, const std::string& text, const std::string& caption,
                                 const std::string& yesText, const std::string& noText) {
    (void)yesText;
    (void)noText;
    return Ask(icon, text, caption, DialogButtons::YesNoCancel);
  }
  // nullopt when the dialog was cancelled.
  virtual std::optional<std::string> ChoosePath(const PathRequest& request) = 0;
  // One tick per row when accepted; nullopt when cancelled.
  virtual std::optional<std::vector<bool>> ChooseRows(const RowChoice& choice) = 0;
  // The short sound of "nothing to do".
  virtual void Beep() {}

  void Inform(const std::string& text, const std::string& caption) { Show(DialogIcon::Information, text, caption); }
  void Warn(const std::string& text, const std::string& caption) { Show(DialogIcon::Warning, text, caption); }
  void ShowError(const std::string& text, const std::string& caption) { Show(DialogIcon::Error, text, caption); }
  bool AskYesNo(const std::string& text, const std::string& caption, DialogIcon icon = DialogIcon::Information) {
    return Ask(icon, text, caption, DialogButtons::YesNo) == DialogAnswer::Yes;
  }
  bool AskOkCancel(const std::string& text, const std::string& caption, DialogIcon icon = DialogIcon::Information) {
    return Ask(icon, text, caption, DialogButtons::OkCancel) == DialogAnswer::Yes;
  }
};

}  // namespace ktr
