#include "workbench/ui/editor_search.h"

#include <QDialog>

#include "workbench/editor_aids.h"
#include "workbench/editor_session.h"
#include "workbench/editor_texts.h"
#include "workbench/ui/editor_find_dialog.h"
#include "workbench/ui/qsci.h"

namespace ktr {

namespace {
QString U(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
}  // namespace

std::string EditorSearch::Seed() const {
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
  lastReplace_.all = false;
  const std::vector<std::string> lines = text_.AllLines();
  if (request.all) {
    TextPos begin{0, 0};
    TextPos end{int(lines.size()) - 1, int(lines.back().size())};
    if (editor_.hasSelectedText()) {
      int l1, c1, l2, c2;
      editor_.getSelection(&l1, &c1, &l2, &c2);
      begin = TextPos{l1, c1};
      end = TextPos{l2, c2};
    }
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
    if (m && m->start == (TextPos{l1, c1}) && l1 == l2 && m->length == c2 - c1) {
      editor_.replaceSelectedText(U(request.with));
      replaced = 1;
    }
  }
  int line = 0, col = 0;
  editor_.getCursorPosition(&line, &col);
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

void EditorSearch::FindDialog() {
  EditorFindDialog dlg(&window_, false);
  dlg.setWindowTitle(U(Tr(editor_texts::kSearchTitle)));
  dlg.SetWhat(U(Seed()));
  if (dlg.exec() != QDialog::Accepted || dlg.What().isEmpty()) return;
  Find(FindRequest{S(dlg.What()), dlg.Options()});
}

void EditorSearch::ReplaceDialog() {
  EditorFindDialog dlg(&window_, true);
  dlg.setWindowTitle(U(Tr(editor_texts::kReplaceTitle)));
  dlg.SetWhat(U(lastReplace_.what.empty() ? Seed() : lastReplace_.what));
  dlg.SetWith(U(lastReplace_.with));
  dlg.SetOptions(lastReplace_.options);
  if (dlg.exec() != QDialog::Accepted || dlg.What().isEmpty()) return;
  Replace(ReplaceRequest{S(dlg.What()), S(dlg.With()), dlg.Options(), dlg.ReplaceAllChosen()});
}

}  // namespace ktr
