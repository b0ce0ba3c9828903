/*
 * Builds the three poll-cycle requests. PollRequest gives each the Poll kind, the long length and
 * the code, and each builder writes its fields after byte 0.
 */
#include "protocol/requests_poll.h"

#include "util/le_bytes.h"

namespace ktr {

namespace {
Request PollRequest(MessageCode c) {
  Request r;
  r.kind = RequestKind::Poll;
  r.length = kLongRequestLength;
  r.bytes[0] = Code(c);
  return r;
}
}  // namespace

Request BuildStatusPoll(std::int16_t jogSpeed) {
  Request r = PollRequest(MessageCode::StatusPoll);
  WriteI16(&r.bytes[2], jogSpeed);
  return r;
}

Request BuildUserRegRead(const std::array<std::uint16_t, kUserRegSlots>& addresses) {
  Request r = PollRequest(MessageCode::UserRegRead);
  // Slot k lands at bytes 1+2k and 2+2k, so the 14th slot ends at byte 28.
  for (int k = 0; k < kUserRegSlots; ++k) WriteU16(&r.bytes[1 + 2 * k], addresses[k]);
  return r;
}

Request BuildWatchRead(const WatchTable& table) {
  Request r = PollRequest(MessageCode::WatchRead);
  for (int k = 0; k < kWatchEntries; ++k) {
    // Entry k starts at 1 + kWatchEntrySize*k, with the kind byte first and the u16 index right
    // after it.
    std::uint8_t* p = &r.bytes[1 + kWatchEntrySize * k];
    p[0] = table[k].kind;
    WriteU16(p + 1, table[k].index);
  }
  return r;
}

}  // namespace ktr
