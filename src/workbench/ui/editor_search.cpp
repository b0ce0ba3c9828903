/*
 * Runs find, replace and F3 in a QScintilla editor over the lines of ProgramText, and drives the
 * find bar. Find and Replace store their request and set lastSearch_, which Repeat uses to redo
 * the last one. For the bar, MarkBarMatches finds every match, paints it with indicator
 * kFindIndicator and keeps the list in marked_. BarStep, CurrentMatch and the count work from that
 * list, and TextChanged and searchChanged keep it current. SetBar must come before MarkBarMatches
 * or ShowBarCount, which use bar_ without a check. Messages go through dialogs_, captioned with
 * the window's title.
 */
#include "workbench/ui/editor_search.h"

#include <QColor>
#include <QDialog>

#include "workbench/editor_aids.h"
#include "workbench/editor_session.h"
#include "workbench/editor_texts.h"
#include "workbench/ui/editor_find_bar.h"
#include "workbench/ui/editor_find_dialog.h"
#include "workbench/ui/qsci.h"

namespace ktr {

namespace {
QString U(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
}  // namespace

std::string EditorSearch::Seed() const {
  // A selection is returned whole, even over several lines; OpenBar skips multi-line selections
  // itself.
  if (editor_.hasSelectedText()) return S(editor_.selectedText());
  int line = 0, col = 0;
  editor_.getCursorPosition(&line, &col);
  return WordAt(text_.Line(line), col);
}

bool EditorSearch::Find(const FindRequest& request) {
  lastSearch_ = LastSearch::Find;
  lastFind_ = request;
  int line = 0, col = 0;
  editor_.getCursorPosition(&line, &col);
  // setSelection below leaves the caret at the match's end, so a repeated Find starts after the
  // match it just selected.
  const auto match = FindForward(text_.AllLines(), request.what, TextPos{line, col}, request.options);
  if (!match) {
    dialogs_().Inform(NotFoundText(request.what), S(window_.windowTitle()));
    return false;
  }
  editor_.setSelection(match->start.line, match->start.column, match->start.line, match->start.column + match->length);
  editor_.ensureLineVisible(match->start.line);
  return true;
}

int EditorSearch::Replace(const ReplaceRequest& request) {
  lastSearch_ = LastSearch::Replace;
  lastReplace_ = request;
  // Stored with all cleared, so F3 after "Zamień wszystko" replaces one next occurrence rather
  // than all of them again.
  lastReplace_.all = false;
  const std::vector<std::string> lines = text_.AllLines();
  if (request.all) {
    TextPos begin{0, 0};
    // By default the range is the whole text. For example, lines {"ab","cde"} give begin (0,0) and
    // end (1,3).
    TextPos end{int(lines.size()) - 1, int(lines.back().size())};
    // selectionOnly counts only while a selection still exists; otherwise the whole text is used.
    if (request.selectionOnly && editor_.hasSelectedText()) {
      int l1, c1, l2, c2;
      editor_.getSelection(&l1, &c1, &l2, &c2);
      begin = TextPos{l1, c1};
      end = TextPos{l2, c2};
    }
    // Replacements go into a copy, so the editor is untouched when the count is zero.
    std::vector<std::string> changed = lines;
    const int count = ReplaceAllInRange(changed, request.what, request.with, begin, end, request.options);
    if (count == 0) {
      dialogs_().Inform(NotFoundText(request.what), S(window_.windowTitle()));
      return 0;
    }
    // One undo step over the lines the replacements touched.
    std::string joined;
    for (int l = begin.line; l <= end.line; ++l) {
      if (l > begin.line) joined += '\n';
      joined += changed[std::size_t(l)];
    }
    editor_.beginUndoAction();
    // The selection runs from column 0 of begin.line to the end of end.line in the old text.
    // Replacing it swaps exactly those whole lines for the rebuilt ones, inside one undo action.
    editor_.setSelection(begin.line, 0, end.line, int(lines[std::size_t(end.line)].size()));
    editor_.replaceSelectedText(U(joined));
    editor_.endUndoAction();
    dialogs_().Inform(ReplacedCountText(count), S(window_.windowTitle()));
    return count;
  }
  // One at a time: a selected occurrence is replaced, then the next one is selected.
  int replaced = 0;
  if (editor_.hasSelectedText()) {
    int l1, c1, l2, c2;
    editor_.getSelection(&l1, &c1, &l2, &c2);
    const auto m = FindForward(lines, request.what, TextPos{l1, c1}, request.options);
    // The selection counts as an occurrence only when a match found from its start begins there,
    // lies on one line and has the selection's length. For example, a selection (3,4)-(3,7) with a
    // match at (3,4) of length 3 is replaced. Any other selection is left as it is, and only the
    // next match is selected.
    if (m && m->start == (TextPos{l1, c1}) && l1 == l2 && m->length == c2 - c1) {
      editor_.replaceSelectedText(U(request.with));
      replaced = 1;
    }
  }
  int line = 0, col = 0;
  // After replaceSelectedText the caret stands after the new text, so the next search starts past
  // it.
  editor_.getCursorPosition(&line, &col);
  // The lines are read again because the replacement above may have changed them; lines holds the
  // text from before.
  const auto next = FindForward(text_.AllLines(), request.what, TextPos{line, col}, request.options);
  if (next) {
    editor_.setSelection(next->start.line, next->start.column, next->start.line, next->start.column + next->length);
    editor_.ensureLineVisible(next->start.line);
  } else if (replaced == 0) {
    dialogs_().Inform(NotFoundText(request.what), S(window_.windowTitle()));
  }
  return replaced;
}

void EditorSearch::Repeat() {
  // With the bar open, F3 goes on round its matches as Enter does.
  if (BarOpen() && lastSearch_ != LastSearch::Replace) {
    BarStep(true);
    return;
  }
  // OpenBar also sets Find, so with the bar closed F3 repeats lastFind_, which MarkBarMatches
  // keeps set to the bar's text.
  switch (lastSearch_) {
    case LastSearch::Find:
      Find(lastFind_);
      break;
    case LastSearch::Replace:
      Replace(lastReplace_);
      break;
    case LastSearch::None:
      dialogs_().Beep();
      break;
  }
}

void EditorSearch::ReplaceDialog() {
  EditorFindDialog dlg(&window_);
  dlg.setWindowTitle(U(Tr(editor_texts::kReplaceTitle)));
  // The last replace text is offered again; only when there was none does the dialog start from
  // Seed.
  dlg.SetWhat(U(lastReplace_.what.empty() ? Seed() : lastReplace_.what));
  dlg.SetWith(U(lastReplace_.with));
  dlg.SetOptions(lastReplace_.options);
  // "Tylko w zaznaczeniu" can be chosen only over a selection, and is never
  // chosen for the user: a selection is as often the word just found.
  dlg.OfferSelectionScope(editor_.hasSelectedText());
  // Cancel or an empty search text does nothing, and lastReplace_ keeps the previous request.
  if (dlg.exec() != QDialog::Accepted || dlg.What().isEmpty()) return;
  Replace(ReplaceRequest{S(dlg.What()), S(dlg.With()), dlg.Options(), dlg.ReplaceAllChosen(), dlg.SelectionOnly()});
}

// ------------------------------------------------------------------ find bar

namespace {
// SetBar, CloseBar and MarkBarMatches must all use this same indicator number, or marks would not
// be cleared.
constexpr int kFindIndicator = 9;
}  // namespace

void EditorSearch::SetBar(EditorFindBar* bar) {
  bar_ = bar;
  bar_->hide();
  // The indicator is styled once: an orange rounded box, a translucent fill with a stronger
  // outline, drawn under the text.
  editor_.SendScintilla(QsciScintilla::SCI_INDICSETSTYLE, kFindIndicator, QsciScintilla::INDIC_ROUNDBOX);
  editor_.SendScintilla(QsciScintilla::SCI_INDICSETFORE, kFindIndicator, QColor(255, 170, 0));
  editor_.SendScintilla(QsciScintilla::SCI_INDICSETALPHA, kFindIndicator, 110);
  editor_.SendScintilla(QsciScintilla::SCI_INDICSETOUTLINEALPHA, kFindIndicator, 200);
  editor_.SendScintilla(QsciScintilla::SCI_INDICSETUNDER, kFindIndicator, 1);
  // bar_ is the context object, so these connections go away with the bar.
  QObject::connect(bar_, &EditorFindBar::searchChanged, bar_, [this] { MarkBarMatches(true); });
  QObject::connect(bar_, &EditorFindBar::stepRequested, bar_, [this](bool forward) { BarStep(forward); });
  QObject::connect(bar_, &EditorFindBar::closeRequested, bar_, [this] { CloseBar(); });
}

bool EditorSearch::BarOpen() const { return bar_ && bar_->isVisible(); }

void EditorSearch::OpenBar() {
  if (!bar_) return;
  // A selection on one line, or the word at the caret, is what the user
  // looks for; a block of lines is not.
  std::string seed;
  int l1 = 0, c1 = 0, l2 = 0, c2 = 0;
  if (editor_.hasSelectedText()) editor_.getSelection(&l1, &c1, &l2, &c2);
  // For a selection spanning lines, seed stays empty; same is then true, so the marks are redone
  // below.
  if (!editor_.hasSelectedText() || l1 == l2) seed = Seed();
  bar_->show();
  // Compared before Start, while the bar still holds its old text.
  const bool same = U(seed) == bar_->Text() || seed.empty();
  bar_->Start(U(seed));
  // The same text again: searchChanged did not come, the marks are redone here.
  if (same) MarkBarMatches(true);
  lastSearch_ = LastSearch::Find;
}

void EditorSearch::CloseBar() {
  if (!bar_) return;
  bar_->hide();
  // With marked_ emptied, a later BarStep marks the matches again before stepping.
  marked_.clear();
  const long length = editor_.SendScintilla(QsciScintilla::SCI_GETLENGTH);
  // The clear below acts on the current indicator, so that indicator is chosen first.
  editor_.SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, kFindIndicator);
  editor_.SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0L, length);
  // Focus goes back to the editor once the bar is hidden.
  editor_.setFocus(Qt::OtherFocusReason);
}

