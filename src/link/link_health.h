#pragma once
// Live counters and timings of the link, shown in the connection window so a
// user with a noisy line can see why the link struggles.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ktr {

// Last, mean, minimum and maximum of the most recent samples (milliseconds).
struct TimingStats {
  std::size_t samples = 0;  // how many samples the figures below cover
  double lastMs = 0;
  double meanMs = 0;
  double minMs = 0;
  double maxMs = 0;
};

struct LinkHealth {
  std::uint64_t framesSent = 0;        // every transmission, probes and retransmissions included
  std::uint64_t framesReceived = 0;    // accepted frames and HID reports
  std::uint64_t chunksRejected = 0;    // pieces of the serial stream that were no frame
  std::uint64_t bytesSkipped = 0;      // bytes in those pieces
  std::uint64_t framesRejected = 0;    // frames that failed their check or stayed incomplete
  std::uint64_t repliesUnmatched = 0;  // messages that answered no request in flight
  std::uint64_t pollsSkipped = 0;      // poll ticks that found the link busy
  std::uint64_t pollsUnanswered = 0;   // polls and unconfirmed codes without a reply
  std::uint64_t requestsRefused = 0;   // requests refused: no link, queue full, too long
  std::uint64_t probesSent = 0;        // search and connect-check probes
  std::uint64_t retransmissions = 0;   // repeated sends of a waiting request
  std::uint64_t requestsTimedOut = 0;  // requests that stayed unanswered
  TimingStats pollPeriod;              // time between consecutive status polls
  TimingStats roundTrip;               // from a transmission to the next received message
};

// A fixed-size window of samples with their summary.
class RollingStats {
 public:
  explicit RollingStats(std::size_t capacity = 100);
  void add(double ms);
  void clear();
  TimingStats stats() const;

 private:
  std::vector<double> ring_;
  std::size_t capacity_;
  std::size_t next_ = 0;
  double last_ = 0;
};

// Collects the figures; the connection manager feeds it with times in
// microseconds from its clock.
class LinkHealthMeter {
 public:
  explicit LinkHealthMeter(std::size_t window = 100);

  void FrameSent(std::int64_t nowUs);
  void ProbeSent(std::int64_t nowUs);
  void Retransmitted(std::int64_t nowUs);
  void PollSent(std::int64_t nowUs);
  // Polling paused: the next poll starts a new period measurement.
  void PollPaused();
  void MessageReceived(std::int64_t nowUs);
  void ChunkRejected();
  // A piece of the serial stream that was no frame; `badFrame` when it began
  // a frame that failed its check or stayed incomplete.
  void BytesRejected(std::size_t bytes, bool badFrame);
  void ReplyUnmatched() { ++counts_.repliesUnmatched; }
  void PollSkipped() { ++counts_.pollsSkipped; }
  void PollUnanswered() { ++counts_.pollsUnanswered; }
  void RequestRefused() { ++counts_.requestsRefused; }
  void RequestTimedOut();
  void Reset();

  LinkHealth Snapshot() const;

 private:
  LinkHealth counts_;
  RollingStats pollPeriod_;
  RollingStats roundTrip_;
  std::int64_t lastPollUs_ = -1;
  std::int64_t lastSendUs_ = -1;  // transmission still waiting for a message
};

}  // namespace ktr
