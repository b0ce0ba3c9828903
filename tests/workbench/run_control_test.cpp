// Run control: program state texts and colours, the controls per state, the
// execution line, the run commands and the breakpoint.
#include "workbench/run_control.h"

#include <gtest/gtest.h>

#include "compiler/compile_run.h"
#include "support/recording_link.h"
#include "util/le_bytes.h"

namespace ktr {
namespace {

StatusRecord Status(std::uint8_t state, std::uint16_t record = 0, std::uint16_t errorKind = 0,
                    std::uint8_t failing = 0) {
  StatusRecord s;
  s.raw[25] = state;
  WriteU16(&s.raw[27], record);
  WriteU16(&s.raw[23], errorKind);
  s.raw[26] = failing;
  return s;
}

class FakeRunView : public RunView {
 public:
  void ShowProgramStatus(const std::string& t, Rgb c) override {
    text = t;
    colour = c;
  }
  void ApplyControls(const RunControls& c) override {
    controls = c;
    ++applied;
  }
  void ClearExecutionLine() override {
    mark = -1;
    ++cleared;
  }
  void ShowExecutionLine(int line, const std::string& counter) override {
    mark = line;
    counterText = counter;
    ++moves;
  }
  void ShowWatchPanel(bool v) override { watchPanel = v; }
  int DocumentLineCount() const override { return lines; }

