#pragma once
// A link that records every request handed to it and ends them only when the
// test says so, the way the connection manager would: in order, oldest first.

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "link/link_api.h"

namespace ktr {

inline void PrintTo(RequestKind kind, std::ostream* os) {
  switch (kind) {
    case RequestKind::Poll:
      *os << "Poll";
      return;
    case RequestKind::Confirmed:
      *os << "Confirmed";
      return;
    case RequestKind::Unconfirmed:
      *os << "Unconfirmed";
      return;
    case RequestKind::Once:
      *os << "Once";
      return;
  }
}

namespace test {

class RecordingLink : public LinkSender {
 public:
  struct Sent {
    RequestKind kind = RequestKind::Confirmed;
    std::vector<std::uint8_t> bytes;
    friend bool operator==(const Sent&, const Sent&) = default;
    friend void PrintTo(const Sent& s, std::ostream* os) {
      PrintTo(s.kind, os);
      *os << " [";
      for (std::size_t i = 0; i < s.bytes.size(); ++i) *os << (i ? " " : "") << int(s.bytes[i]);
      *os << "]";
    }
  };

  SendStatus Submit(const std::uint8_t* b, std::size_t n, RequestKind kind, RequestDone done) override {
    if (refuseWith) return *refuseWith;
    sent.push_back({kind, {b, b + n}});
    waiting.push_back(std::move(done));
    if (onSubmit) onSubmit(sent.back());
    return SendStatus::Sent;
  }
  bool MessageAnswersRequest() const override { return answering; }
  bool LinkUp() const override { return up; }

  // Ends the oldest request still waiting, as the link would.
  void Complete(RequestOutcome::Result result, std::vector<std::uint8_t> reply = {}) {
    if (waiting.empty()) return;
    RequestDone done = std::move(waiting.front());
    waiting.erase(waiting.begin());
    RequestOutcome o;
    o.result = result;
    o.reply = std::move(reply);
    if (done) done(o);
  }
  void Answer(std::vector<std::uint8_t> reply) { Complete(RequestOutcome::Result::Answered, std::move(reply)); }

  // The first byte of every request sent.
  std::vector<std::uint8_t> codes() const {
    std::vector<std::uint8_t> c;
    for (const auto& s : sent) c.push_back(s.bytes.empty() ? 0xEE : s.bytes[0]);
    return c;
  }

  std::vector<Sent> sent;
  // The completions of the requests not yet ended, oldest first.
  std::vector<RequestDone> waiting;
  bool up = true;
  bool answering = true;
  // Refuses every request with this status instead of taking it.
  std::optional<SendStatus> refuseWith;
  // Runs after a request was taken (a scripted controller behind the link).
  std::function<void(const Sent&)> onSubmit;
};

}  // namespace test
}  // namespace ktr
