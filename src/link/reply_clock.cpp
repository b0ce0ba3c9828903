#include "link/reply_clock.h"

#include <algorithm>

namespace ktr {

namespace {
// Exchanges kept for late replies; older ones are past answering.
constexpr std::size_t kExchangesKept = 8;
// Transmissions noted per exchange (a request goes out at most five times,
// a search attempt four).
constexpr std::size_t kSendsKept = 8;
}  // namespace

void ReplyClock::Started(std::uint8_t code, std::int64_t nowUs, bool probe) {
  Exchange e;
  e.code = code;
  e.sends.push_back(nowUs);
  e.probe = probe;
  exchanges_.push_back(std::move(e));
  while (exchanges_.size() > kExchangesKept) exchanges_.pop_front();
}

void ReplyClock::Repeated(std::int64_t nowUs) {
  if (exchanges_.empty() || exchanges_.back().sends.size() >= kSendsKept) return;
  exchanges_.back().sends.push_back(nowUs);
}

void ReplyClock::Received(std::uint8_t code, std::int64_t nowUs) {
  const std::int64_t plausibleUs = samples_.empty() ? 0 : ShortestUs() * 3 / 4;
  // Candidates: exchanges of this code still owed a reply, sent before it
  // came and not so long ago that the reply would be past any wait.
  auto owed = [&](const Exchange& e) {
    return e.code == code && e.replies < e.sends.size() && e.sends.front() < nowUs &&
           nowUs - e.sends.back() <= 2 * kCeilingUs;
  };
  // The newest one this reply can answer; when every one was sent too
  // recently (the line got faster), the oldest.
  auto chosen = exchanges_.end();
  auto oldest = exchanges_.end();
  for (auto it = exchanges_.end(); it != exchanges_.begin();) {
    --it;
    if (!owed(*it)) continue;
    if (nowUs - it->sends.back() >= plausibleUs) {
      chosen = it;
      break;
    }
    oldest = it;
  }
  if (chosen == exchanges_.end()) chosen = oldest;
  if (chosen == exchanges_.end()) return;
  Exchange& e = *chosen;
  ++e.replies;
  if (e.firstReplyUs < 0) e.firstReplyUs = nowUs;
  const std::size_t from = e.probe ? 0 : e.sends.size() - e.replies;
  Sample(e.firstReplyUs - e.sends[from]);
  exchanges_.erase(exchanges_.begin(), chosen);
}

void ReplyClock::Reset() {
  exchanges_.clear();
  samples_.clear();
  next_ = 0;
}

void ReplyClock::Sample(std::int64_t us) {
  us = std::clamp<std::int64_t>(us, 0, 2 * kCeilingUs);
  if (samples_.size() < kWindow) {
    samples_.push_back(us);
  } else {
    samples_[next_] = us;
  }
  next_ = (next_ + 1) % kWindow;
}

std::int64_t ReplyClock::LongestUs() const {
  return samples_.empty() ? 0 : *std::max_element(samples_.begin(), samples_.end());
}

std::int64_t ReplyClock::ShortestUs() const {
  return samples_.empty() ? 0 : *std::min_element(samples_.begin(), samples_.end());
}

std::int64_t ReplyClock::WaitUs() const {
  if (samples_.empty()) return kFloorUs;
  return std::clamp(LongestUs() + LongestUs() / 4 + kMarginUs, kFloorUs, kCeilingUs);
}

}  // namespace ktr
