#pragma once
// The injected timers and clock over Qt: QTimer with precise timing (the 50 ms
// poll and display ticks and the 20 ms search steps must not be coarsened by
// Qt's default 5 % slack) and QElapsedTimer.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "util/timer.h"

namespace ktr {

class QtTimer : public Timer {
 public:
  QtTimer();
  void setInterval(int ms) override;
  int interval() const override { return interval_; }
  void start() override;
  void stop() override;
  bool isActive() const override { return timer_.isActive(); }
  void setCallback(std::function<void()> callback) override { callback_ = std::move(callback); }

 private:
  QTimer timer_;
  int interval_ = 0;
  std::function<void()> callback_;
};

class QtTimerFactory : public TimerFactory {
 public:
  std::unique_ptr<Timer> createTimer() override { return std::make_unique<QtTimer>(); }
};

class QtClock : public Clock {
 public:
  QtClock() { elapsed_.start(); }
  std::int64_t nowUs() const override { return elapsed_.nsecsElapsed() / 1000; }

 private:
  QElapsedTimer elapsed_;
};

}  // namespace ktr
