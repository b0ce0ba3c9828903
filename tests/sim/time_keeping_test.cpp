// The virtual controller on a real line (ktr-sim) keeps its program on the
// clock whether or not anyone polls: its event loop, driven the way the
// pseudo-terminal server drives it, on a fake wall clock.

#include <gtest/gtest.h>

#include <algorithm>

#include "sim/sim_event_loop.h"
#include "sim/zml_program.h"

namespace ktr::test {
namespace {

constexpr std::uint8_t kTimRegister = 110;  // TIM1...TIM16, counting milliseconds
constexpr std::uint8_t kVariable = 0xFD;

// The controller served as ktr-sim serves it: the loop sleeps until its next
// timer is due (at most 100 ms, the server's longest wait) and fires what is due.
class ServedController {
 public:
  explicit ServedController(VirtualControllerOptions options) : loop(wall), vc(loop, loop, std::move(options)) {}

  // Nobody writes to the line for ms milliseconds.
  void Silence(std::int64_t ms) {
    const std::int64_t end = wall.nowMs() + ms;
    while (wall.nowMs() < end) {
      int wait = loop.msUntilNext();
      if (wait < 0 || wait > 100) wait = 100;
      wall.advance(std::min<std::int64_t>(std::max(wait, 1), end - wall.nowMs()));
      loop.runDue();
    }
  }
  VirtualController::Message Send(std::vector<std::uint8_t> m) {
    const auto replies = vc.handle(m);
    return replies.empty() ? VirtualController::Message{} : replies.front();
  }
  float Watch(std::uint8_t kind, std::uint16_t index) {
    std::vector<std::uint8_t> m(37, 0);
    m[0] = 15;
    m[1] = kind;
    WriteU16(&m[2], index);
    const auto reply = Send(m);
    return reply.size() >= 5 ? ReadF32(&reply[1]) : -1.0f;
  }

  FakeClock wall;
  SimEventLoop loop;
  VirtualController vc;
};

VirtualControllerOptions Holding(const CompiledProgram& p, int startMode) {
  VirtualControllerOptions o;
  o.storedProgram = p.records;
  o.storedChecksum = p.checksum;
  o.startMode = startMode;
  return o;
}

struct SilenceCase {
  const char* name;
  int startMode;        // 1: the program starts at power-on
  bool startRequested;  // the workbench sends start, then goes quiet
};

class ProgramTimeTest : public ::testing::TestWithParam<SilenceCase> {};

TEST_P(ProgramTimeTest, FollowsTheClockWithoutRequests) {
  const SilenceCase& c = GetParam();
  const CompiledProgram p = CompileZml("SET TIM1 = 0\nWAIT IN9 = 1\n");
  ASSERT_TRUE(p.ok);
  ServedController s(Holding(p, c.startMode));
  if (c.startRequested) {
    std::vector<std::uint8_t> run(5, 0);
    run[0] = 190;
    s.Send(run);
  }
  s.Silence(10'000);
  // The first request after ten silent seconds finds ten seconds of program time.
  EXPECT_NEAR(s.Watch(kTimRegister, 1), 10'000.0f, 20.0f);
  EXPECT_EQ(s.vc.programState(), std::uint8_t(ProgramState::Running));
}

INSTANTIATE_TEST_SUITE_P(Starts, ProgramTimeTest,
                         ::testing::Values(SilenceCase{"StartedAtPowerOnBeforeAnyoneConnects", 1, false},
                                           SilenceCase{"StartedByRequestThenLeftAlone", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the program does on its own happens on time too: a delay ends and the
// lines after it run while the line is silent.
TEST(ProgramTimeTest, DelayEndsAndTheProgramEndsWhileNobodyAsks) {
  const CompiledProgram p = CompileZml("SET A = 1\nDELAY 3\nSET A = 2\nEND\n");
  ASSERT_TRUE(p.ok);
  ServedController s(Holding(p, 1));
  s.Silence(2'900);
  EXPECT_EQ(s.vc.programState(), std::uint8_t(ProgramState::Running));
  s.Silence(200);
  EXPECT_EQ(s.vc.programState(), std::uint8_t(ProgramState::Stopped));
  EXPECT_EQ(s.Watch(kVariable, std::uint16_t(p.variables.at("A"))), 2.0f);
  // Nothing left to keep on time: the loop has no timer to wake it.
  EXPECT_EQ(s.loop.msUntilNext(), -1);
}

}  // namespace
}  // namespace ktr::test
