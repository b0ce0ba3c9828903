/*
 * Pins down the byte layout of the parameter blocks exchanged with the controller. Each block's
 * ToBytes produces a fixed-size array, and FromBytes parses one back into an optional that is
 * empty when the input is too short. Multi-byte integers and floats are stored little-endian, as
 * the expected arrays show. The identity block also carries fixed-width text fields, read up to a
 * zero byte or to the end of their field.
 */
#include "params/blocks.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "param_names.h"

namespace ktr {
namespace {

// One field set to a distinctive value must land on exactly these bytes, and
// every other byte must stay zero.
struct AxisCase {
  // Names the case in the generated test name and in what PrintTo prints.
  const char* name;
  std::function<void(AxisParams&)> set;
  // Offset of the field's first byte within the AxisParams block.
  std::size_t offset;
  std::vector<std::uint8_t> bytes;
};

// Lets gtest print a case by its name instead of the raw bytes of the struct and its
// std::function.
void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }

class AxisLayout : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisLayout, FieldLandsOnItsBytes) {
  const AxisCase& c = GetParam();
  AxisParams a;
  c.set(a);
  auto bytes = a.ToBytes();
  // All zero except the field's bytes. A default AxisParams must therefore serialize to zeros, and
  // the set field must touch no byte outside its own.
  std::array<std::uint8_t, AxisParams::kSize> expected{};
  for (std::size_t i = 0; i < c.bytes.size(); ++i) expected[c.offset + i] = c.bytes[i];
  EXPECT_EQ(bytes, expected);
  // The round trip must give back an equal object, so FromBytes reads the same offsets ToBytes
  // writes.
  auto back = AxisParams::FromBytes(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, a);
}

// 1.5f = 0x3FC00000, 0.1f = 0x3DCCCCCD, -2.0f = 0xC0000000.
INSTANTIATE_TEST_SUITE_P(
    Fields, AxisLayout,
    ::testing::Values(
        AxisCase{"Unit", [](AxisParams& a) { a.Unit = 5; }, 0, {5}},
        AxisCase{"Gear", [](AxisParams& a) { a.Gear = -2.0f; }, 1, {0x00, 0x00, 0x00, 0xC0}},
        AxisCase{"Acc", [](AxisParams& a) { a.Acc = 1.5f; }, 5, {0x00, 0x00, 0xC0, 0x3F}},
        AxisCase{"Dec", [](AxisParams& a) { a.Dec = 0.1f; }, 9, {0xCD, 0xCC, 0xCC, 0x3D}},
        AxisCase{"Vel", [](AxisParams& a) { a.Vel = 1.5f; }, 13, {0x00, 0x00, 0xC0, 0x3F}},
        AxisCase{"EncResol", [](AxisParams& a) { a.EncResol = 0x1234; }, 17, {0x34, 0x12}},
        AxisCase{"EncOffset", [](AxisParams& a) { a.EncOffset = 0xFFFE; }, 19, {0xFE, 0xFF}},
        AxisCase{"HomeMode", [](AxisParams& a) { a.HomeMode = 4; }, 21, {4}},
        AxisCase{"LimitMode", [](AxisParams& a) { a.LimitMode = 3; }, 22, {3}},
        AxisCase{"InKL", [](AxisParams& a) { a.InKL = 9; }, 23, {9}},
        AxisCase{"InKR", [](AxisParams& a) { a.InKR = 8; }, 24, {8}},
        AxisCase{"PosCtrlMode", [](AxisParams& a) { a.PosCtrlMode = 1; }, 25, {1}},
        AxisCase{"ErrCtrlMode", [](AxisParams& a) { a.ErrCtrlMode = 3; }, 26, {3}},
        AxisCase{"Kp", [](AxisParams& a) { a.Kp = 1000; }, 27, {0xE8, 0x03}},
        AxisCase{"MotorSteps", [](AxisParams& a) { a.MotorSteps = 400; }, 29, {0x90, 0x01}},
        AxisCase{"DriverDivSteps", [](AxisParams& a) { a.DriverDivSteps = 128; }, 31, {0x80, 0x00}},
        AxisCase{"DriverCurrent", [](AxisParams& a) { a.DriverCurrent = 100; }, 33, {100}},
        AxisCase{"DriverCurrentRed", [](AxisParams& a) { a.DriverCurrentRed = 35; }, 34, {35}},
        AxisCase{"CorrectionVMAXpercent", [](AxisParams& a) { a.CorrectionVMAXpercent = 77; }, 35, {77}},
        AxisCase{"MotorLockTimeToError", [](AxisParams& a) { a.MotorLockTimeToError = 0xABCD; }, 36, {0xCD, 0xAB}}),
    [](const auto& info) { return std::string(info.param.name); });

// The 18-byte block holds, for In[i], the filter at byte 2*i and the level at 2*i+1, so In[8]
// lands on bytes 16 and 17.
TEST(Blocks, InputPairsAreFilterThenLevelPerInput) {
  InputParams in;
  in.In[0] = {6, 1};
  in.In[8] = {3, 0xFF};
  auto b = in.ToBytes();
  std::array<std::uint8_t, 18> expected{};
  expected[0] = 6;
  expected[1] = 1;
  expected[16] = 3;
  expected[17] = 0xFF;
  EXPECT_EQ(b, expected);
  EXPECT_EQ(*InputParams::FromBytes(b), in);
}

