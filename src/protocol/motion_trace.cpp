#include "protocol/motion_trace.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "protocol/replies.h"

namespace ktr {

namespace {

constexpr std::int64_t kUsPerSecond = 1'000'000;

// The shortest text that reads back as the same float.
void AppendNumber(std::string& out, float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec == std::errc()) out.append(buf, end);
}

void AppendSeconds(std::string& out, std::int64_t us) {
  // Milliseconds are as fine as the 50 ms poll can resolve, and a fixed
  // three decimals keeps the column easy to read.
  const bool negative = us < 0;
  std::int64_t ms = (negative ? -us : us) / 1000;
  if (negative) out += '-';
  out += std::to_string(ms / 1000);
  out += '.';
  const std::string frac = std::to_string(ms % 1000);
  out.append(3 - frac.size(), '0');
  out += frac;
}

std::vector<MotionSample> CutToWindow(const std::vector<MotionSample>& all, int windowSeconds) {
  if (all.empty()) return {};
  const std::int64_t from = all.back().timeUs - std::int64_t(windowSeconds) * kUsPerSecond;
  auto first = std::lower_bound(all.begin(), all.end(), from,
                                [](const MotionSample& s, std::int64_t t) { return s.timeUs < t; });
  return {first, all.end()};
}

}  // namespace

MotionTrace::MotionTrace(std::size_t capacity) : ring_(std::max<std::size_t>(capacity, 1)) {}

const MotionSample& MotionTrace::Newest() const { return ring_[(head_ + count_ - 1) % ring_.size()]; }

void MotionTrace::Add(const MotionSample& s) {
  if (count_ > 0 && s.timeUs < Newest().timeUs) return;
  if (count_ == ring_.size()) {
    head_ = (head_ + 1) % ring_.size();
    --count_;
  }
  ring_[(head_ + count_) % ring_.size()] = s;
  ++count_;
  // Samples older than the longest window can never be shown again.
  const std::int64_t keepFrom = s.timeUs - std::int64_t(kMaxWindowSeconds) * kUsPerSecond;
  while (count_ > 1 && ring_[head_].timeUs < keepFrom) {
    head_ = (head_ + 1) % ring_.size();
    --count_;
  }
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
  head_ = 0;
  count_ = 0;
  frozen_.clear();
  ++version_;
}

void MotionTrace::SetWindowSeconds(int seconds) {
  windowSeconds_ = std::clamp(seconds, kMinWindowSeconds, kMaxWindowSeconds);
  ++version_;
}

void MotionTrace::Pause() {
  if (paused_) return;
  paused_ = true;
  frozen_ = All();
  ++version_;
}

void MotionTrace::Resume() {
  if (!paused_) return;
  paused_ = false;
  frozen_.clear();
  ++version_;
}

std::vector<MotionSample> MotionTrace::All() const {
  std::vector<MotionSample> out;
  out.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i) out.push_back(ring_[(head_ + i) % ring_.size()]);
  return out;
}

std::vector<MotionSample> MotionTrace::Visible() const {
  return CutToWindow(paused_ ? frozen_ : All(), windowSeconds_);
}

std::string MotionTraceCsv(const std::vector<MotionSample>& samples, std::string_view unit) {
  const std::string u(unit);
  std::string out = "time [s],velocity [" + u + "/s],position [" + u + "],encoder position [" + u + "]\n";
  if (samples.empty()) return out;
  const std::int64_t t0 = samples.front().timeUs;
  for (const MotionSample& s : samples) {
    AppendSeconds(out, s.timeUs - t0);
    out += ',';
    AppendNumber(out, s.velocity);
    out += ',';
    AppendNumber(out, s.position);
    out += ',';
    AppendNumber(out, s.encoderPosition);
    out += '\n';
  }
  return out;
}

AxisRange PaddedRange(double lo, double hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi) return {};
  const double span = hi - lo;
  if (span < 1e-9) {
    const double half = std::max(1.0, std::fabs(lo) * 0.1);
    return {lo - half, hi + half};
  }
  const double pad = span * 0.05;
  return {lo - pad, hi + pad};
}

void MotionTraceTap::onMessage(const std::uint8_t* m, std::size_t length) {
  next_.onMessage(m, length);
  trace_.AddStatusReply(m, length, clock_.nowUs());
}

}  // namespace ktr
