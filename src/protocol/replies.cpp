/*
 * Decodes the controller's replies from raw message bytes. Most readers first check through Fits
 * that byte 0 holds their code and that the message is at least as long as ReplyLayoutLength gives
 * for it. Only then do they copy fixed-size blocks with Take or read numbers at fixed offsets.
 * ReadLimitedAxesReply and ReadTransferReply check length and code by hand instead. Identity
 * fields, user-register slots and download replies are then taken apart by the small helpers here.
 */
#include "protocol/replies.h"

#include <algorithm>
#include <cstring>

#include "util/cp1250.h"
#include "util/le_bytes.h"

namespace ktr {

namespace {
// These are offsets inside the identity block, which starts after the code byte; the model field
// ends at 24, where the version field starts.
constexpr std::size_t kIdentityModelOffset = 8;
constexpr std::size_t kIdentityModelSize = 16;
constexpr std::size_t kIdentityVersionOffset = 24;
constexpr std::size_t kIdentityVersionSize = 17;

// Copies exactly N bytes with no bounds check, so every caller must have checked the length first.
template <std::size_t N>
std::array<std::uint8_t, N> Take(const std::uint8_t* p) {
  std::array<std::uint8_t, N> out;
  std::memcpy(out.data(), p, N);
  return out;
}

// The text stops at the first zero byte inside the field, or at the field's end, whichever comes
// first, and is then passed through Cp1250ToUtf8.
std::string ZeroTerminated(const IdentityBlock& id, std::size_t offset, std::size_t size) {
  const auto* begin = id.data() + offset;
  const auto* end = std::find(begin, begin + size, std::uint8_t{0});
  return Cp1250ToUtf8(std::string_view(reinterpret_cast<const char*>(begin), std::size_t(end - begin)));
}

// The code test comes first, so the layout length is looked up only for the expected code.
bool Fits(const std::uint8_t* m, std::size_t length, MessageCode c) {
  return length > 0 && m[0] == Code(c) && length >= ReplyLayoutLength(m, length);
}
}  // namespace

std::size_t ReplyLayoutLength(const std::uint8_t* m, std::size_t length) {
  if (length == 0) return 0;
  switch (m[0]) {
    case 0:
      return 1 + kIdentityBlockSize;
    case 10:
      return 1 + StatusRecord::kSize;
    case 14:
      // With 14 slots this is 57 bytes: the code byte plus four bytes per slot.
      return 1 + 4 * kUserRegSlots;
    case 15:
      return 1 + 4 * kWatchEntries;
    case 16:
      return 3;
    case 50:
      // Axis replies carry the axis byte before the block, hence 2.
      return 2 + kAxisBlockSize;
    case 51:
      return 1 + kInputBlockSize;
    case 52:
      return 1 + kAnalogBlockSize;
    case 53:
      return 1 + kRs485BlockSize;
    case 54:
      return 2;
    case 145:
      return 2;
    case 152:
    case 155:
    case 156:
    case 157:
      return 2;
    case 188:
    case 189:
    case 190:
      return 3;
    case 200:
      // The message is too short to read the first u16; asking for 3 marks it incomplete rather
      // than reading past its end.
      if (length < 3) return 3;
      return ReadU16(m + 1) == 0xFFFF ? 7 : 3 + kInstructionRecordSize;
    default:
      // Codes not listed need only the code byte, so any non-empty message with such a code is
      // complete.
      return 1;
  }
}

std::optional<IdentityBlock> ReadIdentityReply(const std::uint8_t* m, std::size_t length) {
  if (!Fits(m, length, MessageCode::Identify)) return std::nullopt;
  return Take<kIdentityBlockSize>(m + 1);
}

float IdentityFirmwareVersion(const IdentityBlock& id) { return ReadF32(&id[0]); }
float IdentityHardwareVersion(const IdentityBlock& id) { return ReadF32(&id[4]); }
std::string IdentityModelName(const IdentityBlock& id) {
  return ZeroTerminated(id, kIdentityModelOffset, kIdentityModelSize);
}
std::string IdentityVersionText(const IdentityBlock& id) {
  return ZeroTerminated(id, kIdentityVersionOffset, kIdentityVersionSize);
}

std::optional<StatusRecord> ReadStatusReply(const std::uint8_t* m, std::size_t length) {
  if (!Fits(m, length, MessageCode::StatusPoll)) return std::nullopt;
  return StatusRecord{Take<StatusRecord::kSize>(m + 1)};
}

// Each view reads from the start of the slot, so Word and Int use only its first two bytes.
std::uint16_t UserRegValues::asWord(int k) const { return ReadU16(slots[k].data()); }
std::int16_t UserRegValues::asInt(int k) const { return ReadI16(slots[k].data()); }
std::int32_t UserRegValues::asDint(int k) const { return ReadI32(slots[k].data()); }
float UserRegValues::asReal(int k) const { return ReadF32(slots[k].data()); }
double UserRegValues::value(int k, UserRegType type) const {
  switch (type) {
    case UserRegType::Word:
      return asWord(k);
    case UserRegType::Int:
      return asInt(k);
    case UserRegType::Dint:
      return asDint(k);
    case UserRegType::Real:
      return asReal(k);
  }
  // Reached only for a UserRegType value outside the four named ones, which reads as 0.
  return 0;
}

std::optional<UserRegValues> ReadUserRegReply(const std::uint8_t* m, std::size_t length) {
  if (!Fits(m, length, MessageCode::UserRegRead)) return std::nullopt;
  UserRegValues v;
  for (int k = 0; k < kUserRegSlots; ++k) v.slots[k] = Take<4>(m + 1 + 4 * k);
  return v;
}

std::optional<WatchValues> ReadWatchReply(const std::uint8_t* m, std::size_t length) {
  if (!Fits(m, length, MessageCode::WatchRead)) return std::nullopt;
  WatchValues v{};
  for (int k = 0; k < kWatchEntries; ++k) v[k] = ReadF32(m + 1 + 4 * k);
  return v;
}

std::optional<std::int16_t> ReadEncoderTestReply(const std::uint8_t* m, std::size_t length) {
  if (!Fits(m, length, MessageCode::EncoderTestResult)) return std::nullopt;
  return ReadI16(m + 1);
}

std::optional<AxisParamsReply> ReadAxisParamsReply(const std::uint8_t* m, std::size_t length) {
  if (!Fits(m, length, MessageCode::ReadAxisParams)) return std::nullopt;
  return AxisParamsReply{m[1], Take<kAxisBlockSize>(m + 2)};
}
std::optional<InputBlock> ReadInputParamsReply(const std::uint8_t* m, std::size_t length) {
  if (!Fits(m, length, MessageCode::ReadInputParams)) return std::nullopt;
  return Take<kInputBlockSize>(m + 1);
}
std::optional<AnalogBlock> ReadAnalogParamsReply(const std::uint8_t* m, std::size_t length) {
  if (!Fits(m, length, MessageCode::ReadAnalogParams)) return std::nullopt;
  return Take<kAnalogBlockSize>(m + 1);
}
std::optional<Rs485Block> ReadRs485ParamsReply(const std::uint8_t* m, std::size_t length) {
  if (!Fits(m, length, MessageCode::ReadRs485Params)) return std::nullopt;
  return Take<kRs485BlockSize>(m + 1);
}
std::optional<std::uint8_t> ReadStartModeReply(const std::uint8_t* m, std::size_t length) {
  if (!Fits(m, length, MessageCode::ReadStartMode)) return std::nullopt;
  return m[1];
}

// The byte is taken as signed, so 0xFF reads as -1, which is RetentiveResult::ReadFromMemory.
std::optional<std::int8_t> ReadRetentiveReply(const std::uint8_t* m, std::size_t length) {
  if (!Fits(m, length, MessageCode::RetentiveRegs)) return std::nullopt;
  return static_cast<std::int8_t>(m[1]);
}

// All four codes have a layout of 2, so a length check of 2 covers each of them; any other code
// gives nothing.
std::optional<std::uint8_t> ReadLimitedAxesReply(const std::uint8_t* m, std::size_t length) {
  if (length < 2) return std::nullopt;
  switch (m[0]) {
    case 152:
    case 155:
    case 156:
    case 157:
      return m[1];
    default:
      return std::nullopt;
  }
}

// Only the length is checked, against the layout of 3 that both codes share.
std::optional<std::uint16_t> ReadTransferReply(const std::uint8_t* m, std::size_t length) {
  if (length < 3 || (m[0] != Code(MessageCode::ProgramUpload) && m[0] != Code(MessageCode::PositionUpload)))
    return std::nullopt;
  return ReadU16(m + 1);
}

std::optional<std::uint16_t> ReadProgramRunReply(const std::uint8_t* m, std::size_t length) {
  if (!Fits(m, length, MessageCode::ProgramRun)) return std::nullopt;
  return ReadU16(m + 1);
}

std::optional<DownloadReply> ReadDownloadReply(const std::uint8_t* m, std::size_t length) {
  if (!Fits(m, length, MessageCode::ProgramDownload)) return std::nullopt;
  DownloadReply r;
  std::uint16_t first = ReadU16(m + 1);
  // 0xFFFF in the first u16 marks the header form. Fits has already required 7 bytes for that
  // form, and 3 bytes plus a record for the data form.
  if (first == 0xFFFF) {
    r.header = true;
    r.count = ReadU16(m + 3);
    r.checksum = ReadU16(m + 5);
  } else {
    r.index = first;
    r.record = Take<kInstructionRecordSize>(m + 3);
  }
  return r;
}

// Bits above 3 are ignored. Mask 6 gives " 2 3" with a leading blank, because axis 1 is the only
// one written without a blank.
std::string AxesText(std::uint8_t mask) {
  std::string s;
  if (mask & 0x01) s += "1";
  if (mask & 0x02) s += " 2";
  if (mask & 0x04) s += " 3";
  if (mask & 0x08) s += " 4";
  return s;
}

}  // namespace ktr
