#pragma once
// The machine's serial ports over QSerialPort. Reads are cut into chunks by
// the link's ChunkReader (ReadSize bytes or a 20 ms pause), with a precise
// timer for the pause; chunks are delivered on the thread that owns the port,
// the main thread.
//
// The main thread may be busy when bytes arrive, so their arrival time is
// not known exactly: a read is ended by the pause only when the port has no
// further bytes waiting. Any port error but a time-out (adapter pulled, the
// other end of a terminal closed) closes the port at once; the connection
// check then sees it closed.

#include <QElapsedTimer>
#include <QSerialPort>
#include <QTimer>

#include "link/chunk_reader.h"
#include "link/serial_port.h"

namespace ktr {

class QtSerialPort : public SerialPort {
 public:
  QtSerialPort();
  ~QtSerialPort() override;
  QtSerialPort(const QtSerialPort&) = delete;
  QtSerialPort& operator=(const QtSerialPort&) = delete;

  // Device paths (/dev/ttyUSB0 ...), as the user would type them.
  std::vector<std::string> listPorts() override;
  // Accepts any device path, also ones the system does not list (a pty, a
  // /dev/serial/by-id link).
  bool open(const std::string& name, int baud) override;
  void close() override;
  bool isOpen() const override;
  void send(const std::uint8_t* data, std::size_t length) override;
  void setReadSize(int size) override;
  void setChunkHandler(ChunkHandler handler) override;
  std::optional<WriteMark> lastWrite() const override { return lastWrite_; }
  std::optional<std::uint64_t> chunkPosition() const override { return reader_.chunkPosition(); }

  // Errors that closed or would have closed the port since construction
  // (time-outs are not errors here).
  int errorsSeen() const { return errorsSeen_; }
  // Bytes of the read in progress, not yet delivered.
  std::size_t pendingBytes() const { return reader_.pending(); }

 private:
  void OnReadyRead();
  void OnGapTimer();
  void ArmGapTimer();
  void OnError(QSerialPort::SerialPortError error);
  // Takes into the reader what the system holds for the port but Qt has not
  // read yet; true when there was something.
  bool PullWaitingBytes();
  // Bytes the system holds for the port that nobody has read yet.
  std::uint64_t WaitingBytes() const;
  std::int64_t NowUs() const { return clock_.nsecsElapsed() / 1000; }

  QSerialPort port_;
  QTimer gapTimer_;
  QElapsedTimer clock_;
  ChunkReader reader_;
  ChunkHandler handler_;
  WriteMark lastWrite_;
  int errorsSeen_ = 0;
  bool closing_ = false;
  unsigned openGeneration_ = 0;
};

}  // namespace ktr
