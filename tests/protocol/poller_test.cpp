/*
 * Tests Poller, which sends exactly one poll request through the link on each Step. It picks the
 * request's code from a rotation that depends on the page and the program-window flag read from a
 * PollSource. FakeSource answers those questions from public fields that each test sets, and it
 * records which register address fields were valid. RecordingLink keeps every sent message with
 * its kind and bytes, so the tests compare codes, lengths and payload offsets.
 */
#include "protocol/poller.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "param_names.h"
#include "protocol/manual_control.h"
#include "support/recording_link.h"
#include "util/le_bytes.h"

namespace ktr {
namespace {

// Each override returns a plain field. JogSpeed reads the attached ManualControl if there is one
// and otherwise reports 0.
class FakeSource : public PollSource {
 public:
  MainPage CurrentPage() const override { return page; }
  bool ProgramWindowVisible() const override { return programVisible; }
  std::int16_t JogSpeed() const override { return manual ? manual->jogSpeed() : 0; }
  std::string UserRegAddressText(int field) const override { return addresses[field]; }
  // Records 1 for a valid field and 0 for an invalid one, so a test can compare all fourteen marks
  // at once.
  void MarkUserRegAddress(int field, bool valid) override { marks[field] = valid ? 1 : 0; }
  WatchTable CurrentWatchTable() const override { return watch; }

  MainPage page = MainPage::Control;
  bool programVisible = false;
  const ManualControl* manual = nullptr;
  // One address text per user-register slot. These are what the poller parses when it builds a
  // register read.
  std::array<std::string, 14> addresses{};
  std::array<int, 14> marks{};
  WatchTable watch{};
};

// The page, the program-window flag and the first byte expected from each of six consecutive
// steps.
struct RotationCase {
  MainPage page;
  bool programVisible;
  std::vector<std::uint8_t> codes;
};

void PrintTo(const RotationCase& c, std::ostream* os) {
  *os << "page " << int(c.page) << (c.programVisible ? " program visible" : "");
}

class PollRotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(PollRotation, RequestCodesOverSixTicks) {
  test::RecordingLink link;
  FakeSource source;
  source.page = GetParam().page;
  source.programVisible = GetParam().programVisible;
  // Every address is set to "1" so that register reads always have parseable addresses.
  source.addresses.fill("1");
  Poller poller(link, source);
  for (int i = 0; i < 6; ++i) poller.Step();
  EXPECT_EQ(link.codes(), GetParam().codes);
  for (const auto& s : link.sent) {
    EXPECT_EQ(s.kind, RequestKind::Poll);
    // Every rotated request goes out as a Poll of 63 bytes, whatever its code.
    EXPECT_EQ(s.bytes.size(), 63u);
  }
}

// Status code 10 is always in the rotation. The user-register page adds 14 and a visible program
// window adds 15. When both apply, the cycle is three long: 10, 14, 15.
INSTANTIATE_TEST_SUITE_P(Views, PollRotation,
                         ::testing::Values(RotationCase{MainPage::Control, false, {10, 10, 10, 10, 10, 10}},
                                           RotationCase{MainPage::UserRegs, false, {10, 14, 10, 14, 10, 14}},
                                           RotationCase{MainPage::Control, true, {10, 15, 10, 15, 10, 15}},
                                           RotationCase{MainPage::UserRegs, true, {10, 14, 15, 10, 14, 15}}),
                         ::ktr::test::PrintedName());

// The next step is fixed when the previous Step ends. Leaving the page therefore still lets one 14
// out, and after that only 10 is sent.
TEST(PollerTest, LeavingTheRegisterPageEndsTheRegisterReads) {
  test::RecordingLink link;
  FakeSource source;
  source.page = MainPage::UserRegs;
  Poller poller(link, source);
  poller.Step();
  EXPECT_EQ(poller.step(), 1);
  source.page = MainPage::Config;
  poller.Step();  // the step already chosen still runs
  poller.Step();
  poller.Step();
  EXPECT_EQ(link.codes(), (std::vector<std::uint8_t>{10, 14, 10, 10}));
}

// The first Step is the status poll, so the register read is the second message. Slot k is at byte
// 1+2k, little-endian. Blanks around a number and a leading plus are accepted. Empty text,
// letters, a minus sign, trailing junk and 65536 all mark the field invalid and send 0.
TEST(PollerTest, AddressFieldsThatAreNoNumberTurnRedAndReadSlotZero) {
  test::RecordingLink link;
  FakeSource source;
  source.page = MainPage::UserRegs;
  source.addresses = {"1", "abc", " 500 ", "", "65535", "65536", "-1", "12x", "+7", "3", "4", "5", "6", "499"};
  Poller poller(link, source);
  poller.Step();
  poller.Step();
  ASSERT_EQ(link.sent.size(), 2u);
  const auto& b = link.sent[1].bytes;
  const std::uint16_t expected[14] = {1, 0, 500, 0, 65535, 0, 0, 0, 7, 3, 4, 5, 6, 499};
  for (int k = 0; k < 14; ++k) EXPECT_EQ(ReadU16(&b[1 + 2 * k]), expected[k]) << "slot " << k;
  EXPECT_EQ(source.marks, (std::array<int, 14>{1, 0, 1, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1}));
}

// Watch entries take three bytes each: a byte followed by a 16-bit value. Entry 11 therefore
// starts at 1+3*11 = 34, with its value at 35.
TEST(PollerTest, WatchRequestCarriesTheProgramWindowsTable) {
  test::RecordingLink link;
  FakeSource source;
  source.programVisible = true;
  source.watch[0] = {2, 0x0102};
  source.watch[11] = {1, 7};
  Poller poller(link, source);
  poller.Step();
  poller.Step();
  const auto& b = link.sent[1].bytes;
  EXPECT_EQ(b[1], 2);
  EXPECT_EQ(ReadU16(&b[2]), 0x0102);
  EXPECT_EQ(b[34], 1);
  EXPECT_EQ(ReadU16(&b[35]), 7);
}

// The Control page polls only status, so all four messages are code 10. Bytes 2..3 carry the
// signed jog speed: -30 for the first direction while held, 0 after release, and +100 for the
// other direction.
TEST(PollerTest, StatusPollsCarryTheJogSpeedWhileAButtonIsHeld) {
  test::RecordingLink link;
  ManualControl manual(link);
  FakeSource source;
  source.manual = &manual;
  Poller poller(link, source);
  manual.JogPress(false, 30);
  poller.Step();
  poller.Step();
  manual.JogRelease();
  poller.Step();
  manual.JogPress(true, 100);
  poller.Step();
  ASSERT_EQ(link.sent.size(), 4u);
  EXPECT_EQ(ReadI16(&link.sent[0].bytes[2]), -30);
  EXPECT_EQ(ReadI16(&link.sent[1].bytes[2]), -30);
  EXPECT_EQ(ReadI16(&link.sent[2].bytes[2]), 0);
  EXPECT_EQ(ReadI16(&link.sent[3].bytes[2]), 100);
}

}  // namespace
}  // namespace ktr
