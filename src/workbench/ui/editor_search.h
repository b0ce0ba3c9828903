#pragma once
// EditorSearch: find, replace and F3 in the program editor, with the find
// and replace dialogs. It remembers the last request so F3 repeats it, and
// tells the user through the dialogs port when nothing was found.

#include <functional>
#include <string>

#include "util/dialogs.h"
#include "workbench/text_search.h"

class QsciScintilla;
class QWidget;

namespace ktr {

class ProgramText;

// The search and replace requests the find and replace dialogs give.
struct FindRequest {
  std::string what;
  SearchOptions options;
};
struct ReplaceRequest {
  std::string what;
  std::string with;
  SearchOptions options;
  bool all = false;  // "Zamień wszystko"; else replace the next occurrence
};

class EditorSearch {
 public:
  // window: the parent of the dialogs, whose title captions the boxes.
  EditorSearch(QsciScintilla& editor, ProgramText& text, QWidget& window, std::function<Dialogs&()> dialogs)
      : editor_(editor), text_(text), window_(window), dialogs_(std::move(dialogs)) {}

  // Selects the next match after the caret or tells that nothing was found.
  bool Find(const FindRequest& request);
  // Returns the number of replacements.
  int Replace(const ReplaceRequest& request);
  // F3: the last search or replace again; a beep when there was none.
  void Repeat();
  // The text the dialogs start with: the selection, else the word at the caret.
  std::string Seed() const;
  // The dialogs of "Szukaj" and "Zamień".
  void FindDialog();
  void ReplaceDialog();

 private:
  QsciScintilla& editor_;
  ProgramText& text_;
  QWidget& window_;
  std::function<Dialogs&()> dialogs_;
  enum class LastSearch { None, Find, Replace } lastSearch_ = LastSearch::None;
  FindRequest lastFind_;
  ReplaceRequest lastReplace_;
};

}  // namespace ktr
