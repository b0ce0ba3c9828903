#pragma once
// EditorSearch: find, replace and F3 in the program editor, with the find
// and replace dialogs. It remembers the last request so F3 repeats it, and
// tells the user through the dialogs port when nothing was found.

#include <functional>
#include <string>
#include <vector>

#include "util/dialogs.h"
#include "workbench/text_search.h"

class QsciScintilla;
class QWidget;

namespace ktr {

class EditorFindBar;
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
  // "Zamień wszystko" only within the selection, when the user chose so;
  // else in the whole program, wherever the caret is.
  bool selectionOnly = false;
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
  // The dialog of "Zamień".
  void ReplaceDialog();

  // The find bar (Ctrl+F): every match of its text marked in the program,
  // the count beside it, Enter and Shift+Enter round the matches.
  void SetBar(EditorFindBar* bar);
  void OpenBar();
  void CloseBar();
  bool BarOpen() const;
  void BarStep(bool forward);
  // The text changed: the marks and the count follow it.
  void TextChanged();
  // The matches marked now and the 1-based number of the selected one (0
  // when the selection is none of them).
  int MarkedCount() const { return int(marked_.size()); }
  int CurrentMatch() const;

 private:
  // Marks every match of the bar's text; from the caret, selects the match
  // there or the next one when select is set.
  void MarkBarMatches(bool select);
  void SelectMatch(const TextMatch& m);
  void ShowBarCount();

  QsciScintilla& editor_;
  ProgramText& text_;
  QWidget& window_;
  std::function<Dialogs&()> dialogs_;
  enum class LastSearch { None, Find, Replace } lastSearch_ = LastSearch::None;
  FindRequest lastFind_;
  ReplaceRequest lastReplace_;
  EditorFindBar* bar_ = nullptr;
  std::vector<TextMatch> marked_;
};

}  // namespace ktr
