/*
 * Test double for LinkSender that logs each send as an operation name with the bytes it carries.
 * Every direct send except SendPoll clears the poll-timer flag. Submit records the message and
 * queues its completion callback, and Complete or Answer later fire these callbacks oldest first.
 * Tests steer the link state, the link-up flag, answer matching and refusals through public
 * fields, and they read counters for acknowledgements and timer starts.
 */
#pragma once
// A LinkSender that records every send as the message bytes it stands for,
// and keeps a poll timer flag the dispatcher can read and start.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/link_api.h"
#include "util/le_bytes.h"

namespace ktr::test {

class RecordingSender : public LinkSender {
 public:
  // op names the call that produced the entry, so a test can tell a poll from a plain code or a
  // submitted request.
  struct Sent {
    std::string op;
    std::vector<std::uint8_t> bytes;
  };

  // Unlike the other direct sends, a poll leaves pollTimer as it is.
  void SendPoll(const std::uint8_t* b, std::size_t n) override { sent.push_back({"Poll", {b, b + n}}); }
  void SendRequest(const std::uint8_t* b, std::size_t n) override {
    pollTimer = false;
    sent.push_back({"Request", {b, b + n}});
  }
  void SendCode(std::uint8_t code) override {
    pollTimer = false;
    sent.push_back({"Code", {code}});
  }
  void SendCodeUnconfirmed(std::uint8_t code) override {
    pollTimer = false;
    sent.push_back({"CodeUnconfirmed", {code}});
  }
  void SendCodeByte(std::uint8_t code, std::uint8_t value) override {
    pollTimer = false;
    sent.push_back({"CodeByte", {code, value}});
  }
  void SendCodeInt32(std::uint8_t code, std::int32_t value) override {
    pollTimer = false;
    // Five bytes: the code, then the value written by WriteI32.
    std::vector<std::uint8_t> b(5);
    b[0] = code;
    WriteI32(&b[1], value);
    sent.push_back({"CodeInt32", b});
  }
  // When refuseWith is set, its status is returned and nothing is recorded or queued, so a later
  // Complete cannot fire for that request. A Confirmed kind is logged as "Submit".
  SendStatus Submit(const std::uint8_t* b, std::size_t n, RequestKind kind, RequestDone done) override {
    if (refuseWith) return *refuseWith;
    const char* op = kind == RequestKind::Poll          ? "Poll"
                     : kind == RequestKind::Unconfirmed ? "CodeUnconfirmed"
                     : kind == RequestKind::Once        ? "Once"
                                                        : "Submit";
    sent.push_back({op, {b, b + n}});
    // Callbacks are kept in submission order, and an empty callback still takes its place in the
    // queue.
    waiting.push_back(std::move(done));
    return SendStatus::Sent;
  }
  bool MessageAnswersRequest() const override { return answering; }
  // Ends the oldest request still waiting, as the link would.
  void Complete(RequestOutcome::Result result, std::vector<std::uint8_t> reply = {}) {
    // With no request waiting, Complete does nothing, so extra completions from a test are
    // harmless.
    if (waiting.empty()) return;
    RequestDone done = std::move(waiting.front());
    waiting.erase(waiting.begin());
    RequestOutcome o;
    o.result = result;
    o.reply = std::move(reply);
    // An empty callback is skipped, but its queue slot has already been consumed.
    if (done) done(o);
  }
  // Shorthand for ending the oldest waiting request as answered with the given reply.
  void Answer(std::vector<std::uint8_t> reply) { Complete(RequestOutcome::Result::Answered, std::move(reply)); }
  void ReplyAcknowledged() override { ++acks; }
  bool PollTimerActive() const override { return pollTimer; }
  void StartPollTimer() override {
    pollTimer = true;
    // Counts starts so that a test can tell a restart apart from a timer that was already running.
    ++pollStarts;
  }
  void StopPollTimer() override { pollTimer = false; }
  LinkState State() const override { return state; }
  bool LinkUp() const override { return up; }
  Transport CurrentTransport() const override { return Transport::Serial; }

  std::vector<std::uint8_t> codes() const {
    std::vector<std::uint8_t> c;
    // Records the first byte of each send. 0xEE stands in for a send that carried no bytes.
    for (const auto& s : sent) c.push_back(s.bytes.empty() ? 0xEE : s.bytes[0]);
    return c;
  }

  std::vector<Sent> sent;
  bool pollTimer = false;
  int acks = 0;
  int pollStarts = 0;
  LinkState state = LinkState::Connected;
  bool up = true;
  bool answering = true;
  // When this is set, Submit refuses with this status instead of sending.
  std::optional<SendStatus> refuseWith;
  std::vector<RequestDone> waiting;
};

}  // namespace ktr::test
