// Help while typing: in-memory diagnostics, completion words, call tips and
// the jump to a label.

#include "workbench/zml_assist.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ktr {
namespace {

TEST(Diagnostics, ReportTheConsoleLinesOfErrorsAtTheirLines) {
  DiagnosticsRunner runner;
  const std::vector<std::string> program{"SET X = 1", "SET Y = NIEZNANA + 1", "IF X = 1", "END"};
  const DiagnosticsResult r = runner.Run(program, CompileLimits{});
  ASSERT_GE(r.errors.size(), 2u);
  EXPECT_EQ(r.errors[0].line, 1);
  EXPECT_EQ(r.errors[0].message, "Linia 2 : BŁĄD 17 Nierozpoznana zmienna");
  // The missing ENDIF is reported at the IF.
  EXPECT_EQ(r.errors.back().line, 2);
  // Only the error code is matched, not the rest of that message.
  EXPECT_NE(r.errors.back().message.find("BŁĄD 46"), std::string::npos);
  // The variables are listed in the order the program sets them, even though the program has
  // errors.
  EXPECT_EQ(r.variables, (std::vector<std::string>{"X", "Y"}));
}

TEST(Diagnostics, CleanProgramHasNoneAndNothingIsWritten) {
  DiagnosticsRunner runner;
  const DiagnosticsResult r =
      runner.Run({"SET X = 1", "START:", "SET X = X + 1", "JUMP START", "END"}, CompileLimits{});
  EXPECT_TRUE(r.errors.empty());
  // Labels are returned without their trailing colon.
  EXPECT_EQ(r.labels, std::vector<std::string>{"START"});
  // Runs again on the same state with a new text.
  const DiagnosticsResult again = runner.Run({"JUMP NOWHERE", "END"}, CompileLimits{});
  ASSERT_EQ(again.errors.size(), 1u);
  EXPECT_EQ(again.errors[0].line, 0);
}

TEST(Diagnostics, LimitsOfTheControllerApply) {
  DiagnosticsRunner runner;
  // Twelve DELAY lines with a first limit of 10: the first error falls at index 10, just past the
  // first ten lines, and carries code 11.
  std::vector<std::string> program(12, "DELAY 1");
  const DiagnosticsResult r = runner.Run(program, CompileLimits{10, 128});
  ASSERT_FALSE(r.errors.empty());
  EXPECT_EQ(r.errors[0].line, 10);
  EXPECT_NE(r.errors[0].message.find("BŁĄD 11"), std::string::npos);
}

TEST(Diagnostics, PolishTextConvertsForTheCompiler) {
  DiagnosticsRunner runner;
  // Polish letters in a comment reach the compiler in its code page.
  const DiagnosticsResult r = runner.Run({"// zażółć", "SET X = 1"}, CompileLimits{});
  EXPECT_TRUE(r.errors.empty());
}

// The number after "Linia" or "Line" is turned into a zero-based index, so 7 gives 6 and 1 gives
// 0; a 0, a missing number or another leading word such as "Lines" gives nullopt.
TEST(ConsoleErrorLine, LineNumberFromTheText) {
  EXPECT_EQ(ConsoleErrorLineIndex("Linia 7 : BŁĄD 17 Nierozpoznana zmienna"), 6);
  EXPECT_EQ(ConsoleErrorLineIndex("Linia 1 : x"), 0);
  EXPECT_EQ(ConsoleErrorLineIndex("Linia 0 : x"), std::nullopt);
  EXPECT_EQ(ConsoleErrorLineIndex("Kompilacja zakończona BŁĘDEM"), std::nullopt);
  EXPECT_EQ(ConsoleErrorLineIndex("Linia : x"), std::nullopt);
  EXPECT_EQ(ConsoleErrorLineIndex("Line 12 : ERROR 17 Unknown variable"), 11);
  EXPECT_EQ(ConsoleErrorLineIndex("Lines 12 : x"), std::nullopt);
}

// The language is global state shared by every test, so it is set back to Polish after the loop,
// and later tests that expect Polish messages keep working.
TEST(Diagnostics, FollowTheChosenLanguage) {
  DiagnosticsRunner runner;
  for (const auto& [lang, text] : {std::pair{Language::Polish, "Linia 2 : BŁĄD 17 Nierozpoznana zmienna"},
                                   std::pair{Language::English, "Line 2 : ERROR 17 Unknown variable"}}) {
    SetCurrentLanguage(lang);
    const DiagnosticsResult r = runner.Run({"SET X = 1", "SET Y = NIC"}, CompileLimits{});
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].message, text);
  }
  SetCurrentLanguage(Language::Polish);
}

