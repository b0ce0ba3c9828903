// zml-lsp: time from a change of a 2000-line program to the framed
// diagnostics notification, as the server answers an editor's didChange.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "lsp/lsp_framing.h"
#include "lsp/zml_language_server.h"
#include "util/cp1250.h"

namespace {

using nlohmann::json;

// Unlike CorpusText, the name includes its extension; the whole file is read through rdbuf and
// converted from CP1250 to UTF-8.
std::string ProgramUtf8(const char* name) {
  std::ifstream in(std::string(KTR_SOURCE_DIR) + "/tests/compiler/golden/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return ktr::Cp1250ToUtf8(s.str());
}

void ChangeToDiagnostics(benchmark::State& state, const char* program) {
  ktr::ZmlLanguageServer server;
  // Initialize and didOpen run once, before timing, so each iteration measures only the change.
  server.Handle({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", json::object()}});
  server.Handle(
      {{"jsonrpc", "2.0"},
       {"method", "textDocument/didOpen"},
       {"params", {{"textDocument", {{"uri", "file:///p.prg"}, {"version", 1}, {"text", ProgramUtf8(program)}}}}}});
  // didOpen used version 1, and each change bumps it first, so versions sent run 2, 3, 4 and
  // onward.
  int version = 1;
  std::size_t diagnostics = 0;
  for (auto _ : state) {
    // Type a blank at the start of line 1000, then take it away again.
    const bool insert = version % 2 == 1;
    // An insert uses an empty range at column 0; a delete spans columns 0 to 1, the blank inserted
    // before.
    json change{
        {"range",
         {{"start", {{"line", 999}, {"character", 0}}}, {"end", {{"line", 999}, {"character", insert ? 0 : 1}}}}},
        {"text", insert ? " " : ""}};
    const json message{{"jsonrpc", "2.0"},
                       {"method", "textDocument/didChange"},
                       {"params",
                        {{"textDocument", {{"uri", "file:///p.prg"}, {"version", ++version}}},
                         {"contentChanges", json::array({change})}}}};
    const std::string framed = ktr::FrameLspMessage(message.dump());
    // The whole path: unframe, parse, apply, compile, answer, frame.
    ktr::LspFrameReader reader;
    reader.Feed(framed);
    const auto replies = server.Handle(json::parse(*reader.Next()));
    std::string out;
    for (const json& r : replies) out += ktr::FrameLspMessage(r.dump());
    benchmark::DoNotOptimize(out);
    // Takes the first reply as the diagnostics notification; the last iteration's count is
    // reported.
    diagnostics = replies.front()["params"]["diagnostics"].size();
  }
  state.counters["diagnostics"] = double(diagnostics);
}

// The same path over the clean corpus program and, below, the one with errors.
void BM_LspChangeToDiagnostics2000CleanLines(benchmark::State& state) { ChangeToDiagnostics(state, "full_2000.prg"); }
BENCHMARK(BM_LspChangeToDiagnostics2000CleanLines)->Unit(benchmark::kMillisecond);

void BM_LspChangeToDiagnostics2000Lines(benchmark::State& state) { ChangeToDiagnostics(state, "random_2000.prg"); }
BENCHMARK(BM_LspChangeToDiagnostics2000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
