#include "util/link_checksum.h"

#include <array>

namespace ktr {

namespace {

// The two 256-entry tables of the Modbus serial-line CRC, built at compile
// time from the reflected polynomial. kHigh[i] is the byte folded into the
// running "high" byte, kLow[i] the next "low" byte.
struct CrcTables {
  std::array<std::uint8_t, 256> high{};
  std::array<std::uint8_t, 256> low{};
};

constexpr CrcTables MakeTables() {
  CrcTables t;
  for (unsigned i = 0; i < 256; ++i) {
    unsigned crc = i;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001u : crc >> 1;
    t.high[i] = std::uint8_t(crc & 0xFF);
    t.low[i] = std::uint8_t(crc >> 8);
  }
  return t;
}

constexpr CrcTables kTables = MakeTables();

// Spot checks against the published Modbus tables.
static_assert(kTables.high[1] == 0xC1 && kTables.low[1] == 0xC0);
static_assert(kTables.high[2] == 0x81 && kTables.low[2] == 0xC1);
static_assert(kTables.high[255] == 0x40 && kTables.low[255] == 0x40);

}  // namespace

std::uint16_t LinkChecksum(const std::uint8_t* data, std::size_t len) {
  std::uint8_t hi = 0xFF;
  std::uint8_t lo = 0xFF;
  for (std::size_t k = 0; k < len; ++k) {
    const std::uint8_t i = hi ^ data[k];
    hi = lo ^ kTables.high[i];
    lo = kTables.low[i];
  }
  return std::uint16_t((hi << 8) | lo);
}

}  // namespace ktr
