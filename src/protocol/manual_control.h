#pragma once
// Manual drive control of the main window's manual page: the command
// buttons, motion parameters, the two set-value rows, jog and input/output
// simulation. Each action builds one request and sends it; the reply's text
// reaches the status line through the dispatcher.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/link_api.h"
#include "protocol/decimal_field.h"
#include "protocol/message_code.h"

namespace ktr {

// Bounds of the motion parameter fields and of the set-value fields.
inline constexpr double kMotionParamLimit = 999999;
inline constexpr double kSetValueLimit = 99999;

// Entries of the set-value command lists Cb_SetCmdType1/2.
enum class SetValueCommand {
  AbsoluteVelocity = 0,  // "Prędkość absolutna"
  RelativeVelocity = 1,  // "Prędkość relatywna"
  AbsolutePosition = 2,  // "Pozycja absolutna"
  RelativePosition = 3,  // "Pozycja relatywna"
  Homing = 4,            // "Bazowanie"
};
// The request code of a list entry; nullopt for an entry outside the list.
std::optional<MessageCode> SetValueCode(int listEntry);

// Unit label and picture of a set-value row after its list changed. Row 1
// uses the unit of the configuration page; row 2 shows the generic "j".
struct SetValueRowLook {
  std::string unitLabel;  // Label_SetValueUnit<row>
  int picture = 0;        // ImageList_MotionType: 0 velocity, 1 position, 2 homing
};
SetValueRowLook SetValueRowLookFor(int row, int listEntry, std::string_view configUnit);

// "Prędkość: <pos> [%]" for Label_JogSpeed.
std::string JogSpeedLabel(int scrollPosition);

class ManualControl {
 public:
  explicit ManualControl(LinkSender& link) : link_(link) {}

  // Btn_MSTOP, Btn_EnableON, Btn_EnableOFF, Btn_PosReset, Btn_EncReset:
  // sends the button's request with axis mask 1. False for other names.
  bool CommandButton(std::string_view buttonName);

  // Btn_SetRampParam with the texts of Edit_currVdest, Edit_currAcc,
  // Edit_currDec. Fields are read in that order and reading stops at the
  // first that is not a number; the request goes out only when all three
  // are numbers. Each entry holds the field's result (none if not read).
  struct MotionParamsResult {
    bool sent = false;
    std::array<std::optional<DecimalFieldResult>, 3> fields;
  };
  MotionParamsResult SetMotionParams(std::string_view velocity, std::string_view acceleration,
                                     std::string_view deceleration, char decimalSeparator = '.');

  // "Zadaj" of a row: the row's list entry and value text. Sends nothing
  // when the value is not a number or the entry is outside the list.
  struct SetValueResult {
    bool sent = false;
    DecimalFieldResult field;
  };
  SetValueResult SetValue(int listEntry, std::string_view valueText, char decimalSeparator = '.');

  // Jog buttons held and released; nothing is sent, the polls carry it.
  void JogPress(bool forward, int scrollPosition);
  void JogRelease() { jogSpeed_ = 0; }
  std::int16_t jogSpeed() const { return jogSpeed_; }

  // A simulation toggle button Btn_IN<k> or Btn_OUT<k> now down or up:
  // sets or clears bit k of its mask and sends the whole mask. False for
  // other names.
  bool SimulationButton(std::string_view buttonName, bool down);
  std::uint32_t inputSimMask() const { return inputSimMask_; }
  std::uint32_t outputSimMask() const { return outputSimMask_; }

 private:
  LinkSender& link_;
  std::int16_t jogSpeed_ = 0;
  std::uint32_t inputSimMask_ = 0;
  std::uint32_t outputSimMask_ = 0;
};

}  // namespace ktr
