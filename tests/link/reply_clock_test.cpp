#include "link/reply_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ktr {
namespace {

// One line event: an exchange starts ('S', 'P' for the search's probes), goes
// out again ('R'), or a message of a code comes in ('M'); times in ms.
struct Event {
  char what;
  int code;
  int atMs;
};

struct ClockCase {
  const char* name;
  std::vector<Event> events;
  int longestMs;  // the reply time learnt
  int waitMs;     // what the link then waits before sending again
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class ReplyClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ReplyClockTest, LearnsTheReplyTimeOfTheLine) {
  ReplyClock clock;
  for (const Event& e : GetParam().events) {
    const std::int64_t us = std::int64_t(e.atMs) * 1000;
    if (e.what == 'S' || e.what == 'P') clock.Started(std::uint8_t(e.code), us, e.what == 'P');
    if (e.what == 'R') clock.Repeated(us);
    if (e.what == 'M') clock.Received(std::uint8_t(e.code), us);
  }
  EXPECT_EQ(clock.LongestUs(), std::int64_t(GetParam().longestMs) * 1000);
  EXPECT_EQ(clock.WaitMs(), GetParam().waitMs);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReplyClockTest,
    ::testing::Values(
        // Nothing learnt yet: the 100 ms of old.
        ClockCase{"nothing_heard", {{'S', 50, 0}, {'R', 0, 100}}, 0, 100},
        // A fast line stays at the floor.
        ClockCase{"fast_line", {{'S', 10, 0}, {'M', 10, 3}, {'S', 50, 10}, {'M', 50, 14}}, 4, 100},
        // One request, one reply 200 ms later: 200 + 50 + 20.
        ClockCase{"slow_line", {{'S', 50, 0}, {'M', 50, 200}}, 200, 270},
        // The search's four probes: the first reply is timed from the first
        // probe, although three more went out while it was on its way.
        ClockCase{"probes", {{'P', 0, 0}, {'R', 0, 50}, {'R', 0, 100}, {'R', 0, 150}, {'M', 0, 252}}, 252, 335},
        // Sent three times 100 ms apart on a 250 ms line: the first reply
        // alone could answer the last transmission (50 ms), the copies that
        // follow show it answered the first.
        ClockCase{"slow_line_repeated",
                  {{'S', 51, 0}, {'R', 0, 100}, {'R', 0, 200}, {'M', 51, 250}, {'M', 51, 350}, {'M', 51, 450}},
                  250,
                  333},
        // A line that loses replies: the repeat's reply came 2 ms after the
        // repeat. Timing it from the first transmission would make every
        // lost reply lengthen the wait.
        ClockCase{"lost_reply", {{'S', 10, 0}, {'M', 10, 2}, {'S', 178, 10}, {'R', 0, 110}, {'M', 178, 112}}, 2, 100},
        // A poll given up unanswered, the next one sent, then the first poll's
        // reply: it belongs to the first (the second left too recently for
        // a line known to take 200 ms).
        ClockCase{"late_reply_to_a_poll_given_up",
                  {{'S', 10, 0}, {'M', 10, 200}, {'S', 10, 300}, {'S', 10, 420}, {'M', 10, 560}},
                  260,
                  345},
        // A duplicate of a reply that was counted already teaches nothing.
        ClockCase{"duplicate", {{'S', 10, 0}, {'M', 10, 40}, {'M', 10, 130}}, 40, 100},
        // A controller that stopped answering for seconds: the ceiling.
        ClockCase{"ceiling", {{'S', 10, 0}, {'M', 10, 1900}}, 1900, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ktr
