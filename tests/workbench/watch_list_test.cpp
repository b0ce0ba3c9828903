// The watch list: names to table entries, the twelve-row rules, and the value
// texts per row.
#include "workbench/watch_list.h"

#include <gtest/gtest.h>

#include <limits>

#include "compiler/symbol_tables.h"
#include "workbench/line_trail.h"

namespace ktr {
namespace {

class WatchListTest : public ::testing::Test {
 protected:
  WatchListTest() {
    vars.Add("licznik");
    vars.Add("krok");
    vars.Add("suma");
  }
  VariableTable vars;
  WatchList list;
};

TEST_F(WatchListTest, IndexedRegisterRegisterAndVariableEntries) {
  list.Add("TIM3", vars);
  list.Add("POS", vars);
  list.Add("suma", vars);
  EXPECT_EQ(list.table()[0], (WatchEntry{0x6E, 3}));
  EXPECT_EQ(list.table()[1], (WatchEntry{0x09, 0}));
  EXPECT_EQ(list.table()[2], (WatchEntry{0xFD, 2}));
  EXPECT_EQ(list.rows(), (std::vector<std::string>{"TIM3", "POS", "suma"}));
}

TEST_F(WatchListTest, DuplicateChangesNothingAndThirteenthReplacesTwelfth) {
  for (int i = 1; i <= 12; ++i) list.Add("OUT" + std::to_string(i), vars);
  EXPECT_FALSE(list.Add("OUT3", vars));
  EXPECT_EQ(list.rows().size(), 12u);
  EXPECT_TRUE(list.Add("POS", vars));
  EXPECT_EQ(list.rows().size(), 12u);
  EXPECT_EQ(list.rows()[11], "POS");
  EXPECT_EQ(list.table()[11], (WatchEntry{0x09, 0}));
}

TEST_F(WatchListTest, NameWithoutEntryShowsDashAndRowsBelowKeepTheirOwnValues) {
  list.Add("POS", vars);
  list.Add("nieznana", vars);
  list.Add("krok", vars);
  EXPECT_EQ(list.entryOfRow(0), 0);
  EXPECT_EQ(list.entryOfRow(1), -1);
  EXPECT_EQ(list.entryOfRow(2), 1);
  WatchValues values{};
  values[0] = 12.5f;
  values[1] = 3.0f;
  EXPECT_EQ(list.ValueTexts(values, 2, '.'), (std::vector<std::string>{"12.50", "—", "3.00"}));
}

TEST_F(WatchListTest, RemoveMovesRowsUpAndRebuildsRemoveAllKeepsTheTable) {
  list.Add("POS", vars);
  list.Add("VACT", vars);
  list.Add("licznik", vars);
  list.Remove(0, vars);
  EXPECT_EQ(list.rows(), (std::vector<std::string>{"VACT", "licznik"}));
  EXPECT_EQ(list.table()[0], (WatchEntry{11, 0}));
  EXPECT_EQ(list.table()[1], (WatchEntry{0xFD, 0}));
  list.Remove(0, vars);
  EXPECT_FALSE(list.Remove(0, vars));  // the last row stays
  list.RemoveAll();
  EXPECT_EQ(list.rows(), std::vector<std::string>{""});
  EXPECT_EQ(list.table()[0], (WatchEntry{0xFD, 0}));  // until the next rebuild
}

TEST_F(WatchListTest, RebuildFollowsTheVariablesOfTheLastCompile) {
  list.Add("krok", vars);
  VariableTable other;
  other.Add("krok");
  list.Rebuild(other);
  EXPECT_EQ(list.table()[0], (WatchEntry{0xFD, 0}));
  list.Rebuild(VariableTable{});
  EXPECT_EQ(list.entryOfRow(0), -1);
}

TEST(FormatWatchValue, DecimalsSignificantDigitsAndSeparator) {
  EXPECT_EQ(FormatWatchValue(1.5f, 2, ','), "1,50");
  EXPECT_EQ(FormatWatchValue(1.5f, 0, '.'), "2");
  EXPECT_EQ(FormatWatchValue(-3.25f, 3, '.'), "-3.250");
  EXPECT_EQ(FormatWatchValue(123456.789f, 4, '.'), "123456.8000");
  EXPECT_EQ(FormatWatchValue(12345678.0f, 2, '.'), "1.234568E+07");
}

// A value that moves is marked for a while; a name's first value is not a
// change; after the run the last values stay, stale and unmarked, and follow
// their names when a row above them goes.
TEST(WatchDisplay, ChangedValuesAreMarkedForAWhileAndLastValuesStayStale) {
  WatchDisplay d;
  const std::vector<std::string> rows = {"A", "POS", ""};
  EXPECT_FALSE(d.HasValues());
  d.Update(rows, {"1", "10", ""}, {1.f, 10.f, {}}, 0);
  EXPECT_EQ(d.Cells(rows, 0), (std::vector<WatchCell>{{"1", false, false}, {"10", false, false}, {"", false, false}}));
  d.Update(rows, {"2", "10", ""}, {2.f, 10.f, {}}, 100'000);
  EXPECT_EQ(d.Cells(rows, 100'000)[0], (WatchCell{"2", true, false}));
  EXPECT_EQ(d.Cells(rows, 100'000)[1], (WatchCell{"10", false, false}));
  // The same value again keeps the mark until the hold is over.
  d.Update(rows, {"2", "10", ""}, {2.f, 10.f, {}}, 1'000'000);
  EXPECT_TRUE(d.Cells(rows, 1'000'000)[0].changed);
  EXPECT_TRUE(d.Cells(rows, 100'000 + WatchDisplay::kChangedHoldUs - 1)[0].changed);
  EXPECT_FALSE(d.Cells(rows, 100'000 + WatchDisplay::kChangedHoldUs)[0].changed);

  d.Update(rows, {"3", "10", ""}, {3.f, 10.f, {}}, 3'000'000);
  d.MarkStale();
  EXPECT_TRUE(d.HasValues());
  EXPECT_EQ(d.Cells(rows, 3'000'000),
            (std::vector<WatchCell>{{"3", false, true}, {"10", false, true}, {"", false, true}}));
  // A row removed while stopped: POS keeps its own last value.
  EXPECT_EQ(d.Cells({"POS"}, 3'000'000), (std::vector<WatchCell>{{"10", false, true}}));
  // A name added while stopped has no value yet.
  EXPECT_EQ(d.Cells({"POS", "B"}, 3'000'000)[1], (WatchCell{"", false, true}));
  // The next live reply: no longer stale.
  d.Update(rows, {"3", "11", ""}, {3.f, 11.f, {}}, 4'000'000);
  EXPECT_EQ(d.Cells(rows, 4'000'000)[1], (WatchCell{"11", true, false}));
  EXPECT_FALSE(d.Cells(rows, 4'000'000)[0].stale);
  // More decimals chosen: new texts, no change.
  d.Update(rows, {"3.00", "11.00", ""}, {3.f, 11.f, {}}, 9'000'000);
  EXPECT_EQ(d.Cells(rows, 9'000'000)[0], (WatchCell{"3.00", false, false}));
  // A value that is not a number stays unmarked while it stays so.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  d.Update(rows, {"nan", "11.00", ""}, {nan, 11.f, {}}, 20'000'000);
  d.Update(rows, {"nan", "11.00", ""}, {nan, 11.f, {}}, 30'000'000);
  EXPECT_FALSE(d.Cells(rows, 30'000'000)[0].changed);
}

TEST(LineTrail, KeepsTheLinesOfTheLastSecondMostRecentFirst) {
  LineTrail t;
  t.Visit(3, 0);
  t.Visit(4, 400'000);
  t.Visit(3, 800'000);
  t.Visit(7, 900'000);
  EXPECT_EQ(t.Lines(900'000), (std::vector<int>{7, 3, 4}));
  EXPECT_EQ(t.Lines(1'500'000), (std::vector<int>{7, 3}));
  EXPECT_TRUE(t.Lines(3'000'000).empty());
}

}  // namespace
}  // namespace ktr
