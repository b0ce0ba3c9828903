#include "link/chunk_reader.h"

#include <algorithm>

namespace ktr {

ChunkReader::ChunkReader(ChunkHandler handler) : handler_(std::move(handler)) {
  buffer_.reserve(kMaxReadSize);
}

void ChunkReader::setReadSize(int size) {
  readSize_ = std::clamp(size, 1, kMaxReadSize);
  if (buffer_.size() >= std::size_t(readSize_)) deliver();
}

void ChunkReader::feed(const std::uint8_t* data, std::size_t length, std::int64_t nowUs) {
  poll(nowUs);
  for (std::size_t i = 0; i < length; ++i) {
    buffer_.push_back(data[i]);
    lastByteUs_ = nowUs;
    if (buffer_.size() >= std::size_t(readSize_)) deliver();
  }
}

void ChunkReader::poll(std::int64_t nowUs) {
  if (!buffer_.empty() && nowUs - lastByteUs_ >= kGapUs) deliver();
}

std::optional<std::int64_t> ChunkReader::gapDeadlineUs() const {
  if (buffer_.empty()) return std::nullopt;
  return lastByteUs_ + kGapUs;
}

void ChunkReader::reset() { buffer_.clear(); }

void ChunkReader::deliver() {
  // The handler may feed, resize or reset this reader, so hand over a copy
  // and start the next read before calling it.
  std::vector<std::uint8_t> chunk;
  chunk.swap(buffer_);
  buffer_.reserve(kMaxReadSize);
  if (handler_) handler_(chunk.data(), chunk.size());
}

}  // namespace ktr
