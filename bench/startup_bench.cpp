// The workbench's start-up and its memory when connected.
//
// BM_StartupToShownMainWindow: from constructing the workbench to the main
// window shown, with every window of this build created (target under 0.5 s).
// BM_ConnectedResidentMemory: the resident memory of the process after the
// workbench has been connected to ktr-sim over a pseudo-terminal through the
// real serial port and has polled for three seconds (target under 80 MB).

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <fstream>
#include <string>

#include "app/ui/link_stack.h"
#include "app/ui/tf_main.h"
#include "app/ui/workbench.h"
#include "link/connection_manager.h"
#include "link/hid_device.h"
#include "link/link_api.h"
#include "link/null_ports.h"
#include "link/qt/qt_serial_port.h"
#include "link/ui/tform_com.h"
#include "sim_process.h"

namespace {

long ResidentKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
  return -1;
}

void BM_StartupToShownMainWindow(benchmark::State& state) {
  for (auto _ : state) {
    QTemporaryDir dir;
    ktr::QtSerialPort serial;
    ktr::NullHidBackend hid;
    ktr::WorkbenchPlatform platform;
    platform.serial = &serial;
    platform.hid = &hid;
    QElapsedTimer timer;
    timer.start();
    {
      ktr::Workbench workbench(dir.filePath("config.ini").toStdString(), platform);
      workbench.CreateWindows();
      workbench.Show();
      if (!QTest::qWaitForWindowExposed(&workbench.main())) state.SkipWithError("main window not shown");
      state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
      state.counters["windows"] = double(workbench.createdWindows().size());
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToShownMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ConnectedResidentMemory(benchmark::State& state) {
  for (auto _ : state) {
    ktr::bench::SimProcess sim;
    std::string error;
    if (!sim.Start(&error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    QTemporaryDir dir;
    ktr::QtSerialPort serial;
    ktr::NullHidBackend hid;
    ktr::WorkbenchPlatform platform;
    platform.serial = &serial;
    platform.hid = &hid;
    ktr::Workbench workbench(dir.filePath("config.ini").toStdString(), platform);
    workbench.CreateWindows();
    workbench.Show();
    auto& manager = workbench.link().Manager();
    workbench.formCom().ChooseSerial();
    manager.SelectPortName(sim.device());
    manager.Connect();
    QTest::qWait(3000);
    if (workbench.link().State() != ktr::LinkState::Connected) {
      state.SkipWithError("the workbench did not connect to ktr-sim");
      return;
    }
    state.counters["rss_mb"] = double(ResidentKb("VmRSS:")) / 1024.0;
    state.counters["peak_rss_mb"] = double(ResidentKb("VmHWM:")) / 1024.0;
    state.counters["polls_received"] = double(manager.Health().framesReceived);
  }
}
BENCHMARK(BM_ConnectedResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
