// Search and replace over editor lines.

#include "workbench/text_search.h"

#include <gtest/gtest.h>

#include <optional>

#include "util/language.h"

namespace ktr {
namespace {

const std::vector<std::string> kText{"SET pos = 1", "// Pozycja", "SET POS = Pos + 1", "żółw ŻÓŁW"};

TEST(FindForward, CaseBlindFromTheCaret) {
  SearchOptions o;
  // Default options ignore case and match inside words. A match that starts exactly at the caret
  // is found.
  auto m = FindForward(kText, "pos", TextPos{0, 0}, o);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->start, (TextPos{0, 4}));
  m = FindForward(kText, "pos", TextPos{0, 5}, o);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->start, (TextPos{2, 4}));
}

TEST(FindForward, Options) {
  // The aggregate sets case sensitivity first and whole word second.
  SearchOptions cs{true, false};
  auto m = FindForward(kText, "POS", TextPos{0, 0}, cs);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->start, (TextPos{2, 4}));
  SearchOptions whole{false, true};
  // Whole word rejects POS inside POSX and XPOS but accepts it between spaces.
  EXPECT_FALSE(FindForward({"POSX", "XPOS"}, "pos", TextPos{0, 0}, whole));
  EXPECT_TRUE(FindForward({"POSX", "a POS b"}, "pos", TextPos{0, 0}, whole));
  EXPECT_FALSE(FindForward(kText, "nic", TextPos{0, 0}, SearchOptions{}));
  // An empty pattern finds nothing rather than matching at the caret.
  EXPECT_FALSE(FindForward(kText, "", TextPos{0, 0}, SearchOptions{}));
}

TEST(FindForward, PolishLettersFoldAndOffsetsAreBytes) {
  auto m = FindForward(kText, "ŻÓŁW", TextPos{0, 0}, SearchOptions{});
  ASSERT_TRUE(m);
  EXPECT_EQ(m->start, (TextPos{3, 0}));
  EXPECT_EQ(m->length, 7);  // ż ó ł are two bytes each
  m = FindForward(kText, "żółw", TextPos{3, 1}, SearchOptions{});
  ASSERT_TRUE(m);
  // Starting at byte 1 skips the first word. The second word begins at byte 8 because the first
  // takes 7 bytes, followed by a space.
  EXPECT_EQ(m->start, (TextPos{3, 8}));
}

TEST(ReplaceAll, CountsAndStaysInTheRange) {
  std::vector<std::string> t = kText;
  EXPECT_EQ(ReplaceAllInRange(t, "pos", "X", TextPos{0, 0}, TextPos{3, 100}, SearchOptions{}), 3);
  EXPECT_EQ(t[0], "SET X = 1");
  EXPECT_EQ(t[2], "SET X = X + 1");
  std::vector<std::string> u = kText;
  // Only the selection: line 2 up to before "Pos".
  EXPECT_EQ(ReplaceAllInRange(u, "pos", "position", TextPos{2, 0}, TextPos{2, 10}, SearchOptions{}), 1);
  // Pos starts at column 10, the range end, so it is left unchanged.
  EXPECT_EQ(u[2], "SET position = Pos + 1");
  EXPECT_EQ(u[0], "SET pos = 1");
  // A replacement that contains the searched text does not loop.
  std::vector<std::string> v{"aa"};
  // Replaced text is not searched again, so each of the two a becomes aa.
  EXPECT_EQ(ReplaceAllInRange(v, "a", "aa", TextPos{0, 0}, TextPos{0, 2}, SearchOptions{}), 2);
  EXPECT_EQ(v[0], "aaaa");
}

// The find bar marks every match and counts them; Enter and Shift+Enter go
// round the text from the caret.
TEST(FindAll, EveryMatchInOrderAndTheNextOneFromTheCaretWrapsAround) {
  const std::vector<TextMatch> all = FindAll(kText, "pos", {});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].start, (TextPos{0, 4}));
  EXPECT_EQ(all[1].start, (TextPos{2, 4}));
  EXPECT_EQ(all[2].start, (TextPos{2, 10}));
  EXPECT_EQ(FindAll(kText, "pos", {true, false}).size(), 1u);
  EXPECT_EQ(FindAll(kText, "żółw", {}).size(), 2u);
  // Matches never overlap.
  EXPECT_EQ(FindAll({"aaaa"}, "aa", {}).size(), 2u);
  EXPECT_TRUE(FindAll(kText, "", {}).empty());

  // from is the caret, forward the direction, and atFromToo whether a match starting exactly at
  // from may be chosen. expected is an index into all.
  struct Case {
    TextPos from;
    bool forward;
    bool atFromToo;
    std::optional<std::size_t> expected;
  } cases[] = {
      {{0, 0}, true, false, 0},   {{0, 4}, true, true, 0},
      {{0, 4}, true, false, 1},   {{2, 10}, true, false, 0},  // past the last: round to the first
      {{2, 10}, false, false, 1}, {{0, 4}, false, false, 2},  // before the first: round to the last
      {{1, 0}, false, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextMatch(all, c.from, c.forward, c.atFromToo), c.expected)
        << c.from.line << ":" << c.from.column << (c.forward ? " forward" : " back");
  // With no matches the result is nullopt whatever the direction.
  EXPECT_EQ(NextMatch({}, TextPos{0, 0}, true, true), std::nullopt);
}

TEST(SearchTexts, BoxesInBothLanguages) {
  // The language is global state, so each message below depends on the most recent
  // SetCurrentLanguage call.
  SetCurrentLanguage(Language::Polish);
  EXPECT_EQ(NotFoundText("ABC"), "Szukany tekst ''ABC'' nie został znaleziony");
  EXPECT_EQ(ReplacedCountText(3), "Ok. Ilość zamian: 3");
  SetCurrentLanguage(Language::English);
  EXPECT_EQ(ReplacedCountText(1), "Ok. Number of replacements: 1");
  // The current match number comes first, then the total. A total of zero gives the no-results
  // text.
  EXPECT_EQ(MatchCountText(3, 12), "3 of 12");
  EXPECT_EQ(MatchCountText(0, 0), "No results");
  SetCurrentLanguage(Language::Polish);
  EXPECT_EQ(MatchCountText(3, 12), "3 z 12");
  EXPECT_EQ(MatchCountText(0, 0), "Brak wyników");
}

TEST(WordAt, AroundTheCaret) {
  // A caret at column 6 is inside VMAX, and at column 8 it is right after VMAX and still counts.
  // At column 9, on the equals sign, no word touches the caret.
  EXPECT_EQ(WordAt("SET VMAX = 10", 6), "VMAX");
  EXPECT_EQ(WordAt("SET VMAX = 10", 8), "VMAX");
  EXPECT_EQ(WordAt("SET VMAX = 10", 9), "");
  EXPECT_EQ(WordAt("", 0), "");
}

}  // namespace
}  // namespace ktr
