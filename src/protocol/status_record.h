#pragma once
// The controller's live status (39 bytes, the body of reply 10) with named
// access to the fields the workbench uses. The raw bytes are kept so the
// diagnostic panel can read the bytes the main window ignores.

#include <array>
#include <cstddef>
#include <cstdint>

#include "util/le_bytes.h"

namespace ktr {

// Drive state codes of the status record.
enum class DriveState : std::uint8_t {
  Off = 0,
  On = 1,
  VelocityMode = 2,
  PositionMode = 3,
  PositionReached = 4,
  PositionError = 5,
  Homing = 6,
  Overload = 7,
  PositionCorrection = 8,
  LimitLeft = 9,
  LimitRight = 10,
};

// Program state codes of the status record.
enum class ProgramState : std::uint8_t { Stopped = 0, Running = 1, Paused = 2, Error = 3 };

// The failing-command byte of the status record: 1..26 is the keyword's
// position in the vocabulary; these are the special errors.
enum ProgramFailure : std::uint8_t {
  kFailNone = 0,
  kFailNoInterruptLabel = 249,
  kFailNoPosition = 250,
  kFailNoProgram = 251,
  kFailCrc = 252,
  kFailWrongCommand = 253,
  kFailBadJump = 254,
};

// The error kind of the status record: 0 a program error, the others Modbus
// exception codes.
enum ProgramErrorKind : std::uint16_t {
  kErrProgram = 0,
  kErrModbusFunction = 1,
  kErrModbusRegister = 2,
  kErrModbusRange = 3,
  kErrModbusTimeout = 16,
};

struct StatusRecord {
  static constexpr std::size_t kSize = 39;

  std::array<std::uint8_t, kSize> raw{};

  std::uint8_t byte(std::size_t offset) const { return raw[offset]; }

  // 2: 1 writing, 2 reading, anything else idle.
  std::uint8_t modbusActivity() const { return raw[2]; }
  // 3: bit 0 EN, bit 1 DIR, bit 2 CLK, bit 3 current reduction active.
  std::uint8_t driveOutputs() const { return raw[3]; }
  bool outputEn() const { return raw[3] & 0x01; }
  bool outputDir() const { return raw[3] & 0x02; }
  bool outputClk() const { return raw[3] & 0x04; }
  bool currentReductionActive() const { return raw[3] & 0x08; }
  std::int32_t encoderCount() const { return ReadI32(&raw[5]); }
  float encoderPosition() const { return ReadF32(&raw[9]); }
  // 13: IN1..IN8, bit 0 = IN1.
  std::uint8_t inputs1to8() const { return raw[13]; }
  // 14: bit 0 = IN9 (bits 0..7 = IN9..IN16 for the diagnostic panel).
  std::uint8_t inputs9to16() const { return raw[14]; }
  // 15: IN17..IN20 in bits 0..3.
  std::uint8_t inputs17to20() const { return raw[15]; }
  // 17: bit 0 OUT1, bit 1 OUT2 (up to OUT8).
  std::uint8_t outputs() const { return raw[17]; }
  std::uint16_t analogMillivolts() const { return ReadU16(&raw[21]); }
  std::uint16_t programErrorKind() const { return ReadU16(&raw[23]); }
  std::uint8_t programState() const { return raw[25]; }
  std::uint8_t failedInstructionCode() const { return raw[26]; }
  std::uint16_t currentInstruction() const { return ReadU16(&raw[27]); }
  std::uint8_t debugValue() const { return raw[29]; }
  std::uint8_t driveState() const { return raw[30]; }
  float velocity() const { return ReadF32(&raw[31]); }
  float position() const { return ReadF32(&raw[35]); }

  bool operator==(const StatusRecord&) const = default;
};

}  // namespace ktr
