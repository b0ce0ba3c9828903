#pragma once
// How the serial port cuts the incoming byte stream into chunks: a read ends
// when ReadSize bytes have arrived, or when no further byte arrives for the
// gap time (20 ms) after the last one. Chunks are never joined or split
// further; each one is checked as exactly one frame. Pure logic: the platform
// adapter feeds bytes with their arrival time and polls for the gap.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ktr {

class ChunkReader {
 public:
  using ChunkHandler = std::function<void(const std::uint8_t* data, std::size_t length)>;

  static constexpr int kDefaultReadSize = 67;
  static constexpr int kMaxReadSize = 4096;
  static constexpr std::int64_t kGapUs = 20'000;

  explicit ChunkReader(ChunkHandler handler = {});

  void setHandler(ChunkHandler handler) { handler_ = std::move(handler); }
  // Clamped to 1..4096. A read already in progress completes at the new size
  // (at once when it already holds that many bytes).
  void setReadSize(int size);
  int readSize() const { return readSize_; }

  // Bytes that arrived at nowUs. Any chunk whose gap ran out before nowUs is
  // delivered first, so the caller need not poll exactly on time.
  void feed(const std::uint8_t* data, std::size_t length, std::int64_t nowUs);
  // Ends the current read when the gap has passed since its last byte.
  void poll(std::int64_t nowUs);
  // When the current read ends by the gap if no byte arrives; none when idle.
  std::optional<std::int64_t> gapDeadlineUs() const;
  // Drops a partial read (port closed or reopened).
  void reset();
  std::size_t pending() const { return buffer_.size(); }

 private:
  void deliver();

  ChunkHandler handler_;
  std::vector<std::uint8_t> buffer_;
  int readSize_ = kDefaultReadSize;
  std::int64_t lastByteUs_ = 0;
};

}  // namespace ktr
