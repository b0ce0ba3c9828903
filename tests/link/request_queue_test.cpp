// One request in flight, the rest queued; replies matched to their requests.

#include <gtest/gtest.h>

#include <algorithm>

#include "link/link_fixture.h"

namespace ktr::test {
namespace {

class RequestQueueTest : public LinkFixture {
 protected:
  void SetUp() override {
    ConnectSerial();
    clock.advance(20);                   // the poll in flight is answered
    controller.answersRequests = false;  // replies are delivered by hand
    serial.sent.clear();
    dispatcher.messages.clear();
    link.ResetHealth();
    answered.clear();
  }

  // Submits a confirmed request and records how it ended.
  SendStatus Ask(Bytes message) {
    return link.Submit(message.data(), message.size(), RequestKind::Confirmed,
                       [this, code = message[0]](const RequestOutcome& o) {
                         outcomes.push_back({code, o.result});
                         if (o.answered()) answered.push_back(o.reply);
                       });
  }
  void Reply(Bytes message) { serial.deliver(BuildFrame(message)); }
  std::vector<std::uint8_t> SentCodes() const {
    std::vector<std::uint8_t> codes;
    for (const auto& s : serial.sent) {
      const auto m = CheckChunk(s.bytes.data(), s.bytes.size());
      if (m && !m->empty()) codes.push_back((*m)[0]);
    }
    return codes;
  }

  struct Outcome {
    std::uint8_t code;
    RequestOutcome::Result result;
  };
  std::vector<Outcome> outcomes;
  std::vector<Bytes> answered;
};

TEST_F(RequestQueueTest, QueuedRequestsGoOutInOrderEachAfterTheReplyBefore) {
  EXPECT_EQ(Ask({178, 0}), SendStatus::Sent);
  EXPECT_EQ(Ask({179}), SendStatus::Queued);
  EXPECT_EQ(Ask({180}), SendStatus::Queued);
  EXPECT_EQ(SentCodes(), (std::vector<std::uint8_t>{178}));
  Reply({178});
  EXPECT_EQ(SentCodes(), (std::vector<std::uint8_t>{178, 179}));
  Reply({179});
  Reply({180});
  EXPECT_EQ(SentCodes(), (std::vector<std::uint8_t>{178, 179, 180}));
  ASSERT_EQ(outcomes.size(), 3u);
  for (const auto& o : outcomes) EXPECT_EQ(o.result, RequestOutcome::Result::Answered);
  EXPECT_FALSE(link.Busy());
}

TEST_F(RequestQueueTest, LateDuplicateReplyDoesNotAnswerTheNextRequest) {
  Ask({178, 0});
  clock.advance(100);  // retransmitted once: the controller will answer twice
  Ask({179});
  Reply({178});
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(link.InFlightCode(), 179);
  Reply({178});  // the answer to the retransmission
  EXPECT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(link.InFlightCode(), 179);
  EXPECT_EQ(link.Health().repliesUnmatched, 1u);
  // Both copies still reached the dispatcher, the second as no answer.
  EXPECT_EQ(dispatcher.messages.size(), 2u);
}

TEST_F(RequestQueueTest, ReplyToAnotherRequestEndsNoWait) {
  Ask({179});
  Reply({178});
  EXPECT_TRUE(outcomes.empty());
  EXPECT_EQ(link.GetReplyWait(), ReplyWait::Waiting);
  clock.advance(100);
  EXPECT_EQ(SentCodes(), (std::vector<std::uint8_t>{179, 179}));  // still retransmitted
  Reply({179});
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].code, 179);
}

