#pragma once
// The checksum of link frames, of the compiled program image and of the
// position block: CRC-16/MODBUS (reflected polynomial 0xA001, start 0xFFFF,
// no final XOR) with its two bytes exchanged. The stored value V therefore
// has the CRC's low byte in its high half: for "123456789" the CRC is 0x4B37
// and V is 0x374B. A frame carries V high byte first (the usual Modbus RTU
// byte order on the wire); images store V little-endian.

#include <cstddef>
#include <cstdint>

namespace ktr {

// V for len bytes at data; 0xFFFF for no bytes.
std::uint16_t LinkChecksum(const std::uint8_t* data, std::size_t len);

}  // namespace ktr