void EditorSearch::TextChanged() {
  // Marks are redone without select, so editing does not move the user's selection.
  if (BarOpen()) MarkBarMatches(false);
}

void EditorSearch::MarkBarMatches(bool select) {
  const std::string what = S(bar_->Text());
  const std::vector<std::string> lines = text_.AllLines();
  marked_ = FindAll(lines, what, bar_->Options());
  // lastFind_ follows the bar's text, so F3 after closing the bar repeats it.
  lastFind_ = FindRequest{what, bar_->Options()};
  const long length = editor_.SendScintilla(QsciScintilla::SCI_GETLENGTH);
  editor_.SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, kFindIndicator);
  // The whole text is cleared before painting, so marks left from the previous text or search go
  // away.
  editor_.SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0L, length);
  for (const TextMatch& m : marked_) {
    // The indicator calls take document positions, so line and column are converted first.
    const long from = editor_.positionFromLineIndex(m.start.line, m.start.column);
    editor_.SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, from, long(m.length));
  }
  if (select && !marked_.empty()) {
    // Typing goes on from where the search started: the selection's start.
    int line = 0, col = 0;
    // With a selection, the search resumes from its start. A match typed longer at the same place
    // then stays chosen, for example "ab" at (2,5) growing to "abc" at (2,5).
    if (editor_.hasSelectedText()) {
      int l2, c2;
      editor_.getSelection(&line, &col, &l2, &c2);
    } else {
      editor_.getCursorPosition(&line, &col);
    }
    // The match under the caret, else the next one round the text.
    const TextPos from{line, col};
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < marked_.size(); ++i) {
      const TextMatch& m = marked_[i];
      // The first match ending after from is chosen, that is the one under the caret or the next
      // one. For example, from (4,6) and a match at (4,3) of length 4, which ends at (4,7), is
      // chosen. If none ends after from, chosen stays 0 and the search wraps to the first match.
      if (from < TextPos{m.start.line, m.start.column + m.length}) {
        chosen = i;
        break;
      }
    }
    SelectMatch(marked_[chosen]);
  }
  ShowBarCount();
}

