/*
 * Turns one token of a line into an operand descriptor. ResolveOperand first substitutes
 * definitions and then tries, in order, a number literal, a "$" Modbus address, a register name
 * with an index, an existing variable and, only for a destination, a new variable. IsNumericText
 * checks the shape of number text loosely, and ParseNumber turns it into a kind and a float:
 * hexadecimal and short decimal integers are converted by hand, other decimals by std::from_chars.
 * SplitIndexedName splits a trailing integer from a name for the register lookup. WriteOperand
 * stores the result into a record.
 */
#include "compiler/operands.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include "compiler/compile_codes.h"
#include "compiler/compiler_context.h"
#include "util/le_bytes.h"

namespace ktr {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Gives 0..15 for a hexadecimal digit and -1 for any other character, which HexToFloat treats as
// not convertible.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An unsigned hexadecimal number as the nearest float. Values beyond 64 bits
// saturate, which changes nothing: every such value is far over the largest
// number a literal may have, and its index part (low 16 bits) is 0 either way.
bool HexToFloat(std::string_view digits, float& out) {
  if (digits.empty()) return false;
  std::uint64_t v = 0;
  bool overflow = false;
  for (char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return false;
    // This is checked before the shift, because a shift with anything in the top four bits would
    // drop them. Example: with 17 digits "10000000000000000", v is 0x1000000000000000 before the
    // last digit, so the result saturates at 2^64.
    if (v > (std::numeric_limits<std::uint64_t>::max() >> 4)) overflow = true;
    v = (v << 4) | std::uint64_t(d);
  }
  out = overflow ? 18446744073709551616.0f : static_cast<float>(v);
  return true;
}

// Decimal text of digits, at most one ".", optionally a leading "-".
bool DecimalToFloat(std::string_view text, float& out) {
  // Most numbers are short integers: their exact value converted once to
  // float is what the general conversion gives (both round to nearest, ties
  // to even), without its cost.
  {
    // The text must not be empty, and ParseNumber makes sure it is not. With at most 18 digits, v
    // stays below 10^18 and cannot overflow. A "." stops the loop early, so the text goes on to
    // from_chars. Example: "-42" gives v = 42 and then -42.0f. A lone "-" has no digits and fails
    // in from_chars.
    const bool negative = text.front() == '-';
    const std::size_t first = negative ? 1 : 0;
    const std::size_t digits = text.size() - first;
    if (digits >= 1 && digits <= 18) {
      std::uint64_t v = 0;
      std::size_t i = first;
      for (; i < text.size() && IsDigit(text[i]); ++i) v = v * 10 + std::uint64_t(text[i] - '0');
      if (i == text.size()) {
        const float f = static_cast<float>(v);
        out = negative ? -f : f;
        return true;
      }
    }
  }
  const char* first = text.data();
  const char* last = first + text.size();
  float v = 0.0f;
  // The fixed format takes digits, one optional point and a leading "-", with no exponent. The
  // whole text must be used: in "1.2.3" parsing stops at the second "." and the result is false.
  const auto r = std::from_chars(first, last, v, std::chars_format::fixed);
  if (r.ptr != last) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // Too large for a float: as strtof, an infinity (always over the limit).
    v = (text.front() == '-') ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  } else if (r.ec != std::errc()) {
    return false;
  }
  out = v;
  return true;
}

// Example: -1 gives fmod -1, plus 65536, which is 65535. 70000 gives 4464. An infinite or NaN
// value gives 0.
std::uint16_t LowIndexBits(double integral) {
  // Exact integer part, reduced to its low 16 bits (two's complement for negatives).
  const double t = std::trunc(integral);
  if (!std::isfinite(t)) return 0;
  double m = std::fmod(t, 65536.0);
  if (m < 0) m += 65536.0;
  return std::uint16_t(static_cast<std::uint32_t>(m) & 0xFFFF);
}

}  // namespace

// A sign may lead, and the second character is skipped. An "x" after a leading "0" accepts the
// text at once as hexadecimal. After that only digits and a single "." or "," may follow. So "1,5"
// passes here, and ParseNumber then reports it as Invalid.
bool IsNumericText(std::string_view text) {
  if (text.empty()) return false;
  bool pointSeen = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 0 && (c == '-' || c == '+')) continue;
    if (i == 1) {
      if (c == 'x' && text[0] == '0') return true;
      continue;
    }
    if (IsDigit(c)) continue;
    if ((c == '.' || c == ',') && !pointSeen) {
      pointSeen = true;
      continue;
    }
    return false;
  }
  return true;
}

// An "0x" prefix is always Integer. It is convertible only when a digit follows and every
// following character is a hexadecimal digit.
ParsedNumber ParseNumber(std::string_view text) {
  ParsedNumber p;
  if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') {
    p.kind = NumberKind::Integer;
    p.convertible = HexToFloat(text.substr(2), p.value);
    return p;
  }
  const bool negative = !text.empty() && text[0] == '-';
  bool point = false;
  for (char c : text) {
    if (IsDigit(c)) continue;
    if (c == '.') {
      point = true;
      continue;
    }
    if (c == '-' && negative) continue;
    return p;  // Invalid
  }
  // Empty text stays Invalid, which also keeps DecimalToFloat from reading the first character of
  // an empty text.
  if (text.empty()) return p;
  p.kind = point ? NumberKind::Fraction : NumberKind::Integer;
  p.convertible = DecimalToFloat(text, p.value);
  return p;
}

