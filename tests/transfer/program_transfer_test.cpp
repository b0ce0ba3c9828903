// The upload and download machines against the virtual controller on
// virtual time, with replies rewritten or dropped on the way back.
#include "transfer/program_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "protocol/replies.h"
#include "protocol/requests_program.h"
#include "transfer/transfer_fixture.h"
#include "transfer/transfer_texts.h"
#include "util/le_bytes.h"

namespace ktr {
namespace {

using test::MakeSource;
using test::TransferFixture;
using Message = VirtualController::Message;

// Request codes: 188 for program upload, 189 for positions and 200 for download. The rewrites tell
// the header (r.bytes[1] == 0) from the record steps (== 1).
constexpr std::uint8_t kUp = 188, kPos = 189, kDown = 200;

// The program the controller holds, read with its own download replies.
std::vector<InstructionBytes> HeldProgram(VirtualController& vc) {
  std::vector<InstructionBytes> out;
  for (int i = 0; i < vc.programCount(); ++i) {
    const Request r = BuildProgramDownloadData(std::uint16_t(i));
    // The request goes straight to the virtual controller, bypassing the port and its rewrite. The
    // first reply holds the record at bytes 3 to 18, after the code and the 2-byte index.
    const auto m = vc.handle(r.bytes.data(), r.length).front();
    InstructionBytes rec{};
    std::copy(m.begin() + 3, m.begin() + 19, rec.begin());
    out.push_back(rec);
  }
  return out;
}

// A 3-byte reply: the code, then a u16 value, which is the index asked for or a status such as
// kTransferDone.
Message UploadReply(std::uint8_t code, std::uint16_t v) {
  Message m(3);
  m[0] = code;
  WriteU16(&m[1], v);
  return m;
}

// Flattens each log line to plain text so whole logs can be compared.
std::vector<std::string> Lines(const ProgramTransfer& t) {
  std::vector<std::string> out;
  for (const auto& l : t.log()) out.push_back(ProgramTransfer::LineText(l));
  return out;
}

class UploadTest : public TransferFixture {};

// Without read-back the log is a time line, a header, one counter line and the closing line.
TEST_F(UploadTest, OneInstructionProgramLogsTimeCounterAndFinish) {
  auto src = MakeSource(1);
  UploadOptions o;
  o.verify = false;
  EXPECT_EQ(transfer.StartUpload(src, o), TransferOutcome::Running);
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Succeeded);
  EXPECT_EQ(Lines(transfer), (std::vector<std::string>{"12:3:5", " >> Wysyłanie programu:", "1/1...OK",
                                                       "====== Programowanie zakonczone ======"}));
  // "...OK" and the closing line in the success colour.
  EXPECT_EQ(transfer.log()[2].back().colour, transfer_colors::kSuccess);
  EXPECT_EQ(transfer.log()[3].back().colour, transfer_colors::kSuccess);
  EXPECT_EQ(transfer.progress(), 100);
  EXPECT_TRUE(transfer.controlsEnabled());
  EXPECT_EQ(HeldProgram(vc), src.records);
  EXPECT_EQ(vc.programChecksum(), src.checksum);
  // Record steps lower the read size to the short reply; the end raises it.
  ASSERT_FALSE(port.readSizes.empty());
  EXPECT_EQ(port.readSizes.front(), 7);
  EXPECT_EQ(port.readSizes.back(), 67);
  // The window closes half a second after success.
  int closed = 0;
  // Auto-close fires half a second after success. 600 ms crosses that once.
  transfer.onAutoClose = [&] { ++closed; };
  clock.advance(600);
  EXPECT_EQ(closed, 1);
}

// The default options read back every record, so 40 record downloads follow the 40 sends, and the
// log gains a header and a counter for the check.
TEST_F(UploadTest, ReadBackComparesEveryRecordBeforeReportingSuccess) {
  auto src = MakeSource(40);
  transfer.StartUpload(src, {});
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Succeeded);
  // CountSent(code, 1) counts record steps only. The header step is excluded.
  EXPECT_EQ(port.CountSent(kDown, 1), 40);
  const auto lines = Lines(transfer);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], "40/40...OK");
  EXPECT_EQ(lines[3], " >> Weryfikacja programu:");
  EXPECT_EQ(lines[4], "40/40...OK");
  EXPECT_EQ(lines[5], "====== Programowanie zakonczone ======");
}

