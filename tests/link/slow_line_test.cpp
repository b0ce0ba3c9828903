// A line whose replies take longer than the old fixed 100 ms (an RS485
// gateway, a radio modem), and requests whose effect adds up.

#include <gtest/gtest.h>

#include "link/connection_view.h"
#include "link/link_fixture.h"

namespace ktr::test {
namespace {

class SlowLineTest : public LinkFixture, public ::testing::WithParamInterface<int> {
 protected:
  // Connects over a line answering after `latencyMs`; false if it never came up.
  bool ConnectSlow(int latencyMs) {
    controller.replyDelayUs = std::int64_t(latencyMs) * 1000;
    controller.listensOn.insert({kPorts[1], 38400});
    StartSerial();
    link.SelectPort(1);
    link.Connect();
    for (int i = 0; i < 300 && !link.LinkUp(); ++i) clock.advance(10);
    return link.LinkUp();
  }
};

TEST_P(SlowLineTest, ConnectsAndEveryRequestGoesOutOnceAndIsAnswered) {
  ASSERT_TRUE(ConnectSlow(GetParam())) << Status();
  EXPECT_EQ(Status(), "Połączony");
  // The connection settles (the probes' later replies come in).
  clock.advance(2000);
  link.ResetHealth();
  const std::size_t pollsBefore = SentWithCode(10).size();

  std::vector<RequestOutcome::Result> results;
  for (std::uint8_t code : {50, 51, 178}) {
    const Bytes request{code, 0};
    link.Submit(request.data(), request.size(), RequestKind::Confirmed,
                [&](const RequestOutcome& o) { results.push_back(o.result); });
  }
  clock.advance(4000);
  ASSERT_EQ(results.size(), 3u);
  for (auto r : results) EXPECT_EQ(r, RequestOutcome::Result::Answered);
  for (std::uint8_t code : {50, 51, 178}) EXPECT_EQ(SentWithCode(code).size(), 1u) << int(code);
  // Polls went on between the requests, each answered within its wait.
  EXPECT_GT(SentWithCode(10).size(), pollsBefore + 3);
  const LinkHealth h = link.Health();
  EXPECT_EQ(h.retransmissions, 0u);
  EXPECT_EQ(h.pollsUnanswered, 0u);
  EXPECT_EQ(h.requestsTimedOut, 0u);
  // Every message answered the request it came for.
  EXPECT_EQ(h.repliesUnmatched, 0u);
  EXPECT_GE(link.ReplyWaitMs(), GetParam());
  EXPECT_EQ(link.State(), LinkState::Connected);
}

INSTANTIATE_TEST_SUITE_P(Latencies, SlowLineTest, ::testing::Values(150, 200, 240, 250, 400),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

using OnceTest = LinkFixture;

TEST_F(OnceTest, RequestSentOnceIsNeverRepeatedAndEndsUnconfirmedWithTheWarning) {
  ConnectSerial();
  clock.advance(20);
  controller.answersRequests = false;
  serial.sent.clear();
  std::vector<RequestOutcome::Result> results;
  const Bytes move{153, 1, 0, 0, 0xC8, 0x42};
  EXPECT_EQ(link.Submit(move.data(), move.size(), RequestKind::Once,
                        [&](const RequestOutcome& o) { results.push_back(o.result); }),
            SendStatus::Sent);
  EXPECT_EQ(link.GetReplyWait(), ReplyWait::Waiting);
  // As long as a confirmed request would wait, but sent only once.
  clock.advance(5 * link.ReplyWaitMs() - 1);
  EXPECT_TRUE(results.empty());
  clock.advance(1);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], RequestOutcome::Result::Unconfirmed);
  EXPECT_EQ(SentWithCode(153).size(), 1u);
  ASSERT_FALSE(statusTexts.empty());
  EXPECT_EQ(statusTexts.back(), "brak potwierdzenia — sprawdź pozycję");
  EXPECT_EQ(link.Health().retransmissions, 0u);
  clock.advance(1000);
  EXPECT_EQ(SentWithCode(153).size(), 1u);
}

}  // namespace
}  // namespace ktr::test
