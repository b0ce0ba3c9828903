#pragma once
// Virtual time for tests and benchmarks: timers fire only when advance() is
// called, in due-time order (ties in creation order).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "util/timer.h"

namespace ktr {

class FakeClock : public TimerFactory, public Clock {
 public:
  FakeClock();
  ~FakeClock() override;
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  std::unique_ptr<Timer> createTimer() override;
  std::int64_t nowUs() const override { return nowUs_; }
  std::int64_t nowMs() const { return nowUs_ / 1000; }

  // Moves time forward by ms, firing every timer that falls due on the way.
  void advance(std::int64_t ms);
  void advanceUs(std::int64_t us);
  // Runs fn once, delayUs after now, interleaved with the timers in time order
  // (stands in for data arriving from another thread or process).
  void post(std::function<void()> fn, std::int64_t delayUs = 0);

  struct State;

 private:
  std::shared_ptr<State> state_;
  std::int64_t nowUs_ = 0;
  friend class FakeTimer;
};

}  // namespace ktr
