#pragma once
// The serial frame: 0xEA, n, n message bytes, then the two check bytes of
// LinkChecksum over everything before them (high byte of the checksum first).
// HID reports carry the bare message and never pass through here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ktr {

inline constexpr std::uint8_t kFrameStart = 0xEA;
// A frame is at most 255 bytes because the serial port refuses 256 or more.
inline constexpr std::size_t kMaxFrameMessage = 251;
inline constexpr std::size_t kFrameOverhead = 4;

// Frames n message bytes. Messages longer than kMaxFrameMessage are cut to
// that length so the result always fits the port's write limit.
std::vector<std::uint8_t> BuildFrame(const std::uint8_t* message, std::size_t n);
inline std::vector<std::uint8_t> BuildFrame(std::span<const std::uint8_t> message) {
  return BuildFrame(message.data(), message.size());
}

// The frame of message code 0 (identify) with n = 1: EA 01 00 51 A4. Sent by
// the port search and the connect check.
const std::vector<std::uint8_t>& ProbeFrame();

// Checks one received chunk as exactly one frame. On success the result is
// the message (a view into chunk); bytes after the frame are ignored, and a
// chunk that holds only part of a frame is rejected.
std::optional<std::span<const std::uint8_t>> CheckChunk(const std::uint8_t* chunk, std::size_t length);

}  // namespace ktr
