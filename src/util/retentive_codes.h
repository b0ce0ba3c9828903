#pragma once
// The three action codes the controller's firmware fixes for its non-volatile
// user memory: read back, save, reset. The compiler's MEM_READ, MEM_SAVE and
// MEM_RESET stand for them, and the virtual controller answers to them.

#include <cstdint>

namespace ktr {

struct RetentiveCodes {
  std::uint16_t read = 5501;
  std::uint16_t save = 5502;
  std::uint16_t reset = 5503;
};

}  // namespace ktr
