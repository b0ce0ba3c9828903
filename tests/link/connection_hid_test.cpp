// The connection manager over USB HID.

#include <gtest/gtest.h>

#include "link/connection_manager.h"
#include "link/link_fixture.h"

namespace ktr::test {
namespace {

// The fixture answers by code: byte 0 of each write is the report identifier and byte 1 the
// message code. The reply is posted on the clock instead of sent from inside the write, so it
// reaches the link later, as a device's report would.
class HidLinkTest : public LinkFixture {
 protected:
  HidLinkTest() {
    // Each controller answers identification and status polls.
    hidBackend.onWrite = [this](const FakeHidBackend::Write& w) {
      // Writes shorter than two bytes carry no code; clearing answering makes the controller
      // silent.
      if (w.bytes.size() < 2 || !answering) return;
      Bytes reply;
      if (w.bytes[1] == 0)
        reply = IdentifyReply();
      else if (w.bytes[1] == 10)
        reply = Bytes(40, 0), reply[0] = 10;
      else
        return;
      // w is only a reference into the write, so its path is copied before the posted lambda
      // captures it.
      const std::string path = w.path;
      clock.post([this, path, reply] { hidBackend.report(path, reply); }, 3'000);
    };
  }

  // Counts writes to path whose message code, the byte after the identifier, equals code.
  std::size_t WritesTo(const std::string& path, std::uint8_t code) const {
    std::size_t n = 0;
    for (const auto& w : hidBackend.writes)
      if (w.path == path && w.bytes.size() > 1 && w.bytes[1] == code) ++n;
    return n;
  }

  bool answering = true;
};

TEST_F(HidLinkTest, ControllerPresentAtStartConnectsByItself) {
  hidBackend.devices = {HidController("KTR320", "a")};
  link.Start({});
  EXPECT_EQ(link.View().hidDevices, (std::vector<std::string>{"KTR320"}));
  // 450 ms is enough for the one identify write and its reply to bring the link up; the next 500
  // ms must carry at least nine polls.
  clock.advance(450);
  EXPECT_EQ(WritesTo("a", 0), 1u);
  EXPECT_TRUE(link.LinkUp());
  EXPECT_EQ(link.State(), LinkState::Connected);
  EXPECT_EQ(Status(), "Połączony");
  EXPECT_TRUE(link.PollTimerActive());
  clock.advance(500);
  EXPECT_GE(WritesTo("a", 10), 9u);
  // HID reports are whole reports: identifier 1 and a zero-filled tail.
  EXPECT_EQ(hidBackend.writes.front().bytes.size(), 65u);
  EXPECT_EQ(hidBackend.writes.front().bytes[0], 1);
}

// Nothing is found at start; the plugged controller connects within 450 ms, and its removal ends
// the link within 200 ms.
TEST_F(HidLinkTest, PlugInConnectsAndUnplugEndsTheLink) {
  link.Start({});
  clock.advance(400);
  EXPECT_FALSE(link.LinkUp());
  hidBackend.plug(HidController("PRX-KTR", "p"));
  clock.advance(450);
  EXPECT_TRUE(link.LinkUp());
  hidBackend.unplug("p");
  clock.advance(200);
  EXPECT_EQ(link.State(), LinkState::Disconnected);
  EXPECT_FALSE(link.LinkUp());
  EXPECT_FALSE(link.PollTimerActive());
  EXPECT_EQ(Status(), "Rozłączony");
}

// Disconnect stops polling while the device stays found, and the connection check must not
// reconnect it by itself. The 20 ms advance lets a reply already posted land before the write
// count is taken; Connect then brings the link back.
TEST_F(HidLinkTest, DisconnectStopsPollingAndStaysDownWhileTheDeviceStaysFound) {
  hidBackend.devices = {HidController("KTR320", "a")};
  link.Start({});
  clock.advance(450);
  ASSERT_TRUE(link.LinkUp());
  link.Disconnect();
  EXPECT_FALSE(link.PollTimerActive());
  EXPECT_FALSE(link.LinkUp());
  EXPECT_EQ(Status(), "Rozłączony");
  EXPECT_FALSE(captions.back());
  EXPECT_TRUE(link.Hid().Found());
  clock.advance(20);  // a poll reply still in flight
  const auto writes = hidBackend.writes.size();
  clock.advance(2000);
  EXPECT_EQ(hidBackend.writes.size(), writes);
  EXPECT_FALSE(link.LinkUp());
  EXPECT_EQ(Status(), "Rozłączony");
  EXPECT_TRUE(link.View().controls.connectButton);

  link.Connect();
  clock.advance(450);
  EXPECT_TRUE(link.LinkUp());
  EXPECT_EQ(Status(), "Połączony");
}

TEST_F(HidLinkTest, ChangingTheDeviceNumberReconnectsToTheOtherController) {
  hidBackend.devices = {HidController("KTR320", "a"), HidController("KTR310", "b")};
  // The first field is serialEnable, so false selects USB HID with device number 0.
  link.Start({false, 0, "", 0});
  clock.advance(450);
  ASSERT_TRUE(link.LinkUp());
  EXPECT_EQ(link.Hid().SelectedPath(), "a");

  // Changing the number sends identify to "b" at once and stores the number in the settings;
  // afterwards polls go to "b" only and the count for "a" stays where it was.
  link.SetHidDeviceNumber(1);
  EXPECT_EQ(WritesTo("b", 0), 1u);  // identify at once
  EXPECT_EQ(link.CurrentSettings().hidDeviceNumber, 1);
  clock.advance(450);
  EXPECT_TRUE(link.LinkUp());
  EXPECT_EQ(link.Hid().SelectedPath(), "b");
  const auto pollsToA = WritesTo("a", 10);
  clock.advance(500);
  EXPECT_EQ(WritesTo("a", 10), pollsToA);
  EXPECT_GE(WritesTo("b", 10), 9u);
}

TEST_F(HidLinkTest, NumberWithoutADeviceEndsTheLink) {
  hidBackend.devices = {HidController("KTR320", "a")};
  link.Start({});
  clock.advance(450);
  // Number 2 with one accepted device leaves no match, so the link goes down and polling stops.
  link.SetHidDeviceNumber(2);
  EXPECT_FALSE(link.Hid().Found());
  clock.advance(400);
  EXPECT_FALSE(link.LinkUp());
  // The selected controller is gone from the link's point of view.
  EXPECT_EQ(link.State(), LinkState::Disconnected);
  EXPECT_EQ(Status(), "Rozłączony");
  EXPECT_FALSE(link.PollTimerActive());
}

// With no accepted product name, Connect ends in PortClosed and nothing is written.
TEST_F(HidLinkTest, ConnectWithoutAnyControllerShowsPortClosed) {
  hidBackend.devices = {HidController("Keyboard", "k")};
  link.Start({});
  clock.advance(400);
  link.Connect();
  EXPECT_EQ(link.State(), LinkState::PortClosed);
  EXPECT_EQ(Status(), "Port zamknięty");
  EXPECT_TRUE(hidBackend.writes.empty());
}

// With answering cleared, the 120 ms advance lets the last poll give up. The request is written
// once and never again, it is still awaited at 499 ms and timed out by 1000 ms, and polls held
// back meanwhile resume after it.
TEST_F(HidLinkTest, RequestsGoOutWithoutRetransmission) {
  hidBackend.devices = {HidController("KTR320", "a")};
  link.Start({});
  clock.advance(450);
  answering = false;
  clock.advance(120);  // the poll in flight gives up
  const std::size_t polls = WritesTo("a", 10);
  Submit(link, CodeByteMessage(50, 0), RequestKind::Confirmed);
  clock.advance(499);
  EXPECT_EQ(link.GetReplyWait(), ReplyWait::Waiting);
  EXPECT_EQ(WritesTo("a", 10), polls);  // polls wait behind the request
  clock.advance(501);
  EXPECT_EQ(WritesTo("a", 50), 1u);
  // Waited for as long as a serial request, then reported unanswered.
  EXPECT_EQ(link.GetReplyWait(), ReplyWait::TimedOut);
  EXPECT_GT(WritesTo("a", 10), polls);
}

// The poll timer is stopped so that only requests are written. The first request goes out and the
// second is queued behind it. A 64-byte reply is matched by its first byte: 182 is ignored while
// 178 is in flight, and 178 completes that request and releases 182. The limit is 64, the 65-byte
// report less its identifier.
TEST_F(HidLinkTest, RequestsGoOneAtATimeAndWholeReportsAreMatchedByCode) {
  hidBackend.devices = {HidController("KTR320", "a")};
  link.Start({});
  clock.advance(450);
  answering = false;
  link.StopPollTimer();
  clock.advance(120);  // the last poll gives up
  ASSERT_FALSE(link.Busy());
  std::vector<RequestOutcome::Result> results;
  auto record = [&](const RequestOutcome& o) { results.push_back(o.result); };
  const Bytes drive{178, 0}, start{182, 1};
  EXPECT_EQ(link.Submit(drive.data(), drive.size(), RequestKind::Confirmed, record), SendStatus::Sent);
  EXPECT_EQ(link.Submit(start.data(), start.size(), RequestKind::Confirmed, record), SendStatus::Queued);
  EXPECT_EQ(WritesTo("a", 182), 0u);
  // A report padded to its full length still answers by its first byte.
  Bytes reply(64, 0);
  reply[0] = 182;
  hidBackend.report("a", reply);  // not the one in flight
  EXPECT_TRUE(results.empty());
  reply[0] = 178;
  hidBackend.report("a", reply);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(WritesTo("a", 182), 1u);
  // A message longer than the device's report is refused, not cut.
  EXPECT_EQ(link.MaxMessageLength(), 64u);
  const Bytes tooLong(65, 142);
  EXPECT_EQ(link.Submit(tooLong.data(), tooLong.size(), RequestKind::Confirmed, record), SendStatus::TooLong);
}

// 1800 ms without replies shows the link as disconnected, and 300 ms of answers again shows it
// connected.
TEST_F(HidLinkTest, SilentControllerIsShownDisconnectedAndComesBack) {
  hidBackend.devices = {HidController("KTR320", "a")};
  link.Start({});
  clock.advance(450);
  answering = false;
  clock.advance(1800);
  EXPECT_EQ(Status(), "Rozłączony");
  answering = true;
  clock.advance(300);
  EXPECT_EQ(Status(), "Połączony");
}

}  // namespace
}  // namespace ktr::test
