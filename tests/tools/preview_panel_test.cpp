/*
 * Tests how MakePreviewView turns a raw StatusRecord into lamp colours, a capped system load and
 * formatted value labels. It also tests how PreviewSimulation turns button names into input and
 * output bit masks and sends them over a link, and how PreviewPanel rebuilds its view from a
 * shared DeviceState on a 50 ms timer. The lamp cases set one bit at a byte offset of raw and
 * compare the result with the all-zero record. The number cases write floats into fixed offsets
 * and check the label text. The panel tests drive a FakeClock, so a refresh happens only when
 * advance crosses a 50 ms mark. Between ticks they change the DeviceState and the settings
 * callback to show that each refresh reads both again.
 */
#include "tools/preview_panel.h"

#include <gtest/gtest.h>

#include "link/short_message.h"
#include "param_names.h"
#include "support/recording_link.h"
#include "util/fake_clock.h"
#include "util/le_bytes.h"

namespace ktr {
namespace {

using test::RecordingLink;
using Sent = test::RecordingLink::Sent;

// Expected colours. Most lamps show kLampOn when their bit is set. kRed is the unlit colour of the
// IN, OUT and motor lamps and the lit colour of LED_ERR and the Tx lamps. kWhite is the unlit
// colour of the LEDs and Com lamps. kYellowGreen and kBlack appear only for the power lamp and the
// run-switch shapes.
constexpr Rgb kLampOn{0xA5, 0xFF, 0x00};
constexpr Rgb kRed{0xFF, 0x00, 0x00};
constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};
constexpr Rgb kOrange{0xFF, 0xA5, 0x00};
constexpr Rgb kYellowGreen{0x9A, 0xCD, 0x32};
constexpr Rgb kBlack{0, 0, 0};

// offset indexes StatusRecord::raw and bit is 0 to 7 within that byte. lamp is the name passed to
// PreviewView::Lamp, and on and off are the colours expected with the bit set and with it clear.
struct LampCase {
  int offset;
  int bit;
  const char* lamp;
  Rgb on;
  Rgb off;
};

// Lets gtest print a case as its lamp name in failure messages instead of the bytes of the struct.
void PrintTo(const LampCase& c, std::ostream* os) { *os << c.lamp; }

class PreviewLampTable : public ::testing::TestWithParam<LampCase> {};

// Setting one bit lights its lamp and leaves every other lamp as in the
// all-zero record.
TEST_P(PreviewLampTable, OneBitLightsOneLamp) {
  const auto& c = GetParam();
  // The second argument is the link state, as the LED_PWR test shows, and the third is the number
  // of decimals. Neither affects the lamps checked here.
  const PreviewView dark = MakePreviewView(StatusRecord{}, false, 2);
  StatusRecord s;
  // For example, offset 13 and bit 7 give raw[13] = 0x80, which must light IN8 and nothing else.
  s.raw[c.offset] = std::uint8_t(1u << c.bit);
  const PreviewView lit = MakePreviewView(s, false, 2);

  // ASSERT rather than EXPECT, so that an unknown lamp name stops the test before Lamp's null
  // result is dereferenced on the next lines.
  ASSERT_NE(dark.Lamp(c.lamp), nullptr) << c.lamp;
  EXPECT_EQ(dark.Lamp(c.lamp)->colour, c.off) << c.lamp;
  EXPECT_EQ(lit.Lamp(c.lamp)->colour, c.on) << c.lamp;
  // The loop pairs lamps by index, so both views must list their lamps in the same order and in
  // the same number.
  ASSERT_EQ(lit.lamps.size(), dark.lamps.size());
  for (std::size_t i = 0; i < lit.lamps.size(); ++i) {
    const auto& name = lit.lamps[i].name;
    if (name == c.lamp || name == "Shape_RunON" || name == "Shape_RunOFF") continue;
    EXPECT_EQ(lit.lamps[i].colour, dark.lamps[i].colour) << name << " changed with " << c.lamp;
  }
}

// The cases take the first and last used bit of each byte. IN1 to IN8 live in raw[13], IN9 to IN16
// in raw[14], IN17 to IN20 in bits 0 to 3 of raw[15] and OUT1 to OUT8 in raw[17]. Each motor uses
// three bits of raw[3] or raw[4], EN, DIR and CLK at bits 0 to 2 or 4 to 6. The LEDs are in raw[0]
// and the Com lamps in raw[2].
INSTANTIATE_TEST_SUITE_P(
    Bits, PreviewLampTable,
    ::testing::Values(LampCase{13, 0, "IN1", kLampOn, kRed}, LampCase{13, 7, "IN8", kLampOn, kRed},
                      LampCase{14, 0, "IN9", kLampOn, kRed}, LampCase{14, 7, "IN16", kLampOn, kRed},
                      LampCase{15, 0, "IN17", kLampOn, kRed}, LampCase{15, 3, "IN20", kLampOn, kRed},
                      LampCase{17, 0, "OUT1", kLampOn, kRed}, LampCase{17, 7, "OUT8", kLampOn, kRed},
                      LampCase{3, 0, "M1_EN", kLampOn, kRed}, LampCase{3, 1, "M1_DIR", kLampOn, kRed},
                      LampCase{3, 2, "M1_CLK", kLampOn, kRed}, LampCase{3, 4, "M2_EN", kLampOn, kRed},
                      LampCase{3, 6, "M2_CLK", kLampOn, kRed}, LampCase{4, 0, "M3_EN", kLampOn, kRed},
                      LampCase{4, 5, "M4_DIR", kLampOn, kRed}, LampCase{4, 6, "M4_CLK", kLampOn, kRed},
                      LampCase{0, 0, "LED_RUN", kLampOn, kWhite}, LampCase{0, 1, "LED_ERR", kRed, kWhite},
                      LampCase{0, 2, "LED_COM", kOrange, kWhite}, LampCase{2, 0, "Com0_Rx", kLampOn, kWhite},
                      LampCase{2, 1, "Com0_Tx", kRed, kWhite}, LampCase{2, 2, "Com1_Rx", kLampOn, kWhite},
                      LampCase{2, 3, "Com1_Tx", kRed, kWhite}),
    ::ktr::test::PrintedName());

// Sets every bit that the lamp table leaves unused and expects the view to match the all-zero
// record lamp for lamp.
TEST(PreviewPanel, UnusedBitsLightNothing) {
  StatusRecord s;
  // 0x88 sets bits 3 and 7, the only bits of each motor byte that no motor lamp reads.
  s.raw[3] = 0x88;  // current reduction bit and bit 7 of the motor word
  s.raw[4] = 0x88;
  // 0xF0 sets bits 4 to 7 of raw[15], above IN20 at bit 3.
  s.raw[15] = 0xF0;  // beyond IN20
  const auto lit = MakePreviewView(s, false, 2);
  const auto dark = MakePreviewView(StatusRecord{}, false, 2);
  for (std::size_t i = 0; i < lit.lamps.size(); ++i) EXPECT_EQ(lit.lamps[i].colour, dark.lamps[i].colour);
}

// LED_PWR depends only on the link flag. Bit 3 of raw[0] decides which of the two run-switch
// shapes is white and which is black.
TEST(PreviewPanel, PowerLampFollowsTheLinkAndRunSwitchSwapsColours) {
  EXPECT_EQ(MakePreviewView(StatusRecord{}, true, 2).Lamp("LED_PWR")->colour, kYellowGreen);
  EXPECT_EQ(MakePreviewView(StatusRecord{}, false, 2).Lamp("LED_PWR")->colour, kWhite);

  StatusRecord s;
  auto off = MakePreviewView(s, true, 2);
  EXPECT_EQ(off.Lamp("Shape_RunON")->colour, kWhite);
  EXPECT_EQ(off.Lamp("Shape_RunOFF")->colour, kBlack);
  s.raw[0] = 0x08;
  auto on = MakePreviewView(s, true, 2);
  EXPECT_EQ(on.Lamp("Shape_RunON")->colour, kBlack);
  EXPECT_EQ(on.Lamp("Shape_RunOFF")->colour, kWhite);
}

// raw[1] holds the load. MakePreviewView reports it capped at 100 without changing the record.
// ClampSystemLoad writes the cap back and returns true only when it changed the byte.
TEST(PreviewPanel, LoadAboveHundredIsCappedAndStoredBack) {
  StatusRecord s;
  s.raw[1] = 250;
  EXPECT_EQ(MakePreviewView(s, true, 2).systemLoad, 100);
  // 250 is lowered to 100. The next call finds 100 already in place and returns false, and 37 is
  // left as it is.
  EXPECT_TRUE(ClampSystemLoad(s));
  EXPECT_EQ(s.raw[1], 100);
  EXPECT_FALSE(ClampSystemLoad(s));
  s.raw[1] = 37;
  EXPECT_EQ(MakePreviewView(s, true, 2).systemLoad, 37);
  EXPECT_FALSE(ClampSystemLoad(s));
  EXPECT_EQ(s.raw[1], 37);
}

// One value is written to both the velocity field and the position field. The expected texts can
// differ between the two: -1500 with 2 decimals is "-1500.00" as a velocity but "-1500.0" as a
// position, and 12345678 is "1.234568E7" as a velocity but "12345678" as a position.
struct NumberCase {
  float value;
  int decimals;
  const char* velocity;
  const char* position;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.value << " decimals " << c.decimals; }

class PreviewNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(PreviewNumbers, VelocityAndPositionRanges) {
  const auto& c = GetParam();
  StatusRecord s;
  // raw[31] feeds Label_VEL1 and raw[35] feeds Label_POS1, the same offsets ValuesFromTheirFields
  // uses.
  WriteF32(&s.raw[31], c.value);
  WriteF32(&s.raw[35], c.value);
  const auto view = MakePreviewView(s, true, c.decimals);
  EXPECT_EQ(view.Value("Label_VEL1")->text, c.velocity) << c.value;
  EXPECT_EQ(view.Value("Label_POS1")->text, c.position) << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Values, PreviewNumbers,
    ::testing::Values(NumberCase{9999.9f, 2, "9999.9", "9999.9"}, NumberCase{10000.4f, 2, "10000", "10000"},
                      NumberCase{1500.f, 2, "1500.0", "1500.0"}, NumberCase{-1500.f, 2, "-1500.00", "-1500.0"},
                      NumberCase{-999.5f, 3, "-999.500", "-999.500"}, NumberCase{-1000.5f, 2, "-1000.50", "-1000.5"},
                      NumberCase{12.3456f, 2, "12.35", "12.35"}, NumberCase{12.3456f, 0, "12", "12"},
                      NumberCase{123456.7f, 2, "123457", "123457"},
                      NumberCase{12345678.f, 2, "1.234568E7", "12345678"}),
    ::ktr::test::PrintedName());

// A NaN velocity and an infinite raw[9] value produce no text at all (an empty optional), which by
// the test's name means the label keeps what it showed before. The untouched position still
// formats as zero with two decimals.
TEST(PreviewPanel, NumbersThatCannotBeShownKeepTheOldText) {
  StatusRecord s;
  WriteF32(&s.raw[31], std::numeric_limits<float>::quiet_NaN());
  WriteF32(&s.raw[9], std::numeric_limits<float>::infinity());
  const auto view = MakePreviewView(s, true, 2);
  EXPECT_FALSE(view.Value("Label_VEL1")->text.has_value());
  EXPECT_FALSE(view.Value("Label_XEnc1Val")->text.has_value());
  EXPECT_EQ(view.Value("Label_POS1")->text, "0.00");
}

// Each label reads its own field. raw[21] is an unsigned 16-bit value shown divided by 1000 with
// one decimal, so 7345 gives "7.3". raw[5] is a signed 32-bit value shown as a whole number.
// raw[9], raw[31] and raw[35] are floats shown with the requested number of decimals.
TEST(PreviewPanel, ValuesFromTheirFields) {
  StatusRecord s;
  WriteU16(&s.raw[21], 7345);
  WriteI32(&s.raw[5], -123456);
  WriteF32(&s.raw[9], 12.5f);
  WriteF32(&s.raw[31], 2.25f);
  WriteF32(&s.raw[35], -3.5f);
  // Three decimals apply to the float labels only, and Label_AIn1 keeps its single decimal.
  const auto view = MakePreviewView(s, true, 3);
  EXPECT_EQ(view.Value("Label_AIn1")->text, "7.3");
  EXPECT_EQ(view.Value("Label_Enc1Val")->text, "-123456");
  EXPECT_EQ(view.Value("Label_XEnc1Val")->text, "12.500");
  EXPECT_EQ(view.Value("Label_VEL1")->text, "2.250");
  EXPECT_EQ(view.Value("Label_POS1")->text, "-3.500");

  // 65535, the largest 16-bit value, gives 65.535, which shows as "65.5".
  WriteU16(&s.raw[21], 65535);
  EXPECT_EQ(MakePreviewView(s, true, 3).Value("Label_AIn1")->text, "65.5");
  // The optional fourth argument replaces the decimal point. A name with no label returns null
  // rather than an empty value.
  EXPECT_EQ(MakePreviewView(s, true, 3, ',').Value("Label_AIn1")->text, "65,5");
  EXPECT_EQ(MakePreviewView(s, true, 3).Value("Label_Nothing"), nullptr);
}

// Btn_IN<n> toggles bit n of the input mask and Btn_OUT<n> bit n of the output mask. Each toggle
// sends the whole mask as a confirmed int32 message, with code 140 for inputs and 141 for outputs.
// Traced: IN3 gives 8, IN0 gives 9, clearing IN3 gives 1, OUT7 gives 0x80 on 141, and IN19 gives 1
// | 0x80000 = 0x80001.
TEST(PreviewSimulation, ButtonsSetBitsOfTheirOwnMask) {
  PreviewSimulation sim;
  RecordingLink link;
  EXPECT_TRUE(sim.ToggleByName("Btn_IN3", true, link));
  EXPECT_TRUE(sim.ToggleByName("Btn_IN0", true, link));
  EXPECT_TRUE(sim.ToggleByName("Btn_IN3", false, link));
  EXPECT_TRUE(sim.ToggleByName("Btn_OUT7", true, link));
  EXPECT_TRUE(sim.ToggleByName("Btn_IN19", true, link));
  EXPECT_EQ(link.sent, (std::vector<Sent>{{RequestKind::Confirmed, CodeInt32Message(140, 8)},
                                          {RequestKind::Confirmed, CodeInt32Message(140, 9)},
                                          {RequestKind::Confirmed, CodeInt32Message(140, 1)},
                                          {RequestKind::Confirmed, CodeInt32Message(141, 0x80)},
                                          {RequestKind::Confirmed, CodeInt32Message(140, 0x80001)}}));
  EXPECT_EQ(sim.InputMask(), 0x80001u);
  EXPECT_EQ(sim.OutputMask(), 0x80u);
}

// These names are refused: no number, a letter, a negative number, bit 32 (beyond the 32-bit
// mask), a prefix with no number, a name that is not a button at all, and a number without the
// Btn_ prefix. Each returns false, sends nothing and leaves the mask at 0.
TEST(PreviewSimulation, NamesWithoutABitSendNothing) {
  PreviewSimulation sim;
  RecordingLink link;
  for (const char* name : {"Btn_IN", "Btn_INx", "Btn_IN-1", "Btn_IN32", "Btn_OUT", "Btn_PreviewPanel", "IN3"}) {
    EXPECT_FALSE(sim.ToggleByName(name, true, link)) << name;
  }
  EXPECT_TRUE(link.sent.empty());
  EXPECT_EQ(sim.InputMask(), 0u);
}

// The timer counts from the panel's construction on the fake clock. At 49 ms nothing has happened,
// and at 50 ms the first refresh reads the changed state. Advancing 100 ms more crosses the 100
// and 150 marks, for 3 refreshes in all.
TEST(PreviewPanelTimer, RefreshesEveryFiftyMillisecondsFromCreation) {
  FakeClock clock;
  DeviceState state;
  RecordingLink link;
  link.up = false;
  int decimals = 2;
  // The settings callback captures decimals by reference, so the change to 4 below is picked up by
  // the next refresh and shows as "1.5000".
  PreviewPanel panel(clock, state, link, [&] { return PreviewPanel::Settings{decimals, '.'}; });
  int refreshes = 0;
  panel.SetOnRefresh([&](const PreviewView&) { ++refreshes; });

  // These changes come after construction, so the view built at creation must not show them until
  // the first tick.
  state.status.raw[1] = 250;
  state.status.raw[13] = 0x01;
  WriteF32(&state.status.raw[35], 1.5f);
  clock.advance(49);
  EXPECT_EQ(refreshes, 0);
  EXPECT_EQ(panel.View().Lamp("IN1")->colour, kRed);  // the state at creation

  clock.advance(1);
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(panel.View().Lamp("IN1")->colour, kLampOn);
  EXPECT_EQ(panel.View().Lamp("LED_PWR")->colour, kWhite);
  EXPECT_EQ(panel.View().systemLoad, 100);
  // The refresh also clamps the shared DeviceState itself, as ClampSystemLoad does, not only the
  // view.
  EXPECT_EQ(state.status.raw[1], 100);  // capped in the live state too
  EXPECT_EQ(panel.View().Value("Label_POS1")->text, "1.50");

  link.up = true;
  decimals = 4;
  clock.advance(100);
  EXPECT_EQ(refreshes, 3);
  EXPECT_EQ(panel.View().Lamp("LED_PWR")->colour, kYellowGreen);
  EXPECT_EQ(panel.View().Value("Label_POS1")->text, "1.5000");
}

// ToggleButton sends even though the link reports down. OUT1 is bit 1, so the mask and the message
// value are both 2.
TEST(PreviewPanelTimer, TogglesGoOutEvenWithoutAConnection) {
  FakeClock clock;
  DeviceState state;
  RecordingLink link;
  link.up = false;
  // A null settings callback is accepted here, since this test only toggles and never lets the
  // timer refresh.
  PreviewPanel panel(clock, state, link, nullptr);
  EXPECT_TRUE(panel.ToggleButton("Btn_OUT1", true));
  EXPECT_EQ(panel.Simulation().OutputMask(), 2u);
  EXPECT_EQ(link.sent, (std::vector<Sent>{{RequestKind::Confirmed, CodeInt32Message(141, 2)}}));
}

}  // namespace
}  // namespace ktr
