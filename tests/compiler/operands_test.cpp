/*
 * Unit tests for the compiler's operand layer. They cover the loose numeric-shape check, parsing a
 * number into single-precision bits, splitting a name into a prefix and an integer index, and
 * ResolveOperand, which turns one token into an OperandDescriptor plus a result code. The
 * ResolveTest fixture keeps one CompilerContext for the whole of a test, so variables created by
 * destination tokens persist and later calls find them by index. In the cases here, result 0 means
 * a known operand and kNewVariable a freshly created variable. Any other code is a refusal, and
 * the descriptor is checked only when the result allows it.
 */
#include "compiler/operands.h"

#include <gtest/gtest.h>

#include <bit>

#include "compiler/compile_codes.h"
#include "compiler/compiler_context.h"

namespace ktr {
namespace {

// The rule looks only at the shape of the text. A plus sign passes here even though ParseNumber
// later classes "+5" as Invalid. A stray letter from the third character on ("55a") or a second
// point beyond the skipped character ("12.3.4") makes the text non-numeric.
TEST(IsNumericText, FollowsTheLooseShapeRule) {
  struct Case {
    const char* text;
    bool numeric;
  } cases[] = {
      {"", false},       {"5", true},  {"-5", true},   {"+5", true},  {"5a", true},  // second char unchecked
      {"55a", false},    {"0x", true}, {"0xZZ", true}, {"1.5", true}, {"1,5", true},
      {"1.2.3", true},  // the second character is skipped, so only one point is counted
      {"12.3.4", false}, {".", true},  {"a5", false},  {"-", true},   {"MAIN", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNumericText(c.text), c.numeric) << c.text;
}

// Kind and convertibility are checked separately: "1.2.3" is a Fraction and "-" or "0x" an
// Integer, yet none of them converts. The expected values are compared as raw float bits through
// bit_cast, so -0 and rounding are checked exactly. For example, "0x10" reads as sixteen and is
// stored as 16.0f. "16777217" is 2^24+1, which a float cannot hold, so it becomes 16777216.
TEST(ParseNumber, KindsValuesAndConversionFailures) {
  struct Case {
    const char* text;
    NumberKind kind;
    bool convertible;
    std::uint32_t bits;
  } cases[] = {
      {"0x10", NumberKind::Integer, true, 0x41800000},
      {"0xff", NumberKind::Integer, true, 0x437F0000},
      {"1", NumberKind::Integer, true, 0x3F800000},
      {"0.5", NumberKind::Fraction, true, 0x3F000000},
      {"0.1", NumberKind::Fraction, true, 0x3DCCCCCD},
      {"-0", NumberKind::Integer, true, 0x80000000},  // keeps its sign bit
      {"5.", NumberKind::Fraction, true, 0x40A00000},
      {"16777217", NumberKind::Integer, true, 0x4B800000},  // rounded once to single precision
      {"-5", NumberKind::Integer, true, 0xC0A00000},
      {"1,5", NumberKind::Invalid, false, 0},
      {"5-", NumberKind::Invalid, false, 0},
      {"+5", NumberKind::Invalid, false, 0},
      {"1.2.3", NumberKind::Fraction, false, 0},
      {"-", NumberKind::Integer, false, 0},
      {"0x", NumberKind::Integer, false, 0},
  };
  for (const Case& c : cases) {
    const ParsedNumber p = ParseNumber(c.text);
    EXPECT_EQ(p.kind, c.kind) << c.text;
    EXPECT_EQ(p.convertible, c.convertible) << c.text;
    if (c.convertible) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(p.value), c.bits) << c.text;
    }
  }
}

// A name is split only when a prefix is followed by an index that runs to the end of the name. A
// letter after the digits, digits first, or no digits at all leave the name whole. A hexadecimal
// index such as "OUT0x5" still counts as an index.
TEST(SplitIndexedName, SplitsOnlyAPrefixFollowedByAnInteger) {
  IndexedName n = SplitIndexedName("OUT12");
  EXPECT_EQ(n.prefix, "OUT");
  EXPECT_EQ(n.index, 12);
  EXPECT_TRUE(n.indexed);
  n = SplitIndexedName("CFGINT_TICK_100MS");
  EXPECT_FALSE(n.indexed);
  EXPECT_EQ(n.prefix, "CFGINT_TICK_100MS");
  EXPECT_FALSE(SplitIndexedName("OUT1A").indexed);
  EXPECT_FALSE(SplitIndexedName("5OUT").indexed);
  EXPECT_FALSE(SplitIndexedName("OUTPUTS").indexed);
  EXPECT_TRUE(SplitIndexedName("OUT0x5").indexed);
}

// isPositionName accepts only "POS0". This lets the cases check that such a name is refused as a
// destination and unknown as a source.
class ResolveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx.BeginPass();
    ctx.isPositionName = [](std::string_view n) { return n == "POS0"; };
  }
  // The descriptor is written into the shared op member, so the table-driven tests reset op before
  // each case.
  int Resolve(const char* token, bool dest) { return ResolveOperand(ctx, token, dest, op); }
  CompilerContext ctx;
  OperandDescriptor op;
};

