/*
 * Checks that a replayed recording answers each request code with that code's recorded replies in
 * order, skips a reply recorded as answering nothing, then keeps repeating the last reply, and
 * gives nothing for an unknown code or an empty message.
 */
#include "sim/replay_responder.h"

#include <gtest/gtest.h>

namespace ktr {
namespace {

RecordedMessage In(std::vector<std::uint8_t> m, std::optional<std::uint64_t> answers) {
  RecordedMessage r;
  r.message = std::move(m);
  r.answers = answers;
  return r;
}

TEST(ReplayResponder, RepliesOfEachCodeInTheirOrderThenTheLastAgain) {
  RecordedMessage request;
  request.out = true;
  request.message = {10};
  ReplayResponder replay({request, In({10, 1}, 1), In({50, 7}, 2), In({10, 0xEE}, std::nullopt), In({10, 2}, 3)});
  using R = std::vector<std::vector<std::uint8_t>>;
  const std::uint8_t poll[] = {10}, read[] = {50, 0}, other[] = {99};
  // Three of the five recorded messages count as replies still to be played.
  EXPECT_EQ(replay.Remaining(), 3u);
  EXPECT_EQ(replay.Answer(poll, 1), (R{{10, 1}}));
  EXPECT_EQ(replay.Answer(read, 2), (R{{50, 7}}));
  // The stray copy (answered nothing) is not played.
  EXPECT_EQ(replay.Answer(poll, 1), (R{{10, 2}}));
  EXPECT_EQ(replay.Remaining(), 0u);
  EXPECT_EQ(replay.Answer(poll, 1), (R{{10, 2}}));
  EXPECT_EQ(replay.Answer(other, 1), R{});
  // A zero-length message has no code to look up, so nothing is answered.
  EXPECT_EQ(replay.Answer(poll, 0), R{});
}

}  // namespace
}  // namespace ktr
