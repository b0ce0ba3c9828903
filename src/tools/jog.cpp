/*
 * Turns jog keys and on-screen buttons into signed per-axis demands. A constant table gives each
 * button its object name, caption and direction for every axis. A key is first mapped to a button,
 * and Apply writes direction times speed into each axis that row moves, with the speed divided by
 * ten in slow mode. Releases, unknown keys and deactivation zero every demand. The free functions
 * convert axis M1's per-mille demand into the whole percent the status poll carries.
 */
#include "tools/jog.h"

#include <algorithm>

namespace ktr {

namespace {

// One row of the jog table: which axes a button moves and in which direction
// (+1, -1, or 0 = leave the axis as it is).
struct JogRow {
  const char* name;
  const char* axes;
  const char* key;
  std::array<int, kJogAxes> dir;
};

// RowOf indexes this table by the JogButton value, so the rows must stay in the enum's order.
constexpr std::array<JogRow, kJogButtonCount> kRows{{
    {"Btn_NUM9", "M1+ M2+", "(NUM9)", {+1, +1, 0, 0}},
    {"Btn_NUM3", "M1+ M2-", "(NUM3)", {+1, -1, 0, 0}},
    {"Btn_NUM1", "M1- M2-", "(NUM1)", {-1, -1, 0, 0}},
    {"Btn_NUM7", "M1- M2+", "(NUM7)", {-1, +1, 0, 0}},
    {"Btn_NUM4", "M1-", "(NUM4)", {-1, 0, 0, 0}},
    {"Btn_NUM6", "M1+", "(NUM6)", {+1, 0, 0, 0}},
    {"Btn_NUM8", "M2+ ", "(NUM8)", {0, +1, 0, 0}},
    {"Btn_NUM2", "M2-", "(NUM2)", {0, -1, 0, 0}},
    {"Btn_KEY_W", "M3+ ", "(W)", {0, 0, +1, 0}},
    {"Btn_KEY_S", "M3-", "(S)", {0, 0, -1, 0}},
    {"Btn_KEY_D", "M4+", "(D)", {0, 0, 0, +1}},
    {"Btn_KEY_A", "M4-", "(A)", {0, 0, 0, -1}},
}};

const JogRow& RowOf(JogButton b) { return kRows[static_cast<std::size_t>(b)]; }

// The button whose row a key applies, or false for keys outside the table.
bool ButtonOfKey(JogKey key, JogButton& out) {
  // Each keypad digit shares its case with the navigation key the keypad sends without Num Lock;
  // for example, PageUp moves like Num9.
  switch (key) {
    case JogKey::Num9:
    case JogKey::PageUp:
      out = JogButton::Num9;
      return true;
    case JogKey::Num3:
    case JogKey::PageDown:
      out = JogButton::Num3;
      return true;
    case JogKey::Num1:
    case JogKey::End:
      out = JogButton::Num1;
      return true;
    case JogKey::Num7:
    case JogKey::Home:
      out = JogButton::Num7;
      return true;
    case JogKey::Num4:
    case JogKey::Left:
      out = JogButton::Num4;
      return true;
    case JogKey::Num6:
    case JogKey::Right:
      out = JogButton::Num6;
      return true;
    case JogKey::Num8:
    case JogKey::Up:
      out = JogButton::Num8;
      return true;
    case JogKey::Num2:
    case JogKey::Down:
      out = JogButton::Num2;
      return true;
    case JogKey::W:
      out = JogButton::KeyW;
      return true;
    case JogKey::S:
      out = JogButton::KeyS;
      return true;
    case JogKey::D:
      out = JogButton::KeyD;
      return true;
    case JogKey::A:
      out = JogButton::KeyA;
      return true;
    case JogKey::Other:
      break;
  }
  return false;
}

bool ValidAxis(int axis) { return axis >= 0 && axis < kJogAxes; }

}  // namespace

void JogModel::Apply(JogButton row) {
  // With a speed of 500, the demand is 500 at normal speed and 50 in slow mode. With a speed of 15
  // in slow mode, it is 1.
  const int divisor = slow_ ? 10 : 1;
  const auto& dir = RowOf(row).dir;
  // Axes whose direction is 0 keep their previous demand. Holding Num8 and then pressing Num4
  // leaves M2 moving while M1 starts.
  for (int a = 0; a < kJogAxes; ++a) {
    // Integer division truncates toward zero, the same for both directions.
    if (dir[a] != 0) demand_[a] = std::int16_t(dir[a] * (speed_[a] / divisor));
  }
}

void JogModel::KeyPressed(JogKey key, JogModifiers mods) {
  // Every key press recomputes slow mode from the modifiers and overwrites what SetSlowMode
  // stored. That stored value is what button presses then use.
  slow_ = mods.any();
  JogButton row;
  if (ButtonOfKey(key, row)) {
    Apply(row);
  } else {
    // A key outside the table stops every axis, and this includes a modifier pressed on its own.
    StopAll();
  }
}

void JogModel::KeyReleased() { StopAll(); }

void JogModel::ButtonPressed(JogButton button) { Apply(button); }

void JogModel::ButtonReleased() { StopAll(); }

void JogModel::SetSpeed(int axis, int position) {
  if (!ValidAxis(axis)) return;
  // Positions outside the range are clamped rather than refused: 0 becomes 10 and 2000 becomes
  // 1000.
  speed_[axis] = std::clamp(position, kSpeedMin, kSpeedMax);
}

int JogModel::Speed(int axis) const { return ValidAxis(axis) ? speed_[axis] : 0; }

// A speed of 500 reads "50 %" and a speed of 15 reads "1 %". An invalid axis reads "0 %".
std::string JogModel::SpeedLabel(int axis) const { return std::to_string(Speed(axis) / 10) + " %"; }

std::int16_t JogModel::Demand(int axis) const { return ValidAxis(axis) ? demand_[axis] : 0; }

bool JogModel::AnyDemand() const {
  return std::any_of(demand_.begin(), demand_.end(), [](std::int16_t d) { return d != 0; });
}

std::string JogModel::ButtonCaption(JogButton button) {
  const auto& r = RowOf(button);
  return std::string(r.axes) + "\n" + r.key;
}

const char* JogModel::ButtonName(JogButton button) { return RowOf(button).name; }

std::int16_t JogPollSpeed(std::int16_t m1DemandPerMille) {
  // A demand of 5 truncates to 0 percent and is lifted to 1, and -5 becomes -1. The clamp bounds
  // demands past 1000 per mille, such as 32767, to 100.
  int percent = m1DemandPerMille / 10;
  if (percent == 0 && m1DemandPerMille != 0) percent = m1DemandPerMille > 0 ? 1 : -1;
  return std::int16_t(std::clamp(percent, -100, 100));
}

std::int16_t PollJogSpeed(std::int16_t manualPageJog, const JogModel& window) {
  // A nonzero jog from the manual page wins in either direction. Only when it is 0 does the jog
  // window's M1 demand count.
  return manualPageJog != 0 ? manualPageJog : JogPollSpeed(window.Demand(0));
}

}  // namespace ktr