void EditorSearch::BarStep(bool forward) {
  if (!bar_) return;
  // Matches are marked here if there are none yet. When there are still none, the user gets a
  // beep.
  if (marked_.empty()) MarkBarMatches(false);
  if (marked_.empty()) {
    dialogs_().Beep();
    return;
  }
  int line = 0, col = 0;
  // Steps are counted from the selection's start, so the selected match itself is the reference
  // point.
  if (editor_.hasSelectedText()) {
    int l1, c1, l2, c2;
    editor_.getSelection(&l1, &c1, &l2, &c2);
    line = l1;
    col = c1;
  } else {
    editor_.getCursorPosition(&line, &col);
  }
  // Without a selection the caret itself may stand on the next match.
  if (auto i = NextMatch(marked_, TextPos{line, col}, forward, !editor_.hasSelectedText())) SelectMatch(marked_[*i]);
  ShowBarCount();
}

void EditorSearch::SelectMatch(const TextMatch& m) {
  editor_.setSelection(m.start.line, m.start.column, m.start.line, m.start.column + m.length);
  editor_.ensureLineVisible(m.start.line);
}

int EditorSearch::CurrentMatch() const {
  // 0 means no current match; otherwise the number is 1-based.
  if (!editor_.hasSelectedText()) return 0;
  int l1, c1, l2, c2;
  editor_.getSelection(&l1, &c1, &l2, &c2);
  for (std::size_t i = 0; i < marked_.size(); ++i)
    if (marked_[i].start == (TextPos{l1, c1}) && l1 == l2 && c2 - c1 == marked_[i].length) return int(i) + 1;
  return 0;
}

// The count shows the selected match's 1-based number and the total, for example 3 of 12.
void EditorSearch::ShowBarCount() { bar_->ShowCount(CurrentMatch(), MarkedCount()); }

}  // namespace ktr
