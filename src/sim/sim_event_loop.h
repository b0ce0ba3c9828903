#pragma once
// Real time for the virtual controller when it serves a real line: timers on
// the steady clock, fired by whoever runs the loop (the pseudo-terminal
// server's poll loop).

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
};

}  // namespace ktr
