#include "sim/sim_link.h"

#include <charconv>

#include "link/link_frame.h"

namespace ktr {

namespace {
bool ParseInt(const std::string& text, int* out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc() && ptr == end;
}
}  // namespace

bool LinkFaults::add(const std::string& text) {
  const auto eq = text.find('=');
  const std::string name = text.substr(0, eq);
  const std::string arg = eq == std::string::npos ? std::string() : text.substr(eq + 1);
  int n = 0;
  if (eq == std::string::npos) {
    if (name == "none") return true;
    if (name == "no-reply") return noReply = true;
    if (name == "drop-first") return dropFirstReply = true;
    if (name == "bad-checksum") return corruptChecksum = true;
    if (name == "split") return splitReply = true;
    return false;
  }
  if (!ParseInt(arg, &n) || n < 0) return false;
  if (name == "silent-after") {
    silentAfter = n;
    return true;
  }
  if (name == "baud" && n > 0) {
    onlyBaud = n;
    return true;
  }
  return false;
}

SimLink::SimLink(VirtualController& controller, TimerFactory& timers, const Clock& clock, LinkFaults faults)
    : controller_(controller), clock_(clock), faults_(faults), pauseTimer_(timers.createTimer()) {
  pauseTimer_->setCallback([this] {
    pauseTimer_->stop();
    if (!queue_.empty()) queue_.front().pauseBeforeMs = 0;
    pump();
  });
  controller_.setUnsolicitedReplyHandler([this](const VirtualController::Message& m) { sendReply(m); });
}

SimLink::~SimLink() { controller_.setUnsolicitedReplyHandler(nullptr); }

void SimLink::setFaults(const LinkFaults& faults) {
  faults_ = faults;
  firstDropped_ = false;
}

void SimLink::receive(const std::uint8_t* data, std::size_t length) {
  // At the wrong line speed the controller sees only noise.
  if (faults_.onlyBaud != 0 && lineBaud_ != 0 && lineBaud_ != faults_.onlyBaud) return;
  for (const auto& request : assembler_.feed(data, length, clock_.nowUs())) {
    ++requests_;
    for (const auto& reply : controller_.handle(request)) sendReply(reply);
  }
}

void SimLink::sendReply(const std::vector<std::uint8_t>& message) {
  if (faults_.noReply) return;
  if (faults_.dropFirstReply && !firstDropped_) {
    firstDropped_ = true;
    return;
  }
  if (faults_.silentAfter >= 0 && sent_ >= std::size_t(faults_.silentAfter)) return;
  ++sent_;
  std::vector<std::uint8_t> frame = BuildFrame(message.data(), message.size());
  if (faults_.corruptChecksum) frame.back() ^= 0x5A;
  if (faults_.splitReply && frame.size() >= 2) {
    const std::size_t half = frame.size() / 2;
    enqueue({frame.begin(), frame.begin() + std::ptrdiff_t(half)}, 0);
    enqueue({frame.begin() + std::ptrdiff_t(half), frame.end()}, LinkFaults::kSplitPauseMs);
  } else {
    enqueue(std::move(frame), 0);
  }
}

void SimLink::enqueue(std::vector<std::uint8_t> bytes, int pauseBeforeMs) {
  queue_.push_back({std::move(bytes), pauseBeforeMs});
  pump();
}

void SimLink::pump() {
  // Bursts leave in order; one that must wait for a pause holds back the rest,
  // as on a real line.
  while (!queue_.empty()) {
    Burst& b = queue_.front();
    if (b.pauseBeforeMs > 0) {
      if (!pauseTimer_->isActive()) {
        pauseTimer_->setInterval(b.pauseBeforeMs);
        pauseTimer_->start();
      }
      return;
    }
    std::vector<std::uint8_t> bytes = std::move(b.bytes);
    queue_.pop_front();
    if (writer_) writer_(bytes);
  }
}

}  // namespace ktr