TEST_F(RequestQueueTest, TwoRepliesInOneReadAreBothDispatched) {
  // An unasked status reply and the command's reply arrive back to back in
  // one chunk while the command is in flight.
  Ask({145, 0x34, 0x12});
  Bytes both = BuildFrame(Bytes(40, 10));
  const Bytes second = BuildFrame(Bytes{145, 1});
  both.insert(both.end(), second.begin(), second.end());
  serial.deliver(both);
  ASSERT_EQ(dispatcher.messages.size(), 2u);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].result, RequestOutcome::Result::Answered);
  EXPECT_EQ(answered[0], (Bytes{145, 1}));
  // Answered once: never retransmitted.
  clock.advance(1000);
  const auto codes = SentCodes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 145), 1);
}

// A frame answers only a request that was on the wire before the frame began
// to arrive. Each case: the request in flight (A), the one queued behind it
// and sent from A's completion (B), and how B-coded bytes reach the port.
struct StrayCase {
  const char* name;
  bool splitStray;  // the stray frame's first half comes with A's reply, the rest after B left
};

class StrayFrameTest : public RequestQueueTest, public ::testing::WithParamInterface<StrayCase> {};

TEST_P(StrayFrameTest, FrameOnItsWayBeforeTheRequestLeftDoesNotAnswerIt) {
  Ask({54});         // A: the start mode read
  Ask({142, 0, 7});  // B: a register write, sent from A's completion
  const Bytes reply = BuildFrame(Bytes{54, 1});
  const Bytes stray = BuildFrame(Bytes{142, 0xEE});
  Bytes burst = reply;
  const std::size_t cut = GetParam().splitStray ? stray.size() / 2 : stray.size();
  burst.insert(burst.end(), stray.begin(), stray.begin() + std::ptrdiff_t(cut));
  serial.deliver(burst);
  if (cut < stray.size()) serial.deliver(Bytes(stray.begin() + std::ptrdiff_t(cut), stray.end()));
  // A is answered and B went out; the stray frame is dispatched as no answer.
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].code, 54);
  EXPECT_EQ(link.InFlightCode(), 142);
  ASSERT_EQ(dispatcher.messages.size(), 2u);
  EXPECT_EQ(link.Health().repliesUnmatched, 1u);
  // B's own reply answers it.
  Reply({142, 1});
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[1].code, 142);
  EXPECT_EQ(outcomes[1].result, RequestOutcome::Result::Answered);
  EXPECT_EQ(answered[1], (Bytes{142, 1}));
}

INSTANTIATE_TEST_SUITE_P(Reads, StrayFrameTest,
                         ::testing::Values(StrayCase{"same_read", false}, StrayCase{"split_over_two_reads", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestQueueTest, UnansweredRequestReportsNoReplyToItsCallerAndTheQueueMovesOn) {
  Ask({178, 0});
  Ask({182, 1});
  clock.advance(499);
  EXPECT_TRUE(outcomes.empty());
  clock.advance(1);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].code, 178);
  EXPECT_EQ(outcomes[0].result, RequestOutcome::Result::NoReply);
  // The caller reports it; the link adds no text of its own.
  EXPECT_TRUE(statusTexts.empty());
  EXPECT_EQ(link.InFlightCode(), 182);
}

TEST_F(RequestQueueTest, PollTickWhileBusyIsSkippedNotQueued) {
  Ask({178, 0});
  const int before = polls;
  clock.advance(300);
  EXPECT_EQ(polls, before);
  EXPECT_EQ(link.QueuedRequests(), 0u);
  Reply({178});
  clock.advance(50);
  EXPECT_EQ(polls, before + 1);
}

TEST_F(RequestQueueTest, QueueOverflowIsRefusedWithAText) {
  Ask({178, 0});
  for (std::size_t i = 0; i < ConnectionManager::kQueueCapacity; ++i) EXPECT_EQ(Ask({142}), SendStatus::Queued);
  EXPECT_EQ(Ask({145}), SendStatus::QueueFull);
  ASSERT_FALSE(statusTexts.empty());
  EXPECT_EQ(statusTexts.back(), Tr(kQueueFullText));
  EXPECT_EQ(link.QueuedRequests(), ConnectionManager::kQueueCapacity);
  EXPECT_EQ(link.Health().requestsRefused, 1u);
}

