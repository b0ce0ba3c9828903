#pragma once
// The transfer's link: the connection manager's send operations, its serial
// read size and link state, and the device state's firmware version.

#include <functional>

#include "link/link_api.h"
#include "protocol/device_state.h"
#include "transfer/program_transfer.h"

namespace ktr {

class LinkTransferPort : public TransferPort {
 public:
  LinkTransferPort(LinkSender& link, const DeviceState& state, std::function<void(int)> setReadSize,
                   std::function<void()> writeAxisParams = {})
      : link_(link), state_(state), setReadSize_(std::move(setReadSize)), writeAxis_(std::move(writeAxisParams)) {}

  void SendStep(const Request& r) override { Send(link_, r); }
  void SetReadSize(int size) override {
    if (setReadSize_) setReadSize_(size);
  }
  bool LinkUp() const override { return link_.LinkUp(); }
  float FirmwareVersion() const override { return state_.firmwareVersion(); }
  void WriteAxisParams() override {
    if (writeAxis_) writeAxis_();
  }

 private:
  LinkSender& link_;
  const DeviceState& state_;
  std::function<void(int)> setReadSize_;
  std::function<void()> writeAxis_;
};

}  // namespace ktr
