// The workbench's connection manager against the in-process virtual
// controller: the "Symulator" path end to end, on virtual time.
#include <gtest/gtest.h>

#include "link/connection_manager.h"
#include "link/link_fakes.h"
#include "protocol/replies.h"
#include "protocol/requests_poll.h"
#include "sim/sim_serial_port.h"
#include "util/fake_clock.h"

namespace ktr {
namespace {

// Drives a ConnectionManager over a SimSerialPort, with both on one FakeClock, so advancing the
// clock runs searches, polls and replies without real time passing. Sink keeps a copy of each
// message the manager hands on. make wires up the port, the manager, the sink and a status-only
// poll step, then starts the link with serial enabled. Each test calls make, then Search, then
// advances the clock and checks the link state and the collected messages.
class Sink : public MessageSink {
 public:
  void onMessage(const std::uint8_t* m, std::size_t n) override { messages.emplace_back(m, m + n); }
  std::vector<std::vector<std::uint8_t>> messages;
};

class SimConnectionTest : public ::testing::Test {
 protected:
  void make(LinkFaults faults = {}) {
    SimSerialPortOptions o;
    o.faults = faults;
    port = std::make_unique<SimSerialPort>(clock, clock, o);
    link = std::make_unique<ConnectionManager>(*port, hid, clock, clock);
    link->SetMessageSink(&sink);
    // The workbench's poll cycle at its simplest: status only.
    link->SetPollStep([this] {
      const Request r = BuildStatusPoll(0);
      Send(*link, r);
    });
    LinkSettings s;
    s.serialEnable = true;
    link->Start(s);
  }
  bool sawIdentity() const {
    for (const auto& m : sink.messages)
      if (!m.empty() && m[0] == 0 && ReadIdentityReply(m.data(), m.size())) return true;
    return false;
  }

  FakeClock clock;
  test::FakeHidBackend hid;
  Sink sink;
  std::unique_ptr<SimSerialPort> port;
  std::unique_ptr<ConnectionManager> link;
};

TEST_F(SimConnectionTest, SearchFindsTheSimulatorAndConnects) {
  make();
  link->Search();
  clock.advance(2000);
  EXPECT_EQ(link->State(), LinkState::Connected);
  EXPECT_TRUE(link->LinkUp());
  EXPECT_TRUE(port->isOpen());
  EXPECT_EQ(port->portName(), "Symulator");
  EXPECT_TRUE(sawIdentity());
  // Polled every 50 ms, answered every time.
  const auto before = sink.messages.size();
  clock.advance(1000);
  // At one poll per 50 ms, 1000 ms gives 20 replies; the tolerance of 2 absorbs polls that land on
  // either edge of the window.
  EXPECT_NEAR(double(sink.messages.size() - before), 20.0, 2.0);
  EXPECT_EQ(link->State(), LinkState::Connected);
}

TEST_F(SimConnectionTest, SearchFindsTheSimulatorOnlyAtItsBaud) {
  LinkFaults f;
  f.onlyBaud = 115200;
  make(f);
  link->Search();
  // The search gets 6000 ms instead of 2000 because it may have to try other rates before the one
  // the controller answers at.
  clock.advance(6000);
  EXPECT_EQ(link->State(), LinkState::Connected);
  EXPECT_EQ(port->baud(), 115200);
}

TEST_F(SimConnectionTest, SilentSimulatorIsNotFound) {
  LinkFaults f;
  f.noReply = true;
  make(f);
  link->Search();
  clock.advance(6000);
  EXPECT_NE(link->State(), LinkState::Connected);
  EXPECT_FALSE(sawIdentity());
}

}  // namespace
}  // namespace ktr
