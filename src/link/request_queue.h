#pragma once
// The link's requests: one in flight, the others queued behind it in order;
// the reply wait of the one in flight, its retransmission, and how each
// request ended. The line they travel on is the connection manager's (see
// RequestLine); the state diagram is in connection_manager.h.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/link_api.h"
#include "link/link_health.h"
#include "util/timer.h"

namespace ktr {

enum class ReplyWait {
  None = 0,      // no request outstanding
  Waiting = 1,   // retransmitting until acknowledged
  TimedOut = 2,  // sent five times without acknowledgement
};

// What the request queue needs of the line its requests travel on.
class RequestLine {
 public:
  virtual ~RequestLine() = default;
  // Puts a request's message on the line, for its first transmission or
  // again. Returns the bytes received before it went out; nothing when it
  // did not go out.
  virtual std::optional<std::uint64_t> Put(const std::vector<std::uint8_t>& message, RequestKind kind, bool first) = 0;
  // Whether a request still unanswered goes out again (a USB report is not
  // lost on the way: it is waited for, not resent).
  virtual bool Resends() const = 0;
  // How long a request waits for its reply before it goes out again.
  virtual int ReplyWaitMs() const = 0;
};

class RequestQueue {
 public:
  // Requests that may wait behind the one in flight.
  static constexpr std::size_t kCapacity = 32;
  static constexpr int kRetransmissions = 4;
  static constexpr int kFirstWaitMs = 100;

  // A request handed to the link.
  struct Request {
    std::vector<std::uint8_t> message;
    RequestKind kind = RequestKind::Confirmed;
    RequestDone done;
    int ticksLeft = 0;  // timeout ticks before it counts as unanswered
    // Bytes received before its first transmission went out: a frame that
    // starts earlier in the stream cannot be its reply. Empty while nothing
    // has gone out (the port dropped the send).
    std::optional<std::uint64_t> wireMark;
  };

  RequestQueue(RequestLine& line, TimerFactory& timers, Clock& clock, LinkHealthMeter& health);
  RequestQueue(const RequestQueue&) = delete;
  RequestQueue& operator=(const RequestQueue&) = delete;

  // Texts for the main window's status line.
  void SetStatusText(std::function<void(const std::string&)> show) { statusText_ = std::move(show); }

  // Sends a request the link can carry now, or queues it behind the one in
  // flight; a poll that finds the link busy is skipped.
  SendStatus Submit(const std::uint8_t* bytes, std::size_t n, RequestKind kind, RequestDone done);
  // Counts a refusal; a refused command (not a poll) is shown in the status line.
  SendStatus Refuse(SendStatus status, RequestKind kind);

  // Takes the request in flight off the line when the message answers it:
  // it repeats the request's code and its first byte arrived after the
  // request first went out (`position` in the received stream; none for a
  // message that arrived whole just now).
  std::optional<Request> TakeAnswered(const std::uint8_t* message, std::size_t length,
                                      std::optional<std::uint64_t> position);
  // Reports an answered request's reply and sends the next queued request.
  void Finish(Request answered, const std::vector<std::uint8_t>& reply);
  // Ends the request in flight and every queued one (the link went down).
  void CancelAll();

  // A request is in flight or waiting.
  bool Busy() const { return inFlight_.has_value() || !queue_.empty(); }
  std::size_t Queued() const { return queue_.size(); }
  // Code of the request in flight, if any.
  std::optional<std::uint8_t> InFlightCode() const;
  ReplyWait Wait() const { return replyWait_; }

 private:
  void Start(Request r);
  void Pump();
  void Tick();

  RequestLine& line_;
  Clock& clock_;
  LinkHealthMeter& health_;
  std::unique_ptr<Timer> timer_;  // TimerTimeout
  std::function<void(const std::string&)> statusText_;
  ReplyWait replyWait_ = ReplyWait::None;
  std::optional<Request> inFlight_;
  std::deque<Request> queue_;
};

}  // namespace ktr