// Prefixes match case-sensitively over the built-in words and both name lists, and the result is
// sorted in byte order, so "CFGINT_TICK_1000MS" comes before "CFGINT_TICK_100MS" because '0' sorts
// below 'M'.
TEST(Completion, PrefixOverVocabularyAndProgramNames) {
  EXPECT_EQ(CompletionWords("ENDW", {}, {}), std::vector<std::string>{"ENDWHILE"});
  const auto cfg = CompletionWords("CFGINT_T", {}, {});
  EXPECT_EQ(cfg, (std::vector<std::string>{"CFGINT_TICK", "CFGINT_TICK_1000MS", "CFGINT_TICK_100MS"}));
  const auto mo = CompletionWords("MO", {"MOJA"}, {"MOTOR_LOOP"});
  EXPECT_NE(std::find(mo.begin(), mo.end(), "MOT"), mo.end());
  EXPECT_NE(std::find(mo.begin(), mo.end(), "MOVEPTP"), mo.end());
  EXPECT_NE(std::find(mo.begin(), mo.end(), "MOJA"), mo.end());
  EXPECT_NE(std::find(mo.begin(), mo.end(), "MOTOR_LOOP"), mo.end());
  EXPECT_TRUE(std::is_sorted(mo.begin(), mo.end()));
  EXPECT_EQ(CompletionWords("sq", {}, {}), std::vector<std::string>{"sqrt"});
  // An empty prefix gives no words, even when names are supplied.
  EXPECT_TRUE(CompletionWords("", {"A"}, {}).empty());
  // A name equal to the whole prefix is kept alongside the longer vocabulary word.
  EXPECT_EQ(CompletionWords("SE", {"SE"}, {}), (std::vector<std::string>{"SE", "SET"}));
}

TEST(CallTip, FirstHelpLineOfACommand) {
  EXPECT_FALSE(CallTipLine("SET").empty());
  EXPECT_FALSE(CallTipLine("DELAY").empty());
  // A word with no help text gives an empty string rather than a failure.
  EXPECT_TRUE(CallTipLine("NOTHING").empty());
}

// The JUMP on the given line must be the command itself; its label is found even with indentation,
// a trailing comment or trailing spaces after the colon.
TEST(JumpTarget, FindsTheLabelLine) {
  const std::vector<std::string> program{"START:",    "  SET X = 1", "  JUMP KONIEC // dalej",
                                         "KONIEC:  ", "JUMP START",  "JUMPX",
                                         "JUMP NIC",  "SET JUMP = 1"};
  EXPECT_EQ(FindJumpTarget(program, 2), 3);
  EXPECT_EQ(FindJumpTarget(program, 4), 0);
  // "JUMPX" is not the JUMP command, a missing label gives no target, JUMP used as a variable name
  // is not a jump, and an index past the end gives nullopt.
  EXPECT_EQ(FindJumpTarget(program, 5), std::nullopt);
  EXPECT_EQ(FindJumpTarget(program, 6), std::nullopt);
  EXPECT_EQ(FindJumpTarget(program, 7), std::nullopt);
  EXPECT_EQ(FindJumpTarget(program, 1), std::nullopt);
  EXPECT_EQ(FindJumpTarget(program, 99), std::nullopt);
  // The label name may also follow JUMP inside parentheses.
  EXPECT_EQ(FindJumpTarget({"JUMP(START)", "START:"}, 0), 1);
}

}  // namespace
}  // namespace ktr
