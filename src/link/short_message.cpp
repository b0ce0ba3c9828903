/*
 * Builds the short request messages: a code alone, a code and one byte, or a code and four
 * little-endian bytes of an int32.
 */
#include "link/short_message.h"

#include "util/le_bytes.h"

namespace ktr {

std::vector<std::uint8_t> CodeMessage(std::uint8_t code) { return {code}; }

std::vector<std::uint8_t> CodeByteMessage(std::uint8_t code, std::uint8_t value) { return {code, value}; }

std::vector<std::uint8_t> CodeInt32Message(std::uint8_t code, std::int32_t value) {
  std::vector<std::uint8_t> m(5);
  m[0] = code;
  WriteI32(&m[1], value);
  return m;
}

}  // namespace ktr
