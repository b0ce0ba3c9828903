#pragma once
// One compiled instruction: 16 bytes, byte 0 the opcode, little-endian fields.

#include <array>
#include <cstddef>
#include <cstdint>

namespace ktr {

inline constexpr std::size_t kRecordSize = 16;

struct InstructionRecord {
  std::array<std::uint8_t, kRecordSize> bytes{};

  std::uint8_t opcode() const { return bytes[0]; }
  void Clear() { bytes.fill(0); }
  bool operator==(const InstructionRecord&) const = default;
};

}  // namespace ktr
