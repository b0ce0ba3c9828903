#include "sim/sim_frame.h"

#include <algorithm>

namespace ktr {

namespace {
constexpr std::uint8_t kStart = 0xEA;
}

std::uint16_t SimLinkChecksum(const std::uint8_t* data, std::size_t length) {
  std::uint16_t crc = 0xFFFF;
  for (std::size_t i = 0; i < length; ++i) {
    crc ^= data[i];
    for (int b = 0; b < 8; ++b) crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ 0xA001) : std::uint16_t(crc >> 1);
  }
  return std::uint16_t((crc << 8) | (crc >> 8));
}

std::vector<std::uint8_t> SimBuildFrame(const std::uint8_t* message, std::size_t n) {
  n = std::min<std::size_t>(n, 251);
  std::vector<std::uint8_t> f;
  f.reserve(n + 4);
  f.push_back(kStart);
  f.push_back(std::uint8_t(n));
  f.insert(f.end(), message, message + n);
  const std::uint16_t v = SimLinkChecksum(f.data(), f.size());
  f.push_back(std::uint8_t(v >> 8));
  f.push_back(std::uint8_t(v & 0xFF));
  return f;
}

std::vector<std::vector<std::uint8_t>> SimFrameAssembler::feed(const std::uint8_t* data, std::size_t length,
                                                               std::int64_t nowUs) {
  std::vector<std::vector<std::uint8_t>> out;
  if (!buffer_.empty() && nowUs - lastUs_ > kStaleUs) {
    ++rejected_;
    buffer_.clear();
  }
  lastUs_ = nowUs;
  buffer_.insert(buffer_.end(), data, data + length);

  std::size_t pos = 0;
  for (;;) {
    while (pos < buffer_.size() && buffer_[pos] != kStart) ++pos;
    if (buffer_.size() - pos < 2) break;
    const std::size_t n = buffer_[pos + 1];
    if (buffer_.size() - pos < n + 4) break;
    const std::uint16_t v = SimLinkChecksum(&buffer_[pos], n + 2);
    if (buffer_[pos + n + 2] == std::uint8_t(v >> 8) && buffer_[pos + n + 3] == std::uint8_t(v & 0xFF)) {
      out.emplace_back(buffer_.begin() + std::ptrdiff_t(pos + 2), buffer_.begin() + std::ptrdiff_t(pos + 2 + n));
      pos += n + 4;
    } else {
      // Not a frame after all: look for the next start byte after this one.
      ++rejected_;
      ++pos;
    }
  }
  buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(pos));
  return out;
}

}  // namespace ktr
