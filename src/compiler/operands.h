#pragma once
// Operands: number literals, Modbus registers, controller registers and user
// variables, resolved from one token of a line.

#include <cstdint>
#include <string_view>

#include "compiler/compiler_context.h"
#include "compiler/vocabulary.h"

namespace ktr {

struct OperandDescriptor {
  std::uint8_t type = 0;
  std::uint16_t index = 0;
  // Float bits for the literal types, the index for every other type.
  std::uint32_t value = 0;
  bool readOnly = false;
};

// Whether a text has the shape of a number. Deliberately loose: the second
// character is not looked at, so "5a" passes and then fails to parse.
bool IsNumericText(std::string_view text);

enum class NumberKind { Invalid = 0, Integer = 1, Fraction = 2 };

struct ParsedNumber {
  NumberKind kind = NumberKind::Invalid;
  // False when the characters are acceptable but do not form a number
  // ("1.2.3", "-", an empty hexadecimal part).
  bool convertible = false;
  float value = 0.0f;  // rounded once to single precision
};

ParsedNumber ParseNumber(std::string_view text);

struct IndexedName {
  std::string_view prefix;
  double index = 0;  // integer value of the index part
  bool indexed = false;
  // The index part has the shape of an integer but no value ("OUT0x",
  // "AIN0xZ": "0x" with no hexadecimal digits after it). Such a name is
  // neither a register nor a variable: the line fails as unidentified.
  bool unconvertible = false;
};

// "OUT12" -> ("OUT", 12, indexed); anything else -> (text, 0, not indexed).
IndexedName SplitIndexedName(std::string_view text);

// Resolves token (after definition substitution). Returns 0, kNewVariable
// (destination mode only) or an error number (kUnidentifiedResult when a
// number or a register index cannot be converted).
int ResolveOperand(CompilerContext& ctx, std::string_view token, bool destination, OperandDescriptor& out);

// Type byte and 4-byte value at p.
void WriteOperand(std::uint8_t* p, const OperandDescriptor& operand);

}  // namespace ktr
