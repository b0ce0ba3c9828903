/*
 * Drives ClassifyLine and EncodeCommand together on single lines. It checks either the 16-byte
 * InstructionRecord as hex or the returned refusal code. EncodeTest prepares a pass in which X and
 * MOJA exist and MAIN names record 7. Each Encode call resets the record, puts the classifier's
 * opcode in byte 0 and drops the command word before handing the arguments to the encoder. A case
 * table drives the parameterised test, and three fixed tests cover what a refusal leaves behind
 * and how definitions meet motion commands.
 */
#include "compiler/instruction_encoder.h"

#include <gtest/gtest.h>

#include "compiler/compile_codes.h"
#include "compiler/line_scanner.h"
#include "compiler_test_support.h"
#include "param_names.h"

namespace ktr {
namespace {

// Classifies and encodes one line in a context where X and MOJA exist.
class EncodeTest : public ::testing::Test {
 protected:
  // BeginPass must come first to reset the context. X then gets variable index 0 and MOJA index 1,
  // which is why a later new name lands at index 2.
  void SetUp() override {
    ctx.BeginPass();
    ctx.variables.Add("X");
    ctx.variables.Add("MOJA");
    ctx.labels.Append("MAIN", 7);
  }
  // The classifier returns tokens with the command word first (as in "SET|X|=|5"). That word is
  // erased because EncodeCommand takes only the arguments. The record is reset so bytes from an
  // earlier case can't leak into the next.
  int Encode(const std::string& line) {
    ClassifiedLine c = ClassifyLine(ctx, line);
    EXPECT_EQ(c.lineClass, kLineCommand) << line;
    record = InstructionRecord{};
    record.bytes[0] = c.opcode;
    c.tokens.erase(c.tokens.begin());
    // Returns 0 on success, a warning such as kNewVariableWarning, kUnidentifiedResult, or a code
    // wrapped by AsLineError.
    return EncodeCommand(ctx, c.opcode, c.tokens, record);
  }
  // The context is shared by every Encode call in one test, so a variable created by one line
  // stays visible to the next.
  CompilerContext ctx;
  InstructionRecord record;
};

struct EncodeCase {
  std::string line;
  int result;
  std::string bytes;  // checked when result has no error flag
};

// Makes gtest show the source line of a failing case rather than a dump of the struct.
void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.line; }

class EncodeTableTest : public EncodeTest, public ::testing::WithParamInterface<EncodeCase> {};

TEST_P(EncodeTableTest, EncodesOrRefuses) {
  const EncodeCase& c = GetParam();
  EXPECT_EQ(Encode(c.line), c.result) << c.line;
  // Bytes are compared whenever the result is not an error, so a warning case such as SET NOWA = 5
  // must still produce its full record.
  if (!IsLineError(c.result)) {
    EXPECT_EQ(test::Hex(record), c.bytes) << c.line;
  }
}

// Equivalent spellings must encode alike: SET OUT1 = ON gives the same record as SET OUT1 = 1.
// Among refusals, order matters: SET IN1 + 5 6 is refused as read-only before the missing "=" is
// noticed. "Y-5" is refused because the scanner reads "-5" as a number, leaving no operator
// between the operands. A comma inside an argument list is counted as a separator, so PULSE(OUT1,
// 0,5) has too many arguments.
INSTANTIATE_TEST_SUITE_P(
    Commands, EncodeTableTest,
    ::testing::Values(EncodeCase{"SET OUT1 = 1", 0, "01 00 01 00 00 FE 00 00 80 3F F0 F0 00 00 00 00"},
                      EncodeCase{"IF IN1 = 1", 0, "02 02 01 00 00 00 3D FE 00 00 80 3F 00 00 00 00"},
                      EncodeCase{"DELAY 0.5", 0, "08 FF 00 00 00 3F 00 00 00 00 00 00 00 00 00 00"},
                      EncodeCase{"PABS 100", 0, "67 06 01 FE 00 00 C8 42 00 00 00 00 00 00 00 00"},
                      EncodeCase{"SET X = MOJA", 0, "01 FD 00 00 00 FD 01 00 00 00 F0 F0 00 00 00 00"},
                      EncodeCase{"SET X = MOJA * 2", 0, "01 FD 00 00 00 FD 01 00 00 00 2A FE 00 00 00 40"},
                      EncodeCase{"SET X = sqrt(MOJA)", 0, "01 FD 00 00 00 FD 01 00 00 00 CA F0 00 00 00 00"},
                      EncodeCase{"SET X = max(MOJA, 3)", 0, "01 FD 00 00 00 FD 01 00 00 00 C9 FE 00 00 40 40"},
                      EncodeCase{"SET $I10 = VACT | 1", 0, "01 FC 0A 00 00 0B 00 00 00 00 AE FE 00 00 80 3F"},
                      EncodeCase{"SET NOWA = 5", kNewVariableWarning,
                                 "01 FD 02 00 00 FE 00 00 A0 40 F0 F0 00 00 00 00"},
                      EncodeCase{"WHILE X < 10", 0, "05 FD 00 00 00 00 3C FE 00 00 20 41 00 00 00 00"},
                      EncodeCase{"WAIT IN2 != 0", 0, "07 02 02 00 00 00 5E FE 00 00 00 00 00 00 00 00"},
                      EncodeCase{"IF X && MOJA", 0, "02 FD 00 00 00 00 4C FD 01 00 00 00 00 00 00 00"},
                      EncodeCase{"JUMP MAIN", 0, "09 07 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
                      EncodeCase{"SWITCH X", 0, "0E FD 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
                      EncodeCase{"CASE 2", 0, "0F FE 00 00 00 40 00 00 00 00 00 00 00 00 00 00"},
                      EncodeCase{"PULSE(OUT1, 2.5)", 0, "11 00 01 00 00 00 FF 00 00 20 40 00 00 00 00 00"},
                      EncodeCase{"MEM_COPY(0, 500, 10)", 0, "1E FE 00 00 00 00 FE 00 00 FA 43 FE 00 00 20 41"},
                      EncodeCase{"MEM_SET(200, X, 64)", 0, "1F FE 00 00 48 43 FD 00 00 00 00 FE 00 00 80 42"},
                      EncodeCase{"HOME -50", 0, "64 06 01 FE 00 00 48 C2 00 00 00 00 00 00 00 00"},
                      EncodeCase{"VABS 100 200", 0, "65 06 01 FE 00 00 C8 42 00 00 00 00 00 00 00 00"},
                      EncodeCase{"BRAKE 5", 0, "69 06 01 00 00 00 00 00 00 00 00 00 00 00 00 00"},
                      EncodeCase{"STOP", 0, "6A 06 01 00 00 00 00 00 00 00 00 00 00 00 00 00"},
                      EncodeCase{"WAITPOS", 0, "6B 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
                      EncodeCase{"SET OUT1 = ON", 0, "01 00 01 00 00 FE 00 00 80 3F F0 F0 00 00 00 00"},
                      // Refusals.
                      EncodeCase{"SET IN1 = 1", AsLineError(kErrReadOnly), ""},
                      EncodeCase{"SET 5 = X", AsLineError(kErrBadSet), ""},
                      EncodeCase{"SET X 5", AsLineError(kErrArgumentCount), ""},
                      EncodeCase{"SET X = 1 + 2 + 3", AsLineError(kErrArgumentCount), ""},
                      EncodeCase{"SET IN1 + 5 6", AsLineError(kErrReadOnly), ""},  // read-only before "="
                      EncodeCase{"SET X + 5 6", AsLineError(kErrSetWithoutEquals), ""},
                      EncodeCase{"SET X = 1 ? 2", AsLineError(kErrBadSet), ""},
                      EncodeCase{"SET X = NIC ? 2", AsLineError(kErrBadSet), ""},  // operator before operands
                      EncodeCase{"SET X = NIC", AsLineError(kErrUnknownVariable), ""},
                      EncodeCase{"SET X = Y-5", AsLineError(kErrBadSet), ""},
                      EncodeCase{"IF A & B", AsLineError(kErrBadComparison), ""},
                      EncodeCase{"IF NIC = 1 2", AsLineError(kErrArgumentCount), ""},
                      EncodeCase{"IF NIC ? 1", AsLineError(kErrBadComparison), ""},
                      EncodeCase{"IF IN1 = 1 && IN2 = 1", AsLineError(kErrArgumentCount), ""},
                      EncodeCase{"DELAY", kUnidentifiedResult, ""}, EncodeCase{"VREL", kUnidentifiedResult, ""},
                      EncodeCase{"DELAY 1.2.3", kUnidentifiedResult, ""},
                      EncodeCase{"JUMP NOWHERE", AsLineError(kErrBadJumpLabel), ""},
                      EncodeCase{"JUMP", AsLineError(kErrBadJumpLabel), ""},
                      EncodeCase{"SWITCH X 1", AsLineError(kErrArgumentCount), ""},
                      EncodeCase{"PULSE(IN1, 2)", AsLineError(kErrBadFirstArgument), ""},
                      EncodeCase{"PULSE(NIC, 2)", AsLineError(kErrUnknownVariable), ""},
                      EncodeCase{"PULSE(OUT1, 0,5)", AsLineError(kErrArgumentCount), ""},
                      EncodeCase{"MEM_SET(200, 0.5, 64)", AsLineError(kErrFractionalArgument), ""},
                      EncodeCase{"MEM_SET(NIC, 0.5, 64)", AsLineError(kErrUnknownVariable), ""},
                      EncodeCase{"MEM_COPY(1, 2)", AsLineError(kErrArgumentCount), ""},
                      EncodeCase{"VABS MOJA", AsLineError(kErrArgumentCount), ""},
                      EncodeCase{"VABS MOT", AsLineError(kErrArgumentCount), ""},
                      EncodeCase{"PABS 16777216", AsLineError(kErrNumberTooLarge), ""},
                      EncodeCase{"ENDIF 1", AsLineError(kErrTrailingText), ""},
                      EncodeCase{"RETURN X", AsLineError(kErrTrailingText), ""}),
    ::ktr::test::PrintedName());

// After a refusal only the opcode remains in byte 0; every other byte is zero, so nothing from the
// accepted start of the line is left in the record.
TEST_F(EncodeTest, ErrorLineKeepsBareOpcode) {
  EXPECT_EQ(Encode("SET X = 1 + NIC"), AsLineError(kErrUnknownVariable));
  EXPECT_EQ(test::Hex(record), "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

// A refused SET still leaves its new target in the variable table, at the next free index after X
// and MOJA.
TEST_F(EncodeTest, VariableCreatedByFailingSetStays) {
  EXPECT_EQ(Encode("SET NEU = NIC"), AsLineError(kErrUnknownVariable));
  EXPECT_EQ(ctx.variables.Find("NEU"), 2);
}

// The motion argument check sees the name as written. SPEED passes although it stands for MOJA,
// which the table shows VABS refuses. MSPEED is refused although it stands for a plain number.
TEST_F(EncodeTest, MotionTestLooksAtTokenBeforeSubstitution) {
  ctx.definitions.Append("SPEED", "MOJA");
  ctx.definitions.Append("MSPEED", "100");
  EXPECT_EQ(Encode("VABS SPEED"), 0);
  EXPECT_EQ(Encode("VABS MSPEED"), AsLineError(kErrArgumentCount));
}

}  // namespace
}  // namespace ktr
