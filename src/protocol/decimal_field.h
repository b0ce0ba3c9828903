#pragma once
// Reading a decimal edit field the way the workbench's fields work: the user
// may type "," or "." as the decimal point, out-of-range values are clamped
// (and marked orange), and the field is rewritten in fixed notation.

#include <optional>
#include <string>
#include <string_view>

#include "protocol/rgb.h"

namespace ktr {

// The warning box shown when a field does not hold a number.
inline constexpr const char* kParamErrorText =
    "Zbyt duża/mała wartosc parametru lub użyto niewłasciwego znaku przecinka";
inline constexpr const char* kParamErrorCaption = "Błąd parametru";

struct DecimalFieldResult {
  bool ok = false;
  float value = 0;
  // Window colour, orange when clamped, light red when not a number.
  Rgb background = colors::kWindow;
  // The field's new text (unchanged when not a number).
  std::string text;
};

// The one reader of decimal text, for the manual page's fields and the
// configuration validators alike: optional blanks, sign, digits with one
// decimal point ("," or "."), optional exponent; no "inf" or "nan". Too small
// to hold reads as 0; too large, or anything else, is nullopt.
std::optional<double> ParseDecimalText(std::string_view text);

// Three-decimal field: clamps to [min, max] and rewrites the text with three
// decimals and at most 5 significant digits.
DecimalFieldResult ReadDecimalField(std::string_view text, double min, double max, char decimalSeparator = '.');

}  // namespace ktr
