/*
 * Tests a ChunkReader that turns bytes arriving in pieces of any size, each stamped with a time in
 * microseconds, into whole frames passed to a handler. The fixture's handler records every chunk
 * it is given and sorts it with CheckChunk into kept frames or a rejected count, so a test sees
 * both where the reader cut and whether each piece verifies. Frames come from BuildFrame. A
 * partial frame is given up 20 ms after its last byte, either by poll or by the next feed; reset
 * drops it without calling the handler.
 */
#include "link/chunk_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "link/frame_bytes.h"
#include "link/link_frame.h"

namespace ktr {
namespace {

using testing::Bytes;
using testing::Cat;
using testing::Frame;

// Builds a message whose first byte is code and whose later bytes rise by 7 each, wrapping past
// 255, then frames it; Frame(3, 10) frames {10, 17, 24}.
Bytes Frame(std::size_t n, std::uint8_t code) {
  Bytes m(n);
  for (std::size_t i = 0; i < n; ++i) m[i] = std::uint8_t(code + i * 7);
  m[0] = code;
  return BuildFrame(m.data(), m.size());
}

class ChunkReaderTest : public ::testing::Test {
 protected:
  // Every chunk the reader hands over lands here, good or bad, so rejected counts garbage, bad
  // checks and expired partial frames alike.
  ChunkReader reader{[this](const std::uint8_t* d, std::size_t n) {
    chunks.emplace_back(d, d + n);
    if (CheckChunk(d, n)) {
      frames.emplace_back(d, d + n);
    } else {
      ++rejected;
    }
  }};
  std::vector<Bytes> chunks;
  std::vector<Bytes> frames;
  int rejected = 0;

  void Feed(const Bytes& b, std::int64_t atUs) { reader.feed(b.data(), b.size(), atUs); }
  // One byte per feed call, byte i stamped startUs + i * spacingUs, so the reader sees a slow
  // line.
  void Trickle(const Bytes& b, std::int64_t startUs, std::int64_t spacingUs) {
    for (std::size_t i = 0; i < b.size(); ++i) reader.feed(&b[i], 1, startUs + std::int64_t(i) * spacingUs);
  }
};

// Delivery happens on the last byte: pending 0 and no gap deadline show that nothing is left
// waiting for the gap.
TEST_F(ChunkReaderTest, FrameIsDeliveredWithItsLastByteWithoutWaitingForTheGap) {
  const Bytes f = Frame(40, 10);
  Trickle(f, 0, 260);  // 38400 baud
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], f);
  EXPECT_EQ(reader.pending(), 0u);
  EXPECT_FALSE(reader.gapDeadlineUs());
  EXPECT_EQ(rejected, 0);
}

TEST_F(ChunkReaderTest, SeveralFramesInOneChunkAreAllDelivered) {
  const Bytes a = Frame(40, 10), b = Frame({145, 1}), c = Frame(1, 193);
  Feed(Cat({a, b, c}), 0);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0], a);
  EXPECT_EQ(frames[1], b);
  EXPECT_EQ(frames[2], c);
  EXPECT_EQ(rejected, 0);
}

TEST_F(ChunkReaderTest, FrameSplitOverTwoChunksAtEveryByteIsJoined) {
  const Bytes f = Frame(63, 178);
  // cut runs from 1 to size - 1, so both pieces are non-empty; reset clears the reader between
  // cuts, and the second piece comes 5 ms later, well inside the 20 ms gap.
  for (std::size_t cut = 1; cut < f.size(); ++cut) {
    SCOPED_TRACE(cut);
    frames.clear();
    reader.reset();
    Feed(Bytes(f.begin(), f.begin() + std::ptrdiff_t(cut)), 0);
    EXPECT_TRUE(frames.empty());
    Feed(Bytes(f.begin() + std::ptrdiff_t(cut), f.end()), 5'000);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], f);
  }
  EXPECT_EQ(rejected, 0);
}

TEST_F(ChunkReaderTest, TwoFramesSplitAcrossThreeChunksAtEveryPairOfCuts) {
  const Bytes all = Cat({Frame(12, 10), Frame({145, 2})});
  for (std::size_t c1 = 1; c1 < all.size(); ++c1) {
    // c2 may equal c1, so the middle chunk can be empty, which checks that a zero-length feed
    // changes nothing.
    for (std::size_t c2 = c1; c2 < all.size(); ++c2) {
      frames.clear();
      reader.reset();
      Feed(Bytes(all.begin(), all.begin() + std::ptrdiff_t(c1)), 0);
      Feed(Bytes(all.begin() + std::ptrdiff_t(c1), all.begin() + std::ptrdiff_t(c2)), 1'000);
      Feed(Bytes(all.begin() + std::ptrdiff_t(c2), all.end()), 2'000);
      ASSERT_EQ(frames.size(), 2u) << c1 << " " << c2;
    }
  }
  EXPECT_EQ(rejected, 0);
}

TEST_F(ChunkReaderTest, GarbageBeforeAFrameIsRejectedAndTheFrameKept) {
  const Bytes f = Frame({142});
  Feed(Cat({Bytes{0x00, 0x13, 0xFF, 0x55}, f}), 0);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], f);
  EXPECT_EQ(rejected, 1);
  // The four junk bytes are handed over as a single rejected chunk ahead of the frame.
  EXPECT_EQ(chunks[0], (Bytes{0x00, 0x13, 0xFF, 0x55}));
}

TEST_F(ChunkReaderTest, BadChecksumIsSkippedAndTheNextFrameFound) {
  Bytes bad = Frame(20, 54);
  // Flipping the lowest bit of the last byte breaks the check; the reader may reject the bad frame
  // in several pieces before it finds the good one, hence EXPECT_GE.
  bad.back() ^= 0x01;
  const Bytes good = Frame({54, 1});
  Feed(Cat({bad, good}), 0);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], good);
  EXPECT_GE(rejected, 1);
}

