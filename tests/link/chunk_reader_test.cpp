#include "link/chunk_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace ktr {
namespace {

using Bytes = std::vector<std::uint8_t>;

class ChunkReaderTest : public ::testing::Test {
 protected:
  ChunkReader reader{[this](const std::uint8_t* d, std::size_t n) { chunks.emplace_back(d, d + n); }};
  std::vector<Bytes> chunks;

  static Bytes Run(std::uint8_t from, std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = std::uint8_t(from + i);
    return b;
  }
  void Feed(const Bytes& b, std::int64_t atUs) { reader.feed(b.data(), b.size(), atUs); }
  // Bytes one at a time, spacingUs apart, starting at startUs.
  void Trickle(const Bytes& b, std::int64_t startUs, std::int64_t spacingUs) {
    for (std::size_t i = 0; i < b.size(); ++i) reader.feed(&b[i], 1, startUs + std::int64_t(i) * spacingUs);
  }
};

TEST_F(ChunkReaderTest, DefaultReadSizeCompletesA67ByteReplyAtOnce) {
  EXPECT_EQ(reader.readSize(), 67);
  Trickle(Run(0, 67), 0, 100);  // 115200 baud: under 0.1 ms a byte
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0], Run(0, 67));
  EXPECT_EQ(reader.pending(), 0u);
}

TEST_F(ChunkReaderTest, PauseOfMoreThanTheGapSplitsAReply) {
  const Bytes reply = Run(0, 67);
  Feed(Bytes(reply.begin(), reply.begin() + 30), 0);
  Feed(Bytes(reply.begin() + 30, reply.end()), 25'000);
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0].size(), 30u);
  reader.poll(25'000 + 19'999);
  EXPECT_EQ(chunks.size(), 1u);
  reader.poll(45'000);
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[1].size(), 37u);
}

TEST_F(ChunkReaderTest, GapIsMeasuredFromTheLastByte) {
  Trickle(Run(0, 10), 0, 15'000);  // 15 ms apart: never a 20 ms gap
  EXPECT_TRUE(chunks.empty());
  ASSERT_TRUE(reader.gapDeadlineUs());
  EXPECT_EQ(*reader.gapDeadlineUs(), 9 * 15'000 + 20'000);
  reader.poll(*reader.gapDeadlineUs() - 1);
  EXPECT_TRUE(chunks.empty());
  reader.poll(*reader.gapDeadlineUs());
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0], Run(0, 10));
  EXPECT_FALSE(reader.gapDeadlineUs());
}

TEST_F(ChunkReaderTest, ShortReadSizeDeliversWithoutWaitingForTheGap) {
  reader.setReadSize(7);
  Feed(Run(0, 7), 1000);
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0].size(), 7u);
}

TEST_F(ChunkReaderTest, BurstLongerThanReadSizeIsCutAtReadSize) {
  reader.setReadSize(4);
  Feed(Run(0, 10), 0);
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0], Run(0, 4));
  EXPECT_EQ(chunks[1], Run(4, 4));
  reader.poll(20'000);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[2], Run(8, 2));
}

TEST_F(ChunkReaderTest, LateFeedFirstEndsTheExpiredRead) {
  Feed(Run(0, 5), 0);
  Feed(Run(5, 5), 50'000);  // the adapter's gap timer was late
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0], Run(0, 5));
  EXPECT_EQ(reader.pending(), 5u);
}

TEST_F(ChunkReaderTest, LoweringReadSizeCompletesAFullerRead) {
  Feed(Run(0, 8), 0);
  reader.setReadSize(8);
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0].size(), 8u);
}

TEST_F(ChunkReaderTest, ReadSizeIsClamped) {
  reader.setReadSize(0);
  EXPECT_EQ(reader.readSize(), 1);
  reader.setReadSize(100'000);
  EXPECT_EQ(reader.readSize(), 4096);
  Feed(Bytes(5000, 0xAA), 0);
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0].size(), 4096u);
}

TEST_F(ChunkReaderTest, ResetDropsAPartialRead) {
  Feed(Run(0, 5), 0);
  reader.reset();
  reader.poll(100'000);
  EXPECT_TRUE(chunks.empty());
}

}  // namespace
}  // namespace ktr
