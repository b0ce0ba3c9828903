// Programs run on the virtual controller: ZML source compiled with the
// workbench's compiler, uploaded, started and watched on simulated time.
// Each case lists what the controller holds at given times.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "compiler/vocabulary.h"
#include "sim/zml_program.h"

namespace ktr::test {
namespace {

// Program states as the harness status reports them.
constexpr std::uint8_t kRun = 1, kStopped = 0, kErr = 3;

// One checkpoint of a case. `state`, `failing` and `errorKind` are compared at every checkpoint,
// so a checkpoint that leaves them out asserts zero. The optionals and maps are compared only when
// set. `record` is the record index the status reports, for example 1 while the second source
// line's WAIT holds.
struct Expect {
  int atMs;
  std::uint8_t state;
  // Keyed by source variable name. Each name must exist in the compiled program's variable table,
  // or the check fails.
  std::map<std::string, float> vars{};
  std::optional<std::uint8_t> outputs{};  // status byte of OUT1..OUT8
  std::optional<float> position{};
  std::optional<std::uint8_t> drive{};
  std::uint8_t failing = 0;
  std::uint16_t errorKind = 0;
  // User register address mapped to the 16-bit word it must hold.
  std::map<int, std::uint16_t> words{};
  std::optional<int> record{};
};

// Something the outside world does to the controller at a given time.
struct Event {
  // Time in simulated ms from the start. The action runs once, at that time, before the simulation
  // goes on.
  int atMs;
  std::function<void(MachineHarness&)> act;
};

struct ProgramCase {
  const char* name;
  const char* source;
  std::vector<Expect> expects;
  std::vector<Event> events{};
  // Changes the compiled records before the upload (faults a compiler never makes).
  std::function<void(CompiledProgram&)> patch{};
};

// Replaces the whole input mask rather than adding to it. Bit 0 is IN1, so 0x04 is IN3 and writing
// 0 lets IN3 fall again.
Event ForceInputs(int atMs, std::uint32_t mask) {
  return {atMs, [mask](MachineHarness& h) { h.forceInputs(mask); }};
}
// Writes a user register from outside the program, for example address 5 for `$I5`.
Event WriteWord(int atMs, std::uint16_t address, std::uint16_t value) {
  return {atMs, [=](MachineHarness& h) { h.writeWord(address, value); }};
}

// Re-encodes a record so the checksum still matches.
void Repatch(CompiledProgram& p, int record, int offset, std::uint8_t value) {
  // Records are stored flat at 16 bytes each. The checksum is recomputed over all of them so the
  // upload accepts the changed program.
  p.records[std::size_t(record) * 16 + std::size_t(offset)] = value;
  p.checksum = LinkChecksum(p.records.data(), p.records.size());
}

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

std::string PrintName(const ::testing::TestParamInfo<ProgramCase>& info) { return info.param.name; }

class ProgramTable : public ::testing::TestWithParam<ProgramCase> {};

// Compiles, prints the compiler console on failure, patches, uploads and starts; `start` must
// answer with the checksum. Checkpoints are visited in list order, so each case lists them by
// rising `atMs`.
TEST_P(ProgramTable, HoldsTheExpectedValuesAtEachTime) {
  const ProgramCase& c = GetParam();
  CompiledProgram p = CompileZml(c.source);
  ASSERT_TRUE(p.ok) << [&] {
    std::string all;
    for (const auto& l : p.console) all += l + "\n";
    return all;
  }();
  if (c.patch) c.patch(p);
  MachineHarness h;
  ASSERT_TRUE(h.upload(p));
  EXPECT_EQ(h.start(), p.checksum);

  std::vector<Event> events = c.events;
  // A stable sort keeps events that share a time in the order the case lists them.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.atMs < b.atMs; });
  std::size_t nextEvent = 0;
  int now = 0;
  // Runs the machine to each due event in turn, applies it, then runs the rest of the way to `t`.
  // An event at exactly `t` is applied before the checkpoint reads the status. `h.run` takes a
  // span of time, not a target time.
  auto runTo = [&](int t) {
    while (nextEvent < events.size() && events[nextEvent].atMs <= t) {
      h.run(events[nextEvent].atMs - now);
      now = events[nextEvent].atMs;
      events[nextEvent++].act(h);
    }
    h.run(t - now);
    now = t;
  };
  for (const Expect& e : c.expects) {
    runTo(e.atMs);
    SCOPED_TRACE("at " + std::to_string(e.atMs) + " ms");
    const auto s = h.status();
    EXPECT_EQ(s.state, e.state);
    EXPECT_EQ(s.failing, e.failing);
    EXPECT_EQ(s.errorKind, e.errorKind);
    if (e.record) {
      EXPECT_EQ(s.record, *e.record);
    }
    if (e.outputs) {
      EXPECT_EQ(s.outputs, *e.outputs);
    }
    if (e.position) {
      EXPECT_NEAR(s.position, *e.position, 0.5f);
    }
    if (e.drive) {
      EXPECT_EQ(s.drive, *e.drive);
    }
    for (const auto& [name, value] : e.vars) {
      ASSERT_TRUE(p.variables.count(name)) << name;
      const float got = h.watch({{0xFD, std::uint16_t(p.variables.at(name))}}).at(0);
      // Takes the larger of an absolute tolerance of 1e-4 and a relative one of 1e-5. For 99995
      // the tolerance is about 1.0, and for 0.5 it is 1e-4.
      EXPECT_NEAR(got, value, std::max(1e-4f, std::abs(value) * 1e-5f)) << name;
    }
    // Reads the register straight from the controller, not through the watch request.
    for (const auto& [address, value] : e.words) EXPECT_EQ(h.vc.userWord(address), value) << "register " << address;
  }
}

const std::vector<ProgramCase> kCases = {
    {"SetOperators",
     "SET A = 7\n"
     "SET B = A + 3\n"
     "SET C = A - 10\n"
     "SET D = A * 2.5\n"
     "SET E = A / 2\n"
     "SET F = A % 4\n"
     "SET G = A & 6\n"
     "SET H = A | 8\n"
     "SET J = A >> 1\n"
     "SET K = A << 2\n"
     "SET L = A || 0\n"
     "SET N = A && 0\n"
     "SET P = 0x10\n"
     "SET Q = -2.5\n"
     "SET R = Q % 2\n"
     "SET S = ! A\n"
     "SET T = ! 0\n"
     "WAIT IN9 = 1\n",
     {{10,
       kRun,
       {{"B", 10},
        {"C", -3},
        {"D", 17.5f},
        {"E", 3.5f},
        {"F", 3},
        {"G", 6},
        {"H", 15},
        {"J", 3},
        {"K", 28},
        {"L", 1},
        {"N", 0},
        {"P", 16},
        {"Q", -2.5f},
        {"R", 0},
        {"S", 0},
        {"T", 1}}}}},
    {"SetFunctionsInDegrees",
     "SET A = min(4, -2)\n"
     "SET B = max(4, -2)\n"
     "SET C = sqrt(16)\n"
     "SET D = sin(30)\n"
     "SET E = cos(60)\n"
     "SET F = tg(45)\n"
     "SET G = ctg(45)\n"
     "SET H = asin(0.5)\n"
     "SET J = acos(0)\n"
     "END\n",
     {{10,
       kStopped,
       {{"A", -2}, {"B", 4}, {"C", 4}, {"D", 0.5f}, {"E", 0.5f}, {"F", 1}, {"G", 1}, {"H", 30}, {"J", 90}}}}},
    {"ModbusRegistersOfEveryType",
     "SET $I10 = -5\n"
     "SET $D20 = 100000\n"
     "SET $R30 = 1.5\n"
     "SET $B40 = 70000\n"
     "SET $B41 = -3\n"
     "SET $b800 = 1\n"
     "SET $b803 = 1\n"
     "SET $b800 = 0\n"
     "SET X = $I10 + $D20\n"
     "SET Y = $R30 * 2\n"
     "SET Z = $b803\n"
     "SET $I11 = 40000\n"
     "END\n",
     {{10,
       kStopped,
       {{"X", 99995}, {"Y", 3}, {"Z", 1}},
       {},
       {},
       {},
       0,
       0,
       {{10, 0xFFFB},
        {20, 34464},
        {21, 1},
        {30, 0x0000},
        {31, 0x3FC0},
        {40, 65535},
        {41, 0},
        {50, 0x0008},
        {11, 32767}}}}},
    {"ControllerRegistersWithIndexes",
     "SET OUTPUTS = 1\n"
     "SET A = OUTPUTS\n"
     "SET OUT2 = 1\n"
     "SET OUT1 = 0\n"
     "SET B = OUT2 + OUT1\n"
     "SET C = IN3\n"
     "SET D = INPUTS\n"
     "SET E = AIN1\n"
     "SET F = STATUS\n"
     "SET G = MOT\n"
     "SET ACC = 250\n"
     "SET DEC = 125\n"
     "SET VMAX = 50\n"
     "SET H = ACC + DEC\n"
     "SET H = H + VMAX\n"
     "SET POS = 12.5\n"
     "SET J = POS\n"
     "SET LIML = -100\n"
     "SET LIMR = 100\n"
     "SET K = LIMR - LIML\n"
     "SET ENC = 400\n"
     "SET L = ENC\n"
     "SET N = XENC\n"
     "SET POWER = 60\n"
     "SET P = POWER\n"
     "WAIT IN9 = 1\n",
     {{10,
       kRun,
       {{"A", 1},
        {"B", 1},
        {"C", 1},
        {"D", 4},
        {"E", 0},
        {"F", 1},
        {"G", 0},
        {"H", 425},
        {"J", 12.5f},
        {"K", 200},
        {"L", 400},
        {"N", 0.25f},
        {"P", 60}},
       std::uint8_t(0x02),
       12.5f}},
     {ForceInputs(0, 0x04)}},
    {"NestedIfElse",
     "SET A = 5\n"
     "IF A > 3\n"
     "  IF A = 5\n"
     "    SET R = 1\n"
     "  ELSE\n"
     "    SET R = 2\n"
     "  ENDIF\n"
     "ELSE\n"
     "  SET R = 3\n"
     "ENDIF\n"
     "IF A < 0\n"
     "  SET S = 1\n"
     "ELSE\n"
     "  SET S = 2\n"
     "ENDIF\n"
     "IF A != 5\n"
     "  SET T = 1\n"
     "ENDIF\n"
     "IF A >= 5\n"
     "  SET U = 1\n"
     "ENDIF\n"
     "IF A <= 4\n"
     "  SET U = 2\n"
     "ENDIF\n"
     "IF A && 0\n"
     "  SET V = 1\n"
     "ENDIF\n"
     "IF A || 0\n"
     "  SET W = 1\n"
     "ENDIF\n"
     "END\n",
     {{10, kStopped, {{"R", 1}, {"S", 2}, {"T", 0}, {"U", 1}, {"V", 0}, {"W", 1}}}}},
    {"NestedWhileLoops",
     "SET I = 0\n"
     "SET N = 0\n"
     "WHILE I < 4\n"
     "  SET J = 0\n"
     "  WHILE J < 3\n"
     "    SET N = N + 1\n"
     "    SET J = J + 1\n"
     "  ENDWHILE\n"
     "  SET I = I + 1\n"
     "ENDWHILE\n"
     "WHILE I > 100\n"
     "  SET N = 0\n"
     "ENDWHILE\n"
     "END\n",
     {{10, kStopped, {{"I", 4}, {"J", 3}, {"N", 12}}}}},
    {"SwitchRunsOnlyTheMatchingCase",
     "SET V = 2\n"
     "SWITCH V\n"
     "CASE 1\n"
     "  SET R = 10\n"
     "CASE 2\n"
     "  SET R = 20\n"
     "  SET Q = 1\n"
     "CASE 3\n"
     "  SET R = 30\n"
     "ENDSWITCH\n"
     "SET S = 1\n"
     "SWITCH 7\n"
     "CASE 1\n"
     "  SET X = 1\n"
     "ENDSWITCH\n"
     "SWITCH V\n"
     "ENDSWITCH\n"
     "SWITCH 3\n"
     "CASE 3\n"
     "  SET Y = 3\n"
     "ENDSWITCH\n"
     "END\n",
     {{10, kStopped, {{"R", 20}, {"Q", 1}, {"S", 1}, {"X", 0}, {"Y", 3}}}}},
    {"WaitHoldsUntilItsConditionHolds",
     "SET A = 1\n"
     "WAIT IN3 = 1\n"
     "SET B = 1\n"
     "WAIT $I5 >= 10\n"
     "SET C = 1\n"
     "END\n",
     {{200, kRun, {{"A", 1}, {"B", 0}}, {}, {}, {}, 0, 0, {}, 1},
      {310, kRun, {{"B", 1}, {"C", 0}}, {}, {}, {}, 0, 0, {}, 3},
      {410, kStopped, {{"C", 1}}}},
     {ForceInputs(300, 0x04), WriteWord(400, 5, 10)}},
    {"DelayTakesSimulatedSeconds",
     "SET A = 1\n"
     "DELAY 0.5\n"
     "SET B = 1\n"
     "DELAY 1.5\n"
     "SET C = 1\n"
     "DELAY -1\n"
     "END\n",
     {{490, kRun, {{"A", 1}, {"B", 0}}, {}, {}, {}, 0, 0, {}, 1},
      {510, kRun, {{"B", 1}, {"C", 0}}},
      {1990, kRun, {{"C", 0}}},
      {2010, kStopped, {{"C", 1}}}}},
    {"JumpAndReturnCallASubroutine",
     "SET N = 0\n"
     "JUMP SUB\n"
     "SET A = N\n"
     "JUMP SUB\n"
     "SET B = N\n"
     "END\n"
     "SUB:\n"
     "SET N = N + 1\n"
     "RETURN\n",
     {{10, kStopped, {{"A", 1}, {"B", 2}, {"N", 2}}}}},
    {"ProgresetRestartsWithVariablesKept",
     "SET N = N + 1\n"
     "DELAY 0.1\n"
     "PROGRESET\n",
     {{1050, kRun, {{"N", 11}}}}},
    {"EndSwitchesTheDriveAndOutputsOff",
     "SET OUT1 = 1\n"
     "SET OUT2 = 1\n"
     "DELAY 0.1\n"
     "END\n",
     {{50, kRun, {}, std::uint8_t(0x03), {}, std::uint8_t(1)},
      {150, kStopped, {}, std::uint8_t(0), {}, std::uint8_t(0)}}},
    {"RunningPastTheLastRecordEndsAsEnd",
     "SET OUT1 = 1\n"
     "SET X = 1\n",
     {{10, kStopped, {{"X", 1}}, std::uint8_t(0), {}, std::uint8_t(0)}}},
    {"PulseInvertsTheOutputAfterItsTime",
     "PULSE(OUT2, 0.2)\n"
     "SET OUT1 = 1\n"
     "PULSE(OUT1, 0.5)\n"
     "WAIT IN9 = 1\n",
     {{100, kRun, {}, std::uint8_t(0x01)}, {250, kRun, {}, std::uint8_t(0x03)}, {550, kRun, {}, std::uint8_t(0x02)}}},
    {"MemSetAndMemCopy",
     "MEM_SET(100, 7, 5)\n"
     "MEM_SET(102, 65535, 1)\n"
     "MEM_COPY(200, 100, 5)\n"
     "MEM_COPY(101, 100, 4)\n"
     "END\n",
     {{10,
       kStopped,
       {},
       {},
       {},
       {},
       0,
       0,
       {{99, 0},
        {100, 7},
        {101, 7},
        {102, 7},
        {103, 65535},
        {104, 7},
        {105, 0},
        {200, 7},
        {202, 65535},
        {204, 7},
        {205, 0}}}}},
    {"RetentiveActionsFromTheProgram",
     "SET $I600 = 42\n"
     "SET MEM_RETENT_CTRL = MEM_SAVE\n"
     "SET A = MEM_RETENT_CTRL\n"
     "SET $I600 = 0\n"
     "SET MEM_RETENT_CTRL = MEM_READ\n"
     "SET B = $I600\n"
     "SET MEM_RETENT_CTRL = MEM_RESET\n"
     "SET C = $I600\n"
     "END\n",
     {{10, kStopped, {{"A", 1}, {"B", 42}, {"C", 0}}}}},
    {"PositioningWithWaitpos",
     "SET VMAX = 1000\n"
     "SET ACC = 10000\n"
     "SET DEC = 10000\n"
     "PABS 500\n"
     "SET MOVING = MOT\n"
     "WAITPOS\n"
     "SET P = POS\n"
     "SET S = STATUS\n"
     "PREL -200\n"
     "WAITPOS\n"
     "SET Q = POS\n"
     "WAIT IN9 = 1\n",
     {{100, kRun, {{"MOVING", 1}, {"P", 0}}, {}, {}, std::uint8_t(3), 0, 0, {}, 5},
      {2000, kRun, {{"P", 500}, {"S", 4}, {"Q", 300}}, {}, 300.0f, std::uint8_t(4)}}},
    {"VelocityModeBrakeAndStop",
     "SET ACC = 1000\n"
     "SET DEC = 1000\n"
     "VABS 100\n"
     "DELAY 1\n"
     "SET V1 = VACT\n"
     "VREL 50\n"
     "DELAY 1\n"
     "SET V2 = VACT\n"
     "BRAKE\n"
     "DELAY 1\n"
     "SET V3 = VACT\n"
     "VABS -100\n"
     "DELAY 1\n"
     "STOP\n"
     "SET V4 = VACT\n"
     "SET S = STATUS\n"
     "WAIT IN9 = 1\n",
     {{500, kRun, {}, {}, {}, std::uint8_t(2)},
      {4100, kRun, {{"V1", 100}, {"V2", 150}, {"V3", 0}, {"V4", 0}, {"S", 1}}}}},
    {"HomingToTheLeftSensor",
     "SET ACC = 100000\n"
     "SET DEC = 100000\n"
     "HOME -5000\n"
     "SET S = STATUS\n"
     "WAITPOS\n"
     "SET P = POS\n"
     "SET T = STATUS\n"
     "WAIT IN9 = 1\n",
     {{500, kRun, {{"S", 6}}, {}, {}, std::uint8_t(6), 0, 0, {}, 4},
      {1500, kRun, {{"P", 0}, {"T", 4}}, {}, 0.0f, std::uint8_t(4)}}},
    {"TimersCountInTheirUnits",
     "SET TIM1 = 0\n"
     "SET TIMA1 = 0\n"
     "SET TIMB1 = 0\n"
     "SET TIMB16 = 999998\n"
     "DELAY 2.5\n"
     "SET A = TIM1\n"
     "SET B = TIMA1\n"
     "SET C = TIMB1\n"
     "SET D = TIMB16\n"
     "END\n",
     {{2600, kStopped, {{"A", 2500}, {"B", 250}, {"C", 2}, {"D", 999999}}}}},
    {"TickInterruptsAtTheirPeriods",
     "SET CFGINT_TICK = HIGH\n"
     "SET CFGINT_TICK_100MS = HIGH\n"
     "SET CFGINT_TICK_1000MS = HIGH\n"
     "DELAY 5\n"
     "SET NEVER = 1\n"
     "SECOND:\n"
     "DELAY 1.0005\n"
     "SET CFGINT_TICK = OFF\n"
     "SET CFGINT_TICK_100MS = OFF\n"
     "SET DONE = 1\n"
     "WAIT IN9 = 1\n"
     "INT_TICK:\n"
     "SET T = T + 1\n"
     "RETURN\n"
     "INT_TICK_100MS:\n"
     "SET U = U + 1\n"
     "RETURN\n"
     "HARDINT_TICK_1000MS:\n"
     "SET W = W + 1\n"
     "SET CFGINT_TICK_1000MS = OFF\n"
     "JUMP SECOND\n",
     {{505, kRun, {{"T", 50}, {"U", 5}, {"W", 0}}},
      {2900, kRun, {{"T", 200}, {"U", 20}, {"W", 1}, {"DONE", 1}, {"NEVER", 0}}}}},
    {"InputInterruptDuringDelayResumesTheDelay",
     "SET CFGINT_IN3 = RIS\n"
     "SET CFGINT_IN4 = FALL\n"
     "SET CFGINT_IN5 = RIS_FALL\n"
     "DELAY 1\n"
     "SET D = 1\n"
     "WAIT IN9 = 1\n"
     "INT_IN3:\n"
     "SET K = K + 1\n"
     "RETURN\n"
     "INT_IN4:\n"
     "SET F = F + 1\n"
     "RETURN\n"
     "INT_IN5:\n"
     "SET B = B + 1\n"
     "RETURN\n",
     {{310, kRun, {{"K", 1}, {"F", 0}, {"B", 1}, {"D", 0}}, {}, {}, {}, 0, 0, {}, 3},
      {610, kRun, {{"K", 1}, {"F", 1}, {"B", 2}, {"D", 0}}},
      {990, kRun, {{"D", 0}}},
      {1010, kRun, {{"D", 1}}}},
     {ForceInputs(300, 0x1C), ForceInputs(600, 0x04)}},
    {"ModbusInterruptDuringWait",
     "SET CFGINT_MODBUS = HIGH\n"
     "SET CFGINT_USER_REG0 = 700\n"
     "WAIT $I5 = 1\n"
     "SET DONE = 1\n"
     "WAIT IN9 = 1\n"
     "INT_MODBUS:\n"
     "SET M = M + 1\n"
     "RETURN\n"
     "INT_USER_REG0:\n"
     "SET R = R + 1\n"
     "RETURN\n",
     {{210, kRun, {{"M", 1}, {"R", 0}, {"DONE", 0}}, {}, {}, {}, 0, 0, {}, 2},
      {310, kRun, {{"M", 1}, {"R", 1}, {"DONE", 0}}},
      {410, kRun, {{"M", 2}, {"DONE", 1}}}},
     {WriteWord(200, 7, 1), WriteWord(300, 700, 1), WriteWord(350, 701, 1), WriteWord(400, 5, 1)}},
    {"InterruptsOneAtATimeInSourceOrder",
     "SET CFGINT_IN1 = RIS\n"
     "SET CFGINT_IN2 = RIS\n"
     "SET CFGINT_IN3 = RIS\n"
     "WAIT IN9 = 1\n"
     "INT_IN2:\n"
     "SET ORDER = ORDER * 10\n"
     "SET ORDER = ORDER + 2\n"
     "RETURN\n"
     "INT_IN1:\n"
     "SET ORDER = ORDER * 10\n"
     "SET ORDER = ORDER + 1\n"
     "DELAY 0.1\n"
     "RETURN\n"
     "INT_IN3:\n"
     "SET ORDER = ORDER * 10\n"
     "SET ORDER = ORDER + 3\n"
     "RETURN\n",
     // IN2 and IN1 rise together: IN1 first; IN3 rises during IN1's handler and waits for it.
     {{60, kRun, {{"ORDER", 1}}, {}, {}, {}, 0, 0, {}, 11}, {160, kRun, {{"ORDER", 123}}, {}, {}, {}, 0, 0, {}, 3}},
     {ForceInputs(50, 0x03), ForceInputs(80, 0x07)}},
    {"InterruptHandlerLeftByJumpTakesTheNextInterrupt",
     "SET CFGINT_IN3 = RIS\n"
     "MAIN:\n"
     "SET N = N + 1\n"
     "DELAY 0.01\n"
     "JUMP MAIN\n"
     "INT_IN3:\n"
     "SET K = K + 1\n"
     "JUMP MAIN\n",
     // Each rising edge of IN3 is served, also after the handler jumped back
     // to the main loop instead of returning.
     {{150, kRun, {{"K", 1}}}, {350, kRun, {{"K", 2}}}, {550, kRun, {{"K", 3}}}},
     {ForceInputs(100, 0x04), ForceInputs(200, 0), ForceInputs(300, 0x04), ForceInputs(400, 0),
      ForceInputs(500, 0x04)}},
    {"JumpOutOfAHandlerKeepsNoWayBack",
     "SET CFGINT_IN3 = RIS\n"
     "WAIT IN9 = 1\n"
     "INT_IN3:\n"
     "JUMP SUB\n"
     "SUB:\n"
     "SET S = 1\n"
     "RETURN\n",
     // The jump ended the handler: the RETURN after it has nowhere to go.
     {{150, kErr, {{"S", 1}}, {}, {}, {}, 254, 0, {}, 5}},
     {ForceInputs(100, 0x04)}},
    {"PositionMoveWithoutSpeedIsNeverReached",
     "SET VMAX = 0\n"
     "PABS 50\n"
     "WAITPOS\n"
     "SET DONE = 1\n"
     "SET S = STATUS\n"
     "WAIT IN9 = 1\n",
     // The move stands still in state 3 and WAITPOS holds; once the
     // workbench gives it a speed the move runs to its target.
     {{1000, kRun, {{"DONE", 0}}, {}, 0.0f, std::uint8_t(3), 0, 0, {}, 2},
      {2500, kRun, {{"DONE", 1}, {"S", 4}}, {}, 50.0f, std::uint8_t(4)}},
     {{1100,
       [](MachineHarness& h) {
         // Motion parameter request sent at 1100 ms while WAITPOS holds. The three floats at bytes
         // 2, 6 and 10 give speed 100 and ramps of 1000, so the 50-unit move ends well before the
         // 2500 ms checkpoint.
         std::vector<std::uint8_t> m(14, 0);
         m[0] = 152;  // motion parameters: velocity, acceleration, deceleration
         m[1] = 0x01;
         WriteF32(&m[2], 100.0f);
         WriteF32(&m[6], 1000.0f);
         WriteF32(&m[10], 1000.0f);
         h.send(m);
       }}}},
    {"HardInterruptLeavesByItsJump",
     "SET CFGINT_IN4 = RIS\n"
     "LOOP:\n"
     "SET N = N + 1\n"
     "JUMP LOOP\n"
     "HARDINT_IN4:\n"
     "SET H = 1\n"
     "JUMP AFTER\n"
     "AFTER:\n"
     "SET A = 1\n"
     "WAIT IN9 = 1\n",
     {{100, kRun, {{"H", 0}, {"A", 0}}}, {210, kRun, {{"H", 1}, {"A", 1}}, {}, {}, {}, 0, 0, {}, 7}},
     {ForceInputs(200, 0x08)}},

    // Faults: the program stops in the error state with the failing command.
    {"DivisionByZero",
     "SET A = 0\n"
     "SET B = 5 / A\n"
     "END\n",
     {{10, kErr, {}, {}, {}, {}, 1, 0, {}, 1}}},
    {"ModuloByZero",
     "SET A = 0.5\n"
     "SET B = 5 % A\n",
     {{10, kErr, {}, {}, {}, {}, 1, 0, {}, 1}}},
    {"OutputIndexOutsideItsRange", "SET OUT17 = 1\n", {{10, kErr, {}, {}, {}, {}, 1, 0, {}, 0}}},
    // The KTR320 reports 2 outputs and 9 inputs: a higher number is an index
    // error of the command that names it, as OUT17 is everywhere.
    {"OutputTheModelDoesNotHave",
     "SET OUT2 = 1\n"
     "SET OUT3 = 1\n",
     {{10, kErr, {}, std::uint8_t(0x02), {}, {}, 1, 0, {}, 1}}},
    {"OutputTheModelDoesNotHaveRead",
     "IF OUT5 = 1\n"
     "ENDIF\n",
     {{10, kErr, {}, {}, {}, {}, 2, 0, {}, 0}}},
    {"InputTheModelDoesNotHave",
     "SET A = IN9\n"
     "WAIT IN12 = 1\n",
     {{10, kErr, {}, {}, {}, {}, 5, 0, {}, 1}}},
    {"PulseOnAnOutputTheModelDoesNotHave", "PULSE(OUT3, 0.1)\n", {{10, kErr, {}, {}, {}, {}, 15, 0, {}, 0}}},
    {"InterruptOfAnInputTheModelDoesNotHave",
     "SET CFGINT_IN10 = RIS\n"
     "END\n"
     "INT_IN10:\n"
     "RETURN\n",
     {{10, kErr, {}, {}, {}, {}, 1, 0, {}, 0}}},
    {"OutputsMaskSetsOnlyTheModelsOutputs",
     "SET OUTPUTS = 255\n"
     "SET A = OUTPUTS\n"
     "WAIT IN9 = 1\n",
     {{10, kRun, {{"A", 3}}, std::uint8_t(0x03)}}},
    {"TimerIndexOutsideItsRangeInWait",
     "SET A = 1\n"
     "WAIT TIMA17 > 1\n",
     {{10, kErr, {}, {}, {}, {}, 5, 0, {}, 1}}},
    {"AnalogInputThatDoesNotExist",
     "IF AIN2 > 1\n"
     "ENDIF\n",
     {{10, kErr, {}, {}, {}, {}, 2, 0, {}, 0}}},
    {"ModbusRegisterThatDoesNotExist",
     "SET $I998 = 1\n"
     "SET $I999 = 1\n",
     {{10, kErr, {}, {}, {}, {}, 1, 2, {}, 1}}},
    {"RealRegisterRunningPastTheMemory", "DELAY $R998\n", {{10, kErr, {}, {}, {}, {}, 11, 2, {}, 0}}},
    {"MemCopyOutsideTheMemory", "MEM_COPY(990, 0, 10)\n", {{10, kErr, {}, {}, {}, {}, 17, 2, {}, 0}}},
    {"MemSetValueOutOfRange", "MEM_SET(0, 70000, 1)\n", {{10, kErr, {}, {}, {}, {}, 18, 3, {}, 0}}},
    {"SquareRootOfANegativeNumber", "SET A = sqrt(-4)\n", {{10, kErr, {}, {}, {}, {}, 1, 0, {}, 0}}},
    {"ModbusMasterReadTimesOut", "SET A = MODBUSR_I(1, 10)\n", {{10, kErr, {}, {}, {}, {}, 1, 16, {}, 0}}},
    {"InterruptSwitchedOnWithoutItsLabel", "SET CFGINT_IN2 = RIS\n", {{10, kErr, {}, {}, {}, {}, 249, 0, {}, 0}}},
    {"ReturnWithoutJump",
     "SET A = 1\n"
     "RETURN\n",
     {{10, kErr, {}, {}, {}, {}, 254, 0, {}, 1}}},
    {"JumpOutsideTheProgram",
     "SET A = 1\n"
     "L:\n"
     "JUMP L\n",
     {{10, kErr, {}, {}, {}, {}, 254, 0, {}, 1}},
     {},
     [](CompiledProgram& p) { Repatch(p, 1, 1, 50); }},
    {"BlockLinkThatMissesItsBlock",
     "IF 1 = 2\n"
     "SET A = 1\n"
     "ENDIF\n",
     {{10, kErr, {}, {}, {}, {}, 254, 0, {}, 0}},
     {},
     [](CompiledProgram& p) { Repatch(p, 0, 12, 1); }},
    {"UnknownOpcode",
     "SET A = 1\n"
     "SET B = 1\n",
     {{10, kErr, {{"A", 1}}, {}, {}, {}, 253, 0, {}, 1}},
     {},
     [](CompiledProgram& p) { Repatch(p, 1, 0, 77); }},
    {"UnknownComparison",
     "WAIT IN1 = 1\n",
     {{10, kErr, {}, {}, {}, {}, 253, 0, {}, 0}},
     {},
     [](CompiledProgram& p) { Repatch(p, 0, 6, 0x99); }},
};

// Each instance is named after its case name, so failures read as, for example,
// Programs/ProgramTable.HoldsTheExpectedValuesAtEachTime/DivisionByZero.
INSTANTIATE_TEST_SUITE_P(Programs, ProgramTable, ::testing::ValuesIn(kCases), PrintName);

// Every comparison of IF against its truth table over the same pairs of
// values: below, equal, above, both zero, zero and not zero. The records get
// the comparison's code from the vocabulary (a single "&" or "|" cannot be
// written in the comparison place of a source line, yet the controller
// decodes it).
struct Comparison {
  // Test instance name.
  const char* name;
  // Symbol as `ComparisonCode` looks it up in the vocabulary.
  const char* symbol;
  // Expected truth of A symbol B for each pair of `kPairs`, in the same order.
  std::array<bool, 5> holds;
};
// Pairs of A and B: below, equal, above, both zero, and zero against non-zero.
constexpr std::array<std::pair<int, int>, 5> kPairs = {{{1, 2}, {2, 2}, {3, 2}, {0, 0}, {0, 5}}};

class ComparisonTable : public ::testing::TestWithParam<Comparison> {};

// Builds one block per pair that clears R<k>, sets A and B and writes R<k> = 1 inside IF A = B.
// After compiling, the comparison byte (offset 6) of every IF record is swapped for the code under
// test. The trailing WAIT keeps the program running for the watch.
TEST_P(ComparisonTable, HoldsExactlyForItsPairs) {
  const Comparison& c = GetParam();
  std::string source;
  for (std::size_t k = 0; k < kPairs.size(); ++k) {
    const std::string r = "R" + std::to_string(k);
    source += "SET " + r + " = 0\n";
    source += "SET A = " + std::to_string(kPairs[k].first) + "\n";
    source += "SET B = " + std::to_string(kPairs[k].second) + "\n";
    source += "IF A = B\n";
    source += "SET " + r + " = 1\n";
    source += "ENDIF\n";
  }
  source += "WAIT IN9 = 1\n";
  CompiledProgram p = CompileZml(source);
  ASSERT_TRUE(p.ok) << ::testing::PrintToString(p.console);
  const auto code = ComparisonCode(c.symbol);
  ASSERT_TRUE(code);
  // `p.count` is the number of records. Only IF records are patched, so the SET and WAIT records
  // keep their own bytes.
  for (std::size_t r = 0; r < p.count; ++r)
    if (p.records[r * 16] == kOpIf) p.records[r * 16 + 6] = *code;
  // The checksum must be recomputed after patching, or the upload would end with the checksum
  // refusal.
  p.checksum = LinkChecksum(p.records.data(), p.records.size());
  MachineHarness h;
  ASSERT_TRUE(h.upload(p));
  h.start();
  // 10 ms is enough for all five blocks to run, and the program must still be waiting on IN9
  // afterwards.
  h.run(10);
  EXPECT_EQ(h.status().state, kRun);
  for (std::size_t k = 0; k < kPairs.size(); ++k) {
    const float got = h.watch({{0xFD, std::uint16_t(p.variables.at("R" + std::to_string(k)))}}).at(0);
    EXPECT_EQ(got, c.holds[k] ? 1.0f : 0.0f) << kPairs[k].first << " " << c.symbol << " " << kPairs[k].second;
  }
}

// Bitwise rows show how the numbers decide the result: 1 & 2 = 0 is false, while 2 & 2 and 3 & 2
// give 2 and so are true. 0 | 5 is true while 0 | 0 is false. The logical rows treat any non-zero
// operand as true, so 1 && 2 holds and 0 && 5 does not.
const std::vector<Comparison> kComparisons = {Comparison{"Less", "<", {true, false, false, false, true}},
                                              Comparison{"Equal", "=", {false, true, false, true, false}},
                                              Comparison{"Greater", ">", {false, false, true, false, false}},
                                              Comparison{"GreaterOrEqual", ">=", {false, true, true, true, false}},
                                              Comparison{"LessOrEqual", "<=", {true, true, false, true, true}},
                                              Comparison{"NotEqual", "!=", {true, false, true, false, true}},
                                              Comparison{"BitAnd", "&", {false, true, true, false, false}},
                                              Comparison{"BitOr", "|", {true, true, true, false, true}},
                                              Comparison{"And", "&&", {true, true, true, false, false}},
                                              Comparison{"Or", "||", {true, true, true, false, true}}};

// The comparison name becomes the instance suffix.
INSTANTIATE_TEST_SUITE_P(Operators, ComparisonTable, ::testing::ValuesIn(kComparisons),
                         [](const auto& info) { return std::string(info.param.name); });

// The table has a row for every comparison the language knows.
TEST(ComparisonTableCoverage, EveryOperatorOfTheVocabularyHasARow) {
  // Fails for any operator in the vocabulary's list whose symbol has no row in `kComparisons`, so
  // adding an operator requires adding its truth table.
  for (const auto& op : kComparisonOperators) {
    const bool listed = std::any_of(kComparisons.begin(), kComparisons.end(),
                                    [&](const Comparison& c) { return c.symbol == op.symbol; });
    EXPECT_TRUE(listed) << op.symbol;
  }
}

}  // namespace
}  // namespace ktr::test