  std::string text;
  Rgb colour;
  RunControls controls;
  int applied = 0, cleared = 0, moves = 0;
  int mark = -1;
  std::string counterText;
  bool watchPanel = false;
  int lines = 100;
};

class RunControlTest : public ::testing::Test {
 protected:
  RunControlTest() {
    for (int r = 0; r < kMaxRecords; ++r) map.recordToLine[std::size_t(r)] = 2 * r + 1;
    map.lineToRecord.assign(60, -1);
    for (int r = 0; r < 30; ++r) map.lineToRecord[std::size_t(2 * r + 1)] = r;
  }
  test::RecordingLink link;
  RunControl rc{link};
  FakeRunView view;
  RecordLineMap map;
};

struct ErrorCase {
  std::uint16_t kind;
  std::uint8_t failing;
  const char* text;
};

class ProgramErrorTextTest : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(ProgramErrorTextTest, MatchesTheTable) {
  EXPECT_EQ(ProgramErrorText(GetParam().kind, GetParam().failing), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(
    Table, ProgramErrorTextTest,
    ::testing::Values(ErrorCase{0, 1, "Błąd programu: Komenda SET"}, ErrorCase{0, 12, "Błąd programu: Komenda JUMP"},
                      ErrorCase{0, 26, "Błąd programu: Komenda WAITPOS"},
                      ErrorCase{0, 249, "Błąd programu:  brak etykiety przerwania"},
                      ErrorCase{0, 250, "Błąd programu:  brak pozycji."},
                      ErrorCase{0, 251, "Błąd programu:  brak programu."}, ErrorCase{0, 252, "Błąd programu:  CRC"},
                      ErrorCase{0, 253, "Błąd programu:  niepoprawna komenda."},
                      ErrorCase{0, 254, "Błąd programu:  skok do nieistniejącej linii."},
                      ErrorCase{0, 0, "Błąd programu:  "}, ErrorCase{0, 27, "Błąd programu:  "},
                      ErrorCase{0, 100, "Błąd programu:  "}, ErrorCase{0, 255, "Błąd programu:  "},
                      ErrorCase{1, 12, "Błąd MODBUS: Błędna funkcja (kod 1)"},
                      ErrorCase{2, 0, "Błąd MODBUS: Nieistniejący rejestr (kod 2)"},
                      ErrorCase{3, 0, "Błąd MODBUS: Zakres wartości (kod 3)"},
                      ErrorCase{16, 0, "Błąd MODBUS: Brak odpowiedzi (TIMEOUT)"}, ErrorCase{5, 0, "Błąd MODBUS: "}));

TEST(RunControlsTable, EachStateSetsItsControls) {
  struct Row {
    RunPanelState s;
    RunControls c;
  };
  const Row rows[] = {
      {RunPanelState::Stopped, {true, false, false, false, false, false}},
      {RunPanelState::Running, {false, true, true, false, true, false}},
      {RunPanelState::Paused, {true, true, true, true, true, true}},
      {RunPanelState::Error, {true, true, false, false, true, true}},
      {RunPanelState::Offline, {false, false, false, false, false, false}},
  };
  for (const auto& r : rows) EXPECT_EQ(ControlsFor(r.s), r.c) << int(r.s);
}

TEST_F(RunControlTest, StatesShowTheirTextsAndColours) {
  rc.Tick(view, true, Status(1, 3), map);
  EXPECT_EQ(view.text, "Program uruchomiony");
  EXPECT_EQ(view.colour, (Rgb{0x9A, 0xCD, 0x32}));
  rc.Tick(view, true, Status(2, 3), map);
  EXPECT_EQ(view.text, "Program wstrzymany");
  EXPECT_EQ(view.colour, (Rgb{0xFF, 0xA5, 0x00}));
  rc.Tick(view, true, Status(3, 3, 0, 12), map);
  EXPECT_EQ(view.text, "Błąd programu: Komenda JUMP");
  EXPECT_EQ(view.colour, (Rgb{0xFF, 0, 0}));
  EXPECT_EQ(rc.panelState(), RunPanelState::Error);
  rc.Tick(view, true, Status(0), map);
  EXPECT_EQ(view.text, "Program wyłączony");
  EXPECT_EQ(view.colour, (Rgb{0xD3, 0xD3, 0xD3}));
  rc.Tick(view, false, Status(1), map);
  EXPECT_EQ(view.text, "Brak połączenia");
  EXPECT_EQ(view.colour, (Rgb{0xFD, 0x7C, 0x66}));
  EXPECT_EQ(rc.panelState(), RunPanelState::Offline);
  // An unknown state changes nothing.
  rc.Tick(view, true, Status(1), map);
  const std::string before = view.text;
  rc.Tick(view, true, Status(7), map);
  EXPECT_EQ(view.text, before);
  EXPECT_EQ(rc.panelState(), RunPanelState::Running);
}

TEST_F(RunControlTest, SameStateOnEveryTickAppliesTheControlsOnce) {
  for (int i = 0; i < 5; ++i) rc.Tick(view, true, Status(1, 2), map);
  EXPECT_EQ(view.applied, 1);
  EXPECT_TRUE(view.controls.editorReadOnly);
  // Stopped at first: the initial look stays until another state comes.
  RunControl fresh{link};
  FakeRunView v2;
  fresh.Tick(v2, true, Status(0), map);
  EXPECT_EQ(v2.applied, 0);
}

TEST_F(RunControlTest, ExecutionLineFollowsTheRecordAndMovesOnlyOnChange) {
  rc.Tick(view, true, Status(1, 4), map);
  EXPECT_EQ(view.mark, 9);
  EXPECT_EQ(view.counterText, "10");
  rc.Tick(view, true, Status(2, 4), map);
  EXPECT_EQ(view.moves, 1);
  rc.Tick(view, true, Status(2, 5), map);
  EXPECT_EQ(view.mark, 11);
  EXPECT_EQ(view.moves, 2);
  // Beyond the program memory or the document: not moved.
  rc.Tick(view, true, Status(1, 2000), map);
  view.lines = 11;
  rc.Tick(view, true, Status(1, 6), map);  // line 13
  EXPECT_EQ(view.mark, 11);
  EXPECT_EQ(view.moves, 2);
}

TEST_F(RunControlTest, StopClearsTheMarkAndTheNextRunMarksTheSameRecordAgain) {
  rc.Tick(view, true, Status(1, 4), map);
  rc.Tick(view, true, Status(0, 4), map);
  EXPECT_EQ(view.mark, -1);
  EXPECT_FALSE(view.controls.editorReadOnly);
  EXPECT_FALSE(view.watchPanel);
  rc.Tick(view, true, Status(1, 4), map);
  EXPECT_EQ(view.mark, 9);
  EXPECT_TRUE(view.watchPanel);
}

TEST_F(RunControlTest, StartSendsRunUnlessStartedByInput) {
  const auto box = rc.Start(2);
  ASSERT_TRUE(box);
  EXPECT_NE(box->find("Program uruchamiany tylko za pomocą wejścia IN1."), std::string::npos);
  EXPECT_TRUE(link.sent.empty());
  for (int mode : {0, 1}) {
    link.sent.clear();
    EXPECT_FALSE(rc.Start(mode));
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0].bytes, (std::vector<std::uint8_t>{190, 0, 0, 0, 0}));
    // A start that would run a finished program again goes out once.
    EXPECT_EQ(link.sent[0].kind, RequestKind::Once);
  }
}

TEST_F(RunControlTest, CommandsGoOutWithTheirModes) {
  rc.Pause(true);
  rc.Pause(false);
  rc.Stop();
  rc.StepForward();
  rc.StepBack();
  ASSERT_EQ(link.sent.size(), 5u);
  EXPECT_EQ(link.sent[0].bytes, (std::vector<std::uint8_t>{192, 1}));
  EXPECT_EQ(link.sent[1].bytes, (std::vector<std::uint8_t>{192, 0}));
  EXPECT_EQ(link.sent[2].bytes, (std::vector<std::uint8_t>{191}));
  EXPECT_EQ(link.sent[2].kind, RequestKind::Confirmed);
  EXPECT_EQ(link.sent[3].bytes, (std::vector<std::uint8_t>{193}));
  EXPECT_EQ(link.sent[3].kind, RequestKind::Unconfirmed);
  EXPECT_EQ(link.sent[4].bytes, (std::vector<std::uint8_t>{194}));
}

TEST_F(RunControlTest, BreakpointSendsTheRecordOfItsLine) {
  map.lineToRecord.assign(100, -1);
  map.lineToRecord[41] = 17;
  EXPECT_EQ(rc.SetBreakpoint(41, map), 17u);
  EXPECT_EQ(link.sent.back().bytes, (std::vector<std::uint8_t>{198, 17, 0, 0, 0}));
  EXPECT_EQ(rc.breakpointLine(), 41);
  rc.ClearBreakpoint();
  EXPECT_EQ(link.sent.back().bytes, (std::vector<std::uint8_t>{198, 0xFF, 0xFF, 0, 0}));
  EXPECT_EQ(rc.breakpointLine(), -1);
}

TEST_F(RunControlTest, BreakpointOnALineWithoutInstructionStopsAtTheNextOne) {
  EXPECT_EQ(rc.SetBreakpoint(4, map), 2u);  // line 5 holds record 2
  link.sent.clear();
  EXPECT_FALSE(rc.SetBreakpoint(10000, map));
  EXPECT_TRUE(link.sent.empty());
  EXPECT_EQ(rc.breakpointLine(), 10000);
}

// The editor keeps one compiler from run to run: after an edit and a
// recompile, the breakpoint goes to the record the new text gives its line.
TEST_F(RunControlTest, BreakpointAfterAnEditAndARecompileTakesTheNewRecord) {
  CompilerState state;
  NullCompileSink sink;
  CompileOptions options;
  ASSERT_TRUE(CompileProgram(state,
                             std::vector<std::string>{"SET OUT1 = 1", "SET OUT1 = 0", "SET OUT2 = 1", "SET OUT2 = 0",
                                                      "SET OUT3 = 1", "END"},
                             options, sink)
                  .ok);
  ASSERT_EQ(state.lineMap.lineToRecord[3], 3);
  // Two comment lines on top; line 3 (0-based) is now a comment before "SET OUT2 = 1".
  ASSERT_TRUE(CompileProgram(state,
                             std::vector<std::string>{"// a", "// b", "SET OUT1 = 1", "// marked", "SET OUT2 = 1",
                                                      "SET OUT2 = 0", "END"},
                             options, sink)
                  .ok);
  EXPECT_EQ(state.lineMap.lineToRecord[3], -1);
  EXPECT_EQ(state.lineMap.lineToRecord.size(), 7u);
  EXPECT_EQ(rc.SetBreakpoint(3, state.lineMap), 1u);
  EXPECT_EQ(link.sent.back().bytes, (std::vector<std::uint8_t>{198, 1, 0, 0, 0}));
  // A shorter text leaves no entry for the lines it no longer has.
  ASSERT_TRUE(CompileProgram(state, std::vector<std::string>{"END"}, options, sink).ok);
  EXPECT_EQ(BreakpointRecord(5, state.lineMap), std::nullopt);
}

// Another program's records say nothing of the editor's lines: without the
// map of the program the controller holds, no line is marked and the state
// text names the record; with the map back the line shows again.
TEST_F(RunControlTest, WithoutTheHeldProgramsMapTheStateNamesTheRecordAndNoLineIsMarked) {
  rc.Tick(view, true, Status(1, 4), map);
  ASSERT_EQ(view.mark, 9);
  rc.Tick(view, true, Status(1, 5), nullptr);
  EXPECT_EQ(view.mark, -1);
  EXPECT_EQ(view.text, "Program uruchomiony, rekord 5");
  rc.Tick(view, true, Status(2, 6), nullptr);
  EXPECT_EQ(view.text, "Program wstrzymany, rekord 6");
  EXPECT_EQ(view.moves, 1);
  EXPECT_EQ(rc.executionLine(), -1);
  rc.Tick(view, true, Status(2, 6), map);
  EXPECT_EQ(view.mark, 13);
  EXPECT_EQ(view.text, "Program wstrzymany");
  rc.Tick(view, true, Status(0, 6), nullptr);
  EXPECT_EQ(view.text, "Program wyłączony");
}

// The breakpoint counts as armed only once the controller answered it. It is
// sent again only when it changes or nobody knows what the controller holds:
// after a request that went unanswered, a new program or a lost link.
TEST_F(RunControlTest, BreakpointIsArmedOnlyOnceTheControllerAnswered) {
  const std::vector<std::uint8_t> record20{198, 20, 0, 0, 0};
  const std::vector<std::uint8_t> none{198, 0xFF, 0xFF, 0, 0};
  rc.SetBreakpointLine(41);  // line 41 holds record 20
  rc.Rearm(&map);
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent.back().bytes, record20);
  EXPECT_FALSE(rc.BreakpointArmed(&map));
  rc.Rearm(&map);
  EXPECT_EQ(link.sent.size(), 1u) << "on its way already";
  link.Answer({198});
  EXPECT_TRUE(rc.BreakpointArmed(&map));
  rc.Rearm(&map);
  EXPECT_EQ(link.sent.size(), 1u);

