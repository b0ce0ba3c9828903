/*
 * Covers the scanner's two entry points. TokenizeLine turns a line into tokens in the order the
 * encoder reads them (operands before operators and function names) or reports an error code.
 * ClassifyLine strips comments, returns a line class with command-first tokens, and updates the
 * CompilerContext it is given. Block-comment state lives in that context across the lines of one
 * pass and BeginPass clears it, so the step tests feed a whole sequence through one context.
 * ParseInterruptLabel is checked for the source index and hard flag it yields.
 */
#include "compiler/line_scanner.h"

#include <gtest/gtest.h>

#include "compiler/compile_codes.h"
#include "param_names.h"

namespace ktr {
namespace {

std::string Join(const TokenList& t) {
  std::string s;
  // Tokens are joined with "|" and no trailing separator, so an empty list joins to an empty
  // string.
  for (std::size_t i = 0; i < t.size(); ++i) (s += (i ? "|" : "")) += t[i];
  return s;
}

struct TokenCase {
  std::string line;
  std::string tokens;
  // 0 when tokenizing succeeds; tokens are only compared in that case.
  int error;
};

void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.line; }

class TokenizeTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizeTest, ProducesTokensInEncoderOrder) {
  const TokenCase& c = GetParam();
  const TokenizeResult r = TokenizeLine(c.line);
  EXPECT_EQ(r.error, c.error) << c.line;
  if (c.error == 0) {
    EXPECT_EQ(Join(r.tokens), c.tokens) << c.line;
  }
}

// 40 characters is the longest token accepted; one more gives kErrTokenTooLong.
const std::string k41(41, 'A');
const std::string k40(40, 'A');

// Calls come out postfix: PULSE(OUT2, 3) becomes OUT2|3|PULSE, and max(A, B) puts the name between
// its operands. A tab after a word becomes a token of its own, and an unclosed "(" stays on the
// list. Inside parentheses a comma separates arguments, so PULSE(OUT1, 0,5) gives three operands
// with no error, while DELAY 0,5 is refused.
INSTANTIATE_TEST_SUITE_P(
    Lines, TokenizeTest,
    ::testing::Values(
        TokenCase{"SET OUT1 = 1", "SET|OUT1|=|1", 0}, TokenCase{"SET LICZNIK = NOWA * 2", "SET|LICZNIK|=|NOWA|*|2", 0},
        TokenCase{"IF $I20 > 500", "IF|$I20|>|500", 0}, TokenCase{"PULSE(OUT2, 3)", "OUT2|3|PULSE", 0},
        TokenCase{"MEM_COPY(0, 500, 10)", "0|500|10|MEM_COPY", 0}, TokenCase{"MAIN:", "MAIN|:", 0},
        TokenCase{"#PARAMETR 200", "#PARAMETR|200", 0}, TokenCase{"SET X = max(A, B)", "SET|X|=|A|max|B", 0},
        TokenCase{"SET X = sqrt(Y)", "SET|X|=|Y|sqrt", 0},
        // "-" before a digit starts a number, so the operator is lost.
        TokenCase{"SET X = Y-5", "SET|X|=|Y|-5", 0}, TokenCase{"SET X = Y - 5", "SET|X|=|Y|-|5", 0},
        TokenCase{"SET X = Y >> 2", "SET|X|=|Y|>>|2", 0}, TokenCase{"IF X >= 0x1F", "IF|X|>=|0x1F", 0},
        TokenCase{"IF X != 1.25", "IF|X|!=|1.25", 0},
        // "&&" right after the first operand lands in the comparison slot...
        TokenCase{"IF X && Y", "IF|X|&&|Y", 0},
        // ...anywhere else it waits on the operator stack.
        TokenCase{"IF IN1 = 1 && IN2 = 1", "IF|IN1|=|1|=|IN2|1|&&", 0}, TokenCase{"IF A & B", "IF|A|B|&", 0},
        TokenCase{"X = X + 1", "X|=|X|1|+", 0}, TokenCase{"SET\tX", "SET|X|\t", 0}, TokenCase{"0xG", "0x|G", 0},
        TokenCase{"PULSE(OUT1, 2", "OUT1|2|(|PULSE", 0}, TokenCase{"DELAY 0,5", "", kErrDecimalSeparator},
        TokenCase{"PULSE(OUT1, 0,5)", "OUT1|0|5|PULSE", 0}, TokenCase{"SET " + k40 + " = 1", "SET|" + k40 + "|=|1", 0},
        TokenCase{"SET " + k41 + " = 1", "", kErrTokenTooLong},
        // The length check runs last and wins over the separator error.
        TokenCase{k41 + " 1,5", "", kErrTokenTooLong}, TokenCase{"DELAY 1,5 " + k41, "", kErrDecimalSeparator}),
    ::ktr::test::PrintedName());

