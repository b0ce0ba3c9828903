/*
 * Checks the quiet compile that runs on UTF-8 editor text against the full compile driven by
 * test::Compiler: the same line reports, ok flag, checksum and instruction count. Each diagnostic
 * must also carry its line, code, severity, message and mark. Further tests show that CR, LF and
 * CR LF all end a line, that text is converted to the single-byte code page, and that options
 * which would write a file or print are ignored. They also show that a reused InMemoryCompiler
 * forgets earlier labels and variables. SplitUtf8Lines is tested on its own for conversion and for
 * keeping an empty last line.
 */
#include "compiler/in_memory_compile.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>

#include "compiler_test_support.h"

namespace ktr {
namespace {

using test::Compiler;

// The console lines of a full compile that report a line (everything but the
// closing lines), in order.
std::vector<std::string> LineReports(const std::vector<std::string>& console) {
  std::vector<std::string> out;
  for (const std::string& l : console)
    if (l.rfind("Linia ", 0) == 0) out.push_back(l);
  return out;
}

// Collects each diagnostic's consoleLine in result order, so the list compares directly with
// LineReports of the full compile's console.
std::vector<std::string> ConsoleLines(const InMemoryCompileResult& r) {
  std::vector<std::string> out;
  for (const CompileDiagnostic& d : r.diagnostics) out.push_back(d.consoleLine);
  return out;
}

// The check must report exactly what F7 prints, line for line, and agree on
// the checksum: the editor shows these as the hover texts of its marks.
TEST(InMemoryCompile, ReportsWhatTheFullCompilePrints) {
  // The programs run from empty through misplaced labels, repeated ELSE, unclosed blocks and a mix
  // of refusals to a small loop; each is compiled both ways with the same options.
  const std::vector<std::string> programs = {
      "",
      "SET A = 1\nSET B = A\nB = 2\nJUMP B",
      "SET OUT1 = 1\nKONIEC:",
      "IF IN1 = 1\nSET OUT1 = 1\nELSE\nELSE\nENDIF",
      "WHILE IN1 = 1\nSET X = 1\nDELAY\nIF 1 = 1",
      "SET X 5\nWAIT 1 ? 2\nSET IN1 = 1\nSET X = 16777216\nSET $Q1 = 1\nDELAY 0,5\nEND:\n12:\nSWITCH 1\nSWITCH 2",
      "MAIN:\nSET V = 0\nWHILE V < 10\nSET V = V + 1\nENDWHILE\nJUMP MAIN",
  };
  for (const std::string& program : programs) {
    SCOPED_TRACE(program);
    Compiler full;
    full.Run(program);
    InMemoryCompiler check;
    // Both compiles must use the same name rule, so the full compiler's isPositionName is copied
    // before the check runs.
    check.options().isPositionName = full.options.isPositionName;
    // r is a reference into check, so it is only read while check lives, within this iteration.
    const InMemoryCompileResult& r = check.CompileUtf8(program);
    EXPECT_EQ(ConsoleLines(r), LineReports(full.sink.console));
    EXPECT_EQ(r.ok, full.outcome.ok);
    EXPECT_EQ(r.checksum, full.outcome.checksum);
    EXPECT_EQ(r.instructionCount, full.state->image.instructionCount);
    // Every diagnostic is either an error or a warning, so the two counts must add up to the list
    // length.
    EXPECT_EQ(r.errorCount + r.warningCount, int(r.diagnostics.size()));
  }
}

TEST(InMemoryCompile, DiagnosticFieldsForErrorsAndWarnings) {
  InMemoryCompiler check;
  // Five CR LF lines give four diagnostics: the KONIEC label at the end, the new-variable warning
  // for NOWA, the unknown NIC and the argument-less DELAY; the SET OUT2 = NOWA line passes.
  const auto& r = check.CompileUtf8("SET NOWA = 1\r\nSET OUT1 = NIC\r\nDELAY\r\nSET OUT2 = NOWA\r\nKONIEC:");
  ASSERT_EQ(r.diagnostics.size(), 4u);
  // The label at the end comes first, unmarked, as in the console.
  EXPECT_EQ(r.diagnostics[0].line, 4);
  EXPECT_EQ(r.diagnostics[0].code, 21);
  EXPECT_FALSE(r.diagnostics[0].marked);
  EXPECT_EQ(r.diagnostics[1].line, 0);
  EXPECT_EQ(r.diagnostics[1].severity, DiagnosticSeverity::Warning);
  EXPECT_EQ(r.diagnostics[1].code, 10);
  EXPECT_EQ(r.diagnostics[1].message, "UWAGA Ustawiono zmienną : \"NOWA\"");
  EXPECT_EQ(r.diagnostics[2].line, 1);
  EXPECT_EQ(r.diagnostics[2].severity, DiagnosticSeverity::Error);
  EXPECT_EQ(r.diagnostics[2].code, 17);
  EXPECT_EQ(r.diagnostics[2].message, "BŁĄD 17 Nierozpoznana zmienna");
  EXPECT_EQ(r.diagnostics[2].consoleLine, "Linia 2 : BŁĄD 17 Nierozpoznana zmienna");
  EXPECT_TRUE(r.diagnostics[2].marked);
  EXPECT_EQ(r.diagnostics[3].line, 2);
  // A DELAY with no argument gives code 254 with a generic message instead of a numbered error
  // text.
  EXPECT_EQ(r.diagnostics[3].code, 254);
  EXPECT_EQ(r.diagnostics[3].message, "BŁĄD: Niezidentyfikowany błąd");
  // The label, NIC and DELAY reports count as errors; the NOWA report is the only warning.
  EXPECT_EQ(r.errorCount, 3);
  EXPECT_EQ(r.warningCount, 1);
  EXPECT_FALSE(r.ok);
  // A failed compile reports a checksum of 0.
  EXPECT_EQ(r.checksum, 0);
}

TEST(InMemoryCompile, Utf8TextAndEveryLineEnd) {
  InMemoryCompiler check;
  // CR, LF and CR LF each end a line; Polish text in a comment is harmless,
  // in a name it is not a letter (names are ASCII).
  const auto& r = check.CompileUtf8("SET A = 1 // żółw\rSET OUT1 = A\nSET OUT2 = A\r\nSET OUT3 = ŻABA");
  ASSERT_EQ(r.diagnostics.size(), 2u);
  EXPECT_EQ(r.diagnostics[0].message, "UWAGA Ustawiono zmienną : \"A\"");
  EXPECT_EQ(r.diagnostics[1].line, 3);
  // The full compile gets the same program with LF ends and the name already in the single-byte
  // code page. Its second report must match byte for byte, so the quick check's console line shows
  // the name exactly as the full compile prints it.
  Compiler full;
  full.Run(
      "SET A = 1\nSET OUT1 = A\nSET OUT2 = A\nSET OUT3 = \xAF"
      "ABA");
  EXPECT_EQ(r.diagnostics[1].consoleLine, LineReports(full.sink.console).at(1));
}

TEST(SplitUtf8Lines, ConvertsToWindows1250) {
  // lines holds views, so the converted text needs a home; storage is passed in for that and is
  // reused across calls.
  std::string storage;
  std::vector<std::string_view> lines;
  SplitUtf8Lines("// żółw\nĄ€", storage, lines);
  // Each Polish letter and the euro sign become a single byte, so the views hold raw code-page
  // bytes.
  EXPECT_EQ(lines, (std::vector<std::string_view>{"// \xBF\xF3\xB3w", "\xA5\x80"}));
}

TEST(InMemoryCompile, WritesNoFileAndPrintsNothingEvenWhenAskedTo) {
  InMemoryCompiler check;
  int handedOver = 0;
  // The callback counts any handover of compiled bytes; verbose output and a breakpoint are also
  // requested, and none of them may produce output or a file.
  check.options().writeCompiledFile = [&](std::span<const std::uint8_t>) {
    ++handedOver;
    return std::optional<std::string>();
  };
  check.options().verbose = true;
  check.options().breakpointLine = 1;
  const auto& r = check.CompileUtf8("SET OUT1 = 1\nEND");
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.diagnostics.empty());
  // Two lines give two instructions and compiled is set, so the image is built even though nothing
  // is written.
  EXPECT_EQ(check.image().instructionCount, 2);
  EXPECT_EQ(check.image().compiled, 1);
  EXPECT_EQ(handedOver, 0);
}

TEST(InMemoryCompile, ReusedInstanceForgetsThePreviousCheck) {
  InMemoryCompiler check;
  // This first call creates A, refuses B and adds label L1; the second call must see none of it.
  check.CompileUtf8("SET A = 1\nSET OUT1 = B\nL1:\nEND");
  const auto& r = check.CompileUtf8("SET OUT1 = A\nEND");
  ASSERT_EQ(r.diagnostics.size(), 1u);
  EXPECT_EQ(r.diagnostics[0].line, 0);
  EXPECT_EQ(r.diagnostics[0].code, 17);
  EXPECT_EQ(r.labelCount, 0);
  EXPECT_EQ(r.variableCount, 0);
  EXPECT_EQ(check.image().instructionCount, 2);
}

TEST(InMemoryCompile, HonoursTheControllerLimits) {
  InMemoryCompiler check;
  check.options().limits.instructions = 2;
  const auto& r = check.CompileUtf8("END\nEND\nEND\nEND");
  ASSERT_EQ(r.diagnostics.size(), 1u);
  EXPECT_EQ(r.diagnostics[0].line, 2);
  EXPECT_EQ(r.diagnostics[0].code, 11);
}

TEST(SplitUtf8Lines, KeepsAnEmptyLastLine) {
  std::string storage;
  // lines starts with leftover entries to show that the call replaces the vector rather than
  // appending to it.
  std::vector<std::string_view> lines = {"old", "old", "old", "old", "old"};
  // A trailing line end yields an empty last line: "A", the blank line, "B", then the empty text
  // after the final LF.
  SplitUtf8Lines("A\r\n\r\nB\n", storage, lines);
  EXPECT_EQ(lines, (std::vector<std::string_view>{"A", "", "B", ""}));
  // Empty input still gives exactly one empty line.
  SplitUtf8Lines("", storage, lines);
  EXPECT_EQ(lines, (std::vector<std::string_view>{""}));
  // A lone CR ends a line just as LF does, including at the very end.
  SplitUtf8Lines("A\rB\r", storage, lines);
  EXPECT_EQ(lines, (std::vector<std::string_view>{"A", "B", ""}));
}

}  // namespace
}  // namespace ktr
