/*
 * Drives CompileProgram for tests. Compiler splits a program text into lines, replaces its
 * RecordingSink before each run and keeps one CompilerState across runs. RecordingSink stores
 * every console line with its style and every mark and clear call. Hex renders a record's bytes
 * for comparison, and Records lists only the first instructionCount records of the image.
 */
#pragma once
// Helpers for compiler tests: compile a program given as one text, collect
// the console and the marks, and show records as hexadecimal.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/compile_run.h"
#include "compiler/instruction_record.h"

namespace ktr::test {

struct RecordingSink : CompileSink {
  std::vector<std::string> console;
  std::vector<ConsoleStyle> styles;
  std::vector<int> errorMarks;
  std::vector<int> breakpointMarks;
  int clears = 0;

  void ConsoleLine(std::string_view utf8, ConsoleStyle style) override {
    console.emplace_back(utf8);
    styles.push_back(style);
  }
  // Empties both mark lists, so only marks made after the last clear remain.
  void ClearMarks() override {
    ++clears;
    errorMarks.clear();
    breakpointMarks.clear();
  }
  void MarkErrorLine(int line) override { errorMarks.push_back(line); }
  void MarkBreakpointLine(int line) override { breakpointMarks.push_back(line); }
};

// Splits on '\n' only and keeps any '\r'. A trailing newline yields a final empty line, and an
// empty text yields one empty line.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  lines.push_back(cur);
  return lines;
}

// Upper-case digit pairs joined by single spaces; bytes 0x0C and 0x00 give "0C 00".
inline std::string Hex(const InstructionRecord& r) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (std::size_t i = 0; i < r.bytes.size(); ++i) {
    if (i) s += ' ';
    s += digits[r.bytes[i] >> 4];
    s += digits[r.bytes[i] & 15];
  }
  return s;
}

// One compiler kept across runs, as the editor keeps it.
struct Compiler {
  std::unique_ptr<CompilerState> state = std::make_unique<CompilerState>();
  CompileOptions options;
  RecordingSink sink;
  CompileOutcome outcome;

  Compiler() {
    // Only "POS0" counts as a position name, which the SET POS0 case in the run tests relies on.
    options.isPositionName = [](std::string_view n) { return n == "POS0"; };
  }

  const CompileOutcome& Run(const std::string& program) {
    // Only the sink is fresh each run; state and options persist.
    sink = RecordingSink{};
    outcome = CompileProgram(*state, Lines(program), options, sink);
    return outcome;
  }
  std::vector<std::string> Records() const {
    std::vector<std::string> out;
    for (int i = 0; i < state->image.instructionCount; ++i) out.push_back(Hex(state->image.records[std::size_t(i)]));
    return out;
  }
};

}  // namespace ktr::test
