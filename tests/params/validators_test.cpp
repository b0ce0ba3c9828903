/*
 * Tests the field validators that turn typed text into checked numbers, and the number formatting
 * they use. ValidateDecimal accepts either decimal separator, clamps to a range and rewrites the
 * text with the given separator and decimals, limited to a number of significant digits.
 * ValidateInteger does the same for unsigned integers. Each result carries ok, the value, the text
 * to show, the field colour and, on rejection, a warning.
 */
#include "params/validators.h"

#include <gtest/gtest.h>

#include "param_names.h"

namespace ktr {
namespace {

// Input text, separator, decimals and range, then the expected ok flag, value, shown text and
// colour.
struct DecimalCase {
  const char* text;
  char sep;
  int decimals;
  double min, max;
  bool ok;
  float value;
  const char* shown;
  FieldColour colour;
};

void PrintTo(const DecimalCase& c, std::ostream* os) {
  *os << '"' << c.text << "\" in " << c.min << " to " << c.max << " with " << c.decimals << " decimals";
}

class DecimalValidator : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalValidator, ValueTextAndColour) {
  const DecimalCase& c = GetParam();
  FieldCheck<float> r = ValidateDecimal(c.text, c.min, c.max, c.decimals, c.sep);
  EXPECT_EQ(r.ok, c.ok);
  EXPECT_EQ(r.text, c.shown);
  // Window means accepted as typed, Orange accepted after clamping, LightRed rejected.
  EXPECT_EQ(r.colour, c.colour);
  if (c.ok) {
    EXPECT_FLOAT_EQ(r.value, c.value);
    EXPECT_FALSE(r.warning.has_value());
  } else {
    ASSERT_TRUE(r.warning.has_value());
    // Every rejection carries the same caption and text, whatever the fault.
    EXPECT_EQ(r.warning->caption, "Błąd parametru");
    EXPECT_EQ(r.warning->text, "Zbyt duża/mała wartosc parametru lub użyto niewłasciwego znaku przecinka");
  }
}

constexpr auto W = FieldColour::Window;
constexpr auto O = FieldColour::Orange;
constexpr auto R = FieldColour::LightRed;

// "1234.5678" keeps five significant digits, 1234.6, then is padded to "1234.600"; 1234567 is
// clamped to 999999, which has more than five digits and so is shown as "1E6"; with five decimals,
// seven significant digits give -12.34568, and a mix of both separators is rejected.
INSTANTIATE_TEST_SUITE_P(Table, DecimalValidator,
                         ::testing::Values(
                             // Either separator is accepted; the text comes back with the system's.
                             DecimalCase{"1,5", '.', 3, 0, 999999, true, 1.5f, "1.500", W},
                             DecimalCase{"1.5", '.', 3, 0, 999999, true, 1.5f, "1.500", W},
                             DecimalCase{"1.5", ',', 3, 0, 999999, true, 1.5f, "1,500", W},
                             DecimalCase{"1,5", ',', 3, 0, 999999, true, 1.5f, "1,500", W},
                             DecimalCase{" 12 ", '.', 3, 0, 999999, true, 12.0f, "12.000", W},
                             DecimalCase{"2e3", '.', 3, 0, 999999, true, 2000.0f, "2000.000", W},
                             // Five significant digits cut the decimals of larger numbers.
                             DecimalCase{"1234.5678", '.', 3, 0, 999999, true, 1234.5678f, "1234.600", W},
                             DecimalCase{"0.0004", '.', 3, 0, 999999, true, 0.0004f, "0.000", W},
                             // Clamping: above the maximum, below the minimum, scientific beyond five digits.
                             DecimalCase{"1234567", '.', 3, 0, 999999, true, 999999.0f, "1E6", O},
                             DecimalCase{"-3", '.', 3, 0, 999999, true, 0.0f, "0.000", O},
                             DecimalCase{"-1000000", '.', 5, -999999, 999999, true, -999999.0f, "-999999.00000", O},
                             // Gear: five decimals, seven significant digits.
                             DecimalCase{"0,1", '.', 5, -999999, 999999, true, 0.1f, "0.10000", W},
                             DecimalCase{"-12.345678", '.', 5, -999999, 999999, true, -12.345678f, "-12.34568", W},
                             // Not numbers: text stays, light red, warning.
                             DecimalCase{"abc", '.', 3, 0, 999999, false, 0, "abc", R},
                             DecimalCase{"", '.', 3, 0, 999999, false, 0, "", R},
                             DecimalCase{"1,000.5", '.', 3, 0, 999999, false, 0, "1,000.5", R},
                             DecimalCase{"1.5x", '.', 3, 0, 999999, false, 0, "1.5x", R},
                             DecimalCase{"inf", '.', 3, 0, 999999, false, 0, "inf", R},
                             DecimalCase{"nan", '.', 3, 0, 999999, false, 0, "nan", R},
                             DecimalCase{"1e999", '.', 3, 0, 999999, false, 0, "1e999", R},
                             DecimalCase{"-", '.', 3, 0, 999999, false, 0, "-", R},
                             DecimalCase{"1e", '.', 3, 0, 999999, false, 0, "1e", R}),
                         ::ktr::test::PrintedName());

// Input text and unsigned range, then the expected ok flag, value, shown text and colour.
struct IntegerCase {
  const char* text;
  std::uint32_t min, max;
  bool ok;
  std::uint32_t value;
  const char* shown;
  FieldColour colour;
};

void PrintTo(const IntegerCase& c, std::ostream* os) { *os << '"' << c.text << "\" in " << c.min << " to " << c.max; }

class IntegerValidator : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerValidator, ValueTextAndColour) {
  const IntegerCase& c = GetParam();
  // A leading plus sign, leading zeros and spaces are accepted, and the shown text is written back
  // without them.
  FieldCheck<std::uint32_t> r = ValidateInteger(c.text, c.min, c.max);
  EXPECT_EQ(r.ok, c.ok);
  EXPECT_EQ(r.text, c.shown);
  EXPECT_EQ(r.colour, c.colour);
  if (c.ok) {
    EXPECT_EQ(r.value, c.value);
  }
  // A warning is given exactly when the text is rejected.
  EXPECT_EQ(r.warning.has_value(), !c.ok);
}

