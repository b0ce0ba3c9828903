/*
 * Exercises the text helpers through tables. Each trimming row is run through the three trim
 * functions. Each integer row is run through ParseInteger<int32_t> under the default syntax and
 * three named syntaxes. Got folds an empty optional into the kNone sentinel, so one EXPECT_EQ
 * checks both a parsed value and the absence of one. A second integer test passes the caller's own
 * bounds, a saturating syntax, a blanks syntax, and unsigned and 64-bit types. It shows that
 * out-of-range input gives no value unless saturation clamps it to the nearer limit.
 */
#include "util/text_parse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace ktr {
namespace {

TEST(TrimBlanks, SpacesAndControlCharactersGoFromTheChosenEnds) {
  struct Case {
    // The input, then the expected result of trimming both ends, only the left end and only the
    // right end.
    std::string text, both, left, right;
  } cases[] = {
      {"", "", "", ""},
      {" \t\r\n", "", "", ""},
      {" a b ", "a b", "a b ", " a b"},
      {std::string("\0\x01x\x1F", 4), "x", "x\x1F", std::string("\0\x01x", 3)},
      // Bytes of Windows-1250 or UTF-8 letters are not blanks.
      {"\xA0\xB9 ", "\xA0\xB9", "\xA0\xB9 ", "\xA0\xB9"},
  };
  // Streaming the input after each check names the failing row, since the loop hides which case
  // ran.
  for (const Case& c : cases) {
    EXPECT_EQ(TrimBlanks(c.text), c.both) << c.text;
    EXPECT_EQ(TrimLeftBlanks(c.text), c.left) << c.text;
    EXPECT_EQ(TrimRightBlanks(c.text), c.right) << c.text;
  }
}

// No int32 result can equal INT64_MIN, so the sentinel never collides with a parsed value.
constexpr std::int64_t kNone = INT64_MIN;  // no value expected

// One row per input, with one expected result per syntax; int64 columns hold every int32 value as
// well as kNone.
struct IntCase {
  const char* text;
  std::int64_t plain;     // default syntax, int32
  std::int64_t digits;    // kDigitsOnly, int32
  std::int64_t profile;   // kProfileIntSyntax, int32
  std::int64_t settings;  // kSettingsIntSyntax, int32
};

// An empty optional becomes kNone, so absence compares like any other expected number.
std::int64_t Got(std::optional<std::int32_t> v) { return v ? *v : kNone; }

// The columns differ in telling ways. The profile syntax takes leading digits and clamps: "3xyz"
// gives 3, "2147483648" gives 2147483647, and "0x20" stops after the 0. The settings syntax reads
// 0x and $ hex and takes 32-bit patterns as two's complement, so "0xFFFFFFFF" gives -1. Hex beyond
// 32 bits gives no value.
TEST(ParseInteger, EachSyntaxOverOneTable) {
  const IntCase cases[] = {
      {"12", 12, 12, 12, 12},
      {"0", 0, 0, 0, 0},
      {"-4", -4, kNone, -4, -4},
      {"+7", 7, kNone, 7, 7},
      {"-0", 0, kNone, 0, 0},
      {"", kNone, kNone, kNone, kNone},
      {"-", kNone, kNone, kNone, kNone},
      {"+-1", kNone, kNone, kNone, kNone},
      {" 3", kNone, kNone, 3, kNone},
      {" -4 ", kNone, kNone, -4, kNone},
      {"3xyz", kNone, kNone, 3, kNone},
      {"x7", kNone, kNone, kNone, kNone},
      {"1 2", kNone, kNone, 1, kNone},
      {"2147483647", 2147483647, 2147483647, 2147483647, 2147483647},
      {"2147483648", kNone, kNone, 2147483647, kNone},
      {"-2147483648", -2147483648LL, kNone, -2147483648LL, -2147483648LL},
      {"-2147483649", kNone, kNone, -2147483648LL, kNone},
      {"99999999999999999999999", kNone, kNone, 2147483647, kNone},
      {"-99999999999", kNone, kNone, -2147483648LL, kNone},
      {"0x20", kNone, kNone, 0, 32},
      {"0XfF", kNone, kNone, 0, 255},
      {"$10", kNone, kNone, kNone, 16},
      {"-0x10", kNone, kNone, 0, -16},
      {"0xFFFFFFFF", kNone, kNone, 0, -1},
      {"0x80000000", kNone, kNone, 0, -2147483648LL},
      {"0x100000000", kNone, kNone, 0, kNone},
      {"0x", kNone, kNone, 0, kNone},
      {"0xG", kNone, kNone, 0, kNone},
      {"12abc", kNone, kNone, 12, kNone},
  };
  for (const IntCase& c : cases) {
    EXPECT_EQ(Got(ParseInteger<std::int32_t>(c.text)), c.plain) << "plain " << c.text;
    EXPECT_EQ(Got(ParseInteger<std::int32_t>(c.text, kDigitsOnly)), c.digits) << "digits " << c.text;
    EXPECT_EQ(Got(ParseInteger<std::int32_t>(c.text, kProfileIntSyntax)), c.profile) << "profile " << c.text;
    EXPECT_EQ(Got(ParseInteger<std::int32_t>(c.text, kSettingsIntSyntax)), c.settings) << "settings " << c.text;
  }
}

TEST(ParseInteger, BoundsAndTypesOfTheCaller) {
  // A caller's own range: outside it is no value, or its limit when saturating.
  EXPECT_EQ(ParseInteger<int>("31", kDigitsOnly, 0, 31), 31);
  EXPECT_EQ(ParseInteger<int>("32", kDigitsOnly, 0, 31), std::nullopt);
  // Empty braces give the default syntax with only a lower bound; 0 falls below the minimum of 1,
  // so there is no value.
  EXPECT_EQ(ParseInteger<int>("0", {}, 1), std::nullopt);
  // With saturate set, -5 below the range 1..9 clamps to 1 instead of failing.
  EXPECT_EQ(ParseInteger<int>("-5", IntSyntax{.saturate = true}, 1, 9), 1);
  EXPECT_EQ(ParseInteger<int>("50", IntSyntax{.saturate = true}, 1, 9), 9);
  // Unsigned types: a minus sign before anything but zero is out of range.
  EXPECT_EQ(ParseInteger<std::uint16_t>(" 65535\t", IntSyntax{.blanks = true}), 65535);
  EXPECT_EQ(ParseInteger<std::uint16_t>("65536"), std::nullopt);
  EXPECT_EQ(ParseInteger<std::uint16_t>("-1"), std::nullopt);
  // Negative zero is still zero, so an unsigned type accepts it.
  EXPECT_EQ(ParseInteger<std::uint16_t>("-0"), 0);
  // The whole 64-bit ranges.
  EXPECT_EQ(ParseInteger<std::uint64_t>("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(ParseInteger<std::uint64_t>("18446744073709551616"), std::nullopt);
  // INT64_MIN's magnitude is one more than INT64_MAX, yet it parses exactly.
  EXPECT_EQ(ParseInteger<std::int64_t>("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(ParseInteger<std::int64_t>("9223372036854775808"), std::nullopt);
  // A range that lies wholly below zero.
  EXPECT_EQ(ParseInteger<int>("-3", {}, -5, -2), -3);
  EXPECT_EQ(ParseInteger<int>("-1", {}, -5, -2), std::nullopt);
  EXPECT_EQ(ParseInteger<int>("0", {}, -5, -2), std::nullopt);
}

}  // namespace
}  // namespace ktr
