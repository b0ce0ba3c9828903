/*
 * Checks the link health counters. RollingStats keeps a window of recent samples, and
 * LinkHealthMeter is fed times in microseconds and reports them in milliseconds. The fixture tests
 * read the counts a connected ConnectionManager keeps on the fake serial line.
 */
#include "link/link_health.h"

#include <gtest/gtest.h>

#include "link/link_fixture.h"

namespace ktr::test {
namespace {

// With a window of 3, the 100 drops out once three more samples arrive, so the mean of 2, the min
// of 1 and the max of 3 cover only 1, 2 and 3.
TEST(RollingStats, SummarisesTheMostRecentSamplesOnly) {
  RollingStats stats(3);
  EXPECT_EQ(stats.stats().samples, 0u);
  for (double v : {100.0, 1.0, 2.0, 3.0}) stats.add(v);
  const TimingStats s = stats.stats();
  EXPECT_EQ(s.samples, 3u);
  EXPECT_DOUBLE_EQ(s.lastMs, 3.0);
  EXPECT_DOUBLE_EQ(s.meanMs, 2.0);
  EXPECT_DOUBLE_EQ(s.minMs, 1.0);
  EXPECT_DOUBLE_EQ(s.maxMs, 3.0);
}

// Times are in microseconds: 0 to 50'000 gives a 50 ms period and 900'000 to 951'000 gives 51 ms.
// The gap across the pause is not counted, yet all four polls count as frames sent.
TEST(LinkHealthMeter, PollPeriodRestartsAfterAPause) {
  LinkHealthMeter meter;
  meter.PollSent(0);
  meter.PollSent(50'000);
  meter.PollPaused();
  meter.PollSent(900'000);  // a request paused the poll: not a period
  meter.PollSent(951'000);
  const LinkHealth h = meter.Snapshot();
  EXPECT_EQ(h.pollPeriod.samples, 2u);
  EXPECT_DOUBLE_EQ(h.pollPeriod.maxMs, 51.0);
  EXPECT_EQ(h.framesSent, 4u);
}

// The reply at 112'000 is timed from the retransmission at 100'000, which gives 12 ms. The
// retransmission also counts as a second frame sent.
TEST(LinkHealthMeter, RoundTripFromTheLatestTransmissionAndOncePerReply) {
  LinkHealthMeter meter;
  meter.FrameSent(0);
  meter.Retransmitted(100'000);
  meter.MessageReceived(112'000);
  meter.MessageReceived(130'000);  // unsolicited: no round trip
  const LinkHealth h = meter.Snapshot();
  EXPECT_EQ(h.roundTrip.samples, 1u);
  EXPECT_DOUBLE_EQ(h.roundTrip.lastMs, 12.0);
  EXPECT_EQ(h.framesReceived, 2u);
  EXPECT_EQ(h.retransmissions, 1u);
  EXPECT_EQ(h.framesSent, 2u);
}

using LinkHealthTest = LinkFixture;

// At 50 ms a poll, 1000 ms sends 20 polls, which gives 19 periods. The frames received are the 20
// replies plus the well-formed frame, and the 8 ms reply delay sets every round trip.
TEST_F(LinkHealthTest, ConnectedLinkReportsCountsPeriodAndRoundTrip) {
  controller.replyDelayUs = 8'000;
  ConnectSerial();
  link.ResetHealth();
  const int pollsBefore = polls;
  clock.advance(1000);
  const int pollsSent = polls - pollsBefore;
  serial.deliver({0xEA, 0x05, 1, 2});  // noise on the line
  serial.deliver(BuildFrame(Bytes{10}) /* fine */);

  const LinkHealth h = link.Health();
  EXPECT_EQ(pollsSent, 20);
  EXPECT_EQ(h.framesSent, 20u);
  EXPECT_EQ(h.framesReceived, 21u);
  EXPECT_EQ(h.framesRejected, 1u);  // the noise began like a frame
  EXPECT_EQ(h.bytesSkipped, 4u);
  EXPECT_EQ(h.pollPeriod.samples, 19u);
  EXPECT_DOUBLE_EQ(h.pollPeriod.meanMs, 50.0);
  EXPECT_DOUBLE_EQ(h.pollPeriod.maxMs, 50.0);
  EXPECT_EQ(h.roundTrip.samples, 20u);
  EXPECT_DOUBLE_EQ(h.roundTrip.lastMs, 8.0);
  EXPECT_DOUBLE_EQ(h.roundTrip.maxMs, 8.0);
  EXPECT_EQ(h.retransmissions, 0u);
  EXPECT_EQ(h.requestsTimedOut, 0u);
}

TEST_F(LinkHealthTest, UnansweredPollsAreCountedAndEachConnectStartsAfresh) {
  ConnectSerial();
  controller.answersPolls = false;
  link.ResetHealth();
  // An unanswered poll holds the line for its 100 ms reply period, then
  // counts: four in 500 ms, the fifth still waiting.
  clock.advance(500);
  EXPECT_EQ(link.Health().pollsUnanswered, 4u);

  controller.answersPolls = true;
  clock.advance(500);
  EXPECT_EQ(link.Health().pollsUnanswered, 5u);  // the one in flight; answered polls add nothing

  // Connect itself clears the counters, with no ResetHealth call, so nothing from the earlier
  // connection remains.
  link.Disconnect();
  clock.advance(300);
  link.Connect();
  const LinkHealth h = link.Health();
  EXPECT_EQ(h.pollsUnanswered, 0u);
  EXPECT_EQ(h.framesReceived, 0u);
  EXPECT_EQ(h.pollPeriod.samples, 0u);
}

}  // namespace
}  // namespace ktr::test
