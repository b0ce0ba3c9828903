/*
 * Builds a whole workbench core on the in-process simulated line, run in virtual time. Bench wires
 * the connection manager, dispatcher, configuration exchange and poller to a SimSerialPort through
 * CountingPort, which keeps each checked message it sends with its send time. PageHooks hands the
 * dispatcher's page calls to the configuration exchange and page, and passes transfer replies to a
 * callback a test sets. Tests call Connect before anything else and then move the clock with
 * RunUntil; UploadProgram runs a program upload on a bench and judges the controller's program the
 * moment the transfer reports its end.
 */
#pragma once
// One workbench core (connection manager, dispatcher, configuration
// exchange, status poll) on the in-process simulator's line, in virtual time.

#include <functional>
#include <string>
#include <vector>

#include "link/connection_manager.h"
#include "link/link_frame.h"
#include "link/null_ports.h"
#include "params/config_exchange.h"
#include "protocol/config_chain.h"
#include "protocol/dispatcher.h"
#include "protocol/poller.h"
#include "protocol/status_line.h"
#include "sim/sim_serial_port.h"
#include "transfer/link_transfer_port.h"
#include "transfer/program_transfer.h"
#include "util/fake_clock.h"
#include "util/link_checksum.h"

namespace ktr {

// Records what went out and when the answer to each request came back.
class CountingPort : public SerialPort {
 public:
  // Every call is forwarded to the wrapped port; only send is observed.
  explicit CountingPort(SerialPort& inner, const Clock& clock) : inner_(inner), clock_(clock) {}
  std::vector<std::string> listPorts() override { return inner_.listPorts(); }
  bool open(const std::string& name, int baud) override { return inner_.open(name, baud); }
  void close() override { inner_.close(); }
  bool isOpen() const override { return inner_.isOpen(); }
  void send(const std::uint8_t* data, std::size_t length) override {
    // Only chunks that pass CheckChunk are recorded, and as the message without its frame; the
    // inner port always gets the bytes unchanged.
    if (const auto m = CheckChunk(data, length)) sends.push_back({clock_.nowUs(), {m->begin(), m->end()}});
    inner_.send(data, length);
  }
  void setReadSize(int size) override { inner_.setReadSize(size); }
  void setChunkHandler(ChunkHandler handler) override { inner_.setChunkHandler(std::move(handler)); }
  std::optional<WriteMark> lastWrite() const override { return inner_.lastWrite(); }
  std::optional<std::uint64_t> chunkPosition() const override { return inner_.chunkPosition(); }

  struct Sent {
    std::int64_t atUs;
    std::vector<std::uint8_t> message;
  };
  std::vector<Sent> sends;

 private:
  SerialPort& inner_;
  const Clock& clock_;
};

// exchange and page must be set before the dispatcher calls any hook; Bench sets them in its
// constructor.
class PageHooks : public DispatchHooks {
 public:
  ConfigExchange* exchange = nullptr;
  ConfigPage* page = nullptr;
  void SetUpForModel(const std::string& model) override { AdaptPageToModel(*page, model); }
  void SetStartModeIndex(int index) override {
    startModeIndex = index;
    ConfigExchange::SetStartMode(*page, index);
  }
  int startModeIndex = -1;  // from the last configuration read
  void RefreshConfigPage() override { exchange->ShowOnPage(*page, '.'); }
  // A transfer reply is dropped while no callback is set.
  void TransferReply(const std::uint8_t* m, std::size_t n) override {
    if (transferReply) transferReply(m, n);
  }
  std::function<void(const std::uint8_t*, std::size_t)> transferReply;
};

// One workbench core on one simulated line.
struct Bench {
  explicit Bench(const std::string& faults) : Bench(SimSerialPortOptions::WithFaults(faults)) {}
  // Members are built in declaration order, which this list follows: hooks exists before the
  // dispatcher takes it, and exchange is built after the dispatcher whose chains it uses.
  explicit Bench(SimSerialPortOptions options)
      : sim(clock, clock, std::move(options)),
        port(sim, clock),
        link(port, hid, clock, clock),
        status(clock),
        dispatcher(link, status, state, hooks),
        exchange(state, dispatcher.chains()),
        poller(link, pollSource) {
    // The hooks are built before the exchange, so they get their pointers only here.
    hooks.exchange = &exchange;
    hooks.page = &page;
    AdaptPageToModel(page, "KTR320");
    link.SetMessageSink(&dispatcher);
    link.SetPollStep([this] { poller.Step(); });
    link.SetStatusText([this](const std::string& t) { status.Show(t); });
    link.AddLinkListener([this](bool up) { dispatcher.chains().LinkChanged(up); });
    LinkSettings settings;
    settings.serialEnable = true;
    link.Start(settings);
  }

