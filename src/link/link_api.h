#pragma once
// What the rest of the workbench uses of the link: the send port, the reply
// bookkeeping the dispatcher needs, and the receiving end of messages.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace ktr {

enum class Transport { Hid = 0, Serial = 1 };

enum class LinkState { PortClosed = 0, PortOpen = 1, Disconnected = 2, Connected = 3, DeviceNotFound = 4 };

// Receives every accepted message (serial after the frame check, HID reports
// whole). Implemented by the reply dispatcher.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void onMessage(const std::uint8_t* message, std::size_t length) = 0;
};

// How a request travels: a status poll (never queued, skipped while the link
// is busy), a request that waits for its reply and is retransmitted, one
// whose reply is waited for but never retransmitted, or one that waits for
// its reply as long as a confirmed request but goes out only once because its
// effect adds up (a relative move): without the reply nobody knows whether it
// was carried out, so it is never repeated blind.
enum class RequestKind { Poll, Confirmed, Unconfirmed, Once };
// Requests the link waits for as confirmed ones (ReplyWait, retransmission ticks).
constexpr bool WaitsForReply(RequestKind k) { return k == RequestKind::Confirmed || k == RequestKind::Once; }

// What became of a request handed to the link.
enum class SendStatus {
  Sent,       // on its way now
  Queued,     // waits behind the request in flight
  Busy,       // a poll that found the link busy: skipped
  LinkDown,   // refused: no link
  QueueFull,  // refused: too many requests waiting
  TooLong,    // refused: the message does not fit one frame or report
};
constexpr bool Accepted(SendStatus s) { return s == SendStatus::Sent || s == SendStatus::Queued; }

// How a request that was accepted ended.
struct RequestOutcome {
  enum class Result {
    Answered,     // its reply arrived; `reply` holds it
    NoReply,      // no reply after the last retransmission
    LinkLost,     // the link went down while it waited
    Unconfirmed,  // sent once (RequestKind::Once) and not answered: it may or may not have been carried out
  };
  Result result = Result::NoReply;
  std::vector<std::uint8_t> reply;
  bool answered() const { return result == Result::Answered; }
};
using RequestDone = std::function<void(const RequestOutcome&)>;

// A reply answers a request when it repeats the request's code.
inline bool ReplyAnswers(const std::uint8_t* request, std::size_t requestLength, const std::uint8_t* reply,
                         std::size_t replyLength) {
  return requestLength > 0 && replyLength > 0 && request[0] == reply[0];
}

// The port every other part of the workbench sends through. One request is
// in flight at a time; others wait in order behind it (see ConnectionManager).
// Polling, the search and the transport choice are the manager's own business.
class LinkSender {
 public:
  virtual ~LinkSender() = default;

  // Hands a request to the link. `done` runs once, when the request was
  // answered, went unanswered or was cut off by a lost link, and only if the
  // result is Sent or Queued; a refusal is only returned.
  virtual SendStatus Submit(const std::uint8_t* bytes, std::size_t n, RequestKind kind, RequestDone done) = 0;
  // True while the message being dispatched answers the request that was in
  // flight; a late duplicate or an unasked message gives false.
  virtual bool MessageAnswersRequest() const = 0;
  // Requests may go out: the controller answered and the link is connected.
  virtual bool LinkUp() const = 0;
};

}  // namespace ktr
