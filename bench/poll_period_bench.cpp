// The status poll's achieved period over the real serial path: ktr-sim serves
// a virtual controller on a pseudo-terminal, the connection manager connects
// to it through QSerialPort with QTimer timers, and 200 polls are timed. The
// period should be 50 ms with a 99th percentile within 5 ms of it.
//
// Counters (milliseconds): the period between poll transmissions (median,
// 1st and 99th percentile, worst) and the interval between the status replies
// that come back (median, 99th percentile). The second benchmark does the same
// while the virtual controller runs a tight program loop from power-on.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "link/connection_manager.h"
#include "link/null_ports.h"
#include "link/qt/qt_serial_port.h"
#include "protocol/device_state.h"
#include "protocol/dispatcher.h"
#include "protocol/message_code.h"
#include "protocol/poller.h"
#include "protocol/status_line.h"
#include "sim_process.h"
#include "util/link_checksum.h"
#include "util/qt/qt_timer.h"

using ktr::bench::SimProcess;

using ktr::bench::Percentile;

namespace {

constexpr int kPolls = 200;

std::vector<double> Intervals(const std::vector<std::int64_t>& timesUs) {
  std::vector<double> out;
  for (std::size_t i = 1; i < timesUs.size(); ++i) out.push_back(double(timesUs[i] - timesUs[i - 1]) / 1000.0);
  return out;
}

// A compiled file holding a two-record endless loop: SET V0 = V0 + 1, JUMP 0.
std::string WriteLoopProgram() {
  std::vector<std::uint8_t> file(36094, 0);
  const std::uint8_t set[16] = {0x01, 0xFD, 0, 0, 0, 0xFD, 0, 0, 0, 0, 0x2B, 0xFE, 0x00, 0x00, 0x80, 0x3F};
  const std::uint8_t jump[16] = {0x09};
  std::copy(std::begin(set), std::end(set), file.begin());
  std::copy(std::begin(jump), std::end(jump), file.begin() + 16);
  const std::uint16_t sum = ktr::LinkChecksum(file.data(), 32);
  file[32000] = 2;
  file[32002] = std::uint8_t(sum);
  file[32003] = std::uint8_t(sum >> 8);
  const std::string path = (std::filesystem::temp_directory_path() / "ktr_poll_bench_loop.voz").string();
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
  }
  return path;
}

void RunPolls(benchmark::State& state, const std::vector<std::string>& simArgs) {
  for (auto _ : state) {
    SimProcess sim;
    std::string error;
    if (!sim.Start(&error, simArgs)) {
      state.SkipWithError(error.c_str());
      return;
    }

    ktr::QtTimerFactory timers;
    ktr::QtClock clock;
    ktr::QtSerialPort serial;
    ktr::NullHidBackend hid;
    ktr::ConnectionManager link(serial, hid, timers, clock);
    ktr::StatusLine statusLine(timers);
    ktr::DeviceState device;
    ktr::DispatchHooks hooks;
    ktr::Dispatcher dispatcher(link, statusLine, device, hooks);
    ktr::PollSource source;
    ktr::Poller poller(link, source);

    std::vector<std::int64_t> pollsUs;
    std::vector<std::int64_t> repliesUs;
    // Counts replies to the polls only, not the identification of the connect.
    struct Sink : ktr::MessageSink {
      ktr::Dispatcher* dispatcher = nullptr;
      ktr::Clock* clock = nullptr;
      std::vector<std::int64_t>* replies = nullptr;
      void onMessage(const std::uint8_t* m, std::size_t n) override {
        dispatcher->DispatchReply(m, n);
        if (n > 0 && m[0] == std::uint8_t(ktr::MessageCode::StatusPoll)) replies->push_back(clock->nowUs());
      }
    } sink;
    sink.dispatcher = &dispatcher;
    sink.clock = &clock;
    sink.replies = &repliesUs;
    link.SetMessageSink(&sink);
    link.SetPollStep([&] {
      pollsUs.push_back(clock.nowUs());
      poller.Step();
      if (int(pollsUs.size()) > kPolls) QCoreApplication::quit();
    });

    ktr::LinkSettings settings;
    settings.serialEnable = true;
    link.Start(settings);
    link.SetPortListOverride({sim.device()});
    link.SelectPort(0);
    link.SelectBaud(38400);
    link.Connect();
    if (link.State() == ktr::LinkState::PortClosed) {
      state.SkipWithError("cannot open the pseudo-terminal");
      return;
    }
    // A stuck link must not hang the run: 200 polls take 10 s.
    QTimer::singleShot(30000, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    link.SetPollStep({});
    link.Disconnect();

    if (int(pollsUs.size()) <= kPolls) {
      state.SkipWithError("the link did not poll 200 times");
      return;
    }
    const auto periods = Intervals(pollsUs);
    const auto replyGaps = Intervals(repliesUs);
    state.counters["polls"] = double(periods.size());
    state.counters["period_median_ms"] = Percentile(periods, 50);
    state.counters["period_p1_ms"] = Percentile(periods, 1);
    state.counters["period_p99_ms"] = Percentile(periods, 99);
    state.counters["period_max_ms"] = *std::max_element(periods.begin(), periods.end());
    state.counters["replies"] = double(repliesUs.size());
    state.counters["reply_gap_median_ms"] = Percentile(replyGaps, 50);
    state.counters["reply_gap_p99_ms"] = Percentile(replyGaps, 99);
    const ktr::LinkHealth health = link.Health();
    state.counters["round_trip_mean_ms"] = health.roundTrip.meanMs;
    state.counters["program_state"] = double(device.status.programState());
    state.counters["sim_cpu_ms"] = sim.cpuMs();
  }
}

void BM_PollPeriodOverPty(benchmark::State& state) { RunPolls(state, {}); }
BENCHMARK(BM_PollPeriodOverPty)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PollPeriodOverPtyWithProgramRunning(benchmark::State& state) {
  RunPolls(state, {"--program", WriteLoopProgram(), "--start-mode", "1"});
}
BENCHMARK(BM_PollPeriodOverPtyWithProgramRunning)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
