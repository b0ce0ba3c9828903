/*
 * Turns a recorded list of sent and received messages into display rows. Each row gets the
 * message's code name, its byte count and a blank-separated hex dump. A reply that names the
 * request it answers also gets the time elapsed since that request was first sent. Sends are timed
 * in a single pass in recording order, so a reply can only be matched to a request that appears
 * earlier in the recording.
 */
#include "protocol/recording_rows.h"

#include <map>

#include "protocol/message_code.h"

namespace ktr {

// The byte is cast to MessageCode and matched case by case; a code added to MessageCode without a
// case here shows by number.
std::string MessageCodeName(std::uint8_t code) {
  switch (MessageCode(code)) {
    case MessageCode::Identify:
      return "Identify";
    case MessageCode::StatusPoll:
      return "StatusPoll";
    case MessageCode::UserRegRead:
      return "UserRegRead";
    case MessageCode::WatchRead:
      return "WatchRead";
    case MessageCode::EncoderTestResult:
      return "EncoderTestResult";
    case MessageCode::ReadAxisParams:
      return "ReadAxisParams";
    case MessageCode::ReadInputParams:
      return "ReadInputParams";
    case MessageCode::ReadAnalogParams:
      return "ReadAnalogParams";
    case MessageCode::ReadRs485Params:
      return "ReadRs485Params";
    case MessageCode::ReadStartMode:
      return "ReadStartMode";
    case MessageCode::InputSimulation:
      return "InputSimulation";
    case MessageCode::OutputSimulation:
      return "OutputSimulation";
    case MessageCode::UserRegWrite:
      return "UserRegWrite";
    case MessageCode::EncoderTestStart:
      return "EncoderTestStart";
    case MessageCode::RetentiveRegs:
      return "RetentiveRegs";
    case MessageCode::EnableOn:
      return "EnableOn";
    case MessageCode::EnableOff:
      return "EnableOff";
    case MessageCode::StopMotion:
      return "StopMotion";
    case MessageCode::PositionReset:
      return "PositionReset";
    case MessageCode::MotionParams:
      return "MotionParams";
    case MessageCode::RelativePosition:
      return "RelativePosition";
    case MessageCode::AbsolutePosition:
      return "AbsolutePosition";
    case MessageCode::AbsoluteVelocity:
      return "AbsoluteVelocity";
    case MessageCode::RelativeVelocity:
      return "RelativeVelocity";
    case MessageCode::Homing:
      return "Homing";
    case MessageCode::EncoderReset:
      return "EncoderReset";
    case MessageCode::WriteAxisParams:
      return "WriteAxisParams";
    case MessageCode::WriteInputParams:
      return "WriteInputParams";
    case MessageCode::WriteAnalogParams:
      return "WriteAnalogParams";
    case MessageCode::WriteRs485Params:
      return "WriteRs485Params";
    case MessageCode::WriteStartMode:
      return "WriteStartMode";
    case MessageCode::ProgramUpload:
      return "ProgramUpload";
    case MessageCode::PositionUpload:
      return "PositionUpload";
    case MessageCode::ProgramRun:
      return "ProgramRun";
    case MessageCode::ProgramStop:
      return "ProgramStop";
    case MessageCode::ProgramPause:
      return "ProgramPause";
    case MessageCode::ProgramStepForward:
      return "ProgramStepForward";
    case MessageCode::ProgramStepBack:
      return "ProgramStepBack";
    case MessageCode::Breakpoint:
      return "Breakpoint";
    case MessageCode::ProgramDownload:
      return "ProgramDownload";
    case MessageCode::FactoryRestore:
      return "FactoryRestore";
  }
  // std::to_string takes the byte as an integer, so the code is written as a decimal number, not
  // as a character.
  return "code " + std::to_string(code);
}

std::vector<RecordingRow> DecodeRecording(const std::vector<RecordedMessage>& recording) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::vector<RecordingRow> rows;
  // A request sent again is timed from its first sending: the round trip is
  // what the user waited.
  std::map<std::uint64_t, double> sentAt;
  // Holds, per message code, the time of the latest sending that was not a repeat. A repeat takes
  // its start time from here, matched by code rather than by sequence number.
  std::map<std::uint8_t, double> firstOfCode;
  for (const RecordedMessage& m : recording) {
    RecordingRow r;
    r.seq = m.seq;
    r.tMs = m.tMs;
    r.out = m.out;
    r.repeat = m.repeat;
    r.length = m.message.size();
    // An empty message gets the name ? and an empty hex text.
    r.name = m.message.empty() ? "?" : MessageCodeName(m.message[0]);
    for (std::size_t i = 0; i < m.message.size(); ++i) {
      if (i) r.hex += ' ';
      // High nibble then low nibble: byte 10 (0x0A) becomes 0A, and byte 200 becomes C8.
      r.hex += kDigits[m.message[i] >> 4];
      r.hex += kDigits[m.message[i] & 15];
    }
    if (m.out && !m.message.empty()) {
      if (!m.repeat) firstOfCode[m.message[0]] = m.tMs;
      // Example: code 10 is first sent at 100 ms, then repeated as seq 8 at 300 ms, so sentAt[8] =
      // 100. A reply at 350 ms answering seq 8 then shows 250 ms. A repeat with no earlier
      // original of its code keeps its own time.
      sentAt[m.seq] = m.repeat && firstOfCode.count(m.message[0]) ? firstOfCode[m.message[0]] : m.tMs;
    }
    if (!m.out && m.answers) {
      r.answers = m.answers;
      // A reply naming a sequence number with no recorded send keeps answers but has no round
      // trip.
      if (const auto it = sentAt.find(*m.answers); it != sentAt.end()) r.roundTripMs = m.tMs - it->second;
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace ktr
