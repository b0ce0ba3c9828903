#pragma once
// ScriptedDialogs: the Dialogs port with the user's answers given in advance.
// Every box, question and file dialog is written to `boxes` in order
// ("info:", "warn:", "error:", "ask:", "okcancel:" with the text; "choice:"
// with the text, then " [" and the two named answers joined by "|" and "]";
// "opendialog", "savedialog"). A question with no answer left is answered
// No / Cancel, and fails the test when `strict` is set.

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "util/dialogs.h"

namespace ktr {

class ScriptedDialogs : public Dialogs {
 public:
  std::deque<DialogAnswer> answers;  // yes/no questions, OK/cancel questions
  std::deque<std::optional<std::string>> openPaths, savePaths;
  std::vector<std::string> boxes;
  std::vector<std::string> captions;  // the caption of each entry of `boxes`
  bool strict = false;
  int beeps = 0;

  // Shorthands for the answers of the usual questions.
  void AnswerYes() { answers.push_back(DialogAnswer::Yes); }
  void AnswerNo() { answers.push_back(DialogAnswer::No); }
  void Answer(bool yes) { answers.push_back(yes ? DialogAnswer::Yes : DialogAnswer::No); }

  void Show(DialogIcon icon, const std::string& text, const std::string& caption) override {
    const char* kind = icon == DialogIcon::Warning ? "warn:" : icon == DialogIcon::Error ? "error:" : "info:";
    Record(kind + text, caption);
  }
  DialogAnswer Ask(DialogIcon, const std::string& text, const std::string& caption, DialogButtons buttons) override {
    Record((buttons == DialogButtons::OkCancel ? "okcancel:" : "ask:") + text, caption);
    if (answers.empty()) {
      EXPECT_FALSE(strict) << "unexpected question " << text;
      return buttons == DialogButtons::YesNo ? DialogAnswer::No : DialogAnswer::Cancel;
    }
    const DialogAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  DialogAnswer AskChoice(DialogIcon, const std::string& text, const std::string& caption, const std::string& yesText,
                         const std::string& noText) override {
    Record("choice:" + text + " [" + yesText + "|" + noText + "]", caption);
    if (answers.empty()) {
      EXPECT_FALSE(strict) << "unexpected question " << text;
      return DialogAnswer::Cancel;
    }
    const DialogAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  std::optional<std::string> ChoosePath(const PathRequest& request) override {
    const bool save = request.mode == PathRequest::Mode::Save;
    Record(save ? "savedialog" : "opendialog", request.title);
    starts.push_back(request.start);
    auto& queue = save ? savePaths : openPaths;
    if (queue.empty()) return std::nullopt;
    auto p = queue.front();
    queue.pop_front();
    return p;
  }
  // Tick lists: "rows:" and the caption are recorded, the rows kept in
  // `rowChoices`; each answer is the ticks (nullopt cancels). Without an
  // answer every row is taken.
  std::deque<std::optional<std::vector<bool>>> rowAnswers;
  std::vector<RowChoice> rowChoices;
  std::optional<std::vector<bool>> ChooseRows(const RowChoice& choice) override {
    Record("rows:" + choice.text, choice.caption);
    rowChoices.push_back(choice);
    if (rowAnswers.empty()) return std::vector<bool>(choice.rows.size(), true);
    auto a = rowAnswers.front();
    rowAnswers.pop_front();
    return a;
  }
  void Beep() override { ++beeps; }

  // Where each file dialog started.
  std::vector<std::string> starts;

 private:
  void Record(const std::string& entry, const std::string& caption) {
    boxes.push_back(entry);
    captions.push_back(caption);
  }
};

}  // namespace ktr
