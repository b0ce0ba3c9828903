#pragma once
// A recording of the line: every message out and in with its time, one JSON
// line each, for a bug report or for ktr-sim --replay to play the
// controller's side back.
//
//   {"seq":1,"t_ms":0.000,"dir":"out","code":0,"hex":"00"}
//   {"seq":2,"t_ms":11.520,"dir":"in","code":0,"hex":"00...","answers":1}
//
// "hex" is the message without the serial frame's start, length and check
// bytes (HID reports carry the bare message too); "answers" is the seq of the
// request a reply answered, null for a message that answered nothing (a late
// or stray frame); a request sent again carries "repeat":true.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "util/timer.h"

namespace ktr {

class FrameRecorder {
 public:
  FrameRecorder(std::ostream& out, const Clock& clock);

  void Sent(const std::uint8_t* message, std::size_t n, bool repeat = false);
  // answered: the reply was taken as the answer to the latest request of its code.
  void Received(const std::uint8_t* message, std::size_t n, bool answered);
  bool failed() const { return !out_; }

 private:
  void Line(const char* dir, const std::uint8_t* message, std::size_t n, const std::string& extra);

  std::ostream& out_;
  const Clock& clock_;
  std::int64_t startUs_;
  std::uint64_t seq_ = 0;
  std::vector<std::uint64_t> lastSentOfCode_ = std::vector<std::uint64_t>(256, 0);
};

// One line of a recording read back.
struct RecordedMessage {
  std::uint64_t seq = 0;
  double tMs = 0;
  bool out = false;
  std::vector<std::uint8_t> message;
  std::optional<std::uint64_t> answers;
  bool repeat = false;
};

// The messages of a recording's text; nullopt with the line number in
// *error when a line is not one of this recorder's lines.
std::optional<std::vector<RecordedMessage>> ReadRecording(const std::string& text, std::string* error = nullptr);

}  // namespace ktr
