// The editor's small state machines: status field timing, console collapse,
// hints slide, error walk, line tools, compile start lines, limits.

#include "workbench/editor_aids.h"

#include <gtest/gtest.h>

#include "util/language.h"
#include "workbench/editor_session.h"

namespace ktr {
namespace {

TEST(StatusField, ShowsForItsTicksThenFallsBack) {
  StatusField f;
  EXPECT_EQ(f.view().text, "...");
  const Rgb yellow{255, 255, 0};
  f.Show("Zapisano", yellow, 2);
  // The colour at once, the text with the next tick.
  EXPECT_EQ(f.view().background, yellow);
  EXPECT_EQ(f.view().text, "...");
  f.Tick();
  EXPECT_EQ(f.view().text, "Zapisano");
  f.Tick();
  EXPECT_EQ(f.view().text, "Zapisano");
  f.Tick();
  EXPECT_EQ(f.view().text, "...");
  EXPECT_FALSE(f.view().background);
}

TEST(StatusField, MinusOneKeepsTheMessage) {
  StatusField f;
  f.Show("Otwarto", std::nullopt, -1);
  for (int i = 0; i < 10000; ++i) f.Tick();
  EXPECT_EQ(f.view().text, "Otwarto");
  f.Show("Inny", std::nullopt, 0);
  f.Tick();
  EXPECT_EQ(f.view().text, "...");
}

TEST(LinkField, OnlineAndOffline) {
  EXPECT_STREQ(LinkField(true).text, "Online");
  EXPECT_EQ(LinkField(true).background, (Rgb{0xAF, 0xD8, 0x87}));
  EXPECT_STREQ(LinkField(false).text, "Offline");
  EXPECT_EQ(LinkField(false).background, (Rgb{0xFD, 0x7C, 0x66}));
}

TEST(ConsolePanel, CollapseAndExpand) {
  SetCurrentLanguage(Language::Polish);
  ConsolePanel c(150);
  EXPECT_TRUE(c.textShown());
  EXPECT_EQ(c.ButtonCaption(), "Ukryj");
  c.Toggle();
  EXPECT_FALSE(c.textShown());
  EXPECT_FALSE(c.splitterEnabled());
  EXPECT_EQ(c.height(), 50);
  EXPECT_EQ(c.ButtonCaption(), "Pokaż");
  c.Toggle();
  EXPECT_TRUE(c.textShown());
  EXPECT_EQ(c.height(), 160);  // 150 remembered, but at least 160
  c.SetHeight(220);
  c.Toggle();
  c.Toggle();
  EXPECT_EQ(c.height(), 220);
  c.SetHeight(999);
  EXPECT_EQ(c.height(), 250);
}

TEST(ConsolePanel, StartedCollapsedAtFiftyExpandsTo160) {
  // A close with the console collapsed stores 50; the next start shows the text in 50 pixels.
  ConsolePanel c(50);
  EXPECT_TRUE(c.textShown());
  c.Toggle();
  c.Toggle();
  EXPECT_EQ(c.height(), 160);
}

TEST(HintsSlider, FourteenTicksEachWay) {
  HintsSlider s;
  s.Toggle();
  int ticks = 0;
  while (s.Tick()) ++ticks;
  ++ticks;
  EXPECT_EQ(ticks, 14);
  EXPECT_EQ(s.width(), 20);
  EXPECT_STREQ(s.image(), "IMG_SLIDE_RIGHT");
  s.Toggle();
  ticks = 0;
  while (s.Tick()) ++ticks;
  ++ticks;
  EXPECT_EQ(ticks, 14);
  EXPECT_EQ(s.width(), 300);
  EXPECT_STREQ(s.image(), "IMG_SLIDE_LEFT");
}

// The arrows walk from the caret and come round at the ends; one mark is
// reached from anywhere.
TEST(ErrorArrows, WalkFromTheCaretAndComeRound) {
  const std::vector<int> marks{4, 9, 15};
  EXPECT_EQ(NextMarkedLine(marks, 4), 9);
  EXPECT_EQ(NextMarkedLine(marks, 9), 15);
  EXPECT_EQ(NextMarkedLine(marks, 15), 4);
  EXPECT_EQ(NextMarkedLine(marks, 20), 4);
  EXPECT_EQ(PreviousMarkedLine(marks, 15), 9);
  EXPECT_EQ(PreviousMarkedLine(marks, 9), 4);
  EXPECT_EQ(PreviousMarkedLine(marks, 4), 15);
  EXPECT_EQ(NextMarkedLine(marks, 0), 4);
  EXPECT_EQ(PreviousMarkedLine(marks, 12), 9);
  EXPECT_EQ(NextMarkedLine({7}, 0), 7);
  EXPECT_EQ(NextMarkedLine({7}, 20), 7);
  EXPECT_EQ(PreviousMarkedLine({7}, 20), 7);
  EXPECT_EQ(PreviousMarkedLine({7}, 0), 7);
  EXPECT_EQ(NextMarkedLine({7}, 7), std::nullopt);
  EXPECT_EQ(NextMarkedLine({}, 0), std::nullopt);
  EXPECT_EQ(NextMarkedLine({15, 4, 9}, 5), 9) << "marks in any order";
}

TEST(LineTools, CutCopyPaste) {
  VectorProgramText doc({"A", "B", "C"});
  LineTools tools;
  // Paste before any cut or copy inserts an empty line.
  doc.SetCaretLine(1);
  tools.Paste(doc);
  EXPECT_EQ(doc.AllLines(), (std::vector<std::string>{"A", "", "B", "C"}));
  doc.SetCaretLine(2);
  tools.Cut(doc);
  EXPECT_EQ(tools.clipboard(), "B");
  EXPECT_EQ(doc.AllLines(), (std::vector<std::string>{"A", "", "C"}));
  doc.SetCaretLine(0);
  tools.Paste(doc);
  EXPECT_EQ(doc.AllLines(), (std::vector<std::string>{"B", "A", "", "C"}));
  // Copy on the last line and paste there duplicates it above.
  doc.SetCaretLine(3);
  tools.Copy(doc);
  tools.Paste(doc);
  EXPECT_EQ(doc.AllLines(), (std::vector<std::string>{"B", "A", "", "C", "C"}));
}

TEST(CompileLines, SeparatorAndStart) {
  SetCurrentLanguage(Language::Polish);
  EXPECT_EQ(CompileSeparatorLine(), std::string(52, '-'));
  EXPECT_EQ(CompileStartLine("05.03.2022", "14:02:11"), "Kompilacja: 05.03.2022 14:02:11");
}

TEST(CompileLimits, ReportedZeroMeansDefault) {
  EXPECT_EQ(LimitsFromIdentity(0, 0).instructions, 2000);
  EXPECT_EQ(LimitsFromIdentity(0, 0).variables, 128);
  EXPECT_EQ(LimitsFromIdentity(500, 64).instructions, 500);
  EXPECT_EQ(LimitsFromIdentity(500, 64).variables, 64);
}

}  // namespace
}  // namespace ktr
