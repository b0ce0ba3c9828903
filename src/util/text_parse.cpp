/*
 * Scans an integer text into a sign, a magnitude and an overflow flag, taking off blanks, sign and
 * hex prefix in that order; ParseInteger applies the range and the target type.
 */
#include "util/text_parse.h"

namespace ktr::detail {

namespace {

int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  return v < base ? v : -1;
}

}  // namespace

ScannedInteger ScanInteger(std::string_view s, const IntSyntax& syntax) {
  ScannedInteger out;
  if (syntax.blanks) s = syntax.leading ? TrimLeftBlanks(s) : TrimBlanks(s);
  if (syntax.sign && !s.empty() && (s.front() == '+' || s.front() == '-')) {
    out.negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (syntax.hex && (s.starts_with("0x") || s.starts_with("0X"))) {
    base = 16;
    s.remove_prefix(2);
  } else if (syntax.hex && s.starts_with("$")) {
    base = 16;
    s.remove_prefix(1);
  }
  std::size_t i = 0;
  for (; i < s.size(); ++i) {
    const int d = DigitValue(s[i], base);
    if (d < 0) break;
    // Overflow is sticky: once the next step would pass 2^64-1 the magnitude stops growing, but
    // the remaining digits are still consumed.
    if (out.magnitude > (UINT64_MAX - std::uint64_t(d)) / std::uint64_t(base)) out.overflow = true;
    if (!out.overflow) out.magnitude = out.magnitude * std::uint64_t(base) + std::uint64_t(d);
  }
  // No digits fails, and so do trailing characters unless syntax.leading allows them.
  if (i == 0 || (i < s.size() && !syntax.leading)) return out;
  if (base == 16) {
    // Hexadecimal is the bit pattern of a 32-bit number.
    if (out.overflow || out.magnitude > 0xFFFFFFFFull) return out;
    if (out.magnitude >= 0x80000000ull) {
      // 0xFFFFFFFF becomes magnitude 1 with the sign flipped, so -1; 0x80000000 gives -2147483648.
      out.magnitude = 0x100000000ull - out.magnitude;
      out.negative = !out.negative;
    }
  }
  out.ok = true;
  return out;
}

}  // namespace ktr::detail
