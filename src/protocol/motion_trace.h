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
//
// Watched values of the program editor can be drawn with the motion: each
// watch trace is a ring of its own, fed by the watch replies, on the same
// clock as the status replies, so both share one time axis.

#include <cstddef>
#include <cstdint>
#include <optional>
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

struct WatchSample {
  std::int64_t timeUs = 0;
  float value = 0;
  bool operator==(const WatchSample&) const = default;
};

// One watched name's samples, oldest first.
struct WatchSeries {
  std::string name;
  std::vector<WatchSample> samples;
  bool operator==(const WatchSeries&) const = default;
};

// A ring of time-stamped samples holding at most the last kMaxWindowSeconds.
template <class Sample>
class TimeRing {
 public:
  explicit TimeRing(std::size_t capacity) : ring_(capacity < 1 ? 1 : capacity) {}
  // A sample older than the newest one is dropped: time never runs back.
  bool Add(const Sample& s, std::int64_t keepWindowUs) {
    if (count_ > 0 && s.timeUs < Newest().timeUs) return false;
    if (count_ == ring_.size()) Drop();
    ring_[(head_ + count_) % ring_.size()] = s;
    ++count_;
    // Samples older than the longest window can never be shown again.
    while (count_ > 1 && ring_[head_].timeUs < s.timeUs - keepWindowUs) Drop();
    return true;
  }
  void Clear() { head_ = count_ = 0; }
  std::vector<Sample> All() const {
    std::vector<Sample> out;
    out.reserve(count_);
    for (std::size_t i = 0; i < count_; ++i) out.push_back(ring_[(head_ + i) % ring_.size()]);
    return out;
  }
  const Sample& Newest() const { return ring_[(head_ + count_ - 1) % ring_.size()]; }
  std::size_t size() const { return count_; }
  std::size_t capacity() const { return ring_.size(); }

 private:
  void Drop() {
    head_ = (head_ + 1) % ring_.size();
    --count_;
  }
  std::vector<Sample> ring_;
  std::size_t head_ = 0;  // index of the oldest sample
  std::size_t count_ = 0;
};

class MotionTrace {
 public:
  static constexpr int kMinWindowSeconds = 5;
  static constexpr int kMaxWindowSeconds = 60;
  static constexpr int kDefaultWindowSeconds = 10;
  // 60 s of 50 ms polls fit three times over.
  static constexpr std::size_t kDefaultCapacity = 4096;
  // As many as the watch list has rows.
  static constexpr std::size_t kMaxWatchTraces = 12;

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

  // Watch traces, by watched name. Adding fails for an empty name, a name
  // already traced, or when kMaxWatchTraces are traced.
  bool AddWatchTrace(const std::string& name);
  bool RemoveWatchTrace(const std::string& name);
  // Removes the traces whose names are not among names (the watch list
  // changed: a row removed or replaced by another name).
  void KeepWatchTraces(const std::vector<std::string>& names);
  bool HasWatchTrace(const std::string& name) const;
  // In the order they were added.
  std::vector<std::string> WatchTraceNames() const;
  // 0..kMaxWatchTraces-1, fixed while the trace lives (its colour); -1 for
  // a name not traced.
  int WatchTraceSlot(const std::string& name) const;
  // A value of a traced name; ignored for any other name.
  void AddWatchValue(const std::string& name, std::int64_t timeUs, float value);

  // The samples the chart shows, oldest first, within the window that ends
  // at the newest sample of any kind (VisibleEndUs()).
  std::vector<MotionSample> Visible() const;
  // Every watch trace's samples within the same window, in the order of
  // WatchTraceNames().
  std::vector<WatchSeries> VisibleWatches() const;
  // The time the shown window ends at: time 0 of the chart.
  std::int64_t VisibleEndUs() const;
  // Changes whenever Visible() may have changed (a sample while live,
  // pausing, resuming, the window), so a view redraws only then.
  std::uint64_t version() const { return version_; }
  std::size_t size() const { return ring_.size(); }
  std::size_t capacity() const { return ring_.capacity(); }

 private:
  struct Watch {
    std::string name;
    int slot = 0;
    TimeRing<WatchSample> ring;
  };
  // Newest time of any sample now in the rings.
  std::int64_t NewestUs() const;
  std::vector<Watch>::iterator FindWatch(const std::string& name);
  std::vector<Watch>::const_iterator FindWatch(const std::string& name) const;

  std::size_t capacity_;
  TimeRing<MotionSample> ring_;
  std::vector<Watch> watches_;
  int windowSeconds_ = kDefaultWindowSeconds;
  bool paused_ = false;
  std::vector<MotionSample> frozen_;
  std::vector<WatchSeries> frozenWatches_;
  std::int64_t frozenEndUs_ = 0;
  std::uint64_t version_ = 0;
};

// The samples as CSV: a header naming the columns with their units (unit is
// the motion unit, e.g. "mm") and one column per watch trace headed by the
// watched name, then one line per reply time with the time in seconds from
// the first sample and the values in the shortest form that reads back
// exactly. Status and watch replies arrive at different times: a line holds
// the values of the replies received at its time and leaves the others'
// cells empty, so no value is shown at a time it was not measured.
// Comma separated, "." as the decimal point.
std::string MotionTraceCsv(const std::vector<MotionSample>& samples, std::string_view unit,
                           const std::vector<WatchSeries>& watches = {});
// Saves MotionTraceCsv to path (WriteFileAtomically); nullopt on success,
// else the error text naming the path.
std::optional<std::string> SaveMotionTraceCsv(const std::string& path, const std::vector<MotionSample>& samples,
                                              std::string_view unit, const std::vector<WatchSeries>& watches = {});

// A value range for a chart axis holding [lo, hi] with a little room around
// it; a flat or empty range still gets a visible height.
struct AxisRange {
  double min = 0;
  double max = 1;
  bool operator==(const AxisRange&) const = default;
};
AxisRange PaddedRange(double lo, double hi);

// A watched name and the index of its value in the watch reply.
struct WatchSlot {
  std::string name;
  int entry = -1;  // -1: the name asks for no value
  bool operator==(const WatchSlot&) const = default;
};

// Passes every message on to the next sink (the reply dispatcher) and then
// records the status replies and the watch replies in a trace, stamped with
// the clock's time.
class MotionTraceTap : public MessageSink {
 public:
  MotionTraceTap(MessageSink& next, MotionTrace& trace, const Clock& clock)
      : next_(next), trace_(trace), clock_(clock) {}
  void onMessage(const std::uint8_t* message, std::size_t length) override;
  // Which value of a watch reply belongs to which name, as the watch
  // request being sent asks for them: a list changed while its reply is on
  // the way then cannot move a value onto another name's trace.
  void SetWatchSlots(std::vector<WatchSlot> slots) { slots_ = std::move(slots); }
  const std::vector<WatchSlot>& watchSlots() const { return slots_; }

 private:
  MessageSink& next_;
  MotionTrace& trace_;
  const Clock& clock_;
  std::vector<WatchSlot> slots_;
};

}  // namespace ktr
