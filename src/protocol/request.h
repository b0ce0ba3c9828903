#pragma once
// One request message ready for the link: its bytes, its length n and how
// it travels. Builders fill the bytes; Send() hands them to the link.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "link/link_api.h"
#include "protocol/message_code.h"

namespace ktr {

struct Request {
  static constexpr std::size_t kCapacity = kLongRequestLength;

  // Poll, Confirmed or Unconfirmed; KindOf() adds Once.
  RequestKind kind = RequestKind::Confirmed;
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

// A request of a short message (see link/short_message.h), zero past it.
Request RequestOf(std::span<const std::uint8_t> message, RequestKind kind = RequestKind::Confirmed);

// Whether a request with this code may go out again when its reply is missing.
bool MayRepeat(MessageCode code);

// How r travels on the link: a confirmed request that may not be repeated
// goes as RequestKind::Once.
RequestKind KindOf(const Request& r);
// Hands r to the link: `done` runs once when r was answered, went unanswered
// or the link was lost, and only when the result is Sent or Queued. When a
// request that may not be repeated stays unanswered (Unconfirmed), the
// controller's status is read first, so what is displayed shows whether it
// was carried out, and `done` runs after that read.
SendStatus Send(LinkSender& link, const Request& r, RequestDone done = {});

}  // namespace ktr