TEST_F(UploadTest, ReadBackDifferenceNamesRecordAndSourceLine) {
  auto src = MakeSource(30);
  // The controller hands back record 12 with one bit changed.
  port.rewrite = [](const Request& r, const Message& m) -> std::optional<Message> {
    Message out = m;
    // Reply byte 5 is byte 2 of the record. Records 0 to 12 are read before the mismatch stops the
    // check, which makes the 13 downloads counted below.
    if (r.code() == kDown && r.bytes[1] == 1 && ReadU16(&r.bytes[2]) == 12) out[5] ^= 0x10;
    return out;
  };
  transfer.StartUpload(src, {});
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::VerifyMismatch);
  EXPECT_EQ(transfer.firstDifferingRecord(), 12);
  // MakeSource maps record r to 0-based line 2r+1: record 12 is on line 26.
  EXPECT_EQ(transfer.errorText(), "Błąd weryfikacji: różni się rekord 12, linia programu 26");
  EXPECT_EQ(transfer.log().back().back().colour, transfer_colors::kError);
  EXPECT_EQ(Lines(transfer).back(), transfer.errorText());
  EXPECT_TRUE(transfer.controlsEnabled());
  // Stopped at the first difference.
  EXPECT_EQ(port.CountSent(kDown, 1), 13);
}

// The u16 at bytes 5 and 6 of the download header reply is raised by one. The read-back fails at
// the header, before any record is asked for.
TEST_F(UploadTest, ReadBackOfAnotherProgramFailsAtTheHeader) {
  auto src = MakeSource(5);
  port.rewrite = [](const Request& r, const Message& m) -> std::optional<Message> {
    Message out = m;
    if (r.code() == kDown && r.bytes[1] == 0) WriteU16(&out[5], std::uint16_t(ReadU16(&out[5]) + 1));
    return out;
  };
  transfer.StartUpload(src, {});
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::VerifyMismatch);
  EXPECT_EQ(port.CountSent(kDown, 1), 0);
}

TEST_F(UploadTest, WithoutReadBackNothingIsDownloaded) {
  UploadOptions o;
  o.verify = false;
  transfer.StartUpload(MakeSource(8), o);
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Succeeded);
  EXPECT_EQ(port.CountSent(kDown), 0);
}

// A first upload succeeds. A second one with a corrupted checksum is refused by the controller,
// and the first program must still be there.
TEST_F(UploadTest, ChecksumRefusedIsAnErrorAndTheOldProgramStays) {
  auto first = MakeSource(4, 9);
  transfer.StartUpload(first, {});
  RunToEnd();
  ASSERT_EQ(transfer.outcome(), TransferOutcome::Succeeded);

  auto bad = MakeSource(6, 2);
  // XOR with a nonzero value makes the checksum certain to differ from the one the records
  // produce.
  bad.checksum ^= 0x5555;
  transfer.StartUpload(bad, {});
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::ChecksumRefused);
  EXPECT_EQ(Lines(transfer).back(), "Błąd sumy kontrolnej. Spróbuj ponownie");
  EXPECT_EQ(transfer.log().back().back().colour, transfer_colors::kError);
  EXPECT_TRUE(transfer.controlsEnabled());
  EXPECT_EQ(HeldProgram(vc), first.records);
  EXPECT_EQ(port.readSizes.back(), 67);
}

// The virtual controller asks for record 5 twice during an upload.
VirtualControllerOptions RepeatFive() {
  VirtualControllerOptions o;
  o.repeatRecordIndex = 5;
  return o;
}
class RepeatedRecordTest : public TransferFixture {
 protected:
  RepeatedRecordTest() : TransferFixture(RepeatFive()) {}
};

