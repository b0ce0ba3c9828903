#pragma once
// The user-register page: fourteen rows watching chosen controller registers,
// each with a name, an address, a type and a value to write; and the three
// actions on the registers' non-volatile copy. This file builds the requests
// and formats the replies; the window only copies texts and colours.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "params/validators.h"
#include "protocol/request.h"
#include "protocol/requests_program.h"

namespace ktr {

inline constexpr int kUserRegRows = 14;
inline constexpr std::array<std::string_view, 4> kUserRegTypeItems = {"WORD", "INT", "DINT", "REAL"};

// The name field shown beside row r (1..14): Edit1, Edit2, then the pairs
// swapped (row 3 shows Edit4, row 4 shows Edit3, ...).
int UserRegNameField(int row);
// "Rejestr " + letter of the row's name field (row 3 gives "Rejestr D").
std::string DefaultUserRegName(int row);
// 0, 2, 4, ... 26.
int DefaultUserRegAddress(int row);
// The row a write button belongs to, from the last two characters of its
// name ("Btn_SetValUserReg07" gives 7); nullopt for other names.
std::optional<int> UserRegRowOfButton(std::string_view buttonName);

// What a row's value field shows after a reply.
struct UserRegDisplay {
  bool keepText = false;  // the row has no type: the old text stays
  std::string text;
  FieldColour colour = FieldColour::LightGreen;
  bool operator==(const UserRegDisplay&) const = default;
};

// One 4-byte reply slot by the row's type index (0 WORD, 1 INT, 2 DINT,
// 3 REAL; -1 no selection). REAL uses `displayDecimals` decimals and at most
// six significant digits.
UserRegDisplay FormatUserRegSlot(std::span<const std::uint8_t, 4> slot, int typeIndex, int displayDecimals,
                                 char systemSeparator);
// All fourteen rows of reply 14; nullopt when the reply is too short.
std::optional<std::array<UserRegDisplay, kUserRegRows>> FormatUserRegReply(
    const std::uint8_t* message, std::size_t length, const std::array<int, kUserRegRows>& typeIndexes,
    int displayDecimals, char systemSeparator);

// The write button of a row.
enum class UserRegWriteStatus {
  Send,            // `request` is ready to send
  AddressInvalid,  // show `errorText` in an error box; nothing sent
  ValueInvalid,    // the new-value field turns light red; nothing sent
};
struct UserRegWriteOutcome {
  UserRegWriteStatus status = UserRegWriteStatus::ValueInvalid;
  Request request;
  FieldColour newValueColour = FieldColour::LightRed;  // ButtonFace when sent
  std::string errorText;                               // why nothing is sent, in the active language
};
// WORD takes 0..65535 and INT -32768..32767; a value outside its type is
// refused like text that is not a number, rather than cut to 16 bits. REAL
// takes either decimal separator.
UserRegWriteOutcome BuildUserRegisterWrite(std::string_view addressText, int typeIndex, std::string_view valueText);

}  // namespace ktr
