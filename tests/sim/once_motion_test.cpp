// Manual commands whose effect adds up ("Pozycja relatywna", relative
// velocity) are never sent twice blind: whether the reply is lost or merely
// late, the axis moves once, and without a reply the status is read and the
// user is told.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "protocol/manual_control.h"
#include "protocol/request.h"
#include "protocol/requests_motion.h"
#include "sim_bench.h"

namespace ktr {
namespace {

struct OnceCase {
  const char* name;
  const char* fault;  // switched on right before the command
  int listEntry;      // Cb_SetCmdType: 1 relative velocity, 3 relative position
  bool answered;      // the reply comes (late) or is lost
};

void PrintTo(const OnceCase& c, std::ostream* os) { *os << c.name; }

class OnceMotionTest : public ::testing::TestWithParam<OnceCase> {};

TEST_P(OnceMotionTest, TheAxisMovesOnceAndAMissingReplyIsReportedAfterAStatusRead) {
  const OnceCase& c = GetParam();
  Bench b("none");
  ASSERT_TRUE(b.Connect());
  // Fast ramps, so a command is carried out in a moment; then no poll in
  // flight, so the next reply the controller sends is the command's.
  bool paramsSet = false;
  Send(b.link, BuildMotionParams(1000, 100000, 100000), [&](const RequestOutcome& o) { paramsSet = o.answered(); });
  ASSERT_TRUE(b.RunUntil([&] { return paramsSet; }));
  b.link.StopPollTimer();
  ASSERT_TRUE(b.RunUntil([&] { return !b.link.Busy(); }));
  const SimAxis& axis = b.sim.controller().axis();
  const bool position = c.listEntry == 3;
  const auto measure = [&] {
    b.sim.controller().update();
    return position ? axis.position() : axis.velocityUnits();
  };
  const double before = measure();
  const std::size_t statusReads = b.sim.controller().timesExecuted(std::uint8_t(10));
  b.sim.link().setFaults(*LinkFaults::Parse(c.fault));

  ManualControl manual(b.link);
  ASSERT_TRUE(manual.SetValue(c.listEntry, position ? "100" : "10").sent);
  b.clock.advance(2000);

  const std::uint8_t code = position ? 153 : 156;
  EXPECT_EQ(b.sim.controller().timesExecuted(code), 1u);
  EXPECT_NEAR(measure() - before, position ? 100.0 : 10.0, 1e-3);
  std::size_t sent = 0;
  for (const auto& s : b.port.sends) sent += s.message[0] == code ? 1 : 0;
  EXPECT_EQ(sent, 1u);
  if (c.answered) {
    EXPECT_EQ(b.status.text(), position ? "Pozycja względna zadana" : "Prędkość względna zadana");
  } else {
    EXPECT_EQ(b.status.text(), "brak potwierdzenia — sprawdź pozycję");
    // The controller's state was read, and the display shows where the axis is.
    EXPECT_GT(b.sim.controller().timesExecuted(std::uint8_t(10)), statusReads);
    if (position) {
      EXPECT_NEAR(b.state.status.position(), measure(), 1e-3);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Replies, OnceMotionTest,
                         ::testing::Values(OnceCase{"move_reply_lost", "drop-first", 3, false},
                                           OnceCase{"move_reply_after_100ms", "delay=100", 3, true},
                                           OnceCase{"velocity_reply_lost", "drop-first", 1, false},
                                           OnceCase{"velocity_reply_after_100ms", "delay=100", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ktr
