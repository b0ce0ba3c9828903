/*
 * Exercises LspText, the server's copy of a document kept as lines. It checks how text splits on
 * every kind of line end, how LSP ranges apply incremental edits, and how UTF-16 character columns
 * from the client map to byte offsets in UTF-8 lines. It also checks word and prefix lookup at a
 * caret.
 */
#include "lsp/lsp_text.h"

#include <gtest/gtest.h>

namespace ktr {
namespace {

TEST(LspText, LineEndsOfEveryKindSplit) {
  LspText t("A\r\nB\nC\rD");
  EXPECT_EQ(t.lines(), (std::vector<std::string>{"A", "B", "C", "D"}));
  // Empty text is one empty line, and a trailing line end adds an empty last line.
  EXPECT_EQ(LspText("").lines(), std::vector<std::string>{""});
  EXPECT_EQ(LspText("A\n").lines(), (std::vector<std::string>{"A", ""}));
}

TEST(LspText, IncrementalEditsLandWhereTheClientMadeThem) {
  struct Case {
    const char* name;
    TextRange range;
    const char* insert;
    const char* expect;
  } cases[] = {
      {"insert inside a line", {{1, 4}, {1, 4}}, "X = ", "SET A = 1\nSET X = B = 2\nEND"},
      {"replace across lines", {{0, 4}, {1, 5}}, "Q", "SET Q = 2\nEND"},
      {"delete a whole line", {{1, 0}, {2, 0}}, "", "SET A = 1\nEND"},
      {"insert new lines", {{2, 0}, {2, 0}}, "L:\r\nJUMP L\n", "SET A = 1\nSET B = 2\nL:\nJUMP L\nEND"},
      {"past the end is clamped", {{9, 9}, {9, 9}}, "\nX", "SET A = 1\nSET B = 2\nEND\nX"},
      {"past a line end is clamped", {{0, 99}, {1, 0}}, " ", "SET A = 1 SET B = 2\nEND"},
  };
  // Each case edits a fresh copy of the same three lines. Positions past a line or past the text
  // are clamped, not rejected, and an inserted CRLF comes back as LF from Joined.
  for (const Case& c : cases) {
    LspText t("SET A = 1\nSET B = 2\nEND");
    t.Replace(c.range, c.insert);
    EXPECT_EQ(t.Joined(), c.expect) << c.name;
  }
}

TEST(LspText, ColumnsCountUtf16Units) {
  // "ż" is 2 bytes and one unit, "😀" 4 bytes and two units.
  const std::string line = "// ż😀X";
  // Column 4 falls just after ż (three units, then one for ż), which is byte 5. Column 6 falls
  // after the emoji's two units, at byte 9. Columns past the end clamp to the line's length.
  EXPECT_EQ(LspText::ByteColumn(line, 4), 5u);
  EXPECT_EQ(LspText::ByteColumn(line, 6), 9u);
  EXPECT_EQ(LspText::Utf16Column(line, 9), 6);
  EXPECT_EQ(LspText::ByteColumn(line, 100), line.size());
  LspText t(line);
  t.Replace({{0, 6}, {0, 7}}, "Y");
  EXPECT_EQ(t.Joined(), "// ż😀Y");
}

TEST(LspText, WordAndPrefixUnderTheCaret) {
  const LspText t("SET $R100 = OUT5 + #SPEED");
  TextRange r;
  EXPECT_EQ(t.WordAt({0, 6}, &r), "$R100");
  EXPECT_EQ(r.start.character, 4);
  EXPECT_EQ(r.end.character, 9);
  EXPECT_EQ(t.WordAt({0, 16}), "OUT5");  // right after the word
  EXPECT_EQ(t.WordAt({0, 21}), "#SPEED");
  EXPECT_EQ(t.WordAt({0, 10}), "");
  // PrefixAt returns only the part of the word left of the caret, so character 14 inside OUT5
  // gives OU, and a lone $ counts as a prefix.
  EXPECT_EQ(t.PrefixAt({0, 14}), "OU");
  EXPECT_EQ(t.PrefixAt({0, 5}), "$");
  EXPECT_EQ(t.WordAt({3, 0}), "");
}

}  // namespace
}  // namespace ktr
