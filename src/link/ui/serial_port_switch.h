#pragma once
// The serial port the connection manager sees: the machine's real ports, or,
// when the user picks "Symulator", the in-process virtual controller. The
// manager needs no notion of a simulator: the port list stays the machine's
// (the simulator is a transport of its own, never a port in that list), and
// while the simulator is chosen opening any name opens the simulator.

#include "link/serial_port.h"

namespace ktr {

class ConnectionManager;

class SerialPortSwitch : public SerialPort {
 public:
  SerialPortSwitch(SerialPort& real, SerialPort& simulated);

  // Closes whichever port is open before switching.
  void setSimulated(bool simulated);
  bool simulated() const { return simulated_; }

  std::vector<std::string> listPorts() override { return real_.listPorts(); }
  bool open(const std::string& name, int baud) override;
  void close() override { active().close(); }
  bool isOpen() const override { return active().isOpen(); }
  void send(const std::uint8_t* data, std::size_t length) override { active().send(data, length); }
  void setReadSize(int size) override;
  void setChunkHandler(ChunkHandler handler) override;
  std::optional<WriteMark> lastWrite() const override { return active().lastWrite(); }
  std::optional<std::uint64_t> chunkPosition() const override { return active().chunkPosition(); }

 private:
  SerialPort& active() const { return simulated_ ? simulated_port_ : real_; }

  SerialPort& real_;
  SerialPort& simulated_port_;
  bool simulated_ = false;
  ChunkHandler handler_;
};

// RS485 is chosen with the machine's real ports and no port is selected:
// there is nothing to open.
bool SerialWithoutPort(const ConnectionManager& manager, const SerialPortSwitch& ports);

}  // namespace ktr
