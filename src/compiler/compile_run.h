#pragma once
// The compile run: label pre-pass, one pass over every line, block linking,
// console lines and line marks, checksum, compiled file and summary.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/blocks.h"
#include "compiler/compiler_context.h"
#include "compiler/program_image.h"
#include "util/language.h"

namespace ktr {

inline constexpr int kDefaultInstructionLimit = kMaxRecords;

// The program size the controller accepts, from its identification; a
// reported 0 means the default. The record buffer holds 2000 records, so a
// larger instruction limit is capped; a larger variable limit is honoured.
// The digital inputs and outputs it reports, 0 when not known: a program that
// names one beyond them compiles with a warning (the controller stops it).
struct CompileLimits {
  int instructions = kDefaultInstructionLimit;
  int variables = kDefaultVariableLimit;
  int inputs = 0;
  int outputs = 0;

  int EffectiveInstructions() const {
    return (instructions <= 0 || instructions > kMaxRecords) ? kMaxRecords : instructions;
  }
  int EffectiveVariables() const { return variables <= 0 ? kDefaultVariableLimit : variables; }
};

// Record-to-line and line-to-record maps of the last run (0-based lines).
struct RecordLineMap {
  std::array<int, kMaxRecords> recordToLine{};
  // One entry per line of the last run: the record the line stored, -1 for
  // a line that stored none.
  std::vector<int> lineToRecord;
};

// How a console line is shown.
enum class ConsoleStyle {
  Normal,
  Error,    // a line error (error background)
  Failure,  // the closing line of a failed run, RGB(253,124,102)
  Success,  // the closing line of a successful run, RGB(165,255,0)
};

// One reported problem of a line, as structured data.
enum class DiagnosticSeverity { Error, Warning };

struct LineProblem {
  int line = 0;  // 0-based source line
  // The result code as the run reports it: an error number with 0x80 set
  // (kUnidentifiedResult for the unidentified error) or a warning with 0x8000 set.
  int code = 0;
  DiagnosticSeverity severity = DiagnosticSeverity::Error;
  // Whether the full compile marks the line (a label at the end is reported
  // without a mark).
  bool marked = true;
  // For the new-variable warning: the variable's name (Windows-1250); for
  // the input/output warning: the input or output ("IN12", "OUT5").
  std::string_view name;
  // For the input/output warning: how many of them the controller has.
  int count = 0;
};

// Where the run reports: the editor's console and its line marks.
class CompileSink {
 public:
  virtual ~CompileSink() = default;
  // False for a sink that only wants the problems: the console texts are
  // then not even built.
  virtual bool WantsConsole() const { return true; }
  // Every error and warning line, in the order the console shows them,
  // before its console line.
  virtual void Problem(const LineProblem&) {}
  virtual void ConsoleLine(std::string_view utf8, ConsoleStyle style) = 0;
  // Removes every mark and selects the error look for new marks.
  virtual void ClearMarks() = 0;
  virtual void MarkErrorLine(int line) = 0;
  // After a successful run: the breakpoint look, and a mark on line.
  virtual void MarkBreakpointLine(int line) = 0;
  // The compiled file could not be written: its line (path and reason) closes
  // the run in place of the success line.
  virtual void CompiledFileError(std::string_view utf8) { ConsoleLine(utf8, ConsoleStyle::Failure); }
};

// A sink that ignores everything (quiet checks, benchmarks).
class NullCompileSink : public CompileSink {
 public:
  void ConsoleLine(std::string_view, ConsoleStyle) override {}
  void ClearMarks() override {}
  void MarkErrorLine(int) override {}
  void MarkBreakpointLine(int) override {}
};

using PositionBlockBytes = std::array<std::uint8_t, kPositionBlockBytes>;

struct CompileOptions {
  bool verbose = true;  // the summary and closing lines
  CompileLimits limits;
  RetentiveCodes retentive;
  Language language = Language::Polish;
  // Encodes the position table into the image's position block at the start
  // of the run; records beyond the table's count keep what they held.
  std::function<void(PositionBlockBytes&)> refreshPositionBlock;
  PositionNameQuery isPositionName;
  // Called with the compiled file after a successful run; none: no file is due.
  CompiledFileWriter writeCompiledFile;
  // 0-based editor line of the breakpoint; marked after a successful run when
  // it is between 1 and 65534 (taken as an unsigned 16-bit number).
  int breakpointLine = -1;
  // The main pass reads every line itself instead of taking the pre-pass's
  // reading of it: slower, with the same result; kept so the quick way can be
  // checked against the plain one.
  bool plainMainPass = false;
};

// Everything one compiler instance keeps from run to run.
struct CompilerState {
  CompilerContext ctx;
  ProgramImage image;
  RecordLineMap lineMap;
  // Filled by the last run and kept for the link passes' tests and tools.
  std::vector<BlockRef> blockRefs;
  std::vector<BlockRef> switchRefs;
  // The pre-pass's view of every line, reused by the main pass.
  std::vector<PrepassLine> prepassLines;
};

struct CompileOutcome {
  bool ok = false;
  std::uint16_t checksum = 0;  // 0 after a failed run
  bool fileWritten = false;
  // Why the compiled file was not written; empty when it was, or when none
  // was due (no writer, a failed run). The image in memory is complete all
  // the same.
  std::string fileError;
};

// Compiles lines (Windows-1250 text, one entry per editor line).
CompileOutcome CompileProgram(CompilerState& state, const std::vector<std::string>& lines,
                              const CompileOptions& options, CompileSink& sink);
// The same over views of the lines, which must stay valid during the call.
CompileOutcome CompileProgram(CompilerState& state, const std::vector<std::string_view>& lines,
                              const CompileOptions& options, CompileSink& sink);

}  // namespace ktr
