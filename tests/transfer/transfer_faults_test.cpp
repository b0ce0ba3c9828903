// Uploads and downloads through the whole link (connection manager, reply
// dispatcher, status poll) to the virtual controller over a line with faults,
// on virtual time. Every run must end either with the right program in the
// controller and success, or with a clear error: never success with a wrong
// program.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "link/connection_manager.h"
#include "link/link_fakes.h"
#include "protocol/dispatcher.h"
#include "protocol/poller.h"
#include "protocol/requests_program.h"
#include "sim/sim_serial_port.h"
#include "transfer/link_transfer_port.h"
#include "transfer/program_transfer.h"
#include "transfer/transfer_fixture.h"
#include "util/fake_clock.h"

namespace ktr {
namespace {

class Hooks : public DispatchHooks, public PollSource {
 public:
  void TransferReply(const std::uint8_t* m, std::size_t n) override {
    if (transfer) transfer->TransferReply(m, n);
  }
  ProgramTransfer* transfer = nullptr;
};

// The workbench's link stack against the simulator.
class Bench {
 public:
  // Construction order follows the dependencies: the port before the link that reads it, the link,
  // status line, state and hooks before the dispatcher, and the transfer before the hooks point at
  // it. The port and link each take the clock twice, so time and posted work share one virtual
  // clock.
  explicit Bench(VirtualControllerOptions controller = {}) {
    SimSerialPortOptions o;
    o.controller = controller;
    port = std::make_unique<SimSerialPort>(clock, clock, o);
    link = std::make_unique<ConnectionManager>(*port, hid, clock, clock);
    statusLine = std::make_unique<StatusLine>(clock);
    dispatcher = std::make_unique<Dispatcher>(*link, *statusLine, state, hooks);
    poller = std::make_unique<Poller>(*link, hooks);
    linkPort = std::make_unique<LinkTransferPort>(*link, state);
    transfer = std::make_unique<ProgramTransfer>(*linkPort, clock);
    hooks.transfer = transfer.get();
    link->SetMessageSink(dispatcher.get());
    link->SetPollStep([this] { poller->Step(); });
    LinkSettings s;
    s.serialEnable = true;
    // Starting enables only the serial side; Connect then begins the connection that the loop
    // below waits out on virtual time.
    link->Start(s);
    link->Connect();
    // Up, identified, and the configuration read that follows it finished.
    for (int t = 0; t < 3000 && !(link->LinkUp() && link->GetReplyWait() == ReplyWait::None && t > 1000); t += 10)
      clock.advance(10);
  }

  // Steps virtual time in 10 ms ticks while the transfer is running. The default of 600000 ms is
  // ten times the fixture's 60000, which leaves room for cases where most steps are retried.
  void RunToEnd(int limitMs = 600000) {
    for (int t = 0; t < limitMs && transfer->running(); t += 10) clock.advance(10);
  }

  // Reads each record straight from the virtual controller, bypassing the faulty line. Each record
  // is fetched with a download request handed to the controller's handle, so what the test checks
  // cannot be distorted by the faults under test.
  std::vector<InstructionBytes> Held() {
    auto& vc = port->controller();
    std::vector<InstructionBytes> out;
    for (int i = 0; i < vc.programCount(); ++i) {
      const Request r = BuildProgramDownloadData(std::uint16_t(i));
      // Only the first reply is used, and it must hold at least 19 bytes for the copy below.
      const auto m = vc.handle(r.bytes.data(), r.length).front();
      InstructionBytes rec{};
      // The record is the 16 bytes from offset 3 to 18 of the reply.
      std::copy(m.begin() + 3, m.begin() + 19, rec.begin());
      out.push_back(rec);
    }
    return out;
  }

