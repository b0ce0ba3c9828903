#pragma once
// Requests of the user registers, program run control and program/position
// transfer.

#include <array>
#include <cstdint>

#include "protocol/request.h"
#include "util/record_sizes.h"
#include "util/retentive_codes.h"

namespace ktr {

// Register type byte of the user-register write.
enum class UserRegType : std::uint8_t { Word = 0, Int = 1, Dint = 2, Real = 3 };

// 142: type at 1, u16 address at 2, the value at 4 (2 bytes for Word and
// Int, 4 for Dint); n = 63. For Real the integer is converted.
Request BuildUserRegWrite(UserRegType type, std::uint16_t address, std::int32_t value);
// 142 with type Real and the f32 value.
Request BuildUserRegWriteReal(std::uint16_t address, float value);

// 145: u16 action code at 1; n = 63.
Request BuildRetentiveRegs(RetentiveAction action, const RetentiveCodes& codes = {});

// 190 with u32 0; n = 5.
Request BuildProgramRun();
// 191; n = 1.
Request BuildProgramStop();
// 192 with 1 = also stop the program timers while paused; n = 2.
Request BuildProgramPause(bool stopTimers);
// 193, 194; n = 1, unconfirmed (no reply wait).
Request BuildProgramStepForward();
Request BuildProgramStepBack();
// 198 with the u32 instruction index; n = 5.
inline constexpr std::uint32_t kNoBreakpoint = 0xFFFF;
Request BuildBreakpoint(std::uint32_t instructionIndex);

inline constexpr std::size_t kInstructionRecordSize = 16;
using InstructionBytes = std::array<std::uint8_t, kInstructionRecordSize>;
using PositionRecordBytes = std::array<std::uint8_t, kPositionRecordSize>;

// 188 header: byte 0 at 1, u16 count at 2, u16 checksum at 4, byte 0 at 6;
// n = 7.
Request BuildProgramUploadHeader(std::uint16_t count, std::uint16_t checksum);
// 188 data: byte 1 at 1, u16 index at 2, the record at 4; n = 20.
Request BuildProgramUploadData(std::uint16_t index, const InstructionBytes& record);
// 189 header as 188; n = 7.
Request BuildPositionUploadHeader(std::uint16_t count, std::uint16_t checksum);
// 189 data: byte 1 at 1, u16 index at 2, the position record at 4; n = 22.
Request BuildPositionUploadData(std::uint16_t index, const PositionRecordBytes& record);
// 200 start: byte 0 at 1; n = 2.
Request BuildProgramDownloadStart();
// 200 data: byte 1 at 1, u16 index at 2; n = 4.
Request BuildProgramDownloadData(std::uint16_t index);

}  // namespace ktr
