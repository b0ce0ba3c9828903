/*
 * Keeps virtual time for tests. Each timer is an Entry shared by the clock's list and its
 * FakeTimer handle, and posted functions wait in a separate list. advanceUs repeatedly takes the
 * earliest due timer or post, ordered by due time and then by seq, and moves now to it. It runs
 * the item and repeats until nothing falls due by the end. Every arm and every post takes a fresh
 * seq, so ties run in arming order.
 */
#include "util/fake_clock.h"

#include <algorithm>
#include <limits>

namespace ktr {

namespace {
// Held by shared pointer, so a timer destroyed inside its own callback leaves a valid entry that
// advanceUs erases on its next pass.
struct Entry {
  bool alive = true;
  bool active = false;
  int intervalMs = 0;
  std::int64_t dueUs = 0;
  std::uint64_t seq = 0;  // arming order, breaks ties between equal due times
  std::function<void()> callback;
};
}  // namespace

struct FakeClock::State {
  std::vector<std::shared_ptr<Entry>> timers;
  struct Posted {
    std::int64_t dueUs;
    std::uint64_t seq;
    std::function<void()> fn;
  };
  std::vector<Posted> posted;
  // Points at the clock's nowUs_ so that arm() reads the current virtual time; cleared by the
  // clock's destructor.
  const std::int64_t* now = nullptr;
  std::uint64_t seq = 0;
};

class FakeTimer : public Timer {
 public:
  FakeTimer(std::shared_ptr<FakeClock::State> state, std::shared_ptr<Entry> entry)
      : state_(std::move(state)), entry_(std::move(entry)) {}
  // Only marks the entry; the clock's list drops it later.
  ~FakeTimer() override { entry_->alive = false; }

  // An unchanged interval keeps the pending due time, while a changed one restarts an active
  // timer's countdown from now.
  void setInterval(int ms) override {
    if (ms == entry_->intervalMs) return;
    entry_->intervalMs = ms;
    if (entry_->active) arm();
  }
  int interval() const override { return entry_->intervalMs; }
  // Starting an active timer keeps its due time.
  void start() override {
    if (entry_->active) return;
    entry_->active = true;
    arm();
  }
  void stop() override { entry_->active = false; }
  bool isActive() const override { return entry_->active; }
  void setCallback(std::function<void()> callback) override { entry_->callback = std::move(callback); }

 private:
  void arm() {
    // E.g. now 5000 us with an interval of 100 ms gives a due time of 105000 us; a negative
    // interval falls due at once.
    entry_->dueUs = *state_->now + std::int64_t(std::max(entry_->intervalMs, 0)) * 1000;
    entry_->seq = ++state_->seq;
  }
  std::shared_ptr<FakeClock::State> state_;
  std::shared_ptr<Entry> entry_;
};

FakeClock::FakeClock() : state_(std::make_shared<State>()) { state_->now = &nowUs_; }
FakeClock::~FakeClock() { state_->now = nullptr; }

std::unique_ptr<Timer> FakeClock::createTimer() {
  auto entry = std::make_shared<Entry>();
  state_->timers.push_back(entry);
  return std::make_unique<FakeTimer>(state_, entry);
}

void FakeClock::post(std::function<void()> fn, std::int64_t delayUs) {
  state_->posted.push_back({nowUs_ + delayUs, ++state_->seq, std::move(fn)});
}

void FakeClock::advance(std::int64_t ms) { advanceUs(ms * 1000); }

void FakeClock::advanceUs(std::int64_t us) {
  const std::int64_t end = nowUs_ + us;
  for (;;) {
    // Drop timers whose owner is gone.
    auto& t = state_->timers;
    t.erase(std::remove_if(t.begin(), t.end(), [](const auto& e) { return !e->alive; }), t.end());

    std::shared_ptr<Entry> next;
    for (const auto& e : t) {
      if (!e->active || e->dueUs > end) continue;
      if (!next || e->dueUs < next->dueUs || (e->dueUs == next->dueUs && e->seq < next->seq)) next = e;
    }
    auto& p = state_->posted;
    auto post = std::min_element(p.begin(), p.end(), [](const auto& a, const auto& b) {
      return a.dueUs != b.dueUs ? a.dueUs < b.dueUs : a.seq < b.seq;
    });
    const bool postDue = post != p.end() && post->dueUs <= end;
    // A post runs first only when it is strictly earlier, or when it is equally due and was queued
    // earlier.
    if (postDue && (!next || post->dueUs < next->dueUs || (post->dueUs == next->dueUs && post->seq < next->seq))) {
      // max keeps time from going backwards when an item was already overdue or a post had a
      // negative delay.
      nowUs_ = std::max(nowUs_, post->dueUs);
      // Erased before the call, because fn may post again and invalidate the iterator.
      auto fn = std::move(post->fn);
      p.erase(post);
      fn();
      continue;
    }
    if (!next) break;
    nowUs_ = std::max(nowUs_, next->dueUs);
    // Re-arm before the callback so a callback that stops or re-times the
    // timer has the last word.
    next->dueUs = nowUs_ + std::int64_t(std::max(next->intervalMs, 1)) * 1000;
    next->seq = ++state_->seq;
    if (next->callback) {
      auto cb = next->callback;  // the callback may replace itself
      cb();
    }
  }
  nowUs_ = end;
}

}  // namespace ktr
