/*
 * Tests the user-register helpers: the names and addresses rows get on first start, turning a
 * button name into its row, showing a 4-byte slot by register type, reading a fourteen-slot reply,
 * building typed write requests or refusals in the current language, and retentive-register
 * requests whose action codes come from the settings. The table-driven suites give each case a
 * PrintTo so that a failure names it.
 */
#include "params/user_registers.h"

#include <gtest/gtest.h>

#include <vector>

#include "param_names.h"
#include "util/language.h"
#include "util/le_bytes.h"

namespace ktr {
namespace {

TEST(UserRegisterRows, FirstStartNamesAndAddresses) {
  std::string letters;
  // Collects the last letter of each default row name, giving the row order of the names in one
  // string.
  for (int r = 1; r <= kUserRegRows; ++r) letters += DefaultUserRegName(r).back();
  EXPECT_EQ(letters, "ABDCFEHGJILKNM");
  EXPECT_EQ(DefaultUserRegName(3), "Rejestr D");
  EXPECT_EQ(UserRegNameField(4), 3);
  EXPECT_EQ(DefaultUserRegAddress(1), 0);
  // Row 1 starts at address 0 and row 14 at 26, consistent with two addresses per row.
  EXPECT_EQ(DefaultUserRegAddress(14), 26);
}

TEST(UserRegisterRows, ButtonNamesGiveTheirRow) {
  // Only two-digit suffixes 01 to 14 name a row; 15, a one-digit suffix and any other prefix give
  // none.
  EXPECT_EQ(UserRegRowOfButton("Btn_SetValUserReg01"), 1);
  EXPECT_EQ(UserRegRowOfButton("Btn_SetValUserReg14"), 14);
  EXPECT_FALSE(UserRegRowOfButton("Btn_SetValUserReg15").has_value());
  EXPECT_FALSE(UserRegRowOfButton("Btn_SetValUserReg1").has_value());
  EXPECT_FALSE(UserRegRowOfButton("Btn_Other00").has_value());
}

// Raw slot bytes in little-endian order, the chosen type, decimals, separator and the expected
// display: keep-old-text flag, text and colour.
struct SlotCase {
  std::array<std::uint8_t, 4> bytes;
  int type;
  int decimals;
  char sep;
  UserRegDisplay shown;
};

// Used by gtest to print a failing case's parameters.
void PrintTo(const SlotCase& c, std::ostream* os) {
  *os << "type " << c.type << " decimals " << c.decimals << " bytes";
  for (unsigned b : c.bytes) *os << ' ' << b;
}

class UserRegisterSlot : public ::testing::TestWithParam<SlotCase> {};

TEST_P(UserRegisterSlot, FormatsByType) {
  const SlotCase& c = GetParam();
  // Type 0 reads the first two bytes unsigned (65535), type 1 the same bytes signed (-1), type 2
  // all four as a signed integer and type 3 as a float rounded to the decimals, so 1.5 with none
  // shows "2".
  EXPECT_EQ(FormatUserRegSlot(c.bytes, c.type, c.decimals, c.sep), c.shown);
}

// The colour of a slot that was shown without a problem.
constexpr auto Green = FieldColour::LightGreen;

// 1.5f = 00 00 C0 3F; -123456789 = EB 32 A4 F8.
INSTANTIATE_TEST_SUITE_P(Table, UserRegisterSlot,
                         ::testing::Values(SlotCase{{0xFF, 0xFF, 0x12, 0x34}, 0, 2, '.', {false, "65535", Green}},
                                           SlotCase{{0xFF, 0xFF, 0x12, 0x34}, 1, 2, '.', {false, "-1", Green}},
                                           SlotCase{{0xEB, 0x32, 0xA4, 0xF8}, 2, 2, '.', {false, "-123456789", Green}},
                                           SlotCase{{0x00, 0x00, 0xC0, 0x3F}, 3, 2, '.', {false, "1.50", Green}},
                                           SlotCase{{0x00, 0x00, 0xC0, 0x3F}, 3, 0, ',', {false, "2", Green}},
                                           SlotCase{{0x00, 0x00, 0xC0, 0x3F}, 3, 3, ',', {false, "1,500", Green}},
                                           // No type chosen: the old text stays and turns green.
                                           SlotCase{{1, 2, 3, 4}, -1, 2, '.', {true, "", Green}},
                                           SlotCase{{1, 2, 3, 4}, 7, 2, '.', {true, "", FieldColour::LightRed}}),
                         ::ktr::test::PrintedName());

TEST(UserRegisterReply, FourteenSlotsInRowOrderAndShortRepliesRefused) {
  // A 63-byte reply whose slots start at byte 1, four bytes each.
  std::vector<std::uint8_t> m(63, 0);
  m[0] = 14;
  for (int i = 0; i < kUserRegRows; ++i) WriteI32(&m[1 + 4 * i], i * 1000 - 3);
  std::array<int, kUserRegRows> types;
  types.fill(2);
  auto shown = FormatUserRegReply(m.data(), m.size(), types, 2, '.');
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ((*shown)[0].text, "-3");
  // Row 13 holds 13 * 1000 - 3 = 12997.
  EXPECT_EQ((*shown)[13].text, "12997");
  // Fourteen slots need 1 + 56 = 57 bytes, so a 56-byte reply is refused.
  EXPECT_FALSE(FormatUserRegReply(m.data(), 56, types, 2, '.').has_value());
}

// One write request: text of the address, type index, value text, expected status, and, for
// refusals, the expected text.
struct WriteCase {
  const char* address;
  int type;
  const char* value;
  UserRegWriteStatus status;
  std::vector<std::uint8_t> bytes;  // the request's first bytes when sent
  const char* why = "";             // the refusal's text (Polish)
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << "address " << c.address << " type " << c.type << " value " << c.value;
}

class UserRegisterWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(UserRegisterWrite, TypedRequestOrRefusal) {
  const WriteCase& c = GetParam();
  UserRegWriteOutcome out = BuildUserRegisterWrite(c.address, c.type, c.value);
  EXPECT_EQ(out.status, c.status);
  switch (c.status) {
    case UserRegWriteStatus::Send: {
      EXPECT_EQ(out.newValueColour, FieldColour::ButtonFace);
      // Every sent request is 63 bytes long, whatever its type.
      EXPECT_EQ(out.request.length, 63u);
      std::vector<std::uint8_t> head(out.request.bytes.begin(), out.request.bytes.begin() + c.bytes.size());
      EXPECT_EQ(head, c.bytes);
      // Nothing but filler after the value.
      for (std::size_t i = c.bytes.size(); i < out.request.bytes.size(); ++i) EXPECT_EQ(out.request.bytes[i], 0);
      break;
    }
    case UserRegWriteStatus::ValueInvalid:
      // A refused value turns the new-value field light red.
      EXPECT_EQ(out.newValueColour, FieldColour::LightRed);
      EXPECT_EQ(out.errorText, c.why);
      break;
    case UserRegWriteStatus::AddressInvalid:
      EXPECT_EQ(out.errorText, c.why);
      break;
  }
}

using S = UserRegWriteStatus;
// Requests are code 142, the type, the 16-bit address in little-endian order (600 = 0x0258 gives
// 58 02) and the value in its own width, two bytes for types 0 and 1 and four for 2 and 3; "1,5"
// and "1.5" give the same float.
INSTANTIATE_TEST_SUITE_P(
    Table, UserRegisterWrite,
    ::testing::Values(
        WriteCase{"10", 0, "65535", S::Send, {142, 0, 10, 0, 0xFF, 0xFF}},
        WriteCase{"600", 1, "-2", S::Send, {142, 1, 0x58, 0x02, 0xFE, 0xFF}},
        WriteCase{"998", 2, "-123456789", S::Send, {142, 2, 0xE6, 0x03, 0xEB, 0x32, 0xA4, 0xF8}},
        WriteCase{"4", 3, "1,5", S::Send, {142, 3, 4, 0, 0x00, 0x00, 0xC0, 0x3F}},
        WriteCase{"4", 3, "1.5", S::Send, {142, 3, 4, 0, 0x00, 0x00, 0xC0, 0x3F}},
        // Out of the type's range: refused, not cut, and the refusal says why.
        WriteCase{"10", 0, "70000", S::ValueInvalid, {}, "'70000': WORD przyjmuje wartości 0..65535"},
        WriteCase{"10", 0, "-1", S::ValueInvalid, {}, "'-1': WORD przyjmuje wartości 0..65535"},
        WriteCase{"10", 1, "40000", S::ValueInvalid, {}, "'40000': INT przyjmuje wartości -32768..32767"},
        WriteCase{"10", 1, "-32769", S::ValueInvalid, {}, "'-32769': INT przyjmuje wartości -32768..32767"},
        WriteCase{"10",
                  2,
                  "2147483648",
                  S::ValueInvalid,
                  {},
                  "'2147483648': DINT przyjmuje liczby całkowite -2147483648..2147483647"},
        WriteCase{"10", 3, "1e39", S::ValueInvalid, {}, "'1e39': wartość poza zakresem REAL"},
        WriteCase{"10", 3, "abc", S::ValueInvalid, {}, "'abc': to nie jest liczba"},
        WriteCase{"10", 2, "12a", S::ValueInvalid, {}, "'12a': to nie jest liczba całkowita"},
        WriteCase{"10", -1, "5", S::ValueInvalid, {}, "'5': nie wybrano typu rejestru"},
        WriteCase{"x", 0, "5", S::AddressInvalid, {}, "'x': adres rejestru nie jest liczbą całkowitą"},
        WriteCase{"65536", 0, "5", S::AddressInvalid, {}, "'65536': adres rejestru poza zakresem 0..65535"}),
    ::ktr::test::PrintedName());

TEST(UserRegisterWriteEnglish, RefusalsSayWhatIsWrongInEnglish) {
  // The language is global, so it is set back to Polish at the end; EXPECT failures do not stop
  // the test, so the reset always runs.
  SetCurrentLanguage(Language::English);
  EXPECT_EQ(BuildUserRegisterWrite("70000", 0, "1").errorText, "'70000': the register address is outside 0..65535");
  EXPECT_EQ(BuildUserRegisterWrite("10", 0, "70000").errorText, "'70000': WORD takes values 0..65535");
  EXPECT_EQ(BuildUserRegisterWrite("10", 1, "40000").errorText, "'40000': INT takes values -32768..32767");
  SetCurrentLanguage(Language::Polish);
}

TEST(Retentive, ActionCodesComeFromTheSettings) {
  // Request code 145 is in byte 0 and the action code as a 16-bit value at byte 1; default
  // RetentiveCodes give 5502 for Save and 5501 for Read.
  Request r = BuildRetentiveRegs(RetentiveAction::Save, RetentiveCodes{});
  EXPECT_EQ(r.code(), 145);
  EXPECT_EQ(ReadU16(&r.bytes[1]), 5502);
  RetentiveCodes custom{11, 22, 33};
  // Custom codes are taken in order, so Reset uses the third one, 33.
  EXPECT_EQ(ReadU16(&BuildRetentiveRegs(RetentiveAction::Reset, custom).bytes[1]), 33);
  EXPECT_EQ(ReadU16(&BuildRetentiveRegs(RetentiveAction::Read, RetentiveCodes{}).bytes[1]), 5501);
}

}  // namespace
}  // namespace ktr
