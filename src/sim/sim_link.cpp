/*
 * Stands between the byte line and the virtual controller. receive assembles request frames and
 * hands each to the responder or the controller; sendReply frames each reply, applies the
 * configured line faults and queues it. pump writes the due bursts in order and arms a timer for
 * the next one. Faults come from a comma list parsed by LinkFaults, and a seeded generator makes
 * the random ones repeatable. Each step can write one JSON line to the log.
 */
#include "sim/sim_link.h"

#include <algorithm>
#include <cstdio>

#include "link/link_frame.h"
#include "util/text_parse.h"

namespace ktr {

namespace {
bool ParseInt(const std::string& text, int* out) {
  const std::optional<int> v = ParseInteger<int>(text);
  if (v) *out = *v;
  return v.has_value();
}

bool ParseU64(const std::string& text, std::uint64_t* out) {
  const std::optional<std::uint64_t> v = ParseInteger<std::uint64_t>(text, kDigitsOnly);
  if (v) *out = *v;
  return v.has_value();
}

// A probability: a plain decimal 0..1 ("0.25", "1", ".5").
bool ParseProbability(const std::string& text, double* out) {
  // Only digits and at most one dot: "0.25" gives 0.25 and "1." gives 1, while "1.5" is refused as
  // above 1.
  if (text.empty() || text.size() > 20) return false;
  std::size_t dots = 0;
  for (char c : text) {
    if (c == '.')
      ++dots;
    else if (c < '0' || c > '9')
      return false;
  }
  if (dots > 1 || text == ".") return false;
  // Parsed by hand: strtod would follow the process locale's decimal point.
  double value = 0.0, scale = 1.0;
  bool fraction = false;
  for (char c : text) {
    if (c == '.') {
      fraction = true;
      continue;
    }
    if (fraction) {
      scale /= 10.0;
      value += (c - '0') * scale;
    } else {
      value = value * 10.0 + (c - '0');
    }
  }
  if (value > 1.0) return false;
  *out = value;
  return true;
}

void AppendHex(std::string& out, const std::uint8_t* bytes, std::size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < n; ++i) {
    // Two lowercase hex digits per byte, high nibble first.
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0x0F];
  }
}

void AppendJsonString(std::string& out, const std::string& text) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
      out += buf;
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + ", " + b; }
}  // namespace

// A name without '=' is a flag, so "split" alone is the fixed halfway split and "split=p" a
// probability. Numeric arguments must be non-negative, baud above 0 and delay at most 60000 ms;
// any other name fails.
bool LinkFaults::add(const std::string& text) {
  const auto eq = text.find('=');
  const std::string name = text.substr(0, eq);
  const std::string arg = eq == std::string::npos ? std::string() : text.substr(eq + 1);
  int n = 0;
  if (eq == std::string::npos) {
    if (name == "none") return true;
    // The assignment yields true, so the flag is set and success returned in one step.
    if (name == "no-reply") return noReply = true;
    if (name == "drop-first") return dropFirstReply = true;
    if (name == "bad-checksum") return corruptChecksum = true;
    if (name == "split") return splitReply = true;
    return false;
  }
  double* probability = name == "drop"      ? &dropP
                        : name == "corrupt" ? &corruptP
                        : name == "split"   ? &splitP
                        : name == "dup"     ? &dupP
                        : name == "stray"   ? &strayP
                                            : nullptr;
  if (probability != nullptr) return ParseProbability(arg, probability);
  if (name == "seed") return ParseU64(arg, &seed);
  if (!ParseInt(arg, &n) || n < 0) return false;
  if (name == "silent-after") {
    silentAfter = n;
    return true;
  }
  if (name == "baud" && n > 0) {
    onlyBaud = n;
    return true;
  }
  if (name == "delay" && n <= 60'000) {
    delayMs = n;
    return true;
  }
  return false;
}

// Stops at the first item add refuses and reports it; items before it stay applied. An empty item
// is refused, so an empty list fails.
bool LinkFaults::addList(const std::string& list, std::string* badItem) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!add(item)) {
      if (badItem != nullptr) *badItem = item;
      return false;
    }
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

std::optional<LinkFaults> LinkFaults::Parse(const std::string& list) {
  LinkFaults f;
  if (!f.addList(list)) return std::nullopt;
  return f;
}

