#include "util/qt/qt_timer.h"

namespace ktr {

QtTimer::QtTimer() {
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    // Copied so a callback that replaces itself does not destroy the running function.
    auto callback = callback_;
    if (callback) callback();
  });
}

void QtTimer::setInterval(int ms) {
  if (ms == interval_) return;
  interval_ = ms;
  // QTimer::setInterval restarts a running timer with the new period, which
  // is the behaviour the Timer interface promises.
  timer_.setInterval(ms);
}

void QtTimer::start() {
  // Starting a running timer must not restart its period.
  if (timer_.isActive()) return;
  timer_.start(interval_);
}

void QtTimer::stop() { timer_.stop(); }

}  // namespace ktr