// The onLogChanged hook records the last log line on every change, so each counter update can be
// seen.
TEST_F(RepeatedRecordTest, RecordAskedTwiceIsSentTwiceWithTheSameCounter) {
  std::vector<std::string> counters;
  transfer.onLogChanged = [&] {
    if (!transfer.log().empty()) counters.push_back(ProgramTransfer::LineText(transfer.log().back()));
  };
  auto src = MakeSource(10);
  UploadOptions o;
  o.verify = false;  // the read-back has a counter line of its own
  transfer.StartUpload(src, o);
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Succeeded);
  int record5 = 0;
  for (const auto& r : port.sent)
    if (r.code() == kUp && r.bytes[1] == 1 && ReadU16(&r.bytes[2]) == 5) ++record5;
  EXPECT_EQ(record5, 2);
  // Index 5 shows as "6/10" because the counter is 1-based. Both requests show the same counter.
  EXPECT_EQ(std::count(counters.begin(), counters.end(), "6/10"), 2);
  EXPECT_EQ(HeldProgram(vc), src.records);
}

// No reply ever comes. The header goes out 11 times at 100 ms intervals, so the transfer ends
// after about 1100 ms of virtual time.
TEST_F(UploadTest, SilenceEndsAfterElevenSendsWithCommunicationError) {
  port.linkUp = true;
  port.rewrite = [](const Request&, const Message&) -> std::optional<Message> { return std::nullopt; };
  const std::int64_t t0 = clock.nowMs();
  transfer.StartUpload(MakeSource(3), {});
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::CommunicationError);
  EXPECT_EQ(port.CountSent(kUp, 0), 11);
  EXPECT_NEAR(double(clock.nowMs() - t0), 1100.0, 20.0);
  EXPECT_EQ(Lines(transfer).back(), "Błąd programowania (komunikacja przerwana).");
  EXPECT_EQ(transfer.log().back().back().colour, transfer_colors::kError);
  EXPECT_EQ(port.readSizes.back(), 67);
}

// Indexes the program has no record for are not answered with a made-up
// record: the step is repeated as after silence, and a controller that keeps
// asking for them ends in the communication error.
class UnexpectedIndexTest : public TransferFixture, public ::testing::WithParamInterface<std::uint16_t> {};

// Every upload reply asks for an index that a 3-record program lacks. 3 is one past the end, while
// 1999, 2000 and larger values are further out. Each is handled like silence: nothing is sent for
// it and the header is repeated 100 ms later.
TEST_P(UnexpectedIndexTest, IsTreatedLikeSilence) {
  const std::uint16_t bad = GetParam();
  port.rewrite = [bad](const Request& r, const Message& m) -> std::optional<Message> {
    if (r.code() == kUp) return UploadReply(kUp, bad);
    return m;
  };
  transfer.StartUpload(MakeSource(3), {});
  // At 50 ms only the first header has gone out.
  clock.advance(50);
  EXPECT_EQ(port.CountSent(kUp), 1);
  EXPECT_EQ(port.CountSent(kUp, 1), 0);  // no record sent for it
  clock.advance(60);
  EXPECT_EQ(port.CountSent(kUp, 0), 2);  // the header repeated after 100 ms
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::CommunicationError);
  EXPECT_EQ(port.CountSent(kUp, 0), 11);
}

INSTANTIATE_TEST_SUITE_P(Indexes, UnexpectedIndexTest, ::testing::Values(2000, 0x8000, 0xFFFD, 3, 1999));

// A single bad reply to record 2 costs one repeat, so six records take seven sends.
TEST_F(UploadTest, OneUnexpectedReplyCostsOneRepeatAndTheUploadCompletes) {
  bool once = false;
  port.rewrite = [&once](const Request& r, const Message& m) -> std::optional<Message> {
    if (!once && r.code() == kUp && r.bytes[1] == 1 && ReadU16(&r.bytes[2]) == 2) {
      once = true;
      return UploadReply(kUp, 2000);
    }
    return m;
  };
  auto src = MakeSource(6);
  transfer.StartUpload(src, {});
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Succeeded);
  EXPECT_EQ(HeldProgram(vc), src.records);
  EXPECT_EQ(port.CountSent(kUp, 1), 7);
}

