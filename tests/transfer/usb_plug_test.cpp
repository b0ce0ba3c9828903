// The USB link to the virtual controller, with the cable pulled and plugged
// back at chosen moments: during polls, during a configuration write, during
// a relative move or a program start, and during a program upload. After
// each step the link's state and texts, the requests that went out and what
// the controller holds are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/connection_manager.h"
#include "link/link_fakes.h"
#include "link/null_ports.h"
#include "protocol/config_chain.h"
#include "protocol/dispatcher.h"
#include "protocol/poller.h"
#include "protocol/protocol_texts.h"
#include "protocol/requests_config.h"
#include "protocol/requests_motion.h"
#include "protocol/requests_program.h"
#include "protocol/status_line.h"
#include "sim/virtual_controller.h"
#include "transfer/link_transfer_port.h"
#include "transfer/program_transfer.h"
#include "transfer/transfer_fixture.h"
#include "util/fake_clock.h"

namespace ktr {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kReportLength = 65;  // report identifier 1 and 64 bytes
constexpr std::int64_t kReplyDelayUs = 2'000;

// The virtual controller behind one USB HID device: each output report goes
// to the controller, each of its replies comes back as an input report. The
// cable can be pulled before a chosen report reaches the controller, or after
// the controller carried it out and before its reply came back.
class UsbController {
 public:
  enum class Cut { WriteLost, ReplyLost };
  // Requests of one code, and of one kind within it (the byte after the
  // code, as a transfer's header and records) unless `sub` is negative.
  struct Kind {
    std::uint8_t code;
    int sub = -1;
    bool Matches(const Bytes& m) const { return m[0] == code && (sub < 0 || m[1] == sub); }
  };
  struct CutAt {
    Kind kind;
    int occurrence;  // 1 = the first such report from now on
    Cut cut;
  };

  UsbController(FakeClock& clock, test::FakeHidBackend& backend, VirtualController& vc)
      : clock_(clock), backend_(backend), vc_(vc) {
    backend_.onWrite = [this](const test::FakeHidBackend::Write& w) { OnReport(w); };
  }

  void Plug() {
    plugged_ = true;
    backend_.plug({{"KTR320", 0x1234, 0x0001, path_}, kReportLength, true});
  }
  void Unplug() {
    plugged_ = false;
    ++generation_;  // replies on their way are lost with the cable
    backend_.unplug(path_);
  }
  // Pulled and plugged back between two looks at the device list: the list
  // changes once, the controller now under another device node.
  void ReplugUnderNewNode(const std::string& path) {
    ++generation_;
    auto& devices = backend_.devices;
    devices.erase(std::remove_if(devices.begin(), devices.end(),
                                 [this](const test::FakeHidBackend::Device& d) { return d.info.path == path_; }),
                  devices.end());
    path_ = path;
    Plug();
  }
  bool Plugged() const { return plugged_; }

  void CutWhen(CutAt at) {
    cut_ = at;
    seen_ = 0;
  }
  bool CutDone() const { return !cut_ && cutHappened_; }
  // When the cut pulled the cable.
  std::int64_t CutAtMs() const { return cutAtMs_; }

  // Reports with this code that left the workbench, and how many of them
  // the controller received.
  int Written(Kind kind) const { return Count(written_, kind); }
  int Received(Kind kind) const { return Count(received_, kind); }

 private:
  void OnReport(const test::FakeHidBackend::Write& w) {
    ASSERT_EQ(w.bytes.size(), kReportLength);
    ASSERT_EQ(w.bytes[0], CComHID::kReportId);
    const Bytes message(w.bytes.begin() + 1, w.bytes.end());
    written_.push_back(message);
    if (!plugged_ || w.path != path_) return;
    std::optional<Cut> cut;
    if (cut_ && cut_->kind.Matches(message) && ++seen_ == cut_->occurrence) {
      cut = cut_->cut;
      cut_.reset();
      cutHappened_ = true;
      // The platform notices the pulled cable on its own, never from inside
      // a write.
      clock_.post([this] {
        cutAtMs_ = clock_.nowMs();
        Unplug();
      });
      if (cut == Cut::WriteLost) return;
    }
    received_.push_back(message);
    const auto replies = vc_.handle(message);
    if (cut) return;
    const int generation = generation_;
    for (auto reply : replies) {
      reply.resize(std::max<std::size_t>(reply.size(), kReportLength - 1), 0);
      clock_.post(
          [this, reply, generation] {
            if (generation == generation_) backend_.report(path_, reply);
          },
          kReplyDelayUs);
    }
  }

