// What the editor's helpers cost on a large program: the jump dialog runs the
// label pre-pass over the whole text each time it opens, a snippet goes into
// a long document, and the help window builds its page at every showing.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "help/zml_help.h"
#include "workbench/snippets.h"

namespace ktr {
namespace {

// A 2000-line program with a label every 20 lines.
std::vector<std::string> LongProgram() {
  std::vector<std::string> lines;
  for (int i = 0; i < 2000; ++i) {
    if (i % 20 == 0) {
      lines.push_back("ETYKIETA" + std::to_string(i / 20) + ":");
    } else if (i % 5 == 0) {
      lines.push_back("SET $I" + std::to_string(i % 400) + " = $I" + std::to_string(i % 400) + " + 1");
    } else {
      lines.push_back("VABS " + std::to_string(i));
    }
  }
  return lines;
}

void BM_JumpDialogLabels2000Lines(benchmark::State& state) {
  const auto program = LongProgram();
  for (auto _ : state) {
    auto labels = ProgramLabels(program);
    benchmark::DoNotOptimize(labels);
  }
}
BENCHMARK(BM_JumpDialogLabels2000Lines)->Unit(benchmark::kMicrosecond);

class VectorDocument : public EditorDocument {
 public:
  explicit VectorDocument(std::vector<std::string> l) : lines(std::move(l)) {}
  int LineCount() const override { return int(lines.size()); }
  std::string Line(int i) const override { return lines[std::size_t(i)]; }
  void InsertLines(int before, const std::vector<std::string>& add) override {
    lines.insert(lines.begin() + before, add.begin(), add.end());
  }
  void ReplaceLine(int i, const std::string& t) override { lines[std::size_t(i)] = t; }
  void DeleteLine(int i) override { lines.erase(lines.begin() + i); }
  int CaretLine() const override { return 1000; }
  std::vector<std::string> lines;
};

void BM_InsertIfSnippetInto2000Lines(benchmark::State& state) {
  const auto program = LongProgram();
  SnippetValues values;
  values.first = "VACT";
  values.condition = 1;
  values.second = "100";
  for (auto _ : state) {
    state.PauseTiming();
    VectorDocument doc(program);
    state.ResumeTiming();
    InsertSnippet(doc, doc.CaretLine(), SnippetLines(SnippetItem::IfVar, values));
    benchmark::DoNotOptimize(doc.lines.data());
  }
}
BENCHMARK(BM_InsertIfSnippetInto2000Lines)->Unit(benchmark::kMicrosecond);

void BM_LanguageHelpPage(benchmark::State& state) {
  const Language lang = state.range(0) ? Language::English : Language::Polish;
  for (auto _ : state) {
    auto html = RenderLanguageHelpHtml(lang);
    benchmark::DoNotOptimize(html);
  }
}
BENCHMARK(BM_LanguageHelpPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ktr
