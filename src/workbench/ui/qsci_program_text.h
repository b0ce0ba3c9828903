#pragma once
// The editor's text as ProgramText: lines of UTF-8 over a QsciScintilla
// that keeps LF line ends internally (the file keeps CR LF).

#include "workbench/editor_session.h"

class QsciScintilla;

namespace ktr {

class QsciProgramText : public ProgramText {
 public:
  explicit QsciProgramText(QsciScintilla& editor) : editor_(editor) {}

  int LineCount() const override;
  std::string Line(int index) const override;
  void InsertLines(int before, const std::vector<std::string>& lines) override;
  void ReplaceLine(int index, const std::string& text) override;
  void DeleteLine(int index) override;
  int CaretLine() const override;
  std::vector<std::string> AllLines() const override;
  void SetAllLines(const std::vector<std::string>& lines) override;

 private:
  QsciScintilla& editor_;
};

}  // namespace ktr
