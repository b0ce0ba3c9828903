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
  std::uint64_t framesSent = 0;       // every transmission, probes and retransmissions included
  std::uint64_t framesReceived = 0;   // accepted frames and HID reports
  std::uint64_t chunksRejected = 0;   // serial chunks that failed the frame check
  std::uint64_t probesSent = 0;       // search and connect-check probes
  std::uint64_t retransmissions = 0;  // repeated sends of a waiting request
  std::uint64_t requestsTimedOut = 0; // requests that stayed unanswered
  std::uint64_t pollsUnanswered = 0;  // status polls followed by the next one with no message between
  TimingStats pollPeriod;             // time between consecutive status polls
  TimingStats roundTrip;              // from a transmission to the next received message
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
  void RequestTimedOut();
  void Reset();

  LinkHealth Snapshot() const;

 private:
  LinkHealth counts_;
  RollingStats pollPeriod_;
  RollingStats roundTrip_;
  std::int64_t lastPollUs_ = -1;
  std::int64_t lastSendUs_ = -1;  // transmission still waiting for a message
  bool pollOutstanding_ = false;  // a poll went out and no message came since
};

}  // namespace ktr
