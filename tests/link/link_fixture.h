#pragma once
// A connection manager on the fake clock with a fake serial port, a fake HID
// platform, a scripted controller and a stand-in for the reply dispatcher.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/connection_manager.h"
#include "link/link_fakes.h"

namespace ktr::test {

using Bytes = std::vector<std::uint8_t>;

// Acknowledges replies the way the dispatcher does: every code but the
// status reply ends the reply wait and restarts the poll when it is off.
class DispatcherStandIn : public MessageSink {
 public:
  ConnectionManager* link = nullptr;
  std::vector<Bytes> messages;
  std::vector<std::int64_t> atMs;
  const FakeClock* clock = nullptr;
  void onMessage(const std::uint8_t* m, std::size_t n) override {
    messages.emplace_back(m, m + n);
    atMs.push_back(clock ? clock->nowMs() : 0);
    if (n > 0 && m[0] != 10 && !link->PollTimerActive()) {
      link->ReplyAcknowledged();
      link->StartPollTimer();
    }
  }
};

class LinkFixture : public ::testing::Test {
 protected:
  static inline const std::vector<std::string> kPorts{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB1"};

  LinkFixture() {
    dispatcher.link = &link;
    dispatcher.clock = &clock;
    link.SetMessageSink(&dispatcher);
    link.SetPollStep([this] {
      ++polls;
      Bytes poll(63, 0);
      poll[0] = 10;
      link.SendPoll(poll.data(), poll.size());
    });
    link.SetStatusText([this](const std::string& text) { statusTexts.push_back(text); });
    link.SetConnectionCaption([this](bool connected) { captions.push_back(connected); });
    link.SetVersionSource([] { return DeviceVersions{3.27f, 1.0f}; });
  }
  ~LinkFixture() override { SetCurrentLanguage(Language::Polish); }

  void StartSerial(LinkSettings settings = {}) {
    settings.serialEnable = true;
    link.Start(settings);
  }

  // Connects over the serial port to a controller listening there.
  void ConnectSerial(int portIndex = 1, int baud = 38400) {
    controller.listensOn.insert({kPorts[std::size_t(portIndex)], baud});
    StartSerial();
    link.SelectPort(portIndex);
    ASSERT_TRUE(link.SelectBaud(baud));
    link.Connect();
    clock.advance(500);
    ASSERT_TRUE(link.LinkUp());
    ASSERT_EQ(link.State(), LinkState::Connected);
  }

  // Frames sent whose message starts with code.
  std::vector<FakeSerialPort::Sent> SentWithCode(std::uint8_t code) const {
    std::vector<FakeSerialPort::Sent> out;
    for (const auto& s : serial.sent) {
      const auto m = CheckChunk(s.bytes.data(), s.bytes.size());
      if (m && !m->empty() && (*m)[0] == code) out.push_back(s);
    }
    return out;
  }

  const std::string& Status() const { return link.View().statusText; }

  FakeClock clock;
  FakeSerialPort serial{clock, kPorts};
  FakeHidBackend hidBackend;
  ScriptedController controller{clock, serial};
  ConnectionManager link{serial, hidBackend, clock, clock};
  DispatcherStandIn dispatcher;
  int polls = 0;
  std::vector<std::string> statusTexts;
  std::vector<bool> captions;
};

}  // namespace ktr::test
