#pragma once
// A transfer port in front of the virtual controller: each request goes to the
// controller at once and each reply comes back a little later on virtual
// time; a caller may rewrite or drop replies on the way back.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "sim/virtual_controller.h"
#include "transfer/program_transfer.h"
#include "util/fake_clock.h"

namespace ktr::test {

class SimTransferPort : public TransferPort {
 public:
  using Message = VirtualController::Message;
  SimTransferPort(FakeClock& clock, VirtualController& vc) : clock_(clock), vc_(vc) {}

  void SendStep(const Request& r) override {
    sent.push_back(r);
    if (!linkUp) return;
    auto replies = vc_.handle(r.bytes.data(), r.length);
    for (auto& m : replies) {
      if (rewrite) {
        auto changed = rewrite(r, m);
        if (!changed) continue;
        m = *changed;
      }
      clock_.post(
          [this, m] {
            if (target) target->TransferReply(m.data(), m.size());
          },
          replyDelayUs);
    }
  }
  void SetReadSize(int size) override { readSizes.push_back(size); }
  bool LinkUp() const override { return linkUp; }
  float FirmwareVersion() const override { return firmware; }
  void WriteAxisParams() override {
    ++axisWrites;
    if (!linkUp) return;
    const Message m{178};
    clock_.post(
        [this, m] {
          if (target) target->TransferReply(m.data(), m.size());
        },
        replyDelayUs);
  }

  // Requests of one code and sub-kind (byte 1) sent so far.
  int CountSent(std::uint8_t code, int kind = -1) const {
    int n = 0;
    for (const auto& r : sent)
      if (r.code() == code && (kind < 0 || r.bytes[1] == kind)) ++n;
    return n;
  }

  ProgramTransfer* target = nullptr;
  std::vector<Request> sent;
  std::vector<int> readSizes;
  bool linkUp = true;
  float firmware = 3.27f;
  int axisWrites = 0;
  std::int64_t replyDelayUs = 3000;
  // Returns the reply to deliver instead of m, or nothing to drop it.
  std::function<std::optional<Message>(const Request& request, const Message& m)> rewrite;

 private:
  FakeClock& clock_;
  VirtualController& vc_;
};

}  // namespace ktr::test
