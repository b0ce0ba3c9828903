/*
 * Checks LinkChecksum, a CRC-16/MODBUS with its two bytes exchanged, against fixed vectors and
 * against a bit-by-bit reference over many inputs.
 */
#include "util/link_checksum.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace ktr {
namespace {

// Straightforward bitwise CRC-16/MODBUS, bytes exchanged, to cross-check the
// table-driven one on many inputs.
std::uint16_t BitwiseReference(const std::vector<std::uint8_t>& bytes) {
  unsigned crc = 0xFFFF;
  for (std::uint8_t b : bytes) {
    crc ^= b;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001u : crc >> 1;
  }
  // The swap puts the CRC's low byte first, so the standard check value 0x4B37 for "123456789"
  // reads as 0x374B.
  return std::uint16_t(((crc & 0xFF) << 8) | (crc >> 8));
}

TEST(LinkChecksum, KnownVectors) {
  const char* digits = "123456789";
  EXPECT_EQ(LinkChecksum(reinterpret_cast<const std::uint8_t*>(digits), std::strlen(digits)), 0x374B);
  const std::uint8_t frame[] = {0xEA, 0x01, 0x0A};
  EXPECT_EQ(LinkChecksum(frame, sizeof frame), 0xD1A3);
  // Empty input leaves the start value 0xFFFF, which the swap does not change.
  EXPECT_EQ(LinkChecksum(nullptr, 0), 0xFFFF);
}

TEST(LinkChecksum, MatchesBitwiseComputation) {
  std::vector<std::uint8_t> bytes;
  unsigned seed = 12345;
  for (int n = 0; n < 300; ++n) {
    // A fixed linear congruential sequence, so a failing length repeats on every run; every prefix
    // length from 1 to 300 is compared.
    seed = seed * 1103515245u + 12345u;
    bytes.push_back(std::uint8_t(seed >> 16));
    ASSERT_EQ(LinkChecksum(bytes.data(), bytes.size()), BitwiseReference(bytes)) << "length " << bytes.size();
  }
}

}  // namespace
}  // namespace ktr
