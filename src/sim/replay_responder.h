#pragma once
// The controller's side of a line recording played back: each request is
// answered with the next recorded reply of its message code, in the order
// the recording holds them. Replies that answered nothing (late or stray
// frames) are left out. Once a code's replies are used up its last one is
// given again, so a workbench stays connected at the recording's last
// state; a code the recording never answered gets no reply.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "link/frame_recorder.h"

namespace ktr {

class ReplayResponder {
 public:
  explicit ReplayResponder(const std::vector<RecordedMessage>& recording);

  std::vector<std::vector<std::uint8_t>> Answer(const std::uint8_t* request, std::size_t n);
  // Recorded replies not given yet.
  std::size_t Remaining() const;

 private:
  struct Code {
    std::deque<std::vector<std::uint8_t>> replies;
    std::vector<std::uint8_t> last;
  };
  std::map<std::uint8_t, Code> codes_;
};

}  // namespace ktr
