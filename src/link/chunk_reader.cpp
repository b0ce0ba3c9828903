/*
 * Wraps a FrameFinder. feed() stamps the arrival time and pushes the bytes, and poll() discards a
 * partial frame once kGapUs has passed since the last byte. Found frames and rejected bytes go to
 * the same handler.
 */
#include "link/chunk_reader.h"

#include <algorithm>

namespace ktr {

ChunkReader::ChunkReader(ChunkHandler handler) : handler_(std::move(handler)) {
  // Reads handler_ at call time, so a later setHandler applies to every chunk found after it.
  auto deliver = [this](const std::uint8_t* data, std::size_t length) {
    if (handler_) handler_(data, length);
  };
  finder_.SetFrameHandler(deliver);
  // Rejected bytes reach the handler too, with the flag dropped.
  finder_.SetRejectHandler([deliver](const std::uint8_t* data, std::size_t length, bool) { deliver(data, length); });
}

// For example, 0 becomes 1 and 10000 becomes 4096.
void ChunkReader::setReadSize(int size) { readSize_ = std::clamp(size, 1, kMaxReadSize); }

void ChunkReader::feed(const std::uint8_t* data, std::size_t length, std::int64_t nowUs) {
  poll(nowUs);
  if (data == nullptr || length == 0) return;
  lastByteUs_ = nowUs;
  finder_.Push(data, length);
}

void ChunkReader::poll(std::int64_t nowUs) {
  if (finder_.Pending() > 0 && nowUs - lastByteUs_ >= kGapUs) finder_.DropPartial();
}

std::optional<std::int64_t> ChunkReader::gapDeadlineUs() const {
  if (finder_.Pending() == 0) return std::nullopt;
  return lastByteUs_ + kGapUs;
}

void ChunkReader::reset() { finder_.Reset(); }

}  // namespace ktr
