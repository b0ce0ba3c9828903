#pragma once
// The edit-field validators of the configuration pages: text in; success,
// value, the text to write back and the field's colour out. A user may type
// either a comma or a point as decimal separator; the text written back uses
// the system's separator. Values outside the bounds are clamped and marked
// orange; text that is not a number is marked light red and comes with the
// "Błąd parametru" warning box.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/decimal_field.h"
#include "protocol/rgb.h"

namespace ktr {

enum class FieldColour {
  Window,      // untouched / accepted
  Orange,      // clamped to a bound
  LightRed,    // not a number
  LightGreen,  // good (live values)
  ButtonFace,  // accepted input on the user-register page
};

Rgb ToRgb(FieldColour c);

// A message box as data: the window shows it, tests read it.
struct MessageBoxText {
  std::string_view text;
  std::string_view caption;
  bool operator==(const MessageBoxText&) const = default;
};

// Shown for a field whose text does not convert to a number.
inline constexpr MessageBoxText kParamErrorBox{
    "Zbyt duża/mała wartosc parametru lub użyto niewłasciwego znaku przecinka", "Błąd parametru"};

template <typename T>
struct FieldCheck {
  bool ok = false;
  T value{};         // meaningful only when ok
  std::string text;  // what the field shows afterwards
  FieldColour colour = FieldColour::Window;
  std::optional<MessageBoxText> warning;  // set when ok is false
};

// ParseDecimalText (protocol/decimal_field.h) reads the decimal fields here
// as on the manual page.
// Signed 32-bit decimal integer with optional blanks around it.
std::optional<std::int32_t> ParseInt32Text(std::string_view text);

// Replaces the separator that is not the system's by the system's one.
std::string NormaliseDecimalSeparator(std::string_view text, char systemSeparator);

// Fixed notation with `decimals` decimals and at most `precision` significant
// digits, scientific beyond that; "NAN", "INF", "-INF" for values that are
// not finite (they can arrive from a controller).
std::string FormatFieldNumber(double value, int precision, int decimals, char systemSeparator);
// General notation with at most `precision` significant digits, no trailing
// zeros ("2.1", "0.42", "26").
std::string FormatGeneral(double value, int precision, char systemSeparator);

// The decimal validator with d decimals and d + 2 significant digits.
FieldCheck<float> ValidateDecimal(std::string_view text, double min, double max, int decimals, char systemSeparator);
// The decimal validator of speeds, ramps and analog scaling: three decimals,
// five significant digits.
FieldCheck<float> ValidateDecimal3(std::string_view text, double min, double max, char systemSeparator);

// The integer validator. Bounds compare as unsigned 32-bit numbers, so a
// negative entry counts as very large and becomes the maximum.
FieldCheck<std::uint32_t> ValidateInteger(std::string_view text, std::uint32_t min, std::uint32_t max);

}  // namespace ktr