SimLink::SimLink(VirtualController& controller, TimerFactory& timers, const Clock& clock, LinkFaults faults)
    : controller_(controller), clock_(clock), faults_(faults), rng_(faults.seed), pauseTimer_(timers.createTimer()) {
  // Used as a one-shot: it stops itself and then sends whatever is due.
  pauseTimer_->setCallback([this] {
    pauseTimer_->stop();
    pump();
  });
  // Replies the controller sends on its own take the same fault path as answers.
  controller_.setUnsolicitedReplyHandler([this](const VirtualController::Message& m) { sendReply(m); });
}

SimLink::~SimLink() { controller_.setUnsolicitedReplyHandler(nullptr); }

// Restarts the random sequence and lets drop-first drop again.
void SimLink::setFaults(const LinkFaults& faults) {
  faults_ = faults;
  firstDropped_ = false;
  rng_.seed(faults.seed);
}

// Shifts the draw right by 11 bits and divides by 2^53; for a 64-bit draw the result is in [0, 1).
double SimLink::chance() { return double(rng_() >> 11) * (1.0 / 9007199254740992.0); }

// Returns 0..n-1; n of 0 or 1 gives 0 without a draw.
int SimLink::below(int n) { return n <= 1 ? 0 : int(rng_() % std::uint64_t(n)); }

void SimLink::receive(const std::uint8_t* data, std::size_t length) {
  // At the wrong line speed the controller sees only noise.
  if (faults_.onlyBaud != 0 && lineBaud_ != 0 && lineBaud_ != faults_.onlyBaud) {
    if (log_) writeLog("in", data, length, "not understood at " + std::to_string(lineBaud_) + " baud");
    return;
  }
  // One read can complete several requests; each is answered in order before the next.
  for (const auto& request : assembler_.feed(data, length, clock_.nowUs())) {
    ++requests_;
    if (log_) {
      const std::vector<std::uint8_t> frame = BuildFrame(request.data(), request.size());
      writeLog("in", frame.data(), frame.size(), "");
    }
    // A set responder replaces the controller for every request.
    for (const auto& reply : responder_ ? responder_(request.data(), request.size()) : controller_.handle(request))
      sendReply(reply);
  }
}

void SimLink::sendReply(const std::vector<std::uint8_t>& message) {
  const std::int64_t now = clock_.nowUs();
  if (faults_.noReply) return;
  if (faults_.dropFirstReply && !firstDropped_) {
    firstDropped_ = true;
    return;
  }
  // sent_ counts only replies past the drop checks, so dropped replies do not count toward
  // silentAfter, and a negative value never silences.
  if (faults_.silentAfter >= 0 && sent_ >= std::size_t(faults_.silentAfter)) return;
  std::vector<std::uint8_t> frame = BuildFrame(message.data(), message.size());
  std::string note;
  if (faults_.delayMs > 0) note = "delay " + std::to_string(faults_.delayMs) + " ms";
  if (faults_.dropP > 0 && chance() < faults_.dropP) {
    ++counts_.dropped;
    if (log_) writeLog("out", frame.data(), frame.size(), Join(note, "dropped"));
    return;
  }
  ++sent_;
  // Flips bits of the last frame byte, the low checksum byte.
  if (faults_.corruptChecksum) frame.back() ^= 0x5A;
  if (faults_.corruptP > 0 && chance() < faults_.corruptP) {
    // A random position and a mask from 1 to 255, so the chosen byte always changes.
    const int at = below(int(frame.size()));
    const std::uint8_t mask = std::uint8_t(1 + below(255));
    frame[std::size_t(at)] ^= mask;
    ++counts_.corrupted;
    note = Join(note, "corrupt byte " + std::to_string(at));
  }
  std::size_t cut = 0;
  int pauseMs = 0;
  if (faults_.splitP > 0 && frame.size() >= 2 && chance() < faults_.splitP) {
    // cut is between 1 and size-1, so both pieces hold bytes; an 8-byte frame is cut after 1 to 7
    // bytes.
    cut = 1 + std::size_t(below(int(frame.size()) - 1));
    pauseMs = below(LinkFaults::kMaxSplitPauseMs + 1);
    ++counts_.split;
  } else if (faults_.splitReply && frame.size() >= 2) {
    cut = frame.size() / 2;
    pauseMs = LinkFaults::kSplitPauseMs;
  }
  if (cut > 0) note = Join(note, "split at " + std::to_string(cut) + ", pause " + std::to_string(pauseMs) + " ms");
  int dupPauseMs = -1;
  if (faults_.dupP > 0 && chance() < faults_.dupP) {
    dupPauseMs = below(LinkFaults::kMaxDupPauseMs + 1);
    ++counts_.duplicated;
  }

  const std::int64_t due = now + std::int64_t(faults_.delayMs) * 1000;
  if (cut > 0) {
    // The first piece logs the whole frame with the note; the second has no log bytes and logs
    // nothing.
    enqueue({frame.begin(), frame.begin() + std::ptrdiff_t(cut)}, due, note, frame);
    enqueue({frame.begin() + std::ptrdiff_t(cut), frame.end()}, due + std::int64_t(pauseMs) * 1000, {}, {});
  } else {
    enqueue(frame, due, note, frame);
  }
  if (dupPauseMs >= 0) {
    // Goes after the last queued burst, which is the second piece when the reply was split.
    const std::int64_t dupDue = (queue_.empty() ? due : queue_.back().dueUs) + std::int64_t(dupPauseMs) * 1000;
    enqueue(frame, dupDue, "duplicate, " + std::to_string(dupPauseMs) + " ms after", frame);
  }
  // Drawn last, so the other faults of a seed stay as they were.
  if (faults_.strayP > 0 && !message.empty() && chance() < faults_.strayP) {
    std::vector<std::uint8_t> stray = message;
    // Keeps the first byte, the message code, inverts the rest and frames it with a valid
    // checksum.
    for (std::size_t i = 1; i < stray.size(); ++i) stray[i] = std::uint8_t(~stray[i]);
    const std::vector<std::uint8_t> strayFrame = BuildFrame(stray.data(), stray.size());
    ++counts_.strays;
    // Due with the burst before it: both reach the master as one.
    enqueue(strayFrame, queue_.empty() ? due : queue_.back().dueUs, "stray frame", strayFrame);
  }
}

