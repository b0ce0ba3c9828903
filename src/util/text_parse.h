#pragma once
// Blanks and integers in text, read one way for the whole program.

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

namespace ktr {

// A blank is a space or an ASCII control character (the platform's rule for
// trimming text): bytes 0x01..0x20, and 0x00.
constexpr bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= 0x20; }

constexpr std::string_view TrimLeftBlanks(std::string_view s) {
  while (!s.empty() && IsBlankByte(s.front())) s.remove_prefix(1);
  return s;
}
constexpr std::string_view TrimRightBlanks(std::string_view s) {
  while (!s.empty() && IsBlankByte(s.back())) s.remove_suffix(1);
  return s;
}
constexpr std::string_view TrimBlanks(std::string_view s) { return TrimRightBlanks(TrimLeftBlanks(s)); }

// What an integer text may hold besides decimal digits.
struct IntSyntax {
  bool blanks = false;    // blanks around the number are ignored
  bool sign = true;       // one leading "+" or "-"
  bool hex = false;       // "0x", "0X" or "$" before hexadecimal digits; the 32
                          // bits are taken as a signed number (0xFFFFFFFF is -1)
  bool leading = false;   // the number is the leading digits; the rest is ignored
  bool saturate = false;  // out of range gives the nearest limit, not nothing
};

// The Windows profile functions' integer: leading digits after an optional
// sign, a value out of range kept at the nearest limit.
inline constexpr IntSyntax kProfileIntSyntax{.blanks = true, .leading = true, .saturate = true};
// The integer of a settings file value: the whole text, decimal with a sign
// or hexadecimal.
inline constexpr IntSyntax kSettingsIntSyntax{.hex = true};
// A count or an index typed as plain digits.
inline constexpr IntSyntax kDigitsOnly{.sign = false};

namespace detail {
struct ScannedInteger {
  bool ok = false;
  bool negative = false;
  bool overflow = false;  // more than 64 bits of magnitude
  std::uint64_t magnitude = 0;
};
ScannedInteger ScanInteger(std::string_view text, const IntSyntax& syntax);
}  // namespace detail

// The integer text holds under syntax, between min and max; nothing for
// text that is no such integer (empty, a stray character, out of range
// without saturate).
template <typename T>
std::optional<T> ParseInteger(std::string_view text, const IntSyntax& syntax = {},
                              T min = std::numeric_limits<T>::lowest(), T max = std::numeric_limits<T>::max()) {
  static_assert(std::numeric_limits<T>::is_integer && sizeof(T) <= 8);
  const detail::ScannedInteger n = detail::ScanInteger(text, syntax);
  if (!n.ok) return std::nullopt;
  // Compare as magnitudes so that no value of any 64-bit type overflows.
  const bool negative = n.negative && n.magnitude != 0;
  bool below = false, above = false;
  if constexpr (std::is_signed_v<T>) {
    const auto mag = [](T v) { return v < 0 ? std::uint64_t(-(v + 1)) + 1 : std::uint64_t(v); };
    if (negative) {
      below = min >= 0 || n.overflow || n.magnitude > mag(min);
      above = max < 0 && n.magnitude < mag(max);
    } else {
      above = max < 0 || n.overflow || n.magnitude > std::uint64_t(max);
      below = min > 0 && n.magnitude < std::uint64_t(min);
    }
  } else {
    below = negative || n.magnitude < min;
    above = !negative && (n.overflow || n.magnitude > max);
  }
  if (below || above) {
    if (!syntax.saturate) return std::nullopt;
    return below ? min : max;
  }
  if constexpr (std::is_signed_v<T>) {
    // -(magnitude - 1) - 1 stays inside T even for its lowest value.
    if (negative) return static_cast<T>(-static_cast<T>(n.magnitude - 1) - 1);
  }
  return static_cast<T>(n.magnitude);
}

}  // namespace ktr