  FakeClock& clock_;
  test::FakeHidBackend& backend_;
  VirtualController& vc_;
  std::string path_ = "/dev/hidraw3";
  bool plugged_ = false;
  int generation_ = 0;
  std::optional<CutAt> cut_;
  int seen_ = 0;
  bool cutHappened_ = false;
  std::int64_t cutAtMs_ = -1;
  static int Count(const std::vector<Bytes>& messages, Kind kind) {
    return int(std::count_if(messages.begin(), messages.end(), [&](const Bytes& m) { return kind.Matches(m); }));
  }

  std::vector<Bytes> written_;
  std::vector<Bytes> received_;
};

class Hooks : public DispatchHooks, public PollSource {
 public:
  void TransferReply(const std::uint8_t* m, std::size_t n) override {
    if (transfer) transfer->TransferReply(m, n);
  }
  ProgramTransfer* transfer = nullptr;
};

using Kind = UsbController::Kind;

// The request's code and the byte after it.
Kind TransferKind(const Request& r) { return {r.code(), r.bytes[1]}; }

const Kind kIdentify{BuildIdentify().code()};
const Kind kPoll{10};
const Kind kReadDrive{BuildReadAxisParams().code()};
const Kind kWriteDrive{BuildWriteAxisParams(AxisBlock{}).code()};
const Kind kWriteInputs{BuildWriteInputParams(InputBlock{}).code()};
const Kind kWriteAnalog{BuildWriteAnalogParams(AnalogBlock{}).code()};
const Kind kUploadHeader = TransferKind(BuildProgramUploadHeader(0, 0));
const Kind kUploadRecord = TransferKind(BuildProgramUploadData(0, {}));
const Kind kReadBack = TransferKind(BuildProgramDownloadData(0));

// The workbench's core on USB: connection manager, reply dispatcher,
// configuration chains, status poll and program transfer.
class UsbPlugTest : public ::testing::Test {
 protected:
  UsbPlugTest() {
    hooks.transfer = &transfer;
    link.SetMessageSink(&dispatcher);
    link.SetPollStep([this] { poller.Step(); });
    link.SetStatusText([this](const std::string& t) { statusLine.Show(t); });
    link.AddLinkListener([this](bool up) { chains().LinkChanged(up); });
    program = test::MakeSource(12);
  }

  ConfigChains& chains() { return dispatcher.chains(); }

  // Plugged in and connected, and the connection's own configuration read
  // finished.
  void PlugAndConnect() {
    usb.Plug();
    for (int t = 0; t < 3000 && !ConfiguredLinkUp(); t += 10) clock.advance(10);
    ASSERT_TRUE(ConfiguredLinkUp());
    ASSERT_EQ(link.State(), LinkState::Connected);
    ASSERT_EQ(link.View().statusText, "Połączony");
  }
  bool ConfiguredLinkUp() { return link.LinkUp() && !chains().Reading() && chains().Source() == ConfigSource::Device; }

  void ExpectUnplugged() {
    EXPECT_FALSE(link.LinkUp());
    EXPECT_EQ(link.State(), LinkState::Disconnected);
    EXPECT_EQ(link.View().statusText, "Rozłączony");
    EXPECT_FALSE(link.PollTimerActive());
    EXPECT_FALSE(link.Busy());
    EXPECT_EQ(chains().Source(), ConfigSource::Unknown);
  }

  // Plugged back: connected, the configuration read anew, polls flowing.
  void ReplugAndExpectPollsResume() {
    PlugAndConnect();
    const int polls = usb.Received(kPoll);
    clock.advance(500);
    EXPECT_GE(usb.Received(kPoll), polls + 8);
    EXPECT_EQ(link.View().statusText, "Połączony");
  }

  // A drive block with another speed than the controller holds.
  AxisParams ChangedDrive(float vel) const {
    AxisParams a = vc.blocks().axis;
    a.Vel = vel;
    return a;
  }

