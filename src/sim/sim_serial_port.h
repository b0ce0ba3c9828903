#pragma once
// A serial port with the virtual controller at its far end, for tests and for
// working without hardware. Replies reach the chunk handler the way the serial
// engine delivers them: after a short delay, in chunks of at most ReadSize
// bytes, a reply split by a pause on the line as two chunks.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "link/serial_port.h"
#include "sim/sim_link.h"
#include "sim/virtual_controller.h"
#include "util/timer.h"

namespace ktr {

struct SimSerialPortOptions {
  std::vector<std::string> ports{"Symulator"};
  int replyDelayMs = 2;  // from the request to the reply's arrival
  VirtualControllerOptions controller;
  LinkFaults faults;

  // Options with the faults of a list such as "delay=30,drop=0.1,seed=7"
  // (see LinkFaults::Parse); throws std::invalid_argument for a bad list.
  static SimSerialPortOptions WithFaults(const std::string& faults);
};

class SimSerialPort : public SerialPort {
 public:
  SimSerialPort(TimerFactory& timers, const Clock& clock, SimSerialPortOptions options = {});
  ~SimSerialPort() override;

  std::vector<std::string> listPorts() override { return options_.ports; }
  bool open(const std::string& name, int baud) override;
  void close() override;
  bool isOpen() const override { return open_; }
  void send(const std::uint8_t* data, std::size_t length) override;
  void setReadSize(int size) override;
  void setChunkHandler(ChunkHandler handler) override { handler_ = std::move(handler); }
  std::optional<WriteMark> lastWrite() const override { return lastWrite_; }
  std::optional<std::uint64_t> chunkPosition() const override { return chunkPosition_; }

  // The cable is pulled: the port closes at once, replies on their way are
  // lost and the port cannot be opened until replug().
  void unplug();
  void replug();
  bool plugged() const { return plugged_; }

  // The next reply with this code reaches the port with a stray frame right
  // behind it in the same burst (another device on the bus, a stale copy).
  void strayAfterReply(std::uint8_t replyCode, std::vector<std::uint8_t> message);
  // The next request with this code is lost on its way to the controller.
  void loseNextRequest(std::uint8_t code) { lostCodes_.push_back(code); }

  VirtualController& controller() { return *controller_; }
  SimLink& link() { return *link_; }
  int readSize() const { return readSize_; }
  int baud() const { return baud_; }
  const std::string& portName() const { return name_; }
  std::size_t framesSent() const { return framesSent_; }

 private:
  void arrive(const std::vector<std::uint8_t>& bytes);
  void deliverDue();

  const Clock& clock_;
  SimSerialPortOptions options_;
  std::unique_ptr<VirtualController> controller_;
  std::unique_ptr<SimLink> link_;
  std::unique_ptr<Timer> deliveryTimer_;
  ChunkHandler handler_;
  bool open_ = false;
  bool plugged_ = true;
  int baud_ = 57600;
  int readSize_ = 67;
  std::string name_;
  std::size_t framesSent_ = 0;
  // Bytes that have reached the port since it was opened (read or not), and
  // how many of them were handed on.
  std::uint64_t arrived_ = 0;
  std::uint64_t delivered_ = 0;
  std::uint64_t chunkPosition_ = 0;
  WriteMark lastWrite_;
  std::uint64_t openings_ = 0;
  struct Stray {
    std::uint8_t afterCode;
    std::vector<std::uint8_t> frame;
  };
  std::vector<Stray> strays_;
  std::vector<std::uint8_t> lostCodes_;

  struct Pending {
    std::int64_t dueUs;
    std::vector<std::uint8_t> bytes;
  };
  std::deque<Pending> pending_;
};

}  // namespace ktr
