/*
 * Tests ManualControl, which turns manual-panel actions, given as button names and typed value
 * texts, into confirmed requests on the link. Each action also returns how the edited field should
 * look. The tests read every request back from a RecordingLink as its code, axis byte 1, and
 * little-endian floats or bit masks. The row-label helpers for the set-value rows are checked as
 * plain functions.
 */
#include "protocol/manual_control.h"

#include <gtest/gtest.h>

#include "support/recording_link.h"
#include "util/le_bytes.h"

namespace ktr {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The five known buttons send codes 150, 148, 149, 151 and 158 with axis 1; an unknown name
// returns false and sends nothing.
TEST(ManualControlTest, CommandButtonsSendTheirCodeWithAxisOne) {
  test::RecordingLink link;
  ManualControl manual(link);
  for (const char* name : {"Btn_MSTOP", "Btn_EnableON", "Btn_EnableOFF", "Btn_PosReset", "Btn_EncReset"})
    EXPECT_TRUE(manual.CommandButton(name));
  EXPECT_FALSE(manual.CommandButton("Btn_Other"));
  ASSERT_EQ(link.sent.size(), 5u);
  const std::uint8_t codes[] = {150, 148, 149, 151, 158};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(link.sent[i].kind, RequestKind::Confirmed);
    EXPECT_EQ(link.sent[i].bytes, (Bytes{codes[i], 1}));
  }
}

// 150000 exceeds the bound of 99999, so 99999 is sent instead, the field shows it with three
// decimals, and the background turns orange (255, 165, 0); -150000 clamps the same way on the
// negative side.
TEST(ManualControlTest, SetValueClampsToTheBoundAndMarksTheFieldOrange) {
  test::RecordingLink link;
  ManualControl manual(link);
  auto r = manual.SetValue(0, "150000");
  EXPECT_TRUE(r.sent);
  EXPECT_EQ(r.field.text, "99999.000");
  EXPECT_EQ(r.field.background, (Rgb{255, 165, 0}));
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0].kind, RequestKind::Confirmed);
  EXPECT_EQ(link.sent[0].bytes[0], 155);
  EXPECT_EQ(link.sent[0].bytes[1], 1);
  EXPECT_EQ(ReadF32(&link.sent[0].bytes[2]), 99999.0f);

  r = manual.SetValue(3, "-150000");
  EXPECT_EQ(ReadF32(&link.sent[1].bytes[2]), -99999.0f);
  EXPECT_EQ(r.field.text, "-99999.000");
}

// The entry picks the code: 0 gives 155, 1 gives 156, 2 gives 154, 3 gives 153 and 4 gives 157.
// Comma and point are both read as the decimal mark. The optional third argument sets the mark
// used in the returned text. Entry 5 is outside the table and sends nothing.
TEST(ManualControlTest, SetValueAcceptsCommaOrPointAndPicksTheRequestByEntry) {
  test::RecordingLink link;
  ManualControl manual(link);
  const std::uint8_t codes[] = {155, 156, 154, 153, 157};
  for (int entry = 0; entry < 5; ++entry) {
    auto r = manual.SetValue(entry, entry % 2 ? "1,5" : "1.5");
    EXPECT_TRUE(r.sent);
    EXPECT_EQ(r.field.background, colors::kWindow);
    EXPECT_EQ(r.field.text, "1.500");
    EXPECT_EQ(link.sent.back().bytes[0], codes[entry]);
    EXPECT_EQ(ReadF32(&link.sent.back().bytes[2]), 1.5f);
  }
  EXPECT_EQ(manual.SetValue(1, "2.25", ',').field.text, "2,250");
  EXPECT_FALSE(manual.SetValue(5, "1").sent);
}

// A rejected text keeps its text, gets background 253, 124, 102 and sends nothing. Surrounding
// spaces and an exponent are accepted, so " -2.5e1 " sends -25.
TEST(ManualControlTest, ValueThatIsNoNumberSendsNothing) {
  test::RecordingLink link;
  ManualControl manual(link);
  for (const char* text : {"abc", "", "1.2.3", "1e", "nan", "inf", "--1", "1 5"}) {
    auto r = manual.SetValue(0, text);
    EXPECT_FALSE(r.sent) << text;
    EXPECT_EQ(r.field.background, (Rgb{253, 124, 102})) << text;
    EXPECT_EQ(r.field.text, text);
  }
  EXPECT_TRUE(link.sent.empty());
  EXPECT_TRUE(manual.SetValue(0, " -2.5e1 ").sent);
  EXPECT_EQ(ReadF32(&link.sent[0].bytes[2]), -25.0f);
}