  // Without the map of the program the controller holds, it is told to hold none.
  rc.Rearm(nullptr);
  EXPECT_EQ(link.sent.back().bytes, none);
  link.Answer({198});
  EXPECT_FALSE(rc.BreakpointArmed(nullptr));
  EXPECT_FALSE(rc.BreakpointArmed(&map));

  rc.Rearm(&map);
  link.Complete(RequestOutcome::Result::NoReply);
  EXPECT_FALSE(rc.BreakpointArmed(&map));
  rc.Rearm(&map);
  link.Answer({198});
  ASSERT_TRUE(rc.BreakpointArmed(&map));

  // Another controller may answer after the link comes back.
  rc.LinkDown();
  EXPECT_FALSE(rc.BreakpointArmed(&map));
  const std::size_t before = link.sent.size();
  rc.Rearm(&map);
  ASSERT_EQ(link.sent.size(), before + 1);
  EXPECT_EQ(link.sent.back().bytes, record20);
  // A late answer from before a new program was sent arms nothing.
  rc.SetHeldProgram(HeldProgram{0x1234, 6});
  link.Answer({198});
  EXPECT_FALSE(rc.BreakpointArmed(&map));
}

// What the controller holds comes from the download header: its count and
// checksum, nothing more is read. An answer from before the link went down,
// or none at all, leaves it unknown.
TEST_F(RunControlTest, HeldProgramComesFromTheDownloadHeader) {
  bool learnt = false;
  rc.ReadHeldProgram([&] { learnt = true; });
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent.back().bytes, (std::vector<std::uint8_t>{200, 0}));
  link.Answer({200, 0xFF, 0xFF, 6, 0, 0x34, 0x12});
  EXPECT_TRUE(learnt);
  ASSERT_TRUE(rc.heldProgram());
  EXPECT_TRUE(rc.heldProgram()->Is(6, 0x1234));
  EXPECT_FALSE(rc.heldProgram()->Is(7, 0x1234));
  EXPECT_FALSE(rc.heldProgram()->Is(6, 0x1235));
  EXPECT_EQ(link.sent.size(), 1u) << "no record was asked for";

  rc.ReadHeldProgram();
  rc.LinkDown();
  link.Answer({200, 0xFF, 0xFF, 1, 0, 1, 0});
  EXPECT_FALSE(rc.heldProgram());

  learnt = false;
  rc.ReadHeldProgram([&] { learnt = true; });
  link.Complete(RequestOutcome::Result::NoReply);
  EXPECT_TRUE(learnt);
  EXPECT_FALSE(rc.heldProgram());
  // A start reply tells the checksum alone: any count goes with it.
  rc.SetHeldProgram(HeldProgram{0x1234, {}});
  EXPECT_TRUE(rc.heldProgram()->Is(9, 0x1234));
}

}  // namespace
}  // namespace ktr
