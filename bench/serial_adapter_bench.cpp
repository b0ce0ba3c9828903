// The Qt serial adapter's delivery delay: QtSerialPort sends the
// identification request to `ktr-sim --pty --wire-time` and the event loop
// runs until the reply frame reaches the chunk handler whole. The wire time
// of the exchange (60 bytes x 10 bits at the baud) is subtracted; what is
// left is what the adapter and its reader add (the end-of-read gap, event
// loop wake-ups).
//
// Counters (milliseconds): median and 99th percentile of the round trip, the
// wire time and the median's excess over it.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "bench_support.h"
#include "link/link_frame.h"
#include "link/qt/qt_serial_port.h"
#include "sim/wire_pacer.h"
#include "sim_process.h"

using ktr::bench::Percentile;

namespace {

void BM_QtSerialRoundTrip(benchmark::State& state) {
  const int baud = int(state.range(0));
  ktr::bench::SimProcess sim;
  std::string error;
  if (!sim.Start(&error, {"--wire-time"})) {
    state.SkipWithError(error.c_str());
    return;
  }
  ktr::QtSerialPort port;
  bool replied = false;
  QEventLoop loop;
  port.setChunkHandler([&](const std::uint8_t* d, std::size_t n) {
    if (!ktr::CheckChunk(d, n)) return;
    replied = true;
    loop.quit();
  });
  QTimer timeout;
  timeout.setSingleShot(true);
  QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
  if (!port.open(sim.device(), baud)) {
    state.SkipWithError("cannot open the terminal");
    return;
  }
  const std::uint8_t identify = 0;
  const std::vector<std::uint8_t> request = ktr::BuildFrame(&identify, 1);
  std::vector<double> rtts;
  int lost = 0;
  QElapsedTimer clock;
  for (auto _ : state) {
    replied = false;
    clock.start();
    port.send(request.data(), request.size());
    timeout.start(500);
    // The program's own way of waiting: an event loop, asleep between events.
    if (!replied) loop.exec();
    timeout.stop();
    // On a loaded machine the simulator itself may stall for more than the
    // gap in the middle of a reply, which then arrives in two pieces: counted,
    // not timed.
    if (!replied) {
      ++lost;
      continue;
    }
    rtts.push_back(double(clock.nsecsElapsed()) / 1e6);
  }
  port.close();
  const double wireMs = double(ktr::WirePacer::ByteTimeNs(baud)) * double(request.size() + 55) / 1e6;
  state.counters["rtt_median_ms"] = Percentile(rtts, 50);
  state.counters["rtt_p99_ms"] = Percentile(rtts, 99);
  state.counters["wire_ms"] = wireMs;
  state.counters["excess_median_ms"] = Percentile(rtts, 50) - wireMs;
  state.counters["lost"] = lost;
}

}  // namespace

BENCHMARK(BM_QtSerialRoundTrip)->Arg(38400)->Arg(115200)->Iterations(100)->Unit(benchmark::kMillisecond);