// Fields are parsed in order and parsing stops at the first bad one, leaving later results empty.
// Only when all three parse is a 63-byte request 152 sent, with floats at bytes 2, 6 and 10. The
// third field is bounded at 999999, so 1234567 is clamped and shown orange.
TEST(ManualControlTest, MotionParamsStopAtTheFirstBadFieldAndSendOnlyWhenAllAreNumbers) {
  test::RecordingLink link;
  ManualControl manual(link);
  auto bad = manual.SetMotionParams("2", "x", "5");
  EXPECT_FALSE(bad.sent);
  ASSERT_TRUE(bad.fields[0]);
  EXPECT_TRUE(bad.fields[0]->ok);
  ASSERT_TRUE(bad.fields[1]);
  EXPECT_FALSE(bad.fields[1]->ok);
  EXPECT_FALSE(bad.fields[2]);
  EXPECT_TRUE(link.sent.empty());

  auto good = manual.SetMotionParams("2", "5", "1234567");
  EXPECT_TRUE(good.sent);
  EXPECT_EQ(good.fields[2]->background, colors::kOrange);
  ASSERT_EQ(link.sent.size(), 1u);
  const auto& b = link.sent[0].bytes;
  EXPECT_EQ(b.size(), 63u);
  EXPECT_EQ(b[0], 152);
  EXPECT_EQ(b[1], 1);
  EXPECT_EQ(ReadF32(&b[2]), 2.0f);
  EXPECT_EQ(ReadF32(&b[6]), 5.0f);
  EXPECT_EQ(ReadF32(&b[10]), 999999.0f);
}

// The digit after IN or OUT picks the bit: IN3 gives 0x8, adding IN5 gives 0x28, and clearing IN3
// leaves 0x20. OUT1 sets 0x2 in a separate mask sent with 141. Each press sends the whole mask as
// a 32-bit value at byte 1. Names without a digit, or not starting with IN or OUT, are refused.
TEST(ManualControlTest, SimulationButtonsToggleTheirBitAndSendTheWholeMask) {
  test::RecordingLink link;
  ManualControl manual(link);
  EXPECT_TRUE(manual.SimulationButton("Btn_IN3", true));
  EXPECT_TRUE(manual.SimulationButton("Btn_IN5", true));
  EXPECT_TRUE(manual.SimulationButton("Btn_IN3", false));
  EXPECT_TRUE(manual.SimulationButton("Btn_OUT1", true));
  EXPECT_FALSE(manual.SimulationButton("Btn_INx", true));
  EXPECT_FALSE(manual.SimulationButton("Btn_IN", true));
  EXPECT_FALSE(manual.SimulationButton("Btn_JOG_Plus", true));
  ASSERT_EQ(link.sent.size(), 4u);
  const std::uint32_t masks[] = {0x8, 0x28, 0x20, 0x2};
  const std::uint8_t codes[] = {140, 140, 140, 141};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(link.sent[i].kind, RequestKind::Confirmed);
    EXPECT_EQ(link.sent[i].bytes[0], codes[i]);
    EXPECT_EQ(ReadU32(&link.sent[i].bytes[1]), masks[i]);
  }
  EXPECT_EQ(manual.inputSimMask(), 0x20u);
  EXPECT_EQ(manual.outputSimMask(), 0x2u);
}

// In mode 1 the label uses the given unit; in mode 2 it uses j/s for speed and j for position.
// Entries 0, 1 and 4 are speed rows and entries 2 and 3 are position rows, while the picture index
// runs 0, 0, 1, 1, 2.
TEST(ManualControlTest, SetValueRowsFollowTheirCommand) {
  EXPECT_EQ(SetValueRowLookFor(1, 0, "mm").unitLabel, "Prędkość [mm]");
  EXPECT_EQ(SetValueRowLookFor(1, 2, "mm").unitLabel, "Pozycja [mm]");
  EXPECT_EQ(SetValueRowLookFor(1, 4, "obr").unitLabel, "Prędkość [obr]");
  EXPECT_EQ(SetValueRowLookFor(2, 1, "mm").unitLabel, "Prędkość [j/s]");
  EXPECT_EQ(SetValueRowLookFor(2, 3, "mm").unitLabel, "Pozycja [j]");
  const int pictures[] = {0, 0, 1, 1, 2};
  for (int e = 0; e < 5; ++e) EXPECT_EQ(SetValueRowLookFor(2, e, "").picture, pictures[e]);
  EXPECT_EQ(JogSpeedLabel(50), "Prędkość: 50 [%]");
}

}  // namespace
}  // namespace ktr
