// Run control and the watch request of the virtual controller, driven with
// the codes the program window sends.

#include <gtest/gtest.h>

#include "sim/zml_program.h"

namespace ktr::test {
namespace {

// Watch kind used for program variables, indexed by the position Var returns.
constexpr std::uint8_t kVariable = 0xFD;

// Mixes the harness into the fixture, so each test gets a fresh controller and clock.
class RunControlTest : public ::testing::Test, public MachineHarness {
 protected:
  // ASSERT_TRUE returns only from this helper. A failing compile or upload is reported, with the
  // compiler's last console line, but the calling test carries on.
  void Load(const std::string& text) {
    program = CompileZml(text);
    ASSERT_TRUE(program.ok) << (program.console.empty() ? "" : program.console.back());
    ASSERT_TRUE(upload(program));
  }
  // at throws for a name the compiler did not list.
  int Var(const std::string& name) { return program.variables.at(name); }
  float Value(const std::string& name) { return watch({{kVariable, std::uint16_t(Var(name))}}).at(0); }
  CompiledProgram program;
};

// Record 1 increments N, record 2 waits 0.1 and record 3 jumps back. The label line makes no
// record.
const char* kCounter =
    "SET N = 0\n"  // 0
    "LOOP:\n"
    "SET N = N + 1\n"  // 1
    "DELAY 0.1\n"      // 2
    "JUMP LOOP\n";     // 3

// State 0 before the start and 1 while running. The start reply is the checksum the compile
// produced.
TEST_F(RunControlTest, StartRepliesWithTheHeldChecksumAndRunsOnSimulatedTime) {
  Load(kCounter);
  EXPECT_EQ(status().state, 0);
  EXPECT_EQ(start(), program.checksum);
  EXPECT_EQ(status().state, 1);
  // At 1050 ms the delay begun at 1000 ms still has 50 ms left, so the program is in record 2.
  run(1050);
  // N counts once per 100 ms: at 0, 100, ... 1000 ms.
  EXPECT_EQ(Value("N"), 11.0f);
  EXPECT_EQ(status().record, 2);  // sits in the DELAY
}

// Stopping freezes N. A later start clears it, so 5 ms after the restart record 1 has run once and
// N is 1.
TEST_F(RunControlTest, StopEndsTheProgramAndStartBeginsAgainWithClearedVariables) {
  Load(kCounter);
  start();
  run(505);
  stop();
  EXPECT_EQ(status().state, 0);
  const float atStop = Value("N");
  run(500);
  EXPECT_EQ(Value("N"), atStop);
  start();
  run(5);
  EXPECT_EQ(Value("N"), 1.0f);
}

// State 2 is paused. A second start resumes rather than restarts, so N grows from its paused
// value.
TEST_F(RunControlTest, PauseHoldsTheProgramAndStartResumesIt) {
  Load(kCounter);
  start();
  run(250);
  pause(false);
  EXPECT_EQ(status().state, 2);
  const float n = Value("N");
  run(1000);
  EXPECT_EQ(Value("N"), n);
  start();
  EXPECT_EQ(status().state, 1);
  run(300);
  EXPECT_GT(Value("N"), n);
}

TEST_F(RunControlTest, PauseWithStoppedTimersFreezesThemAndWithoutKeepsThemCounting) {
  Load("SET TIMA1 = 0\nWAIT IN5 = 1\nEND\n");
  start();
  run(100);
  pause(true);
  const float frozen = watch({{111, 1}}).at(0);
  run(500);
  EXPECT_EQ(watch({{111, 1}}).at(0), frozen);
  pause(false);  // the check box cleared while paused: the timers run again
  run(500);
  // pause(false) while paused only lets the timers run. The program stays paused, as the state
  // check shows.
  EXPECT_NEAR(watch({{111, 1}}).at(0), frozen + 50.0f, 1.0f);
  EXPECT_EQ(status().state, 2);
}

// The breakpoint pauses with record 2 pending. stepForward runs one record. stepBack only moves
// the position back, since D stays 0.
TEST_F(RunControlTest, BreakpointPausesBeforeItsRecordAndStepsMoveOneRecord) {
  Load(
      "SET A = 1\n"  // 0
      "SET B = 2\n"  // 1
      "SET C = 3\n"  // 2
      "SET D = 4\n"  // 3
      "END\n");      // 4
  breakpoint(2);
  start();
  run(10);
  EXPECT_EQ(status().state, 2);
  EXPECT_EQ(status().record, 2);
  EXPECT_EQ(Value("B"), 2.0f);
  EXPECT_EQ(Value("C"), 0.0f);  // the breakpoint's record has not run
  stepForward();
  EXPECT_EQ(status().record, 3);
  EXPECT_EQ(Value("C"), 3.0f);
  stepBack();
  EXPECT_EQ(status().record, 2);
  EXPECT_EQ(Value("D"), 0.0f);
  stepForward();
  // The first step reruns record 2 and the second runs record 3, leaving END pending.
  stepForward();
  EXPECT_EQ(Value("D"), 4.0f);
  EXPECT_EQ(status().record, 4);
  EXPECT_EQ(status().state, 2);
  start();  // resumes: END runs
  run(10);
  EXPECT_EQ(status().state, 0);
}

// The first run stops before record 2 with N still 0. A resume runs record 2 once, loops, and
// stops on it again with N at 1.
TEST_F(RunControlTest, ResumingFromTheBreakpointRunsItsRecordAndStopsThereAgainNextRound) {
  Load(
      "SET N = 0\n"      // 0
      "WHILE N < 3\n"    // 1
      "SET N = N + 1\n"  // 2
      "ENDWHILE\n"       // 3
      "END\n");          // 4
  breakpoint(2);
  start();
  run(10);
  EXPECT_EQ(Value("N"), 0.0f);
  start();
  run(10);
  EXPECT_EQ(status().state, 2);
  EXPECT_EQ(Value("N"), 1.0f);
  breakpoint(65535);  // cleared: the loop runs out
  start();
  run(10);
  EXPECT_EQ(status().state, 0);
  EXPECT_EQ(Value("N"), 3.0f);
}

// Step requests while stopped or running leave the record position unchanged.
TEST_F(RunControlTest, StepsAreIgnoredUnlessPaused) {
  Load(kCounter);
  stepForward();
  EXPECT_EQ(status().record, 0);
  EXPECT_EQ(status().state, 0);
  start();
  run(5);
  const auto at = status().record;
  stepBack();
  EXPECT_EQ(status().record, at);
}

// A step over a waiting DELAY finishes the wait at once instead of needing simulated time.
TEST_F(RunControlTest, StepOverADelayCompletesIt) {
  Load("DELAY 100\nSET X = 1\nEND\n");
  breakpoint(0);
  start();
  run(5);
  stepForward();
  EXPECT_EQ(status().record, 1);
  stepForward();
  EXPECT_EQ(Value("X"), 1.0f);
}

// Forcing 0x04 raises IN3 while paused. K stays 0 through 100 ms of pause and the handler runs
// once after the resume.
TEST_F(RunControlTest, AnInputEdgeWhilePausedIsServedAfterTheResume) {
  Load(
      "SET CFGINT_IN3 = RIS\n"
      "WAIT IN9 = 1\n"
      "INT_IN3:\n"
      "SET K = K + 1\n"
      "RETURN\n");
  start();
  run(10);
  pause(false);
  forceInputs(0x04);
  run(100);
  EXPECT_EQ(Value("K"), 0.0f);
  start();
  run(10);
  EXPECT_EQ(Value("K"), 1.0f);
}

// Values come back in the order asked. Variable index 127 reads 0 here, and the unknown index 500
// does not stop the program, which is still in state 1.
TEST_F(RunControlTest, WatchAnswersRegistersVariablesAndModbusRegistersInTableOrder) {
  Load("SET A = 2.5\nSET $I10 = -7\nSET OUT2 = 1\nSET POS = 40\nWAIT IN9 = 1\n");
  start();
  run(10);
  const auto v = watch({{kVariable, std::uint16_t(Var("A"))},
                        {0xFC, 10},
                        {0, 2},
                        {0, 1},
                        {9, 0},
                        {kVariable, 127},
                        {kVariable, 500},  // no such variable: 0, and the program runs on
                        {0, 0}});
  ASSERT_EQ(v.size(), 8u);
  EXPECT_EQ(v[0], 2.5f);
  EXPECT_EQ(v[1], -7.0f);
  EXPECT_EQ(v[2], 1.0f);
  EXPECT_EQ(v[3], 0.0f);
  EXPECT_EQ(v[4], 40.0f);
  EXPECT_EQ(v[5], 0.0f);
  EXPECT_EQ(v[6], 0.0f);
  EXPECT_EQ(v[7], 0.0f);
  EXPECT_EQ(status().state, 1);
}

// With nothing uploaded, start replies 0xFFFF and the controller enters state 3.
TEST_F(RunControlTest, StartWithoutAProgramIsTheNoProgramError) {
  EXPECT_EQ(start(), 0xFFFF);
  const auto s = status();
  EXPECT_EQ(s.state, 3);
  EXPECT_EQ(s.failing, 251);
  EXPECT_EQ(s.errorKind, 0);
}

// The checksum is changed in both bytes by XOR 0x0101. start replies with the held value and fails
// with code 252.
TEST(StoredProgramTest, AChecksumThatDoesNotMatchTheRecordsIsTheCrcErrorAtStart) {
  auto p = CompileZml("SET X = 1\nEND\n");
  ASSERT_TRUE(p.ok);
  VirtualControllerOptions o;
  o.storedProgram = p.records;
  o.storedChecksum = std::uint16_t(p.checksum ^ 0x0101);
  MachineHarness h(o);
  EXPECT_EQ(h.start(), std::uint16_t(p.checksum ^ 0x0101));
  EXPECT_EQ(h.status().state, 3);
  EXPECT_EQ(h.status().failing, 252);
}

// startMode 1 runs the stored program with no start request, so OUT1 is already set after 10 ms.
TEST(StoredProgramTest, StartModePowerOnRunsTheStoredProgramAtOnce) {
  auto p = CompileZml("SET OUT1 = 1\nWAIT IN5 = 1\n");
  ASSERT_TRUE(p.ok);
  VirtualControllerOptions o;
  o.storedProgram = p.records;
  o.storedChecksum = p.checksum;
  o.startMode = 1;
  MachineHarness h(o);
  h.run(10);
  EXPECT_EQ(h.status().state, 1);
  EXPECT_EQ(h.status().outputs & 1, 1);
}

// startMode 2 starts on IN1 going high. The program ends once IN5 is also forced, and IN1 staying
// high gives no second start.
TEST(StoredProgramTest, StartModeInputOneStartsOnARisingEdgeOnly) {
  auto p = CompileZml("SET N = N + 1\nWAIT IN5 = 1\nEND\n");
  ASSERT_TRUE(p.ok);
  VirtualControllerOptions o;
  o.storedProgram = p.records;
  o.storedChecksum = p.checksum;
  o.startMode = 2;
  MachineHarness h(o);
  h.run(50);
  EXPECT_EQ(h.status().state, 0);
  h.forceInputs(0x01);  // IN1 simulated high: starts
  h.run(10);
  EXPECT_EQ(h.status().state, 1);
  h.forceInputs(0x11);  // IN5 too: the program ends
  h.run(10);
  EXPECT_EQ(h.status().state, 0);
  h.run(50);  // IN1 still high: no second start without an edge
  EXPECT_EQ(h.status().state, 0);
  // Clearing the forced levels first makes the next rise come from setInputLevels alone.
  h.forceInputs(0x00);
  h.vc.setInputLevels(0x01);  // a real signal on the line starts it as well
  h.run(10);
  EXPECT_EQ(h.status().state, 1);
}

}  // namespace
}  // namespace ktr::test

namespace ktr::test {
namespace {

// The file holds the records from offset 0, the count at 32000 and the checksum at 32002. A
// 36094-byte file loads, while a 32003-byte file is refused.
TEST(StoredProgramTest, ACompiledFileGivesTheProgramHeldAtPowerOn) {
  auto p = CompileZml("SET OUT2 = 1\nWAIT IN5 = 1\n");
  ASSERT_TRUE(p.ok);
  std::vector<std::uint8_t> file(36094, 0);
  std::copy(p.records.begin(), p.records.end(), file.begin());
  WriteU16(&file[32000], p.count);
  WriteU16(&file[32002], p.checksum);
  VirtualControllerOptions o;
  ASSERT_TRUE(LoadStoredProgram(file, o));
  EXPECT_EQ(o.storedProgram, p.records);
  EXPECT_EQ(o.storedChecksum, p.checksum);
  o.startMode = 1;
  MachineHarness h(o);
  h.run(10);
  EXPECT_EQ(h.status().state, 1);
  EXPECT_EQ(h.status().outputs, 0x02);
  EXPECT_FALSE(LoadStoredProgram(std::vector<std::uint8_t>(32003, 0), o));
}

}  // namespace
}  // namespace ktr::test