TEST_F(ChunkReaderTest, ExchangedCheckBytesAreRejected) {
  Bytes f = Frame({10});
  std::swap(f[f.size() - 1], f[f.size() - 2]);
  Feed(f, 0);
  // Polling past the gap also gives up anything still held, so nothing can pass later as a frame.
  reader.poll(30'000);
  EXPECT_TRUE(frames.empty());
  EXPECT_GE(rejected, 1);
}

TEST_F(ChunkReaderTest, IncompleteFrameIsDroppedAfterTheGapAndTheNextFrameFound) {
  const Bytes f = Frame(40, 10);
  // Twenty bytes at 0 set the deadline to 20'000; polling at 19'999 leaves them and polling at
  // 20'000 rejects them, so the deadline itself counts as expired.
  Feed(Bytes(f.begin(), f.begin() + 20), 0);
  ASSERT_TRUE(reader.gapDeadlineUs());
  EXPECT_EQ(*reader.gapDeadlineUs(), 20'000);
  reader.poll(19'999);
  EXPECT_EQ(rejected, 0);
  reader.poll(20'000);
  EXPECT_GE(rejected, 1);
  EXPECT_EQ(reader.pending(), 0u);
  // The rest arrives too late to be joined, and a whole frame after it is kept.
  const Bytes next = Frame({145, 1});
  Feed(Cat({Bytes(f.begin() + 20, f.end()), next}), 25'000);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], next);
}

TEST_F(ChunkReaderTest, GapIsMeasuredFromTheLastByte) {
  const Bytes f = Frame(40, 10);
  // Bytes arrive at 0, 15'000, ..., 135'000; the deadline follows the last one, 135'000 + 20'000 =
  // 155'000.
  Trickle(Bytes(f.begin(), f.begin() + 10), 0, 15'000);  // never a 20 ms gap
  EXPECT_EQ(rejected, 0);
  ASSERT_TRUE(reader.gapDeadlineUs());
  EXPECT_EQ(*reader.gapDeadlineUs(), 9 * 15'000 + 20'000);
}

TEST_F(ChunkReaderTest, LateFeedFirstGivesUpTheExpiredFrame) {
  const Bytes f = Frame(40, 10);
  Feed(Bytes(f.begin(), f.begin() + 10), 0);
  // The expired ten bytes must be dropped before the new bytes are added, or they would prefix the
  // whole frame and spoil its check.
  Feed(f, 50'000);  // the whole frame again, long after the gap
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], f);
}

TEST_F(ChunkReaderTest, StrayStartByteDoesNotHoldBackAFollowingFrame) {
  // A lone 0xEA claims 0x?? bytes; the complete frame behind it checks out
  // and is delivered without waiting for the gap.
  const Bytes f = Frame({145, 1});
  Feed(Cat({Bytes{0xEA, 0x30, 0x01}, f}), 0);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], f);
  EXPECT_EQ(reader.pending(), 0u);
}

TEST_F(ChunkReaderTest, ReadSizeNoLongerCutsFrames) {
  // The read size is still stored and clamped, 100000 becoming kMaxReadSize, but framing no longer
  // depends on it.
  reader.setReadSize(7);
  EXPECT_EQ(reader.readSize(), 7);
  const Bytes f = Frame(40, 10);
  Feed(f, 0);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], f);
  reader.setReadSize(100000);
  EXPECT_EQ(reader.readSize(), ChunkReader::kMaxReadSize);
}

TEST_F(ChunkReaderTest, ResetDropsAPartialFrameSilently) {
  const Bytes f = Frame(40, 10);
  Feed(Bytes(f.begin(), f.begin() + 10), 0);
  // reset discards the partial frame without calling the handler, so even a poll long past its
  // deadline hands over nothing.
  reader.reset();
  EXPECT_EQ(reader.pending(), 0u);
  EXPECT_FALSE(reader.gapDeadlineUs());
  reader.poll(100'000);
  EXPECT_TRUE(chunks.empty());
}

TEST_F(ChunkReaderTest, HandlerMayResetTheReader) {
  const Bytes a = Frame({145, 1}), b = Frame({142});
  // A default-constructed reader that gets its handler later. The handler resets it while the
  // first frame is delivered, which drops b from that same feed; feeding b again then delivers it.
  ChunkReader r;
  std::vector<Bytes> got;
  r.setHandler([&](const std::uint8_t* d, std::size_t n) {
    got.emplace_back(d, d + n);
    r.reset();  // the port closed while the frame was handled
  });
  const Bytes both = Cat({a, b});
  r.feed(both.data(), both.size(), 0);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], a);
  r.feed(b.data(), b.size(), 1'000);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1], b);
}

}  // namespace
}  // namespace ktr
