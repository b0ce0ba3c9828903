#pragma once
// Help while typing: the quiet in-memory compile behind the error marks that
// follow the text, completion words, the call-tip line of a command and the
// jump from a JUMP line to its label.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile_run.h"
#include "compiler/in_memory_compile.h"
#include "workbench/editor_aids.h"

namespace ktr {

struct DiagnosticsResult {
  std::vector<Diagnostic> errors;
  // The names the run found, for completion.
  std::vector<std::string> variables;  // UTF-8
  std::vector<std::string> labels;     // UTF-8
};

// Compiles the editor's text in memory: no file is read or written, nothing
// reaches the console and the full compile's tables stay as they were. Keeps
// its compiler between runs so that a run allocates next to nothing.
class DiagnosticsRunner {
 public:
  DiagnosticsRunner();
  ~DiagnosticsRunner();
  DiagnosticsResult Run(const std::vector<std::string>& utf8Lines, const CompileLimits& limits,
                        const PositionNameQuery& isPositionName = {});
  // The whole text as the editor holds it (UTF-8, LF or CR LF line ends).
  DiagnosticsResult RunText(std::string_view utf8Text, const CompileLimits& limits,
                            const PositionNameQuery& isPositionName = {});
  // The lines of the last run and the records they made.
  const RecordLineMap& lineMap() const { return compiler_.lineMap(); }

 private:
  void Prepare(const CompileLimits& limits, const PositionNameQuery& isPositionName);
  DiagnosticsResult Collect(const InMemoryCompileResult& result) const;

  InMemoryCompiler compiler_;
  std::vector<std::string> cp1250_;
};

// The line number of a console error line ("Linia 7 : BŁĄD ..." or
// "Line 7 : ERROR ..." gives 6).
std::optional<int> ConsoleErrorLineIndex(std::string_view consoleLine);

// Words offered for a typed prefix (case-sensitive, at least one character):
// keywords, motion words, registers, functions, named constants, then the
// given variables and labels; sorted, without duplicates.
std::vector<std::string> CompletionWords(std::string_view prefix, const std::vector<std::string>& variables,
                                         const std::vector<std::string>& labels);

// The first help line of a command keyword (UTF-8), empty when it has none.
std::string CallTipLine(std::string_view keyword);

// For a line "JUMP NAME" (or "JUMP(NAME)"), the line that holds "NAME:".
std::optional<int> FindJumpTarget(const std::vector<std::string>& lines, int line);

}  // namespace ktr