// The controller's done reply is swapped once for checksum-wrong. The transfer then reads the
// seven records back, although verify is off, and since they match it reports success.
TEST_F(UploadTest, RefusalAfterTheLastRecordIsCheckedByReadingBack) {
  // The controller's confirmation is lost and a repeat of the last record is
  // refused because the program is already complete: the program is there.
  bool once = false;
  port.rewrite = [&once](const Request& r, const Message& m) -> std::optional<Message> {
    if (!once && r.code() == kUp && ReadU16(&m[1]) == kTransferDone) {
      once = true;
      return UploadReply(kUp, kTransferChecksumWrong);
    }
    return m;
  };
  auto src = MakeSource(7);
  UploadOptions o;
  o.verify = false;
  transfer.StartUpload(src, o);
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Succeeded);
  EXPECT_EQ(port.CountSent(kDown, 1), 7);
  EXPECT_EQ(HeldProgram(vc), src.records);
}

// With no link StartUpload returns at once and nothing is sent.
TEST_F(UploadTest, NoLinkSendsNothing) {
  port.linkUp = false;
  EXPECT_EQ(transfer.StartUpload(MakeSource(2), {}), TransferOutcome::NoLink);
  EXPECT_EQ(transfer.errorText(), "Brak połączenia ze sterownikiem.");
  EXPECT_TRUE(port.sent.empty());
}

// Firmware 3.26 is refused before anything is sent or logged.
TEST_F(UploadTest, OldFirmwareSendsAndLogsNothing) {
  port.firmware = 3.26f;
  EXPECT_EQ(transfer.StartUpload(MakeSource(2), {}), TransferOutcome::OldFirmware);
  EXPECT_EQ(transfer.errorText(), "Wrong firmware version. Please update DOZ440 firmware.");
  EXPECT_TRUE(port.sent.empty());
  EXPECT_TRUE(transfer.log().empty());
}

// An uncompiled source produces one log line and no traffic.
TEST_F(UploadTest, NotCompiledLogsOneLine) {
  auto src = MakeSource(2);
  src.compiled = false;
  EXPECT_EQ(transfer.StartUpload(src, {}), TransferOutcome::NotCompiled);
  EXPECT_EQ(Lines(transfer), std::vector<std::string>{"Program nieskompilowany"});
  EXPECT_TRUE(port.sent.empty());
}

// The positions go after the program, one request with code 189 for each. Their header and counter
// are the third and second lines from the end of the log.
TEST_F(UploadTest, PositionsFollowTheProgram) {
  auto src = MakeSource(5);
  test::AddPositions(src, 4);
  UploadOptions o;
  o.sendPositions = true;
  transfer.StartUpload(src, o);
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Succeeded);
  EXPECT_EQ(vc.positionCount(), 4);
  EXPECT_EQ(port.CountSent(kPos, 1), 4);
  const auto lines = Lines(transfer);
  EXPECT_EQ(lines[lines.size() - 3], ">> Wysyłanie pozycji:");
  EXPECT_EQ(lines[lines.size() - 2], "4/4...OK");
}

// With only positions requested and none in the source, the start is refused with one log line.
TEST_F(UploadTest, OnlyPositionsWithoutAnyIsOneLine) {
  UploadOptions o;
  o.sendProgram = false;
  o.sendPositions = true;
  EXPECT_EQ(transfer.StartUpload(MakeSource(2), o), TransferOutcome::NoPositions);
  EXPECT_EQ(Lines(transfer), std::vector<std::string>{"Brak pozycji do wysłania"});
}

// sendConfig adds one axis configuration write, logged as the fourth line.
TEST_F(UploadTest, ConfigurationWriteMustBeConfirmed) {
  UploadOptions o;
  o.verify = false;
  o.sendConfig = true;
  transfer.StartUpload(MakeSource(2), o);
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Succeeded);
  EXPECT_EQ(port.axisWrites, 1);
  EXPECT_EQ(Lines(transfer)[3], ">> Zapisywanie konfiguracji");
}

