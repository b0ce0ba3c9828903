#include "link/qt/qt_serial_port.h"

#include <QSerialPortInfo>

namespace ktr {

QtSerialPort::QtSerialPort() {
  clock_.start();
  gapTimer_.setTimerType(Qt::PreciseTimer);
  gapTimer_.setSingleShot(true);
  reader_.setHandler([this](const std::uint8_t* data, std::size_t length) {
    if (handler_ && port_.isOpen()) handler_(data, length);
  });
  QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] { OnReadyRead(); });
  QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                   [this](QSerialPort::SerialPortError e) { OnError(e); });
  QObject::connect(&gapTimer_, &QTimer::timeout, &gapTimer_, [this] { OnGapTimer(); });
}

QtSerialPort::~QtSerialPort() {
  handler_ = {};
  if (port_.isOpen()) port_.close();
}

std::vector<std::string> QtSerialPort::listPorts() {
  std::vector<std::string> names;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    names.push_back(info.systemLocation().toStdString());
  }
  return names;
}

bool QtSerialPort::open(const std::string& name, int baud) {
  if (port_.isOpen() || name.empty()) return false;
  // A name with a slash is used as the device path as it stands.
  port_.setPortName(QString::fromStdString(name));
  port_.setBaudRate(baud);
  port_.setDataBits(QSerialPort::Data8);
  port_.setParity(QSerialPort::NoParity);
  port_.setStopBits(QSerialPort::OneStop);
  port_.setFlowControl(QSerialPort::NoFlowControl);
  reader_.reset();
  reader_.setReadSize(ChunkReader::kDefaultReadSize);
  if (!port_.open(QIODevice::ReadWrite)) return false;
  port_.setDataTerminalReady(true);
  port_.setRequestToSend(true);
  return true;
}

void QtSerialPort::close() {
  gapTimer_.stop();
  reader_.reset();
  if (port_.isOpen()) port_.close();
}

bool QtSerialPort::isOpen() const { return port_.isOpen(); }

void QtSerialPort::send(const std::uint8_t* data, std::size_t length) {
  if (!port_.isOpen() || data == nullptr || length == 0 || length >= 256) return;
  // One frame in flight at a time: a frame sent while the previous one still
  // waits to go out is dropped, and the request retransmission covers it.
  // This keeps a slow line from piling up stale polls.
  if (port_.bytesToWrite() > 0) return;
  port_.write(reinterpret_cast<const char*>(data), qint64(length));
}

void QtSerialPort::setReadSize(int size) { reader_.setReadSize(size); }

void QtSerialPort::setChunkHandler(ChunkHandler handler) { handler_ = std::move(handler); }

void QtSerialPort::OnReadyRead() {
  const QByteArray bytes = port_.readAll();
  if (bytes.isEmpty()) return;
  reader_.feed(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()),
               clock_.nsecsElapsed() / 1000);
  ArmGapTimer();
}

void QtSerialPort::OnGapTimer() {
  reader_.poll(clock_.nsecsElapsed() / 1000);
  ArmGapTimer();
}

void QtSerialPort::ArmGapTimer() {
  const auto deadline = reader_.gapDeadlineUs();
  if (!deadline) {
    gapTimer_.stop();
    return;
  }
  const std::int64_t leftUs = *deadline - clock_.nsecsElapsed() / 1000;
  // Rounded up: firing a little late only lengthens the gap, early would
  // re-arm for nothing.
  gapTimer_.start(int(std::max<std::int64_t>(0, (leftUs + 999) / 1000)));
}

void QtSerialPort::OnError(QSerialPort::SerialPortError error) {
  // A device that disappears (adapter unplugged) fails its reads; close it so
  // the connection check sees the port gone.
  if (error == QSerialPort::ResourceError && port_.isOpen()) close();
}

}  // namespace ktr
