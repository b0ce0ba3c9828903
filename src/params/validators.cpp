/*
 * Converts field colours to RGB, parses and formats decimal and integer field texts, and checks
 * parameter fields against their limits. ValidateDecimal and ValidateInteger return a FieldCheck:
 * an unparseable text comes back as typed in light red with the error-box warning, while an
 * out-of-range value is clamped and turned orange. Decimal input is first rewritten to the system
 * separator so both '.' and ',' are accepted.
 */
#include "params/validators.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "protocol/number_format.h"
#include "util/text_parse.h"

namespace ktr {

Rgb ToRgb(FieldColour c) {
  switch (c) {
    case FieldColour::Window:
      return colors::kWindow;
    case FieldColour::Orange:
      return colors::kOrange;
    case FieldColour::LightRed:
      return colors::kLightRed;
    case FieldColour::LightGreen:
      return colors::kLightGreen;
    case FieldColour::ButtonFace:
      // ButtonFace is the only colour given as a literal here rather than from colors.
      return Rgb{240, 240, 240};
  }
  // Reached only by a value outside the enum's named values.
  return colors::kWindow;
}

std::optional<std::int32_t> ParseInt32Text(std::string_view text) {
  // Leading and trailing blanks are allowed around the whole number.
  return ParseInteger<std::int32_t>(text, IntSyntax{.blanks = true});
}

std::string NormaliseDecimalSeparator(std::string_view text, char systemSeparator) {
  std::string out(text);
  // The separator that is not the system one is replaced: with ',' as system separator "1.5"
  // becomes "1,5".
  char wrong = systemSeparator == '.' ? ',' : '.';
  for (char& c : out)
    if (c == wrong) c = systemSeparator;
  return out;
}

std::string FormatFieldNumber(double value, int precision, int decimals, char systemSeparator) {
  // NaN and infinities get fixed words, since FormatFixed is only asked for finite values here and
  // in FormatGeneral.
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // If FormatFixed gives no text the field shows "0".
  return FormatFixed(value, precision, decimals, systemSeparator).value_or("0");
}

std::string FormatGeneral(double value, int precision, char systemSeparator) {
  if (!std::isfinite(value)) return FormatFieldNumber(value, precision, 0, systemSeparator);
  // Rounded to `precision` significant digits with every decimal kept, then
  // the zeros the general notation leaves out are dropped.
  std::string s = FormatFixed(value, precision, 18, systemSeparator).value_or("0");
  // Text in exponent form is returned untouched, as it has no trailing decimal zeros to drop.
  if (s.find('E') != std::string::npos) return s;
  std::size_t sep = s.find(systemSeparator);
  if (sep != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == systemSeparator) s.pop_back();
  }
  // A negative value that rounds to zero would otherwise show as "-0".
  if (s == "-0") s = "0";
  return s;
}

FieldCheck<float> ValidateDecimal(std::string_view text, double min, double max, int decimals, char systemSeparator) {
  FieldCheck<float> r;
  // Normalising first means a value typed with either separator parses the same way.
  std::optional<double> parsed = ParseDecimalText(NormaliseDecimalSeparator(text, systemSeparator));
  if (!parsed) {
    r.text = std::string(text);
    r.colour = FieldColour::LightRed;
    r.warning = kParamErrorBox;
    return r;
  }
  double v = *parsed;
  r.colour = FieldColour::Window;
  if (v > max) {
    v = max;
    r.colour = FieldColour::Orange;
  }
  // Written as !(v >= min) so that a NaN, which fails every comparison, is also replaced by min
  // and turned orange.
  if (!(v >= min)) {
    v = min;
    r.colour = FieldColour::Orange;
  }
  // Turns -0.0 into +0.0, since the comparison holds for both.
  if (v == 0) v = 0;  // no "-0,000"
  // Two extra significant digits over the decimal count are passed as the precision for
  // FormatFixed.
  r.text = FormatFieldNumber(v, decimals + 2, decimals, systemSeparator);
  r.value = static_cast<float>(v);
  r.ok = true;
  return r;
}

FieldCheck<float> ValidateDecimal3(std::string_view text, double min, double max, char systemSeparator) {
  return ValidateDecimal(text, min, max, 3, systemSeparator);
}

FieldCheck<std::uint32_t> ValidateInteger(std::string_view text, std::uint32_t min, std::uint32_t max) {
  FieldCheck<std::uint32_t> r;
  std::optional<std::int32_t> parsed = ParseInt32Text(text);
  if (!parsed) {
    r.text = std::string(text);
    r.colour = FieldColour::LightRed;
    r.warning = kParamErrorBox;
    return r;
  }
  std::uint32_t v = static_cast<std::uint32_t>(*parsed);
  r.colour = FieldColour::Window;
  // The else-if checks the minimum only when the value is not above the maximum; with limits
  // 1..100, "250" becomes "100" and "0" becomes "1", both orange.
  if (v > max) {
    v = max;
    r.colour = FieldColour::Orange;
  } else if (v < min) {
    v = min;
    r.colour = FieldColour::Orange;
  }
  r.value = v;
  r.text = std::to_string(v);
  r.ok = true;
  return r;
}

}  // namespace ktr
