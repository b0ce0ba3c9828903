#pragma once
// The first byte of every request and reply. Replies repeat the code of the
// request they answer.

#include <cstddef>
#include <cstdint>

namespace ktr {

enum class MessageCode : std::uint8_t {
  Identify = 0,
  StatusPoll = 10,
  UserRegRead = 14,
  WatchRead = 15,
  EncoderTestResult = 16,  // reply only: the encoder test has finished
  ReadAxisParams = 50,
  ReadInputParams = 51,
  ReadAnalogParams = 52,
  ReadRs485Params = 53,
  ReadStartMode = 54,
  InputSimulation = 140,
  OutputSimulation = 141,
  UserRegWrite = 142,
  EncoderTestStart = 144,
  RetentiveRegs = 145,
  EnableOn = 148,
  EnableOff = 149,
  StopMotion = 150,
  PositionReset = 151,
  MotionParams = 152,
  RelativePosition = 153,
  AbsolutePosition = 154,
  AbsoluteVelocity = 155,
  RelativeVelocity = 156,
  Homing = 157,
  EncoderReset = 158,
  WriteAxisParams = 178,
  WriteInputParams = 179,
  WriteAnalogParams = 180,
  WriteRs485Params = 181,
  WriteStartMode = 182,
  ProgramUpload = 188,
  PositionUpload = 189,
  ProgramRun = 190,
  ProgramStop = 191,
  ProgramPause = 192,
  ProgramStepForward = 193,
  ProgramStepBack = 194,
  Breakpoint = 198,
  ProgramDownload = 200,
  FactoryRestore = 228,
};

constexpr std::uint8_t Code(MessageCode c) { return static_cast<std::uint8_t>(c); }

// Length of the poll requests and of every long request except the program
// transfer ones.
inline constexpr std::size_t kLongRequestLength = 63;

// Bits 0..3 select axes 1..4; the workbench drives one axis.
inline constexpr std::uint8_t kAxisMaskFirst = 1;

}  // namespace ktr
