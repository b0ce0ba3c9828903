#pragma once
// The controller's configuration blocks as the link carries them. The
// protocol layer keeps them as raw bytes; their fields are interpreted by
// the parameter layer above it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace ktr {

inline constexpr std::size_t kIdentityBlockSize = 50;
inline constexpr std::size_t kAxisBlockSize = 38;
inline constexpr std::size_t kInputBlockSize = 18;
inline constexpr std::size_t kAnalogBlockSize = 8;
inline constexpr std::size_t kRs485BlockSize = 6;
inline constexpr std::size_t kStartModeBlockSize = 1;

using IdentityBlock = std::array<std::uint8_t, kIdentityBlockSize>;
using AxisBlock = std::array<std::uint8_t, kAxisBlockSize>;
using InputBlock = std::array<std::uint8_t, kInputBlockSize>;
using AnalogBlock = std::array<std::uint8_t, kAnalogBlockSize>;
using Rs485Block = std::array<std::uint8_t, kRs485BlockSize>;

// The blocks a configuration read fills (the start mode goes straight to
// its page control and is not kept here).
struct RawConfigBlocks {
  AxisBlock axis{};
  InputBlock inputs{};
  AnalogBlock analog{};
  Rs485Block rs485{};
  bool operator==(const RawConfigBlocks&) const = default;
};

}  // namespace ktr
