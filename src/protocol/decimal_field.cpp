/*
 * Reads decimal field text. ParseDecimalText checks the grammar by hand while copying it with "."
 * as separator, hands the copy to from_chars, and uses counted digits to tell underflow from
 * overflow. ReadDecimalField clamps the parsed value and rewrites the text.
 */
#include "protocol/decimal_field.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "protocol/number_format.h"
#include "util/text_parse.h"

namespace ktr {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> ParseDecimalText(std::string_view text) {
  std::string_view s = TrimBlanks(text);
  std::string clean;
  clean.reserve(s.size());
  std::size_t i = 0;
  bool negative = false;
  // The sign is kept out of clean and applied at the end, so from_chars always sees an unsigned
  // mantissa.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // Mantissa: digits with at most one separator, at least one digit.
  int intDigits = 0;  // significant digits before the separator
  int leadingFractionZeros = 0;
  bool seenNonZero = false;
  bool seenSeparator = false;
  int mantissaDigits = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (IsDigit(c)) {
      ++mantissaDigits;
      if (c != '0') seenNonZero = true;
      if (!seenSeparator && seenNonZero) ++intDigits;
      // Zeros between the separator and the first nonzero digit. Example "0.004e-400":
      // leadingFractionZeros 2, intDigits 0, exponent -400, so magnitude -402 and from_chars'
      // out-of-range result reads as 0. With "12e400", magnitude is 402, giving nullopt.
      if (seenSeparator && !seenNonZero) ++leadingFractionZeros;
      clean += c;
    } else if ((c == '.' || c == ',') && !seenSeparator) {
      seenSeparator = true;
      clean += '.';
    } else {
      break;
    }
  }
  if (mantissaDigits == 0) return std::nullopt;
  long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    clean += 'e';
    ++i;
    bool expNegative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      expNegative = s[i] == '-';
      clean += s[i++];
    }
    std::size_t expStart = i;
    // Only the exponent's size matters below, so a saturating read is enough.
    for (; i < s.size() && IsDigit(s[i]); ++i) {
      clean += s[i];
      exponent = std::min(exponent * 10 + (s[i] - '0'), 100000L);
    }
    if (i == expStart) return std::nullopt;
    if (expNegative) exponent = -exponent;
  }
  // Trailing characters such as "1.5x", a second separator as in "1.2.3", or a dangling exponent
  // end the text early and are rejected.
  if (i != s.size()) return std::nullopt;
  // An all-zero mantissa returns directly, so "0e99999" is zero and keeps its sign.
  if (!seenNonZero) return negative ? -0.0 : 0.0;

  double value = 0;
  auto [ptr, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
  if (ptr != clean.data() + clean.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Too small to hold is zero; too large is not a number the field can take.
    long magnitude = (intDigits > 0 ? intDigits : -leadingFractionZeros) + exponent;
    if (magnitude > 0) return std::nullopt;
    value = 0;
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  if (!std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

DecimalFieldResult ReadDecimalField(std::string_view text, double min, double max, char sep) {
  DecimalFieldResult r;
  auto parsed = ParseDecimalText(text);
  if (!parsed) {
    r.background = colors::kLightRed;
    r.text = std::string(text);
    return r;
  }
  double v = *parsed;
  if (v > max) {
    v = max;
    r.background = colors::kOrange;
  }
  // max is applied before min, so when min exceeds max the result is min.
  if (!(v >= min)) {
    v = min;
    r.background = colors::kOrange;
  }
  r.ok = true;
  r.value = static_cast<float>(v);
  r.text = FormatFixed(v, 5, 3, sep).value_or(std::string(text));
  return r;
}

}  // namespace ktr
