/*
 * Checks the snippet layer of the program editor: each menu entry, filled in through
 * SnippetValues, must expand to exact program lines via SnippetLines. The menu must list its
 * entries in a fixed order with Polish and English captions. InsertSnippet must place lines above
 * a given line or append them. The file also checks how operand dialogs turn a kind, register
 * choice and index into text through OperandText and RegisterListNames, and that ProgramLabels
 * picks label names out of program text. Each table-driven test uses SCOPED_TRACE so that a
 * failing row names its entry.
 */
#include "workbench/snippets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "workbench/lines_document.h"

namespace ktr {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using testing::LinesDocument;

// Expected middle line of every IF snippet, so the IFIN and IFVAR rows and the insertion test all
// compare against one copy of the text.
const std::string kIfComment = "// Dodaj tutaj komendy, ktore maja być wykonane, gdy warunek spelniony";
// Middle line of the LABEL snippet when labelFunction is set, placed between the label line and
// RETURN.
const std::string kFunctionComment = "// Dodaj tutaj komendy, ktore maja być wykonane w funkcji";

// One row of the expansion table: the menu name to look up, an optional change to a default
// SnippetValues, and the exact lines expected. A null fill leaves the defaults as they are.
struct SnippetCase {
  const char* menuName;
  std::function<void(SnippetValues&)> fill;
  std::vector<std::string> expected;
};

TEST(SnippetLinesTest, EveryEntryWritesItsLines) {
  const std::vector<SnippetCase> cases = {
      {"ENABLE", [](SnippetValues& v) { v.enableOn = true; }, {"SET MOT = ON"}},
      {"ENABLE", [](SnippetValues& v) { v.enableOn = false; }, {"SET MOT = OFF"}},
      {"RAMP", [](SnippetValues& v) { v.velAcc = "250"; }, {"SET ACC = 250"}},
      {"RAMP",
       [](SnippetValues& v) {
         // positionRamp switches RAMP to the three position-ramp fields. velAcc is set to 9 here
         // so the expected output proves it is ignored in that mode.
         v.positionRamp = true;
         v.velAcc = "9";
         v.posAcc = "100";
         v.posDec = "200";
         v.posVMax = "50";
       },
       {"SET ACC = 100", "SET DEC = 200", "SET VMAX = 50"}},
      {"SETVEL", [](SnippetValues& v) { v.arg = "12.5"; }, {"VABS 12.5"}},
      {"SETVEL",
       [](SnippetValues& v) {
         // absolute defaults to true (the row above gives VABS), so clearing it switches the
         // command to VREL. The argument $R4 is passed through unchanged.
         v.absolute = false;
         v.arg = "$R4";
       },
       {"VREL $R4"}},
      {"SETPOS", [](SnippetValues& v) { v.arg = "100"; }, {"PABS 100"}},
      {"SETPOS",
       [](SnippetValues& v) {
         // A negative relative target keeps its sign as typed, so -3 gives PREL -3.
         v.absolute = false;
         v.arg = "-3";
       },
       {"PREL -3"}},
      {"HOME", [](SnippetValues& v) { v.arg = "2.5"; }, {"HOME -2.5"}},
      {"HOME",
       [](SnippetValues& v) {
         // homeLeft defaults to true and prefixes a minus sign (the row above gives HOME -2.5);
         // clearing it keeps the value as typed.
         v.homeLeft = false;
         v.arg = "2.5";
       },
       {"HOME 2.5"}},
      {"BRAKE", {}, {"BRAKE "}},
      {"STOP", {}, {"STOP "}},
      {"WAITPOS", {}, {"WAITPOS "}},
      {"ZEROPOS", {}, {"SET POS = 0"}},
      {"DELAY", [](SnippetValues& v) { v.arg = "0.5"; }, {"DELAY 0.5"}},
      // Fields are not trimmed or checked: an empty field leaves the blank.
      {"DELAY", [](SnippetValues& v) { v.arg = ""; }, {"DELAY "}},
      {"DELAY", [](SnippetValues& v) { v.arg = "$I10"; }, {"DELAY $I10"}},
      {"SETOUT",
       [](SnippetValues& v) {
         // The default output is OUT1 switched ON, as the SETOUT row with no fill shows; here both
         // are overridden.
         v.output = "OUT8";
         v.outputOn = false;
       },
       {"SET OUT8 = OFF"}},
      {"SETOUT", {}, {"SET OUT1 = ON"}},
      {"SETREG",
       [](SnippetValues& v) {
         v.first = "TIM4";
         v.second = "$D12";
       },
       {"SET TIM4 = $D12"}},
      {"IFIN",
       [](SnippetValues& v) {
         // IF snippets expand to three lines: the condition, the placeholder comment and ENDIF.
         v.input = "IN3";
         v.inputOn = false;
       },
       {"IF IN3 = OFF", kIfComment, "ENDIF"}},
      {"IFVAR",
       [](SnippetValues& v) {
         v.first = "VACT";
         // condition is an index into the operator list checked in
         // ConditionItemsGiveTheirOperators: 1 gives >, and 4 in the next row gives <=.
         v.condition = 1;
         v.second = "100";
       },
       {"IF VACT > 100", kIfComment, "ENDIF"}},
      {"IFVAR",
       [](SnippetValues& v) {
         v.first = "IN2";
         v.condition = 4;
         // The right-hand operand may be a variable name, and it is copied as typed.
         v.second = "LICZNIK";
       },
       {"IF IN2 <= LICZNIK", kIfComment, "ENDIF"}},
      {"LABEL", [](SnippetValues& v) { v.arg = "MAIN"; }, {"MAIN:"}},
      {"LABEL",
       [](SnippetValues& v) {
         v.arg = "MAIN";
         // labelFunction turns the bare label into a function body closed by RETURN.
         v.labelFunction = true;
       },
       {"MAIN:", kFunctionComment, "RETURN"}},
      {"JUMP", [](SnippetValues& v) { v.jumpLabel = "PETLA"; }, {"JUMP PETLA"}},
      {"JUMP", [](SnippetValues& v) { v.jumpLabel = ""; }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.menuName);
    const SnippetMenuEntry* entry = FindSnippetMenuEntry(c.menuName);
    // ASSERT_NE inside the loop stops the whole test at the first unknown menu name, before that
    // row is expanded.
    ASSERT_NE(entry, nullptr);
    // Each row starts from default SnippetValues, so settings from earlier rows cannot leak into
    // later ones.
    SnippetValues values;
    if (c.fill) c.fill(values);
    EXPECT_THAT(SnippetLines(entry->item, values), ElementsAreArray(c.expected));
  }
}

TEST(SnippetLinesTest, ConditionItemsGiveTheirOperators) {
  EXPECT_EQ(ConditionOperator(0), "=");
  EXPECT_EQ(ConditionOperator(1), ">");
  EXPECT_EQ(ConditionOperator(2), "<");
  EXPECT_EQ(ConditionOperator(3), ">=");
  EXPECT_EQ(ConditionOperator(4), "<=");
  // Indices outside 0..4, whether negative or too large, fall back to the equality operator.
  EXPECT_EQ(ConditionOperator(-1), "=");
  EXPECT_EQ(ConditionOperator(5), "=");
}

// Expected menu row: the lookup name, both captions, whether a separator comes before it, and
// whether choosing it opens a dialog. Rows with dialog false (BRAKE, STOP, WAITPOS, ZEROPOS)
// expand to fixed text.
struct MenuRow {
  const char* name;
  const char* pl;
  const char* en;
  bool separatorBefore;
  bool dialog;
};

TEST(SnippetMenuTest, EntriesInMenuOrderWithTheirCaptions) {
  const std::vector<MenuRow> expected = {
      {"ENABLE", "Wyjście ENABLE", "Output ENABLE", true, true},
      {"RAMP", "Parametry rampy", "Ramp parameters", false, true},
      {"SETVEL", "Prędkość zadana", "Setpoint velocity", false, true},
      {"SETPOS", "Pozycja zadana", "Setpoint position", false, true},
      {"HOME", "Bazowanie", "Homing", false, true},
      {"BRAKE", "Hamuj", "Brake", false, false},
      {"STOP", "Stop", "Stop", false, false},
      {"WAITPOS", "Czekaj na pozycję", "Wait for position", false, false},
      {"ZEROPOS", "Zeruj pozycję", "Reset position", false, false},
      {"DELAY", "Czekaj [s]", "Wait [s]", true, true},
      {"SETOUT", "Ustaw wyjście (OUTX)", "Set output (OUTX)", false, true},
      {"SETREG", "Ustaw rejestr (SET A = B)", "Set register (SET A = B)", false, true},
      {"IFIN", "Sprawdź wejście (INX)", "Check input (INX)", false, true},
      {"IFVAR", "Sprawdź rejestr (IF A>B)", "Check register (IF A>B)", false, true},
      {"LABEL", "Dodaj etykietę", "Add label", false, true},
      {"JUMP", "Skocz do etykiety", "Jump to label", false, true},
  };
  const auto& menu = SnippetMenu();
  // The size is checked first so the indexed loop cannot read past either vector.
  ASSERT_EQ(menu.size(), expected.size());
  for (std::size_t i = 0; i < menu.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(menu[i].name, expected[i].name);
    EXPECT_EQ(menu[i].captionPl, expected[i].pl);
    EXPECT_EQ(menu[i].captionEn, expected[i].en);
    EXPECT_EQ(menu[i].separatorBefore, expected[i].separatorBefore);
    EXPECT_EQ(menu[i].needsDialog, expected[i].dialog);
    // Pointer equality requires the lookup to return the address of the very element held in
    // SnippetMenu's container.
    EXPECT_EQ(FindSnippetMenuEntry(expected[i].name), &menu[i]);
  }
  // An unknown name and a name that differs only in case both give nullptr, so lookup is exact and
  // case sensitive.
  EXPECT_EQ(FindSnippetMenuEntry("LineCUT"), nullptr);
  EXPECT_EQ(FindSnippetMenuEntry("enable"), nullptr);
}

TEST(InsertSnippetTest, LinesGoAboveTheCaretLineInOrder) {
  std::vector<std::string> text;
  for (int i = 0; i < 10; ++i) text.push_back("L" + std::to_string(i));
  LinesDocument doc(text, 5);
  SnippetValues v;
  v.input = "IN3";
  v.inputOn = false;
  InsertSnippet(doc, doc.CaretLine(), SnippetLines(SnippetItem::IfIn, v));
  ASSERT_EQ(doc.lines.size(), 13u);
  EXPECT_EQ(doc.lines[4], "L4");
  EXPECT_EQ(doc.lines[5], "IF IN3 = OFF");
  EXPECT_EQ(doc.lines[6], kIfComment);
  EXPECT_EQ(doc.lines[7], "ENDIF");
  EXPECT_EQ(doc.lines[8], "L5");
  EXPECT_EQ(doc.lines[12], "L9");
}

TEST(InsertSnippetTest, AtOrPastTheEndAppends) {
  LinesDocument empty({}, 0);
  // In an empty document, position 0 equals the size, so the lines are appended.
  InsertSnippet(empty, 0, {"BRAKE "});
  EXPECT_THAT(empty.lines, ElementsAre("BRAKE "));

  LinesDocument doc({"A", "B"}, 2);
  InsertSnippet(doc, 2, {"X", "Y"});
  EXPECT_THAT(doc.lines, ElementsAre("A", "B", "X", "Y"));
  // A position past the end appends, while the negative position below inserts at the front.
  InsertSnippet(doc, 99, {"Z"});
  EXPECT_THAT(doc.lines, ElementsAre("A", "B", "X", "Y", "Z"));
  InsertSnippet(doc, -3, {"0"});
  EXPECT_THAT(doc.lines, ElementsAre("0", "A", "B", "X", "Y", "Z"));
}

TEST(InsertSnippetTest, NothingToInsertLeavesTheText) {
  LinesDocument doc({"A"}, 0);
  // JUMP with an empty label expands to no lines, and inserting an empty list leaves the document
  // unchanged.
  InsertSnippet(doc, 0, SnippetLines(SnippetItem::Jump, SnippetValues{}));
  EXPECT_THAT(doc.lines, ElementsAre("A"));
}

// ---------------------------------------------------------------- operands

TEST(OperandTextTest, Cases) {
  // The variable names follow the built-in registers, so pos gives each name's index in that
  // combined list, which is the form the group's register index takes.
  const auto names = RegisterListNames({"LICZNIK", "X2"});
  auto pos = [&](std::string_view name) { return int(std::find(names.begin(), names.end(), name) - names.begin()); };
  struct Case {
    OperandGroupValues group;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{OperandKind::Number, "100", ModbusType::Int, "OUT", 0, "3"}, "100"},
      {{OperandKind::Number, "", ModbusType::Int, "OUT", 0, "3"}, ""},
      {{OperandKind::Modbus, "12", ModbusType::Dint, "", -1, "1"}, "$D12"},
      {{OperandKind::Modbus, "100", ModbusType::Real, "", -1, "1"}, "$R100"},
      {{OperandKind::Modbus, "7", ModbusType::Int, "", -1, "1"}, "$I7"},
      {{OperandKind::Register, "0", ModbusType::Int, "TIM", pos("TIM"), "4"}, "TIM4"},
      {{OperandKind::Register, "0", ModbusType::Int, "IN", pos("IN"), "2"}, "IN2"},
      {{OperandKind::Register, "0", ModbusType::Int, "AIN", pos("AIN"), "2"}, "AIN2"},
      // Registers without an index and variables ignore the index combo.
      {{OperandKind::Register, "0", ModbusType::Int, "POS", pos("POS"), "5"}, "POS"},
      {{OperandKind::Register, "0", ModbusType::Int, "VACT", pos("VACT"), "2"}, "VACT"},
      {{OperandKind::Register, "0", ModbusType::Int, "LICZNIK", pos("LICZNIK"), "2"}, "LICZNIK"},
      {{OperandKind::Register, "0", ModbusType::Int, "", -1, "2"}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(OperandText(c.group), c.expected) << c.expected;
}

TEST(OperandTextTest, RegisterListHoldsRegistersThenVariables) {
  const auto names = RegisterListNames({"LICZNIK", "X2"});
  // The 31 built-in registers (indices 0..30) followed by the two variables give 33 names.
  ASSERT_EQ(names.size(), 33u);
  EXPECT_EQ(names[0], "OUT");
  EXPECT_EQ(names[27], "TIM");
  EXPECT_EQ(names[30], "MEM_RETENT_CTRL");
  EXPECT_EQ(names[31], "LICZNIK");
  EXPECT_EQ(names[32], "X2");
  // Indexed registers of the table: OUT, IN, AIN, CFGINT_IN, CFGINT_USER_REG, TIM, TIMA, TIMB.
  std::vector<int> indexed;
  // Scanning up to 39 shows that the variables at 31 and 32, and indices past the list's end,
  // report no index.
  for (int i = 0; i < 40; ++i)
    if (RegisterListIndexed(i)) indexed.push_back(i);
  EXPECT_THAT(indexed, ElementsAre(0, 2, 4, 21, 26, 27, 28, 29));
  EXPECT_FALSE(RegisterListIndexed(-1));
  EXPECT_THAT(IndexComboItems(),
              ElementsAre("1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"));
}

TEST(ProgramLabelsTest, LabelsInProgramOrder) {
  // A label line yields its name without the colon, while a comment line ending in a colon is
  // skipped. Names come in program order.
  EXPECT_THAT(ProgramLabels({"MAIN:", "VABS 10", "// KOMENTARZ:", "PETLA:", "JUMP MAIN", "INT_IN1:", "RETURN"}),
              ElementsAre("MAIN", "PETLA", "INT_IN1"));
  EXPECT_THAT(ProgramLabels({"VABS 10", "END"}), IsEmpty());
  EXPECT_THAT(ProgramLabels({}), IsEmpty());
}

}  // namespace
}  // namespace ktr
