#pragma once
// A connection manager on the fake clock with a fake serial port, a fake HID
// platform, a scripted controller and a stand-in for the reply dispatcher.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/connection_manager.h"
#include "link/link_fakes.h"
#include "link/short_message.h"

namespace ktr::test {

using Bytes = std::vector<std::uint8_t>;

// Stands in for the reply dispatcher: records every message and when it came.
class DispatcherStandIn : public MessageSink {
 public:
  std::vector<Bytes> messages;
  std::vector<std::int64_t> atMs;
  const FakeClock* clock = nullptr;
  void onMessage(const std::uint8_t* m, std::size_t n) override {
    messages.emplace_back(m, m + n);
    atMs.push_back(clock ? clock->nowMs() : 0);
  }
};

class LinkFixture : public ::testing::Test {
 protected:
  static inline const std::vector<std::string> kPorts{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB1"};

  LinkFixture() {
    dispatcher.clock = &clock;
    link.SetMessageSink(&dispatcher);
    link.SetPollStep([this] {
      ++polls;
      Bytes poll(63, 0);
      poll[0] = 10;
      Submit(link, poll, RequestKind::Poll);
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
    // The poll that went out as the link came up is answered: the line is quiet.
    clock.advance(20);
    ASSERT_FALSE(link.Busy());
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
