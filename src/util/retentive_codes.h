#pragma once
// The three action codes the controller's firmware fixes for its non-volatile
// user memory: read back, save, reset. The compiler's MEM_READ, MEM_SAVE and
// MEM_RESET stand for them, the user-register page and `ktr reg retentive`
// send them, and the virtual controller answers to them. config.ini
// ([Retentive]) can override the defaults.

#include <cstdint>

namespace ktr {

// None: a named constant that is not one of the actions.
enum class RetentiveAction : std::uint8_t { None, Read, Save, Reset };

struct RetentiveCodes {
  std::uint16_t read = 5501;
  std::uint16_t save = 5502;
  std::uint16_t reset = 5503;

  std::uint16_t CodeOf(RetentiveAction action) const {
    switch (action) {
      case RetentiveAction::Read:
        return read;
      case RetentiveAction::Save:
        return save;
      case RetentiveAction::Reset:
        return reset;
      case RetentiveAction::None:
        break;
    }
    return 0;
  }
};

}  // namespace ktr
