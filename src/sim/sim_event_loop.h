#pragma once
// Real time for the virtual controller when it serves a real line: timers on
// the steady clock, fired by whoever runs the loop (the pseudo-terminal
// server's poll loop). The time may come from another clock instead, so the
// loop can be driven on virtual time.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "util/timer.h"

namespace ktr {

class SimEventLoop : public TimerFactory, public Clock {
 public:
  SimEventLoop();
  // Timers on time's clock instead of the steady clock; time must outlive the loop.
  explicit SimEventLoop(const Clock& time);
  ~SimEventLoop() override;

  std::unique_ptr<Timer> createTimer() override;
  std::int64_t nowUs() const override;

  // Fires every timer that is due, in due order.
  void runDue();
  // Milliseconds until the next timer is due (0 if one is due now), or -1
  // when no timer runs.
  int msUntilNext() const;

  struct Entry;

 private:
  std::vector<std::shared_ptr<Entry>> timers_;
  std::chrono::steady_clock::time_point start_;
  const Clock* time_ = nullptr;
};

}  // namespace ktr
