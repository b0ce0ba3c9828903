// The link's exchanges over the real serial path with the wire's own pace:
// ktr-sim serves a virtual controller on a pseudo-terminal with wire-time
// emulation (10 bit times a byte at the baud rate, both ways), and the
// connection manager talks to it through QSerialPort with Qt timers.
//
//   BM_RoundTrip       one confirmed request (a 63-byte register write and its
//                      1-byte reply), polling off: target wire time + 2 ms
//   BM_ConfigRead      the configuration read chain (5 requests, 5 replies)
//   BM_ConfigWrite     drive block, I/O blocks and start mode (5 and 5)
//   BM_PollPeriod      the status poll's period: median 50 ms, p99 within 5 ms
//
// Each at 38400 and 115200 baud. Counters in milliseconds; the chains also as
// a ratio to the wire time of their own bytes (targets: 2x at 38400, 3x at
// 115200).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "link/connection_manager.h"
#include "link/null_ports.h"
#include "link/qt/qt_serial_port.h"
#include "params/config_exchange.h"
#include "params/user_registers.h"
#include "protocol/config_chain.h"
#include "protocol/device_state.h"
#include "protocol/dispatcher.h"
#include "protocol/poller.h"
#include "protocol/request.h"
#include "protocol/status_line.h"
#include "sim_process.h"
#include "util/qt/qt_timer.h"

using ktr::bench::SimProcess;

using ktr::bench::CountingPort;
using ktr::bench::Percentile;
using ktr::bench::WireMs;

namespace {

struct PageHooks : ktr::DispatchHooks {
  ktr::ConfigExchange* exchange = nullptr;
  ktr::ConfigPage* page = nullptr;
  void SetUpForModel(const std::string& model) override { ktr::AdaptPageToModel(*page, model); }
  void SetStartModeIndex(int index) override { ktr::ConfigExchange::SetStartMode(*page, index); }
  void RefreshConfigPage() override { exchange->ShowOnPage(*page, '.'); }
};

// The workbench's link core connected to ktr-sim at one baud rate.
struct Rig {
  SimProcess sim;
  ktr::QtTimerFactory timers;
  ktr::QtClock clock;
  ktr::QtSerialPort serial;
  CountingPort port{serial};
  ktr::NullHidBackend hid;
  ktr::ConnectionManager link{port, hid, timers, clock};
  ktr::StatusLine status{timers};
  ktr::DeviceState state;
  ktr::ConfigPage page;
  PageHooks hooks;
  ktr::Dispatcher dispatcher{link, status, state, hooks};
  ktr::ConfigExchange exchange{state, dispatcher.chains()};
  ktr::PollSource source;
  ktr::Poller poller{link, source};
  std::function<void()> onPoll;

  // Connected, configuration read. False with the reason in *error.
  bool Up(int baud, std::string* error) {
    if (!sim.Start(error, {"--wire-time"})) return false;
    hooks.exchange = &exchange;
    hooks.page = &page;
    link.SetMessageSink(&dispatcher);
    link.SetPollStep([this] {
      if (onPoll) onPoll();
      poller.Step();
    });
    link.AddLinkListener([this](bool up) { dispatcher.chains().LinkChanged(up); });
    ktr::LinkSettings settings;
    settings.serialEnable = true;
    link.Start(settings);
    link.SetPortListOverride({sim.device()});
    link.SelectPort(0);
    link.SelectBaud(baud);
    link.Connect();
    if (link.State() == ktr::LinkState::PortClosed) return Fail(error, "cannot open the pseudo-terminal");
    const bool ok = Wait([this] { return dispatcher.chains().Source() == ktr::ConfigSource::Device; }, 5000);
    return ok || Fail(error, "no configuration read after connecting");
  }