  // The chain's result, once it ended.
  std::optional<ChainResult> WriteDrive(const AxisParams& a) {
    std::optional<ChainResult> result;
    chains().WriteDrive(a.ToBytes(), [&result](const ChainResult& r) { result = r; });
    for (int t = 0; t < 3000 && !result; t += 10) clock.advance(10);
    return result;
  }

  void RunTransfer() {
    for (int t = 0; t < 10000 && transfer.running(); t += 10) clock.advance(10);
  }
  bool ControllerHoldsProgram() const {
    return vc.programCount() == program.count && vc.programChecksum() == program.checksum;
  }

  FakeClock clock;
  test::FakeHidBackend hid;
  NullSerialPort serial;
  VirtualController vc{clock, clock};
  UsbController usb{clock, hid, vc};
  Hooks hooks;
  DeviceState state;
  ConnectionManager link{serial, hid, clock, clock};
  StatusLine statusLine{clock};
  Dispatcher dispatcher{link, statusLine, state, hooks};
  Poller poller{link, hooks};
  LinkTransferPort transferPort{link, state};
  ProgramTransfer transfer{transferPort, clock};
  UploadSource program;
};

TEST_F(UsbPlugTest, PlugInConnectsReadsTheConfigurationAndPolls) {
  link.Start({});
  clock.advance(1000);
  EXPECT_EQ(link.State(), LinkState::PortClosed);
  EXPECT_TRUE(hid.writes.empty());
  PlugAndConnect();
  EXPECT_EQ(usb.Written(kIdentify), 1);  // identified once
  EXPECT_EQ(AxisParams::FromBytes(state.config.axis), vc.blocks().axis);
  const int polls = usb.Received(kPoll);
  clock.advance(500);
  EXPECT_GE(usb.Received(kPoll), polls + 8);
}

TEST_F(UsbPlugTest, RepeatedUnplugDuringPollsEndsTheLinkEachTimeAndReplugResumesIt) {
  link.Start({});
  PlugAndConnect();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // A poll on the wire, its reply lost with the cable.
    usb.CutWhen({kPoll, 1, UsbController::Cut::ReplyLost});
    clock.advance(300);
    ASSERT_TRUE(usb.CutDone());
    ExpectUnplugged();
    const auto writes = hid.writes.size();
    clock.advance(2000);
    EXPECT_EQ(hid.writes.size(), writes);  // nothing goes out to a device that is gone
    EXPECT_EQ(link.View().statusText, "Rozłączony");
    ReplugAndExpectPollsResume();
  }
  // Each plug-in identified the controller once and read its configuration,
  // and every poll that went out reached a controller.
  EXPECT_EQ(usb.Written(kPoll), usb.Received(kPoll));
  EXPECT_EQ(usb.Written(kIdentify), 4);
  EXPECT_EQ(usb.Written(kReadDrive), 4);
}

// The unplugged controller is named with the time in the status line, and
// its return too.
TEST_F(UsbPlugTest, UnplugAndReplugAreSaidWithTheirTimes) {
  link.SetTimeText([this](std::int64_t msAgo) { return "t" + std::to_string(clock.nowMs() - msAgo); });
  std::vector<std::string> said;
  statusLine.setOnChanged([&said](const std::string& text) { said.push_back(text); });
  link.Start({});
  PlugAndConnect();
  said.clear();
  clock.advance(100);
  const std::int64_t pulledAt = clock.nowMs();
  usb.Unplug();
  clock.advance(300);
  ExpectUnplugged();
  EXPECT_EQ(said, std::vector<std::string>{"Połączenie przerwane o t" + std::to_string(pulledAt) +
                                           ": urządzenie USB /dev/hidraw3 odłączone"});
  clock.advance(2000);
  EXPECT_EQ(said.size(), 1u);  // said once
  ReplugAndExpectPollsResume();
  const auto restored = std::find_if(said.begin(), said.end(),
                                     [](const std::string& t) { return t.starts_with("Połączenie przywrócone o t"); });
  ASSERT_NE(restored, said.end());
  EXPECT_TRUE(restored->ends_with(" (/dev/hidraw3)")) << *restored;
  EXPECT_EQ(std::count_if(said.begin(), said.end(), [](const std::string& t) { return t.starts_with("Połączenie"); }),
            2);
}

