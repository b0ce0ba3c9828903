/*
 * Checks the link framing: a frame is a fixed start byte, a length byte, the message, then two
 * check bytes sent high byte first. The table runs CheckChunk over whole, cut, joined, shifted and
 * bit-flipped frames, and each case is named so a failure shows which chunk was wrongly accepted
 * or rejected.
 */
#include "link/link_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "param_names.h"
#include "util/link_checksum.h"

namespace ktr {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Frame(const Bytes& message) { return BuildFrame(message.data(), message.size()); }

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The empty input gives 0xFFFF, which is the checksum's starting value. The three-byte vector is
// the head of the frame for message 0x0A, which ties LinkChecksum to the check bytes BuildFrame
// writes.
TEST(LinkChecksum, KnownVectors) {
  const std::string digits = "123456789";
  EXPECT_EQ(LinkChecksum(reinterpret_cast<const std::uint8_t*>(digits.data()), digits.size()), 0x374B);
  const Bytes head{0xEA, 0x01, 0x0A};
  EXPECT_EQ(LinkChecksum(head.data(), head.size()), 0xD1A3);
  EXPECT_EQ(LinkChecksum(nullptr, 0), 0xFFFF);
}

TEST(BuildFrame, CarriesChecksumHighByteFirst) {
  // D1 A3 is the checksum of EA 01 0A from the test above, so the check bytes cover the start
  // byte, the length and the message. An empty message still makes a four-byte frame with length
  // 0.
  EXPECT_EQ(Frame({0x0A}), (Bytes{0xEA, 0x01, 0x0A, 0xD1, 0xA3}));
  EXPECT_EQ(ProbeFrame(), (Bytes{0xEA, 0x01, 0x00, 0x51, 0xA4}));
  const Bytes empty = Frame({});
  ASSERT_EQ(empty.size(), 4u);
  EXPECT_EQ(empty[1], 0);
}

// BuildFrame cuts an over-long message to kMaxFrameMessage bytes and writes that as the length, so
// the shortened frame still passes CheckChunk.
TEST(BuildFrame, LongMessageIsCutToFitThePort) {
  const Bytes message(300, 0x55);
  const Bytes frame = Frame(message);
  ASSERT_EQ(frame.size(), kMaxFrameMessage + 4);
  EXPECT_EQ(frame[1], kMaxFrameMessage);
  const auto checked = CheckChunk(frame.data(), frame.size());
  ASSERT_TRUE(checked);
  EXPECT_EQ(checked->size(), kMaxFrameMessage);
}

struct ChunkCase {
  const char* name;
  Bytes chunk;
  std::optional<Bytes> message;  // none: rejected
};

void PrintTo(const ChunkCase& c, std::ostream* os) { *os << c.name; }

class CheckChunkTable : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(CheckChunkTable, AcceptsExactlyOneWholeFrame) {
  const ChunkCase& c = GetParam();
  const auto result = CheckChunk(c.chunk.data(), c.chunk.size());
  if (!c.message) {
    EXPECT_FALSE(result);
    return;
  }
  ASSERT_TRUE(result);
  EXPECT_EQ(Bytes(result->begin(), result->end()), *c.message);
}

// Swaps the two check bytes, so their values are right but their order is wrong.
Bytes Swapped(Bytes f) {
  std::swap(f[f.size() - 1], f[f.size() - 2]);
  return f;
}
// Flips bit 0 of one byte. Index 1 is the length byte, and index 4 of a one-byte message's frame
// is the low check byte.
Bytes Corrupted(Bytes f, std::size_t at) {
  f[at] ^= 0x01;
  return f;
}
Bytes Head(const Bytes& f, std::size_t n) { return Bytes(f.begin(), f.begin() + long(n)); }
Bytes Tail(const Bytes& f, std::size_t from) { return Bytes(f.begin() + long(from), f.end()); }

// Byte i is i*7 cut to a byte (byte 39: 273 becomes 17), so a shifted or cropped frame differs in
// content and not only in length.
const Bytes kStatus = [] {
  Bytes m(40, 0);
  m[0] = 10;
  for (std::size_t i = 1; i < m.size(); ++i) m[i] = std::uint8_t(i * 7);
  return m;
}();

// Trailing bytes and a second whole frame are ignored, but a single byte before the start byte
// rejects the chunk, so CheckChunk reads only a frame at the chunk's start.
// missing_last_check_byte keeps 43 of the 44 bytes of kStatus's frame (40 message bytes plus 4).
INSTANTIATE_TEST_SUITE_P(
    Chunks, CheckChunkTable,
    ::testing::Values(ChunkCase{"whole", Frame(kStatus), kStatus}, ChunkCase{"empty_message", Frame({}), Bytes{}},
                      ChunkCase{"identify", Frame({0x0A}), Bytes{0x0A}},
                      ChunkCase{"three_bytes", Bytes{0xEA, 0x00, 0xFF}, std::nullopt},
                      ChunkCase{"nothing", Bytes{}, std::nullopt},
                      ChunkCase{"wrong_start",
                                [] {
                                  auto f = Frame({0x0A});
                                  f[0] = 0xEB;
                                  return f;
                                }(),
                                std::nullopt},
                      ChunkCase{"first_half", Head(Frame(kStatus), 20), std::nullopt},
                      ChunkCase{"second_half", Tail(Frame(kStatus), 20), std::nullopt},
                      ChunkCase{"missing_last_check_byte", Head(Frame(kStatus), kStatus.size() + 3), std::nullopt},
                      ChunkCase{"extra_bytes_ignored", Concat(Frame({0x0A}), Bytes{1, 2, 3}), Bytes{0x0A}},
                      ChunkCase{"two_frames_joined_first_wins", Concat(Frame({0x0A}), Frame({0x0B})), Bytes{0x0A}},
                      ChunkCase{"garbage_then_frame", Concat(Bytes{0x00}, Frame({0x0A})), std::nullopt},
                      ChunkCase{"check_bytes_swapped", Swapped(Frame(kStatus)), std::nullopt},
                      ChunkCase{"payload_bit_flipped", Corrupted(Frame(kStatus), 10), std::nullopt},
                      ChunkCase{"length_bit_flipped", Corrupted(Frame(kStatus), 1), std::nullopt},
                      ChunkCase{"check_byte_flipped", Corrupted(Frame({0x0A}), 4), std::nullopt},
                      ChunkCase{"length_claims_too_much", Bytes{0xEA, 0xFF, 0x00, 0x00, 0x00}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ktr
