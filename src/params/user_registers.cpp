/*
 * Works out the user-register page's defaults, parses its write-button names, turns the 4-byte
 * slots of reply 14 into field texts and colours, and checks a row's address, type and value
 * before building a write request. The window passes in widget texts and combo indexes and gets
 * back plain structs (UserRegDisplay, UserRegWriteOutcome), so none of these functions touch Qt.
 * Type indexes follow kUserRegTypeItems: 0 WORD, 1 INT, 2 DINT, 3 REAL. Refusal texts are
 * bilingual and picked by Tr.
 */
#include "params/user_registers.h"

#include <cmath>
#include <limits>

#include "protocol/poller.h"
#include "protocol/requests_poll.h"
#include "util/language.h"
#include "util/le_bytes.h"
#include "util/text_parse.h"

namespace ktr {

namespace {

// Why a write is refused, after the quoted text the user typed.
constexpr BiText kAddressNotANumber{": adres rejestru nie jest liczbą całkowitą",
                                    ": the register address is not a whole number"};
constexpr BiText kAddressOutOfRange{": adres rejestru poza zakresem 0..65535",
                                    ": the register address is outside 0..65535"};
constexpr BiText kNotANumber{": to nie jest liczba", ": not a number"};
constexpr BiText kNotAnInteger{": to nie jest liczba całkowita", ": not a whole number"};
constexpr BiText kWordRange{": WORD przyjmuje wartości 0..65535", ": WORD takes values 0..65535"};
constexpr BiText kIntRange{": INT przyjmuje wartości -32768..32767", ": INT takes values -32768..32767"};
constexpr BiText kDintRange{": DINT przyjmuje liczby całkowite -2147483648..2147483647",
                            ": DINT takes whole numbers -2147483648..2147483647"};
constexpr BiText kRealRange{": wartość poza zakresem REAL", ": value outside the REAL range"};
constexpr BiText kNoType{": nie wybrano typu rejestru", ": no register type chosen"};

// Wraps the user's text in single quotes ahead of a refusal reason, so an empty input still shows
// as ''.
std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

bool ValidRow(int row) { return row >= 1 && row <= kUserRegRows; }

}  // namespace

int UserRegNameField(int row) {
  if (row <= 2) return row;
  // Rows 1 and 2 keep their number; from row 3 odd rows add one and even rows subtract one, so row
  // 13 gives 14 and row 14 gives 13.
  return row % 2 == 1 ? row + 1 : row - 1;
}

std::string DefaultUserRegName(int row) {
  std::string name = "Rejestr ";
  // Field numbers 1..14 become the letters A..N; row 3 gives field 4, that is 'A' + 3 = 'D'.
  name += static_cast<char>('A' + UserRegNameField(row) - 1);
  return name;
}

// Two addresses per row, starting at 0: row 1 gives 0 and row 14 gives 26.
int DefaultUserRegAddress(int row) { return 2 * (row - 1); }

std::optional<int> UserRegRowOfButton(std::string_view name) {
  constexpr std::string_view kPrefix = "Btn_SetValUserReg";
  // Exactly two characters must follow the prefix, so "Btn_SetValUserReg7" and
  // "Btn_SetValUserReg007" are both rejected.
  if (!name.starts_with(kPrefix) || name.size() != kPrefix.size() + 2) return std::nullopt;
  // Always two digits: "Btn_SetValUserReg01".
  const std::optional<int> row = ParseInteger<int>(name.substr(kPrefix.size()), kDigitsOnly);
  // "00" and "15" parse as numbers but fall outside 1..14 and are rejected here.
  if (!row || !ValidRow(*row)) return std::nullopt;
  return row;
}

UserRegDisplay FormatUserRegSlot(std::span<const std::uint8_t, 4> slot, int typeIndex, int displayDecimals, char sep) {
  UserRegDisplay d;
  switch (typeIndex) {
    // -1 is the combo with nothing selected: the old text stays and the colour stays the default
    // light green.
    case -1:
      d.keepText = true;
      return d;
    case 0:
      d.text = std::to_string(ReadU16(slot.data()));
      return d;
    case 1:
      d.text = std::to_string(ReadI16(slot.data()));
      return d;
    case 2:
      d.text = std::to_string(ReadI32(slot.data()));
      return d;
    case 3:
      d.text = FormatFieldNumber(ReadF32(slot.data()), 6, displayDecimals, sep);
      return d;
    // Any other index also keeps the text but turns the field light red.
    default:
      d.keepText = true;
      d.colour = FieldColour::LightRed;
      return d;
  }
}

std::optional<std::array<UserRegDisplay, kUserRegRows>> FormatUserRegReply(const std::uint8_t* message,
                                                                           std::size_t length,
                                                                           const std::array<int, kUserRegRows>& types,
                                                                           int displayDecimals, char sep) {
  // One leading byte, then fourteen 4-byte slots: at least 57 bytes. Slot i starts at offset 1 +
  // 4*i, so row 14's slot covers bytes 53..56.
  if (message == nullptr || length < 1 + 4 * kUserRegRows) return std::nullopt;
  std::array<UserRegDisplay, kUserRegRows> out;
  for (int i = 0; i < kUserRegRows; ++i) {
    std::span<const std::uint8_t, 4> slot(message + 1 + 4 * i, 4);
    out[i] = FormatUserRegSlot(slot, types[i], displayDecimals, sep);
  }
  return out;
}

UserRegWriteOutcome BuildUserRegisterWrite(std::string_view addressText, int typeIndex, std::string_view valueText) {
  UserRegWriteOutcome out;
  // The same address rule as the poll's, so a row either works both ways or
  // is refused both ways.
  std::optional<std::uint16_t> address = ParseUserRegAddress(addressText);
  if (!address) {
    out.status = UserRegWriteStatus::AddressInvalid;
    out.newValueColour = FieldColour::Window;
    // The message depends on whether the text is a whole number at all: "70000" gives the
    // out-of-range text, "abc" the not-a-number text.
    const bool number = ParseInt32Text(addressText).has_value();
    out.errorText = Quoted(addressText) + (number ? Tr(kAddressOutOfRange) : Tr(kAddressNotANumber));
    return out;
  }
  // Both lambdas fill the shared out and return a copy of it, so each return path hands back a
  // complete outcome.
  auto refuse = [&](const BiText& why) {
    out.status = UserRegWriteStatus::ValueInvalid;
    out.newValueColour = FieldColour::LightRed;
    out.errorText = Quoted(valueText) + Tr(why);
    return out;
  };
  auto send = [&](Request r) {
    out.status = UserRegWriteStatus::Send;
    out.newValueColour = FieldColour::ButtonFace;
    out.request = r;
    return out;
  };
  // REAL takes any decimal text, and a magnitude above the float maximum (about 3.4e38) is refused
  // instead of becoming infinity.
  if (typeIndex == 3) {
    std::optional<double> v = ParseDecimalText(valueText);
    if (!v) return refuse(kNotANumber);
    if (std::fabs(*v) > std::numeric_limits<float>::max()) return refuse(kRealRange);
    return send(BuildUserRegWriteReal(*address, static_cast<float>(*v)));
  }
  std::optional<std::int32_t> v = ParseInt32Text(valueText);
  // An integer-type value that is not a 32-bit whole number is refused here. For DINT, a number
  // that still parses as a decimal, like "3000000000", gets the DINT range text instead of "not a
  // whole number".
  if (!v) return refuse(typeIndex == 2 && ParseDecimalText(valueText) ? kDintRange : kNotAnInteger);
  switch (typeIndex) {
    case 0:
      if (*v < 0 || *v > 0xFFFF) return refuse(kWordRange);
      return send(BuildUserRegWrite(UserRegType::Word, *address, *v));
    case 1:
      if (*v < -32768 || *v > 32767) return refuse(kIntRange);
      return send(BuildUserRegWrite(UserRegType::Int, *address, *v));
    case 2:
      return send(BuildUserRegWrite(UserRegType::Dint, *address, *v));
    // A row with no type is refused only after the integer parse, so an empty or non-numeric value
    // there is reported as "not a whole number" rather than as a missing type.
    default:
      return refuse(kNoType);
  }
}

}  // namespace ktr
