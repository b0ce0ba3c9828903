#pragma once
// One request message ready for the link: its bytes, its length n and the
// send operation that carries it. Builders fill the bytes; Send() hands them
// to the matching operation of the link.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "link/link_api.h"
#include "protocol/message_code.h"

namespace ktr {

enum class SendOp {
  Poll,             // SendPoll(bytes, n): does not pause polling
  Request,          // SendRequest(bytes, n): pauses polling, waits for the reply
  Code,             // SendCode(bytes[0])
  CodeUnconfirmed,  // SendCodeUnconfirmed(bytes[0]): pauses polling, no reply wait
  CodeByte,         // SendCodeByte(bytes[0], bytes[1])
  CodeInt32,        // SendCodeInt32(bytes[0], i32 at bytes[1..4])
};

struct Request {
  static constexpr std::size_t kCapacity = kLongRequestLength;

  SendOp op = SendOp::Code;
  std::size_t length = 1;
  // Whether it may go out again when its reply is missing. A request whose
  // effect adds up (a relative move, a relative velocity change, a program
  // start that would run a finished program again) goes out once: without
  // its reply the controller's state is read and the user is told.
  bool repeatable = true;
  // Bytes past `length` stay zero; bytes between the last field and `length`
  // are filler and zero too.
  std::array<std::uint8_t, kCapacity> bytes{};

  std::uint8_t code() const { return bytes[0]; }
  std::span<const std::uint8_t> message() const { return {bytes.data(), length}; }
};

// Whether a request with this code may go out again when its reply is missing.
bool MayRepeat(MessageCode code);

// Passes r to the send operation named by r.op; a request that may not be
// repeated goes as RequestKind::Once (see the completion below).
void Send(LinkSender& link, const Request& r);
// How r travels on the link.
RequestKind KindOf(SendOp op);
RequestKind KindOf(const Request& r);
// Hands r to the link with a completion: `done` runs once when r was
// answered, went unanswered or the link was lost, and only when the result is
// Sent or Queued. When a request that may not be repeated stays unanswered
// (Unconfirmed), the controller's status is read first, so what is displayed
// shows whether it was carried out, and `done` runs after that read.
SendStatus Send(LinkSender& link, const Request& r, RequestDone done);

}  // namespace ktr