TEST(Blocks, AnalogRs485AndStartModeLayouts) {
  // Two floats back to back, 1.5f and then -2.0f, each as four little-endian bytes.
  AnalogInputParams an{1.5f, -2.0f};
  EXPECT_EQ(an.ToBytes(), (std::array<std::uint8_t, 8>{0, 0, 0xC0, 0x3F, 0, 0, 0, 0xC0}));
  EXPECT_EQ(*AnalogInputParams::FromBytes(an.ToBytes()), an);

  // Baud takes bytes 0 to 3, little-endian, followed by one byte for each of the next two fields.
  Rs485Params rs{921600, 32, 1};  // 921600 = 0x000E1000
  EXPECT_EQ(rs.ToBytes(), (std::array<std::uint8_t, 6>{0x00, 0x10, 0x0E, 0x00, 32, 1}));
  EXPECT_EQ(*Rs485Params::FromBytes(rs.ToBytes()), rs);

  // ProgramStartMode is a single byte.
  EXPECT_EQ(ProgramStartMode{2}.ToBytes(), (std::array<std::uint8_t, 1>{2}));
}

TEST(Blocks, ShortInputIsRefusedAndExtraBytesIgnored) {
  // AxisParams needs 38 bytes: 37 are refused, while 40 parse and the extra bytes are ignored.
  std::vector<std::uint8_t> bytes(37, 0);
  EXPECT_FALSE(AxisParams::FromBytes(bytes).has_value());
  bytes.resize(40, 7);
  EXPECT_TRUE(AxisParams::FromBytes(bytes).has_value());
  // Each block refuses input one byte shorter than its size of 18, 8, 6, 1 or 50 bytes.
  EXPECT_FALSE(InputParams::FromBytes(std::vector<std::uint8_t>(17)).has_value());
  EXPECT_FALSE(AnalogInputParams::FromBytes(std::vector<std::uint8_t>(7)).has_value());
  EXPECT_FALSE(Rs485Params::FromBytes(std::vector<std::uint8_t>(5)).has_value());
  EXPECT_FALSE(ProgramStartMode::FromBytes({}).has_value());
  EXPECT_FALSE(DeviceIdentity::FromBytes(std::vector<std::uint8_t>(49)).has_value());
}

TEST(Blocks, IdentityFieldsAndTexts) {
  // The 50-byte identity holds a float at byte 0, the model text from byte 8, the version text
  // from byte 24, single-byte counts at bytes 41 to 45, a little-endian 16-bit count at 46, and
  // bytes 48 and 49 left zero.
  std::array<std::uint8_t, 50> b{};
  // 3.27f = 0x405147AE
  b[0] = 0xAE;
  b[1] = 0x47;
  b[2] = 0x51;
  b[3] = 0x40;
  const char model[] = "KTR320";
  // Six characters followed by zero bytes, so the text ends at the first zero.
  std::copy(model, model + 6, b.begin() + 8);
  const char version[] = "v3.27 build 5";
  std::copy(version, version + 13, b.begin() + 24);
  b[41] = 42;
  b[42] = 200;
  b[43] = 9;
  b[44] = 2;
  b[45] = 1;
  // 0x07D0, stored low byte first.
  b[46] = 0xD0;  // 2000
  b[47] = 0x07;
  b[48] = 0;
  b[49] = 0;

  auto id = DeviceIdentity::FromBytes(b);
  ASSERT_TRUE(id.has_value());
  EXPECT_FLOAT_EQ(id->firmwareVersion, 3.27f);
  EXPECT_EQ(id->ModelName(), "KTR320");
  EXPECT_EQ(id->VersionText(), "v3.27 build 5");
  EXPECT_EQ(id->maxCurrentDeciAmps, 42);
  EXPECT_EQ(id->maxStepFrequencyKHz, 200);
  EXPECT_EQ(id->digitalInputs, 9);
  EXPECT_EQ(id->digitalOutputs, 2);
  EXPECT_EQ(id->programBanks, 1);
  EXPECT_EQ(id->ProgramMemoryCommands(), 2000);
  EXPECT_EQ(id->ProgramVariableCount(), 128);  // 0 means 128
  // Serializing gives back the same 50 bytes, so every parsed field is written at the offset it
  // came from.
  EXPECT_EQ(id->ToBytes(), b);
}

TEST(Blocks, IdentityTextsWithoutTerminatorStopAtTheirField) {
  std::array<std::uint8_t, 50> b{};
  // Bytes 8 to 40 hold no zero, so each text can only end at its field's end. The model gets 16
  // bytes (8 to 23) and the version 17 (24 to 40).
  for (std::size_t i = 8; i < 41; ++i) b[i] = 'X';  // model and version run into each other
  auto id = DeviceIdentity::FromBytes(b);
  EXPECT_EQ(id->ModelName(), std::string(16, 'X'));
  EXPECT_EQ(id->VersionText(), std::string(17, 'X'));

  DeviceIdentity d;
  d.SetModelName("A-very-long-model-name");
  EXPECT_EQ(d.ModelName(), "A-very-long-mod");  // 15 characters and the terminator
  // Byte 23, the last byte of the model field, keeps the terminator.
  EXPECT_EQ(d.ToBytes()[23], 0);
}

TEST(Blocks, SettingsFileDefaultsAreTheFactoryBlocks) {
  // SettingsFileDefaults gives a whole ControllerConfig whose blocks carry these non-zero factory
  // values.
  ControllerConfig c = SettingsFileDefaults();
  EXPECT_EQ(c.axis.Gear, 1000.0f);
  EXPECT_EQ(c.axis.EncResol, 1600);
  EXPECT_EQ(c.axis.InKR, 1);
  EXPECT_EQ(c.axis.MotorSteps, 200);
  EXPECT_EQ(c.axis.DriverDivSteps, 64);
  EXPECT_EQ(c.axis.MotorLockTimeToError, 50);
  EXPECT_EQ(c.analog.HiVal, 10.0f);
  EXPECT_EQ(c.rs485.Baud, 2u);
  EXPECT_EQ(c.rs485.ID, 1);
}

}  // namespace
}  // namespace ktr
