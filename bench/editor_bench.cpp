// The program editor with a 2000-line program: time from a keystroke to the
// updated as-you-type diagnostics (the in-memory compile and the marks), the
// full compile of F7, and the editor's resident memory with the program open.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTest>
#include <fstream>
#include <string>
#include <vector>

#include "util/fake_clock.h"
#include "workbench/ui/qsci.h"
#include "workbench/ui/tf_rer_evir.h"

namespace {

long RssKb() {
  std::ifstream in("/proc/self/status");
  std::string key;
  long value = 0;
  while (in >> key) {
    if (key == "VmRSS:") {
      in >> value;
      return value;
    }
    in.ignore(1 << 12, '\n');
  }
  return 0;
}

// A program as people write them: blocks, loops, labels, comments, and
// 2000 lines in all, compiling clean.
std::vector<std::string> Program2000() {
  std::vector<std::string> lines{"// Data: 1-1-2026", "#VMAXD 200", "SET LICZNIK = 0", "SET CEL = 100"};
  int block = 0;
  while (lines.size() < 1990) {
    const std::string n = std::to_string(block++);
    lines.push_back("ETYKIETA" + n + ":");
    lines.push_back("IF IN1 = ON");
    lines.push_back("   SET OUT2 = ON   // wyjście " + n);
    lines.push_back("   SET VMAX = VMAXD * 2");
    lines.push_back("ELSE");
    lines.push_back("   SET OUT2 = OFF");
    lines.push_back("ENDIF");
    lines.push_back("WHILE LICZNIK < CEL");
    lines.push_back("   SET LICZNIK = LICZNIK + 1");
    lines.push_back("   DELAY 10");
    lines.push_back("ENDWHILE");
    lines.push_back("SET LICZNIK = 0");
    lines.push_back("/* komentarz");
    lines.push_back("   blokowy */");
  }
  while (lines.size() < 1999) lines.push_back("");
  lines.push_back("END");
  return lines;
}

struct Editor {
  Editor() {
    ktr::RerEvirContext c;
    c.timers = &clock;
    c.workbenchConfigPath = "/nonexistent/voz_config.ini";
    window = std::make_unique<ktr::TFRerEvir>(std::move(c));
    window->show();
    window->document().SetAllLines(Program2000());
    QCoreApplication::processEvents();
  }
  ktr::FakeClock clock;
  std::unique_ptr<ktr::TFRerEvir> window;
};

// One keystroke in the middle of the program (typing and deleting a letter in
// turn), then the check the pause after typing starts.
void BM_KeystrokeToDiagnostics2000Lines(benchmark::State& state) {
  Editor e;
  QsciScintilla& ed = e.window->editor();
  ed.setFocus();
  ed.setCursorPosition(1000, 0);
  e.window->RunDiagnostics();
  bool add = true;
  for (auto _ : state) {
    QTest::keyClick(&ed, add ? Qt::Key_X : Qt::Key_Backspace);
    e.window->RunDiagnostics();
    benchmark::DoNotOptimize(e.window->Diagnostics().size());
    add = !add;
  }
  // The stray X makes line 1001 an error every other keystroke.
  state.counters["lines"] = double(e.window->document().LineCount());
}
BENCHMARK(BM_KeystrokeToDiagnostics2000Lines)->Unit(benchmark::kMillisecond);

// The check alone, as the 300 ms pause runs it.
void BM_DiagnosticsOnly2000Lines(benchmark::State& state) {
  Editor e;
  for (auto _ : state) {
    e.window->RunDiagnostics();
    benchmark::DoNotOptimize(e.window->Diagnostics().size());
  }
}
BENCHMARK(BM_DiagnosticsOnly2000Lines)->Unit(benchmark::kMillisecond);

// The quiet full compile (marks, tables, record-to-line map) of the start reply.
void BM_FullCompileQuiet2000Lines(benchmark::State& state) {
  Editor e;
  for (auto _ : state) benchmark::DoNotOptimize(e.window->CompileQuiet().checksum);
}
BENCHMARK(BM_FullCompileQuiet2000Lines)->Unit(benchmark::kMillisecond);

// Resident memory (run it alone: --benchmark_filter=Memory, so the other
// benchmarks have not grown the process first): the application, then the editor
// window with the 2000-line program open, checked and compiled.
void BM_EditorResidentMemory2000Lines(benchmark::State& state) {
  for (auto _ : state) {
    const long before = RssKb();
    Editor e;
    e.window->RunDiagnostics();
    e.window->CompileQuiet();
    QCoreApplication::processEvents();
    const long after = RssKb();
    state.counters["process_rss_kb"] = double(after);
    state.counters["editor_rss_kb"] = double(after - before);
  }
}
BENCHMARK(BM_EditorResidentMemory2000Lines)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
