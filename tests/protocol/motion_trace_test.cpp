#include "protocol/motion_trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "util/fake_clock.h"
#include "util/le_bytes.h"

namespace ktr {
namespace {

constexpr std::int64_t kSecond = 1'000'000;

MotionSample At(double seconds, float v = 0, float p = 0, float e = 0) {
  return MotionSample{std::llround(seconds * kSecond), v, p, e};
}

std::vector<double> Times(const std::vector<MotionSample>& samples) {
  std::vector<double> out;
  for (const MotionSample& s : samples) out.push_back(double(s.timeUs) / kSecond);
  return out;
}

// Status reply 10 with velocity, position and encoder position set.
std::vector<std::uint8_t> StatusReply(float v, float p, float e) {
  std::vector<std::uint8_t> m(40, 0);
  m[0] = 10;
  WriteF32(&m[1 + 9], e);
  WriteF32(&m[1 + 31], v);
  WriteF32(&m[1 + 35], p);
  return m;
}

TEST(MotionTraceTest, VisibleHoldsTheWindowEndingAtTheNewestSample) {
  MotionTrace trace;
  for (int i = 0; i <= 300; ++i) trace.Add(At(i * 0.05, float(i)));  // 15 s of 50 ms polls
  EXPECT_EQ(trace.windowSeconds(), 10);
  std::vector<MotionSample> shown = trace.Visible();
  ASSERT_FALSE(shown.empty());
  EXPECT_DOUBLE_EQ(Times(shown).front(), 5.0);
  EXPECT_DOUBLE_EQ(Times(shown).back(), 15.0);
  EXPECT_EQ(shown.size(), 201u);

  trace.SetWindowSeconds(5);
  EXPECT_DOUBLE_EQ(Times(trace.Visible()).front(), 10.0);
  // The window asked for covers more than was recorded: all of it.
  trace.SetWindowSeconds(60);
  EXPECT_EQ(trace.Visible().size(), 301u);
}

TEST(MotionTraceTest, WindowIsClampedToTheSelectableRange) {
  MotionTrace trace;
  const std::pair<int, int> cases[] = {{0, 5}, {4, 5}, {5, 5}, {30, 30}, {60, 60}, {61, 60}, {-3, 5}};
  for (auto [asked, kept] : cases) {
    trace.SetWindowSeconds(asked);
    EXPECT_EQ(trace.windowSeconds(), kept) << asked;
  }
}

TEST(MotionTraceTest, SamplesOlderThanTheLongestWindowAreDropped) {
  MotionTrace trace;
  trace.Add(At(0));
  trace.Add(At(30));
  trace.Add(At(61));
  EXPECT_EQ(trace.size(), 2u);  // 0 s is more than 60 s before 61 s
  trace.SetWindowSeconds(60);
  EXPECT_EQ(Times(trace.Visible()), (std::vector<double>{30, 61}));
}

TEST(MotionTraceTest, TheRingKeepsTheNewestWhenFull) {
  MotionTrace trace(4);
  for (int i = 0; i < 10; ++i) trace.Add(At(i * 0.01, float(i)));
  EXPECT_EQ(trace.size(), 4u);
  const std::vector<MotionSample> shown = trace.Visible();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown.front().velocity, 6.0f);
  EXPECT_EQ(shown.back().velocity, 9.0f);
}

TEST(MotionTraceTest, ASampleFromBeforeTheNewestIsIgnored) {
  MotionTrace trace;
  trace.Add(At(2, 1));
  const auto version = trace.version();
  trace.Add(At(1, 2));
  EXPECT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace.version(), version);
  trace.Add(At(2, 3));  // the same instant is fine
  EXPECT_EQ(trace.size(), 2u);
}