TEST_F(UploadTest, ProgramRepliesDoNotActOnAPositionStep) {
  // A late 188 reply arriving while positions are being sent changes nothing.
  auto src = MakeSource(2);
  test::AddPositions(src, 2);
  UploadOptions o;
  o.sendPositions = true;
  o.verify = false;
  transfer.StartUpload(src, o);
  while (transfer.step() != TransferStep::PositionRecordStep && transfer.running()) clock.advance(1);
  const auto before = port.sent.size();
  const Message stray = UploadReply(kUp, 0);
  // The stray reply is fed straight into the transfer. A position step must ignore a 188 reply and
  // send nothing in answer.
  transfer.TransferReply(stray.data(), stray.size());
  EXPECT_EQ(port.sent.size(), before);
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Succeeded);
}

// A read-back that differs from what was sent in any one byte of a record,
// the last bytes as much as the first, fails the upload at that record.
class ReadBackByteTest : public TransferFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ReadBackByteTest, DifferenceInAnyByteOfARecordIsAMismatch) {
  const int byte = GetParam();
  auto src = MakeSource(6);
  port.rewrite = [byte](const Request& r, const Message& m) -> std::optional<Message> {
    Message out = m;
    // Record replies: code, index (2 bytes), then the 16 record bytes.
    if (r.code() == kDown && r.bytes[1] == 1 && ReadU16(&r.bytes[2]) == 4) out[3 + std::size_t(byte)] ^= 0x01;
    return out;
  };
  transfer.StartUpload(src, {});
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::VerifyMismatch);
  EXPECT_EQ(transfer.firstDifferingRecord(), 4);
  // On a mismatch the closing success line must not appear anywhere in the log.
  EXPECT_EQ(transfer.errorText(), "Błąd weryfikacji: różni się rekord 4, linia programu 10");
  EXPECT_EQ(transfer.LogText().find("Programowanie zakonczone"), std::string::npos);
}

// One case for every byte position from 0 to kTransferRecordSize - 1.
INSTANTIATE_TEST_SUITE_P(EveryByte, ReadBackByteTest, ::testing::Range(0, int(kTransferRecordSize)));

TEST_F(UploadTest, CancelStopsTheTransfer) {
  transfer.StartUpload(MakeSource(50), {});
  clock.advance(30);
  // Cancel stops at once, unlike RequestCancel, which lets the current step finish. No repeat goes
  // out afterwards.
  transfer.Cancel();
  const auto before = port.sent.size();
  clock.advance(3000);
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Cancelled);
  EXPECT_EQ(port.sent.size(), before);
  EXPECT_EQ(port.readSizes.back(), 67);
}

// "Przerwij" at one moment of a 12-record upload with read-back: the step on
// the line ends first, nothing more goes out, and the text says what the
// controller holds.
struct CancelCase {
  const char* name;
  int recordsSentBefore;  // pressed once this many records went out (-1: with the header on the line)
  bool verifying;         // pressed once this many records were read back instead
  int silentFrom;         // the controller answers no record from this index on (-1: it answers all)
  int recordsSent;        // records that went out in all
  int readBack;           // records read back in all
  bool holdsProgram;      // the controller holds (and confirmed) the whole program
  const char* told;
};

