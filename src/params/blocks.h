#pragma once
// The controller's configuration blocks and its identification block, with
// their packed little-endian wire layouts. Every block parses from and
// serialises to exactly the bytes the controller exchanges; a copy starts as
// all-zero bytes, like the controller's own blocks before the first read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ktr {

// Drive block (38 bytes). Field names are also the settings-file keys.
struct AxisParams {
  static constexpr std::size_t kSize = 38;

  std::uint8_t Unit = 0;                   // 0: motion unit index
  float Gear = 0;                          // 1: motion units per motor revolution
  float Acc = 0;                           // 5: unit/s^2
  float Dec = 0;                           // 9: unit/s^2
  float Vel = 0;                           // 13: unit/s
  std::uint16_t EncResol = 0;              // 17: encoder pulses per revolution (x4)
  std::uint16_t EncOffset = 0;             // 19: encoder value after a reset
  std::uint8_t HomeMode = 0;               // 21
  std::uint8_t LimitMode = 0;              // 22: bit 0 KL, bit 1 KR
  std::uint8_t InKL = 0;                   // 23
  std::uint8_t InKR = 0;                   // 24
  std::uint8_t PosCtrlMode = 0;            // 25
  std::uint8_t ErrCtrlMode = 0;            // 26
  std::uint16_t Kp = 0;                    // 27
  std::uint16_t MotorSteps = 0;            // 29
  std::uint16_t DriverDivSteps = 0;        // 31
  std::uint8_t DriverCurrent = 0;          // 33: percent of the maximum current
  std::uint8_t DriverCurrentRed = 0;       // 34: 0 = no automatic reduction
  std::uint8_t CorrectionVMAXpercent = 0;  // 35
  std::uint16_t MotorLockTimeToError = 0;  // 36: ms

  // nullopt when fewer than kSize bytes are given; extra bytes are ignored.
  static std::optional<AxisParams> FromBytes(std::span<const std::uint8_t> bytes);
  std::array<std::uint8_t, kSize> ToBytes() const;
  bool operator==(const AxisParams&) const = default;
};

// One digital input's settings.
struct InputSetting {
  std::uint8_t Filter = 0;  // filter level index
  std::uint8_t Level = 0;   // 0: on at high signal; non-zero: negated
  bool operator==(const InputSetting&) const = default;
};

// Digital-input block (18 bytes): inputs IN1..IN9 as pairs at offset 2k.
struct InputParams {
  static constexpr std::size_t kSize = 18;
  static constexpr int kInputs = 9;

  std::array<InputSetting, kInputs> In{};

  static std::optional<InputParams> FromBytes(std::span<const std::uint8_t> bytes);
  std::array<std::uint8_t, kSize> ToBytes() const;
  bool operator==(const InputParams&) const = default;
};

// Analog-input scaling (8 bytes).
struct AnalogInputParams {
  static constexpr std::size_t kSize = 8;

  float LoVal = 0;  // 0: value at 0 V
  float HiVal = 0;  // 4: value at 10 V

  static std::optional<AnalogInputParams> FromBytes(std::span<const std::uint8_t> bytes);
  std::array<std::uint8_t, kSize> ToBytes() const;
  bool operator==(const AnalogInputParams&) const = default;
};

// RS485 / Modbus slave port (6 bytes).
struct Rs485Params {
  static constexpr std::size_t kSize = 6;

  std::uint32_t Baud = 0;     // 0: bit/s
  std::uint8_t ID = 0;        // 4: slave address 1..32
  std::uint8_t AckDelay = 0;  // 5: 1 = delayed replies

  static std::optional<Rs485Params> FromBytes(std::span<const std::uint8_t> bytes);
  std::array<std::uint8_t, kSize> ToBytes() const;
  bool operator==(const Rs485Params&) const = default;
};

// Program start mode (1 byte): 0 manual, 1 at power-on, 2 by an input.
struct ProgramStartMode {
  static constexpr std::size_t kSize = 1;

  std::uint8_t Activate = 0;

  static std::optional<ProgramStartMode> FromBytes(std::span<const std::uint8_t> bytes);
  std::array<std::uint8_t, kSize> ToBytes() const;
  bool operator==(const ProgramStartMode&) const = default;
};

// The five blocks together: the workbench's copy of the controller's
// start-up configuration.
struct ControllerConfig {
  AxisParams axis;
  InputParams inputs;
  AnalogInputParams analog;
  Rs485Params rs485;
  ProgramStartMode startMode;
  bool operator==(const ControllerConfig&) const = default;
};

// The values a settings file yields for keys it lacks; the virtual controller
// also restores these as its factory blocks. Note that Baud is 2, which is no
// real rate (the page then shows 9600), and AckDelay is 0.
ControllerConfig SettingsFileDefaults();

// Identification block (50 bytes), read only.
struct DeviceIdentity {
  static constexpr std::size_t kSize = 50;
  static constexpr std::size_t kModelSize = 16;
  static constexpr std::size_t kVersionSize = 17;

  float firmwareVersion = 0;                 // 0
  float hardwareVersion = 0;                 // 4
  std::array<char, kModelSize> model{};      // 8: zero-terminated
  std::array<char, kVersionSize> version{};  // 24: zero-terminated
  std::uint8_t maxCurrentDeciAmps = 0;       // 41: units of 0.1 A
  std::uint8_t maxStepFrequencyKHz = 0;      // 42
  std::uint8_t digitalInputs = 0;            // 43
  std::uint8_t digitalOutputs = 0;           // 44
  std::uint8_t programBanks = 0;             // 45
  std::uint16_t programMemory = 0;           // 46: commands, 0 = 2000
  std::uint16_t programVariables = 0;        // 48: 0 = 128

  static std::optional<DeviceIdentity> FromBytes(std::span<const std::uint8_t> bytes);
  std::array<std::uint8_t, kSize> ToBytes() const;
  bool operator==(const DeviceIdentity&) const = default;

  // The model name up to its first zero byte (the whole field if none).
  std::string ModelName() const;
  // The version text up to its first zero byte (the whole field if none).
  std::string VersionText() const;
  // Limits with the controller's "0 means default" rule applied.
  int ProgramMemoryCommands() const { return programMemory == 0 ? 2000 : programMemory; }
  int ProgramVariableCount() const { return programVariables == 0 ? 128 : programVariables; }
  // Sets the model and version fields from text, cut to leave a zero terminator.
  void SetModelName(const std::string& name);
  void SetVersionText(const std::string& text);
};

}  // namespace ktr