// A destination name that is no register, number or constant becomes a variable with the next free
// index, counting from 0. Resolving it again as a destination or as a source returns 0 with the
// same index, so the repeated "NOWA" adds no slot.
TEST_F(ResolveTest, DestinationCreatesVariableOnceThenFindsIt) {
  EXPECT_EQ(Resolve("NOWA", true), kNewVariable);
  EXPECT_EQ(op.type, kTypeVariable);
  EXPECT_EQ(op.index, 0);
  EXPECT_EQ(ctx.variables.lastCreated(), "NOWA");
  EXPECT_EQ(Resolve("NOWA", true), 0);
  EXPECT_EQ(Resolve("DRUGA", true), kNewVariable);
  EXPECT_EQ(op.index, 1);
  EXPECT_EQ(Resolve("NOWA", false), 0);
  EXPECT_EQ(op.index, 0);
}

// Type and value are checked only when the result is 0. Modbus letters are case-sensitive ($b is a
// bit, $B a byte), and the address keeps its low 16 bits: "$I70000" gives 70000 - 65536 = 4464.
// Integer literals must stay below 16777216 (2^24) in magnitude, and "0x1000000" is that same
// bound written in hexadecimal. A number or a named constant is refused as a destination.
TEST_F(ResolveTest, ResultCodesOfOperands) {
  struct Case {
    const char* token;
    bool dest;
    int result;
    std::uint8_t type;
    std::uint32_t value;
  } cases[] = {
      {"OUT248", true, 0, 0, 248},
      {"OUT249", true, kErrBadSet, 0, 0},
      {"$I20", false, 0, kTypeModbusInt, 20},
      {"$b7", false, 0, kTypeModbusBit, 7},
      {"$B7", false, 0, kTypeModbusByte, 7},
      {"$R7", false, 0, kTypeModbusReal, 7},
      {"$D7", true, 0, kTypeModbusDword, 7},
      {"$I0x10", false, 0, kTypeModbusInt, 16},
      {"$I70000", false, 0, kTypeModbusInt, 70000 & 0xFFFF},  // low 16 bits
      {"$I-3", false, 0, kTypeModbusInt, 0xFFFD},
      {"$X5", false, kErrBadModbusAddress, 0, 0},
      {"$I1.5", false, kErrBadModbusAddress, 0, 0},
      {"16777216", false, kErrNumberTooLarge, 0, 0},
      {"-16777216", false, kErrNumberTooLarge, 0, 0},
      {"16777215", false, 0, kTypeInteger, 0x4B7FFFFF},
      {"0x10", false, 0, kTypeInteger, 0x41800000},
      {"0x1000000", false, kErrNumberTooLarge, 0, 0},
      {"2.5", false, 0, kTypeFraction, 0x40200000},
      {"5", true, kErrBadSet, 0, 0},
      {"1.2.3", false, kUnidentifiedResult, 0, 0},
      {"5a", false, kErrDecimalSeparator, 0, 0},
      {"SET", true, kErrReservedName, 0, 0},
      {"OUT", true, kErrReservedName, 0, 0},
      {"AIN", true, kErrReservedName, 0, 0},
      {"OUT", false, kErrUnknownVariable, 0, 0},
      {"OUTPUTS", true, 0, 1, 0},
      {"MOT", true, 0, 6, 0},
      {"VMAX", false, 0, 10, 0},
      {"POS", false, 0, 9, 0},
      {"TIMA1", false, 0, 111, 1},
      {"CFGINT_TICK_1000MS", false, 0, 104, 0},
      {"#X", true, kErrForbiddenCharacter, 0, 0},
      {"$A", true, kErrForbiddenCharacter, 0, 0},
      {"POS0", true, kErrVariableNamedLikePosition, 0, 0},
      {"POS0", false, kErrUnknownVariable, 0, 0},
      {"NIEMA", false, kErrUnknownVariable, 0, 0},
      {"ON", false, 0, kTypeInteger, 0x3F800000},        // named constant substituted
      {"ON", true, kErrBadSet, 0, 0},                    // and so never a variable
      {"MEM_SAVE", false, 0, kTypeInteger, 0x45ABF000},  // 5502
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    op = OperandDescriptor{};
    ASSERT_EQ(Resolve(c.token, c.dest), c.result);
    if (c.result == 0) {
      EXPECT_EQ(op.type, c.type);
      EXPECT_EQ(op.value, c.value);
    }
  }
  // None of these tokens creates a variable: each is a register, a number, a constant or a refused
  // name.
  EXPECT_EQ(ctx.variables.size(), 0);
}

