#include "protocol/recording_rows.h"

#include <gtest/gtest.h>

#include <sstream>

#include "util/fake_clock.h"

namespace ktr {
namespace {

// A recorder's own lines read back and decoded: names, answers, round trips
// timed from a request's first sending, and a stray reply to nothing.
TEST(RecordingRows, RecordedLinesDecodeAsAnAnalyserListsThem) {
  FakeClock clock;
  std::ostringstream out;
  FrameRecorder recorder(out, clock);
  const std::uint8_t poll[] = {10, 1, 2};
  const std::uint8_t pollReply[] = {10, 9, 9, 9};
  const std::uint8_t run[] = {190};
  recorder.Sent(poll, sizeof poll);  // 1
  clock.advance(12);
  recorder.Received(pollReply, sizeof pollReply, true);  // 2 answers 1
  clock.advance(30);
  recorder.Sent(run, 1);  // 3
  clock.advance(100);
  recorder.Sent(run, 1, true);  // 4, sent again
  clock.advance(5);
  recorder.Received(run, 1, true);                        // 5 answers 4, 105 ms after 3
  recorder.Received(pollReply, sizeof pollReply, false);  // 6, a late copy

  std::string error;
  const auto recording = ReadRecording(out.str(), &error);
  ASSERT_TRUE(recording) << error;
  const auto rows = DecodeRecording(*recording);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].name, "StatusPoll");
  EXPECT_TRUE(rows[0].out);
  EXPECT_EQ(rows[0].hex, "0A 01 02");
  EXPECT_EQ(rows[1].answers, 1u);
  EXPECT_DOUBLE_EQ(*rows[1].roundTripMs, 12.0);
  EXPECT_EQ(rows[2].name, "ProgramRun");
  EXPECT_TRUE(rows[3].repeat);
  EXPECT_EQ(rows[4].answers, 4u);
  EXPECT_DOUBLE_EQ(*rows[4].roundTripMs, 105.0);
  EXPECT_FALSE(rows[5].answers);
  EXPECT_FALSE(rows[5].roundTripMs);
  EXPECT_EQ(MessageCodeName(77), "code 77");
}

TEST(RecordingRows, LinesThatAreNotARecordingAreRefusedWithTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"{\"dir\":\"out\",\"hex\":\"0A\"}\nnot json\n", "line 2: not a JSON object"},
      {"{\"dir\":\"in\"}\n", "line 1: no \"dir\" or \"hex\""},
      {"{\"dir\":\"in\",\"hex\":\"0G\"}\n", "line 1: \"hex\" is not hexadecimal bytes"},
      {"{\"dir\":\"in\",\"hex\":\"0A0\"}\n", "line 1: \"hex\" is not hexadecimal bytes"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadRecording(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  // A simulator's log holds events besides messages; they are passed over.
  const auto log = ReadRecording("{\"t_ms\":1.0,\"dir\":\"event\",\"hex\":\"\",\"note\":\"unplugged\"}\n\n");
  ASSERT_TRUE(log);
  EXPECT_TRUE(log->empty());
}

}  // namespace
}  // namespace ktr
