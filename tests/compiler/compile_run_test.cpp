/*
 * Tests the whole compile run through test::Compiler. Each test feeds a program text, then checks
 * the console lines and their styles, the hexadecimal records, the marks sent to the sink, fields
 * of the image and line map, and the bytes handed to the file writer. Golden cases pair a program
 * with its exact console and, when given, its records. StructureCase cases must fail with block
 * errors at given lines. Other tests set limits, language, verbosity, a breakpoint or callbacks on
 * the Compiler before Run, and some run the same Compiler twice, so its state carries from one run
 * to the next.
 */
#include "compiler/compile_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <span>

#include "compiler/compile_codes.h"
#include "compiler/compile_messages.h"
#include "compiler_test_support.h"
#include "param_names.h"
#include "util/link_checksum.h"

namespace ktr {
namespace {

using test::Compiler;
using ::testing::ElementsAre;

// The failure line is compared with its 74 trailing spaces, so the console must keep that padding
// exactly; the success line kOk has none.
const std::string kFail = "Kompilacja zakończona BŁĘDEM" + std::string(74, ' ');
const std::string kOk = "Kompilacja zakończona SUKCESEM";

// A program, the console lines it must print and the records it must store
// (checked only when given).
struct Golden {
  // Used by PrintTo and by the name generator of the instantiation, so it must be a unique, valid
  // gtest name.
  const char* name;
  std::string program;
  std::vector<std::string> console;
  // An empty list skips the record check, so a case cannot assert that no records were stored.
  std::vector<std::string> records;
};

// Makes gtest print only the case name on failure instead of dumping the struct.
void PrintTo(const Golden& g, std::ostream* os) { *os << g.name; }

class GoldenTest : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenTest, PrintsAndStoresExactly) {
  const Golden& g = GetParam();
  Compiler c;
  c.Run(g.program);
  EXPECT_EQ(c.sink.console, g.console);
  if (!g.records.empty()) {
    EXPECT_EQ(c.Records(), g.records);
  }
}

// Builds the size line with fixed maxima of 2000, 128 and 128, so it matches only runs with
// default limits; Summary(3, 2, 0) gives "Rozmiar programu: komendy 3/2000, zmienne 2/128,
// etykiety 0/128".
std::string Summary(int cmds, int vars, int labels) {
  return "Rozmiar programu: komendy " + std::to_string(cmds) + "/2000, zmienne " + std::to_string(vars) +
         "/128, etykiety " + std::to_string(labels) + "/128";
}

// Successful cases end with a Summary line and kOk; failing ones end with kFail and have no
// summary. Records may be listed for failed runs. In MissingArgumentStoresNoRecord the DELAY line
// stores nothing, so END is record 0, while in UnknownVariable the failing second line still takes
// a record slot. Errors come in line order, except errors from block linking, such as error 48 in
// TrailingTextAndJump, which follow the per-line errors.
INSTANTIATE_TEST_SUITE_P(
    Programs, GoldenTest,
    ::testing::Values(
        Golden{"Empty", "", {Summary(0, 0, 0), kOk}, {}},
        Golden{"UnknownVariable",
               "SET OUT1 = 1\nSET OUT2 = NIC",
               {"Linia 2 : BŁĄD 17 Nierozpoznana zmienna", kFail},
               {"01 00 01 00 00 FE 00 00 80 3F F0 F0 00 00 00 00", "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"}},
        Golden{"TwoVariablesWarnAndSucceed",
               "SET A = 1\nSET B = A\nB = 2",
               {"Linia 1 : UWAGA Ustawiono zmienną : \"A\"", "Linia 2 : UWAGA Ustawiono zmienną : \"B\"",
                Summary(3, 2, 0), kOk},
               {"01 FD 00 00 00 FE 00 00 80 3F F0 F0 00 00 00 00", "01 FD 01 00 00 FD 00 00 00 00 F0 F0 00 00 00 00",
                "01 FD 01 00 00 FE 00 00 00 40 F0 F0 00 00 00 00"}},
        Golden{"ImplicitSetNeedsExistingVariable",
               "X = 5\nX = 5\nX = X + 1",
               // The trial leaves X behind; an implicit SET has no operator slot.
               {"Linia 1 : BŁĄD 12 Nierozpoznana funkcja", "Linia 3 : BŁĄD 12 Nierozpoznana funkcja", kFail},
               {}},
        Golden{"LabelFirstJumpsToZero",
               "MAIN:\nSET OUT1 = 1\nJUMP MAIN",
               {Summary(2, 0, 1), kOk},
               {"01 00 01 00 00 FE 00 00 80 3F F0 F0 00 00 00 00", "09 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"}},
        Golden{"ForwardJumpAndLabelIndex",
               "JUMP DALEJ\nSET OUT1 = 1\n// skok\nDALEJ:\nEND",
               {Summary(3, 0, 1), kOk},
               {"09 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "01 00 01 00 00 FE 00 00 80 3F F0 F0 00 00 00 00",
                "0C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"}},
        Golden{"LabelAtEndReportedFirstWithoutMark",
               "SET OUT1 = 1\nKONIEC:\n",
               {"Linia 2 : BŁĄD 21 Etykieta nie może kończyć programu", kFail},
               {}},
        Golden{"InterruptLabelMayEndProgram",
               "SET OUT1 = 1\nEND\nINT_IN1:",
               {Summary(3, 0, 1), kOk},
               {"01 00 01 00 00 FE 00 00 80 3F F0 F0 00 00 00 00", "0C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
                "0B 00 02 00 00 00 00 00 00 00 00 00 00 00 00 00"}},
        Golden{"HardInterruptVector",
               "END\nHARDINT_TICK_100MS:\nJUMP HARDINT_TICK_100MS",
               {Summary(3, 0, 1), kOk},
               {"0C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "0B 21 01 00 01 00 00 00 00 00 00 00 00 00 00 00",
                "09 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00"}},
        Golden{"ReturnInHardIntHandler",
               "END\nHARDINT_IN2:\nRETURN\nINT_IN3:\nRETURN\nHARDINT_IN4:\nJUMP HARDINT_IN4\nRETURN",
               {"Linia 3 : BŁĄD 54 Etykieta przerwania typu HARDINT_ nie może być zakończona komendą RETURN", kFail},
               {}},
        Golden{"UnknownInterruptSourceKeepsLaterLabelsRight",
               "END\nINT_IN99:\nSET OUT1 = 1\nPOTEM:\nJUMP POTEM",
               {"Linia 2 : BŁĄD 20 Zastrzeżona lub błędna nazwa etykiety", kFail},
               {"0C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "01 00 01 00 00 FE 00 00 80 3F F0 F0 00 00 00 00",
                "09 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00"}},
        Golden{"DuplicateLabel",
               "A:\nSET OUT1 = 1\nA:\nEND",
               {"Linia 1 : BŁĄD 22 Wielokrotne wystąpienie tej samej etykiety",
                "Linia 3 : BŁĄD 22 Wielokrotne wystąpienie tej samej etykiety", kFail},
               {}},
        Golden{
            "LabelErrors",
            "END:\n12:\nLOOP: SET X = 1\n#ON 5\nDELAY 0,5\nset OUT1 = 1",
            {"Linia 1 : BŁĄD 20 Zastrzeżona lub błędna nazwa etykiety",
             "Linia 2 : BŁĄD 19 Etykieta nie może być liczbą", "Linia 3 : BŁĄD 12 Nierozpoznana funkcja",
             "Linia 4 : BŁĄD 9 Błędna definicja (sprawdź czy nie zawiera nazw etykiet lub nazw i znaków zastrzeżonych)",
             "Linia 5 : BŁĄD 50 Użyty niewłaściwy separator dziesiętny (',' zamiast '.')",
             "Linia 6 : BŁĄD 12 Nierozpoznana funkcja", kFail},
            {}},
        Golden{"DefinitionSubstitutes",
               "#SPEED 200\nVABS SPEED",
               {Summary(1, 0, 0), kOk},
               {"65 06 01 FE 00 00 48 43 00 00 00 00 00 00 00 00"}},
        Golden{"MissingArgumentStoresNoRecord",
               "DELAY\nEND",
               {"Linia 1 : BŁĄD: Niezidentyfikowany błąd", kFail},
               {"0C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"}},
        Golden{"MessagesWithFixedTails",
               "SET X 5\nWAIT 1 ? 2\nSET IN1 = 1\nSET X = 16777216\nSET $Q1 = 1\nSET OUT249 = 1\nSET POS0 = 1\n"
               "SET SET = 1\nSET #A = 1\nMEM_SET(1, 0.5, 1)\nPULSE(IN1, 1)\nSET " +
                   std::string(41, 'L') + " = 1",
               {"Linia 1 : BŁĄD 28 Za mała lub za duza ilośc argumentów",
                "Linia 2 : BŁĄD 34 Niewłaściwy operator funkcji IF - powinien  być \"=\" lub \"<\" lub \">\" ",
                "Linia 3 : BŁĄD 44 Uzyta zmienna jest tylko do odczytu ",
                "Linia 4 : BŁĄD 31 Przekroczona wartość liczbowa. Maksymalna wartość to (+/-)16777216",
                "Linia 5 : BŁĄD 32 Błędny adres rejestru MODBUS", "Linia 6 : BŁĄD 26 Błędna komenda funkcji SET",
                "Linia 7 : BŁĄD 40 Nazwa zmiennej nie może być taka sama jak nazwa istniejącej pozycji",
                "Linia 8 : BŁĄD 16 Zarezerwowana nazwa dla zmiennej", "Linia 9 : BŁĄD 15 Niedozwolony znak w nazwie",
                "Linia 10 : BŁĄD 53 Argument nie może być wartością zmiennoprzecinkową",
                "Linia 11 : BŁĄD 56 Błędny pierwszy argument funkcji",
                "Linia 12 : BŁĄD 51 Przekroczona długość zmiennej", kFail},
               {}},
        Golden{"HexIndexWithoutValue",
               "SET OUT0x = 1\nWAIT AIN0x > 1\nOUT0x = 1\nSET OUT1 = IN0x\nSET OUT0X = 1\nEND",
               // No record for the unidentified lines and no variable "OUT0x";
               // "OUT0X" (capital X) is an ordinary new variable.
               {"Linia 1 : BŁĄD: Niezidentyfikowany błąd", "Linia 2 : BŁĄD: Niezidentyfikowany błąd",
                "Linia 3 : BŁĄD 12 Nierozpoznana funkcja", "Linia 4 : BŁĄD: Niezidentyfikowany błąd",
                "Linia 5 : UWAGA Ustawiono zmienną : \"OUT0X\"", kFail},
               {"01 FD 00 00 00 FE 00 00 80 3F F0 F0 00 00 00 00", "0C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"}},
        Golden{"SetWithoutEquals",
               "SET OUT1 + 1 2",
               {"Linia 1 : BŁĄD 33 Niewłaściwy operator funkcji SET - powinien  być \"=\" ", kFail},
               {}},
        Golden{"TrailingTextAndJump",
               "ENDIF 1\nJUMP NIGDZIE",
               {"Linia 1 : BŁĄD 14 Niezdefiniowane znaki za komendą",
                "Linia 2 : BŁĄD 25 Błędna lub nieistniejąca etykieta skoku",
                // the stray ENDIF still takes part in block linking
                "Linia 1 : BŁĄD 48 Błąd IF - ELSE - ENDIF", kFail},
               {}}),
    [](const ::testing::TestParamInfo<Golden>& info) { return std::string(info.param.name); });

// Block linking: record indexes written after the pass.
TEST(CompileBlocks, IfElseEndifLinks) {
  Compiler c;
  // The three leading SETs put IF at record 3, ELSE at 5 and ENDIF at 8.
  c.Run("SET OUT1 = 1\nSET OUT1 = 1\nSET OUT1 = 1\nIF IN1 = 1\nSET OUT1 = 0\nELSE\nSET OUT2 = 1\nSET OUT2 = 0\nENDIF");
  ASSERT_TRUE(c.outcome.ok);
  const auto r = c.Records();
  // The IF record ends with 08 00 05 00, which are the ENDIF index 8 and the ELSE index 5 as
  // two-byte values, low byte first. The ELSE points on to ENDIF 8, and the ENDIF record carries
  // no link.
  EXPECT_EQ(r[3], "02 02 01 00 00 00 3D FE 00 00 80 3F 08 00 05 00");
  EXPECT_EQ(r[5], "04 00 00 00 00 00 00 00 00 00 00 00 08 00 00 00");
  EXPECT_EQ(r[8], "03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

TEST(CompileBlocks, EndwhileRepeatsConditionAndPointsBack) {
  Compiler c;
  c.Run("SET A = 1\nSET OUT1 = 1\nWHILE A < 10\nSET A = A + 1\nSET OUT1 = 0\nSET OUT1 = 1\nENDWHILE");
  ASSERT_TRUE(c.outcome.ok);
  const auto r = c.Records();
  // WHILE at record 2 and ENDWHILE at record 6 carry the same condition bytes and differ in the
  // opcode and the link: WHILE holds 06 (forward to ENDWHILE), ENDWHILE holds 02 (back to WHILE).
  EXPECT_EQ(r[2], "05 FD 00 00 00 00 3C FE 00 00 20 41 06 00 00 00");
  EXPECT_EQ(r[6], "06 FD 00 00 00 00 3C FE 00 00 20 41 02 00 00 00");
}

TEST(CompileBlocks, SecondElseOfOuterIfAfterInnerBlockReplacesFirst) {
  Compiler c;
  // The outer IF has two ELSE lines with an inner IF block between them, and the run succeeds. Two
  // adjacent ELSE lines instead fail with error 48 in StructureTest.
  c.Run("IF IN1 = 1\nELSE\nIF IN2 = 1\nENDIF\nELSE\nENDIF");
  // Streams the first console line on failure, showing which error stopped the run.
  ASSERT_TRUE(c.outcome.ok) << (c.sink.console.empty() ? "" : c.sink.console[0]);
  const auto r = c.Records();
  EXPECT_EQ(r[0].substr(36), "05 00 04 00");  // ENDIF 5, ELSE 4
  EXPECT_EQ(r[1].substr(36), "00 00 00 00");  // the replaced ELSE is not linked
  EXPECT_EQ(r[4].substr(36), "05 00 00 00");
}

TEST(CompileBlocks, SwitchCaseChain) {
  Compiler c;
  c.Run("SWITCH IN1\nCASE 0\nSET OUT1 = 1\nCASE 1\nSET OUT1 = 0\nENDSWITCH");
  ASSERT_TRUE(c.outcome.ok);
  const auto r = c.Records();
  // Bytes 6 to 9 carry indexes. The SWITCH holds 01 00 05 00, its first CASE and its ENDSWITCH.
  // Each CASE holds the next CASE and then the ENDSWITCH: 03 and 05 for record 1, 05 and 05 for
  // the last CASE at record 3.
  EXPECT_EQ(r[0], "0E 02 01 00 00 00 01 00 05 00 00 00 00 00 00 00");
  EXPECT_EQ(r[1], "0F FE 00 00 00 00 03 00 05 00 00 00 00 00 00 00");
  EXPECT_EQ(r[3], "0F FE 00 00 80 3F 05 00 05 00 00 00 00 00 00 00");
  EXPECT_EQ(r[5], "10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

TEST(CompileBlocks, SwitchWithoutCaseAndUnclosedSwitch) {
  Compiler c;
  c.Run("SWITCH IN1\nENDSWITCH\nSWITCH IN2\nCASE 1\nEND");
  // An unclosed SWITCH is accepted here, while a SWITCH nested in another fails with error 52 in
  // StructureTest.
  ASSERT_TRUE(c.outcome.ok);
  const auto r = c.Records();
  // substr(18, 11) takes bytes 6 to 9, because each byte uses three characters. The SWITCH with no
  // CASE links both fields to its ENDSWITCH at 1. The unclosed SWITCH links only its CASE at 3 and
  // leaves zeros, and that CASE has no links.
  EXPECT_EQ(r[0].substr(18, 11), "01 00 01 00");
  EXPECT_EQ(r[2].substr(18, 11), "03 00 00 00");
  EXPECT_EQ(r[3].substr(18, 11), "00 00 00 00");
}

struct StructureCase {
  const char* program;
  std::vector<std::string> console;
};

// Prints the program text as the case description.
void PrintTo(const StructureCase& c, std::ostream* os) { *os << c.program; }

class StructureTest : public ::testing::TestWithParam<StructureCase> {};

TEST_P(StructureTest, ReportsAtTheRightLine) {
  Compiler c;
  c.Run(GetParam().program);
  EXPECT_EQ(c.sink.console, GetParam().console);
  // Every StructureCase must fail, whatever its console.
  EXPECT_FALSE(c.outcome.ok);
}

// Each console list holds only the structure errors and kFail, with no summary line.
INSTANTIATE_TEST_SUITE_P(
    Errors, StructureTest,
    ::testing::Values(
        StructureCase{"SET OUT1 = 1\nELSE\nENDIF", {"Linia 2 : BŁĄD 48 Błąd IF - ELSE - ENDIF", kFail}},
        StructureCase{"IF IN1 = 1\nELSE\nELSE\nENDIF", {"Linia 3 : BŁĄD 48 Błąd IF - ELSE - ENDIF", kFail}},
        StructureCase{"END\nENDIF", {"Linia 2 : BŁĄD 48 Błąd IF - ELSE - ENDIF", kFail}},
        StructureCase{"END\nENDWHILE", {"Linia 2 : BŁĄD 49 Nadmiarowy koniec warunku WHILE - ENDWHILE", kFail}},
        // Missing ends are reported at the last block command of the program.
        StructureCase{"IF IN1 = 1\nWHILE IN2 = 1\nENDWHILE\nEND",
                      {"Linia 3 : BŁĄD 46 Brak końca warunku IF - ENDIF", kFail}},
        StructureCase{"WHILE IN2 = 1\nIF IN1 = 1\nENDIF\nEND",
                      {"Linia 3 : BŁĄD 47 Brak końca warunku WHILE - ENDWHILE", kFail}},
        StructureCase{"SWITCH IN1\nCASE 1\nSWITCH IN2\nENDSWITCH\nENDSWITCH",
                      {"Linia 1 : BŁĄD 52 Błąd warunku SWITCH - ENDSWITCH", kFail}},
        // The switch pass runs even after the block pass failed.
        StructureCase{
            "ENDIF\nSWITCH IN1\nSWITCH IN2",
            {"Linia 1 : BŁĄD 48 Błąd IF - ELSE - ENDIF", "Linia 2 : BŁĄD 52 Błąd warunku SWITCH - ENDSWITCH", kFail}},
        // An unencodable IF stores no record; its missing ENDIF points past the
        // stored records and is shown at line 1.
        StructureCase{
            "END\nIF 1.2.3 = 1",
            {"Linia 2 : BŁĄD: Niezidentyfikowany błąd", "Linia 1 : BŁĄD 46 Brak końca warunku IF - ENDIF", kFail}}),
    ::ktr::test::PrintedName());

TEST(CompileRun, ErrorLinesAreMarkedButLabelAtEndIsNot) {
  Compiler c;
  c.Run("SET OUT1 = NIC\nIF IN1 = 1\nKONIEC:");
  // Error marks use 0-based line indexes, so the NIC line and the IF without ENDIF give 0 and 1.
  // The label ending the program (error 21) gets no mark, is reported first and is shown in Normal
  // style, which is the reason for the front() check.
  EXPECT_THAT(c.sink.errorMarks, ElementsAre(0, 1));
  // ClearMarks is called exactly once per run.
  EXPECT_EQ(c.sink.clears, 1);
  EXPECT_EQ(c.sink.styles.front(), ConsoleStyle::Normal);  // error 21
  EXPECT_EQ(c.sink.styles[1], ConsoleStyle::Error);
  EXPECT_EQ(c.sink.styles.back(), ConsoleStyle::Failure);
  // A failed run leaves the compiled flag and the checksum at zero.
  EXPECT_EQ(c.state->image.compiled, 0);
  EXPECT_EQ(c.state->image.checksum, 0);
}

TEST(CompileRun, InstructionLimitStopsTheLoop) {
  Compiler c;
  c.options.limits.instructions = 10;
  std::string program;
  for (int i = 0; i < 12; ++i) program += "SET OUT1 = 1\n";
  program += "SET OUT1 = NIC";
  c.Run(program);
  EXPECT_THAT(c.sink.console, ElementsAre("Linia 11 : BŁĄD 11 Przekroczony rozmiar programu (2000 linii)", kFail));
  // Only the ten records before the stop are stored.
  EXPECT_EQ(c.state->image.instructionCount, 10);
}

TEST(CompileRun, LimitsOutsideTheBufferAreCappedAndLargeVariableLimitHonoured) {
  Compiler c;
  // Sets the instruction and variable limits. The summary later shows commands capped at 2000,
  // while 200 variables is kept, so all 150 new variables fit.
  c.options.limits = CompileLimits{5000, 200};
  std::string program;
  for (int i = 0; i < 150; ++i) program += "SET V" + std::to_string(i) + " = 1\n";
  c.Run(program);
  EXPECT_TRUE(c.outcome.ok);
  // Index 150 comes after the 150 warning lines, one per new variable.
  EXPECT_EQ(c.sink.console[150], "Rozmiar programu: komendy 150/2000, zmienne 150/200, etykiety 0/128");
}

TEST(CompileRun, VariableLimitReached) {
  Compiler c;
  // With room for one variable, B is refused with error 30, whose text still says 128.
  c.options.limits.variables = 1;
  c.Run("SET A = 1\nSET B = 2");
  EXPECT_THAT(c.sink.console, ElementsAre("Linia 1 : UWAGA Ustawiono zmienną : \"A\"",
                                          "Linia 2 : BŁĄD 30 Przekroczona liczba zmiennych (Maks. 128)", kFail));
}

TEST(CompileRun, LabelsBeyond128AreRefused) {
  Compiler c;
  std::string program;
  for (int i = 0; i < 130; ++i) program += "L" + std::to_string(i) + ":\nSET OUT1 = 1\n";
  program += "JUMP L127";
  c.Run(program);
  EXPECT_THAT(c.sink.console, ElementsAre("Linia 257 : BŁĄD 23 Przekroczona liczba etykiet (Maks. 128)",
                                          "Linia 259 : BŁĄD 23 Przekroczona liczba etykiet (Maks. 128)", kFail));
  EXPECT_EQ(c.state->ctx.labels.count(), 128);
  // JUMP L127 still resolves: L127 precedes the 128th SET, record 127, and the JUMP stores 7F,
  // which is 127.
  EXPECT_EQ(c.Records().back(), "09 7F 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

TEST(CompileRun, SilentRunKeepsErrorsAndWarningsOnly) {
  Compiler c;
  // With verbose off, the warning for A stays, but the summary and success lines are dropped. The
  // second run shows that the failure line is dropped too and that the sink starts empty each run.
  c.options.verbose = false;
  c.Run("SET A = 1");
  EXPECT_THAT(c.sink.console, ElementsAre("Linia 1 : UWAGA Ustawiono zmienną : \"A\""));
  EXPECT_TRUE(c.outcome.ok);
  c.Run("SET A = NIC");
  EXPECT_THAT(c.sink.console, ElementsAre("Linia 1 : BŁĄD 17 Nierozpoznana zmienna"));
}

TEST(CompileRun, EnglishSummary) {
  Compiler c;
  c.options.language = Language::English;
  // The label counts toward labels, and only END counts as a command.
  c.Run("L:\nEND");
  EXPECT_THAT(c.sink.console, ElementsAre("Program size: commands 1/2000, variables 0/128, labels 1/128",
                                          "Compilation completed SUCCESSFULLY"));
}

TEST(CompileRun, EnglishErrorsWarningsAndFailure) {
  Compiler c;
  c.options.language = Language::English;
  c.Run("SET A = 1\nSET B = NIC\nIF A = 1\nEND");
  EXPECT_THAT(c.sink.console,
              ElementsAre("Line 1 : WARNING Variable set : \"A\"", "Line 2 : ERROR 17 Unknown variable",
                          "Line 3 : ERROR 46 IF without its end - ENDIF", "Compilation completed with ERRORS"));
}

TEST(CompileMessages, EveryErrorHasBothLanguages) {
  // Any code with a Polish text has an English one with the same number; the
  // rest fall back to the unidentified error in both.
  for (int code = 0; code < 0x80; ++code) {
    const std::string pl = CompileErrorMessage(code, Language::Polish);
    const std::string en = CompileErrorMessage(code, Language::English);
    if (pl == "BŁĄD: Niezidentyfikowany błąd") {
      EXPECT_EQ(en, "ERROR: Unidentified error") << code;
    } else {
      // A known code must open with its own number and a space; for example code 17 must begin
      // "BŁĄD 17 " in Polish and "ERROR 17 " in English.
      EXPECT_TRUE(pl.starts_with("BŁĄD " + std::to_string(code) + " ")) << pl;
      EXPECT_TRUE(en.starts_with("ERROR " + std::to_string(code) + " ")) << en;
      // More than 10 bytes means the English text goes beyond the bare "ERROR n " prefix for one-
      // and two-digit codes.
      EXPECT_GT(en.size(), 10u) << code;
    }
  }
}

TEST(CompileRun, NamesAreDecodedFromWindows1250) {
  Compiler c;
  // Resets the definitions with an empty set before the run, so that "#P" is the only definition
  // in play.
  c.state->ctx.definitions.Reset({});
  // "#P" defined as the single byte 0xB9 ("ą"), which becomes a variable name.
  c.Run("#P \xB9\nSET P = 1");
  ASSERT_FALSE(c.sink.console.empty());
  // The warning carries the variable name converted to UTF-8 for the console.
  EXPECT_EQ(c.sink.console[0], "Linia 2 : UWAGA Ustawiono zmienną : \"ą\"");
}

TEST(CompileRun, BreakpointMarkedOnlyAfterSuccessInRange) {
  struct Case {
    int line;
    bool marked;
  } cases[] = {{3, true}, {0, false}, {-1, false}, {65534, true}, {65535, false}};
  for (const Case& k : cases) {
    Compiler c;
    c.options.breakpointLine = k.line;
    c.Run("END");
    EXPECT_EQ(c.sink.breakpointMarks.size(), k.marked ? 1u : 0u) << k.line;
  }
  Compiler failing;
  failing.options.breakpointLine = 3;
  failing.Run("NIC");
  // A failing program gets no breakpoint mark even when the line is in range.
  EXPECT_TRUE(failing.sink.breakpointMarks.empty());
}

TEST(CompileRun, ChecksumAndRecordLineMap) {
  Compiler c;
  c.Run("// start\nSET OUT1 = 1\n\nEND");
  ASSERT_TRUE(c.outcome.ok);
  const auto& img = c.state->image;
  std::uint8_t bytes[32];
  // The checksum covers the stored records only, 16 bytes each, laid end to end: 32 bytes for
  // these two.
  std::copy(img.records[0].bytes.begin(), img.records[0].bytes.end(), bytes);
  std::copy(img.records[1].bytes.begin(), img.records[1].bytes.end(), bytes + 16);
  EXPECT_EQ(img.checksum, LinkChecksum(bytes, 32));
  EXPECT_EQ(c.outcome.checksum, img.checksum);
  EXPECT_EQ(c.state->lineMap.recordToLine[0], 1);
  EXPECT_EQ(c.state->lineMap.recordToLine[1], 3);
  EXPECT_EQ(c.state->lineMap.lineToRecord[1], 0);
  EXPECT_EQ(c.state->lineMap.lineToRecord[3], 1);
  EXPECT_EQ(c.state->lineMap.lineToRecord[0], -1);
  EXPECT_EQ(img.summaryInstructions, 2);

  // Reuses the same Compiler. With no records the checksum is 0xFFFF, and record 0 left by the
  // previous run is zeroed.
  c.Run("");
  EXPECT_TRUE(c.outcome.ok);
  EXPECT_EQ(c.state->image.checksum, 0xFFFF);
  EXPECT_EQ(c.state->image.instructionCount, 0);
  EXPECT_EQ(c.Records().size(), 0u);
  EXPECT_EQ(test::Hex(c.state->image.records[0]), "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

TEST(CompileRun, PositionBlockRefreshedEvenWhenCompileFails) {
  Compiler c;
  int calls = 0;
  // The callback may write into the block; setting the count byte to 1 makes PositionCount report
  // 1.
  c.options.refreshPositionBlock = [&](PositionBlockBytes& block) {
    ++calls;
    block[kPositionCountAt] = 1;
  };
  // The callback runs once even though this program fails.
  c.Run("NIC");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(c.state->image.PositionCount(), 1);
}

// The compiled file is handed to whoever runs the compiler; the run never
// writes a file itself.
struct HandedOver {
  int calls = 0;
  std::vector<std::uint8_t> bytes;
  std::optional<std::string> answer;  // what the writer reports
  // Installs a writer that counts its calls, copies the bytes and returns answer. Returning
  // options allows chaining, as in file.Into(c.options).language = lang. The lambda captures this,
  // so the HandedOver must outlive every run that uses it.
  CompileOptions& Into(CompileOptions& options) {
    options.writeCompiledFile = [this](std::span<const std::uint8_t> b) {
      ++calls;
      bytes.assign(b.begin(), b.end());
      return answer;
    };
    return options;
  }
};

TEST(CompiledFile, HandedOverWholeAfterASuccessfulRun) {
  Compiler c;
  HandedOver file;
  file.Into(c.options);
  c.options.refreshPositionBlock = [](PositionBlockBytes& block) {
    block[1] = 0x0F;
    block[kPositionCountAt] = 1;
    block[4089] = 0x5A;
  };
  c.Run("SET OUT1 = 1\nDELAY 0.5\nEND");
  ASSERT_TRUE(c.outcome.fileWritten);
  ASSERT_EQ(file.calls, 1);
  const auto& bytes = file.bytes;
  // The layout follows from the checks. Records start at 0, 16 bytes each, with END as record 2 at
  // offset 32. Zeros run up to 32000, where the instruction count 3 sits, followed by the checksum
  // at 32002, low byte first. The position block starts at 32004, so block[1] lands at 32005, the
  // count byte at 36090 and block[4089] at 36093, which makes 36094 bytes.
  ASSERT_EQ(bytes.size(), 36094u);
  EXPECT_EQ(bytes[0], 0x01);
  EXPECT_EQ(bytes[32], 0x0C);
  for (std::size_t i = 48; i < 32000; ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(bytes[32000], 3);
  EXPECT_EQ(bytes[32001], 0);
  EXPECT_EQ(bytes[32002] | (bytes[32003] << 8), c.state->image.checksum);
  EXPECT_EQ(bytes[32005], 0x0F);
  EXPECT_EQ(bytes[36090], 1);
  EXPECT_EQ(bytes[36093], 0x5A);
  EXPECT_EQ(c.sink.console.back(), kOk);
}

TEST(CompiledFile, NotHandedOverAfterAFailedRunNorDueWithoutAWriter) {
  Compiler c;
  // Without a writer, a successful run reports no file written and an empty fileError.
  c.Run("END");
  EXPECT_TRUE(c.outcome.ok);
  EXPECT_FALSE(c.outcome.fileWritten);
  EXPECT_EQ(c.outcome.fileError, "");

  HandedOver file;
  file.Into(c.options);
  // A failed run never calls the writer.
  c.Run("NIC");
  EXPECT_FALSE(c.outcome.ok);
  EXPECT_EQ(file.calls, 0);
  EXPECT_FALSE(c.outcome.fileWritten);
}

// A compiled file the writer could not store is no success: its error closes
// the run in place of the success line, in verbose and quiet runs alike.
TEST(CompiledFile, WriterErrorClosesTheRunWithoutTheSuccessLine) {
  // For each language, the writer's error text is printed with that language's error prefix in
  // Failure style, while outcome.ok stays true.
  for (const auto& [lang, prefix] : {std::pair{Language::Polish, "BŁĄD: "}, std::pair{Language::English, "ERROR: "}}) {
    Compiler c;
    HandedOver file;
    file.answer = "Nie można zapisać pliku /p/PROG1.voz: Permission denied";
    file.Into(c.options).language = lang;
    c.Run("SET OUT1 = 1\nEND");
    EXPECT_TRUE(c.outcome.ok);
    EXPECT_FALSE(c.outcome.fileWritten);
    EXPECT_EQ(c.outcome.fileError, *file.answer);
    const std::string line = prefix + *file.answer;
    // The verbose console holds only the summary and the writer error; the success line is
    // replaced.
    EXPECT_EQ(c.sink.console.size(), 2u);
    EXPECT_EQ(c.sink.console.back(), line);
    EXPECT_EQ(c.sink.styles.back(), ConsoleStyle::Failure);

    // Quiet runs drop the summary, but the writer error remains as the only line.
    c.options.verbose = false;
    c.Run("END");
    EXPECT_THAT(c.sink.console, ElementsAre(line));
  }
}

TEST(CompiledFileName, ReplacesLastThreeCharacters) {
  // A path ending in a three-letter extension keeps its stem, so PROG1.prg becomes PROG1.voz;
  // "/a/b/ab", whose last part has no dot, gets ".voz" appended.
  EXPECT_EQ(CompiledFileName("/a/PROG1.prg"), "/a/PROG1.voz");
  EXPECT_EQ(CompiledFileName("robot.txt"), "robot.voz");
  EXPECT_EQ(CompiledFileName("/a/b/ab"), "/a/b/ab.voz");
}

}  // namespace
}  // namespace ktr
