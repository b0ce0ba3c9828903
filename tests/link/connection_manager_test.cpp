/*
 * Tests ConnectionManager over the serial side of LinkFixture on a fake clock: port search across
 * every port and baud rate, a manual Connect, the request queue with retransmission and timeouts,
 * silence detection, port selection and stored settings, version formatting, link listeners, and
 * the texts said when the link is lost and comes back. Time moves only through clock.advance, so
 * every timing below is an exact millisecond. Status texts are compared in Polish unless
 * SetCurrentLanguage switches to English.
 */
#include "link/connection_manager.h"

#include <gtest/gtest.h>

#include "link/link_fixture.h"
#include "param_names.h"

namespace ktr::test {
namespace {

using SearchTest = LinkFixture;

// Three silent ports with four probes for each of the five rates make 3 x 5 x 4 = 60 probes.
TEST_F(SearchTest, ThreeSilentPortsGetSixtyProbesThenDeviceNotFound) {
  StartSerial();
  std::vector<std::int64_t> notFoundAtMs;
  link.AddViewListener([&] {
    // Records each time the status reads "device not found", to prove that it is said once and
    // when.
    if (Status() == "Nie znaleziono urządzenia") notFoundAtMs.push_back(clock.nowMs());
  });
  link.Search();
  clock.advance(40);
  EXPECT_EQ(Status(), "Wyszukiwanie portu");
  EXPECT_FALSE(link.View().controls.searchButton);
  EXPECT_TRUE(link.View().controls.disconnectButton);
  EXPECT_EQ(link.View().progressMax, 4);

  // First probe at 90, then 520 ms between attempts on a port and 540 ms across a port change: 90
  // + 12 x 520 + 2 x 540 = 7410 for the last attempt's first probe, 7560 for its fourth, and the
  // not-found message at 7920, within the 9000 ms advanced.
  clock.advance(9000);
  ASSERT_EQ(serial.sent.size(), 60u);
  std::size_t i = 0;
  for (const auto& port : kPorts) {
    for (int baud : ConnectionManager::BaudRates()) {
      // Probe i is checked against port, rate and probe position in that nesting order, so the
      // order of the search is fixed too.
      for (int probe = 0; probe < 4; ++probe, ++i) {
        const auto& s = serial.sent[i];
        EXPECT_EQ(s.bytes, ProbeFrame());
        EXPECT_EQ(s.port, port);
        EXPECT_EQ(s.baud, baud);
        if (probe > 0) {
          EXPECT_EQ(s.atMs - serial.sent[i - 1].atMs, 50) << i;
        }
      }
    }
  }
  // An attempt ends 300 ms after its fourth probe (a slow line's reply may
  // still come), 450 ms after its first; 20 ms on to the next rate, 20 more
  // to the next port, and the first probe one tick after the port opened.
  for (std::size_t a = 4; a < serial.sent.size(); a += 4) {
    // Compares first probes of consecutive attempts; the step is 520 ms on the same port and 540
    // ms when the port changes.
    const bool samePort = serial.sent[a].port == serial.sent[a - 4].port;
    EXPECT_EQ(serial.sent[a].atMs - serial.sent[a - 4].atMs, samePort ? 520 : 540) << a;
  }
  EXPECT_EQ(serial.sent.front().atMs, 90);
  ASSERT_EQ(notFoundAtMs.size(), 1u);
  EXPECT_EQ(notFoundAtMs[0], serial.sent.back().atMs + 360);
  EXPECT_EQ(link.State(), LinkState::DeviceNotFound);
  EXPECT_FALSE(serial.isOpen());
  EXPECT_EQ(link.GetSearchState(), SearchState::Idle);
  EXPECT_TRUE(link.View().controls.searchButton);
  EXPECT_TRUE(link.View().controls.connectButton);

  // The message stays: the search's own close is not a lost port.
  clock.advance(2000);
  EXPECT_EQ(Status(), "Nie znaleziono urządzenia");
  EXPECT_EQ(serial.sent.size(), 60u);
  // Health counts probes as well, and none are added after the search ends.
  EXPECT_EQ(link.Health().probesSent, 60u);
}

TEST_F(SearchTest, FindsTheControllerAt115200OnTheSecondPortAfterEveryEarlierAttempt) {
  controller.listensOn.insert({kPorts[1], 115200});
  StartSerial();
  link.Search();
  clock.advance(8000);

  const auto& rates = ConnectionManager::BaudRates();
  std::vector<std::pair<std::string, int>> expected;
  // Every probe of port 0, then port 1 rate by rate up to 115200; since the answered attempt
  // closes this list, 115200 must be the last rate.
  for (int p = 0; p < 2; ++p)
    for (int baud : rates)
      for (int probe = 0; probe < 4; ++probe) expected.push_back({kPorts[std::size_t(p)], baud});
  expected.resize(expected.size() - 3);  // the first probe at 115200 is answered

  // Only probe frames are kept, so polls sent once the link is up do not count.
  std::vector<std::pair<std::string, int>> probed;
  for (const auto& s : serial.sent)
    if (s.bytes == ProbeFrame()) probed.push_back({s.port, s.baud});
  EXPECT_EQ(probed, expected);

  EXPECT_TRUE(link.LinkUp());
  EXPECT_EQ(link.State(), LinkState::Connected);
  EXPECT_EQ(Status(), "Połączony");
  EXPECT_EQ(link.View().portIndex, 1);
  // The view holds rates as text, indexed by baudIndex.
  EXPECT_EQ(link.View().baudRates[std::size_t(link.View().baudIndex)], "115200");
  EXPECT_EQ(link.View().progress, 0);
  EXPECT_TRUE(serial.isOpen());
  EXPECT_EQ(serial.openName(), kPorts[1]);
  EXPECT_EQ(serial.openBaud(), 115200);
  ASSERT_FALSE(dispatcher.messages.empty());
  EXPECT_EQ(dispatcher.messages[0], IdentifyReply());
  // Polling runs and is answered.
  EXPECT_TRUE(link.PollTimerActive());
  EXPECT_GT(SentWithCode(10).size(), 50u);
}

TEST_F(SearchTest, ControllerAtFirstRateOfALaterPortIsShownWithThatRate) {
  // 9600 is the first rate, so port 2 is found on its first attempt there and shown at baud index
  // 0.
  controller.listensOn.insert({kPorts[2], 9600});
  StartSerial();
  link.Search();
  clock.advance(6000);
  ASSERT_TRUE(link.LinkUp());
  EXPECT_EQ(link.View().portIndex, 2);
  EXPECT_EQ(link.View().baudIndex, 0);
  EXPECT_EQ(link.SelectedBaud(), 9600);
}

TEST_F(SearchTest, PortThatCannotBeOpenedIsSkipped) {
  // A port that fails to open is passed over and never gets a probe; the search goes on to port 1.
  serial.failing.insert(kPorts[0]);
  controller.listensOn.insert({kPorts[1], 9600});
  StartSerial();
  link.Search();
  clock.advance(2000);
  ASSERT_TRUE(link.LinkUp());
  EXPECT_EQ(serial.openName(), kPorts[1]);
  for (const auto& s : serial.sent) EXPECT_NE(s.port, kPorts[0]);
}

TEST_F(SearchTest, ReplyBeforeTheFirstCheckSeesThePortStillBringsTheLinkUp) {
  // Opened at 40 ms, answered at 95 ms: the 200 ms check sees the open port
  // and the reply at once.
  controller.listensOn.insert({kPorts[0], 9600});
  StartSerial();
  link.Search();
  // At 199 ms the state is already Connected, but LinkUp only turns true at the 200 ms check.
  clock.advance(199);
  EXPECT_EQ(link.State(), LinkState::Connected);
  EXPECT_FALSE(link.LinkUp());
  clock.advance(1);
  EXPECT_TRUE(link.LinkUp());
  EXPECT_TRUE(link.PollTimerActive());
  EXPECT_EQ(Status(), "Połączony");
}

TEST_F(SearchTest, NoPortsEndsAtOnceWithDeviceNotFound) {
  // An empty port list ends the search at once, without sending anything.
  serial.setPorts({});
  StartSerial();
  link.Search();
  clock.advance(200);
  EXPECT_EQ(Status(), "Nie znaleziono urządzenia");
  EXPECT_TRUE(serial.sent.empty());
}

TEST_F(SearchTest, WyszukajWhileTheLinkIsUpDoesNothing) {
  // With the link up, Search leaves the search state at ReplySeen, opens nothing and sends no
  // probe.
  ConnectSerial(1, 38400);
  const auto opens = serial.opens.size();
  serial.sent.clear();
  link.Search();
  clock.advance(1000);
  EXPECT_EQ(link.GetSearchState(), SearchState::ReplySeen);
  EXPECT_EQ(serial.opens.size(), opens);
  for (const auto& s : serial.sent) EXPECT_NE(s.bytes, ProbeFrame()) << s.atMs;
  EXPECT_EQ(link.State(), LinkState::Connected);
  EXPECT_EQ(Status(), "Połączony");
}

using SerialConnectTest = LinkFixture;

TEST_F(SerialConnectTest, ConnectProbesFourTimesThenReportsDeviceNotFound) {
  // Connect opens the selected port at the default 38400 and shows the port open; four unanswered
  // probes end in device-not-found with the port closed, and that message stays.
  StartSerial();
  link.SelectPort(0);
  link.Connect();
  EXPECT_EQ(Status(), "Port otwarty");
  EXPECT_EQ(link.View().statusColour, (Rgb{255, 165, 0}));
  EXPECT_FALSE(link.View().controls.connectButton);
  EXPECT_TRUE(link.View().controls.disconnectButton);
  EXPECT_EQ(serial.openBaud(), 38400);

  clock.advance(1000);
  EXPECT_EQ(serial.sent.size(), 4u);
  EXPECT_EQ(link.State(), LinkState::DeviceNotFound);
  EXPECT_EQ(Status(), "Nie znaleziono urządzenia");
  EXPECT_EQ(link.View().statusColour, (Rgb{253, 124, 102}));
  EXPECT_FALSE(serial.isOpen());
  clock.advance(1000);
  EXPECT_EQ(Status(), "Nie znaleziono urządzenia");
}

TEST_F(SerialConnectTest, PortThatWillNotOpenShowsPortClosed) {
  // A port that fails to open shows PortClosed and re-enables the Connect button.
  serial.failing.insert(kPorts[1]);
  StartSerial();
  link.SelectPort(1);
  link.Connect();
  EXPECT_EQ(link.State(), LinkState::PortClosed);
  EXPECT_EQ(Status(), "Port zamknięty");
  EXPECT_TRUE(link.View().controls.connectButton);
}

TEST_F(SerialConnectTest, ConnectedViewShowsVersionsAndLocksTheControls) {
  // The version labels come from the identify reply; while connected, every choice control is
  // disabled except Disconnect, and the last caption event is true.
  ConnectSerial();
  const ConnectionView& v = link.View();
  EXPECT_EQ(v.statusColour, (Rgb{175, 216, 135}));
  EXPECT_EQ(v.firmwareLabel, "3.27");
  EXPECT_EQ(v.hardwareLabel, "1.00");
  EXPECT_FALSE(v.controls.serialRadio || v.controls.usbRadio || v.controls.portList || v.controls.baudList ||
               v.controls.searchButton || v.controls.connectButton);
  EXPECT_TRUE(v.controls.disconnectButton);
  ASSERT_FALSE(captions.empty());
  EXPECT_TRUE(captions.back());
}

TEST_F(SerialConnectTest, LostPortEndsTheLink) {
  // 250 ms covers one 200 ms connection check, which notices the pulled port and clears the
  // version labels.
  ConnectSerial();
  serial.yank();
  clock.advance(250);
  EXPECT_EQ(link.State(), LinkState::Disconnected);
  EXPECT_FALSE(link.LinkUp());
  EXPECT_FALSE(link.PollTimerActive());
  EXPECT_EQ(Status(), "Rozłączony");
  EXPECT_EQ(link.View().firmwareLabel, "---");
  EXPECT_TRUE(link.View().controls.searchButton);
  EXPECT_FALSE(captions.back());
}

TEST_F(SerialConnectTest, DisconnectClosesThePortAndStopsPolling) {
  ConnectSerial();
  link.Disconnect();
  EXPECT_EQ(Status(), "Rozłączony");
  EXPECT_FALSE(link.LinkUp());
  EXPECT_FALSE(serial.isOpen());
  const auto sent = serial.sent.size();
  clock.advance(1000);
  EXPECT_EQ(serial.sent.size(), sent);
  EXPECT_EQ(link.State(), LinkState::Disconnected);
}

TEST_F(SerialConnectTest, RequestsAreNotSentWhileTheLinkIsDown) {
  // The port is open but nothing has answered, so the link is not up; Submit sends nothing and
  // starts no reply wait.
  StartSerial();
  link.SelectPort(1);
  link.Connect();  // port open, nobody answers
  const auto sent = serial.sent.size();
  Submit(link, CodeMessage(50), RequestKind::Confirmed);
  Submit(link, CodeByteMessage(50, 0), RequestKind::Confirmed);
  Submit(link, CodeInt32Message(151, -2), RequestKind::Confirmed);
  EXPECT_EQ(serial.sent.size(), sent);
  EXPECT_EQ(link.GetReplyWait(), ReplyWait::None);
}

TEST_F(SerialConnectTest, SendOperationsFrameTheirMessagesOneAtATime) {
  ConnectSerial();
  // The 20 ms advance lets the poll in flight be answered, so the first submit is sent at once
  // rather than queued.
  clock.advance(20);  // let the poll in flight be answered
  serial.sent.clear();
  Submit(link, CodeInt32Message(153, -2), RequestKind::Confirmed);
  Submit(link, CodeByteMessage(50, 7), RequestKind::Confirmed);
  Submit(link, CodeMessage(200), RequestKind::Unconfirmed);
  const Bytes request{60, 1, 2, 3};
  Submit(link, request, RequestKind::Confirmed);
  // Only the first goes out; the others wait for its reply, in order.
  ASSERT_EQ(serial.sent.size(), 1u);
  EXPECT_EQ(link.QueuedRequests(), 3u);
  EXPECT_EQ(link.GetReplyWait(), ReplyWait::Waiting);
  EXPECT_EQ(link.GetSearchState(), SearchState::AwaitingReply);
  clock.advance(50);
  ASSERT_EQ(serial.sent.size(), 4u);
  EXPECT_EQ(serial.sent[0].bytes, BuildFrame(Bytes{153, 0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(serial.sent[1].bytes, BuildFrame(Bytes{50, 7}));
  EXPECT_EQ(serial.sent[2].bytes, BuildFrame(Bytes{200}));
  EXPECT_EQ(serial.sent[3].bytes, BuildFrame(request));
  EXPECT_TRUE(link.PollTimerActive());
}

TEST_F(SerialConnectTest, UnconfirmedCodeIsNotRetransmittedAndPollingGoesOn) {
  // An unconfirmed message is written once and not awaited, so polling goes on and no timeout text
  // is said.
  ConnectSerial();
  controller.answersRequests = false;
  clock.advance(20);
  serial.sent.clear();
  Submit(link, CodeMessage(200), RequestKind::Unconfirmed);
  clock.advance(1000);
  EXPECT_EQ(SentWithCode(200).size(), 1u);
  EXPECT_GT(SentWithCode(10).size(), 10u);
  EXPECT_TRUE(link.PollTimerActive());
  EXPECT_EQ(link.GetReplyWait(), ReplyWait::None);
  EXPECT_TRUE(statusTexts.empty());
}

using RetransmissionTest = LinkFixture;

TEST_F(RetransmissionTest, UnansweredRequestIsSentFiveTimesThenTimesOutAndPollingResumes) {
  // Sends go out at 0, 100, 200, 300 and 400 ms after submit, making 5 sends and 4
  // retransmissions; the wait times out at 500 ms, says one text, and polling resumes.
  ConnectSerial();
  controller.answersRequests = false;
  link.ResetHealth();
  const std::int64_t t0 = clock.nowMs();
  const std::size_t pollsBefore = SentWithCode(10).size();
  Submit(link, CodeMessage(50), RequestKind::Confirmed);

  clock.advance(499);
  // The poll ticks meanwhile are skipped, not queued.
  EXPECT_EQ(SentWithCode(10).size(), pollsBefore);
  EXPECT_GE(link.Health().pollsSkipped, 9u);
  EXPECT_EQ(link.GetReplyWait(), ReplyWait::Waiting);
  const auto sends = SentWithCode(50);
  ASSERT_EQ(sends.size(), 5u);
  for (std::size_t i = 0; i < sends.size(); ++i) {
    EXPECT_EQ(sends[i].atMs - t0, std::int64_t(i) * 100);
    EXPECT_EQ(sends[i].bytes, BuildFrame(Bytes{50}));
  }
  EXPECT_TRUE(statusTexts.empty());

  clock.advance(1);
  EXPECT_EQ(link.GetReplyWait(), ReplyWait::TimedOut);
  ASSERT_EQ(statusTexts.size(), 1u);
  EXPECT_EQ(statusTexts[0], "Brak odpowiedzi sterownika");
  EXPECT_TRUE(link.PollTimerActive());

  clock.advance(500);
  EXPECT_EQ(SentWithCode(50).size(), 5u);
  EXPECT_GE(SentWithCode(10).size(), 9u);
  EXPECT_TRUE(link.LinkUp());
  const LinkHealth h = link.Health();
  EXPECT_EQ(h.retransmissions, 4u);
  EXPECT_EQ(h.requestsTimedOut, 1u);
}

TEST_F(RetransmissionTest, ReplyBetweenSecondAndThirdRetransmissionStopsItAtOnce) {
  // The reply is posted at 250'000, between the sends at 200 and 300 ms, so exactly three sends
  // happen and no timeout follows.
  ConnectSerial();
  controller.answersRequests = false;
  const std::int64_t t0 = clock.nowMs();
  Submit(link, CodeMessage(50), RequestKind::Confirmed);
  clock.post([this] { serial.deliver(BuildFrame(Bytes{50, 0})); }, 250'000);
  clock.advance(1000);
  const auto sends = SentWithCode(50);
  ASSERT_EQ(sends.size(), 3u);
  EXPECT_EQ(sends.back().atMs - t0, 200);
  EXPECT_EQ(link.GetReplyWait(), ReplyWait::None);
  EXPECT_TRUE(link.PollTimerActive());
  EXPECT_TRUE(statusTexts.empty());
}

TEST_F(RetransmissionTest, NewRequestWaitsUntilTheOneInFlightHasEnded) {
  // The second request, submitted at 150 ms, waits until the first times out at 500 ms; its own
  // sends then start at 500 and 600.
  ConnectSerial();
  controller.answersRequests = false;
  clock.advance(20);
  const std::int64_t t0 = clock.nowMs();
  Submit(link, CodeMessage(50), RequestKind::Confirmed);
  clock.advance(150);
  Submit(link, CodeMessage(51), RequestKind::Confirmed);
  clock.advance(1000);
  EXPECT_EQ(SentWithCode(50).size(), 5u);
  const auto sends = SentWithCode(51);
  ASSERT_EQ(sends.size(), 5u);
  EXPECT_EQ(sends[0].atMs - t0, 500);
  EXPECT_EQ(sends[1].atMs - t0, 600);
}

TEST_F(RetransmissionTest, DisconnectCancelsTheWait) {
  // Disconnect clears the reply wait, so no timeout and no text follow.
  ConnectSerial();
  controller.answersRequests = false;
  Submit(link, CodeMessage(50), RequestKind::Confirmed);
  link.Disconnect();
  clock.advance(1000);
  EXPECT_EQ(link.GetReplyWait(), ReplyWait::None);
  EXPECT_TRUE(statusTexts.empty());
}

using SilenceTest = LinkFixture;

TEST_F(SilenceTest, ThirtySilentTicksKeepTheLinkTheThirtyFirstEndsItUntilTheControllerAnswers) {
  // The link counts silent poll ticks: after 30 it is still Connected, and the 31st sets
  // Disconnected and resets the count to 0. LinkUp stays true and polling goes on, so the
  // controller is connected again as soon as it answers.
  ConnectSerial();
  controller.answersPolls = false;
  const std::size_t heard = dispatcher.messages.size();
  // Let an already answered poll arrive, then count silent ticks from there.
  clock.advance(10);
  ASSERT_GE(dispatcher.messages.size(), heard);
  // Unanswered polls wait out their period, so ticks, not polls, count.
  while (link.SilenceCount() < 30) clock.advance(1);
  EXPECT_EQ(link.State(), LinkState::Connected);
  while (link.SilenceCount() == 30) clock.advance(1);
  EXPECT_EQ(link.State(), LinkState::Disconnected);
  EXPECT_EQ(link.SilenceCount(), 0);

  clock.advance(200);
  EXPECT_EQ(Status(), "Rozłączony");
  EXPECT_FALSE(captions.back());
  // The poll keeps asking, so a controller that wakes up is connected again.
  EXPECT_TRUE(link.LinkUp());
  EXPECT_TRUE(link.PollTimerActive());
  controller.answersPolls = true;
  clock.advance(300);
  EXPECT_EQ(link.State(), LinkState::Connected);
  EXPECT_EQ(Status(), "Połączony");
  EXPECT_TRUE(captions.back());
}

// Nobody outside the manager starts or stops the status poll: it runs exactly
// while the link is up, through unanswered requests, a silent controller, a
// pulled cable, Disconnect and a new Connect.
TEST_F(SilenceTest, ThePollRunsExactlyWhileTheLinkIsUp) {
  // run samples every 5 ms and records the phase name whenever LinkUp and PollTimerActive
  // disagree.
  StartSerial();
  controller.listensOn.insert({kPorts[1], 38400});
  link.SelectPort(1);
  ASSERT_TRUE(link.SelectBaud(38400));
  std::vector<std::string> mismatches;
  const auto run = [&](const char* phase, int ms) {
    for (int t = 0; t < ms; t += 5) {
      clock.advance(5);
      if (link.LinkUp() != link.PollTimerActive()) mismatches.push_back(phase);
    }
  };
  run("idle", 300);
  EXPECT_FALSE(link.PollTimerActive());
  link.Connect();
  run("connect", 500);
  ASSERT_TRUE(link.LinkUp());

  controller.answersRequests = false;
  Submit(link, CodeMessage(50), RequestKind::Confirmed);
  Submit(link, CodeMessage(193), RequestKind::Unconfirmed);
  run("unanswered requests", 1500);
  EXPECT_EQ(link.GetReplyWait(), ReplyWait::TimedOut);
  EXPECT_TRUE(link.PollTimerActive());

  controller.answersPolls = false;
  run("silence", 2000);
  EXPECT_EQ(link.State(), LinkState::Disconnected);
  controller.answersPolls = true;
  run("answers again", 500);
  EXPECT_EQ(link.State(), LinkState::Connected);

  serial.yank();
  run("cable pulled", 500);
  EXPECT_FALSE(link.LinkUp());

  link.Connect();
  run("reconnect", 500);
  ASSERT_TRUE(link.LinkUp());
  link.Disconnect();
  run("disconnect", 500);
  EXPECT_FALSE(link.PollTimerActive());
  // The message after << is built only when the check fails, that is only when mismatches is not
  // empty.
  EXPECT_TRUE(mismatches.empty()) << mismatches.front();
}

using PortListTest = LinkFixture;

// The fields are serialEnable, port index, port name and a fourth value; the stored name
// "/dev/ttyUSB1" is listed third, so it wins over the stored index 0.
TEST_F(PortListTest, StoredNameWinsWhileListedElseTheIndex) {
  StartSerial({true, 0, "/dev/ttyUSB1", 0});
  EXPECT_EQ(link.View().portIndex, 2);
  EXPECT_EQ(link.CurrentTransport(), Transport::Serial);
  EXPECT_TRUE(link.View().controls.portList);
  EXPECT_TRUE(link.View().controls.searchButton);
}

TEST_F(PortListTest, StoredNameTheSystemDoesNotListIsChosenAgainNotTheStoredIndex) {
  // The adapter is not plugged in: connecting fails rather than opening the
  // port now at the stored index, which may be another controller.
  link.Start({true, 1, "/dev/ttyACM7", 0});
  EXPECT_EQ(link.SelectedPortName(), "/dev/ttyACM7");
  const LinkSettings s = link.CurrentSettings();
  EXPECT_TRUE(s.serialEnable);
  EXPECT_EQ(s.serialComPath, "/dev/ttyACM7");
  link.Connect();
  EXPECT_FALSE(serial.isOpen());
  for (const auto& o : serial.opens) EXPECT_EQ(o.first, "/dev/ttyACM7");
  EXPECT_EQ(link.State(), LinkState::PortClosed);
}

TEST_F(PortListTest, TypedDevicePathIsChosenAgainAtTheNextStart) {
  // A path the system does not list, but that opens, stays selected through Start and RefreshPorts
  // and is used for the connection.
  const std::string path = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
  serial.extraOpenable.insert(path);
  controller.listensOn.insert({path, 38400});
  link.Start({true, 0, path, 0});
  EXPECT_EQ(link.SelectedPortName(), path);
  link.RefreshPorts();
  EXPECT_EQ(link.SelectedPortName(), path);
  link.Connect();
  clock.advance(500);
  EXPECT_TRUE(link.LinkUp());
  EXPECT_EQ(serial.openName(), path);
}

TEST_F(PortListTest, StoredIndexIsUsedWhenNoNameWasStored) {
  // With no stored name, index 1 is used as stored.
  link.Start({true, 1, "", 0});
  EXPECT_EQ(link.View().portIndex, 1);
}

TEST_F(PortListTest, ChoosingUsbClosesAnOpenSerialPort) {
  // Choosing USB closes the open serial port and idles the search, and no further probe is sent.
  StartSerial();
  link.Connect();
  ASSERT_TRUE(serial.isOpen());
  link.SetSerialSelected(false);
  EXPECT_FALSE(serial.isOpen());
  EXPECT_EQ(link.GetSearchState(), SearchState::Idle);
  // The connection check now watches USB and no probe goes out any more.
  const std::size_t sent = serial.sent.size();
  clock.advance(1000);
  EXPECT_EQ(serial.sent.size(), sent);
}

TEST_F(PortListTest, StoredIndexOutsideTheListSelectsNoPortAndConnectOpensNothing) {
  // Index 7 lies past the list, so no port is selected and Connect opens nothing.
  StartSerial({true, 7, "", 0});
  EXPECT_EQ(link.View().portIndex, -1);
  EXPECT_EQ(link.SelectedPortName(), "");
  link.Connect();
  EXPECT_FALSE(serial.isOpen());
  EXPECT_EQ(link.State(), LinkState::PortClosed);
}

TEST_F(PortListTest, UsbChoiceDisablesTheSerialControls) {
  // Starting on USB disables the port list and Search; choosing serial again enables Search.
  link.Start({false, 0, "", 0});
  EXPECT_EQ(link.CurrentTransport(), Transport::Hid);
  EXPECT_FALSE(link.View().controls.portList);
  EXPECT_FALSE(link.View().controls.searchButton);
  link.SetSerialSelected(true);
  EXPECT_EQ(link.CurrentTransport(), Transport::Serial);
  EXPECT_TRUE(link.View().controls.searchButton);
}

TEST_F(PortListTest, TypedDevicePathIsAcceptedAndKept) {
  // The typed path is added to the view's list, one longer than kPorts, and saved in the settings
  // as serialComPath.
  const std::string path = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
  serial.extraOpenable.insert(path);
  controller.listensOn.insert({path, 38400});
  StartSerial();
  link.SelectPortName(path);
  EXPECT_EQ(link.SelectedPortName(), path);
  link.RefreshPorts();
  EXPECT_EQ(link.SelectedPortName(), path);
  EXPECT_EQ(link.View().ports.size(), kPorts.size() + 1);
  link.Connect();
  clock.advance(500);
  EXPECT_TRUE(link.LinkUp());
  EXPECT_EQ(serial.openName(), path);
  EXPECT_EQ(link.CurrentSettings().serialComPath, path);
}

TEST_F(PortListTest, OverrideReplacesTheSystemList) {
  // The override becomes the port list; the fake serial is also told these names open. Two ports x
  // 5 rates x 4 probes = 40.
  StartSerial();
  link.SetPortListOverride({"/tmp/ktr-a", "/tmp/ktr-b"});
  EXPECT_EQ(link.View().ports, (std::vector<std::string>{"/tmp/ktr-a", "/tmp/ktr-b"}));
  serial.extraOpenable = {"/tmp/ktr-a", "/tmp/ktr-b"};
  link.Search();
  clock.advance(6000);
  EXPECT_EQ(serial.sent.size(), 40u);
  EXPECT_EQ(serial.sent.front().port, "/tmp/ktr-a");
  EXPECT_EQ(serial.sent.back().port, "/tmp/ktr-b");
}

TEST_F(PortListTest, UnknownBaudIsRefused) {
  // 4800 is not among the rates, so it is refused and the default 38400 stays.
  StartSerial();
  EXPECT_FALSE(link.SelectBaud(4800));
  EXPECT_EQ(link.SelectedBaud(), 38400);
  EXPECT_TRUE(link.SelectBaud(57600));
  EXPECT_EQ(link.SelectedBaud(), 57600);
}

TEST_F(PortListTest, StateTextsFollowTheLanguage) {
  // The language is switched before connecting, so every text that follows is English.
  SetCurrentLanguage(Language::English);
  ConnectSerial();
  EXPECT_EQ(Status(), "Connected");
  link.Disconnect();
  EXPECT_EQ(Status(), "Disconnected");
}

struct VersionCase {
  float value;
  const char* text;
};

class FormatVersionTable : public ::testing::TestWithParam<VersionCase> {};

// FormatVersion rounds to two decimals: 9.996 gives "10.00" and 0.0456 gives "0.05".
TEST_P(FormatVersionTable, TwoDecimalsOfTheNumberSent) { EXPECT_EQ(FormatVersion(GetParam().value), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Versions, FormatVersionTable,
                         ::testing::Values(VersionCase{3.27f, "3.27"}, VersionCase{1.0f, "1.00"},
                                           VersionCase{2.25f, "2.25"}, VersionCase{0.0f, "0.00"},
                                           VersionCase{12.5f, "12.50"}, VersionCase{9.996f, "10.00"},
                                           VersionCase{-3.27f, "-3.27"}, VersionCase{0.0456f, "0.05"}),
                         [](const ::testing::TestParamInfo<VersionCase>& info) {
                           // Test names are built from the formatted value; gtest allows only
                           // letters, digits and underscores in them, so -3.27 becomes "m3_27".
                           std::string name = FormatVersion(info.param.value);
                           for (char& c : name)
                             if (c == '.')
                               c = '_';
                             else if (c == '-')
                               c = 'm';
                           return name;
                         });

}  // namespace
}  // namespace ktr::test

namespace ktr::test {
namespace {

using LinkEventsTest = LinkFixture;

TEST_F(LinkEventsTest, ListenersSeeTheLinkComeUpGoDownAndComeBackAfterSilence) {
  // The listener sees true on connect, false when silence ends the state, true again when the
  // controller answers, and false on Disconnect.
  std::vector<bool> events;
  link.AddLinkListener([&](bool up) { events.push_back(up); });
  ConnectSerial();
  EXPECT_EQ(events, (std::vector<bool>{true}));
  controller.answersPolls = false;
  while (link.State() != LinkState::Disconnected) clock.advance(10);
  clock.advance(200);
  controller.answersPolls = true;
  clock.advance(400);
  // The controller that answers again is asked for its configuration anew.
  EXPECT_EQ(events, (std::vector<bool>{true, false, true}));
  link.Disconnect();
  EXPECT_EQ(events, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
}  // namespace ktr::test

namespace ktr::test {
namespace {

// What the status line says when the link goes and comes back: why, and
// when by the fake clock ("t" and the millisecond the loss happened at).
class LinkLossTest : public LinkFixture {
 protected:
  LinkLossTest() {
    // The time text is "t" followed by the clock's millisecond of the event, so a test can read
    // back when a loss or return was dated.
    link.SetTimeText([this](std::int64_t msAgo) { return "t" + std::to_string(clock.nowMs() - msAgo); });
  }
  // The ports the system lists without the controller's adapter.
  static std::vector<std::string> WithoutAdapter() { return {kPorts[0], kPorts[2]}; }
  // Counts poll writes so far.
  int PollsHeard() const { return int(SentWithCode(10).size()); }
};

// The pull is noticed at the next connection check, at most kCheckIntervalMs after it happens, and
// said once. While the port is unlisted nothing is opened; once it is listed again, the same port
// is reopened at 38400 and polled within 600 ms, and the return is said too.
TEST_F(LinkLossTest, PulledAdapterIsSaidAndTheSamePortIsReopenedWhenItComesBack) {
  ConnectSerial();
  const std::size_t said = statusTexts.size();
  serial.yank();
  serial.setPorts(WithoutAdapter());
  const std::int64_t pulledAt = clock.nowMs();
  clock.advance(250);
  EXPECT_FALSE(link.LinkUp());
  EXPECT_EQ(Status(), "Rozłączony");
  ASSERT_EQ(statusTexts.size(), said + 1);
  // Seen at the next connection check, 200 ms at most after the pull.
  const std::string& lost = statusTexts.back();
  EXPECT_TRUE(lost.starts_with("Połączenie przerwane o t")) << lost;
  EXPECT_TRUE(lost.ends_with(": port /dev/ttyUSB0 zniknął (odłączony kabel lub adapter)")) << lost;
  // stoll reads the digits after the prefix and stops at the colon that follows them.
  const std::int64_t reportedAt = std::stoll(lost.substr(std::string("Połączenie przerwane o t").size()));
  EXPECT_GE(reportedAt, pulledAt);
  EXPECT_LE(reportedAt, pulledAt + ConnectionManager::kCheckIntervalMs);

  // While the adapter is away nothing is opened and nothing more is said.
  clock.advance(3000);
  EXPECT_FALSE(serial.isOpen());
  EXPECT_EQ(statusTexts.size(), said + 1);

  // Plugged back: the same port at the same rate, probed, connected, polled.
  serial.setPorts(kPorts);
  clock.advance(600);
  EXPECT_TRUE(link.LinkUp());
  EXPECT_EQ(link.State(), LinkState::Connected);
  EXPECT_EQ(Status(), "Połączony");
  EXPECT_EQ(serial.openName(), "/dev/ttyUSB0");
  EXPECT_EQ(serial.openBaud(), 38400);
  ASSERT_EQ(statusTexts.size(), said + 2);
  EXPECT_TRUE(statusTexts.back().starts_with("Połączenie przywrócone o t")) << statusTexts.back();
  EXPECT_TRUE(statusTexts.back().ends_with(" (/dev/ttyUSB0)")) << statusTexts.back();
  const int polls = PollsHeard();
  clock.advance(500);
  EXPECT_GE(PollsHeard(), polls + 8);
}

TEST_F(LinkLossTest, PortThatComesBackAfterDisconnectIsLeftClosed) {
  // After the user's own Disconnect the port's return is ignored: nothing is opened and no loss or
  // return is said.
  ConnectSerial();
  const std::size_t said = statusTexts.size();
  link.Disconnect();
  serial.setPorts(WithoutAdapter());
  clock.advance(1000);
  serial.setPorts(kPorts);
  const auto opens = serial.opens.size();
  clock.advance(2000);
  EXPECT_EQ(serial.opens.size(), opens);
  EXPECT_FALSE(link.LinkUp());
  EXPECT_EQ(statusTexts.size(), said);  // the user's own disconnect is no loss
}

TEST_F(LinkLossTest, SilentControllerIsSaidOnceDatedByItsLastReplyAndItsReturnToo) {
  ConnectSerial();
  controller.answersPolls = false;
  const std::size_t said = statusTexts.size();
  clock.advance(10);  // a reply already on its way still arrives
  // The time the last message reached the dispatcher; the silence text must be dated by it.
  const std::int64_t lastReplyAt = dispatcher.atMs.back();
  clock.advance(5000);
  EXPECT_EQ(Status(), "Rozłączony");
  // Five seconds hold many runs of 31 silent ticks, yet the text is said only once.
  ASSERT_EQ(statusTexts.size(), said + 1);  // once, not at every 31 silent ticks
  EXPECT_EQ(statusTexts.back(),
            "Sterownik nie odpowiada od t" + std::to_string(lastReplyAt) + " (/dev/ttyUSB0 otwarty, brak odpowiedzi)");
  controller.answersPolls = true;
  clock.advance(400);
  EXPECT_EQ(link.State(), LinkState::Connected);
  ASSERT_EQ(statusTexts.size(), said + 2);
  EXPECT_TRUE(statusTexts.back().starts_with("Połączenie przywrócone o t")) << statusTexts.back();
}

TEST_F(LinkLossTest, TextsFollowTheLanguage) {
  // One text per cause, with the path and time filled in; DeviceGone is used for a USB HID device
  // path.
  SetCurrentLanguage(Language::English);
  EXPECT_EQ(LinkLostText(LinkLossCause::PortGone, "/dev/ttyUSB0", "10:02:03"),
            "Link lost at 10:02:03: port /dev/ttyUSB0 disappeared (cable or adapter unplugged)");
  EXPECT_EQ(LinkLostText(LinkLossCause::DeviceGone, "/dev/hidraw3", "10:02:03"),
            "Link lost at 10:02:03: USB device /dev/hidraw3 unplugged");
  EXPECT_EQ(LinkLostText(LinkLossCause::ControllerSilent, "/dev/ttyUSB0", "10:02:03"),
            "Controller silent since 10:02:03 (/dev/ttyUSB0 open, no reply)");
  EXPECT_EQ(LinkRestoredText("/dev/ttyUSB0", "10:02:04"), "Link restored at 10:02:04 (/dev/ttyUSB0)");
}

}  // namespace
}  // namespace ktr::test
