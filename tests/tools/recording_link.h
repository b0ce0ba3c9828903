/*
 * Records every LinkSender call as one SentMessage, so a test can compare the whole sequence with
 * a single ==. The frame-based sends keep only the first byte of the frame as the code. The
 * acknowledgement and poll-timer calls do nothing. The state queries report a connected serial
 * link that is up, no matter what has been sent.
 */
#pragma once
// A link that records what the tools send, as (operation, code, value).

#include <cstdint>
#include <vector>

#include "link/link_api.h"

namespace ktr::testing {

struct SentMessage {
  enum class Op { Poll, Request, Code, CodeUnconfirmed, CodeByte, CodeInt32 };
  Op op;
  std::uint8_t code;
  std::int64_t value;  // the byte or int32 argument; 0 for the others
  bool operator==(const SentMessage&) const = default;
};

class RecordingLink : public LinkSender {
 public:
  std::vector<SentMessage> sent;

  // The length is ignored and b[0] is read, so a caller must pass at least one byte.
  void SendPoll(const std::uint8_t* b, std::size_t) override { sent.push_back({SentMessage::Op::Poll, b[0], 0}); }
  void SendRequest(const std::uint8_t* b, std::size_t) override { sent.push_back({SentMessage::Op::Request, b[0], 0}); }
  void SendCode(std::uint8_t c) override { sent.push_back({SentMessage::Op::Code, c, 0}); }
  void SendCodeUnconfirmed(std::uint8_t c) override { sent.push_back({SentMessage::Op::CodeUnconfirmed, c, 0}); }
  void SendCodeByte(std::uint8_t c, std::uint8_t v) override { sent.push_back({SentMessage::Op::CodeByte, c, v}); }
  void SendCodeInt32(std::uint8_t c, std::int32_t v) override { sent.push_back({SentMessage::Op::CodeInt32, c, v}); }
  void ReplyAcknowledged() override {}
  // Start and Stop record nothing and this always returns false, so code under test never sees a
  // running poll timer.
  bool PollTimerActive() const override { return false; }
  void StartPollTimer() override {}
  void StopPollTimer() override {}
  LinkState State() const override { return LinkState::Connected; }
  bool LinkUp() const override { return true; }
  Transport CurrentTransport() const override { return Transport::Serial; }
};

}  // namespace ktr::testing
