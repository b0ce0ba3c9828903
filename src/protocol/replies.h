#pragma once
// Readers for the controller's replies. Every reader takes the whole message
// (code at byte 0) and returns nothing when the message is shorter than the
// layout of its code: a short reply is never read past its end.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "protocol/config_blocks.h"
#include "protocol/message_code.h"
#include "protocol/requests_poll.h"
#include "protocol/requests_program.h"
#include "protocol/status_record.h"
#include "protocol/watch_table.h"

namespace ktr {

// The number of bytes (code included) the layout of m's code needs; 1 for
// codes whose replies carry nothing, 0 for an empty message. Reply 200 needs
// 7 bytes in its header form (first u16 0xFFFF) and 19 in its data form.
std::size_t ReplyLayoutLength(const std::uint8_t* m, std::size_t length);
inline bool ReplyComplete(const std::uint8_t* m, std::size_t length) {
  return length > 0 && length >= ReplyLayoutLength(m, length);
}

// Reply 0: the identification block.
std::optional<IdentityBlock> ReadIdentityReply(const std::uint8_t* m, std::size_t length);
// Fields of the identification block the protocol layer needs.
float IdentityFirmwareVersion(const IdentityBlock& id);
float IdentityHardwareVersion(const IdentityBlock& id);
// The model name (offset 8) and version text (offset 24) up to their first
// zero byte, never past their own field (16 and 17 bytes).
std::string IdentityModelName(const IdentityBlock& id);
std::string IdentityVersionText(const IdentityBlock& id);

// Reply 10.
std::optional<StatusRecord> ReadStatusReply(const std::uint8_t* m, std::size_t length);

// Reply 14: 14 slots of 4 bytes; slot k holds register k+1, read by the
// register's type (the first two bytes for Word and Int).
struct UserRegValues {
  std::array<std::array<std::uint8_t, 4>, kUserRegSlots> slots{};
  std::uint16_t asWord(int k) const;
  std::int16_t asInt(int k) const;
  std::int32_t asDint(int k) const;
  float asReal(int k) const;
  // The slot as a number by type (Word, Int, Dint exactly, Real as float).
  double value(int k, UserRegType type) const;
};
std::optional<UserRegValues> ReadUserRegReply(const std::uint8_t* m, std::size_t length);

// Reply 15: 12 floats in watch-table order.
std::optional<WatchValues> ReadWatchReply(const std::uint8_t* m, std::size_t length);

// Reply 16: the encoder test result.
std::optional<std::int16_t> ReadEncoderTestReply(const std::uint8_t* m, std::size_t length);

// Reply 50: the axis byte at 1 and the block at 2.
struct AxisParamsReply {
  std::uint8_t axis = 0;
  AxisBlock block{};
};
std::optional<AxisParamsReply> ReadAxisParamsReply(const std::uint8_t* m, std::size_t length);
// Replies 51, 52, 53: the block at 1.
std::optional<InputBlock> ReadInputParamsReply(const std::uint8_t* m, std::size_t length);
std::optional<AnalogBlock> ReadAnalogParamsReply(const std::uint8_t* m, std::size_t length);
std::optional<Rs485Block> ReadRs485ParamsReply(const std::uint8_t* m, std::size_t length);
// Reply 54: the start mode byte.
std::optional<std::uint8_t> ReadStartModeReply(const std::uint8_t* m, std::size_t length);

// Reply 145: signed result byte.
enum class RetentiveResult : std::int8_t {
  ReadFromMemory = -1,
  Refused = -2,  // saving is allowed at most once per second
  Reset = -3,
  SaveFailed = 0,
  Saved = 1,
  AlreadyIdentical = 2,
};
std::optional<std::int8_t> ReadRetentiveReply(const std::uint8_t* m, std::size_t length);

// Replies 152, 155, 156, 157: the mask of axes whose speed was limited.
std::optional<std::uint8_t> ReadLimitedAxesReply(const std::uint8_t* m, std::size_t length);

// Replies 188, 189: the index wanted next, or one of the end markers.
inline constexpr std::uint16_t kTransferDone = 0xFFFF;
inline constexpr std::uint16_t kTransferChecksumWrong = 0xFFFE;
std::optional<std::uint16_t> ReadTransferReply(const std::uint8_t* m, std::size_t length);

// Reply 190: checksum of the program held by the controller.
std::optional<std::uint16_t> ReadProgramRunReply(const std::uint8_t* m, std::size_t length);

// Reply 200: header (after the start request) or one instruction.
struct DownloadReply {
  bool header = false;
  std::uint16_t index = 0;     // data form
  std::uint16_t count = 0;     // header form
  std::uint16_t checksum = 0;  // header form
  InstructionBytes record{};   // data form
};
std::optional<DownloadReply> ReadDownloadReply(const std::uint8_t* m, std::size_t length);

// "1", " 2", " 3", " 4" for bits 0..3, concatenated (mask 5 gives "1 3").
std::string AxesText(std::uint8_t mask);

}  // namespace ktr
