#pragma once
// The short requests that carry a code and at most one value, built as the
// bytes LinkSender::Submit takes.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "link/link_api.h"

namespace ktr {

// [code]
std::vector<std::uint8_t> CodeMessage(std::uint8_t code);
// [code][value]
std::vector<std::uint8_t> CodeByteMessage(std::uint8_t code, std::uint8_t value);
// [code][value as 4 bytes little-endian]
std::vector<std::uint8_t> CodeInt32Message(std::uint8_t code, std::int32_t value);

// Hands a built message to the link (see LinkSender::Submit).
inline SendStatus Submit(LinkSender& link, std::span<const std::uint8_t> message, RequestKind kind,
                         RequestDone done = {}) {
  return link.Submit(message.data(), message.size(), kind, std::move(done));
}

}  // namespace ktr
