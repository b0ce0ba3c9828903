#pragma once
// The watch list exchanged with the controller: 12 entries asked for by the
// watch request, 12 float values in the same order in its reply.

#include <array>
#include <cstdint>

namespace ktr {

struct WatchEntry {
  std::uint8_t kind = 0;    // what the index names (register, variable, ...)
  std::uint16_t index = 0;  // which one of that kind
  bool operator==(const WatchEntry&) const = default;
};

inline constexpr int kWatchEntries = 12;
inline constexpr std::size_t kWatchEntrySize = 3;  // byte kind, u16 index

using WatchTable = std::array<WatchEntry, kWatchEntries>;
using WatchValues = std::array<float, kWatchEntries>;

}  // namespace ktr