TEST_F(UsbPlugTest, RequestWhileUnpluggedIsRefusedAndNeverSentLater) {
  link.Start({});
  PlugAndConnect();
  usb.Unplug();
  std::optional<RequestOutcome> outcome;
  const SendStatus sent = Send(link, BuildRelativePosition(5.0f), [&outcome](const RequestOutcome& o) { outcome = o; });
  EXPECT_EQ(sent, SendStatus::LinkDown);
  EXPECT_FALSE(outcome.has_value());  // refused, so no completion
  EXPECT_EQ(statusLine.text(), "Brak połączenia ze sterownikiem - polecenie nie zostało wysłane");
  clock.advance(300);
  ExpectUnplugged();
  ReplugAndExpectPollsResume();
  EXPECT_EQ(usb.Written({BuildRelativePosition(5.0f).code()}), 0);
  EXPECT_EQ(vc.timesExecuted(BuildRelativePosition(5.0f).code()), 0u);
}

// The cable pulled and plugged back before the link's next connection check,
// with a drive write on the wire whose reply is lost: the write fails at once
// as cut off, and what is plugged back is a new connection, identified and
// read anew before anything may be written to it.
class QuickReplug : public UsbPlugTest, public ::testing::WithParamInterface<bool> {};

TEST_P(QuickReplug, IsANewConnectionAndTheCutWriteFailsAtOnce) {
  const bool underNewNode = GetParam();
  link.Start({});
  PlugAndConnect();
  const AxisParams wanted = ChangedDrive(vc.blocks().axis.Vel + 5.0f);
  std::optional<ChainResult> result;
  chains().WriteDrive(wanted.ToBytes(), [&result](const ChainResult& r) { result = r; });
  clock.advance(1);  // the write is on the wire, its reply on the way back
  ASSERT_EQ(usb.Written(kWriteDrive), 1);
  if (underNewNode) {
    usb.ReplugUnderNewNode("/dev/hidraw4");
  } else {
    usb.Unplug();
    usb.Plug();
  }
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->ok);
  EXPECT_EQ(result->text, Tr(kLinkLostText));
  EXPECT_FALSE(link.LinkUp());
  // Not written until the controller now plugged in was read.
  std::optional<ChainResult> early;
  chains().WriteDrive(wanted.ToBytes(), [&early](const ChainResult& r) { early = r; });
  ASSERT_TRUE(early.has_value());
  EXPECT_FALSE(early->ok);
  EXPECT_EQ(usb.Written(kWriteDrive), 1);

  for (int t = 0; t < 3000 && !ConfiguredLinkUp(); t += 10) clock.advance(10);
  ASSERT_TRUE(ConfiguredLinkUp());
  EXPECT_EQ(link.View().statusText, "Połączony");
  EXPECT_EQ(usb.Written(kIdentify), 2);
  EXPECT_EQ(usb.Written(kReadDrive), 2);
  // The controller took the write; the new read shows it.
  EXPECT_EQ(vc.blocks().axis, wanted);
  EXPECT_EQ(AxisParams::FromBytes(state.config.axis), wanted);
  EXPECT_EQ(usb.Written(kWriteDrive), 1);
  const int polls = usb.Received(kPoll);
  clock.advance(500);
  EXPECT_GE(usb.Received(kPoll), polls + 8);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuickReplug, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "UnderANewDeviceNode" : "UnderTheSameDeviceNode");
});

// One command that adds up (a relative move, a program start) with the cable
// pulled as it goes out: it fails, and it is never sent again after the
// controller is back.
struct AdditiveCase {
  const char* name;
  Request request;
  UsbController::Cut cut;
  std::size_t executed;  // how often the controller carried it out
};

class AdditiveUnplug : public UsbPlugTest, public ::testing::WithParamInterface<AdditiveCase> {};

