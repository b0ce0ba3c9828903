#include "link/request_queue.h"

#include "link/connection_view.h"

namespace ktr {

RequestQueue::RequestQueue(RequestLine& line, TimerFactory& timers, Clock& clock, LinkHealthMeter& health)
    : line_(line), clock_(clock), health_(health), timer_(timers.createTimer()) {
  timer_->setInterval(kFirstWaitMs);
  timer_->setCallback([this] { Tick(); });
}

SendStatus RequestQueue::Refuse(SendStatus status, RequestKind kind) {
  if (status == SendStatus::Busy) {
    health_.PollSkipped();
    return status;
  }
  health_.RequestRefused();
  // Polls run on their own; a refused command is the user's business.
  if (kind != RequestKind::Poll && statusText_) statusText_(Tr(RefusalText(status)));
  return status;
}

SendStatus RequestQueue::Submit(const std::uint8_t* bytes, std::size_t n, RequestKind kind, RequestDone done) {
  if (kind == RequestKind::Poll && Busy()) return Refuse(SendStatus::Busy, kind);
  Request r;
  r.message.assign(bytes, bytes + n);
  r.kind = kind;
  r.done = std::move(done);
  if (Busy()) {
    if (queue_.size() >= kCapacity) return Refuse(SendStatus::QueueFull, kind);
    queue_.push_back(std::move(r));
    return SendStatus::Queued;
  }
  Start(std::move(r));
  return SendStatus::Sent;
}

void RequestQueue::Start(Request r) {
  const std::int64_t now = clock_.nowUs();
  // Confirmed requests are sent up to five times one wait apart and given up
  // one wait after the last; a request sent once waits as long; polls and
  // unconfirmed codes get one wait.
  r.ticksLeft = WaitsForReply(r.kind) ? kRetransmissions : 0;
  inFlight_ = std::move(r);
  Request& f = *inFlight_;
  if (WaitsForReply(f.kind)) replyWait_ = ReplyWait::Waiting;
  f.wireMark = line_.Put(f.message, f.kind, true);
  f.kind == RequestKind::Poll ? health_.PollSent(now) : health_.FrameSent(now);
  timer_->stop();
  timer_->setInterval(line_.ReplyWaitMs());
  timer_->start();
}

void RequestQueue::Pump() {
  while (!inFlight_ && !queue_.empty()) {
    Request next = std::move(queue_.front());
    queue_.pop_front();
    Start(std::move(next));
  }
}

std::optional<RequestQueue::Request> RequestQueue::TakeAnswered(const std::uint8_t* message, std::size_t length,
                                                                std::optional<std::uint64_t> position) {
  // Only a frame that began arriving after the request first went out can
  // be its reply; one already on its way (a late copy of an earlier reply,
  // a stray frame in the same burst as the previous reply) answers nothing.
  const bool onWire = inFlight_ && (!position || (inFlight_->wireMark && *position >= *inFlight_->wireMark));
  if (!onWire || !ReplyAnswers(inFlight_->message.data(), inFlight_->message.size(), message, length)) {
    return std::nullopt;
  }
  std::optional<Request> answered = std::move(inFlight_);
  inFlight_.reset();
  timer_->stop();
  if (WaitsForReply(answered->kind)) replyWait_ = ReplyWait::None;
  return answered;
}

void RequestQueue::Finish(Request answered, const std::vector<std::uint8_t>& reply) {
  if (answered.done) {
    RequestOutcome outcome;
    outcome.result = RequestOutcome::Result::Answered;
    outcome.reply = reply;
    answered.done(outcome);
  }
  Pump();
}

void RequestQueue::CancelAll() {
  timer_->stop();
  replyWait_ = ReplyWait::None;
  std::vector<Request> ended;
  // A command whose effect adds up may have been carried out: whoever
  // asked, the user must know it was not confirmed, as when its reply does
  // not come.
  if (inFlight_ && inFlight_->kind == RequestKind::Once && statusText_) statusText_(Tr(kLinkLostText));
  if (inFlight_) ended.push_back(std::move(*inFlight_));
  inFlight_.reset();
  for (auto& r : queue_) ended.push_back(std::move(r));
  queue_.clear();
  RequestOutcome outcome;
  outcome.result = RequestOutcome::Result::LinkLost;
  for (auto& r : ended) {
    if (r.done) r.done(outcome);
  }
}

std::optional<std::uint8_t> RequestQueue::InFlightCode() const {
  if (!inFlight_ || inFlight_->message.empty()) return std::nullopt;
  return inFlight_->message[0];
}

void RequestQueue::Tick() {
  if (!inFlight_) {
    timer_->stop();
    return;
  }
  Request& r = *inFlight_;
  if (r.ticksLeft > 0) {
    --r.ticksLeft;
    // A request whose effect adds up goes out again only if it never left.
    if (line_.Resends() && (r.kind != RequestKind::Once || !r.wireMark)) {
      const std::optional<std::uint64_t> mark = line_.Put(r.message, r.kind, false);
      // A reply to the first transmission that went out answers it.
      if (!r.wireMark) r.wireMark = mark;
    }
    return;
  }
  timer_->stop();
  Request lost = std::move(*inFlight_);
  inFlight_.reset();
  RequestOutcome outcome;
  outcome.result = RequestOutcome::Result::NoReply;
  if (lost.kind == RequestKind::Once) {
    replyWait_ = ReplyWait::TimedOut;
    health_.RequestTimedOut();
    outcome.result = RequestOutcome::Result::Unconfirmed;
    // Whoever asked, the user must know that it may have been carried out.
    if (statusText_) statusText_(Tr(kUnconfirmedText));
  } else if (lost.kind == RequestKind::Confirmed) {
    replyWait_ = ReplyWait::TimedOut;
    health_.RequestTimedOut();
    // A caller with its own completion reports the failure itself.
    if (!lost.done && statusText_) statusText_(Tr(kNoReplyText));
  } else {
    health_.PollUnanswered();
  }
  if (lost.done) lost.done(outcome);
  Pump();
}

}  // namespace ktr
