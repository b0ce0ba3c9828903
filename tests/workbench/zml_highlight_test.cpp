// ZML colouring classes against the table of the editor's classes, and the
// fold structure of the block commands.

#include "workbench/zml_highlight.h"

#include <gtest/gtest.h>

#include <string>

namespace ktr {
namespace {

using S = ZmlStyle;

// The style of the byte at `at` (Default when no run covers it).
S StyleAt(const std::vector<StyleRun>& runs, int at) {
  // Runs are scanned in order and the first whose half-open range [start, start + length) holds
  // the byte wins.
  for (const StyleRun& r : runs)
    if (at >= r.start && at < r.start + r.length) return r.style;
  return S::Default;
}

// Each call starts outside a block comment and throws away the carried flag, so only single-line
// behaviour is tested through this helper.
std::vector<StyleRun> Line(const std::string& text) {
  bool comment = false;
  return HighlightZmlLine(text, comment);
}

TEST(ZmlWords, EveryWordOfTheTableHasItsClass) {
  struct Group {
    S style;
    std::vector<std::string> words;
  } groups[] = {
      {S::Keyword,
       {"END", "PROGEND", "PROGRESET", "DELAY", "SET", "WAIT", "IF", "ELSE", "ENDIF", "WHILE", "ENDWHILE", "RETURN",
        "WAITPOS", "JUMP", "SWITCH", "CASE", "ENDSWITCH", "PULSE"}},
      {S::Motion,
       {"MOVEPTP", "MOVETOCIRC", "MOVELIN", "MOVELIN_REL", "MOVETOWERLIN", "MOVETOWERLIN_REL", "DOCIRC", "PABS", "PREL",
        "VABS", "VREL", "HOME", "BRAKE", "STOP"}},
      {S::Function, {"sin", "cos", "tg", "ctg", "asin", "acos", "sqrt", "min", "max", "MEM_COPY", "MEM_SET"}},
      {S::Register,
       {"IN1",
        "IN16",
        "OUT2",
        "TIM3",
        "TIMA10",
        "TIMB1",
        "CFGINT_IN4",
        "AIN1",
        "INPUTS",
        "OUTPUTS",
        "MOT",
        "VACT",
        "VMAX",
        "ACC",
        "DEC",
        "POS",
        "LIML",
        "LIMR",
        "POWER",
        "POWRED",
        "POSGEN",
        "XERROR",
        "VERROR",
        "STATUS",
        "ENC",
        "XENC",
        "CFGINT_MODBUS",
        "CFGINT_TICK",
        "CFGINT_TICK_100MS",
        "CFGINT_TICK_1000MS",
        "MEM_RETENT_CTRL"}},
      {S::OnConstant,
       {"XYO_LEFT",  "XYO_RIGHT",        "XYO_AUTO", "OPEN",         "CLOSE",    "ON",          "HIGH",
        "M_DISABLE", "M_ENABLE",         "M_SPEED",  "M_POS_SEARCH", "M_POS_OK", "M_POS_ERROR", "M_HOMING",
        "M_FAULT",   "M_POS_CORRECTION", "RIS",      "FALL",         "RIS_FALL", "MEM_READ",    "MEM_SAVE"}},
      {S::OffConstant, {"OFF", "LOW", "MEM_RESET"}},
  };
  // Every word in every group must map to exactly its group's style.
  for (const Group& g : groups)
    for (const std::string& w : g.words) EXPECT_EQ(ClassifyZmlWord(w), g.style) << w;
  // Case-sensitive, whole words, index digits as the registers take them.
  for (const char* w : {"set", "Set", "SETX", "IN", "IN123", "AIN12", "OUT", "SIN", "VMAX2", "ONN", "x"})
    EXPECT_EQ(ClassifyZmlWord(w), S::Default) << w;
}

// Byte positions in the text: 0 is "SET", 4 is "OUT2", 11 is "ON", 16 to 21 span "12.5e3", 25 is
// the "s" of "sin" and 29 is X.
TEST(ZmlLine, WordsNumbersAndOperatorsInALine) {
  const std::string text = "SET OUT2 = ON + 12.5e3 * sin(X)";
  const auto runs = Line(text);
  EXPECT_EQ(StyleAt(runs, 0), S::Keyword);
  EXPECT_EQ(StyleAt(runs, 4), S::Register);
  EXPECT_EQ(StyleAt(runs, 9), S::Default);  // "="
  EXPECT_EQ(StyleAt(runs, 11), S::OnConstant);
  EXPECT_EQ(StyleAt(runs, 16), S::Number);
  EXPECT_EQ(StyleAt(runs, 21), S::Number);  // the exponent's digits
  EXPECT_EQ(StyleAt(runs, 25), S::Function);
  EXPECT_EQ(StyleAt(runs, 29), S::Default);  // X
}

TEST(ZmlLine, NumberForms) {
  // Each literal must form a single Number run of exactly its own length, so the L and f suffixes,
  // the 0x prefix, the decimal point and a signed exponent all belong to the number.
  for (const char* n : {"12", "12e3", "12L", "5f", "0x1F", "0x10L", "1.5", "2.5E-3"}) {
    const auto runs = Line(std::string("SET A = ") + n);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().style, S::Number) << n;
    EXPECT_EQ(runs.back().length, int(std::string(n).size())) << n;
  }
  // Byte 8 is the first digit of "12abc"; digits followed by letters are not coloured as a number.
  EXPECT_EQ(StyleAt(Line("SET A = 12abc"), 8), S::Default);
  EXPECT_EQ(StyleAt(Line("SET A1 = 0"), 5), S::Default);  // the digit of a name
}

TEST(ZmlLine, CommentsDefinitionsLabelsModbusPositions) {
  auto runs = Line("SET A = 1 // SET B");
  // "//" starts at byte 10 and "B" is at byte 17, so the comment runs to the end of the line and
  // the "SET" after it is not a keyword.
  EXPECT_EQ(StyleAt(runs, 10), S::Comment);
  EXPECT_EQ(StyleAt(runs, 17), S::Comment);
  runs = Line("   #MAXV 100 // x");
  // A definition line, with its leading spaces and its trailing comment, becomes one Definition
  // run over all 17 bytes.
  EXPECT_EQ(runs, (std::vector<StyleRun>{{0, 17, S::Definition}}));
  runs = Line("START:");
  EXPECT_EQ(runs, (std::vector<StyleRun>{{0, 6, S::Label}}));
  runs = Line("INT_IN1:  ");
  // Trailing spaces after the colon still leave the line a label.
  EXPECT_EQ(runs.front().style, S::Label);
  runs = Line("SET A = $R100 + $I123456");
  // Byte 8 is the "$" and byte 12 is the last digit of "$R100", so the marker, the letter and the
  // digits share one style.
  EXPECT_EQ(StyleAt(runs, 8), S::ModbusRegister);
  EXPECT_EQ(StyleAt(runs, 12), S::ModbusRegister);
  EXPECT_EQ(StyleAt(runs, 16), S::ModbusRegister);
  EXPECT_EQ(StyleAt(runs, 22), S::ModbusRegister);       // five digits: $I12345
  EXPECT_EQ(StyleAt(runs, 23), S::Number);               // the sixth is no longer part of it
  EXPECT_EQ(StyleAt(Line("SET A=$R1"), 6), S::Default);  // no white space before "$"
  runs = Line("MOVEPTP @P_1 @X");
  // Byte 8 is "@", byte 11 is the digit after the underscore and byte 13 is the second "@", so
  // underscores and digits stay part of a position name.
  EXPECT_EQ(StyleAt(runs, 8), S::Position);
  EXPECT_EQ(StyleAt(runs, 11), S::Position);
  EXPECT_EQ(StyleAt(runs, 13), S::Position);
}

TEST(ZmlLine, BlockCommentsCarryAcrossLines) {
  bool comment = false;
  // The flag passed by reference carries an open block comment to the next line, so lines must be
  // highlighted in order with the same flag.
  auto runs = HighlightZmlLine("SET A = 1 /* start", comment);
  EXPECT_TRUE(comment);
  EXPECT_EQ(StyleAt(runs, 0), S::Keyword);
  EXPECT_EQ(StyleAt(runs, 12), S::Comment);
  runs = HighlightZmlLine("SET B = 2", comment);
  // A line wholly inside the comment becomes a single Comment run, and no keyword inside it is
  // coloured.
  EXPECT_EQ(runs, (std::vector<StyleRun>{{0, 9, S::Comment}}));
  runs = HighlightZmlLine("end */ SET C", comment);
  EXPECT_FALSE(comment);
  EXPECT_EQ(StyleAt(runs, 3), S::Comment);
  EXPECT_EQ(StyleAt(runs, 7), S::Keyword);
  // A label-like or definition-like line inside a comment stays a comment.
  comment = true;
  runs = HighlightZmlLine("#X 1", comment);
  EXPECT_EQ(runs.front().style, S::Comment);
}

TEST(ZmlLine, LongLinesStayUncoloured) {
  std::string text = "SET A = 1 /*";
  text.resize(kMaxColouredLineLength + 1, ' ');
  bool comment = false;
  EXPECT_TRUE(HighlightZmlLine(text, comment).empty());
  EXPECT_FALSE(comment);
  text.resize(kMaxColouredLineLength);
  // At exactly the limit the line is still coloured, so the limit itself is allowed.
  EXPECT_FALSE(HighlightZmlLine(text, comment).empty());
}

TEST(ZmlFold, BlocksNestAndElseSplits) {
  const std::vector<std::string> program{
      "IF IN1 = ON",        // 0 header, level 0
      "  WHILE A > 0",      // 1 header, level 1
      "    SET A = A - 1",  // 2 level 2
      "  ENDWHILE",         // 3 level 2
      "ELSE",               // 4 header, level 0
      "  /* IF",            // 5 comment: no fold
      "  ENDIF */",         // 6 still comment
      "  SWITCH A",         // 7 header, level 1
      "  ENDSWITCH",        // 8 level 2
      "ENDIF",              // 9 level 1
      "END",                // 10 level 0
  };
  // The expected levels: an opener reports the depth before it and raises it, a closer keeps the
  // inner level and then lowers the depth, and ELSE appears at its IF's level as a new header
  // without changing the depth.
  const FoldLine expected[] = {{0, true},  {1, true}, {2, false}, {2, false}, {0, true}, {1, false},
                               {1, false}, {1, true}, {2, false}, {1, false}, {0, false}};
  int depth = 0;
  bool comment = false;
  for (std::size_t i = 0; i < program.size(); ++i) {
    // Depth and the comment flag are both carried by reference, so the lines must be folded in
    // order with the same two variables.
    const FoldLine f = FoldZmlLine(program[i], depth, comment);
    EXPECT_EQ(f.level, expected[i].level) << i;
    EXPECT_EQ(f.header, expected[i].header) << i;
  }
  // Every opener in the program is closed, so the depth returns to zero.
  EXPECT_EQ(depth, 0);
  // A stray closer never takes the depth below zero.
  depth = 0;
  FoldZmlLine("ENDIF", depth, comment);
  EXPECT_EQ(depth, 0);
}

}  // namespace
}  // namespace ktr
