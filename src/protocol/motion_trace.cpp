/*
 * Keeps the chart's motion and watch histories in time rings and hands out windows of them for
 * drawing and CSV export. Samples arrive through Add and AddWatchValue, fed by MotionTraceTap
 * after the dispatcher has seen each message; each ring drops samples more than 60 s behind its
 * newest one. Pause copies every ring and the end time, so Visible and VisibleWatches read the
 * frozen copies while recording goes on; Resume drops the copies. version_ counts the changes a
 * view must redraw for, and MotionTraceCsv merges the motion and watch series by time into one
 * table.
 */
#include "protocol/motion_trace.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "protocol/replies.h"
#include "util/file_io.h"

namespace ktr {

namespace {

constexpr std::int64_t kUsPerSecond = 1'000'000;

// The shortest text that reads back as the same float.
void AppendNumber(std::string& out, float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  // Should the conversion fail, the cell stays empty.
  if (ec == std::errc()) out.append(buf, end);
}

void AppendSeconds(std::string& out, std::int64_t us) {
  // Milliseconds are as fine as the 50 ms poll can resolve, and a fixed
  // three decimals keeps the column easy to read.
  const bool negative = us < 0;
  // Truncates to whole milliseconds, e.g. -1'234'567 us gives ms 1234 and the text "-1.234".
  std::int64_t ms = (negative ? -us : us) / 1000;
  if (negative) out += '-';
  out += std::to_string(ms / 1000);
  out += '.';
  const std::string frac = std::to_string(ms % 1000);
  // Pads the fraction to three digits: ms 1005 gives "1", then "5" becomes "005", so "1.005".
  out.append(3 - frac.size(), '0');
  out += frac;
}

// The samples of one ring from time from on (rings are ordered by time).
template <class Sample>
std::vector<Sample> From(const std::vector<Sample>& all, std::int64_t from) {
  // The binary search relies on rising times, which TimeRing::Add keeps by refusing older samples.
  auto first =
      std::lower_bound(all.begin(), all.end(), from, [](const Sample& s, std::int64_t t) { return s.timeUs < t; });
  return {first, all.end()};
}

// 60 * 1'000'000 = 60'000'000 us, the longest window, so any selectable window can be filled.
constexpr std::int64_t kKeepUs = std::int64_t(MotionTrace::kMaxWindowSeconds) * kUsPerSecond;

// A CSV cell holding text: quoted when it holds a separator, a quote or a
// line break.
void AppendCsvText(std::string& out, const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    // Doubles each quote, so a"b is written as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

// capacity_ is declared before ring_, so it is set first and ring_ gets the value raised to at
// least 1; watch rings later use the same capacity_.
MotionTrace::MotionTrace(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)), ring_(capacity_) {}

void MotionTrace::Add(const MotionSample& s) {
  // A refused (older) sample changes nothing, so version_ stays.
  if (!ring_.Add(s, kKeepUs)) return;
  // A paused view shows its frozen copy: nothing to redraw.
  if (!paused_) ++version_;
}

bool MotionTrace::AddStatusReply(const std::uint8_t* m, std::size_t length, std::int64_t timeUs) {
  std::optional<StatusRecord> status = ReadStatusReply(m, length);
  if (!status) return false;
  Add(MotionSample{timeUs, status->velocity(), status->position(), status->encoderPosition()});
  return true;
}

void MotionTrace::Clear() {
  ring_.Clear();
  for (Watch& w : watches_) w.ring.Clear();
  frozen_.clear();
  for (WatchSeries& w : frozenWatches_) w.samples.clear();
  frozenEndUs_ = 0;
  // Bumped even when paused, since the frozen copies are gone too.
  ++version_;
}

void MotionTrace::SetWindowSeconds(int seconds) {
  windowSeconds_ = std::clamp(seconds, kMinWindowSeconds, kMaxWindowSeconds);
  ++version_;
}

void MotionTrace::Pause() {
  if (paused_) return;
  paused_ = true;
  frozen_ = ring_.All();
  frozenWatches_.clear();
  for (const Watch& w : watches_) frozenWatches_.push_back({w.name, w.ring.All()});
  // NewestUs covers watch samples too, so the frozen window ends at the newest sample of any kind.
  frozenEndUs_ = NewestUs();
  ++version_;
}

void MotionTrace::Resume() {
  if (!paused_) return;
  paused_ = false;
  frozen_.clear();
  frozenWatches_.clear();
  ++version_;
}

std::vector<MotionTrace::Watch>::iterator MotionTrace::FindWatch(const std::string& name) {
  return std::find_if(watches_.begin(), watches_.end(), [&](const Watch& w) { return w.name == name; });
}

std::vector<MotionTrace::Watch>::const_iterator MotionTrace::FindWatch(const std::string& name) const {
  return std::find_if(watches_.begin(), watches_.end(), [&](const Watch& w) { return w.name == name; });
}

bool MotionTrace::AddWatchTrace(const std::string& name) {
  if (name.empty() || FindWatch(name) != watches_.end() || watches_.size() >= kMaxWatchTraces) return false;
  int slot = 0;
  while (std::any_of(watches_.begin(), watches_.end(), [&](const Watch& w) { return w.slot == slot; })) ++slot;
  watches_.push_back(Watch{name, slot, TimeRing<WatchSample>(capacity_)});
  ++version_;
  return true;
}

bool MotionTrace::RemoveWatchTrace(const std::string& name) {
  auto it = FindWatch(name);
  if (it == watches_.end()) return false;
  watches_.erase(it);
  // While paused the trace's frozen copy goes as well, so it cannot reappear under a later trace
  // of the same name.
  std::erase_if(frozenWatches_, [&](const WatchSeries& w) { return w.name == name; });
  ++version_;
  return true;
}

void MotionTrace::KeepWatchTraces(const std::vector<std::string>& names) {
  // Names are gathered first because RemoveWatchTrace erases from watches_, which would break the
  // loop over it.
  std::vector<std::string> gone;
  for (const Watch& w : watches_)
    if (std::find(names.begin(), names.end(), w.name) == names.end()) gone.push_back(w.name);
  for (const std::string& name : gone) RemoveWatchTrace(name);
}

bool MotionTrace::HasWatchTrace(const std::string& name) const { return FindWatch(name) != watches_.end(); }

std::vector<std::string> MotionTrace::WatchTraceNames() const {
  std::vector<std::string> out;
  for (const Watch& w : watches_) out.push_back(w.name);
  return out;
}

int MotionTrace::WatchTraceSlot(const std::string& name) const {
  auto it = FindWatch(name);
  return it == watches_.end() ? -1 : it->slot;
}

void MotionTrace::AddWatchValue(const std::string& name, std::int64_t timeUs, float value) {
  auto it = FindWatch(name);
  if (it == watches_.end() || !it->ring.Add(WatchSample{timeUs, value}, kKeepUs)) return;
  if (!paused_) ++version_;
}

std::int64_t MotionTrace::NewestUs() const {
  std::int64_t newest = ring_.size() > 0 ? ring_.Newest().timeUs : std::numeric_limits<std::int64_t>::min();
  for (const Watch& w : watches_)
    if (w.ring.size() > 0) newest = std::max(newest, w.ring.Newest().timeUs);
  // With all rings empty the minimum sentinel is left, and the end time is 0.
  return newest == std::numeric_limits<std::int64_t>::min() ? 0 : newest;
}

std::int64_t MotionTrace::VisibleEndUs() const { return paused_ ? frozenEndUs_ : NewestUs(); }

std::vector<MotionSample> MotionTrace::Visible() const {
  // E.g. end 75'000'000 us and a 10 s window give from = 65'000'000; samples at or after that are
  // kept.
  const std::int64_t from = VisibleEndUs() - std::int64_t(windowSeconds_) * kUsPerSecond;
  return From(paused_ ? frozen_ : ring_.All(), from);
}

std::vector<WatchSeries> MotionTrace::VisibleWatches() const {
  const std::int64_t from = VisibleEndUs() - std::int64_t(windowSeconds_) * kUsPerSecond;
  std::vector<WatchSeries> out;
  for (const Watch& w : watches_) {
    WatchSeries series{w.name, {}};
    if (!paused_) {
      series.samples = From(w.ring.All(), from);
    } else {
      // A trace added during the pause has nothing frozen to show.
      auto frozen = std::find_if(frozenWatches_.begin(), frozenWatches_.end(),
                                 [&](const WatchSeries& f) { return f.name == w.name; });
      // A trace added during the pause has no frozen entry and shows no samples.
      if (frozen != frozenWatches_.end()) series.samples = From(frozen->samples, from);
    }
    out.push_back(std::move(series));
  }
  return out;
}

std::string MotionTraceCsv(const std::vector<MotionSample>& samples, std::string_view unit,
                           const std::vector<WatchSeries>& watches) {
  const std::string u(unit);
  std::string out = "time [s],velocity [" + u + "/s],position [" + u + "],encoder position [" + u + "]";
  for (const WatchSeries& w : watches) {
    out += ',';
    AppendCsvText(out, w.name);
  }
  out += '\n';

  // A merge of the rings by time: each line takes the next sample of every
  // ring whose next sample is at the line's time.
  std::size_t m = 0;
  // next[k] is the index of watch k's first unwritten sample, as m is for the motion samples.
  std::vector<std::size_t> next(watches.size(), 0);
  auto earliest = [&]() -> std::optional<std::int64_t> {
    std::optional<std::int64_t> t;
    if (m < samples.size()) t = samples[m].timeUs;
    for (std::size_t k = 0; k < watches.size(); ++k)
      if (next[k] < watches[k].samples.size() && (!t || watches[k].samples[next[k]].timeUs < *t))
        t = watches[k].samples[next[k]].timeUs;
    return t;
  };
  const std::optional<std::int64_t> first = earliest();
  if (!first) return out;
  // Times are written relative to the earliest sample of any series, so the first line reads
  // 0.000.
  const std::int64_t t0 = *first;
  for (std::optional<std::int64_t> t = first; t; t = earliest()) {
    AppendSeconds(out, *t - t0);
    // Each line takes at most one sample per series; two samples of one series at the same time
    // (Add allows equal times) give two lines with that time.
    if (m < samples.size() && samples[m].timeUs == *t) {
      const MotionSample& s = samples[m++];
      out += ',';
      AppendNumber(out, s.velocity);
      out += ',';
      AppendNumber(out, s.position);
      out += ',';
      AppendNumber(out, s.encoderPosition);
    } else {
      // Three empty cells for velocity, position and encoder position.
      out += ",,,";
    }
    for (std::size_t k = 0; k < watches.size(); ++k) {
      out += ',';
      // The cell stays empty after its comma when this watch has no sample at this time.
      if (next[k] < watches[k].samples.size() && watches[k].samples[next[k]].timeUs == *t)
        AppendNumber(out, watches[k].samples[next[k]++].value);
    }
    out += '\n';
  }
  return out;
}

std::optional<std::string> SaveMotionTraceCsv(const std::string& path, const std::vector<MotionSample>& samples,
                                              std::string_view unit, const std::vector<WatchSeries>& watches) {
  return WriteFileAtomically(path, MotionTraceCsv(samples, unit, watches));
}

AxisRange PaddedRange(double lo, double hi) {
  // Infinite, NaN or inverted bounds give the default range 0..1.
  if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi) return {};
  const double span = hi - lo;
  if (span < 1e-9) {
    // A flat range gets 10 % of its value each side, at least 1: lo = hi = 50 gives 45..55, lo =
    // hi = 0 gives -1..1.
    const double half = std::max(1.0, std::fabs(lo) * 0.1);
    return {lo - half, hi + half};
  }
  // Otherwise 5 % of the span each side: 0..200 gives -10..210.
  const double pad = span * 0.05;
  return {lo - pad, hi + pad};
}

void MotionTraceTap::onMessage(const std::uint8_t* m, std::size_t length) {
  // The dispatcher sees the message first; the trace only records it afterwards.
  next_.onMessage(m, length);
  const std::int64_t now = clock_.nowUs();
  // A message taken as a status reply is not also read as a watch reply.
  if (trace_.AddStatusReply(m, length, now)) return;
  const std::optional<WatchValues> values = ReadWatchReply(m, length);
  if (!values) return;
  // Entries outside 0..kWatchEntries-1, -1 among them, are skipped; names not traced are ignored
  // by AddWatchValue.
  for (const WatchSlot& slot : slots_)
    if (slot.entry >= 0 && slot.entry < kWatchEntries)
      trace_.AddWatchValue(slot.name, now, (*values)[std::size_t(slot.entry)]);
}

}  // namespace ktr