// A name whose index digits begin with "0x" but carry no hexadecimal value
// cannot be split into a register and an index; the line fails as
// unidentified instead of making up a variable of that name.
TEST_F(ResolveTest, HexIndexWithoutValueIsUnidentifiedNotAVariable) {
  struct Case {
    const char* token;
    bool dest;
    int result;
    std::uint8_t type;  // checked when result is 0
    std::uint16_t index;
  } cases[] = {
      {"OUT0x", true, kUnidentifiedResult, 0, 0},
      {"OUT0x", false, kUnidentifiedResult, 0, 0},
      {"AIN0x", false, kUnidentifiedResult, 0, 0},
      {"IN0x", false, kUnidentifiedResult, 0, 0},
      {"TIMA0x", true, kUnidentifiedResult, 0, 0},
      {"CFGINT_IN0x", true, kUnidentifiedResult, 0, 0},
      {"OUT0xG", true, kUnidentifiedResult, 0, 0},  // "G" is no hexadecimal digit
      {"OUTPUTS0x", true, kUnidentifiedResult, 0, 0},
      {"LICZNIK0x", true, kUnidentifiedResult, 0, 0},  // any prefix, not only registers
      {"OUT0x1F", true, 0, 0, 31},                     // a hexadecimal index is an index
      {"AIN0x2", false, 0, 4, 2},
      {"OUT0X", true, kNewVariable, kTypeVariable, 0},  // capital X: not a number, a name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.token) + (c.dest ? " (destination)" : " (source)"));
    op = OperandDescriptor{};
    ASSERT_EQ(Resolve(c.token, c.dest), c.result);
    // Every case that is not unidentified is checked, including "OUT0X". There the capital X makes
    // it a plain name, which becomes variable 0.
    if (c.result != kUnidentifiedResult) {
      EXPECT_EQ(op.type, c.type);
      EXPECT_EQ(op.index, c.index);
    }
  }
  // The unidentified tokens, "LICZNIK0x" included, add nothing to the table, so "OUT0X" is its
  // only entry.
  EXPECT_EQ(ctx.variables.names(), std::vector<std::string>{"OUT0X"});
}

