#include "sim/sim_serial_port.h"

#include <algorithm>
#include <stdexcept>

#include "link/link_frame.h"

namespace ktr {

SimSerialPort::SimSerialPort(TimerFactory& timers, const Clock& clock, SimSerialPortOptions options)
    : clock_(clock), options_(std::move(options)) {
  controller_ = std::make_unique<VirtualController>(timers, clock, options_.controller);
  link_ = std::make_unique<SimLink>(*controller_, timers, clock, options_.faults);
  link_->setWriter([this](const std::vector<std::uint8_t>& bytes) { arrive(bytes); });
  deliveryTimer_ = timers.createTimer();
  deliveryTimer_->setCallback([this] { deliverDue(); });
}

SimSerialPort::~SimSerialPort() = default;

SimSerialPortOptions SimSerialPortOptions::WithFaults(const std::string& faults) {
  SimSerialPortOptions o;
  const auto parsed = LinkFaults::Parse(faults);
  if (!parsed) throw std::invalid_argument("bad link fault list: " + faults);
  o.faults = *parsed;
  return o;
}

void SimSerialPort::unplug() {
  plugged_ = false;
  link_->dropPending();
  close();
}

void SimSerialPort::replug() { plugged_ = true; }

bool SimSerialPort::open(const std::string& name, int baud) {
  if (open_ || !plugged_) return false;
  if (std::find(options_.ports.begin(), options_.ports.end(), name) == options_.ports.end()) return false;
  name_ = name;
  baud_ = baud;
  readSize_ = 67;
  link_->setLineBaud(baud);
  arrived_ = delivered_ = 0;
  lastWrite_ = {};
  ++openings_;
  open_ = true;
  return true;
}

void SimSerialPort::close() {
  if (!open_) return;
  open_ = false;
  pending_.clear();
  deliveryTimer_->stop();
}

void SimSerialPort::send(const std::uint8_t* data, std::size_t length) {
  if (!open_ || data == nullptr || length == 0 || length >= 256) return;
  ++framesSent_;
  ++lastWrite_.writes;
  lastWrite_.received = arrived_;
  if (length > 2) {
    const auto lost = std::find(lostCodes_.begin(), lostCodes_.end(), data[2]);
    if (lost != lostCodes_.end()) {
      lostCodes_.erase(lost);
      return;
    }
  }
  link_->receive(data, length);
}

void SimSerialPort::setReadSize(int size) { readSize_ = std::clamp(size, 1, 4096); }

void SimSerialPort::strayAfterReply(std::uint8_t replyCode, std::vector<std::uint8_t> message) {
  strays_.push_back({replyCode, BuildFrame(message.data(), message.size())});
}

void SimSerialPort::arrive(const std::vector<std::uint8_t>& bytes) {
  if (!open_) return;
  std::vector<std::uint8_t> burst = bytes;
  // A reply is a whole frame: its code is the third byte.
  for (auto it = strays_.begin(); it != strays_.end(); ++it) {
    if (burst.size() > 2 && burst[0] == kFrameStart && burst[2] == it->afterCode) {
      burst.insert(burst.end(), it->frame.begin(), it->frame.end());
      strays_.erase(it);
      break;
    }
  }
  pending_.push_back({clock_.nowUs() + std::int64_t(options_.replyDelayMs) * 1000, std::move(burst)});
  if (!deliveryTimer_->isActive()) {
    deliveryTimer_->setInterval(std::max(options_.replyDelayMs, 0));
    deliveryTimer_->start();
  }
}

void SimSerialPort::deliverDue() {
  deliveryTimer_->stop();
  const std::int64_t now = clock_.nowUs();
  // Everything due has reached the port at once, before any of it is read:
  // a request sent while the first piece is handled comes after all of it.
  std::vector<std::vector<std::uint8_t>> bursts;
  while (!pending_.empty() && pending_.front().dueUs <= now) {
    arrived_ += pending_.front().bytes.size();
    bursts.push_back(std::move(pending_.front().bytes));
    pending_.pop_front();
  }
  // A handler that closes the port (and perhaps opens it again) ends the
  // delivery: what was on its way belongs to the closed line.
  const std::uint64_t opening = openings_;
  for (const auto& bytes : bursts) {
    // Bytes that arrive in one burst are read ReadSize at a time.
    for (std::size_t pos = 0; pos < bytes.size() && open_ && opening == openings_;) {
      const std::size_t n = std::min(bytes.size() - pos, std::size_t(readSize_));
      chunkPosition_ = delivered_;
      delivered_ += n;
      if (handler_) handler_(bytes.data() + pos, n);
      pos += n;
    }
  }
  if (open_ && !pending_.empty()) {
    const std::int64_t waitUs = pending_.front().dueUs - now;
    deliveryTimer_->setInterval(int(std::max<std::int64_t>((waitUs + 999) / 1000, 0)));
    deliveryTimer_->start();
  }
}

}  // namespace ktr
