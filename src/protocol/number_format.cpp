#include "protocol/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ktr {

namespace {

// value = 0.d1 d2 d3 ... x 10^exponent, with digits as characters.
struct Decimal {
  bool negative = false;
  std::string digits;  // no leading zeros; empty for zero
  int exponent = 0;
};

// 18 significant digits first, as an extended-precision conversion gives,
// then rounding half away from zero on those digits.
Decimal ToDecimal(double v) {
  Decimal d;
  d.negative = std::signbit(v);
  if (v == 0) return d;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17e", std::fabs(v));
  // buf: D.DDDDDDDDDDDDDDDDDe[+-]XX
  std::string s(buf);
  std::size_t e = s.find('e');
  d.digits = s.substr(0, 1) + s.substr(2, e - 2);
  d.exponent = std::atoi(s.c_str() + e + 1) + 1;
  return d;
}

// Keeps the first n digits, rounding half away from zero.
void RoundTo(Decimal& d, int n) {
  if (n < 0) {
    d.digits.clear();
    return;
  }
  if (static_cast<std::size_t>(n) >= d.digits.size()) return;
  bool up = d.digits[n] >= '5';
  d.digits.resize(n);
  if (up) {
    int i = n - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      // 99.9 -> 100: one more integer digit, same digit count.
      d.digits.insert(d.digits.begin(), '1');
      if (n > 0) d.digits.pop_back();
      ++d.exponent;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

char DigitAt(const Decimal& d, int i) {
  return (i >= 0 && static_cast<std::size_t>(i) < d.digits.size()) ? d.digits[i] : '0';
}

std::string Scientific(Decimal d, int precision, char sep) {
  RoundTo(d, precision);
  std::string out = d.negative ? "-" : "";
  out += DigitAt(d, 0);
  if (d.digits.size() > 1) {
    out += sep;
    out += d.digits.substr(1);
  }
  out += 'E';
  out += std::to_string(d.exponent - 1);
  return out;
}

}  // namespace

std::optional<std::string> FormatFixed(double value, int precision, int decimals, char sep) {
  if (!std::isfinite(value)) return std::nullopt;
  precision = std::clamp(precision, 1, 18);
  decimals = std::clamp(decimals, 0, 18);
  Decimal d = ToDecimal(value);
  if (d.digits.empty()) d.negative = false;
  if (d.exponent > precision) return Scientific(d, precision, sep);

  RoundTo(d, std::min(precision, d.exponent + decimals));
  if (d.digits.empty()) {
    d.negative = false;
    d.exponent = 0;
  }
  if (d.exponent > precision) return Scientific(d, precision, sep);

  std::string out = d.negative ? "-" : "";
  if (d.exponent <= 0) {
    out += '0';
  } else {
    for (int i = 0; i < d.exponent; ++i) out += DigitAt(d, i);
  }
  if (decimals > 0) {
    out += sep;
    for (int i = 0; i < decimals; ++i) out += DigitAt(d, d.exponent + i);
  }
  return out;
}

}  // namespace ktr
