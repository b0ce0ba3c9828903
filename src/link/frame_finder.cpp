#include "link/frame_finder.h"

#include <algorithm>

#include "link/link_frame.h"
#include "util/link_checksum.h"

namespace ktr {

namespace {

bool ChecksumOk(const std::uint8_t* frame, std::size_t n) {
  const std::uint16_t v = LinkChecksum(frame, n + 2);
  return frame[n + 2] == std::uint8_t(v >> 8) && frame[n + 3] == std::uint8_t(v & 0xFF);
}

}  // namespace

void FrameFinder::Push(const std::uint8_t* data, std::size_t length) {
  if (data == nullptr || length == 0) return;
  buffer_.insert(buffer_.end(), data, data + length);
  Scan();
}

void FrameFinder::DropPartial() {
  // Everything held has waited out the gap: what does not complete now never
  // will, so each incomplete start is given up in turn. Each turn gives up at
  // least one byte itself, whatever the scan behind it manages.
  while (!buffer_.empty()) {
    if (buffer_[0] == kFrameStart) {
      Reject(1, true);
    } else {
      const auto next = std::find(buffer_.begin(), buffer_.end(), kFrameStart);
      Reject(std::size_t(next - buffer_.begin()), false);
    }
    const std::uint64_t gen = generation_;
    Scan();
    if (gen != generation_) return;
  }
}

void FrameFinder::Reset(std::uint64_t position) {
  buffer_.clear();
  position_ = position;
  ++generation_;
}

void FrameFinder::HandOn(std::size_t count, bool frame, bool badFrame) {
  count = std::min(count, buffer_.size());
  if (count == 0) return;
  // Copied and removed first: the handler may push, drop or reset.
  std::vector<std::uint8_t> bytes(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(count));
  buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(count));
  const std::uint64_t at = position_;
  position_ += count;
  handedPosition_ = at;
  if (frame) {
    if (frames_) frames_(bytes.data(), bytes.size());
  } else if (rejects_) {
    rejects_(bytes.data(), bytes.size(), badFrame);
  }
}

void FrameFinder::Reject(std::size_t count, bool badFrame) { HandOn(count, false, badFrame); }

bool FrameFinder::CompleteFrameAt(std::size_t pos) const {
  if (buffer_.size() - pos < kFrameOverhead || buffer_[pos] != kFrameStart) return false;
  const std::size_t n = buffer_[pos + 1];
  if (buffer_.size() - pos < n + kFrameOverhead) return false;
  return ChecksumOk(buffer_.data() + pos, n);
}

void FrameFinder::Scan() {
  // A handler may push, reset or drop while a frame is handed on: the nested
  // call scans at once (a reply must not wait for the outer handler to
  // return), and the outer scan then carries on with whatever is held. The
  // buffer is the only state a scan keeps, so nothing goes stale.
  for (;;) {
    const std::uint64_t gen = generation_;
    ScanOnce(gen);
    // A handler that reset the finder may have pushed new bytes since.
    if (gen == generation_ || buffer_.empty()) break;
  }
}

void FrameFinder::ScanOnce(std::uint64_t gen) {
  while (!buffer_.empty() && gen == generation_) {
    if (buffer_[0] != kFrameStart) {
      const auto next = std::find(buffer_.begin(), buffer_.end(), kFrameStart);
      Reject(std::size_t(next - buffer_.begin()), false);
      continue;
    }
    if (buffer_.size() < 2) break;
    const std::size_t n = buffer_[1];
    const std::size_t total = n + kFrameOverhead;
    if (buffer_.size() >= total) {
      if (ChecksumOk(buffer_.data(), n)) {
        HandOn(total, true, false);
      } else {
        // Only the start byte is given up: the real frame may begin inside.
        Reject(1, true);
      }
      continue;
    }
    // The head is incomplete. A complete frame that checks out further on
    // means the head was a stray start byte or a frame cut short; waiting for
    // the gap would hold that good frame back.
    std::size_t later = 0;
    for (std::size_t pos = 1; pos < buffer_.size(); ++pos) {
      if (CompleteFrameAt(pos)) {
        later = pos;
        break;
      }
    }
    if (later == 0) break;
    Reject(later, true);
  }
}

}  // namespace ktr
