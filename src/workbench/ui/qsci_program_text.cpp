/*
 * Presents the Scintilla buffer as a list of zero-based lines, reading and editing through
 * Scintilla messages. Reads copy the bytes between a line's start and its line-end position, so a
 * returned line never includes its line end. Edits insert, replace or delete byte ranges worked
 * out the same way. Join puts one '\n' between lines, so text written by InsertLines and
 * SetAllLines has LF line ends. An index outside the buffer is ignored, or gives an empty string.
 */
#include "workbench/ui/qsci_program_text.h"

#include "workbench/ui/qsci.h"

namespace ktr {

namespace {

// Puts '\n' between entries and none after the last one: {"a","b"} gives "a\nb", and an empty
// vector gives an empty string.
std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}

}  // namespace

int QsciProgramText::LineCount() const { return editor_.lines(); }

std::string QsciProgramText::Line(int index) const {
  if (index < 0 || index >= editor_.lines()) return {};
  const long from = editor_.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, index);
  const long to = editor_.SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, index);
  // The range stops before the line end. An empty line has to == from, so it returns an empty
  // string without asking Scintilla for text.
  std::string bytes(std::size_t(to - from), '\0');
  if (to > from) editor_.SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, from, to, bytes.data());
  return bytes;
}

void QsciProgramText::InsertLines(int before, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  const int count = editor_.lines();
  // A negative position counts as the first line. A position at or past the end appends the lines.
  if (before < 0) before = 0;
  const QString text = QString::fromStdString(Join(lines));
  if (before >= count) {
    // After the last line: a line end first, then the new lines.
    const long end = editor_.SendScintilla(QsciScintilla::SCI_GETLENGTH);
    editor_.SendScintilla(QsciScintilla::SCI_INSERTTEXT, end, ("\n" + Join(lines)).c_str());
    return;
  }
  const long pos = editor_.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, before);
  editor_.SendScintilla(QsciScintilla::SCI_INSERTTEXT, pos, (Join(lines) + "\n").c_str());
  (void)text;
}

void QsciProgramText::ReplaceLine(int index, const std::string& text) {
  if (index < 0 || index >= editor_.lines()) return;
  const long from = editor_.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, index);
  const long to = editor_.SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, index);
  // The target ends at the line-end position, so the line's own line end stays in place. The
  // length is passed explicitly rather than found by a terminator.
  editor_.SendScintilla(QsciScintilla::SCI_SETTARGETSTART, from);
  editor_.SendScintilla(QsciScintilla::SCI_SETTARGETEND, to);
  editor_.SendScintilla(QsciScintilla::SCI_REPLACETARGET, long(text.size()), text.c_str());
}

void QsciProgramText::DeleteLine(int index) {
  const int count = editor_.lines();
  if (index < 0 || index >= count) return;
  long from = editor_.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, index);
  long to = index + 1 < count ? editor_.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, index + 1)
                              : editor_.SendScintilla(QsciScintilla::SCI_GETLENGTH);
  // The last line takes the line end before it with it.
  if (index + 1 >= count && index > 0) from = editor_.SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, index - 1);
  editor_.SendScintilla(QsciScintilla::SCI_DELETERANGE, from, to - from);
}

int QsciProgramText::CaretLine() const {
  int line = 0, index = 0;
  // Only the line is returned; the column is read and dropped.
  editor_.getCursorPosition(&line, &index);
  return line;
}

std::vector<std::string> QsciProgramText::AllLines() const {
  const long length = editor_.SendScintilla(QsciScintilla::SCI_GETLENGTH);
  std::string all(std::size_t(length), '\0');
  // Splits at '\n' and drops a '\r' before it, so "a\r\nb\n" gives {"a","b",""}. An empty buffer
  // gives one empty string, which matches Scintilla's count of one line.
  if (length > 0) editor_.SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, 0L, length, all.data());
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= all.size(); ++i) {
    if (i == all.size() || all[i] == '\n') {
      std::size_t end = i;
      if (end > start && all[end - 1] == '\r') --end;
      lines.push_back(all.substr(start, end - start));
      start = i + 1;
    }
  }
  return lines;
}

void QsciProgramText::SetAllLines(const std::vector<std::string>& lines) {
  editor_.SendScintilla(QsciScintilla::SCI_SETTEXT, Join(lines).c_str());
  // The undo history is emptied, so undo cannot bring back the text that was replaced.
  editor_.SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
}

}  // namespace ktr
