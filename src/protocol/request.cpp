#include "protocol/request.h"

#include "protocol/requests_poll.h"
#include "util/le_bytes.h"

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

void Send(LinkSender& link, const Request& r) {
  if (!r.repeatable && KindOf(r.op) == RequestKind::Confirmed) {
    Send(link, r, RequestDone{});
    return;
  }
  switch (r.op) {
    case SendOp::Poll:
      link.SendPoll(r.bytes.data(), r.length);
      break;
    case SendOp::Request:
      link.SendRequest(r.bytes.data(), r.length);
      break;
    case SendOp::Code:
      link.SendCode(r.bytes[0]);
      break;
    case SendOp::CodeUnconfirmed:
      link.SendCodeUnconfirmed(r.bytes[0]);
      break;
    case SendOp::CodeByte:
      link.SendCodeByte(r.bytes[0], r.bytes[1]);
      break;
    case SendOp::CodeInt32:
      link.SendCodeInt32(r.bytes[0], ReadI32(&r.bytes[1]));
      break;
  }
}

RequestKind KindOf(SendOp op) {
  switch (op) {
    case SendOp::Poll: return RequestKind::Poll;
    case SendOp::CodeUnconfirmed: return RequestKind::Unconfirmed;
    default: return RequestKind::Confirmed;
  }
}

RequestKind KindOf(const Request& r) {
  const RequestKind kind = KindOf(r.op);
  return kind == RequestKind::Confirmed && !r.repeatable ? RequestKind::Once : kind;
}

SendStatus Send(LinkSender& link, const Request& r, RequestDone done) {
  const RequestKind kind = KindOf(r);
  if (kind != RequestKind::Once) return link.Submit(r.bytes.data(), r.length, kind, std::move(done));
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
    if (!Accepted(st) && done) done(o);
  });
}

}  // namespace ktr
