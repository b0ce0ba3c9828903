#pragma once
// A line recording (link/frame_recorder.h) decoded for reading, the way a
// protocol analyser lists a capture: each message with its name, size and,
// for a reply, the request it answered and how long that took.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/frame_recorder.h"

namespace ktr {

// "StatusPoll" for code 10; "code 77" for a code this program does not send.
std::string MessageCodeName(std::uint8_t code);

struct RecordingRow {
  std::uint64_t seq = 0;
  double tMs = 0;
  bool out = false;
  bool repeat = false;
  std::string name;
  std::size_t length = 0;
  std::optional<std::uint64_t> answers;  // seq of the request answered
  std::optional<double> roundTripMs;     // from the request's first sending
  std::string hex;                       // bytes separated by blanks
};

std::vector<RecordingRow> DecodeRecording(const std::vector<RecordedMessage>& recording);

}  // namespace ktr
