#pragma once
// Pieces several benchmarks share: a percentile of measured times and a
// serial port wrapper that counts the bytes each way, so a measurement can be
// set against the wire time of its own bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "link/connection_manager.h"
#include "link/null_ports.h"
#include "link/serial_port.h"
#include "protocol/device_state.h"
#include "protocol/dispatcher.h"
#include "protocol/poller.h"
#include "protocol/status_line.h"
#include "transfer/link_transfer_port.h"
#include "transfer/program_transfer.h"
#include "util/link_checksum.h"

namespace ktr::bench {

// Linear interpolation between the two nearest ranks; p in 0..100.
inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double rank = p / 100.0 * double(v.size() - 1);
  const auto lo = std::size_t(rank);
  const auto hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (rank - double(lo));
}

// A compiled program of `records` records, each of distinct bytes.
inline UploadSource SyntheticProgram(int records) {
  UploadSource s;
  s.compiled = true;
  s.count = records;
  s.records.resize(std::size_t(records));
  std::vector<std::uint8_t> flat;
  for (int i = 0; i < records; ++i) {
    for (std::size_t b = 0; b < 16; ++b) s.records[std::size_t(i)][b] = std::uint8_t(i * 31 + b * 7);
    flat.insert(flat.end(), s.records[std::size_t(i)].begin(), s.records[std::size_t(i)].end());
  }
  s.checksum = LinkChecksum(flat.data(), flat.size());
  return s;
}

// Dispatch hooks that hand every message to a program transfer.
struct TransferHooks : DispatchHooks {
  ProgramTransfer* transfer = nullptr;
  void TransferReply(const std::uint8_t* m, std::size_t n) override {
    if (transfer) transfer->TransferReply(m, n);
  }
};

// The workbench side of a program transfer over `serial`: the connection
// manager, the dispatcher handing replies to the transfer, and the poll.
struct TransferRig {
  TransferRig(SerialPort& serial, TimerFactory& timers, Clock& clock)
      : link(serial, hid, timers, clock),
        statusLine(timers),
        dispatcher(link, statusLine, device, hooks),
        poller(link, source),
        port(link, device),
        transfer(port, timers) {
    hooks.transfer = &transfer;
    link.SetMessageSink(&dispatcher);
    link.SetPollStep([this] { poller.Step(); });
  }

  NullHidBackend hid;
  ConnectionManager link;
  StatusLine statusLine;
  DeviceState device;
  TransferHooks hooks;
  Dispatcher dispatcher;
  PollSource source;
  Poller poller;
  LinkTransferPort port;
  ProgramTransfer transfer;
};

// The time `bytes` take on a serial line at `baud`: ten bit times a byte
// (start bit, eight data bits, stop bit).
inline double WireMs(std::size_t bytes, int baud) { return double(bytes) * 10.0 * 1000.0 / double(baud); }

class CountingPort : public SerialPort {
 public:
  explicit CountingPort(SerialPort& inner) : inner_(inner) {}
  std::vector<std::string> listPorts() override { return inner_.listPorts(); }
  bool open(const std::string& name, int baud) override { return inner_.open(name, baud); }
  void close() override { inner_.close(); }
  bool isOpen() const override { return inner_.isOpen(); }
  void send(const std::uint8_t* data, std::size_t length) override {
    sent += length;
    inner_.send(data, length);
  }
  void setReadSize(int size) override { inner_.setReadSize(size); }
  void setChunkHandler(ChunkHandler handler) override {
    inner_.setChunkHandler([this, handler = std::move(handler)](const std::uint8_t* d, std::size_t n) {
      received += n;
      if (handler) handler(d, n);
    });
  }
  std::optional<WriteMark> lastWrite() const override { return inner_.lastWrite(); }
  std::optional<std::uint64_t> chunkPosition() const override { return inner_.chunkPosition(); }
  std::size_t sent = 0;
  std::size_t received = 0;

 private:
  SerialPort& inner_;
};

}  // namespace ktr::bench
