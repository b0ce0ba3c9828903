#pragma once
// Finds the frames in a serial byte stream: a frame starts with 0xEA, its
// second byte says how many message bytes follow, and two check bytes end
// it. Bytes arrive in pieces of any size; a frame may be split over several
// pieces and one piece may hold several frames.
//
//   bytes --> [ skip to the next 0xEA ] --> [ wait for n + 4 bytes ] --> check --ok--> frame
//                     ^                                   |                 |
//                     |                                   |                 +--bad--> drop the 0xEA, rescan
//                     +----- a later complete frame ------+
//                            checks out: give up the head
//
// Whatever cannot be part of a frame is handed to the reject handler (runs of
// bytes before a start byte, a start byte whose frame fails its check, a
// frame given up), so the link can count it. Pure logic: the caller decides
// when an incomplete frame has waited too long (DropPartial).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace ktr {

class FrameFinder {
 public:
  // A whole frame: start byte, length, message, both check bytes.
  using FrameHandler = std::function<void(const std::uint8_t* frame, std::size_t length)>;
  // Bytes given up; `badFrame` when they start a frame that failed its check
  // or was given up incomplete, false for bytes that could not start one.
  using RejectHandler = std::function<void(const std::uint8_t* bytes, std::size_t length, bool badFrame)>;

  FrameFinder() = default;
  FrameFinder(FrameHandler frames, RejectHandler rejects)
      : frames_(std::move(frames)), rejects_(std::move(rejects)) {}

  void SetFrameHandler(FrameHandler h) { frames_ = std::move(h); }
  void SetRejectHandler(RejectHandler h) { rejects_ = std::move(h); }

  // Appends bytes and hands on every frame they complete, at once.
  void Push(const std::uint8_t* data, std::size_t length);
  // Gives up the incomplete frame at the head (its start byte), then hands on
  // any complete frames behind it and gives up whatever stays incomplete.
  void DropPartial();
  // Forgets everything held (port closed or reopened).
  void Reset();

  std::size_t Pending() const { return buffer_.size(); }

 private:
  void Scan();
  void ScanOnce(std::uint64_t generation);
  // Rejects the first `count` held bytes.
  void Reject(std::size_t count, bool badFrame);
  bool CompleteFrameAt(std::size_t pos) const;

  FrameHandler frames_;
  RejectHandler rejects_;
  std::vector<std::uint8_t> buffer_;
  // Bumped by Reset so a scan notices that a handler cleared the buffer.
  std::uint64_t generation_ = 0;
  bool scanning_ = false;
};

}  // namespace ktr
