#pragma once
// A virtual controller on a fake clock, driven with the workbench's own
// request builders.

#include <gtest/gtest.h>

#include <vector>

#include "protocol/request.h"
#include "sim/virtual_controller.h"
#include "util/fake_clock.h"

namespace ktr {

class SimFixture : public ::testing::Test {
 protected:
  explicit SimFixture(VirtualControllerOptions options = {}) : vc(clock, clock, options) {
    vc.setUnsolicitedReplyHandler([this](const VirtualController::Message& m) { unsolicited.push_back(m); });
  }

  // Sends r and expects exactly one reply, which it returns.
  VirtualController::Message ask(const Request& r) {
    auto replies = vc.handle(r.bytes.data(), r.length);
    EXPECT_EQ(replies.size(), 1u) << "code " << int(r.code());
    return replies.empty() ? VirtualController::Message{} : replies.front();
  }

  FakeClock clock;
  VirtualController vc;
  std::vector<VirtualController::Message> unsolicited;
};

}  // namespace ktr
