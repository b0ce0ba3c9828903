#include "protocol/decimal_field.h"

#include <charconv>
#include <cctype>

#include "protocol/number_format.h"

namespace ktr {

std::optional<double> ParseDecimal(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  std::string s(text);
  for (char& c : s)
    if (c == ',') c = '.';
  // Only plain decimal notation: from_chars would also take "inf" and "nan".
  std::size_t i = 0;
  bool plus = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) plus = s[i++] == '+';
  std::size_t digits = 0, points = 0;
  for (; i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.'); ++i)
    s[i] == '.' ? ++points : ++digits;
  if (digits == 0 || points > 1) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  const char* begin = s.data() + (plus ? 1 : 0);
  double value = 0;
  auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
  if (end != s.data() + s.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) return std::nullopt;
  if (ec != std::errc()) return std::nullopt;
  return value;
}

DecimalFieldResult ReadDecimalField(std::string_view text, double min, double max, char sep) {
  DecimalFieldResult r;
  auto parsed = ParseDecimal(text);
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
