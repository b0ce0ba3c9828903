#pragma once
// Fixed-point number texts for live values and edit fields.
//
// FormatFixed(v, precision, decimals) rounds v (half away from zero) to at
// most `precision` significant digits and at most `decimals` decimals, then
// writes it with exactly `decimals` decimals, padding with zeros:
//   FormatFixed(12345.6, 7, 0) == "12346"
//   FormatFixed(1500, 6, 1)    == "1500.0"
//   FormatFixed(3.14159, 3, 5) == "3.14000"
// When the integer part has more digits than `precision`, the value is
// written in scientific notation with `precision` significant digits and
// trailing zeros dropped ("1.2345678E9", "1E6"). Values that are not finite
// cannot be formatted and give nullopt.

#include <optional>
#include <string>

namespace ktr {

std::optional<std::string> FormatFixed(double value, int precision, int decimals, char decimalSeparator = '.');

}  // namespace ktr