// The prefix ends at the first digit, and the rest must be an Integer. "OUT12" gives ("OUT", 12).
// "12" and "OUT" stay unindexed, "OUT1.5" stays unindexed because it is a Fraction, and "OUT0x" is
// marked unconvertible.
IndexedName SplitIndexedName(std::string_view text) {
  IndexedName r{text, 0, false};
  std::size_t digit = 0;
  while (digit < text.size() && !IsDigit(text[digit])) ++digit;
  if (digit == 0 || digit >= text.size()) return r;
  const std::string_view rest = text.substr(digit);
  if (!IsNumericText(rest)) return r;
  const ParsedNumber n = ParseNumber(rest);
  if (n.kind != NumberKind::Integer) return r;
  if (!n.convertible) {
    r.unconvertible = true;
    return r;
  }
  return IndexedName{text.substr(0, digit), static_cast<double>(n.value), true, false};
}

int ResolveOperand(CompilerContext& ctx, std::string_view token, bool destination, OperandDescriptor& out) {
  const std::string_view text = ctx.definitions.Substitute(token);

  if (IsNumericText(text)) {
    if (destination) return kErrBadSet;
    const ParsedNumber n = ParseNumber(text);
    if (n.kind == NumberKind::Invalid) return kErrDecimalSeparator;
    if (!n.convertible) return kUnidentifiedResult;
    // The magnitude must be below 2^24, where a float still holds every integer exactly. For
    // literals, value holds the float bits and index is 0.
    if (std::fabs(n.value) >= 16777216.0f) return kErrNumberTooLarge;
    out = OperandDescriptor{n.kind == NumberKind::Integer ? kTypeInteger : kTypeFraction, 0,
                            std::bit_cast<std::uint32_t>(n.value), false};
    return 0;
  }

  // The type letter is at text[1], and the integer address starts at the third character. Example:
  // "$R100" gives kTypeModbusReal with index 100. "$b70000" keeps only the low 16 bits, which is
  // 4464.
  if (text.size() > 2 && text[0] == '$') {
    const ParsedNumber n = ParseNumber(text.substr(2));
    if (n.kind != NumberKind::Integer) return kErrBadModbusAddress;
    std::uint8_t type = 0;
    switch (text[1]) {
      case 'b':
        type = kTypeModbusBit;
        break;
      case 'B':
        type = kTypeModbusByte;
        break;
      case 'R':
        type = kTypeModbusReal;
        break;
      case 'D':
        type = kTypeModbusDword;
        break;
      case 'I':
        type = kTypeModbusInt;
        break;
      default:
        return kErrBadModbusAddress;
    }
    if (!n.convertible) return kUnidentifiedResult;
    const std::uint16_t index = LowIndexBits(n.value);
    out = OperandDescriptor{type, index, index, false};
    return 0;
  }

  const IndexedName split = SplitIndexedName(text);
  if (split.unconvertible) return kUnidentifiedResult;
  // An index above kMaxRegisterIndex is refused even for a known register.
  if (const RegisterInfo* reg = FindRegister(split.prefix, split.indexed)) {
    if (split.index > kMaxRegisterIndex) return kErrBadSet;
    const std::uint16_t index = std::uint16_t(split.index);
    out = OperandDescriptor{reg->code, index, index, reg->readOnly};
    return 0;
  }

  // Variables are looked up by the whole substituted text, not by the split prefix.
  if (const int v = ctx.variables.Find(text); v >= 0) {
    out = OperandDescriptor{kTypeVariable, std::uint16_t(v), std::uint32_t(v), false};
    return 0;
  }

  if (!destination) return kErrUnknownVariable;

  int objection = 0;
  if (IsKeyword(text) || IsRegisterName(text))
    objection = kErrReservedName;
  else if (ContainsForbiddenPart(text))
    objection = kErrForbiddenCharacter;
  // The position-name test runs last and replaces any earlier objection. It runs only when the
  // callback is set.
  if (ctx.isPositionName && ctx.isPositionName(text)) objection = kErrVariableNamedLikePosition;
  if (objection != 0) return objection;

  // The limit is checked before Add, so a refused name creates no variable. kNewVariable tells the
  // caller that one was created.
  if (ctx.variables.size() >= ctx.variableLimit) return kErrTooManyVariables;
  const int index = ctx.variables.Add(std::string(text));
  out = OperandDescriptor{kTypeVariable, std::uint16_t(index), std::uint32_t(index), false};
  return kNewVariable;
}

// Writes five bytes: the type at p[0] and the value at p[1..4]. Index and readOnly are not
// written.
void WriteOperand(std::uint8_t* p, const OperandDescriptor& operand) {
  p[0] = operand.type;
  WriteU32(p + 1, operand.value);
}

}  // namespace ktr
