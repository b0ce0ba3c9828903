// Search and replace over editor lines.

#include "workbench/text_search.h"

#include <gtest/gtest.h>

#include "util/language.h"

namespace ktr {
namespace {

const std::vector<std::string> kText{"SET pos = 1", "// Pozycja", "SET POS = Pos + 1", "żółw ŻÓŁW"};

TEST(FindForward, CaseBlindFromTheCaret) {
  SearchOptions o;
  auto m = FindForward(kText, "pos", TextPos{0, 0}, o);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->start, (TextPos{0, 4}));
  m = FindForward(kText, "pos", TextPos{0, 5}, o);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->start, (TextPos{2, 4}));
}

TEST(FindForward, Options) {
  SearchOptions cs{true, false};
  auto m = FindForward(kText, "POS", TextPos{0, 0}, cs);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->start, (TextPos{2, 4}));
  SearchOptions whole{false, true};
  EXPECT_FALSE(FindForward({"POSX", "XPOS"}, "pos", TextPos{0, 0}, whole));
  EXPECT_TRUE(FindForward({"POSX", "a POS b"}, "pos", TextPos{0, 0}, whole));
  EXPECT_FALSE(FindForward(kText, "nic", TextPos{0, 0}, SearchOptions{}));
  EXPECT_FALSE(FindForward(kText, "", TextPos{0, 0}, SearchOptions{}));
}

TEST(FindForward, PolishLettersFoldAndOffsetsAreBytes) {
  auto m = FindForward(kText, "ŻÓŁW", TextPos{0, 0}, SearchOptions{});
  ASSERT_TRUE(m);
  EXPECT_EQ(m->start, (TextPos{3, 0}));
  EXPECT_EQ(m->length, 7);  // ż ó ł are two bytes each
  m = FindForward(kText, "żółw", TextPos{3, 1}, SearchOptions{});
  ASSERT_TRUE(m);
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
  EXPECT_EQ(u[2], "SET position = Pos + 1");
  EXPECT_EQ(u[0], "SET pos = 1");
  // A replacement that contains the searched text does not loop.
  std::vector<std::string> v{"aa"};
  EXPECT_EQ(ReplaceAllInRange(v, "a", "aa", TextPos{0, 0}, TextPos{0, 2}, SearchOptions{}), 2);
  EXPECT_EQ(v[0], "aaaa");
}

TEST(SearchTexts, BoxesInBothLanguages) {
  SetCurrentLanguage(Language::Polish);
  EXPECT_EQ(NotFoundText("ABC"), "Szukany tekst ''ABC'' nie został znaleziony");
  EXPECT_EQ(ReplacedCountText(3), "Ok. Ilość zamian: 3");
  SetCurrentLanguage(Language::English);
  EXPECT_EQ(ReplacedCountText(1), "Ok. Number of replacements: 1");
  SetCurrentLanguage(Language::Polish);
}

TEST(WordAt, AroundTheCaret) {
  EXPECT_EQ(WordAt("SET VMAX = 10", 6), "VMAX");
  EXPECT_EQ(WordAt("SET VMAX = 10", 8), "VMAX");
  EXPECT_EQ(WordAt("SET VMAX = 10", 9), "");
  EXPECT_EQ(WordAt("", 0), "");
}

}  // namespace
}  // namespace ktr