struct ClassCase {
  std::string line;
  int lineClass;
  std::string tokens;  // for commands
};

void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.line; }

class ClassifyTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(ClassifyTest, ClassifiesFreshLine) {
  const ClassCase& c = GetParam();
  // A fresh context per case, so no comment state, variable or definition carries between cases.
  CompilerContext ctx;
  ctx.BeginPass();
  const ClassifiedLine r = ClassifyLine(ctx, c.line);
  EXPECT_EQ(r.lineClass, c.lineClass) << c.line;
  // Tokens are compared only for commands, and here they start with the command word, unlike
  // TokenizeLine's order.
  if (r.lineClass == kLineCommand) {
    EXPECT_EQ(Join(r.tokens), c.tokens) << c.line;
  }
}

// Keywords are case-sensitive, so lowercase set is unknown, and a register assignment gets an
// implied SET. END: is refused as a label name, while HARDINT_NOPE: still counts as an interrupt
// label. #SPEED is accepted but #ON, #OUT and #WHILE are refused. Code after a label on the same
// line is refused, and "X END" reorders to END|X.
INSTANTIATE_TEST_SUITE_P(
    Lines, ClassifyTest,
    ::testing::Values(
        ClassCase{"", kLineNothing, ""}, ClassCase{"   \t ", kLineNothing, ""},
        ClassCase{"  // note", kLineNothing, ""}, ClassCase{"SET OUT1 = 1 // on", kLineCommand, "SET|OUT1|=|1"},
        ClassCase{"SET X = 1 /* note */", kLineCommand, "SET|X|=|1"},
        ClassCase{"PULSE(OUT2, 3)", kLineCommand, "PULSE|OUT2|3"},
        ClassCase{"MEM_COPY(0, 500, 10)", kLineCommand, "MEM_COPY|0|500|10"},
        // An assignment to a register needs no SET.
        ClassCase{"OUT1 = 1", kLineCommand, "SET|OUT1|=|1"},
        ClassCase{"set OUT1 = 1", AsLineError(kErrUnknownCommand), ""}, ClassCase{"MAIN:", kLineLabel, ""},
        ClassCase{"INT_IN1:", kLineInterruptLabel, ""}, ClassCase{"HARDINT_NOPE:", kLineInterruptLabel, ""},
        ClassCase{"END:", AsLineError(kErrBadLabelName), ""}, ClassCase{"12:", AsLineError(kErrNumericLabel), ""},
        ClassCase{"-5:", AsLineError(kErrNumericLabel), ""},
        ClassCase{"LOOP: SET X = 1", AsLineError(kErrUnknownCommand), ""},
        ClassCase{"#ON 5", AsLineError(kErrBadDefinition), ""}, ClassCase{"#OUT 5", AsLineError(kErrBadDefinition), ""},
        ClassCase{"#WHILE 5", AsLineError(kErrBadDefinition), ""}, ClassCase{"#SPEED 200", kLineNothing, ""},
        ClassCase{"DELAY 0,5", AsLineError(kErrDecimalSeparator), ""}, ClassCase{"X END", kLineCommand, "END|X"},
        ClassCase{"()", AsLineError(kErrUnknownCommand), ""}, ClassCase{",", AsLineError(kErrUnknownCommand), ""}),
    ::ktr::test::PrintedName());

// A bare assignment to an unknown name is refused, yet the name is added at index 0; the same line
// then classifies as a SET because X is now known.
TEST(ClassifyLine, FirstAssignmentToNewVariableNeedsSetButCreatesIt) {
  CompilerContext ctx;
  ctx.BeginPass();
  EXPECT_EQ(ClassifyLine(ctx, "X = 5").lineClass, AsLineError(kErrUnknownCommand));
  EXPECT_EQ(ctx.variables.Find("X"), 0);
  const ClassifiedLine again = ClassifyLine(ctx, "X = 5");
  EXPECT_EQ(again.lineClass, kLineCommand);
  EXPECT_EQ(again.opcode, kOpSet);
  EXPECT_EQ(Join(again.tokens), "SET|X|=|5");
}

