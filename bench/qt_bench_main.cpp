// The main of the benchmarks that run Qt. The application lives in main, so it
// ends before the program's statics and Qt's own objects go down in order
// (an application held in a function-local static crashed at exit).
#include "qt_bench_main.h"

#include <benchmark/benchmark.h>

#ifdef KTR_BENCH_WIDGETS
#include <QApplication>
using BenchApplication = QApplication;
#else
#include <QCoreApplication>
using BenchApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  // The workbench's windows need no screen to be measured.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  BenchApplication app(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return ktr::bench::exitCode;
}
