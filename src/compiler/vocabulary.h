#pragma once
// The fixed vocabulary of ZML: command keywords, controller registers,
// interrupt sources, operators, named constants and the characters a user
// name may not contain. Every table is searched in the order written here and
// the first exact, case-sensitive match wins.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "util/retentive_codes.h"

namespace ktr {

// Opcodes: byte 0 of every instruction record.
enum Opcode : std::uint8_t {
  kOpSet = 1,
  kOpIf = 2,
  kOpEndif = 3,
  kOpElse = 4,
  kOpWhile = 5,
  kOpEndwhile = 6,
  kOpWait = 7,
  kOpDelay = 8,
  kOpJump = 9,
  kOpReturn = 10,
  kOpInterruptVector = 11,  // produced by an interrupt label, never written as a keyword
  kOpEnd = 12,
  kOpProgreset = 13,
  kOpSwitch = 14,
  kOpCase = 15,
  kOpEndswitch = 16,
  kOpPulse = 17,
  kOpMemCopy = 30,
  kOpMemSet = 31,
  kOpHome = 100,
  kOpVabs = 101,
  kOpVrel = 102,
  kOpPabs = 103,
  kOpPrel = 104,
  kOpBrake = 105,
  kOpStop = 106,
  kOpWaitpos = 107,
};

// Operand type byte of a record. 0..130 are controller register codes.
enum OperandType : std::uint8_t {
  kTypeNone = 0xF0,         // no operand
  kTypeModbusBit = 0xF8,    // "$b"
  kTypeModbusByte = 0xF9,   // "$B"
  kTypeModbusReal = 0xFA,   // "$R"
  kTypeModbusDword = 0xFB,  // "$D"
  kTypeModbusInt = 0xFC,    // "$I"
  kTypeVariable = 0xFD,
  kTypeInteger = 0xFE,   // number written without a decimal point
  kTypeFraction = 0xFF,  // number written with a decimal point
};

struct Keyword {
  std::string_view name;
  std::uint8_t opcode;
};

inline constexpr std::array<Keyword, 26> kKeywords = {{
    {"SET", kOpSet},           {"IF", kOpIf},
    {"ELSE", kOpElse},         {"ENDIF", kOpEndif},
    {"WAIT", kOpWait},         {"WHILE", kOpWhile},
    {"ENDWHILE", kOpEndwhile}, {"SWITCH", kOpSwitch},
    {"CASE", kOpCase},         {"ENDSWITCH", kOpEndswitch},
    {"DELAY", kOpDelay},       {"JUMP", kOpJump},
    {"RETURN", kOpReturn},     {"END", kOpEnd},
    {"PULSE", kOpPulse},       {"PROGRESET", kOpProgreset},
    {"MEM_COPY", kOpMemCopy},  {"MEM_SET", kOpMemSet},
    {"HOME", kOpHome},         {"VABS", kOpVabs},
    {"VREL", kOpVrel},         {"PABS", kOpPabs},
    {"PREL", kOpPrel},         {"BRAKE", kOpBrake},
    {"STOP", kOpStop},         {"WAITPOS", kOpWaitpos},
}};

// A controller register. The code is the operand type byte of an operand that
// names the register. An indexed register is written with a decimal index
// right after its name ("OUT3"); a read-only one cannot be assigned.
struct RegisterInfo {
  std::string_view name;
  std::uint8_t code;
  bool indexed;
  bool readOnly;
};

inline constexpr std::array<RegisterInfo, 31> kRegisters = {{
    {"OUT", 0, true, false},
    {"OUTPUTS", 1, false, false},
    {"IN", 2, true, true},
    {"INPUTS", 3, false, true},
    {"AIN", 4, true, true},
    {"STATUS", 5, false, true},
    {"MOT", 6, false, false},
    {"ACC", 7, false, false},
    {"DEC", 8, false, false},
    {"VMAX", 10, false, false},
    {"LIML", 15, false, false},
    {"LIMR", 16, false, false},
    {"POS", 9, false, false},
    {"VACT", 11, false, true},
    {"POWER", 17, false, false},
    {"POWRED", 18, false, false},
    {"POSGEN", 19, false, true},
    {"XERROR", 20, false, true},
    {"VERROR", 21, false, true},
    {"ENC", 13, false, false},
    {"XENC", 14, false, true},
    {"CFGINT_IN", 100, true, false},
    {"CFGINT_MODBUS", 101, false, false},
    {"CFGINT_TICK", 102, false, false},
    {"CFGINT_TICK_100MS", 103, false, false},
    {"CFGINT_TICK_1000MS", 104, false, false},
    {"CFGINT_USER_REG", 105, true, false},
    {"TIM", 110, true, false},
    {"TIMA", 111, true, false},
    {"TIMB", 112, true, false},
    {"MEM_RETENT_CTRL", 130, false, false},
}};

// The highest index an indexed register accepts.
inline constexpr int kMaxRegisterIndex = 248;

// Interrupt sources; an interrupt label is "INT_" or "HARDINT_" followed by one
// of these names, and the source's position here is stored in its record.
inline constexpr std::array<std::string_view, 39> kInterruptSources = {{
    "IN1",  "IN2",    "IN3",  "IN4",        "IN5",         "IN6",       "IN7",       "IN8",       "IN9",       "IN10",
    "IN11", "IN12",   "IN13", "IN14",       "IN15",        "IN16",      "IN17",      "IN18",      "IN19",      "IN20",
    "IN21", "IN22",   "IN23", "IN24",       "IN25",        "IN26",      "IN27",      "IN28",      "IN29",      "IN30",
    "IN31", "MODBUS", "TICK", "TICK_100MS", "TICK_1000MS", "USER_REG0", "USER_REG1", "USER_REG2", "USER_REG3",
}};

inline constexpr std::string_view kSoftInterruptPrefix = "INT_";
inline constexpr std::string_view kHardInterruptPrefix = "HARDINT_";

// A symbol and the code the controller knows it by (only the low byte is stored).
struct OperatorCode {
  std::string_view symbol;
  std::uint32_t code;
};

// The comparison byte of a condition record (IF, WAIT, WHILE).
enum CompareCode : std::uint8_t {
  kCmpLess = 0x3C,
  kCmpEqual = 0x3D,
  kCmpGreater = 0x3E,
  kCmpGreaterOrEqual = 0x7B,
  kCmpLessOrEqual = 0x79,
  kCmpNotEqual = 0x5E,
  kCmpBitAnd = 0x26,
  kCmpBitOr = 0x7C,
  kCmpAnd = 0x4C,
  kCmpOr = 0xF8,
};

// The operation byte of a SET record.
enum ExprCode : std::uint8_t {
  kExprAdd = 0x2B,
  kExprSub = 0x2D,
  kExprMul = 0x2A,
  kExprDiv = 0x2F,
  kExprBitAnd = 0x26,
  kExprMod = 0x25,
  kExprBitOr = 0xAE,
  kExprNot = 0x21,
  kExprShiftRight = 0x7C,
  kExprShiftLeft = 0x78,
  kExprOr = 0xF8,
  kExprAnd = 0x4C,
  kExprMin = 0xC8,
  kExprMax = 0xC9,
  kExprSqrt = 0xCA,
  kExprSin = 0xCB,
  kExprCos = 0xCC,
  kExprTg = 0xCD,
  kExprCtg = 0xCE,
  kExprAsin = 0xCF,
  kExprAcos = 0xD0,
  kExprModbusReadIn = 0xDC,
  kExprModbusReadOut = 0xDD,
  kExprModbusReadI = 0xDE,
  kExprModbusReadDi = 0xDF,
  kExprModbusReadW = 0xE0,
  kExprModbusReadDw = 0xE1,
  kExprModbusReadReal = 0xE2,
};

inline constexpr std::array<OperatorCode, 10> kComparisonOperators = {{
    {"<", kCmpLess},
    {"=", kCmpEqual},
    {">", kCmpGreater},
    {">=", kCmpGreaterOrEqual},
    {"<=", kCmpLessOrEqual},
    {"!=", kCmpNotEqual},
    {"&", kCmpBitAnd},
    {"|", kCmpBitOr},
    {"&&", kCmpAnd},
    {"||", kCmpOr},
}};

// The same symbol may carry a different code here than among the comparisons
// ("|", ">>"): the controller decodes the two positions differently.
inline constexpr std::array<OperatorCode, 28> kExpressionOperators = {{
    {"+", kExprAdd},
    {"-", kExprSub},
    {"*", kExprMul},
    {"/", kExprDiv},
    {"&", kExprBitAnd},
    {"%", kExprMod},
    {"|", kExprBitOr},
    {"!", kExprNot},
    {">>", kExprShiftRight},
    {"<<", kExprShiftLeft},
    {"||", kExprOr},
    {"&&", kExprAnd},
    {"min", kExprMin},
    {"max", kExprMax},
    {"sqrt", kExprSqrt},
    {"sin", kExprSin},
    {"cos", kExprCos},
    {"tg", kExprTg},
    {"ctg", kExprCtg},
    {"asin", kExprAsin},
    {"acos", kExprAcos},
    {"MODBUSR_IN", kExprModbusReadIn},
    {"MODBUSR_OUT", kExprModbusReadOut},
    {"MODBUSR_I", kExprModbusReadI},
    {"MODBUSR_DI", kExprModbusReadDi},
    {"MODBUSR_W", kExprModbusReadW},
    {"MODBUSR_DW", kExprModbusReadDw},
    {"MODBUSR_REAL", kExprModbusReadReal},
}};

struct NamedConstant {
  std::string_view name;
  std::string_view value;  // empty for the retentive actions
  RetentiveAction action;
};

inline constexpr std::array<NamedConstant, 22> kNamedConstants = {{
    {"OFF", "0", RetentiveAction::None},
    {"ON", "1", RetentiveAction::None},
    {"OPEN", "0", RetentiveAction::None},
    {"CLOSE", "1", RetentiveAction::None},
    {"M_OFF", "0", RetentiveAction::None},
    {"M_ON", "1", RetentiveAction::None},
    {"M_SPEED", "2", RetentiveAction::None},
    {"M_POS_SEARCH", "3", RetentiveAction::None},
    {"M_POS_OK", "4", RetentiveAction::None},
    {"M_POS_ERROR", "5", RetentiveAction::None},
    {"M_HOMING", "6", RetentiveAction::None},
    {"M_FAULT", "7", RetentiveAction::None},
    {"M_POS_CORRECTION", "8", RetentiveAction::None},
    {"M_POS_LIM_L", "9", RetentiveAction::None},
    {"M_POS_LIM_R", "10", RetentiveAction::None},
    {"RIS", "1", RetentiveAction::None},
    {"FALL", "2", RetentiveAction::None},
    {"RIS_FALL", "3", RetentiveAction::None},
    {"HIGH", "4", RetentiveAction::None},
    {"MEM_READ", "", RetentiveAction::Read},
    {"MEM_SAVE", "", RetentiveAction::Save},
    {"MEM_RESET", "", RetentiveAction::Reset},
}};

// The action codes of the register MEM_RETENT_CTRL (RetentiveCodes) are fixed
// by the controller's firmware and configurable ([Retentive] in config.ini).

// A user name (variable, definition, position) may not contain any of these.
inline constexpr std::array<std::string_view, 18> kForbiddenNameParts = {{
    "/",
    "\\",
    "[",
    "]",
    "(",
    ")",
    "#",
    "%",
    "^",
    "$",
    "&",
    "-",
    "+",
    "/;",
    ".",
    ",",
    " ",
    "\t",
}};

// Words of the motion commands that refer to positions by name; a position may
// not be named like one of them.
inline constexpr std::array<std::string_view, 7> kMotionWords = {{
    "MOVEPTP",
    "MOVETOCIRC",
    "MOVELIN",
    "MOVELIN_REL",
    "MOVETOWERLIN",
    "MOVETOWERLIN_REL",
    "DOCIRC",
}};

// Lookups. Each gives what a walk of its table in order would give: the
// first exact match.
const Keyword* FindKeyword(std::string_view name);
// Position of name in kKeywords, or -1.
int KeywordIndex(std::string_view name);
bool IsKeyword(std::string_view name);
// The register whose name equals name and whose indexed flag equals indexed.
const RegisterInfo* FindRegister(std::string_view name, bool indexed);
// Any register named name, indexed or not.
bool IsRegisterName(std::string_view name);
std::optional<std::uint8_t> ComparisonCode(std::string_view symbol);
std::optional<std::uint8_t> ExpressionCode(std::string_view symbol);
// Index 0..38 of an interrupt source name, or -1.
int InterruptSourceIndex(std::string_view name);
bool ContainsForbiddenPart(std::string_view name);
bool IsMotionWord(std::string_view name);
// The value text of a named constant, with the retentive codes filled in.
std::string NamedConstantValue(const NamedConstant& constant, const RetentiveCodes& codes);

}  // namespace ktr
