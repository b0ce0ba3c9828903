#pragma once
// The serial port as the connection manager sees it. Implemented over
// QSerialPort in link/qt and by in-process fakes in tests and the simulator.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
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

  // The order of what was written against what was read, so a reply can be
  // told from a frame that was on its way before the request left. Positions
  // count the bytes received since the port was opened.
  struct WriteMark {
    std::uint64_t writes = 0;    // writes that went out since the port was opened
    std::uint64_t received = 0;  // bytes that had reached the port, read or not, when the latest one went out
  };
  // The latest write that went out; a send the port dropped does not count.
  // nullopt from a port that hands on every byte the moment it arrives and
  // never drops a send: its user's own count of bytes is then exact.
  virtual std::optional<WriteMark> lastWrite() const { return std::nullopt; }
  // While a chunk is handed on: the position of its first byte.
  virtual std::optional<std::uint64_t> chunkPosition() const { return std::nullopt; }
};

}  // namespace ktr
