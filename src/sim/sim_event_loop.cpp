/*
 * Keeps timers as shared entries held both by the loop and by the Timer handles it gives out;
 * destroying a handle only marks its entry dead, and runDue drops dead entries before firing. Time
 * comes from the injected Clock if one was given, else from the steady clock since construction. A
 * driver bounds its wait with msUntilNext and then calls runDue.
 */
#include "sim/sim_event_loop.h"

#include <algorithm>
#include <functional>

namespace ktr {

// Shared by the loop and one handle. alive clears when the handle is destroyed, active follows
// start and stop, and dueUs is an absolute time on the loop's clock.
struct SimEventLoop::Entry {
  bool alive = true;
  bool active = false;
  int intervalMs = 0;
  std::int64_t dueUs = 0;
  std::function<void()> callback;
};

namespace {
class LoopTimer : public Timer {
 public:
  LoopTimer(const SimEventLoop& loop, std::shared_ptr<SimEventLoop::Entry> e) : loop_(loop), e_(std::move(e)) {}
  ~LoopTimer() override { e_->alive = false; }
  // A new interval on a running timer restarts its wait from now; the same interval leaves the due
  // time alone.
  void setInterval(int ms) override {
    if (ms == e_->intervalMs) return;
    e_->intervalMs = ms;
    if (e_->active) arm();
  }
  int interval() const override { return e_->intervalMs; }
  // Starting a timer that is already active does not re-arm it, so repeated starts never push its
  // due time back.
  void start() override {
    if (e_->active) return;
    e_->active = true;
    arm();
  }
  void stop() override { e_->active = false; }
  bool isActive() const override { return e_->active; }
  void setCallback(std::function<void()> callback) override { e_->callback = std::move(callback); }

 private:
  // A negative interval counts as 0, so the timer is due at once.
  void arm() { e_->dueUs = loop_.nowUs() + std::int64_t(std::max(e_->intervalMs, 0)) * 1000; }
  const SimEventLoop& loop_;
  std::shared_ptr<SimEventLoop::Entry> e_;
};
}  // namespace

SimEventLoop::SimEventLoop() : start_(std::chrono::steady_clock::now()) {}
SimEventLoop::SimEventLoop(const Clock& time) : start_(std::chrono::steady_clock::now()), time_(&time) {}
SimEventLoop::~SimEventLoop() = default;

std::unique_ptr<Timer> SimEventLoop::createTimer() {
  auto e = std::make_shared<Entry>();
  timers_.push_back(e);
  return std::make_unique<LoopTimer>(*this, e);
}

std::int64_t SimEventLoop::nowUs() const {
  if (time_ != nullptr) return time_->nowUs();
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
}

void SimEventLoop::runDue() {
  std::erase_if(timers_, [](const auto& e) { return !e->alive; });
  // Fires one timer at a time, the earliest due, and scans again after each callback, since a
  // callback may start, stop or create timers.
  for (;;) {
    const std::int64_t now = nowUs();
    std::shared_ptr<Entry> next;
    for (const auto& e : timers_)
      if (e->alive && e->active && e->dueUs <= now && (!next || e->dueUs < next->dueUs)) next = e;
    if (!next) return;
    // Re-armed from now: a late loop does not fire a burst of catch-ups.
    next->dueUs = now + std::int64_t(std::max(next->intervalMs, 1)) * 1000;
    if (next->callback) next->callback();
  }
}

int SimEventLoop::msUntilNext() const {
  std::optional<std::int64_t> due;
  for (const auto& e : timers_)
    if (e->alive && e->active) due = due ? std::min(*due, e->dueUs) : e->dueUs;
  if (!due) return -1;
  const std::int64_t wait = *due - nowUs();
  // Rounds up, so 1001 us gives 2 ms and a wait never ends before the timer is due.
  return wait <= 0 ? 0 : int((wait + 999) / 1000);
}

}  // namespace ktr
