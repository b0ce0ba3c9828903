#pragma once
// A compile that only looks: source text in, the program image and one
// diagnostic per problem line out. It writes no file, prints no console line
// and sets no editor mark, and it keeps its own symbol tables, so the full
// compile's labels, variables and record-to-line map (which the debug view
// reads) are left as they were. Meant for checking a program while it is
// being typed; a 2000-line program takes well under a millisecond of work.
//
// Usage (one instance kept alive, reused for every check):
//
//   InMemoryCompiler checker;
//   checker.options().limits = limitsFromController;           // optional
//   checker.options().isPositionName = ...;                    // optional
//   const InMemoryCompileResult& r = checker.CompileUtf8(editorText);
//   for (const CompileDiagnostic& d : r.diagnostics)
//     mark line d.line, hover text d.message (or d.consoleLine);
//
// The result stays valid until the next Compile call on the same instance.
// Not thread-safe: one instance per thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile_run.h"

namespace ktr {

struct CompileDiagnostic {
  int line = 0;  // 0-based source line
  DiagnosticSeverity severity = DiagnosticSeverity::Error;
  // The error number without its 0x80 flag (254 for the unidentified error),
  // or the warning number without its 0x8000 flag (10: variable created;
  // 11: an input or output the controller does not have).
  int code = 0;
  // The console message without the line prefix, UTF-8:
  // "BŁĄD 17 Nierozpoznana zmienna", "UWAGA Ustawiono zmienną : "X"".
  std::string message;
  // The whole console line the full compile prints: "Linia 7 : " + message.
  std::string consoleLine;
  // Whether the full compile puts an error mark on the line (a label that
  // ends the program is reported without one).
  bool marked = true;
};

struct InMemoryCompileResult {
  bool ok = false;             // no errors (warnings allowed)
  std::uint16_t checksum = 0;  // 0 when !ok
  int instructionCount = 0;
  int variableCount = 0;
  int labelCount = 0;
  // In console order: the label-at-end error first, then line by line, then
  // the block-structure errors. A line may carry more than one diagnostic.
  std::vector<CompileDiagnostic> diagnostics;
  int errorCount = 0;
  int warningCount = 0;
};

class InMemoryCompiler {
 public:
  InMemoryCompiler();
  ~InMemoryCompiler();
  InMemoryCompiler(const InMemoryCompiler&) = delete;
  InMemoryCompiler& operator=(const InMemoryCompiler&) = delete;

  // Limits, retentive codes, position-name query and position block refresh
  // are used as given. verbose, writeCompiledFile and breakpointLine are ignored:
  // this compile never prints, writes or marks.
  CompileOptions& options() { return options_; }

  // Text as the editor holds it (UTF-8; lines end in CR LF, LF or CR).
  // Characters Windows-1250 cannot hold become "?", as when the file is saved.
  const InMemoryCompileResult& CompileUtf8(std::string_view text);
  // Lines already in Windows-1250, one entry per editor line.
  const InMemoryCompileResult& CompileLines(const std::vector<std::string>& linesCp1250);

  const InMemoryCompileResult& result() const { return result_; }
  // The image of the last check: records, count and checksum (compiled flag
  // set only when the check found no error).
  const ProgramImage& image() const { return state_->image; }
  // Labels and variables of the last check (for completion lists).
  const CompilerContext& context() const { return state_->ctx; }
  // The lines of the last check and the records they made.
  const RecordLineMap& lineMap() const { return state_->lineMap; }

 private:
  const InMemoryCompileResult& Run(const std::vector<std::string_view>& linesCp1250);

  std::unique_ptr<CompilerState> state_;
  CompileOptions options_;
  InMemoryCompileResult result_;
  // Reused between checks: the text in Windows-1250 (when it is not plain
  // ASCII) and the lines as views of it.
  std::string converted_;
  std::vector<std::string_view> lines_;
};

// Splits editor text into lines (CR LF, LF or CR; a final line end leaves an
// empty last line, as the editor shows it) in Windows-1250. ASCII text is
// split in place; other text is converted into storage first. The lines are
// views of text or storage.
void SplitUtf8Lines(std::string_view text, std::string& storage, std::vector<std::string_view>& lines);

}  // namespace ktr
