#pragma once
// What a value written into an INI file reads back as by the platform's rule:
// blanks (bytes up to 0x20) trimmed from both ends, then one pair of enclosing
// quotes removed. Most values read back as written; the fuzz targets hold the
// readers to this rule for the rest.

#include <string>
#include <string_view>

#include "util/text_parse.h"

namespace ktr::fuzz {

inline std::string IniReadBack(std::string_view value) {
  value = TrimBlanks(value);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return std::string(value);
}

}  // namespace ktr::fuzz
