#pragma once
// The transfer's link: the connection manager (one request in flight, replies
// matched to it), its serial read size and link state, and the device
// state's firmware version.
//
// Steps go out as confirmed requests: the link repeats an unanswered step on
// its own, so a repeat the transfer asks for while that step is still in
// flight is left to the link rather than queued behind it. Only the reply
// that answers the step in flight acts on the transfer.

#include <functional>
#include <memory>

#include "link/connection_manager.h"
#include "protocol/device_state.h"
#include "transfer/program_transfer.h"

namespace ktr {

class LinkTransferPort : public TransferPort {
 public:
  LinkTransferPort(ConnectionManager& link, const DeviceState& state, std::function<void()> writeAxisParams = {})
      : link_(link), state_(state), writeAxis_(std::move(writeAxisParams)) {}

  void SendStep(const Request& r) override {
    if (link_.InFlightCode() == r.code()) return;
    // The transfer reports its own failures; the link's "no reply" text
    // would only repeat them. A step cut off with the link ends the transfer.
    link_.Submit(r.bytes.data(), r.length, RequestKind::Confirmed, [lost = linkLost_](const RequestOutcome& o) {
      if (o.result != RequestOutcome::Result::LinkLost || !*lost) return;
      const auto handler = *lost;
      handler();
    });
  }
  void SetLinkLostHandler(std::function<void()> handler) override { *linkLost_ = std::move(handler); }
  void SetReadSize(int size) override { link_.SetReadSize(size); }
  bool LinkUp() const override { return link_.LinkUp(); }
  float FirmwareVersion() const override { return state_.firmwareVersion(); }
  void WriteAxisParams() override {
    if (writeAxis_) writeAxis_();
  }
  bool MessageAnswersStep() const override { return link_.MessageAnswersRequest(); }
  int ReplyWaitMs() const override { return link_.ReplyWaitMs(); }

 private:
  ConnectionManager& link_;
  const DeviceState& state_;
  std::function<void()> writeAxis_;
  // Shared with the completions of steps still at the link.
  std::shared_ptr<std::function<void()>> linkLost_ = std::make_shared<std::function<void()>>();
};

}  // namespace ktr
