#include "protocol/request.h"

#include "util/le_bytes.h"

namespace ktr {

void Send(LinkSender& link, const Request& r) {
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

SendStatus Send(LinkSender& link, const Request& r, RequestDone done) {
  return link.Submit(r.bytes.data(), r.length, KindOf(r.op), std::move(done));
}

}  // namespace ktr
