/*
 * Tests MotionTrace, a time-ordered ring of velocity, position and encoder samples plus named
 * watch series, with a selectable window, pause and CSV export. It also tests MotionTraceTap,
 * which forwards every message down the chain and feeds status and watch replies into the trace,
 * stamped with the clock. Times are microseconds. Pausing freezes what Visible, VisibleWatches and
 * VisibleEndUs return while recording goes on. version changes only when that visible picture
 * changes.
 */
#include "protocol/motion_trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "util/fake_clock.h"
#include "util/le_bytes.h"

namespace ktr {
namespace {

// Sample times are microseconds, so one second is a million.
constexpr std::int64_t kSecond = 1'000'000;

// llround keeps times like 0.05 * 3 exact in microseconds, where truncating could give one
// microsecond less.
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
  // Each offset is 1 plus the field's place after the code byte: encoder at 9, velocity at 31,
  // position at 35, within the full 40-byte status reply.
  std::vector<std::uint8_t> m(40, 0);
  m[0] = 10;
  WriteF32(&m[1 + 9], e);
  WriteF32(&m[1 + 31], v);
  WriteF32(&m[1 + 35], p);
  return m;
}

// 301 samples at 50 ms span 0 to 15 s. A 10 s window ending at 15 s keeps 5.0 to 15.0 with both
// ends included, which is 201 samples.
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

// The window is clamped to 5 to 60 s, so 0, -3 and 4 become 5 and 61 becomes 60.
TEST(MotionTraceTest, WindowIsClampedToTheSelectableRange) {
  MotionTrace trace;
  const std::pair<int, int> cases[] = {{0, 5}, {4, 5}, {5, 5}, {30, 30}, {60, 60}, {61, 60}, {-3, 5}};
  for (auto [asked, kept] : cases) {
    trace.SetWindowSeconds(asked);
    EXPECT_EQ(trace.windowSeconds(), kept) << asked;
  }
}

// Age is measured from the newest sample against the 60 s maximum, whatever window is selected.
TEST(MotionTraceTest, SamplesOlderThanTheLongestWindowAreDropped) {
  MotionTrace trace;
  trace.Add(At(0));
  trace.Add(At(30));
  trace.Add(At(61));
  EXPECT_EQ(trace.size(), 2u);  // 0 s is more than 60 s before 61 s
  trace.SetWindowSeconds(60);
  EXPECT_EQ(Times(trace.Visible()), (std::vector<double>{30, 61}));
}

// A capacity of 4 keeps only the last four of ten samples, velocities 6 to 9.
TEST(MotionTraceTest, TheRingKeepsTheNewestWhenFull) {
  MotionTrace trace(4);
  for (int i = 0; i < 10; ++i) trace.Add(At(i * 0.01, float(i)));
  EXPECT_EQ(trace.size(), 4u);
  const std::vector<MotionSample> shown = trace.Visible();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown.front().velocity, 6.0f);
  EXPECT_EQ(shown.back().velocity, 9.0f);
}

// A sample older than the newest is dropped without changing version; one with the same time is
// kept.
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

// Pausing freezes samples 0 to 9.5 s. The 20 added later are still recorded, but version stays
// unchanged. A 5 s window while paused cuts the frozen copy to 4.5 to 9.5 s.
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

// Only code 10 at the full 40 bytes is taken. A 39-byte reply, another code, or a null pointer
// with length 0 each return false and add nothing.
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

// Every message goes to the next sink in order, the one-byte ack included; only the status reply
// is recorded, at the clock's current time.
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

// Times are relative to the first sample and cut to whole milliseconds: 112.3456 minus 100 prints
// as 12.345, not 12.346. Values print in their shortest exact form, such as 1e-07 and -0. With no
// samples, only the header is written.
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

// Watch reply 15 with the twelve values given (the rest 0).
std::vector<std::uint8_t> WatchReply(std::vector<float> values) {
  std::vector<std::uint8_t> m(1 + 48, 0);
  m[0] = 15;
  for (std::size_t k = 0; k < values.size(); ++k) WriteF32(&m[1 + 4 * k], values[k]);
  return m;
}

struct NullSink : MessageSink {
  void onMessage(const std::uint8_t*, std::size_t) override {}
};

