/*
 * Tests FormatFixed, which writes a double as text with a cap on significant digits (precision)
 * and a count of digits after the separator (decimals). It returns an empty optional for values it
 * cannot format. A parameterised table traces rounding, the sign of values that round to zero, and
 * the switch to scientific form. Further tests cover non-finite input, a custom separator, and the
 * VelocityText and PositionText helpers built on it.
 */
#include "protocol/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "param_names.h"
#include "protocol/status_display.h"

namespace ktr {
namespace {

// One table row: the input, the significant-digit cap, the decimals to show and the exact text
// expected.
struct FormatCase {
  double value;
  int precision, decimals;
  const char* expected;
};

// Lets gtest name a failing row by its inputs instead of dumping the struct's raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.value << " precision " << c.precision << " decimals " << c.decimals;
}

class FormatFixedTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFixedTable, Text) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatFixed(c.value, c.precision, c.decimals).value_or("<none>"), c.expected)
      << c.value << " p" << c.precision << " d" << c.decimals;
}

// Traced example: 123.456 with precision 4 rounds to 123.5, then padding to 2 decimals gives
// "123.50". With 1234567 and precision 5, seven integer digits exceed the cap, so the output
// switches to the form 1.2346E6. 999999 rounds up to 1E6, and the zeros after the point are
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFixedTable,
    ::testing::Values(FormatCase{-1500, 6, 3, "-1500.000"}, FormatCase{1500, 6, 1, "1500.0"},
                      FormatCase{12345.6f, 7, 0, "12346"}, FormatCase{-12345.6f, 7, 0, "-12346"},
                      FormatCase{3.27f, 3, 2, "3.27"}, FormatCase{3.0, 3, 2, "3.00"}, FormatCase{0.0, 6, 3, "0.000"},
                      FormatCase{-0.0, 6, 2, "0.00"}, FormatCase{-0.0001, 6, 2, "0.00"},  // no "-0.00"
                      FormatCase{0.125, 6, 2, "0.13"},                                    // halves round away from zero
                      FormatCase{-0.125, 6, 2, "-0.13"}, FormatCase{0.005, 6, 2, "0.01"},
                      FormatCase{99.96, 6, 1, "100.0"}, FormatCase{9.9996, 6, 3, "10.000"},
                      FormatCase{123.456, 4, 2, "123.50"},  // significant digits win over decimals
                      FormatCase{3.14159, 3, 5, "3.14000"}, FormatCase{0.000123456, 6, 3, "0.000"},
                      FormatCase{0.000987, 6, 3, "0.001"}, FormatCase{99999, 5, 3, "99999.000"},
                      FormatCase{12.345000000000001, 5, 3, "12.345"}, FormatCase{65.535, 5, 3, "65.535"},
                      // More integer digits than significant ones: scientific.
                      FormatCase{1234567, 5, 3, "1.2346E6"}, FormatCase{999999, 5, 3, "1E6"},
                      FormatCase{999999.5, 6, 0, "1E6"}, FormatCase{123456789, 8, 0, "1.2345679E8"},
                      FormatCase{-123456789, 7, 0, "-1.234568E8"}),
    ::ktr::test::PrintedName());

TEST(FormatFixedTest, NonFiniteValuesCannotBeFormatted) {
  // Each non-finite input, NaN or either infinity, yields an empty optional rather than text.
  EXPECT_FALSE(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 6, 2));
  EXPECT_FALSE(FormatFixed(std::numeric_limits<double>::infinity(), 6, 2));
  EXPECT_FALSE(FormatFixed(-std::numeric_limits<double>::infinity(), 6, 2));
}

TEST(FormatFixedTest, DecimalSeparator) {
  EXPECT_EQ(FormatFixed(1500, 6, 1, ','), "1500,0");
  // The separator replaces the point in scientific output as well as in fixed output.
  EXPECT_EQ(FormatFixed(1234567, 5, 3, ','), "1,2346E6");
}

// The range tests of the live values: velocity's second test is on v
// itself, position's on |p|.
TEST(LiveValueText, VelocityAndPositionRanges) {
  // Velocity gives -1500 three decimals but +1500 only one. Position gives both signs one decimal,
  // which matches the comment above about a signed test versus a test on the magnitude.
  EXPECT_EQ(VelocityText(-1500.0f, 3), "-1500.000");
  EXPECT_EQ(VelocityText(1500.0f, 3), "1500.0");
  EXPECT_EQ(VelocityText(12345.6f, 3), "12346");
  EXPECT_EQ(VelocityText(-10000.0f, 3), "-10000");
  EXPECT_EQ(VelocityText(999.5f, 2), "999.50");
  EXPECT_EQ(VelocityText(0.25f, 1), "0.3");
  EXPECT_EQ(PositionText(-1500.0f, 3), "-1500.0");
  EXPECT_EQ(PositionText(1500.0f, 3), "1500.0");
  EXPECT_EQ(PositionText(-123456.7f, 3), "-123457");
  EXPECT_EQ(PositionText(12.5f, 2), "12.50");
  // NaN propagates as an empty optional through VelocityText too.
  EXPECT_FALSE(VelocityText(std::nanf(""), 2));
}

}  // namespace
}  // namespace ktr
