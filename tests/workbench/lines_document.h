#pragma once
// The editor's document as a plain list of lines, for tests of what the
// generators and windows write into a program.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workbench/editor_document.h"

namespace ktr::testing {

class LinesDocument : public EditorDocument {
 public:
  explicit LinesDocument(std::vector<std::string> lines = {}, int caret = 0) : lines(std::move(lines)), caret(caret) {}
  int LineCount() const override { return int(lines.size()); }
  std::string Line(int index) const override { return lines.at(std::size_t(index)); }
  void InsertLines(int before, const std::vector<std::string>& add) override {
    EXPECT_GE(before, 0);
    EXPECT_LE(before, LineCount());
    lines.insert(lines.begin() + before, add.begin(), add.end());
    // As in the editor, the caret stays on its line, which moves down.
    if (before <= caret) caret += int(add.size());
  }
  void ReplaceLine(int index, const std::string& text) override { lines.at(std::size_t(index)) = text; }
  void DeleteLine(int index) override { lines.erase(lines.begin() + index); }
  int CaretLine() const override { return caret; }

  std::vector<std::string> lines;
  int caret;
};

}  // namespace ktr::testing
