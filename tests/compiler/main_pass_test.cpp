// The main pass takes each line as the pre-pass read it, up to the first line
// that reads differently once every label is known. Random programs, full of
// the cases where the two could part (definitions named like later labels,
// implicit SETs of variables made further up, block comments, an instruction
// limit reached halfway), must compile exactly as when every line is read
// afresh: the same console, marks, records, checksum and symbol tables.
#include <gtest/gtest.h>

#include <random>

#include "compiler_test_support.h"

namespace ktr {
namespace {

const std::vector<std::string> kLines = {
    "#A 5",          "#B VMAX",
    "#L1 3",         "#L2 OUT1",
    "#C D",          "SET A = 1",
    "SET B = 2",     "A = 3",
    "B = A",         "D = 4",
    "SET D = B",     "SET E = A + B",
    "E = E",         "SET L1 = 1",
    "L1 = 2",        "L1:",
    "L2:",           "INT_IN1:",
    "HARDINT_TICK:", "INT_IN1:",
    "JUMP L1",       "JUMP L2",
    "JUMP INT_IN1",  "RETURN",
    "END",           "IF A = 1",
    "ELSE",          "ENDIF",
    "WHILE B < 3",   "ENDWHILE",
    "SWITCH A",      "CASE 1",
    "ENDSWITCH",     "/* open",
    "close */",      "SET X = 1 /* open",
    "// note",       "",
    "DELAY 0.5",     "PULSE(OUT1, L1)",
    "VABS A",        "SET OUT1 = C",
    "SET C = 1",     "#D 7",
    "SET F = D",     "X = 1",
    "SET X = X + 1", "MEM_SET(1, A, 2)",
    "SET OUT0x = 1", "set A = 1",
    "DELAY",
};

TEST(MainPass, QuickReadingMatchesReadingEveryLineAfresh) {
  std::mt19937 rng(2024);
  int differentLines = 0, stoppedEarly = 0;
  for (int program = 0; program < 3000; ++program) {
    std::string text;
    const int count = 1 + int(rng() % 30);
    for (int l = 0; l < count; ++l) text += (l ? "\n" : "") + kLines[rng() % kLines.size()];
    const int limit = (rng() % 3 == 0) ? 1 + int(rng() % 12) : 0;

    test::Compiler quick, plain;
    quick.options.limits.instructions = plain.options.limits.instructions = limit;
    plain.options.plainMainPass = true;
    quick.Run(text);
    plain.Run(text);
    SCOPED_TRACE(text);
    ASSERT_EQ(quick.sink.console, plain.sink.console);
    ASSERT_EQ(quick.sink.errorMarks, plain.sink.errorMarks);
    ASSERT_EQ(quick.Records(), plain.Records());
    ASSERT_EQ(quick.outcome.checksum, plain.outcome.checksum);
    const CompilerContext& a = quick.state->ctx;
    const CompilerContext& b = plain.state->ctx;
    ASSERT_EQ(a.variables.names(), b.variables.names());
    ASSERT_EQ(a.variables.lastCreated(), b.variables.lastCreated());
    ASSERT_EQ(a.definitions.entries(), b.definitions.entries());
    ASSERT_EQ(a.comments.inBlockComment, b.comments.inBlockComment);
    ASSERT_EQ(a.comments.blockCommentPending, b.comments.blockCommentPending);
    for (const std::string& c : quick.sink.console) {
      if (c.find("BŁĄD 11 ") != std::string::npos) ++stoppedEarly;
      if (c.find("BŁĄD 9 ") != std::string::npos) ++differentLines;
    }
  }
  // The random programs did reach the cases that matter.
  EXPECT_GT(stoppedEarly, 100);
  EXPECT_GT(differentLines, 100);
}

}  // namespace
}  // namespace ktr
