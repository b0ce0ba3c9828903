#pragma once
// The serial port as the connection manager sees it. Implemented over
// QSerialPort in link/qt and by in-process fakes in tests and the simulator.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ktr {

class SerialPort {
 public:
  // One chunk: the bytes one read delivered (ReadSize reached or a 20 ms gap).
  using ChunkHandler = std::function<void(const std::uint8_t* data, std::size_t length)>;

  virtual ~SerialPort() = default;
  // Names of the machine's serial ports, in the order the system lists them.
  virtual std::vector<std::string> listPorts() = 0;
  // 8N1, no flow control. Refuses (false) while open.
  virtual bool open(const std::string& name, int baud) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  // Only while open; 256 bytes or more, or no bytes, are not sent.
  virtual void send(const std::uint8_t* data, std::size_t length) = 0;
  // A read completes at this many bytes (1..4096); 67 after every open.
  virtual void setReadSize(int size) = 0;
  virtual void setChunkHandler(ChunkHandler handler) = 0;
};

}  // namespace ktr
