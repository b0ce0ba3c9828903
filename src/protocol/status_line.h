#pragma once
// The main window's status line (Label_Status) as a text model with its
// clear timer TimerStatusOff. Every received message switches the timer on
// when it is off; a running timer is not restarted, so a text stays between
// 0 and 3 seconds. When the timer fires the text returns to "..." and the
// timer switches itself off.

#include <functional>
#include <memory>
#include <string>

#include "util/timer.h"

namespace ktr {

class StatusLine {
 public:
  static constexpr int kClearMs = 3000;
  static constexpr const char* kIdleText = "...";

  explicit StatusLine(TimerFactory& timers);

  const std::string& text() const { return text_; }
  // Sets the text; the clear timer is left as it is.
  void Show(std::string text);
  // A message arrived: arms the clear timer if it is off.
  void MessageReceived();
  bool clearTimerActive() const { return timer_->isActive(); }

  // Called with the new text whenever it changes (the window renders it).
  void setOnChanged(std::function<void(const std::string&)> onChanged) { onChanged_ = std::move(onChanged); }

 private:
  void Clear();

  std::unique_ptr<Timer> timer_;
  std::string text_ = kIdleText;
  std::function<void(const std::string&)> onChanged_;
};

}  // namespace ktr