// #SPEED defines SPEED for later lines; a second #SPEED and a definition named like the existing
// label MAIN are both refused.
TEST(ClassifyLine, DefinitionsAreVisibleAfterTheirLineAndRefuseLabelNames) {
  CompilerContext ctx;
  ctx.BeginPass();
  ctx.labels.Append("MAIN", 0);
  EXPECT_EQ(ClassifyLine(ctx, "#SPEED 200").lineClass, kLineNothing);
  EXPECT_EQ(ctx.definitions.Substitute("SPEED"), "200");
  EXPECT_EQ(ClassifyLine(ctx, "#SPEED 300").lineClass, AsLineError(kErrBadDefinition));
  EXPECT_EQ(ClassifyLine(ctx, "#MAIN 1").lineClass, AsLineError(kErrBadDefinition));
}

// Each step: a line and its class, in one pass.
struct CommentStep {
  const char* line;
  int lineClass;
};

// One context for all steps, so block-comment state carries from line to line as in a compile
// pass; a failure names the step and its line.
void RunSteps(const std::vector<CommentStep>& steps) {
  CompilerContext ctx;
  ctx.BeginPass();
  for (std::size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(ClassifyLine(ctx, steps[i].line).lineClass, steps[i].lineClass) << "step " << i << ": " << steps[i].line;
}

TEST(ClassifyLine, BlockCommentFromLineStartRunsThroughClosingLine) {
  RunSteps({{"/* start", kLineNothing},
            {"SET OUT1 = 1", kLineNothing},
            {"SET OUT1 = 1 */ SET OUT2 = 1", kLineNothing},
            {"SET OUT1 = 1", kLineCommand}});
}

TEST(ClassifyLine, BlockCommentOpenedBehindCodeStartsOnNextLine) {
  RunSteps({{"SET OUT1 = 1 /* open", kLineCommand},
            {"SET OUT1 = 1", kLineNothing},
            {"*/", kLineNothing},
            {"SET OUT1 = 1", kLineCommand}});
}

// Both marks on one line close the comment there, so the next line compiles normally.
TEST(ClassifyLine, ClosedInlineCommentOpensNothing) {
  RunSteps({{"SET OUT1 = 1 /* note */", kLineCommand}, {"SET OUT2 = 1", kLineCommand}});
}

TEST(ClassifyLine, OneLineBlockCommentIsIgnored) {
  RunSteps({{"/* whole */", kLineNothing}, {"SET OUT2 = 1", kLineCommand}});
}

TEST(ClassifyLine, CloseMarkInsideLineCommentDoesNotEndBlock) {
  // "//" is cut before the block-comment marks are looked at.
  RunSteps({{"/* start", kLineNothing}, {"// */", kLineNothing}, {"SET OUT1 = 1", kLineNothing}});
}

// BeginPass clears the comment state, so a block left open at the end of one pass does not hide
// the first line of the next.
TEST(ClassifyLine, NewPassForgetsAnUnterminatedComment) {
  CompilerContext ctx;
  ctx.BeginPass();
  EXPECT_EQ(ClassifyLine(ctx, "/* never closed").lineClass, kLineNothing);
  ctx.BeginPass();
  EXPECT_EQ(ClassifyLine(ctx, "SET OUT1 = 1").lineClass, kLineCommand);
}

// The INT_ prefix gives a soft interrupt and HARDINT_ a hard one, and the name after the prefix
// picks the source index. An unknown source such as IN32, a bare prefix and a lowercase prefix are
// all rejected.
TEST(InterruptLabels, NamesMapToSourceIndexAndKind) {
  InterruptLabel il;
  ASSERT_TRUE(ParseInterruptLabel("INT_IN1", il));
  EXPECT_EQ(il.source, 0);
  EXPECT_FALSE(il.hard);
  ASSERT_TRUE(ParseInterruptLabel("HARDINT_TICK_100MS", il));
  EXPECT_EQ(il.source, 33);
  EXPECT_TRUE(il.hard);
  ASSERT_TRUE(ParseInterruptLabel("INT_USER_REG3", il));
  EXPECT_EQ(il.source, 38);
  EXPECT_FALSE(ParseInterruptLabel("INT_IN32", il));
  EXPECT_FALSE(ParseInterruptLabel("INT_", il));
  EXPECT_FALSE(ParseInterruptLabel("int_IN1", il));
}

}  // namespace
}  // namespace ktr
