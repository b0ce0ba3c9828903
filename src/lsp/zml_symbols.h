#pragma once
// The labels and "#" definitions of a ZML program with the lines they stand
// on, read the way the compiler reads the lines (comments, block comments
// and definition rules included).

#include <string>
#include <vector>

#include "compiler/symbol_tables.h"

namespace ktr {

struct ZmlSymbol {
  enum class Kind { Label, InterruptLabel, Definition };
  Kind kind = Kind::Label;
  std::string name;   // UTF-8, without "#" or ":"
  std::string value;  // a definition's value
  int line = 0;
  int startByte = 0;  // the name within the line
  int endByte = 0;
};

std::vector<ZmlSymbol> FindZmlSymbols(const std::vector<std::string>& utf8Lines, const RetentiveCodes& codes);

}  // namespace ktr
