#include "sim/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ktr {

namespace {
int BaudOf(speed_t s) {
  switch (s) {
    case B1200:
      return 1200;
    case B2400:
      return 2400;
    case B4800:
      return 4800;
    case B9600:
      return 9600;
    case B19200:
      return 19200;
    case B38400:
      return 38400;
    case B57600:
      return 57600;
    case B115200:
      return 115200;
    case B230400:
      return 230400;
    case B460800:
      return 460800;
    case B921600:
      return 921600;
    default:
      return 0;
  }
}
}  // namespace

PtyServer::PtyServer(SimLink& link, SimEventLoop& loop) : link_(link), loop_(loop) {
  link_.setWriter([this](const std::vector<std::uint8_t>& bytes) { write(bytes); });
}

PtyServer::~PtyServer() {
  link_.setWriter(nullptr);
  closeTerminal();
}

void PtyServer::closeTerminal() {
  if (slaveKeep_ >= 0) ::close(slaveKeep_);
  if (master_ >= 0) ::close(master_);
  slaveKeep_ = master_ = -1;
}

void PtyServer::setWireTime(bool on, int baud) {
  wireTime_ = on;
  wireBaud_ = baud;
}

int PtyServer::pacingBaud() const {
  if (wireBaud_ > 0) return wireBaud_;
  const int b = lineBaud();
  return b > 0 ? b : 38400;
}

void PtyServer::unplug() {
  if (master_ < 0) return;
  closeTerminal();
  toController_.clear();
  toMaster_.clear();
  link_.dropPending();
  link_.logEvent("unplugged");
}

bool PtyServer::replug() {
  if (master_ >= 0) return true;
  if (!open()) return false;
  link_.logEvent("replugged at " + path_);
  return true;
}

bool PtyServer::open() {
  closeTerminal();
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    error_ = std::string("posix_openpt: ") + std::strerror(errno);
    return false;
  }
  const char* name = ::ptsname(master_);
  if (name == nullptr) {
    error_ = std::string("ptsname: ") + std::strerror(errno);
    return false;
  }
  path_ = name;
  // Holding the other side open keeps the terminal alive between clients;
  // without it the master reports a hang-up whenever no client has it open.
  slaveKeep_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (slaveKeep_ < 0) {
    error_ = "open " + path_ + ": " + std::strerror(errno);
    return false;
  }
  // Raw from the start: no echo of the replies, no line editing, so a client
  // that only opens the device (no settings) still sees the bytes unchanged.
  termios t{};
  if (::tcgetattr(slaveKeep_, &t) == 0) {
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, B38400);
    ::cfsetospeed(&t, B38400);
    ::tcsetattr(slaveKeep_, TCSANOW, &t);
  }
  return true;
}

int PtyServer::lineBaud() const {
  termios t{};
  if (slaveKeep_ < 0 || ::tcgetattr(slaveKeep_, &t) != 0) return 0;
  return BaudOf(::cfgetospeed(&t));
}

bool PtyServer::pollOnce(int maxWaitMs) {
  // The wait ends at the next due timer or paced byte, to the microsecond:
  // at 115200 baud a byte takes 87 us.
  std::int64_t waitNs = std::int64_t(maxWaitMs) * 1'000'000;
  const int timerMs = loop_.msUntilNext();
  if (timerMs >= 0) waitNs = std::min(waitNs, std::int64_t(timerMs) * 1'000'000);
  const std::int64_t now = nowNs();
  for (const auto due : {toController_.nextDueNs(), toMaster_.nextDueNs()})
    if (due) waitNs = std::min(waitNs, std::max<std::int64_t>(*due - now, 0));
  const timespec ts{time_t(waitNs / 1'000'000'000), long(waitNs % 1'000'000'000)};

  if (master_ < 0) {
    // Unplugged: nothing to listen to, the controller's timers still run.
    ::ppoll(nullptr, 0, &ts, nullptr);
    loop_.runDue();
    return true;
  }
  pollfd p{master_, POLLIN, 0};
  const int r = ::ppoll(&p, 1, &ts, nullptr);
  if (r < 0 && errno != EINTR) {
    error_ = std::string("poll: ") + std::strerror(errno);
    return false;
  }
  if (r > 0 && (p.revents & POLLIN)) {
    std::uint8_t buf[4096];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n > 0) {
      link_.setLineBaud(lineBaud());
      if (wireTime_) {
        toController_.push(buf, std::size_t(n), nowNs(), pacingBaud());
      } else {
        link_.receive(buf, std::size_t(n));
      }
    } else if (n < 0 && errno != EAGAIN && errno != EINTR && errno != EIO) {
      error_ = std::string("read: ") + std::strerror(errno);
      return false;
    }
  }
  flushPaced();
  loop_.runDue();
  flushPaced();
  return true;
}

void PtyServer::flushPaced() {
  const std::vector<std::uint8_t> in = toController_.take(nowNs());
  if (!in.empty()) link_.receive(in.data(), in.size());
  const std::vector<std::uint8_t> out = toMaster_.take(nowNs());
  if (!out.empty() && master_ >= 0) {
    const ssize_t n = ::write(master_, out.data(), out.size());
    (void)n;
  }
}

void PtyServer::write(const std::vector<std::uint8_t>& bytes) {
  if (master_ < 0 || bytes.empty()) return;
  if (wireTime_) {
    toMaster_.push(bytes.data(), bytes.size(), nowNs(), pacingBaud());
    flushPaced();
    return;
  }
  // One write per burst, so the reader's 20 ms gap rule sees one piece. A full
  // terminal buffer (nobody reading) loses the reply, as a line would.
  const ssize_t n = ::write(master_, bytes.data(), bytes.size());
  (void)n;
}

}  // namespace ktr
