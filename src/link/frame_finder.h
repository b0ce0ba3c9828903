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
//
// Every byte has a position in the received stream (bytes handed on or given
// up before it since Reset), so a caller can tell whether a frame began
// arriving before or after something it did.
//
// A handler may push more bytes or drop the partial frame while a frame is
// handed on (a nested event loop does so): the nested call scans what is held
// at once, and every call gives up or hands on at least one byte per turn, so
// no call can go round without progress.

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
  FrameFinder(FrameHandler frames, RejectHandler rejects) : frames_(std::move(frames)), rejects_(std::move(rejects)) {}

  void SetFrameHandler(FrameHandler h) { frames_ = std::move(h); }
  void SetRejectHandler(RejectHandler h) { rejects_ = std::move(h); }

  // Appends bytes and hands on every frame they complete, at once.
  void Push(const std::uint8_t* data, std::size_t length);
  // Gives up the incomplete frame at the head (its start byte), then hands on
  // any complete frames behind it and gives up whatever stays incomplete.
  void DropPartial();
  // Forgets everything held (port closed or reopened); the next byte pushed
  // has stream position `position`.
  void Reset(std::uint64_t position = 0);

  // With nothing held: the next byte pushed has stream position `position`
  // (a port that counts its bytes itself says where its chunks stand).
  void Rebase(std::uint64_t position) {
    if (buffer_.empty()) position_ = position;
  }

  std::size_t Pending() const { return buffer_.size(); }
  // Stream position of the first byte held (of the next byte when none is).
  std::uint64_t Position() const { return position_; }
  // While a handler runs: the stream position of the first byte of the frame
  // or of the bytes handed to it.
  std::uint64_t HandedPosition() const { return handedPosition_; }

 private:
  void Scan();
  void ScanOnce(std::uint64_t generation);
  // Rejects the first `count` held bytes.
  void Reject(std::size_t count, bool badFrame);
  bool CompleteFrameAt(std::size_t pos) const;

  FrameHandler frames_;
  RejectHandler rejects_;
  // Hands the first `count` held bytes to a handler: a frame, or rejected bytes.
  void HandOn(std::size_t count, bool frame, bool badFrame);

  std::vector<std::uint8_t> buffer_;
  std::uint64_t position_ = 0;
  std::uint64_t handedPosition_ = 0;
  // Bumped by Reset so a scan notices that a handler cleared the buffer.
  std::uint64_t generation_ = 0;
};

}  // namespace ktr
