#include "params/user_registers.h"

#include <cmath>
#include <limits>

#include "protocol/requests_poll.h"
#include "util/le_bytes.h"

namespace ktr {

namespace {

std::optional<std::uint16_t> ParseAddress(std::string_view text) {
  std::optional<std::int32_t> v = ParseInt32Text(text);
  if (!v || *v < 0 || *v > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(*v);
}

bool ValidRow(int row) { return row >= 1 && row <= kUserRegRows; }

}  // namespace

int UserRegNameField(int row) {
  if (row <= 2) return row;
  return row % 2 == 1 ? row + 1 : row - 1;
}

std::string DefaultUserRegName(int row) {
  std::string name = "Rejestr ";
  name += static_cast<char>('A' + UserRegNameField(row) - 1);
  return name;
}

int DefaultUserRegAddress(int row) { return 2 * (row - 1); }

std::optional<int> UserRegRowOfButton(std::string_view name) {
  constexpr std::string_view kPrefix = "Btn_SetValUserReg";
  if (!name.starts_with(kPrefix) || name.size() != kPrefix.size() + 2) return std::nullopt;
  char a = name[name.size() - 2];
  char b = name[name.size() - 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
  int row = (a - '0') * 10 + (b - '0');
  if (!ValidRow(row)) return std::nullopt;
  return row;
}

UserRegisterPoll::UserRegisterPoll() {
  for (int r = 1; r <= kUserRegRows; ++r) addresses_[r - 1] = static_cast<std::uint16_t>(DefaultUserRegAddress(r));
}

UserRegisterPoll::Result UserRegisterPoll::Build(const std::array<std::string, kUserRegRows>& texts) {
  Result out;
  for (int i = 0; i < kUserRegRows; ++i) {
    std::optional<std::uint16_t> a = ParseAddress(texts[i]);
    if (a) {
      addresses_[i] = *a;
      out.addressColours[i] = FieldColour::ButtonFace;
    } else {
      out.addressColours[i] = FieldColour::LightRed;
    }
  }
  out.request = BuildUserRegRead(addresses_);
  return out;
}

UserRegDisplay FormatUserRegSlot(std::span<const std::uint8_t, 4> slot, int typeIndex, int displayDecimals, char sep) {
  UserRegDisplay d;
  switch (typeIndex) {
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
  std::optional<std::uint16_t> address = ParseAddress(addressText);
  if (!address) {
    out.status = UserRegWriteStatus::AddressInvalid;
    out.newValueColour = FieldColour::Window;
    out.errorText = "'" + std::string(addressText) + "' is not a valid integer value";
    return out;
  }
  auto refuse = [&] {
    out.status = UserRegWriteStatus::ValueInvalid;
    out.newValueColour = FieldColour::LightRed;
    return out;
  };
  auto send = [&](Request r) {
    out.status = UserRegWriteStatus::Send;
    out.newValueColour = FieldColour::ButtonFace;
    out.request = r;
    return out;
  };
  if (typeIndex == 3) {
    std::optional<double> v = ParseDecimalText(valueText);
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) return refuse();
    return send(BuildUserRegWriteReal(*address, static_cast<float>(*v)));
  }
  std::optional<std::int32_t> v = ParseInt32Text(valueText);
  if (!v) return refuse();
  switch (typeIndex) {
    case 0:
      if (*v < 0 || *v > 0xFFFF) return refuse();
      return send(BuildUserRegWrite(UserRegType::Word, *address, *v));
    case 1:
      if (*v < -32768 || *v > 32767) return refuse();
      return send(BuildUserRegWrite(UserRegType::Int, *address, *v));
    case 2:
      return send(BuildUserRegWrite(UserRegType::Dint, *address, *v));
    default:
      return refuse();  // no type chosen
  }
}

Request BuildRetentiveRequest(RetentiveAction action, const RetentiveActionCodes& codes) {
  return BuildRetentiveRegs(action, codes);
}

}  // namespace ktr
