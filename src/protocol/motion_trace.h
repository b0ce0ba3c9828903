#pragma once
// A short history of the axis' motion for the manual page's chart: actual
// velocity, position and encoder position from every status reply, kept for
// the longest selectable window, in a ring of fixed size so a long session
// never grows memory.
//
//   status reply 10 --> Add() --> ring (newest - 60 s .. newest)
//                                   |
//   live:   Visible() = ring samples within the chosen window of the newest
//   paused: Visible() = the copy taken at Pause(), cut to the chosen window
//
// Recording goes on while paused, so Resume() shows the present at once.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "link/link_api.h"
#include "util/timer.h"

namespace ktr {

struct MotionSample {
  std::int64_t timeUs = 0;
  float velocity = 0;         // user units per second
  float position = 0;         // user units
  float encoderPosition = 0;  // user units
  bool operator==(const MotionSample&) const = default;
};

class MotionTrace {
 public:
  static constexpr int kMinWindowSeconds = 5;
  static constexpr int kMaxWindowSeconds = 60;
  static constexpr int kDefaultWindowSeconds = 10;
  // 60 s of 50 ms polls fit three times over.
  static constexpr std::size_t kDefaultCapacity = 4096;

  explicit MotionTrace(std::size_t capacity = kDefaultCapacity);

  // A sample older than the newest one is dropped: time never runs back.
  void Add(const MotionSample& sample);
  // Takes a status reply (code 10); false for any other or a short message.
  bool AddStatusReply(const std::uint8_t* message, std::size_t length, std::int64_t timeUs);
  void Clear();

  // Clamped to kMinWindowSeconds..kMaxWindowSeconds.
  void SetWindowSeconds(int seconds);
  int windowSeconds() const { return windowSeconds_; }

  void Pause();
  void Resume();
  bool paused() const { return paused_; }

  // The samples the chart shows, oldest first, within the window that ends
  // at the newest of them.
  std::vector<MotionSample> Visible() const;
  // Changes whenever Visible() may have changed (a sample while live,
  // pausing, resuming, the window), so a view redraws only then.
  std::uint64_t version() const { return version_; }
  std::size_t size() const { return count_; }
  std::size_t capacity() const { return ring_.size(); }

 private:
  std::vector<MotionSample> All() const;
  const MotionSample& Newest() const;

  std::vector<MotionSample> ring_;
  std::size_t head_ = 0;  // index of the oldest sample
  std::size_t count_ = 0;
  int windowSeconds_ = kDefaultWindowSeconds;
  bool paused_ = false;
  std::vector<MotionSample> frozen_;
  std::uint64_t version_ = 0;
};

// The samples as CSV: a header naming the columns with their units (unit is
// the motion unit, e.g. "mm"), then one line per sample with the time in
// seconds from the first sample and the values in the shortest form that
// reads back exactly. Comma separated, "." as the decimal point.
std::string MotionTraceCsv(const std::vector<MotionSample>& samples, std::string_view unit);

// A value range for a chart axis holding [lo, hi] with a little room around
// it; a flat or empty range still gets a visible height.
struct AxisRange {
  double min = 0;
  double max = 1;
  bool operator==(const AxisRange&) const = default;
};
AxisRange PaddedRange(double lo, double hi);

// Passes every message on to the next sink (the reply dispatcher) and then
// records the status replies in a trace, stamped with the clock's time.
class MotionTraceTap : public MessageSink {
 public:
  MotionTraceTap(MessageSink& next, MotionTrace& trace, const Clock& clock)
      : next_(next), trace_(trace), clock_(clock) {}
  void onMessage(const std::uint8_t* message, std::size_t length) override;

 private:
  MessageSink& next_;
  MotionTrace& trace_;
  const Clock& clock_;
};

}  // namespace ktr
