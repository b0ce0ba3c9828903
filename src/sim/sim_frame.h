#pragma once
// The controller's end of the serial framing: it assembles request frames from
// the bytes that arrive (in whatever pieces the line delivers them) and frames
// its replies.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ktr {

// Byte stream in, whole request messages out. A frame may arrive split over
// several reads or several frames in one; bytes before a start byte and frames
// with a wrong checksum are skipped, and a partial frame is forgotten after a
// pause on the line, so one lost byte does not poison the next request.
class SimFrameAssembler {
 public:
  static constexpr std::int64_t kStaleUs = 50'000;

  std::vector<std::vector<std::uint8_t>> feed(const std::uint8_t* data, std::size_t length, std::int64_t nowUs);
  std::size_t pending() const { return buffer_.size(); }
  std::size_t rejected() const { return rejected_; }

 private:
  std::vector<std::uint8_t> buffer_;
  std::int64_t lastUs_ = 0;
  std::size_t rejected_ = 0;
};

}  // namespace ktr
