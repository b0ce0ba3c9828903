// The dry run: 20 s of a program's simulated time, polled every 50 ms as the
// workbench polls, from the key press to the trace the chart draws.

#include <benchmark/benchmark.h>

#include <span>
#include <string>
#include <vector>

#include "compiler/compile_run.h"
#include "util/text_lines.h"
#include "workbench/dry_run.h"

namespace {

std::vector<std::uint8_t> Compiled(const std::string& source) {
  std::vector<std::uint8_t> file;
  ktr::CompileOptions options;
  options.verbose = false;
  options.writeCompiledFile = [&](std::span<const std::uint8_t> bytes) -> std::optional<std::string> {
    file.assign(bytes.begin(), bytes.end());
    return std::nullopt;
  };
  ktr::CompilerState state;
  ktr::NullCompileSink sink;
  ktr::CompileProgram(state, ktr::SplitTextLines(source), options, sink);
  return file;
}

void BM_DryRun20Seconds(benchmark::State& state) {
  // Back and forth with outputs and a counter, never ending by itself.
  const auto file =
      Compiled("L:\nSET OUT1 = ON\nPABS 50\nWAITPOS\nSET N = N + 1\nSET OUT1 = OFF\nPABS 0\nWAITPOS\nJUMP L");
  ktr::DryRunOptions options;
  options.seconds = 20;
  ktr::MotionTrace trace;
  for (auto _ : state) {
    const ktr::DryRunResult r = ktr::RunDry(file, options, trace);
    benchmark::DoNotOptimize(r);
  }
  state.counters["samples"] = double(trace.size());
}
BENCHMARK(BM_DryRun20Seconds)->Unit(benchmark::kMillisecond);

}  // namespace