// Status and watch replies alternating every 50 ms, as the poll asks while
// the program editor is open.
TEST(MotionTraceTest, WatchRepliesLandOnTheTimeAxisOfTheStatusReplies) {
  NullSink next;
  FakeClock clock;
  MotionTrace trace;
  MotionTraceTap tap(next, trace, clock);
  // Watch series come back in the order they were added (A, then POS), not in the order of their
  // slots.
  ASSERT_TRUE(trace.AddWatchTrace("A"));
  ASSERT_TRUE(trace.AddWatchTrace("POS"));
  // The request asked for POS as value 0 and A as value 2 ("NIEMA" asks for nothing).
  tap.SetWatchSlots({{"POS", 0}, {"NIEMA", -1}, {"A", 2}});
  // Replies arrive every 50 ms and alternate. Status replies come at 0.05, 0.15 up to 14.95 s, and
  // watch replies at 0.1 up to 15.0 s. POS reads value 0 (-i) and A reads value 2 (i * 10), so the
  // last watch reply, i = 299, gives -299 and 2990. The 10 s window ending at 15.0 s holds 100
  // status samples from 5.05 s and 101 watch samples from 5.0 s.
  for (int i = 0; i < 300; ++i) {  // 15 s
    clock.advance(50);
    const auto m = i % 2 == 0 ? StatusReply(float(i), 0, 0) : WatchReply({float(-i), 99, float(i * 10)});
    tap.onMessage(m.data(), m.size());
  }
  EXPECT_EQ(trace.VisibleEndUs(), clock.nowUs());  // the last reply was a watch reply
  const std::vector<MotionSample> motion = trace.Visible();
  const std::vector<WatchSeries> watches = trace.VisibleWatches();
  ASSERT_EQ(watches.size(), 2u);
  EXPECT_EQ(watches[0].name, "A");
  EXPECT_EQ(watches[1].name, "POS");
  // Both within the same 10 s ending at the newest reply.
  ASSERT_EQ(motion.size(), 100u);
  ASSERT_EQ(watches[0].samples.size(), 101u);  // 5.0 s .. 15.0 s, both ends in
  EXPECT_EQ(motion.front().timeUs, 5'050'000);
  EXPECT_EQ(watches[0].samples.front().timeUs, 5'000'000);
  EXPECT_EQ(watches[0].samples.back(), (WatchSample{15'000'000, 2990}));
  EXPECT_EQ(watches[1].samples.back(), (WatchSample{15'000'000, -299}));
  EXPECT_EQ(motion.back(), At(14.95, 298));
  // A watch reply with no traced names, and a short one, add nothing.
  tap.SetWatchSlots({});
  clock.advance(50);
  auto w = WatchReply({1, 2, 3});
  tap.onMessage(w.data(), w.size());
  tap.SetWatchSlots({{"A", 2}});
  // A truncated 20-byte watch reply adds nothing, even though the bytes of value 2 lie within it.
  tap.onMessage(w.data(), 20);
  EXPECT_EQ(trace.VisibleWatches(), watches);
}

// An empty name, a duplicate and a thirteenth name are refused. Each name's slot is the free index
// it took. Removing V3 frees slot 3 for the next name, while the others keep theirs, and the name
// list puts the newest name last.
TEST(MotionTraceTest, WatchTracesAreAddedOnceUpToTwelveAndKeepTheirSlots) {
  MotionTrace trace;
  EXPECT_FALSE(trace.AddWatchTrace(""));
  for (int k = 0; k < 12; ++k) EXPECT_TRUE(trace.AddWatchTrace("V" + std::to_string(k)));
  EXPECT_FALSE(trace.AddWatchTrace("V3"));
  EXPECT_FALSE(trace.AddWatchTrace("V12"));
  EXPECT_EQ(trace.WatchTraceSlot("V5"), 5);
  EXPECT_EQ(trace.WatchTraceSlot("V12"), -1);
  // A removed trace frees its slot for the next; the others keep theirs.
  EXPECT_TRUE(trace.RemoveWatchTrace("V3"));
  EXPECT_FALSE(trace.RemoveWatchTrace("V3"));
  EXPECT_EQ(trace.WatchTraceSlot("V5"), 5);
  EXPECT_TRUE(trace.AddWatchTrace("TIM3"));
  EXPECT_EQ(trace.WatchTraceSlot("TIM3"), 3);
  EXPECT_EQ(trace.WatchTraceNames().back(), "TIM3");
}

