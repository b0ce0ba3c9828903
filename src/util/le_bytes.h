/*
 * Readers assemble bytes lowest address first, and the signed and float forms reinterpret that
 * unsigned pattern; writers split values the same way, so writing then reading one width returns
 * the value.
 */
#pragma once
// Little-endian field access for messages, records and files. Readers never
// look past the given span: callers check the length first.

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

namespace ktr {

// For bytes 0x34, 0x12 this gives 0x1234; the OR works in int and the cast trims the result to 16
// bits.
inline std::uint16_t ReadU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
inline std::int16_t ReadI16(const std::uint8_t* p) { return std::int16_t(ReadU16(p)); }
inline std::uint32_t ReadU32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
inline std::int32_t ReadI32(const std::uint8_t* p) { return std::int32_t(ReadU32(p)); }
// Bytes 00 00 80 3F give 1.0f, because the 32 bits are kept exactly as they are.
inline float ReadF32(const std::uint8_t* p) { return std::bit_cast<float>(ReadU32(p)); }

inline void WriteU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}
inline void WriteI16(std::uint8_t* p, std::int16_t v) { WriteU16(p, std::uint16_t(v)); }
inline void WriteU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
inline void WriteI32(std::uint8_t* p, std::int32_t v) { WriteU32(p, std::uint32_t(v)); }
inline void WriteF32(std::uint8_t* p, float v) { WriteU32(p, std::bit_cast<std::uint32_t>(v)); }

}  // namespace ktr
