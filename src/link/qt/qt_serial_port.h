#pragma once
// The machine's serial ports over QSerialPort. Reads are cut into chunks by
// the link's ChunkReader (ReadSize bytes or a 20 ms pause), with a precise
// timer for the pause; chunks are delivered on the thread that owns the port,
// the main thread.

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

 private:
  void OnReadyRead();
  void OnGapTimer();
  void ArmGapTimer();
  void OnError(QSerialPort::SerialPortError error);

  QSerialPort port_;
  QTimer gapTimer_;
  QElapsedTimer clock_;
  ChunkReader reader_;
  ChunkHandler handler_;
};

}  // namespace ktr