// 70000 is clamped to 65535 in orange; -1 counts as 4294967295 and is clamped to the maximum,
// while 2147483648, a fraction, hex and empty text are rejected in light red.
INSTANTIATE_TEST_SUITE_P(
    Table, IntegerValidator,
    ::testing::Values(IntegerCase{"1600", 0, 65535, true, 1600, "1600", W},
                      IntegerCase{" +42 ", 0, 1000, true, 42, "42", W}, IntegerCase{"007", 0, 1000, true, 7, "7", W},
                      IntegerCase{"70000", 0, 65535, true, 65535, "65535", O},
                      // Negative numbers compare as large unsigned ones.
                      IntegerCase{"-1", 0, 65535, true, 65535, "65535", O}, IntegerCase{"0", 1, 100, true, 1, "1", O},
                      IntegerCase{"5", 10, 65535, true, 10, "10", O},
                      IntegerCase{"2147483648", 0, 65535, false, 0, "2147483648", R},
                      IntegerCase{"1.5", 0, 65535, false, 0, "1.5", R},
                      IntegerCase{"0x10", 0, 65535, false, 0, "0x10", R}, IntegerCase{"", 0, 65535, false, 0, "", R}),
    ::ktr::test::PrintedName());

TEST(NumberText, FieldNumbersOfValuesThatAreNotFinite) {
  // NaN and infinities are written in capitals; 1234567 with six digits asked for goes to
  // scientific form with the given comma.
  EXPECT_EQ(FormatFieldNumber(std::numeric_limits<double>::quiet_NaN(), 6, 3, '.'), "NAN");
  EXPECT_EQ(FormatFieldNumber(-std::numeric_limits<double>::infinity(), 6, 3, '.'), "-INF");
  EXPECT_EQ(FormatFieldNumber(1234567.0, 6, 3, ','), "1,23457E6");
}

TEST(NumberText, GeneralNotationWithTwoDigits) {
  // Two significant digits: 25.5 rounds to 26, and trailing zeros are dropped, so 4.0 shows as
  // "4".
  EXPECT_EQ(FormatGeneral(2.1, 2, '.'), "2.1");
  EXPECT_EQ(FormatGeneral(0.42, 2, ','), "0,42");
  EXPECT_EQ(FormatGeneral(25.5, 2, '.'), "26");
  EXPECT_EQ(FormatGeneral(4.0, 2, '.'), "4");
  EXPECT_EQ(FormatGeneral(0.0, 2, '.'), "0");
}

}  // namespace
}  // namespace ktr
