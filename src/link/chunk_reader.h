#pragma once
// Cuts the bytes a serial port receives into chunks for the connection
// manager: every complete frame is one chunk, handed on the moment its last
// byte arrives, however the bytes were split by the port and whatever came
// before or after them. Bytes that cannot belong to a frame, and a frame
// whose check fails, are handed on as chunks of their own that fail the frame
// check, so the link counts them. An incomplete frame waits for its missing
// bytes until no byte has arrived for the gap time (20 ms); then it is given
// up the same way. Pure logic: the platform adapter feeds bytes with their
// arrival time and polls for the gap.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "link/frame_finder.h"

namespace ktr {

class ChunkReader {
 public:
  using ChunkHandler = std::function<void(const std::uint8_t* data, std::size_t length)>;

  static constexpr int kDefaultReadSize = 67;
  static constexpr int kMaxReadSize = 4096;
  static constexpr std::int64_t kGapUs = 20'000;

  explicit ChunkReader(ChunkHandler handler = {});

  void setHandler(ChunkHandler handler) { handler_ = std::move(handler); }
  // Kept for the program transfer, which sets it to the length of its short
  // replies; frames are found by their length byte, so it changes nothing.
  void setReadSize(int size);
  int readSize() const { return readSize_; }

  // Bytes that arrived at nowUs. An incomplete frame whose gap ran out before
  // nowUs is given up first, so the caller need not poll exactly on time.
  void feed(const std::uint8_t* data, std::size_t length, std::int64_t nowUs);
  // Gives up an incomplete frame when the gap has passed since its last byte.
  void poll(std::int64_t nowUs);
  // When an incomplete frame is given up if no byte arrives; none when idle.
  std::optional<std::int64_t> gapDeadlineUs() const;
  // Drops everything held (port closed or reopened).
  void reset();
  std::size_t pending() const { return finder_.Pending(); }
  // While a chunk is handed on: the position of its first byte among the
  // bytes fed since the last reset.
  std::uint64_t chunkPosition() const { return finder_.HandedPosition(); }
  // Bytes fed since the last reset.
  std::uint64_t fed() const { return finder_.Position() + finder_.Pending(); }

 private:
  ChunkHandler handler_;
  FrameFinder finder_;
  int readSize_ = kDefaultReadSize;
  std::int64_t lastByteUs_ = 0;
};

}  // namespace ktr
