#pragma once
// Timers and time, injected everywhere so that tests run on virtual time.

#include <cstdint>
#include <functional>
#include <memory>

namespace ktr {

// A repeating timer. Semantics follow a classic UI toolkit timer:
//  - start() on a stopped timer arms it for one interval from now; on a running
//    timer it does nothing;
//  - setInterval() with a different value while running restarts the period;
//  - the callback fires every interval until stop().
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void setInterval(int ms) = 0;
  virtual int interval() const = 0;
  virtual void start() = 0;
  virtual void stop() = 0;
  virtual bool isActive() const = 0;
  virtual void setCallback(std::function<void()> callback) = 0;
};

class TimerFactory {
 public:
  virtual ~TimerFactory() = default;
  virtual std::unique_ptr<Timer> createTimer() = 0;
};

// Monotonic time in microseconds.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t nowUs() const = 0;
};

}  // namespace ktr
