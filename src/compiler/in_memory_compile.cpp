/*
 * Runs the full compile for a check that only collects problems. The text is split into
 * Windows-1250 line views, and Run copies the options with printing, file writing and the
 * breakpoint turned off. It compiles into this instance's own CompilerState. A ProblemSink turns
 * each LineProblem into a CompileDiagnostic and counts errors and warnings. The counts of the
 * image and tables are then read back from that state.
 */
#include "compiler/in_memory_compile.h"

#include "compiler/compile_codes.h"
#include "compiler/compile_messages.h"
#include "util/cp1250.h"
#include "util/text_lines.h"

namespace ktr {

namespace {

// Collects the problems; everything meant for the console or the marks is
// dropped without being formatted.
class ProblemSink : public NullCompileSink {
 public:
  ProblemSink(InMemoryCompileResult& result, Language lang) : result_(result), lang_(lang) {}

  bool WantsConsole() const override { return false; }
  void Problem(const LineProblem& p) override {
    CompileDiagnostic d;
    d.line = p.line;
    d.severity = p.severity;
    d.marked = p.marked;
    if (p.severity == DiagnosticSeverity::Error) {
      // The unidentified result keeps its value as it is; any other error has only its flag bit
      // removed.
      d.code = p.code == kUnidentifiedResult ? kUnidentifiedResult : p.code & ~kErrorFlag;
      d.message = CompileErrorMessage(p.code, lang_);
      d.consoleLine = CompileErrorLine(p.code, p.line, lang_);
      ++result_.errorCount;
    } else {
      d.code = p.code & ~kWarningFlag;
      d.message = CompileWarningMessage(p.code, p.name, lang_, p.count);
      d.consoleLine = CompileWarningLine(p.code, p.line, p.name, lang_, p.count);
      ++result_.warningCount;
    }
    result_.diagnostics.push_back(std::move(d));
  }

 private:
  InMemoryCompileResult& result_;
  Language lang_;
};

// An empty string counts as ASCII.
bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

void SplitUtf8Lines(std::string_view text, std::string& storage, std::vector<std::string_view>& lines) {
  // ASCII bytes mean the same in UTF-8 and Windows-1250, so conversion is skipped, storage is left
  // as it was, and the lines view the caller's text.
  if (!IsAscii(text)) {
    storage = Utf8ToCp1250(text);
    text = storage;
  }
  SplitTextLines(text, lines);
}

InMemoryCompiler::InMemoryCompiler() : state_(std::make_unique<CompilerState>()) {}
InMemoryCompiler::~InMemoryCompiler() = default;

const InMemoryCompileResult& InMemoryCompiler::CompileUtf8(std::string_view text) {
  SplitUtf8Lines(text, converted_, lines_);
  return Run(lines_);
}

const InMemoryCompileResult& InMemoryCompiler::CompileLines(const std::vector<std::string>& linesCp1250) {
  // The views point into the caller's strings, which is why Run takes views.
  lines_.assign(linesCp1250.begin(), linesCp1250.end());
  return Run(lines_);
}

const InMemoryCompileResult& InMemoryCompiler::Run(const std::vector<std::string_view>& linesCp1250) {
  // The sink appends to this result, so it starts empty on every run.
  result_.diagnostics.clear();
  result_.errorCount = 0;
  result_.warningCount = 0;
  // Work on a copy so that options_ keeps what the caller set.
  CompileOptions options = options_;
  options.verbose = false;
  options.writeCompiledFile = nullptr;
  options.breakpointLine = -1;
  ProblemSink sink(result_, options.language);
  const CompileOutcome outcome = CompileProgram(*state_, linesCp1250, options, sink);
  result_.ok = outcome.ok;
  result_.checksum = outcome.checksum;
  // These are filled after a failed run too, from whatever the run left in the state.
  result_.instructionCount = state_->image.instructionCount;
  result_.variableCount = state_->ctx.variables.size();
  result_.labelCount = state_->ctx.labels.count();
  return result_;
}

}  // namespace ktr
