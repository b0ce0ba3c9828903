/*
 * Converts each configuration block and the identification block between its typed fields and the
 * packed bytes, reading and writing every field at the fixed offset the headers list and using the
 * little-endian helpers for multi-byte values. Each FromBytes rejects a span shorter than its
 * block and ignores bytes past it. Each ToBytes fills a zeroed array. The file also holds the
 * values a settings file falls back to, and the helpers for the identity's zero-terminated text
 * fields.
 */
#include "params/blocks.h"

#include <algorithm>

#include "util/le_bytes.h"

namespace ktr {

// Unit sits at 0, the four 4-byte floats fill 1 to 16, then 16-bit values and single bytes follow
// with no padding; MotorLockTimeToError takes bytes 36 and 37, the last two of the 38.
std::optional<AxisParams> AxisParams::FromBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kSize) return std::nullopt;
  const std::uint8_t* p = bytes.data();
  AxisParams a;
  a.Unit = p[0];
  a.Gear = ReadF32(p + 1);
  a.Acc = ReadF32(p + 5);
  a.Dec = ReadF32(p + 9);
  a.Vel = ReadF32(p + 13);
  a.EncResol = ReadU16(p + 17);
  a.EncOffset = ReadU16(p + 19);
  a.HomeMode = p[21];
  a.LimitMode = p[22];
  a.InKL = p[23];
  a.InKR = p[24];
  a.PosCtrlMode = p[25];
  a.ErrCtrlMode = p[26];
  a.Kp = ReadU16(p + 27);
  a.MotorSteps = ReadU16(p + 29);
  a.DriverDivSteps = ReadU16(p + 31);
  a.DriverCurrent = p[33];
  a.DriverCurrentRed = p[34];
  a.CorrectionVMAXpercent = p[35];
  a.MotorLockTimeToError = ReadU16(p + 36);
  return a;
}

std::array<std::uint8_t, AxisParams::kSize> AxisParams::ToBytes() const {
  std::array<std::uint8_t, kSize> b{};
  std::uint8_t* p = b.data();
  p[0] = Unit;
  WriteF32(p + 1, Gear);
  WriteF32(p + 5, Acc);
  WriteF32(p + 9, Dec);
  WriteF32(p + 13, Vel);
  WriteU16(p + 17, EncResol);
  WriteU16(p + 19, EncOffset);
  p[21] = HomeMode;
  p[22] = LimitMode;
  p[23] = InKL;
  p[24] = InKR;
  p[25] = PosCtrlMode;
  p[26] = ErrCtrlMode;
  WriteU16(p + 27, Kp);
  WriteU16(p + 29, MotorSteps);
  WriteU16(p + 31, DriverDivSteps);
  p[33] = DriverCurrent;
  p[34] = DriverCurrentRed;
  p[35] = CorrectionVMAXpercent;
  WriteU16(p + 36, MotorLockTimeToError);
  return b;
}

// Input k takes byte 2k for Filter and 2k+1 for Level; IN9, k = 8, sits at bytes 16 and 17, the
// block's last two.
std::optional<InputParams> InputParams::FromBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kSize) return std::nullopt;
  InputParams in;
  for (int k = 0; k < kInputs; ++k) {
    in.In[k].Filter = bytes[2 * k];
    in.In[k].Level = bytes[2 * k + 1];
  }
  return in;
}

std::array<std::uint8_t, InputParams::kSize> InputParams::ToBytes() const {
  std::array<std::uint8_t, kSize> b{};
  for (int k = 0; k < kInputs; ++k) {
    b[2 * k] = In[k].Filter;
    b[2 * k + 1] = In[k].Level;
  }
  return b;
}

std::optional<AnalogInputParams> AnalogInputParams::FromBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kSize) return std::nullopt;
  AnalogInputParams a;
  a.LoVal = ReadF32(bytes.data());
  a.HiVal = ReadF32(bytes.data() + 4);
  return a;
}

std::array<std::uint8_t, AnalogInputParams::kSize> AnalogInputParams::ToBytes() const {
  std::array<std::uint8_t, kSize> b{};
  WriteF32(b.data(), LoVal);
  WriteF32(b.data() + 4, HiVal);
  return b;
}

// Baud is the raw 32-bit number with no check that it is a real rate, so the defaults' 2 passes
// through unchanged.
std::optional<Rs485Params> Rs485Params::FromBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kSize) return std::nullopt;
  Rs485Params r;
  r.Baud = ReadU32(bytes.data());
  r.ID = bytes[4];
  r.AckDelay = bytes[5];
  return r;
}