TEST_F(RequestQueueTest, SendingWhileDownIsRefusedWithAText) {
  link.Disconnect();
  EXPECT_EQ(Ask({178, 0}), SendStatus::LinkDown);
  Submit(link, CodeMessage(51), RequestKind::Confirmed);  // one without a completion is refused the same way
  EXPECT_TRUE(serial.sent.empty());
  ASSERT_EQ(statusTexts.size(), 2u);
  EXPECT_EQ(statusTexts[0], "Brak połączenia ze sterownikiem - polecenie nie zostało wysłane");
  EXPECT_TRUE(outcomes.empty());
}

TEST_F(RequestQueueTest, MessageTooLongForOneFrameIsRefusedNotCut) {
  EXPECT_EQ(Ask(Bytes(251, 142)), SendStatus::Sent);
  EXPECT_EQ(serial.sent.back().bytes.size(), 255u);
  EXPECT_EQ(Ask(Bytes(252, 142)), SendStatus::TooLong);
  EXPECT_EQ(serial.sent.size(), 1u);
  ASSERT_FALSE(statusTexts.empty());
  EXPECT_EQ(statusTexts.back(), Tr(kTooLongText));
}

TEST_F(RequestQueueTest, LostLinkEndsTheRequestInFlightAndTheQueuedOnes) {
  Ask({178, 0});
  Ask({179});
  serial.yank();
  clock.advance(200);
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].result, RequestOutcome::Result::LinkLost);
  EXPECT_EQ(outcomes[1].result, RequestOutcome::Result::LinkLost);
  EXPECT_FALSE(link.Busy());
}

TEST_F(RequestQueueTest, DispatcherSeesWhetherAMessageAnswersTheRequest) {
  std::vector<bool> answers;
  class Probe : public MessageSink {
   public:
    explicit Probe(ConnectionManager& l, std::vector<bool>& a) : l_(l), a_(a) {}
    void onMessage(const std::uint8_t*, std::size_t) override { a_.push_back(l_.MessageAnswersRequest()); }
    ConnectionManager& l_;
    std::vector<bool>& a_;
  } probe(link, answers);
  link.SetMessageSink(&probe);
  Ask({142});
  Reply({16, 0, 0});  // unasked: the encoder test's result
  Reply({142});
  Reply({142});
  EXPECT_EQ(answers, (std::vector<bool>{false, true, false}));
  link.SetMessageSink(&dispatcher);
}

TEST_F(RequestQueueTest, FrameSplitAcrossChunksIsJoinedByTheLink) {
  Ask({145, 1});
  const Bytes frame = BuildFrame(Bytes{145, 1});
  serial.deliver(Bytes(frame.begin(), frame.begin() + 3));
  clock.advance(5);
  serial.deliver(Bytes(frame.begin() + 3, frame.end()));
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].result, RequestOutcome::Result::Answered);
}

TEST_F(RequestQueueTest, PieceThatWaitedLongerThanTheGapIsNotJoined) {
  Ask({145, 1});
  const Bytes frame = BuildFrame(Bytes{145, 1});
  serial.deliver(Bytes(frame.begin(), frame.begin() + 3));
  clock.advance(25);
  serial.deliver(Bytes(frame.begin() + 3, frame.end()));
  EXPECT_TRUE(outcomes.empty());
  EXPECT_GE(link.Health().framesRejected, 1u);
  Reply({145, 1});  // the answer to the retransmission is kept
  ASSERT_EQ(outcomes.size(), 1u);
}

// The queue on its own, over a line that plays back what each send did.
class ScriptedLine : public RequestLine {
 public:
  struct Sent {
    Bytes message;
    bool first;
  };
  std::optional<std::uint64_t> Put(const Bytes& message, RequestKind, bool first) override {
    puts.push_back({message, first});
    if (marks.empty()) return 100;
    const std::optional<std::uint64_t> mark = marks.front();
    marks.erase(marks.begin());
    return mark;
  }
  bool Resends() const override { return resends; }
  int ReplyWaitMs() const override { return 100; }

