/*
 * Turns the manual page's actions into requests: each public method checks its input, builds at
 * most one request and sends it on the link, and its result tells the caller whether the request
 * went out. Text fields are read with ReadDecimalField before anything is built, so a field that
 * is not a number sends nothing. The jog speed and the two simulation masks are the only state
 * kept between calls; jog is never sent from here, and each simulation change sends the whole mask
 * of its side.
 */
#include "protocol/manual_control.h"

#include "protocol/request.h"
#include "protocol/requests_motion.h"
#include "util/text_parse.h"

namespace ktr {

// Follows the order of SetValueCommand: entry 2 gives AbsolutePosition, while 5 or -1 gives
// nullopt, so SetValue then sends nothing.
std::optional<MessageCode> SetValueCode(int entry) {
  switch (entry) {
    case 0:
      return MessageCode::AbsoluteVelocity;
    case 1:
      return MessageCode::RelativeVelocity;
    case 2:
      return MessageCode::AbsolutePosition;
    case 3:
      return MessageCode::RelativePosition;
    case 4:
      return MessageCode::Homing;
    default:
      return std::nullopt;
  }
}

SetValueRowLook SetValueRowLookFor(int row, int entry, std::string_view unit) {
  // Only entries 2 and 3 count as positions; homing (4) takes the velocity label but gets its own
  // picture, e.g. row 2, entry 4 gives "Prędkość [j/s]" and picture 2, and row 1, entry 3, unit
  // "mm" gives "Pozycja [mm]" and picture 1.
  bool position = entry == 2 || entry == 3;
  SetValueRowLook look;
  if (row == 1)
    look.unitLabel = std::string(position ? "Pozycja [" : "Prędkość [") + std::string(unit) + "]";
  else
    look.unitLabel = position ? "Pozycja [j]" : "Prędkość [j/s]";
  look.picture = entry == 4 ? 2 : (position ? 1 : 0);
  return look;
}

std::string JogSpeedLabel(int pos) { return "Prędkość: " + std::to_string(pos) + " [%]"; }

bool ManualControl::CommandButton(std::string_view name) {
  Request r;
  if (name == "Btn_MSTOP")
    r = BuildStopMotion();
  else if (name == "Btn_EnableON")
    r = BuildEnableOn();
  else if (name == "Btn_EnableOFF")
    r = BuildEnableOff();
  else if (name == "Btn_PosReset")
    r = BuildPositionReset();
  else if (name == "Btn_EncReset")
    r = BuildEncoderReset();
  else
    return false;
  // Reached only for one of the five known names; any other name returned false above.
  Send(link_, r);
  return true;
}

ManualControl::MotionParamsResult ManualControl::SetMotionParams(std::string_view v, std::string_view a,
                                                                 std::string_view d, char sep) {
  MotionParamsResult result;
  const std::string_view texts[3] = {v, a, d};
  for (int i = 0; i < 3; ++i) {
    result.fields[i] = ReadDecimalField(texts[i], -kMotionParamLimit, kMotionParamLimit, sep);
    // Fields after the first bad one stay empty optionals, so the caller can tell which were read.
    if (!result.fields[i]->ok) return result;
  }
  Send(link_, BuildMotionParams(result.fields[0]->value, result.fields[1]->value, result.fields[2]->value));
  result.sent = true;
  return result;
}

ManualControl::SetValueResult ManualControl::SetValue(int entry, std::string_view text, char sep) {
  SetValueResult result;
  // The text is read before the entry is checked, so result.field holds its outcome even when the
  // entry is outside the list.
  result.field = ReadDecimalField(text, -kSetValueLimit, kSetValueLimit, sep);
  auto code = SetValueCode(entry);
  if (!result.field.ok || !code) return result;
  Send(link_, BuildSetValue(*code, result.field.value));
  result.sent = true;
  return result;
}

// Backward jog stores the negated position, e.g. 40 gives -40.
void ManualControl::JogPress(bool forward, int pos) { jogSpeed_ = static_cast<std::int16_t>(forward ? pos : -pos); }

bool ManualControl::SimulationButton(std::string_view name, bool down) {
  bool input = name.starts_with("Btn_IN");
  bool output = name.starts_with("Btn_OUT");
  if (!input && !output) return false;
  // Drops the 6- or 7-character prefix, so "Btn_OUT12" leaves "12".
  std::string_view number = name.substr(input ? 6 : 7);
  // Rejecting a suffix that is not digits or lies outside 0..31 keeps the shift below the 32-bit
  // mask width.
  const std::optional<int> bit = ParseInteger<int>(number, kDigitsOnly, 0, 31);
  if (!bit) return false;
  const int k = *bit;
  // A reference, so the change persists in the member whose mask is sent next.
  std::uint32_t& mask = input ? inputSimMask_ : outputSimMask_;
  if (down)
    mask |= (1u << k);
  else
    mask &= ~(1u << k);
  Send(link_, input ? BuildInputSimulation(mask) : BuildOutputSimulation(mask));
  return true;
}

}  // namespace ktr