  FakeClock clock;
  test::FakeHidBackend hid;
  Hooks hooks;
  DeviceState state;
  std::unique_ptr<SimSerialPort> port;
  std::unique_ptr<ConnectionManager> link;
  std::unique_ptr<StatusLine> statusLine;
  std::unique_ptr<Dispatcher> dispatcher;
  std::unique_ptr<Poller> poller;
  std::unique_ptr<LinkTransferPort> linkPort;
  std::unique_ptr<ProgramTransfer> transfer;
};

// SuccessOrError checks only the rule shared by every case: a correct program on success, or a
// failure with its text.
enum class Expect { Success, CommunicationError, ChecksumRefused, SuccessOrError };

struct FaultCase {
  const char* name;
  const char* faults;  // LinkFaults list, "" for a healthy line
  Expect expect;
  int unplugAfterMs = -1;  // the cable is pulled this long after the start
  int repeatRecord = -1;   // the controller asks for this record twice
  // When set, the checksum is altered while the records stay intact.
  bool badChecksum = false;
  // Passed on as UploadOptions::verify.
  bool verify = true;
};

class TransferFaultsTest : public ::testing::TestWithParam<FaultCase> {};

// A 3-record program is first uploaded on a healthy line, so the controller holds a known previous
// program. Faults are then switched on and a 60-record program is uploaded through them.
TEST_P(TransferFaultsTest, UploadEndsWithTheRightProgramOrAClearError) {
  const FaultCase& c = GetParam();
  VirtualControllerOptions vo;
  vo.repeatRecordIndex = c.repeatRecord;
  Bench b(vo);
  ASSERT_TRUE(b.link->LinkUp());
  const auto previous = test::MakeSource(3, 0x40);
  {
    UploadOptions o;
    b.transfer->StartUpload(previous, o);
    b.RunToEnd();
    ASSERT_EQ(b.transfer->outcome(), TransferOutcome::Succeeded);
  }
  auto faults = LinkFaults::Parse(c.faults);
  // An unparsable fault list fails the test at once and prints the list.
  ASSERT_TRUE(faults) << c.faults;
  b.port->link().setFaults(*faults);

  auto src = test::MakeSource(60, 0x11);
  // XOR with 0x0101 flips one bit in each byte of the checksum. The checksum is then wrong for
  // unchanged records, so only the checksum check can catch it.
  if (c.badChecksum) src.checksum ^= 0x0101;
  UploadOptions o;
  o.verify = c.verify;
  ASSERT_EQ(b.transfer->StartUpload(src, o), TransferOutcome::Running);
  // The clock moves on by unplugAfterMs before the cable is pulled, so the upload is already under
  // way; the unplug case uses 200 ms.
  if (c.unplugAfterMs >= 0) {
    b.clock.advance(c.unplugAfterMs);
    b.port->unplug();
  }
  b.RunToEnd();

  const TransferOutcome out = b.transfer->outcome();
  const auto held = b.Held();
  // Success must mean the controller holds exactly the new records and checksum, and the log ends
  // with the completion line.
  if (out == TransferOutcome::Succeeded) {
    EXPECT_EQ(held, src.records) << "success reported with another program in the controller";
    EXPECT_EQ(b.port->controller().programChecksum(), src.checksum);
    EXPECT_EQ(ProgramTransfer::LineText(b.transfer->log().back()), "====== Programowanie zakonczone ======");
  } else {
    EXPECT_TRUE(IsFailure(out));
    EXPECT_FALSE(b.transfer->errorText().empty());
    EXPECT_EQ(ProgramTransfer::LineText(b.transfer->log().back()), b.transfer->errorText());
    // The controller holds either the old program or the new one whole.
    EXPECT_TRUE(held == previous.records || held == src.records);
  }
  switch (c.expect) {
    case Expect::Success:
      EXPECT_EQ(out, TransferOutcome::Succeeded) << b.transfer->errorText();
      break;
    case Expect::CommunicationError:
      EXPECT_EQ(out, TransferOutcome::CommunicationError);
      break;
    case Expect::ChecksumRefused:
      EXPECT_EQ(out, TransferOutcome::ChecksumRefused);
      // A refused checksum must leave the previous program untouched.
      EXPECT_EQ(held, previous.records);
      break;
    case Expect::SuccessOrError:
      break;
  }
  // Controls must be enabled again whatever the outcome.
  EXPECT_TRUE(b.transfer->controlsEnabled());
}

// Positional fields follow FaultCase: unplugAfterMs, repeatRecord, badChecksum, verify. For
// example, record_asked_twice repeats record 17, and checksum_error sets badChecksum. Each test is
// named after the case's name.
INSTANTIATE_TEST_SUITE_P(
    Line, TransferFaultsTest,
    ::testing::Values(FaultCase{"healthy", "none", Expect::Success},
                      FaultCase{"healthy_no_verify", "none", Expect::Success, -1, -1, false, false},
                      FaultCase{"delay30", "delay=30", Expect::Success},
                      // Replies later than the 100 ms step time-out: every step goes out twice.
                      FaultCase{"delay150", "delay=150", Expect::Success},
                      FaultCase{"drop10_s1", "drop=0.1,seed=1", Expect::Success},
                      FaultCase{"drop10_s2", "drop=0.1,seed=2", Expect::Success},
                      FaultCase{"drop30_s3", "drop=0.3,seed=3", Expect::SuccessOrError},
                      FaultCase{"corrupt10_s1", "corrupt=0.1,seed=1", Expect::Success},
                      FaultCase{"corrupt30_s4", "corrupt=0.3,seed=4", Expect::SuccessOrError},
                      FaultCase{"split50_s1", "split=0.5,seed=1", Expect::Success},
                      // Halves 25 ms apart: longer than the link waits for the rest of a frame.
                      FaultCase{"split_every", "split", Expect::SuccessOrError},
                      FaultCase{"dup30_s1", "dup=0.3,seed=1", Expect::Success},
                      FaultCase{"dup30_s5", "dup=0.3,seed=5", Expect::Success},
                      FaultCase{"mixed_s7", "delay=20,drop=0.05,corrupt=0.05,split=0.2,dup=0.2,seed=7",
                                Expect::Success},
                      FaultCase{"bad_checksum_every", "bad-checksum", Expect::CommunicationError},
                      FaultCase{"no_reply", "no-reply", Expect::CommunicationError},
                      FaultCase{"silent_after_20", "silent-after=20", Expect::CommunicationError},
                      FaultCase{"unplug", "none", Expect::CommunicationError, 200},
                      FaultCase{"record_asked_twice", "none", Expect::Success, -1, 17},
                      FaultCase{"checksum_error", "none", Expect::ChecksumRefused, -1, -1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// When mustSucceed is false, either a correct download or a reported failure passes.
struct DownloadCase {
  const char* name;
  const char* faults;
  bool mustSucceed;
};
class DownloadFaultsTest : public ::testing::TestWithParam<DownloadCase> {};

// A 50-record program is uploaded on a healthy line first, so the download under faults has a
// known program to match.
TEST_P(DownloadFaultsTest, DownloadIsTheControllersProgramOrAnError) {
  Bench b;
  const auto src = test::MakeSource(50, 0x23);
  UploadOptions o;
  b.transfer->StartUpload(src, o);
  b.RunToEnd();
  ASSERT_EQ(b.transfer->outcome(), TransferOutcome::Succeeded);
  auto faults = LinkFaults::Parse(GetParam().faults);
  ASSERT_TRUE(faults);
  b.port->link().setFaults(*faults);
  b.transfer->StartDownload();
  b.RunToEnd();
  // Without a download result the outcome must be a failure with error text; a partial block is
  // never compared.
  if (b.transfer->downloadResult()) {
    const auto& block = b.transfer->block();
    for (std::size_t i = 0; i < src.records.size(); ++i) {
      // The downloaded block is flat, with record i at byte offset i * 16.
      EXPECT_TRUE(std::equal(src.records[i].begin(), src.records[i].end(), &block[i * 16])) << "record " << i;
    }
    EXPECT_EQ(b.transfer->downloadChecksum(), src.checksum);
  } else {
    EXPECT_TRUE(IsFailure(b.transfer->outcome()));
    EXPECT_FALSE(b.transfer->errorText().empty());
  }
  if (GetParam().mustSucceed) {
    // Cases that must succeed fail here with the transfer's error text.
    EXPECT_TRUE(b.transfer->downloadResult()) << b.transfer->errorText();
  }
}

INSTANTIATE_TEST_SUITE_P(Line, DownloadFaultsTest,
                         ::testing::Values(DownloadCase{"healthy", "none", true},
                                           DownloadCase{"delay40", "delay=40", true},
                                           DownloadCase{"drop10", "drop=0.1,seed=3", true},
                                           DownloadCase{"corrupt10", "corrupt=0.1,seed=2", true},
                                           DownloadCase{"split50", "split=0.5,seed=4", true},
                                           DownloadCase{"dup30", "dup=0.3,seed=6", true},
                                           DownloadCase{"no_reply", "no-reply", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ktr
