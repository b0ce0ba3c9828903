#pragma once
// The jog window's model: keys of the numeric keypad, W/A/S/D and twelve
// on-screen buttons become signed jog demands for up to four axes, each in
// per-mille of that axis's target speed.

#include <array>
#include <cstdint>
#include <string>

namespace ktr {

// Keys the jog window reacts to; everything else is Other. The keypad digits
// and the navigation keys are separate because a keypad without Num Lock
// sends the navigation keys instead of the digits.
enum class JogKey {
  Num1,
  Num2,
  Num3,
  Num4,
  Num6,
  Num7,
  Num8,
  Num9,
  End,
  Down,
  PageDown,
  Left,
  Right,
  Home,
  Up,
  PageUp,
  W,
  A,
  S,
  D,
  Other,
};

// The on-screen buttons, named after the key they stand for.
enum class JogButton { Num9, Num3, Num1, Num7, Num4, Num6, Num8, Num2, KeyW, KeyS, KeyD, KeyA };

inline constexpr int kJogButtonCount = 12;
inline constexpr int kJogAxes = 4;

struct JogModifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
  bool any() const { return shift || alt || ctrl; }
};

class JogModel {
 public:
  static constexpr int kSpeedMin = 10;
  static constexpr int kSpeedMax = 1000;
  static constexpr int kSpeedStart = 500;

  // Keyboard: the modifiers held decide slow mode; a key outside the table
  // (a modifier key alone included) stops every axis.
  void KeyPressed(JogKey key, JogModifiers mods);
  void KeyReleased();

  // Mouse on a button: slow mode is whatever the slow-speed toggle shows.
  void ButtonPressed(JogButton button);
  void ButtonReleased();

  // The window lost the keyboard or was hidden: a key release may never
  // arrive, and a demand that reaches a controller must not outlive the
  // user's hold, so every axis stops.
  void WindowDeactivated() { StopAll(); }

  // The slow-speed toggle clicked by the user.
  void SetSlowMode(bool on) { slow_ = on; }
  bool SlowMode() const { return slow_; }

  // Speed setting of axis 0..3 (scroll bar position), clamped to 10..1000.
  void SetSpeed(int axis, int position);
  int Speed(int axis) const;
  // The percent label beside the scroll bar: "50 %".
  std::string SpeedLabel(int axis) const;

  // Current demand of axis 0..3; 0 = standing.
  std::int16_t Demand(int axis) const;
  const std::array<std::int16_t, kJogAxes>& Demands() const { return demand_; }
  bool AnyDemand() const;

  // Button caption: the axes on the first line, the key on the second.
  static std::string ButtonCaption(JogButton button);
  // Object name of the button ("Btn_NUM9", "Btn_KEY_W").
  static const char* ButtonName(JogButton button);

 private:
  void Apply(JogButton row);
  void StopAll() { demand_.fill(0); }

  std::array<std::int16_t, kJogAxes> demand_{};
  std::array<int, kJogAxes> speed_{kSpeedStart, kSpeedStart, kSpeedStart, kSpeedStart};
  bool slow_ = false;
};

// The jog speed the status poll carries for the connected single-axis
// controller while axis M1 of the jog window is driven: the per-mille demand
// in whole percent, truncated, but never 0 while a demand is held so that a
// slow jog still moves, and bounded to +-100.
std::int16_t JogPollSpeed(std::int16_t m1DemandPerMille);

// What the status poll carries: a jog held on the manual-control page wins,
// otherwise the jog window's axis M1.
std::int16_t PollJogSpeed(std::int16_t manualPageJog, const JogModel& window);

}  // namespace ktr