std::array<std::uint8_t, Rs485Params::kSize> Rs485Params::ToBytes() const {
  std::array<std::uint8_t, kSize> b{};
  WriteU32(b.data(), Baud);
  b[4] = ID;
  b[5] = AckDelay;
  return b;
}

// Any byte is accepted as the start mode, not only 0 to 2.
std::optional<ProgramStartMode> ProgramStartMode::FromBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kSize) return std::nullopt;
  return ProgramStartMode{bytes[0]};
}

std::array<std::uint8_t, ProgramStartMode::kSize> ProgramStartMode::ToBytes() const { return {Activate}; }

// The model fills bytes 8 to 23 and the version 24 to 40, copied byte for byte with no check for a
// terminator; the counts start at 41.
std::optional<DeviceIdentity> DeviceIdentity::FromBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kSize) return std::nullopt;
  const std::uint8_t* p = bytes.data();
  DeviceIdentity d;
  d.firmwareVersion = ReadF32(p);
  d.hardwareVersion = ReadF32(p + 4);
  std::copy(p + 8, p + 8 + kModelSize, d.model.begin());
  std::copy(p + 24, p + 24 + kVersionSize, d.version.begin());
  d.maxCurrentDeciAmps = p[41];
  d.maxStepFrequencyKHz = p[42];
  d.digitalInputs = p[43];
  d.digitalOutputs = p[44];
  d.programBanks = p[45];
  d.programMemory = ReadU16(p + 46);
  d.programVariables = ReadU16(p + 48);
  return d;
}

std::array<std::uint8_t, DeviceIdentity::kSize> DeviceIdentity::ToBytes() const {
  std::array<std::uint8_t, kSize> b{};
  std::uint8_t* p = b.data();
  WriteF32(p, firmwareVersion);
  WriteF32(p + 4, hardwareVersion);
  std::copy(model.begin(), model.end(), p + 8);
  std::copy(version.begin(), version.end(), p + 24);
  p[41] = maxCurrentDeciAmps;
  p[42] = maxStepFrequencyKHz;
  p[43] = digitalInputs;
  p[44] = digitalOutputs;
  p[45] = programBanks;
  WriteU16(p + 46, programMemory);
  WriteU16(p + 48, programVariables);
  return b;
}

// Fields not set here, the whole input block among them, keep the structs' zero defaults, so every
// input starts with filter 0 and normal level.
ControllerConfig SettingsFileDefaults() {
  ControllerConfig c;
  AxisParams& a = c.axis;
  a.Unit = 0;
  a.Gear = 1000;
  a.Acc = 10;
  a.Dec = 10;
  a.Vel = 10;
  a.EncResol = 1600;
  a.EncOffset = 0;
  a.HomeMode = 0;
  a.LimitMode = 0;
  a.InKL = 0;
  a.InKR = 1;
  a.PosCtrlMode = 0;
  a.ErrCtrlMode = 0;
  a.Kp = 1;
  a.MotorSteps = 200;
  a.DriverDivSteps = 64;
  a.DriverCurrent = 50;
  a.DriverCurrentRed = 0;
  a.CorrectionVMAXpercent = 50;
  a.MotorLockTimeToError = 50;
  c.analog.LoVal = 0;
  c.analog.HiVal = 10;
  c.rs485.Baud = 2;
  c.rs485.ID = 1;
  c.rs485.AckDelay = 0;
  c.startMode.Activate = 0;
  return c;
}

namespace {

// Stops at the first zero byte; a field with none yields all N characters.
template <std::size_t N>
std::string TextUpToZero(const std::array<char, N>& field) {
  auto end = std::find(field.begin(), field.end(), '\0');
  return std::string(field.begin(), end);
}

// Clears the whole field first, then copies at most N - 1 characters, so the last byte always
// stays zero; a 20-character name in the 16-byte model keeps its first 15.
template <std::size_t N>
void SetZeroTerminated(std::array<char, N>& field, const std::string& text) {
  field.fill('\0');
  std::size_t n = std::min(text.size(), N - 1);
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), field.begin());
}

}  // namespace

std::string DeviceIdentity::ModelName() const { return TextUpToZero(model); }
std::string DeviceIdentity::VersionText() const { return TextUpToZero(version); }
void DeviceIdentity::SetModelName(const std::string& name) { SetZeroTerminated(model, name); }
void DeviceIdentity::SetVersionText(const std::string& text) { SetZeroTerminated(version, text); }

}  // namespace ktr