  // Runs the event loop until `done` or the time-out. It sleeps between
  // events: spinning would take the CPU the simulator needs.
  static bool Wait(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    QTimer wake;
    wake.start(timeoutMs);
    while (!done() && t.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
  }
  static bool Fail(std::string* error, const char* text) {
    *error = text;
    return false;
  }
  ~Rig() {
    link.SetPollStep({});
    link.Disconnect();
  }
};

void BM_RoundTrip(benchmark::State& state) {
  const int baud = int(state.range(0));
  Rig rig;
  std::string error;
  if (!rig.Up(baud, &error)) return state.SkipWithError(error.c_str());
  rig.link.StopPollTimer();
  Rig::Wait([&] { return !rig.link.Busy(); }, 1000);
  const ktr::Request request = ktr::BuildUserRegisterWrite("100", 0, "7").request;
  std::vector<double> rtts;
  // The exchange's own bytes: the fewest an iteration moved (one that needed
  // a retransmission moved more).
  std::size_t bytes = SIZE_MAX;
  for (auto _ : state) {
    const std::size_t before = rig.port.sent + rig.port.received;
    bool done = false;
    QElapsedTimer t;
    t.start();
    ktr::Send(rig.link, request, [&](const ktr::RequestOutcome&) { done = true; });
    Rig::Wait([&] { return done; }, 2000);
    rtts.push_back(double(t.nsecsElapsed()) / 1e6);
    bytes = std::min(bytes, rig.port.sent + rig.port.received - before);
  }
  const double wire = WireMs(bytes, baud);
  state.counters["rtt_median_ms"] = Percentile(rtts, 50);
  state.counters["rtt_p99_ms"] = Percentile(rtts, 99);
  state.counters["wire_ms"] = wire;
  state.counters["over_wire_ms"] = Percentile(rtts, 50) - wire;
}
BENCHMARK(BM_RoundTrip)->Arg(38400)->Arg(115200)->Iterations(50)->Unit(benchmark::kMillisecond);

// Times a chain from its start to its result, with the poll off so only the
// chain's own bytes are on the line.
void RunChain(benchmark::State& state, const std::function<void(Rig&, ktr::ChainDone)>& start) {
  const int baud = int(state.range(0));
  Rig rig;
  std::string error;
  if (!rig.Up(baud, &error)) return state.SkipWithError(error.c_str());
  rig.link.StopPollTimer();
  Rig::Wait([&] { return !rig.link.Busy(); }, 1000);
  std::vector<double> times;
  std::size_t bytes = SIZE_MAX;
  bool allOk = true;
  for (auto _ : state) {
    const std::size_t before = rig.port.sent + rig.port.received;
    bool done = false;
    QElapsedTimer t;
    t.start();
    start(rig, [&](const ktr::ChainResult& r) {
      done = true;
      allOk = allOk && r.ok;
    });
    Rig::Wait([&] { return done; }, 5000);
    times.push_back(double(t.nsecsElapsed()) / 1e6);
    bytes = std::min(bytes, rig.port.sent + rig.port.received - before);
  }
  if (!allOk) state.SkipWithError("a chain failed");
  const double wire = WireMs(bytes, baud);
  state.counters["chain_median_ms"] = Percentile(times, 50);
  state.counters["chain_p99_ms"] = Percentile(times, 99);
  state.counters["wire_ms"] = wire;
  state.counters["ratio_to_wire_median"] = Percentile(times, 50) / wire;
  state.counters["ratio_to_wire_p99"] = Percentile(times, 99) / wire;
}

void BM_ConfigRead(benchmark::State& state) {
  RunChain(state, [](Rig& rig, ktr::ChainDone done) { rig.exchange.ReadFromDevice(std::move(done)); });
}
BENCHMARK(BM_ConfigRead)->Arg(38400)->Arg(115200)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ConfigWrite(benchmark::State& state) {
  RunChain(state, [](Rig& rig, ktr::ChainDone done) {
    rig.exchange.SaveDriveToDevice(rig.page, '.', [&rig, done](const ktr::ChainResult& r) {
      if (!r.ok) return done(r);
      rig.exchange.SaveIoToDevice(rig.page, '.', [&rig, done](const ktr::ChainResult& r2) {
        if (!r2.ok) return done(r2);
        rig.exchange.SaveStartModeToDevice(rig.page, done);
      });
    });
  });
}
BENCHMARK(BM_ConfigWrite)->Arg(38400)->Arg(115200)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_PollPeriod(benchmark::State& state) {
  const int baud = int(state.range(0));
  Rig rig;
  std::string error;
  if (!rig.Up(baud, &error)) return state.SkipWithError(error.c_str());
  std::vector<double> periods;
  for (auto _ : state) {
    std::vector<std::int64_t> pollsUs;
    rig.onPoll = [&] { pollsUs.push_back(rig.clock.nowUs()); };
    Rig::Wait([&] { return pollsUs.size() > 200; }, 30000);
    rig.onPoll = {};
    for (std::size_t i = 1; i < pollsUs.size(); ++i) periods.push_back(double(pollsUs[i] - pollsUs[i - 1]) / 1000.0);
  }
  state.counters["period_median_ms"] = Percentile(periods, 50);
  state.counters["period_p1_ms"] = Percentile(periods, 1);
  state.counters["period_p99_ms"] = Percentile(periods, 99);
  state.counters["polls_skipped"] = double(rig.link.Health().pollsSkipped);
}
BENCHMARK(BM_PollPeriod)->Arg(38400)->Arg(115200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