TEST(MotionTraceTest, PauseFreezesTheViewWhileRecordingGoesOn) {
  MotionTrace trace;
  for (int i = 0; i < 20; ++i) trace.Add(At(i * 0.5, float(i)));
  trace.Pause();
  const std::vector<MotionSample> frozen = trace.Visible();
  const auto version = trace.version();
  for (int i = 20; i < 40; ++i) trace.Add(At(i * 0.5, float(i)));
  EXPECT_EQ(trace.Visible(), frozen);
  EXPECT_EQ(trace.size(), 40u);
  EXPECT_EQ(trace.version(), version);  // the recording went on, the view has nothing new

  // A narrower window while paused cuts the frozen copy, not the live data.
  trace.SetWindowSeconds(5);
  EXPECT_DOUBLE_EQ(Times(trace.Visible()).back(), 9.5);
  EXPECT_DOUBLE_EQ(Times(trace.Visible()).front(), 4.5);

  trace.Resume();
  EXPECT_FALSE(trace.paused());
  EXPECT_DOUBLE_EQ(Times(trace.Visible()).back(), 19.5);
}

TEST(MotionTraceTest, StatusRepliesFeedTheTraceAndOtherMessagesDoNot) {
  MotionTrace trace;
  const std::vector<std::uint8_t> status = StatusReply(12.5f, -3.25f, -3.0f);
  EXPECT_TRUE(trace.AddStatusReply(status.data(), status.size(), 7 * kSecond));
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace.Visible()[0], (MotionSample{7 * kSecond, 12.5f, -3.25f, -3.0f}));

  std::vector<std::uint8_t> shortStatus(status.begin(), status.end() - 1);
  EXPECT_FALSE(trace.AddStatusReply(shortStatus.data(), shortStatus.size(), 8 * kSecond));
  std::vector<std::uint8_t> other = status;
  other[0] = 14;
  EXPECT_FALSE(trace.AddStatusReply(other.data(), other.size(), 8 * kSecond));
  EXPECT_FALSE(trace.AddStatusReply(nullptr, 0, 8 * kSecond));
  EXPECT_EQ(trace.size(), 1u);
}

TEST(MotionTraceTest, TapPassesEveryMessageOnAndStampsStatusWithTheClock) {
  struct Recorder : MessageSink {
    std::vector<std::uint8_t> codes;
    void onMessage(const std::uint8_t* m, std::size_t) override { codes.push_back(m[0]); }
  } next;
  FakeClock clock;
  MotionTrace trace;
  MotionTraceTap tap(next, trace, clock);
  clock.advance(250);
  const std::vector<std::uint8_t> status = StatusReply(1, 2, 3);
  const std::uint8_t ack[] = {150};
  tap.onMessage(status.data(), status.size());
  tap.onMessage(ack, 1);
  EXPECT_EQ(next.codes, (std::vector<std::uint8_t>{10, 150}));
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace.Visible()[0].timeUs, clock.nowUs());
}

TEST(MotionTraceTest, CsvHasUnitsInTheHeaderAndExactValues) {
  const std::vector<MotionSample> samples = {At(100.0, 0.1f, -2.5f, 1e-7f), At(100.05, 10, 1234567, -0.0f),
                                             At(112.3456, -1.5f, 3, 4)};
  EXPECT_EQ(MotionTraceCsv(samples, "mm"),
            "time [s],velocity [mm/s],position [mm],encoder position [mm]\n"
            "0.000,0.1,-2.5,1e-07\n"
            "0.050,10,1234567,-0\n"
            "12.345,-1.5,3,4\n");
  EXPECT_EQ(MotionTraceCsv({}, "imp"), "time [s],velocity [imp/s],position [imp],encoder position [imp]\n");
}

TEST(MotionTraceTest, PaddedRangeLeavesRoomAndGivesFlatLinesAHeight) {
  EXPECT_EQ(PaddedRange(0, 100), (AxisRange{-5, 105}));
  EXPECT_EQ(PaddedRange(3, 3), (AxisRange{2, 4}));
  EXPECT_EQ(PaddedRange(-50, -50), (AxisRange{-55, -45}));
  EXPECT_EQ(PaddedRange(5, 1), AxisRange{});
}

}  // namespace
}  // namespace ktr
