/*
 * Keeps event counters and two sliding windows of timings, poll period and round trip; -1 in the
 * last-poll and last-send times means no measurement is open, and Snapshot copies the counters and
 * summarises both windows.
 */
#include "link/link_health.h"

#include <algorithm>

namespace ktr {

// At least one slot, so the modulo in add never divides by zero.
RollingStats::RollingStats(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {
  ring_.reserve(capacity_);
}

void RollingStats::add(double ms) {
  // The ring fills up first, then overwrites the oldest: with capacity 3, a fourth sample replaces
  // the first and next_ becomes 1.
  if (ring_.size() < capacity_) {
    ring_.push_back(ms);
  } else {
    ring_[next_] = ms;
  }
  next_ = (next_ + 1) % capacity_;
  last_ = ms;
}

void RollingStats::clear() {
  ring_.clear();
  next_ = 0;
  last_ = 0;
}

TimingStats RollingStats::stats() const {
  TimingStats s;
  if (ring_.empty()) return s;
  s.samples = ring_.size();
  // Ring order does not show the newest sample, so it is kept apart.
  s.lastMs = last_;
  s.minMs = ring_.front();
  s.maxMs = ring_.front();
  double sum = 0;
  for (double v : ring_) {
    sum += v;
    s.minMs = std::min(s.minMs, v);
    s.maxMs = std::max(s.maxMs, v);
  }
  s.meanMs = sum / double(ring_.size());
  return s;
}

LinkHealthMeter::LinkHealthMeter(std::size_t window) : pollPeriod_(window), roundTrip_(window) {}

void LinkHealthMeter::FrameSent(std::int64_t nowUs) {
  ++counts_.framesSent;
  // Round trips are timed from the latest transmission: a controller answers
  // the last request it heard.
  lastSendUs_ = nowUs;
}

void LinkHealthMeter::ProbeSent(std::int64_t nowUs) {
  ++counts_.probesSent;
  FrameSent(nowUs);
}

void LinkHealthMeter::Retransmitted(std::int64_t nowUs) {
  ++counts_.retransmissions;
  FrameSent(nowUs);
}

void LinkHealthMeter::PollSent(std::int64_t nowUs) {
  // The first poll after construction, Reset or PollPaused only starts a period: polls at 10000
  // and 12500 µs then give 2.5 ms.
  if (lastPollUs_ >= 0) pollPeriod_.add(double(nowUs - lastPollUs_) / 1000.0);
  lastPollUs_ = nowUs;
  FrameSent(nowUs);
}

void LinkHealthMeter::PollPaused() { lastPollUs_ = -1; }

void LinkHealthMeter::MessageReceived(std::int64_t nowUs) {
  ++counts_.framesReceived;
  if (lastSendUs_ >= 0) {
    roundTrip_.add(double(nowUs - lastSendUs_) / 1000.0);
    // Only the first message after a send is timed.
    lastSendUs_ = -1;
  }
}

void LinkHealthMeter::ChunkRejected() { ++counts_.chunksRejected; }

void LinkHealthMeter::BytesRejected(std::size_t bytes, bool badFrame) {
  ++counts_.chunksRejected;
  counts_.bytesSkipped += bytes;
  if (badFrame) ++counts_.framesRejected;
}

void LinkHealthMeter::RequestTimedOut() { ++counts_.requestsTimedOut; }

void LinkHealthMeter::Reset() {
  counts_ = {};
  pollPeriod_.clear();
  roundTrip_.clear();
  lastPollUs_ = -1;
  lastSendUs_ = -1;
}

LinkHealth LinkHealthMeter::Snapshot() const {
  LinkHealth h = counts_;
  h.pollPeriod = pollPeriod_.stats();
  h.roundTrip = roundTrip_.stats();
  return h;
}

}  // namespace ktr
