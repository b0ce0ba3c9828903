/*
 * Holds the shared request helpers. RequestOf copies a short message into a Request. KindOf sends
 * a confirmed request that may not be repeated as Once. Send hands the bytes to the link, and for
 * Once wraps the callback so that an Unconfirmed outcome first triggers a status poll, then
 * reports the original outcome.
 */
#include "protocol/request.h"

#include <algorithm>

#include "protocol/requests_poll.h"

namespace ktr {

bool MayRepeat(MessageCode code) {
  switch (code) {
    case MessageCode::RelativePosition:
    case MessageCode::RelativeVelocity:
    case MessageCode::ProgramRun:
      return false;
    default:
      return true;
  }
}

Request RequestOf(std::span<const std::uint8_t> message, RequestKind kind) {
  Request r;
  r.kind = kind;
  // A message longer than kCapacity is cut to kCapacity bytes, and the bytes past length stay zero
  // from the value-initialised array.
  r.length = std::min(message.size(), Request::kCapacity);
  std::copy_n(message.begin(), r.length, r.bytes.begin());
  return r;
}

RequestKind KindOf(const Request& r) {
  return r.kind == RequestKind::Confirmed && !r.repeatable ? RequestKind::Once : r.kind;
}

SendStatus Send(LinkSender& link, const Request& r, RequestDone done) {
  const RequestKind kind = KindOf(r);
  if (kind != RequestKind::Once) return link.Submit(r.bytes.data(), r.length, kind, std::move(done));
  // The callback keeps a reference to link, so the link object must still exist when the outcome
  // arrives.
  return link.Submit(r.bytes.data(), r.length, kind, [&link, done = std::move(done)](const RequestOutcome& o) {
    if (o.result != RequestOutcome::Result::Unconfirmed) {
      if (done) done(o);
      return;
    }
    // Whether it was carried out shows in the controller's state: read it
    // (a read may be repeated) before the caller reports.
    const Request status = BuildStatusPoll(0);
    const SendStatus st =
        link.Submit(status.bytes.data(), status.length, RequestKind::Confirmed, [o, done](const RequestOutcome&) {
          if (done) done(o);
        });
    // If the link does not accept the status poll, the caller gets the original outcome at once
    // instead of after the read.
    if (!Accepted(st) && done) done(o);
  });
}

}  // namespace ktr
