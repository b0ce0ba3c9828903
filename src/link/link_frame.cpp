/*
 * Builds serial frames and checks received ones against the same layout and checksum; the probe
 * frame is built once, on first use, and kept for the program's life.
 */
#include "link/link_frame.h"

#include <algorithm>

#include "util/link_checksum.h"

namespace ktr {

std::vector<std::uint8_t> BuildFrame(const std::uint8_t* message, std::size_t n) {
  n = std::min(n, kMaxFrameMessage);
  std::vector<std::uint8_t> frame;
  frame.reserve(n + kFrameOverhead);
  frame.push_back(kFrameStart);
  frame.push_back(std::uint8_t(n));
  if (n > 0) frame.insert(frame.end(), message, message + n);
  const std::uint16_t v = LinkChecksum(frame.data(), frame.size());
  frame.push_back(std::uint8_t(v >> 8));
  frame.push_back(std::uint8_t(v & 0xFF));
  return frame;
}

const std::vector<std::uint8_t>& ProbeFrame() {
  static const std::vector<std::uint8_t> probe = [] {
    const std::uint8_t identify = 0;
    return BuildFrame(&identify, 1);
  }();
  return probe;
}

std::optional<std::span<const std::uint8_t>> CheckChunk(const std::uint8_t* chunk, std::size_t length) {
  // A frame of an empty message is already four bytes, so three or fewer cannot be one.
  if (chunk == nullptr || length <= 3) return std::nullopt;
  if (chunk[0] != kFrameStart) return std::nullopt;
  const std::size_t n = chunk[1];
  if (length < n + kFrameOverhead) return std::nullopt;
  // Covers the start byte, the length byte and the n message bytes, as BuildFrame summed them.
  const std::uint16_t v = LinkChecksum(chunk, n + 2);
  if (chunk[n + 2] != std::uint8_t(v >> 8) || chunk[n + 3] != std::uint8_t(v & 0xFF)) return std::nullopt;
  return std::span<const std::uint8_t>(chunk + 2, n);
}

}  // namespace ktr