// KeepWatchTraces drops every traced name not in the list and adds none, so D is not traced and B
// and C go. version rises even while paused, and the frozen picture loses them too. A value for an
// untraced name is ignored, so B, added again, starts empty. Its CSV column stays blank, and A's
// 1000 µs value gets its own row at 0.000.
TEST(MotionTraceTest, RemovedOrRenamedWatchTakesItsTraceAway) {
  MotionTrace trace;
  trace.AddWatchTrace("A");
  trace.AddWatchTrace("B");
  trace.AddWatchTrace("C");
  trace.AddWatchValue("A", 1000, 1);
  trace.AddWatchValue("B", 1000, 2);
  trace.Pause();
  const std::uint64_t before = trace.version();
  // The list now holds A and, where B stood, D.
  trace.KeepWatchTraces({"A", "D"});
  EXPECT_GT(trace.version(), before);
  EXPECT_EQ(trace.WatchTraceNames(), std::vector<std::string>{"A"});
  EXPECT_FALSE(trace.HasWatchTrace("B"));
  // Also gone from the paused picture.
  ASSERT_EQ(trace.VisibleWatches().size(), 1u);
  EXPECT_EQ(trace.VisibleWatches()[0], (WatchSeries{"A", {{1000, 1}}}));
  // Values for a name no longer traced are dropped; adding it again starts empty.
  trace.AddWatchValue("B", 2000, 5);
  trace.Resume();
  trace.AddWatchTrace("B");
  EXPECT_TRUE(trace.VisibleWatches()[1].samples.empty());
  EXPECT_EQ(MotionTraceCsv(trace.Visible(), "mm", trace.VisibleWatches()),
            "time [s],velocity [mm/s],position [mm],encoder position [mm],A,B\n"
            "0.000,,,,1,\n");
}

// Watch values also never run back in time. While paused, VisibleEndUs stays at the frozen 1 s
// even though later data is recorded; after Resume it moves to 2.5 s.
TEST(MotionTraceTest, PausedWatchTracesStayFrozenAndTimeNeverRunsBack) {
  MotionTrace trace;
  trace.AddWatchTrace("A");
  trace.AddWatchValue("A", 1'000'000, 1);
  trace.AddWatchValue("A", 900'000, 7);  // earlier than the newest: dropped
  trace.Pause();
  trace.AddWatchValue("A", 2'000'000, 2);
  trace.Add(At(2.5, 1));
  EXPECT_EQ(trace.VisibleEndUs(), 1'000'000);
  EXPECT_EQ(trace.VisibleWatches()[0].samples, (std::vector<WatchSample>{{1'000'000, 1}}));
  EXPECT_TRUE(trace.Visible().empty());
  trace.Resume();
  EXPECT_EQ(trace.VisibleEndUs(), 2'500'000);
  EXPECT_EQ(trace.VisibleWatches()[0].samples.size(), 2u);
}

// Rows are the sorted union of all sample times, relative to the earliest, 9.95 s, so the motion
// samples land at 0.050 and 0.150. Fields with no value at a row's time stay blank. A name with a
// comma or quote is quoted, with inner quotes doubled. An empty series still gets its column.
TEST(MotionTraceTest, CsvHasAColumnPerWatchTraceWithValuesOnTheLinesOfTheirTime) {
  const std::vector<MotionSample> motion = {At(10.0, 1, 2, 3), At(10.1, 4, 5, 6)};
  const std::vector<WatchSeries> watches = {{"A", {{9'950'000, 0.5f}, {10'050'000, 1.5f}, {10'100'000, 2.5f}}},
                                            {"weird,\"name\"", {{10'050'000, -1}}},
                                            {"EMPTY", {}}};
  EXPECT_EQ(MotionTraceCsv(motion, "imp", watches),
            "time [s],velocity [imp/s],position [imp],encoder position [imp],A,\"weird,\"\"name\"\"\",EMPTY\n"
            "0.000,,,,0.5,,\n"
            "0.050,1,2,3,,,\n"
            "0.100,,,,1.5,-1,\n"
            "0.150,4,5,6,2.5,,\n");
}

// 0 to 100 gains 5 on each side. A flat value gets its own height, so 3 gives 2 to 4 and -50 gives
// -55 to -45. A reversed range gives a default AxisRange.
TEST(MotionTraceTest, PaddedRangeLeavesRoomAndGivesFlatLinesAHeight) {
  EXPECT_EQ(PaddedRange(0, 100), (AxisRange{-5, 105}));
  EXPECT_EQ(PaddedRange(3, 3), (AxisRange{2, 4}));
  EXPECT_EQ(PaddedRange(-50, -50), (AxisRange{-55, -45}));
  EXPECT_EQ(PaddedRange(5, 1), AxisRange{});
}

}  // namespace
}  // namespace ktr
