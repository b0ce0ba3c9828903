#pragma once
// The serial port the connection manager sees: the machine's real ports, or,
// when the user picks "Symulator", the in-process virtual controller. The
// manager needs no notion of a simulator; it simply sees a port list with one
// entry that always answers.

#include "link/serial_port.h"

namespace ktr {

class SerialPortSwitch : public SerialPort {
 public:
  SerialPortSwitch(SerialPort& real, SerialPort& simulated);

  // Closes whichever port is open before switching.
  void setSimulated(bool simulated);
  bool simulated() const { return simulated_; }

  std::vector<std::string> listPorts() override { return active().listPorts(); }
  bool open(const std::string& name, int baud) override { return active().open(name, baud); }
  void close() override { active().close(); }
  bool isOpen() const override { return active().isOpen(); }
  void send(const std::uint8_t* data, std::size_t length) override { active().send(data, length); }
  void setReadSize(int size) override;
  void setChunkHandler(ChunkHandler handler) override;

 private:
  SerialPort& active() const { return simulated_ ? simulated_port_ : real_; }

  SerialPort& real_;
  SerialPort& simulated_port_;
  bool simulated_ = false;
  ChunkHandler handler_;
};

}  // namespace ktr