class CancelTest : public TransferFixture, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTest, StopsBetweenStepsAndSaysWhatTheControllerHolds) {
  const CancelCase& c = GetParam();
  const auto src = MakeSource(12);
  const auto before = HeldProgram(vc);
  port.rewrite = [&c](const Request& r, const Message& m) -> std::optional<Message> {
    const bool record = r.code() == kUp && r.bytes[1] == 1;
    // Records from silentFrom on get no reply at all, so they are sent but never confirmed.
    if (c.silentFrom >= 0 && record && ReadU16(&r.bytes[2]) >= c.silentFrom) return std::nullopt;
    return m;
  };
  ASSERT_EQ(transfer.StartUpload(src, {}), TransferOutcome::Running);
  // The test presses once the chosen number of upload or download record requests has gone out, or
  // at once when recordsSentBefore is -1.
  const auto pressNow = [&] {
    if (c.recordsSentBefore < 0) return true;
    if (c.verifying) return port.CountSent(kDown, 1) == c.recordsSentBefore;
    return port.CountSent(kUp, 1) == c.recordsSentBefore;
  };
  // At most 5 s of virtual time, in 1 ms steps.
  for (int t = 0; t < 5000 && !pressNow(); ++t) clock.advance(1);
  ASSERT_TRUE(pressNow());
  transfer.RequestCancel();
  EXPECT_TRUE(transfer.running());  // the step on the line is let finish
  RunToEnd();
  const auto sent = port.sent.size();
  clock.advance(3000);
  EXPECT_EQ(port.sent.size(), sent);  // nothing after the end, not even a repeat
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Cancelled);
  EXPECT_EQ(finished, 1);
  // In the silent case six records go out but only five are confirmed, and the text reports those
  // five as written.
  EXPECT_EQ(port.CountSent(kUp, 1), c.recordsSent);
  EXPECT_EQ(port.CountSent(kDown, 1), c.readBack);
  EXPECT_EQ(transfer.errorText(), c.told);
  EXPECT_EQ(transfer.resultText(), c.told);
  EXPECT_EQ(Lines(transfer).back(), c.told);
  EXPECT_TRUE(transfer.controlsEnabled());
  EXPECT_EQ(port.readSizes.back(), 67);
  if (c.holdsProgram) {
    EXPECT_EQ(HeldProgram(vc), src.records);
    EXPECT_EQ(vc.programChecksum(), src.checksum);
  } else {
    EXPECT_EQ(HeldProgram(vc), before);
  }
}

// Each case is named by its name field, so a failure names the moment of the press.
INSTANTIATE_TEST_SUITE_P(
    Moments, CancelTest,
    ::testing::Values(CancelCase{"BeforeTheFirstRecord", -1, false, -1, 0, 0, false,
                                 "Przerwano: 0 z 12 rekordów zapisanych; program w sterowniku jest niekompletny."},
                      CancelCase{"MidSend", 6, false, -1, 6, 0, false,
                                 "Przerwano: 6 z 12 rekordów zapisanych; program w sterowniku jest niekompletny."},
                      CancelCase{"MidSendWithTheControllerSilent", 6, false, 5, 6, 0, false,
                                 "Przerwano: 5 z 12 rekordów zapisanych; program w sterowniku jest niekompletny."},
                      CancelCase{
                          "DuringReadBack", 4, true, -1, 12, 4, true,
                          "Przerwano sprawdzanie po 4 z 12 rekordach; program (12 rekordów) jest zapisany, sterownik "
                          "potwierdził sumę kontrolną."}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

// Each reply takes 20 ms. Sending and reading back share one bar, so the bar is at 50% when the
// read-back starts. The time left is the records still to check divided by the rate: for example,
// at 20 records/s, 40 records left is 2 s.
TEST_F(UploadTest, OneBarAcrossSendAndReadBackWithPaceAndTimeLeft) {
  const auto src = MakeSource(40);
  port.replyDelayUs = 20'000;
  std::vector<int> seen;
  transfer.onProgress = [&] { seen.push_back(transfer.progress()); };
  ASSERT_EQ(transfer.StartUpload(src, {}), TransferOutcome::Running);
  // Halfway through the whole transfer once the last record was sent.
  for (int t = 0; t < 5000 && transfer.step() != TransferStep::VerifyStart; ++t) clock.advance(1);
  EXPECT_EQ(transfer.progress(), 50);
  // The pace is the records handled over the time since the start, and the
  // time left the records still to handle at that pace.
  const double rate = transfer.recordsPerSecond();
  EXPECT_NEAR(rate, 40.0 / (double(clock.nowMs()) / 1000.0), 0.5);
  // The seconds are rounded to the nearest whole second by adding 0.5 before truncating.
  EXPECT_EQ(transfer.secondsLeft(), int(40.0 / rate + 0.5));
  RunToEnd();
  ASSERT_EQ(transfer.outcome(), TransferOutcome::Succeeded);
  EXPECT_EQ(transfer.progress(), 100);
  EXPECT_EQ(transfer.secondsLeft(), 0);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));  // never back to zero for the read-back
  EXPECT_EQ(
      transfer.resultText(), "Program wysłany i sprawdzony: 40 rekordów, suma kontrolna 0x" + [&] {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", unsigned(src.checksum));
        return std::string(hex);
      }());
}

