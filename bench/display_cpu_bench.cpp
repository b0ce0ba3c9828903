// What the connected workbench costs while it only shows the drive: the
// built-in simulator, real Qt timers, the offscreen platform.
//
// BM_DisplayTick/<page>: one display tick (every 50 ms in the program) with
// the user-register page (3) or the manual page with its chart (0) current.
// BM_ConnectedCpu/<case>: the process's CPU time per second of wall time over
// three seconds, idle on the register page (0), on the manual page with the
// chart drawing a moving axis (1), and with that chart paused (2).

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

#include "app/ui/link_stack.h"
#include "app/ui/tf_main.h"
#include "app/ui/workbench.h"
#include "link/ui/tform_com.h"
#include "protocol/request.h"
#include "protocol/requests_motion.h"
#include "protocol/ui/manual_page.h"
#include "protocol/ui/motion_chart.h"
#include "sim/sim_serial_port.h"
#include "sim/virtual_controller.h"
#include "ui_tf_main.h"

namespace {

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A first start: the workbench picks the built-in simulator and connects.
struct ConnectedWorkbench {
  QTemporaryDir dir;
  ktr::Workbench workbench{dir.filePath("config.ini").toStdString()};

  bool Connect() {
    workbench.CreateWindows();
    workbench.Show();
    workbench.main().ui().CommConnect->trigger();
    for (int i = 0; i < 100 && workbench.link().State() != ktr::LinkState::Connected; ++i) QTest::qWait(20);
    return workbench.link().State() == ktr::LinkState::Connected;
  }
  void ShowPage(int index) {
    workbench.main().ui().PageControl1->setCurrentIndex(index);
    QTest::qWait(300);
  }
  // The axis runs at a constant speed, so every status reply moves the chart.
  void MoveAxis() {
    ktr::VirtualController& sim = workbench.link().Simulator().controller();
    const ktr::Request on = ktr::BuildEnableOn();
    sim.handle(on.bytes.data(), on.length);
    const ktr::Request run = ktr::BuildAbsoluteVelocity(200);
    sim.handle(run.bytes.data(), run.length);
    QTest::qWait(300);
  }
};

void BM_DisplayTick(benchmark::State& state) {
  ConnectedWorkbench c;
  if (!c.Connect()) {
    state.SkipWithError("not connected to the built-in simulator");
    return;
  }
  c.ShowPage(int(state.range(0)));
  for (auto _ : state) c.workbench.DisplayTick();
}
BENCHMARK(BM_DisplayTick)->Arg(3)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_ConnectedCpu(benchmark::State& state) {
  ConnectedWorkbench c;
  if (!c.Connect()) {
    state.SkipWithError("not connected to the built-in simulator");
    return;
  }
  const int which = int(state.range(0));
  c.ShowPage(which == 0 ? 3 : 0);
  if (which > 0) c.MoveAxis();
  if (which == 2) c.workbench.manualPage().chart().findChild<QPushButton*>("Btn_ChartPause")->click();
  for (auto _ : state) {
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = ProcessCpuSeconds();
    QTest::qWait(3000);
    const double cpu = ProcessCpuSeconds() - cpu0;
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    state.SetIterationTime(seconds);
    state.counters["cpu_percent"] = 100.0 * cpu / seconds;
  }
}
BENCHMARK(BM_ConnectedCpu)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
