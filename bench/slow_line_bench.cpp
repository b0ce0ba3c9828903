// A 300-record program upload over a slow line (an RS485 gateway, a radio
// modem): the virtual controller answers every request after a fixed latency,
// in virtual time, through the in-process simulator port. What matters is
// not the CPU time but what the line sees:
//
//   virtual_s           time from the header to the controller's confirmation
//   sends_per_record    transmissions of the transfer's requests per record confirmed
//   executed_per_record requests of the transfer the controller carried out per record
//
// On a clean line every request goes out once and is carried out once (1.0);
// the latency alone needs about (records + 1) x latency.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "link/connection_manager.h"
#include "link/null_ports.h"
#include "protocol/config_chain.h"
#include "protocol/device_state.h"
#include "protocol/dispatcher.h"
#include "protocol/poller.h"
#include "protocol/status_line.h"
#include "sim/sim_serial_port.h"
#include "transfer/link_transfer_port.h"
#include "transfer/program_transfer.h"
#include "util/fake_clock.h"

namespace {

constexpr int kRecords = 300;

// Frames of the transfer (code 188) that left the workbench.
class CountingSim : public ktr::SerialPort {
 public:
  explicit CountingSim(ktr::SimSerialPort& inner) : inner_(inner) {}
  std::vector<std::string> listPorts() override { return inner_.listPorts(); }
  bool open(const std::string& name, int baud) override { return inner_.open(name, baud); }
  void close() override { inner_.close(); }
  bool isOpen() const override { return inner_.isOpen(); }
  void send(const std::uint8_t* data, std::size_t length) override {
    if (length > 2 && data[2] == 188) ++transferSends;
    inner_.send(data, length);
  }
  void setReadSize(int size) override { inner_.setReadSize(size); }
  void setChunkHandler(ChunkHandler handler) override { inner_.setChunkHandler(std::move(handler)); }
  std::optional<WriteMark> lastWrite() const override { return inner_.lastWrite(); }
  std::optional<std::uint64_t> chunkPosition() const override { return inner_.chunkPosition(); }
  std::size_t transferSends = 0;

 private:
  ktr::SimSerialPort& inner_;
};

void BM_UploadOverSlowLine(benchmark::State& state) {
  const int latencyMs = int(state.range(0));
  for (auto _ : state) {
    ktr::FakeClock clock;
    ktr::SimSerialPort sim(clock, clock,
                           ktr::SimSerialPortOptions::WithFaults(latencyMs > 0 ? "delay=" + std::to_string(latencyMs)
                                                                               : std::string("none")));
    CountingSim serial(sim);
    ktr::bench::TransferRig rig(serial, clock, clock);
    ktr::ConnectionManager& link = rig.link;
    ktr::Dispatcher& dispatcher = rig.dispatcher;
    ktr::ProgramTransfer& transfer = rig.transfer;
    link.AddLinkListener([&](bool up) { dispatcher.chains().LinkChanged(up); });
    ktr::LinkSettings settings;
    settings.serialEnable = true;
    link.Start(settings);
    link.SelectPort(0);
    link.Connect();
    // Up, and the connection's own configuration read over.
    for (int i = 0; i < 2000 && !(link.LinkUp() && !dispatcher.chains().Reading() && !link.Busy()); ++i)
      clock.advance(10);
    if (!link.LinkUp()) {
      state.SkipWithError("no link");
      return;
    }
    const std::size_t sends0 = serial.transferSends;
    const std::size_t executed0 = sim.controller().timesExecuted(std::uint8_t(188));
    const std::int64_t t0 = clock.nowUs();
    bool finished = false;
    transfer.onFinished = [&] { finished = true; };
    ktr::UploadOptions o;
    o.verify = false;
    if (transfer.StartUpload(ktr::bench::SyntheticProgram(kRecords), o) != ktr::TransferOutcome::Running) {
      state.SkipWithError("upload did not start");
      return;
    }
    while (!finished && clock.nowUs() - t0 < 600'000'000) clock.advance(5);
    if (transfer.outcome() != ktr::TransferOutcome::Succeeded) {
      state.SkipWithError(("upload did not succeed: " + transfer.errorText()).c_str());
      return;
    }
    const double confirmed = kRecords + 1;  // the header and every record
    state.counters["virtual_s"] = double(clock.nowUs() - t0) / 1e6;
    state.counters["sends_per_record"] = double(serial.transferSends - sends0) / confirmed;
    state.counters["executed_per_record"] =
        double(sim.controller().timesExecuted(std::uint8_t(188)) - executed0) / confirmed;
  }
}
BENCHMARK(BM_UploadOverSlowLine)
    ->ArgName("latency_ms")
    ->Arg(0)
    ->Arg(150)
    ->Arg(200)
    ->Arg(240)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
