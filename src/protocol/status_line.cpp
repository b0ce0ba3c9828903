/*
 * Keeps the status text, resetting it to the idle text once the timer armed by a message fires.
 */
#include "protocol/status_line.h"

namespace ktr {

StatusLine::StatusLine(TimerFactory& timers) : timer_(timers.createTimer()) {
  timer_->setInterval(kClearMs);
  timer_->setCallback([this] { Clear(); });
}

void StatusLine::Show(std::string text) {
  text_ = std::move(text);
  if (onChanged_) onChanged_(text_);
}

void StatusLine::MessageReceived() {
  if (!timer_->isActive()) timer_->start();
}

void StatusLine::Clear() {
  // Stopping first lets the next message arm the timer again.
  timer_->stop();
  Show(kIdleText);
}

}  // namespace ktr