  // Connects and waits for the connection's own configuration read.
  bool Connect() {
    link.SelectPort(0);
    link.Connect();
    // Up to 1500 steps of 10 ms, 15 s of virtual time.
    for (int i = 0; i < 1500; ++i) {
      clock.advance(10);
      if (link.State() == LinkState::DeviceNotFound) return false;
      if (link.LinkUp() && !dispatcher.chains().Reading() && dispatcher.chains().Source() == ConfigSource::Device)
        return true;
      // After 3 s with the link up and no read running but the source not the device, the read has
      // failed.
      if (link.LinkUp() && !dispatcher.chains().Reading() && i > 300) return false;  // the read failed
    }
    return false;
  }

  // Runs until `finished` or 30 s of virtual time.
  bool RunUntil(const std::function<bool()>& finished) {
    // 3000 steps of 10 ms; the result is checked once more at the end, so a condition met on the
    // last step still counts.
    for (int i = 0; i < 3000 && !finished(); ++i) clock.advance(10);
    return finished();
  }

  FakeClock clock;
  SimSerialPort sim;
  CountingPort port;
  NullHidBackend hid;
  ConnectionManager link;
  StatusLine status;
  DeviceState state;
  ConfigPage page;
  PageHooks hooks;
  Dispatcher dispatcher;
  ConfigExchange exchange;
  PollSource pollSource;
  Poller poller;
};

// A program of `records` records uploaded without the read-back; what the
// controller holds is judged the moment the transfer reports its end.
struct UploadRun {
  bool succeeded = false;
  bool held = false;  // the controller held the whole program when the end was reported
  std::string error;
};

// Each record is filled with its own byte, 0x10 plus its index, and the checksum covers all
// records laid end to end.
inline UploadRun UploadProgram(Bench& b, int records) {
  UploadSource src;
  src.compiled = true;
  src.count = std::uint16_t(records);
  src.records.resize(std::size_t(records));
  std::vector<std::uint8_t> flat;
  for (std::size_t i = 0; i < src.records.size(); ++i) {
    src.records[i].fill(std::uint8_t(0x10 + i));
    flat.insert(flat.end(), src.records[i].begin(), src.records[i].end());
  }
  src.checksum = LinkChecksum(flat.data(), flat.size());
  LinkTransferPort port(b.link, b.state);
  ProgramTransfer transfer(port, b.clock);
  // Replies reach this local transfer only for the length of the run; the hook is cleared below,
  // before the transfer goes out of scope.
  b.hooks.transferReply = [&](const std::uint8_t* m, std::size_t n) { transfer.TransferReply(m, n); };
  UploadRun run;
  bool done = false;
  transfer.onFinished = [&] {
    done = true;
    // Judged inside onFinished, so it reflects the controller at the reported end, not later.
    run.held = b.sim.controller().programCount() == records && b.sim.controller().programChecksum() == src.checksum;
  };
  UploadOptions options;
  options.verify = false;
  // The clock runs only if the upload started; otherwise the outcome is read at once.
  if (transfer.StartUpload(src, options) == TransferOutcome::Running) b.RunUntil([&] { return done; });
  b.hooks.transferReply = {};
  run.succeeded = transfer.outcome() == TransferOutcome::Succeeded;
  run.error = transfer.errorText();
  // Cancelled before the transfer leaves scope, so nothing it started keeps running.
  transfer.Cancel();
  return run;
}

}  // namespace ktr
