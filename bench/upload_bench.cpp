// A 2000-record program upload over the real serial path: ktr-sim serves a
// virtual controller on a pseudo-terminal with wire-time emulation (every byte
// takes 10 bit times at the line's baud), the connection manager talks to it
// through QSerialPort, and the transfer runs to the controller's confirmation
// (and, with read-back, through the comparison of every record).
//
// Counters: elapsed seconds, the wire time of every byte exchanged during the
// transfer (both directions, 10 bits a byte), their ratio (target at most
// 1.2), records per second, and the bytes each way.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <string>
#include <vector>

#include "bench_support.h"
#include "link/connection_manager.h"
#include "link/null_ports.h"
#include "link/qt/qt_serial_port.h"
#include "protocol/device_state.h"
#include "protocol/dispatcher.h"
#include "protocol/poller.h"
#include "protocol/status_line.h"
#include "sim_process.h"
#include "transfer/link_transfer_port.h"
#include "transfer/program_transfer.h"
#include "util/qt/qt_timer.h"

using ktr::bench::SimProcess;

using ktr::bench::CountingPort;
using ktr::bench::WireMs;

namespace {

constexpr int kRecords = 2000;

QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "upload_bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

void BM_UploadOverPty(benchmark::State& state) {
  App();
  const int baud = int(state.range(0));
  const bool verify = state.range(1) != 0;
  for (auto _ : state) {
    SimProcess sim;
    std::string error;
    if (!sim.Start(&error, {"--wire-time"})) {
      state.SkipWithError(error.c_str());
      return;
    }
    ktr::QtTimerFactory timers;
    ktr::QtClock clock;
    ktr::QtSerialPort qtSerial;
    CountingPort serial(qtSerial);
    ktr::bench::TransferRig rig(serial, timers, clock);
    ktr::ConnectionManager& link = rig.link;
    ktr::ProgramTransfer& transfer = rig.transfer;

    ktr::LinkSettings settings;
    settings.serialEnable = true;
    link.Start(settings);
    link.SetPortListOverride({sim.device()});
    link.SelectPort(0);
    if (!link.SelectBaud(baud)) {
      state.SkipWithError("baud rate not offered");
      return;
    }
    link.Connect();

    std::chrono::steady_clock::time_point t0, t1;
    std::size_t sent0 = 0, received0 = 0;
    int upTicks = 0;
    QTimer starter;
    starter.setInterval(20);
    QObject::connect(&starter, &QTimer::timeout, [&] {
      // Up for a second (the connection's own configuration read is over),
      // and no request other than a poll in flight.
      upTicks = link.LinkUp() ? upTicks + 1 : 0;
      if (upTicks < 50 || link.QueuedRequests() > 0) return;
      starter.stop();
      sent0 = serial.sent;
      received0 = serial.received;
      t0 = std::chrono::steady_clock::now();
      ktr::UploadOptions o;
      o.verify = verify;
      if (transfer.StartUpload(ktr::bench::SyntheticProgram(kRecords), o) != ktr::TransferOutcome::Running)
        QCoreApplication::quit();
    });
    transfer.onFinished = [&] {
      t1 = std::chrono::steady_clock::now();
      QCoreApplication::quit();
    };
    starter.start();
    QTimer::singleShot(600000, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    link.SetPollStep({});
    link.Disconnect();

    if (transfer.outcome() != ktr::TransferOutcome::Succeeded) {
      state.SkipWithError(("upload did not succeed: " + transfer.errorText()).c_str());
      return;
    }
    const double elapsed = std::chrono::duration<double>(t1 - t0).count();
    const double bytesOut = double(serial.sent - sent0), bytesIn = double(serial.received - received0);
    const double wire = WireMs(std::size_t(bytesOut + bytesIn), baud) / 1000.0;
    state.counters["elapsed_s"] = elapsed;
    state.counters["wire_s"] = wire;
    state.counters["ratio"] = elapsed / wire;
    state.counters["records_per_s"] = kRecords / elapsed;
    state.counters["bytes_out"] = bytesOut;
    state.counters["bytes_in"] = bytesIn;
    state.counters["steps"] = double(transfer.stepsSent());
  }
}
BENCHMARK(BM_UploadOverPty)
    ->ArgNames({"baud", "verify"})
    ->Args({38400, 0})
    ->Args({38400, 1})
    ->Args({115200, 0})
    ->Args({115200, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
