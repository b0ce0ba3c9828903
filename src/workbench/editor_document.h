#pragma once
// The program text as the snippet generators, the command dialogs and the
// line tools see it: lines of UTF-8 text, 0-based, without line ends. The
// editor window implements it over its edit control; tests use a plain
// vector of lines.

#include <string>
#include <vector>

namespace ktr {

class EditorDocument {
 public:
  virtual ~EditorDocument() = default;
  virtual int LineCount() const = 0;
  virtual std::string Line(int index) const = 0;
  // Inserts whole lines before line `before` (LineCount() appends).
  virtual void InsertLines(int before, const std::vector<std::string>& lines) = 0;
  virtual void ReplaceLine(int index, const std::string& text) = 0;
  virtual void DeleteLine(int index) = 0;
  // The line of the caret, where generated lines go in.
  virtual int CaretLine() const = 0;
};

}  // namespace ktr
