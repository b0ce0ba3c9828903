// Inputs and outputs the connected controller does not have: with the counts
// from its identification the compile warns at each line that names one (the
// program still compiles; the controller would stop it there); without them
// nothing is said.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "compiler/compile_codes.h"
#include "compiler/compile_run.h"
#include "compiler/in_memory_compile.h"
#include "compiler_test_support.h"

namespace ktr {
namespace {

using test::Compiler;
using ::testing::Contains;
using ::testing::IsEmpty;

// A controller with two outputs and nine inputs, as a KTR320 reports.
CompileLimits Ktr320() {
  CompileLimits l;
  l.inputs = 9;
  l.outputs = 2;
  return l;
}

std::vector<std::string> Warnings(const Compiler& c) {
  std::vector<std::string> out;
  for (const auto& line : c.sink.console)
    if (line.find("UWAGA") != std::string::npos || line.find("WARNING") != std::string::npos) out.push_back(line);
  return out;
}

struct IoCase {
  const char* name;
  std::string program;
  // The warning lines, in console order; empty when every input and output exists.
  std::vector<std::string> warnings;
};

void PrintTo(const IoCase& c, std::ostream* os) { *os << c.name; }

class IoLimitsTest : public ::testing::TestWithParam<IoCase> {};

TEST_P(IoLimitsTest, WarnsAtEachLineThatNamesAMissingInputOrOutput) {
  const IoCase& t = GetParam();
  Compiler c;
  c.options.limits = Ktr320();
  c.Run(t.program);
  EXPECT_TRUE(c.outcome.ok) << ::testing::PrintToString(c.sink.console);
  EXPECT_EQ(Warnings(c), t.warnings);
}

const std::string kOut3 = "UWAGA Podłączony sterownik nie ma wyjścia OUT3 (wyjścia 1...2)";
const std::string kIn10 = "UWAGA Podłączony sterownik nie ma wejścia IN10 (wejścia 1...9)";

INSTANTIATE_TEST_SUITE_P(
    Lines, IoLimitsTest,
    ::testing::Values(
        IoCase{"ExistingOnesOnly", "SET OUT1 = IN9\nSET OUT2 = 1\nPULSE(OUT2, 1)\nWAIT IN1 = 1\nEND", {}},
        IoCase{"OutputAssigned", "SET OUT3 = 1", {"Linia 1 : " + kOut3}},
        IoCase{"OutputRead", "SET $I1 = OUT3", {"Linia 1 : " + kOut3}},
        IoCase{"OutputOfAPulse", "SET OUT1 = 1\nPULSE(OUT3, 0.5)", {"Linia 2 : " + kOut3}},
        IoCase{"InputInACondition",
               "IF IN10 = 1\nENDIF\nWHILE 1 > IN10\nENDWHILE\nWAIT IN10 = 1",
               {"Linia 1 : " + kIn10, "Linia 3 : " + kIn10, "Linia 5 : " + kIn10}},
        IoCase{"InputAsSecondOperand", "SET $I1 = IN1 + IN10", {"Linia 1 : " + kIn10}},
        IoCase{"InterruptOfAnInput",
               "SET CFGINT_IN10 = RIS\nEND\nINT_IN10:\nRETURN",
               {"Linia 1 : " + kIn10, "Linia 3 : " + kIn10}},
        IoCase{"InputAsAMotionArgument", "VABS IN10\nDELAY IN10", {"Linia 1 : " + kIn10, "Linia 2 : " + kIn10}},
        IoCase{"InputInASwitch",
               "SWITCH IN12\nCASE 1\nENDSWITCH",
               {"Linia 1 : UWAGA Podłączony sterownik nie ma wejścia IN12 (wejścia 1...9)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IoLimitsRunTest, EnglishConsoleWarnsInEnglish) {
  Compiler c;
  c.options.limits = Ktr320();
  c.options.language = Language::English;
  c.Run("SET OUT5 = 1\nWAIT IN12 = 1");
  EXPECT_THAT(Warnings(c),
              ::testing::ElementsAre("Line 1 : WARNING The connected controller has no output OUT5 (outputs 1...2)",
                                     "Line 2 : WARNING The connected controller has no input IN12 (inputs 1...9)"));
}

// Without a controller's counts (no controller, or one that reports none) the
// same program compiles without a word about inputs and outputs, with the
// same records and checksum.
TEST(IoLimitsRunTest, UnknownCountsSayNothingAndChangeNothing) {
  const std::string program = "SET OUT5 = 1\nWAIT IN12 = 1\nPULSE(OUT16, 1)";
  Compiler known;
  known.options.limits = Ktr320();
  known.Run(program);
  for (CompileLimits unknown : {CompileLimits{}, CompileLimits{2000, 128, 0, 2}, CompileLimits{2000, 128, 9, 0}}) {
    Compiler c;
    c.options.limits = unknown;
    c.Run(program);
    EXPECT_TRUE(c.outcome.ok);
    EXPECT_EQ(c.Records(), known.Records());
    EXPECT_EQ(c.outcome.checksum, known.outcome.checksum);
    const auto w = Warnings(c);
    if (unknown.outputs == 0) {
      EXPECT_THAT(w, ::testing::Not(Contains(::testing::HasSubstr("OUT"))));
    }
    if (unknown.inputs == 0) {
      EXPECT_THAT(w, ::testing::Not(Contains(::testing::HasSubstr("IN12"))));
    }
  }
  Compiler none;
  none.Run(program);
  EXPECT_THAT(Warnings(none), IsEmpty());
}

// The quiet compile behind the editor's marks reports the same warning as a
// diagnostic, and the program still counts as compiled.
TEST(IoLimitsRunTest, InMemoryCompileReportsTheWarning) {
  InMemoryCompiler checker;
  checker.options().limits = Ktr320();
  const auto& r = checker.CompileUtf8("SET OUT1 = 1\nSET OUT3 = 1\n");
  EXPECT_TRUE(r.ok);
  ASSERT_EQ(r.warningCount, 1);
  ASSERT_EQ(r.diagnostics.size(), 1u);
  EXPECT_EQ(r.diagnostics[0].line, 1);
  EXPECT_EQ(r.diagnostics[0].code, kNoSuchInputOutput);
  EXPECT_EQ(r.diagnostics[0].severity, DiagnosticSeverity::Warning);
  EXPECT_EQ(r.diagnostics[0].message, kOut3);
}

}  // namespace
}  // namespace ktr