TEST_P(AdditiveUnplug, FailsAndIsNeverSentTwice) {
  const AdditiveCase& c = GetParam();
  link.Start({});
  PlugAndConnect();
  usb.CutWhen({{c.request.code()}, 1, c.cut});
  std::vector<RequestOutcome::Result> results;
  ASSERT_EQ(Send(link, c.request, [&results](const RequestOutcome& o) { results.push_back(o.result); }),
            SendStatus::Sent);
  clock.advance(300);
  ASSERT_TRUE(usb.CutDone());
  EXPECT_EQ(results, std::vector{RequestOutcome::Result::LinkLost});
  // It may have been carried out: the user is told it was not confirmed.
  EXPECT_EQ(statusLine.text(), Tr(kLinkLostText));
  ExpectUnplugged();
  ReplugAndExpectPollsResume();
  clock.advance(2000);
  EXPECT_EQ(usb.Written({c.request.code()}), 1);
  EXPECT_EQ(vc.timesExecuted(c.request.code()), c.executed);
  EXPECT_EQ(results.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdditiveUnplug,
    ::testing::Values(AdditiveCase{"MoveLostOnTheWay", BuildRelativePosition(5.0f), UsbController::Cut::WriteLost, 0},
                      AdditiveCase{"MoveDoneReplyLost", BuildRelativePosition(5.0f), UsbController::Cut::ReplyLost, 1},
                      AdditiveCase{"StartLostOnTheWay", BuildProgramRun(), UsbController::Cut::WriteLost, 0},
                      AdditiveCase{"StartDoneReplyLost", BuildProgramRun(), UsbController::Cut::ReplyLost, 1}),
    [](const ::testing::TestParamInfo<AdditiveCase>& info) { return std::string(info.param.name); });

// A configuration write cut by the unplug: reported failed, the controller
// holds the block only when the write reached it; after the replug the
// configuration is read anew and the write, done again, succeeds.
struct ConfigCase {
  const char* name;
  std::optional<UsbController::Cut> cut;  // none: pulled before the write starts
  bool controllerTookIt;
};

class ConfigWriteUnplug : public UsbPlugTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(ConfigWriteUnplug, IsReportedFailedAndTheRetryAfterReplugSucceeds) {
  const ConfigCase& c = GetParam();
  link.Start({});
  PlugAndConnect();
  const AxisParams before = vc.blocks().axis;
  const AxisParams wanted = ChangedDrive(before.Vel + 7.0f);
  if (c.cut) {
    usb.CutWhen({kWriteDrive, 1, *c.cut});
  } else {
    usb.Unplug();
  }
  const auto result = WriteDrive(wanted);
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->ok);
  EXPECT_NE(result->text, Tr(texts::kSettingsSaved));
  EXPECT_EQ(statusLine.text(), result->text);
  if (c.cut) {
    EXPECT_EQ(result->text, Tr(kLinkLostText));
  }
  clock.advance(300);
  ExpectUnplugged();
  EXPECT_EQ(vc.blocks().axis, c.controllerTookIt ? wanted : before);
  EXPECT_EQ(usb.Written(kWriteDrive), c.cut ? 1 : 0);

  ReplugAndExpectPollsResume();
  // The write is not repeated on its own; the configuration read shows what
  // the controller holds.
  EXPECT_EQ(usb.Written(kWriteDrive), c.cut ? 1 : 0);
  EXPECT_EQ(AxisParams::FromBytes(state.config.axis), vc.blocks().axis);
  const auto retry = WriteDrive(wanted);
  ASSERT_TRUE(retry.has_value());
  EXPECT_TRUE(retry->ok);
  EXPECT_EQ(retry->text, Tr(texts::kSettingsSaved));
  EXPECT_EQ(vc.blocks().axis, wanted);
  EXPECT_EQ(usb.Written(kWriteDrive), c.cut ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigWriteUnplug,
                         ::testing::Values(ConfigCase{"BeforeTheRequest", std::nullopt, false},
                                           ConfigCase{"RequestLostOnTheWay", UsbController::Cut::WriteLost, false},
                                           ConfigCase{"ReplyLostOnTheWayBack", UsbController::Cut::ReplyLost, true}),
                         [](const ::testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

TEST_F(UsbPlugTest, IoWriteCutBetweenItsBlocksLeavesTheFirstBlockOnlyAndFails) {
  link.Start({});
  PlugAndConnect();
  ControllerConfig wanted = vc.blocks();
  const ControllerConfig before = wanted;
  wanted.inputs.In[0].Filter = std::uint8_t(before.inputs.In[0].Filter ^ 1);
  wanted.analog.HiVal = before.analog.HiVal + 3.0f;
  usb.CutWhen({kWriteAnalog, 1, UsbController::Cut::WriteLost});
  std::optional<ChainResult> result;
  chains().WriteIo(wanted.inputs.ToBytes(), wanted.analog.ToBytes(), wanted.rs485.ToBytes(),
                   [&result](const ChainResult& r) { result = r; });
  clock.advance(300);
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->ok);
  EXPECT_EQ(result->text, Tr(kLinkLostText));
  ExpectUnplugged();
  EXPECT_EQ(vc.blocks().inputs, wanted.inputs);
  EXPECT_EQ(vc.blocks().analog, before.analog);
  EXPECT_EQ(usb.Written(kWriteInputs), 1);
  EXPECT_EQ(usb.Written(kWriteAnalog), 1);
  ReplugAndExpectPollsResume();
  EXPECT_EQ(InputParams::FromBytes(state.config.inputs), wanted.inputs);
}

// A program upload cut by the unplug at one moment: reported failed, nothing
// more sent while the controller is gone, and the upload done again after
// the replug succeeds with its read-back.
struct UploadCase {
  const char* name;
  Kind kind;
  int occurrence;
  UsbController::Cut cut;
  int replugAfterMs = -1;  // plugged back this long after the cut; -1: once the failure was reported
};

class UploadUnplug : public UsbPlugTest, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(UploadUnplug, IsReportedFailedAndTheRetryAfterReplugSucceeds) {
  const UploadCase& c = GetParam();
  link.Start({});
  PlugAndConnect();
  usb.CutWhen({c.kind, c.occurrence, c.cut});
  UploadOptions options;
  options.verify = true;
  std::int64_t failedAtMs = -1;
  transfer.onFinished = [&] { failedAtMs = clock.nowMs(); };
  ASSERT_EQ(transfer.StartUpload(program, options), TransferOutcome::Running);
  if (c.replugAfterMs >= 0) {
    for (int t = 0; t < 5000 && !usb.CutDone(); ++t) clock.advance(1);
    clock.advance(c.replugAfterMs);
    usb.Plug();
  }
  RunTransfer();
  ASSERT_TRUE(usb.CutDone());
  EXPECT_EQ(transfer.outcome(), TransferOutcome::CommunicationError);
  EXPECT_EQ(transfer.errorText(), "Błąd programowania (komunikacja przerwana).");
  // At once, not after the transfer's own silences, and not carried on with
  // a controller plugged back meanwhile.
  EXPECT_EQ(failedAtMs, usb.CutAtMs());
  transfer.onFinished = {};
  if (c.replugAfterMs < 0) {
    ExpectUnplugged();
    const auto writes = hid.writes.size();
    clock.advance(2000);
    EXPECT_EQ(hid.writes.size(), writes);
    ReplugAndExpectPollsResume();
  } else {
    for (int t = 0; t < 3000 && !ConfiguredLinkUp(); t += 10) clock.advance(10);
    ASSERT_TRUE(ConfiguredLinkUp());
  }
  const int headers = usb.Written(kUploadHeader);
  ASSERT_EQ(transfer.StartUpload(program, options), TransferOutcome::Running);
  RunTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Succeeded) << transfer.errorText();
  EXPECT_TRUE(ControllerHoldsProgram());
  EXPECT_EQ(usb.Written(kUploadHeader), headers + 1);
  EXPECT_GE(usb.Written(kReadBack), program.count);
  EXPECT_EQ(link.View().statusText, "Połączony");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UploadUnplug,
    ::testing::Values(UploadCase{"HeaderOnTheWire", kUploadHeader, 1, UsbController::Cut::ReplyLost},
                      UploadCase{"BetweenTwoRecords", kUploadRecord, 5, UsbController::Cut::WriteLost},
                      UploadCase{"RecordOnTheWire", kUploadRecord, 5, UsbController::Cut::ReplyLost},
                      UploadCase{"LastRecordOnTheWire", kUploadRecord, 12, UsbController::Cut::ReplyLost},
                      UploadCase{"DuringReadBack", kReadBack, 4, UsbController::Cut::ReplyLost},
                      UploadCase{"RecordOnTheWirePluggedBackSoon", kUploadRecord, 5, UsbController::Cut::WriteLost,
                                 150}),
    [](const ::testing::TestParamInfo<UploadCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ktr