// After a 12-record upload, a download is cancelled once 3 record requests are out. The third is
// let finish, no fourth is asked for, and no result is kept.
TEST_F(UploadTest, CancelledDownloadReadsNoFurtherRecordAndLeavesNoResult) {
  UploadOptions o;
  o.verify = false;
  ASSERT_EQ(transfer.StartUpload(MakeSource(12), o), TransferOutcome::Running);
  RunToEnd();
  ASSERT_EQ(transfer.outcome(), TransferOutcome::Succeeded);
  transfer.StartDownload();
  for (int t = 0; t < 5000 && port.CountSent(kDown, 1) < 3; ++t) clock.advance(1);
  ASSERT_EQ(port.CountSent(kDown, 1), 3);
  transfer.RequestCancel();
  RunToEnd();
  clock.advance(2000);
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Cancelled);
  EXPECT_EQ(port.CountSent(kDown, 1), 3);
  EXPECT_FALSE(transfer.downloadResult());
  EXPECT_EQ(transfer.errorText(), "Przerwano pobieranie po 3 z 12 rekordach; program w sterowniku bez zmian.");
  // A cancelled download leaves the result text empty. Only errorText describes it.
  EXPECT_EQ(transfer.resultText(), "");  // a download reports in its own box
}

// The language is global. The test sets Polish again at the end so that later tests see the texts
// they expect.
TEST(TransferTextsTest, ResultsAndCancelsInEnglish) {
  SetCurrentLanguage(Language::English);
  EXPECT_EQ(transfer_texts::UploadResultText(12, 0x0A1B, true),
            "Program sent and verified: 12 records, checksum 0x0A1B");
  EXPECT_EQ(transfer_texts::UploadResultText(12, 0x0A1B, false),
            "Program sent: 12 records, checksum 0x0A1B confirmed (not read back)");
  EXPECT_EQ(transfer_texts::UploadCancelledText(5, 12),
            "Cancelled: 5 of 12 records written; the controller's program is incomplete.");
  EXPECT_EQ(transfer_texts::VerifyCancelledText(4, 12),
            "Verification cancelled after 4 of 12 records; the program (12 records) is written and its checksum "
            "confirmed by the controller.");
  EXPECT_EQ(transfer_texts::DownloadCancelledText(3, 12),
            "Download cancelled after 3 of 12 records; the controller's program is unchanged.");
  SetCurrentLanguage(Language::Polish);
  EXPECT_EQ(transfer_texts::UploadResultText(12, 0x0A1B, false),
            "Program wysłany: 12 rekordów, suma kontrolna 0x0A1B potwierdzona (bez sprawdzenia odczytem)");
  // With zero counts the numbers are left out of the text.
  EXPECT_EQ(transfer_texts::DownloadCancelledText(0, 0), "Przerwano pobieranie; program w sterowniku bez zmian.");
}

// The arguments are percent, records per second and seconds left. -1 seconds gives only the
// percent. 111.6 rounds to 112, and 68 seconds is shown as minutes and seconds, 1:08.
TEST(ProgressTextTest, PercentThenPaceAndTimeLeftOnceKnown) {
  EXPECT_EQ(transfer_texts::ProgressText(3, 0, -1), "3%");
  EXPECT_EQ(transfer_texts::ProgressText(45, 111.6, 68), "45% · 112 rekordów/s · zostało 1:08");
  SetCurrentLanguage(Language::English);
  EXPECT_EQ(transfer_texts::ProgressText(45, 111.6, 68), "45% · 112 records/s · 1:08 left");
  SetCurrentLanguage(Language::Polish);
}

}  // namespace
}  // namespace ktr
