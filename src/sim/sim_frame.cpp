/*
 * Keeps incoming bytes in one buffer and scans it for frames: a start byte, a length n, n message
 * bytes and a two-byte checksum, high byte first, n+4 bytes in all. Whole frames are returned in
 * order and the unfinished tail waits for the next feed.
 */
#include "sim/sim_frame.h"

#include <algorithm>

#include "util/link_checksum.h"

namespace ktr {

namespace {
constexpr std::uint8_t kStart = 0xEA;
}

std::vector<std::vector<std::uint8_t>> SimFrameAssembler::feed(const std::uint8_t* data, std::size_t length,
                                                               std::int64_t nowUs) {
  std::vector<std::vector<std::uint8_t>> out;
  // A partial frame older than kStaleUs is thrown away, and counted as rejected, before the new
  // bytes join it.
  if (!buffer_.empty() && nowUs - lastUs_ > kStaleUs) {
    ++rejected_;
    buffer_.clear();
  }
  lastUs_ = nowUs;
  buffer_.insert(buffer_.end(), data, data + length);

  std::size_t pos = 0;
  for (;;) {
    while (pos < buffer_.size() && buffer_[pos] != kStart) ++pos;
    // A start byte without its length, or with fewer than n+4 bytes, ends the scan; the tail from
    // that start byte is kept.
    if (buffer_.size() - pos < 2) break;
    const std::size_t n = buffer_[pos + 1];
    if (buffer_.size() - pos < n + 4) break;
    const std::uint16_t v = LinkChecksum(&buffer_[pos], n + 2);
    if (buffer_[pos + n + 2] == std::uint8_t(v >> 8) && buffer_[pos + n + 3] == std::uint8_t(v & 0xFF)) {
      out.emplace_back(buffer_.begin() + std::ptrdiff_t(pos + 2), buffer_.begin() + std::ptrdiff_t(pos + 2 + n));
      pos += n + 4;
    } else {
      // Not a frame after all: look for the next start byte after this one.
      ++rejected_;
      ++pos;
    }
  }
  // Drops everything scanned, leading noise included.
  buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(pos));
  return out;
}

}  // namespace ktr
