#include "link/qt/qt_serial_port.h"

#include <sys/ioctl.h>

#include <QSerialPortInfo>
#include <QTimer>
#include <algorithm>

namespace ktr {

QtSerialPort::QtSerialPort() {
  clock_.start();
  gapTimer_.setTimerType(Qt::PreciseTimer);
  gapTimer_.setSingleShot(true);
  reader_.setHandler([this](const std::uint8_t* data, std::size_t length) {
    if (handler_ && port_.isOpen()) handler_(data, length);
  });
  QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] { OnReadyRead(); });
  QObject::connect(&port_, &QSerialPort::errorOccurred, &port_, [this](QSerialPort::SerialPortError e) { OnError(e); });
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
  lastWrite_ = {};
  closing_ = false;
  ++openGeneration_;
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
  // Counted before the write: a controller on the same machine (or a fast
  // one) can answer while the write is still being handed over, and its
  // reply must never count as something that came before the request.
  const std::uint64_t before =
      reader_.fed() + std::uint64_t(std::max<qint64>(port_.bytesAvailable(), 0)) + WaitingBytes();
  if (port_.write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length)) return;
  // Handed to the system now rather than at the next turn of the event loop.
  port_.flush();
  ++lastWrite_.writes;
  lastWrite_.received = before;
}

std::uint64_t QtSerialPort::WaitingBytes() const {
  int waiting = 0;
  if (!port_.isOpen() || ::ioctl(int(port_.handle()), FIONREAD, &waiting) != 0 || waiting <= 0) return 0;
  return std::uint64_t(waiting);
}

void QtSerialPort::setReadSize(int size) { reader_.setReadSize(size); }

void QtSerialPort::setChunkHandler(ChunkHandler handler) { handler_ = std::move(handler); }

void QtSerialPort::OnReadyRead() {
  const QByteArray bytes = port_.readAll();
  if (bytes.isEmpty()) return;
  std::int64_t now = NowUs();
  // Bytes taken after the gap would have ended the read may still have
  // arrived well within it while this thread was busy; nothing says when, so
  // they count as arrived just in time. A read ends by the gap only in
  // OnGapTimer, once the port has nothing more waiting.
  if (const auto deadline = reader_.gapDeadlineUs(); deadline && now >= *deadline) now = *deadline - 1;
  reader_.feed(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()), now);
  ArmGapTimer();
}

bool QtSerialPort::PullWaitingBytes() {
  if (!port_.isOpen()) return false;
  int waiting = 0;
  if (::ioctl(int(port_.handle()), FIONREAD, &waiting) != 0 || waiting <= 0) return false;
  // Reads them now (readyRead is emitted from inside), rather than when the
  // event loop gets to the port's notifier.
  port_.waitForReadyRead(0);
  return true;
}

void QtSerialPort::OnGapTimer() {
  // An incomplete read is ended by the gap only when no further byte waits.
  // Bounded: a port that keeps a byte count but fails its reads is closed
  // by its error, not waited for here.
  for (int i = 0; i < 8 && PullWaitingBytes(); ++i) {
  }
  if (port_.bytesAvailable() > 0) OnReadyRead();
  reader_.poll(NowUs());
  ArmGapTimer();
}

void QtSerialPort::ArmGapTimer() {
  const auto deadline = reader_.gapDeadlineUs();
  if (!deadline) {
    gapTimer_.stop();
    return;
  }
  const std::int64_t leftUs = *deadline - NowUs();
  // Rounded up: firing a little late only lengthens the gap, early would
  // re-arm for nothing.
  gapTimer_.start(int(std::max<std::int64_t>(0, (leftUs + 999) / 1000)));
}

void QtSerialPort::OnError(QSerialPort::SerialPortError error) {
  // A time-out only says a wait ended, and an unsupported operation is a
  // control line the device does not have (a pseudo-terminal has no DTR or
  // RTS). Anything else (a pulled adapter, a hung-up terminal, a failing
  // read or write) leaves a port that would report the same error again on
  // every turn of the event loop. Closed from the event loop, not from inside
  // QSerialPort's own read.
  if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError ||
      error == QSerialPort::UnsupportedOperationError)
    return;
  ++errorsSeen_;
  if (!port_.isOpen() || closing_) return;
  closing_ = true;
  // The gap timer would only try the failing port again.
  gapTimer_.stop();
  // Only the port that failed: it may have been closed and opened again
  // before this runs.
  QTimer::singleShot(0, &port_, [this, generation = openGeneration_] {
    if (generation != openGeneration_) return;
    closing_ = false;
    if (port_.isOpen()) close();
  });
}

}  // namespace ktr
