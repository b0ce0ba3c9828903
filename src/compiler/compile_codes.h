#pragma once
// Result codes of the compiler's stages: 0 for success, an error number with
// bit 0x80 set for a wrong line, a warning number with bit 0x8000 set.

namespace ktr {

inline constexpr int kErrorFlag = 0x80;
inline constexpr int kWarningFlag = 0x8000;

// A stage that could not complete at all (a missing argument, a number that
// cannot be converted): reported as the unidentified error, stores no record.
inline constexpr int kUnidentifiedResult = 254;

// Operand resolution: success with a new variable created.
inline constexpr int kNewVariable = 10;
inline constexpr int kNewVariableWarning = kWarningFlag | kNewVariable;

// The compile run: a line names an input or output the connected controller
// does not have.
inline constexpr int kNoSuchInputOutput = 11;
inline constexpr int kNoSuchInputOutputWarning = kWarningFlag | kNoSuchInputOutput;

// Error numbers as the console shows them.
enum CompileError : int {
  kErrBadDefinition = 9,
  kErrProgramTooLarge = 11,
  kErrUnknownCommand = 12,
  kErrTrailingText = 14,
  kErrForbiddenCharacter = 15,
  kErrReservedName = 16,
  kErrUnknownVariable = 17,
  kErrNumericLabel = 19,
  kErrBadLabelName = 20,
  kErrLabelAtEnd = 21,
  kErrDuplicateLabel = 22,
  kErrTooManyLabels = 23,
  kErrBadJumpLabel = 25,
  kErrBadSet = 26,
  kErrArgumentCount = 28,
  kErrTooManyVariables = 30,
  kErrNumberTooLarge = 31,
  kErrBadModbusAddress = 32,
  kErrSetWithoutEquals = 33,
  kErrBadComparison = 34,
  kErrVariableNamedLikePosition = 40,
  kErrReadOnly = 44,
  kErrIfWithoutEndif = 46,
  kErrWhileWithoutEndwhile = 47,
  kErrIfElseEndif = 48,
  kErrExtraEndwhile = 49,
  kErrDecimalSeparator = 50,
  kErrTokenTooLong = 51,
  kErrNestedSwitch = 52,
  kErrFractionalArgument = 53,
  kErrReturnInHardInt = 54,
  kErrBadFirstArgument = 56,
};

inline constexpr int AsLineError(int error) { return error | kErrorFlag; }
inline constexpr bool IsLineError(int result) { return (result & kErrorFlag) != 0; }
inline constexpr bool IsWarning(int result) { return (result & kWarningFlag) != 0; }

}  // namespace ktr