// The unconvertible flag separates a "0x" index with no valid hexadecimal digits from an ordinary
// name that simply cannot be split. The resolve tests show the first kind reported as
// unidentified.
TEST(SplitIndexedName, HexIndexWithoutDigitsIsMarkedUnconvertible) {
  for (const char* name : {"OUT0x", "AIN0x", "OUT0xZ", "A0x"}) {
    SCOPED_TRACE(name);
    const IndexedName n = SplitIndexedName(name);
    EXPECT_FALSE(n.indexed);
    EXPECT_TRUE(n.unconvertible);
  }
  EXPECT_FALSE(SplitIndexedName("OUT0x5").unconvertible);
  EXPECT_FALSE(SplitIndexedName("OUT1A").unconvertible);
  EXPECT_FALSE(SplitIndexedName("OUTPUTS").unconvertible);
}

// The indexed form of OUTPUTS, an underscore and a leading '@' all still give a plain variable
// name. In contrast, '#' and '$' before a non-Modbus letter are forbidden characters.
TEST_F(ResolveTest, RegisterNameWithWrongIndexFormIsAVariable) {
  EXPECT_EQ(Resolve("OUTPUTS1", true), kNewVariable);
  EXPECT_EQ(Resolve("A_B", true), kNewVariable);
  EXPECT_EQ(Resolve("@X", true), kNewVariable);
}

// readOnly comes from the register table, not from the dest flag. IN1 resolves with result 0 as a
// destination but carries readOnly, which later compilation can act on.
TEST_F(ResolveTest, ReadOnlyFlagComesFromRegisterTable) {
  ASSERT_EQ(Resolve("IN1", true), 0);
  EXPECT_TRUE(op.readOnly);
  ASSERT_EQ(Resolve("OUT1", true), 0);
  EXPECT_FALSE(op.readOnly);
}

// Names VA0, VB1, ... are unique through their numeric suffix and fill all 128 slots. The 129th
// name is refused and not added, so the size stays 128.
TEST_F(ResolveTest, VariableLimitRefusesTheNameThatWouldExceedIt) {
  ctx.variableLimit = 128;
  for (int i = 0; i < 128; ++i)
    ASSERT_EQ(Resolve(("V" + std::string(1, char('A' + i % 26)) + std::to_string(i)).c_str(), true), kNewVariable);
  EXPECT_EQ(Resolve("ONE_MORE", true), kErrTooManyVariables);
  EXPECT_EQ(ctx.variables.size(), 128);
  EXPECT_EQ(ctx.variables.Find("ONE_MORE"), -1);
}

// Substitution is applied once. SPEED becomes VMAX and resolves as that register, but X becomes Y
// and Y is not turned into Z, so a variable named Y is created at index 0.
TEST_F(ResolveTest, DefinitionsSubstituteOnceBeforeResolving) {
  ctx.definitions.Append("SPEED", "VMAX");
  ctx.definitions.Append("X", "Y");
  ctx.definitions.Append("Y", "Z");
  ASSERT_EQ(Resolve("SPEED", true), 0);
  EXPECT_EQ(op.type, 10);
  EXPECT_EQ(Resolve("X", true), kNewVariable);
  EXPECT_EQ(ctx.variables.Find("Y"), 0);
}

// BeginPass is called again after ctx.retentive is set. MEM_READ and MEM_RESET then resolve to the
// first and third configured codes as float constants, where before they gave the defaults
// (MEM_SAVE gave 5502).
TEST_F(ResolveTest, RetentiveConstantsFollowConfiguredCodes) {
  ctx.retentive = RetentiveCodes{1234, 2345, 3456};
  ctx.BeginPass();
  ASSERT_EQ(Resolve("MEM_READ", false), 0);
  EXPECT_EQ(std::bit_cast<float>(op.value), 1234.0f);
  ASSERT_EQ(Resolve("MEM_RESET", false), 0);
  EXPECT_EQ(std::bit_cast<float>(op.value), 3456.0f);
}

}  // namespace
}  // namespace ktr
