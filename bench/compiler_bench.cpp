// Compile time of a full-size program: 2000 records of mixed commands, with
// labels, definitions, comments and every block kind.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "compiler/compile_run.h"
#include "compiler/in_memory_compile.h"
#include "util/cp1250.h"

namespace {

using namespace ktr;

// Builds the source line by line while `records` counts the records each line is expected to
// compile to; labels pass 0, and the first three header lines are pushed directly, so they count
// nothing.
std::vector<std::string> MixedProgram() {
  std::vector<std::string> lines;
  int records = 0;
  auto add = [&](std::string line, int recs = 1) {
    lines.push_back(std::move(line));
    records += recs;
  };
  lines.push_back("// generated benchmark program");
  lines.push_back("#SPEED 1500");
  lines.push_back("#LIMIT 100");
  for (int v = 0; v < 20; ++v) add("SET V" + std::to_string(v) + " = " + std::to_string(v));
  add("START:", 0);
  int block = 0;
  // Each block below counts 19 records (the WAIT line counts 0). Stopping 40 short keeps one block
  // from overshooting: from 20, after 103 blocks the count is 1977.
  while (records < 2000 - 40) {
    const std::string n = std::to_string(block);
    add("L" + n + ":", 0);
    add("IF V" + std::to_string(block % 20) + " > LIMIT");
    add("SET OUT" + std::to_string(block % 8 + 1) + " = ON");
    add("ELSE");
    add("SET V3 = V3 + 1 // counter");
    add("ENDIF");
    add("WHILE $I" + std::to_string(block % 200) + " < 10");
    add("SET $I" + std::to_string(block % 200) + " = max(V1, V2)");
    add("ENDWHILE");
    add("SWITCH V5");
    add("CASE 1");
    add("VABS SPEED");
    add("CASE 2");
    add("PABS 12.5");
    add("ENDSWITCH");
    add("DELAY 0.1");
    add("PULSE(OUT2, 0.5)");
    add("MEM_COPY(0, 500, 10)");
    add("/* note */ WAIT IN1 = 1", 0);
    add("SET X" + std::to_string(block % 20) + " = 0x1F", 1);
    add("JUMP L" + n);
    ++block;
  }
  while (records < 1999) add("SET V1 = V2 * 3");
  add("JUMP START");
  return lines;
}

// One untimed compile checks that the counted total matches what the compiler produced before any
// timing. The same CompilerState is then reused by every iteration.
void BM_CompileMixedProgram(benchmark::State& state) {
  const std::vector<std::string> lines = MixedProgram();
  auto compiler = std::make_unique<CompilerState>();
  CompileOptions options;
  options.verbose = true;
  NullCompileSink sink;
  const CompileOutcome first = CompileProgram(*compiler, lines, options, sink);
  // A mismatch means the expected counts in MixedProgram no longer match the compiler, so the
  // timing would not be of a 2000-record program.
  if (!first.ok || compiler->image.instructionCount != 2000) {
    state.SkipWithError("benchmark program does not compile to 2000 records");
    return;
  }
  for (auto _ : state) {
    const CompileOutcome out = CompileProgram(*compiler, lines, options, sink);
    // Keeps the compile result observable, so the call cannot be dropped as unused.
    benchmark::DoNotOptimize(out.checksum);
  }
  state.counters["records"] = compiler->image.instructionCount;
}
BENCHMARK(BM_CompileMixedProgram)->Unit(benchmark::kMicrosecond);

// A program of the golden corpus as the editor holds it: UTF-8 text.
std::string CorpusText(const char* name) {
  // Golden files are read as raw CP1250 bytes and converted, as the editor would hold them.
  std::ifstream in(std::string(KTR_SOURCE_DIR) + "/tests/compiler/golden/" + name + ".prg", std::ios::binary);
  const std::string cp1250((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Cp1250ToUtf8(cp1250);
}

// The check the editor runs after a pause in typing: the whole document,
// compiled in memory into per-line diagnostics. Each iteration changes one
// character in the middle first, as a keystroke would.
void CheckWhileTyping(benchmark::State& state, const char* name) {
  std::string text = CorpusText(name);
  // An unreadable file yields no text, and the benchmark skips rather than timing an empty
  // document.
  if (text.empty()) {
    state.SkipWithError("corpus program not found");
    return;
  }
  InMemoryCompiler checker;
  checker.options().isPositionName = [](std::string_view n) { return n == "POS0"; };
  // The search starts at the halfway point; the +5 skips "\nSET " and lands on the first character
  // of that SET's operand.
  const std::size_t middle = text.find("\nSET ", text.size() / 2) + 5;
  std::size_t diagnostics = 0;
  for (auto _ : state) {
    // The first iteration overwrites that character with a space; later iterations alternate it
    // between space and tab.
    text[middle] = text[middle] == ' ' ? '\t' : ' ';
    const InMemoryCompileResult& r = checker.CompileUtf8(text);
    // Only the last iteration's count is reported.
    diagnostics = r.diagnostics.size();
    benchmark::DoNotOptimize(r.checksum);
  }
  // Lines are the newline count plus one.
  state.counters["lines"] = double(std::count(text.begin(), text.end(), '\n') + 1);
  state.counters["diagnostics"] = double(diagnostics);
}
void BM_CheckWhileTyping_Full2000(benchmark::State& state) { CheckWhileTyping(state, "full_2000"); }
void BM_CheckWhileTyping_Errors2000(benchmark::State& state) { CheckWhileTyping(state, "random_2000"); }
BENCHMARK(BM_CheckWhileTyping_Full2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckWhileTyping_Errors2000)->Unit(benchmark::kMicrosecond);

}  // namespace
