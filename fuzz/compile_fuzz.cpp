// Arbitrary bytes as a program: the compiler must never crash, hang or read
// out of bounds, and a successful run must leave a consistent image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "compiler/compile_run.h"

using namespace ktr;

namespace {

class CheckingSink : public CompileSink {
 public:
  explicit CheckingSink(std::size_t lines) : lines_(lines) {}
  std::vector<std::string> console;
  void ConsoleLine(std::string_view text, ConsoleStyle) override { console.emplace_back(text); }
  void ClearMarks() override {}
  void MarkErrorLine(int line) override {
    if (line < 0 || std::size_t(line) >= lines_) std::abort();
  }
  void MarkBreakpointLine(int) override {}

 private:
  std::size_t lines_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks small limits now and then, so the size and variable
  // limits are reached on short inputs too.
  const std::uint8_t mode = data[0];
  std::vector<std::string> lines(1);
  for (std::size_t i = 1; i < size; ++i) {
    const char c = char(data[i]);
    if (c == '\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  static auto state = std::make_unique<CompilerState>();
  CompileOptions options;
  options.verbose = (mode & 1) != 0;
  options.limits.instructions = (mode & 2) ? 1 + (mode >> 4) : 0;
  options.limits.variables = (mode & 4) ? 1 + (mode >> 5) : 0;
  options.isPositionName = [](std::string_view name) { return name == "POS0"; };
  CheckingSink sink(lines.size());
  const CompileOutcome out = CompileProgram(*state, lines, options, sink);
  const ProgramImage& image = state->image;
  if (image.instructionCount > options.limits.EffectiveInstructions()) std::abort();
  if (out.ok) {
    if (image.checksum != image.ComputeChecksum() || !image.compiled) std::abort();
    if (image.CompiledFileBytes().size() != kCompiledFileSize) std::abort();
    for (int r = image.instructionCount; r < kMaxRecords; ++r)
      if (!(image.records[std::size_t(r)] == InstructionRecord{})) std::abort();
  } else if (image.checksum != 0 || image.compiled) {
    std::abort();
  }

  // The main pass's quick reading of the lines must give what reading every
  // line afresh gives.
  static auto plainState = std::make_unique<CompilerState>();
  CompileOptions plainOptions = options;
  plainOptions.plainMainPass = true;
  CheckingSink plainSink(lines.size());
  const CompileOutcome plain = CompileProgram(*plainState, lines, plainOptions, plainSink);
  if (plain.ok != out.ok || plain.checksum != out.checksum || plainSink.console != sink.console) std::abort();
  if (plainState->image.instructionCount != image.instructionCount) std::abort();
  for (int r = 0; r < image.instructionCount; ++r)
    if (!(plainState->image.records[std::size_t(r)] == image.records[std::size_t(r)])) std::abort();
  if (plainState->ctx.variables.names() != state->ctx.variables.names()) std::abort();
  if (plainState->ctx.definitions.entries() != state->ctx.definitions.entries()) std::abort();
  return 0;
}