  std::vector<Sent> puts;
  // What the sends return in turn (the bytes received before each went
  // out; nothing for a send the port dropped); 100 once they run out.
  std::vector<std::optional<std::uint64_t>> marks;
  bool resends = true;
};

class QueueAloneTest : public ::testing::Test {
 protected:
  QueueAloneTest() {
    queue.SetStatusText([this](const std::string& text) { texts.push_back(text); });
  }
  SendStatus Ask(const Bytes& message, RequestKind kind) {
    return queue.Submit(message.data(), message.size(), kind,
                        [this](const RequestOutcome& o) { results.push_back(o.result); });
  }

  FakeClock clock;
  LinkHealthMeter health;
  ScriptedLine line;
  RequestQueue queue{line, clock, clock, health};
  std::vector<std::string> texts;
  std::vector<RequestOutcome::Result> results;
};

TEST_F(QueueAloneTest, ARequestSentOnceGoesOutAgainOnlyWhileItHasNotLeft) {
  line.marks = {std::nullopt, 40};  // the port drops the first send
  ASSERT_EQ(Ask({153, 1}, RequestKind::Once), SendStatus::Sent);
  clock.advance(499);
  ASSERT_EQ(line.puts.size(), 2u);
  EXPECT_TRUE(line.puts[0].first);
  EXPECT_FALSE(line.puts[1].first);
  EXPECT_TRUE(results.empty());
  clock.advance(1);
  EXPECT_EQ(results, (std::vector<RequestOutcome::Result>{RequestOutcome::Result::Unconfirmed}));
  EXPECT_EQ(queue.Wait(), ReplyWait::TimedOut);
  EXPECT_EQ(texts, (std::vector<std::string>{"brak potwierdzenia — sprawdź pozycję"}));
  EXPECT_EQ(health.Snapshot().requestsTimedOut, 1u);
}

TEST_F(QueueAloneTest, OnlyAFrameThatBeganAfterTheRequestLeftAnswersIt) {
  line.marks = {40};
  ASSERT_EQ(Ask({50, 0}, RequestKind::Confirmed), SendStatus::Sent);
  EXPECT_EQ(Ask({51}, RequestKind::Confirmed), SendStatus::Queued);
  const Bytes reply{50, 7}, other{51};
  EXPECT_FALSE(queue.TakeAnswered(reply.data(), reply.size(), 39));  // already on its way
  EXPECT_FALSE(queue.TakeAnswered(other.data(), other.size(), 45));  // another request's code
  std::optional<RequestQueue::Request> answered = queue.TakeAnswered(reply.data(), reply.size(), 40);
  ASSERT_TRUE(answered);
  EXPECT_EQ(queue.Wait(), ReplyWait::None);
  queue.Finish(std::move(*answered), reply);
  EXPECT_EQ(results, (std::vector<RequestOutcome::Result>{RequestOutcome::Result::Answered}));
  // The queued request went out when the first one ended.
  ASSERT_EQ(line.puts.size(), 2u);
  EXPECT_EQ(line.puts[1].message, other);
  EXPECT_EQ(queue.InFlightCode(), std::optional<std::uint8_t>(51));
}

TEST_F(QueueAloneTest, ALineThatDoesNotResendWaitsAsLongAndSendsOnce) {
  line.resends = false;
  Ask({178, 0}, RequestKind::Confirmed);
  clock.advance(499);
  EXPECT_EQ(line.puts.size(), 1u);
  EXPECT_EQ(queue.Wait(), ReplyWait::Waiting);
  clock.advance(1);
  EXPECT_EQ(results, (std::vector<RequestOutcome::Result>{RequestOutcome::Result::NoReply}));
  // The caller has its own completion and reports the failure itself.
  EXPECT_TRUE(texts.empty());
}

}  // namespace
}  // namespace ktr::test
