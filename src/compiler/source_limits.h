#pragma once
// How large a program source can be. The controller holds at most 2000
// instructions, and even a program with a long comment beside every one and
// many blank lines between them stays far below these figures; a larger file
// is not a program (a wrong file, a device such as /dev/zero) and is refused
// before it is read whole, since the compiler keeps a few hundred bytes per line.

#include <cstddef>
#include <string_view>

namespace ktr {

inline constexpr std::size_t kMaxSourceBytes = std::size_t(4) * 1024 * 1024;
inline constexpr std::size_t kMaxSourceLines = 65535;

// The number of lines as the compiler splits them (CR LF, LF or CR end a line).
inline std::size_t CountSourceLines(std::string_view text) {
  std::size_t lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++lines;
  }
  return lines;
}

inline bool SourceWithinLimits(std::string_view text) {
  return text.size() <= kMaxSourceBytes && CountSourceLines(text) <= kMaxSourceLines;
}

}  // namespace ktr