void SimLink::enqueue(std::vector<std::uint8_t> bytes, std::int64_t dueUs, std::string logNote,
                      std::vector<std::uint8_t> logBytes) {
  // Bursts leave in order, as on a real line: one that must wait holds back
  // the rest.
  if (!queue_.empty()) dueUs = std::max(dueUs, queue_.back().dueUs);
  queue_.push_back({std::move(bytes), dueUs, std::move(logBytes), std::move(logNote)});
  pump();
}

void SimLink::dropPending() {
  queue_.clear();
  pauseTimer_->stop();
}

void SimLink::pump() {
  while (!queue_.empty()) {
    // Writes every due burst in one call; the first one not yet due arms the timer.
    if (queue_.front().dueUs > clock_.nowUs()) {
      armTimer();
      return;
    }
    Burst b = std::move(queue_.front());
    queue_.pop_front();
    if (log_ && !b.logBytes.empty()) writeLog("out", b.logBytes.data(), b.logBytes.size(), b.logNote);
    if (writer_) writer_(b.bytes);
  }
}

void SimLink::armTimer() {
  // A running timer is left as it is; its callback pumps again, which re-arms for whatever
  // remains.
  if (pauseTimer_->isActive()) return;
  const std::int64_t waitUs = queue_.front().dueUs - clock_.nowUs();
  // Rounded up: a burst may leave a little late, never early.
  pauseTimer_->setInterval(int(std::max<std::int64_t>((waitUs + 999) / 1000, 1)));
  pauseTimer_->start();
}

void SimLink::logEvent(const std::string& note) {
  if (log_) writeLog("event", nullptr, 0, note);
}

void SimLink::writeLog(const char* dir, const std::uint8_t* bytes, std::size_t n, const std::string& note) {
  const std::int64_t us = clock_.nowUs();
  char time[40];
  // Milliseconds with the microseconds as three decimals: 12345678 us gives "12345.678".
  std::snprintf(time, sizeof time, "%lld.%03lld", static_cast<long long>(us / 1000), static_cast<long long>(us % 1000));
  std::string line = "{\"t_ms\":";
  line += time;
  line += ",\"dir\":\"";
  line += dir;
  line += "\",\"hex\":\"";
  if (bytes != nullptr) AppendHex(line, bytes, n);
  line += "\",\"note\":";
  AppendJsonString(line, note);
  line += "}\n";
  *log_ << line;
  // Flushed after every line.
  log_->flush();
}

}  // namespace ktr
