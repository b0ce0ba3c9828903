// Download into the 32004-byte block, checked against the controller's own
// checksum, and the block files of the program page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "protocol/requests_program.h"
#include "transfer/block_file.h"
#include "transfer/transfer_fixture.h"
#include "util/le_bytes.h"

namespace ktr {
namespace {

using test::MakeSource;
using Message = VirtualController::Message;
// Code of the download requests. The rewrite lambdas read r.bytes[1] as the step, with 0 for the
// header and 1 for a record (whose index follows as a u16), and CountSent's second argument
// selects the same step.
constexpr std::uint8_t kDown = 200;

class DownloadTest : public test::TransferFixture {
 protected:
  // Puts src into the controller with a plain upload.
  void Hold(const UploadSource& src) {
    UploadOptions o;
    o.verify = false;
    transfer.StartUpload(src, o);
    RunToEnd();
    ASSERT_EQ(transfer.outcome(), TransferOutcome::Succeeded);
    // Clearing the record leaves only download traffic for the counts that follow.
    port.sent.clear();
  }
};

// Block layout: 16-byte records from offset 0, zeros up to 32000, then the u16 record count at
// 32000 and the u16 checksum at 32002. Three records fill bytes 0 to 47.
TEST_F(DownloadTest, ThreeRecordsFillTheBlockAndTheRestStaysZero) {
  const auto src = MakeSource(3);
  Hold(src);
  transfer.StartDownload();
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Succeeded);
  EXPECT_TRUE(transfer.downloadResult());
  EXPECT_EQ(transfer.downloadCount(), 3);
  EXPECT_EQ(transfer.downloadChecksum(), src.checksum);
  const auto& b = transfer.block();
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(
        std::equal(src.records[std::size_t(i)].begin(), src.records[std::size_t(i)].end(), &b[std::size_t(i) * 16]));
  EXPECT_TRUE(std::all_of(b.begin() + 48, b.begin() + 32000, [](std::uint8_t x) { return x == 0; }));
  EXPECT_EQ(ReadU16(&b[32000]), 3);
  EXPECT_EQ(ReadU16(&b[32002]), src.checksum);
  const auto& log = transfer.log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(ProgramTransfer::LineText(log[0]), ">> Pobieranie rozpoczęte");
  EXPECT_EQ(ProgramTransfer::LineText(log[1]), "3/3...OK");
  EXPECT_EQ(ProgramTransfer::LineText(log[2]), "==== Pobieranie zakonczone ====");
  // After a download the transfer returns to upload mode.
  EXPECT_EQ(transfer.mode(), TransferMode::Upload);
  // Record replies are 23 bytes on the line.
  EXPECT_NE(std::find(port.readSizes.begin(), port.readSizes.end(), 23), port.readSizes.end());
  // The long read size of 67 is restored once the download ends.
  EXPECT_EQ(port.readSizes.back(), 67);
}

// With no program uploaded first, the header alone ends the download. No record request goes out
// and nothing is offered for saving.
TEST_F(DownloadTest, EmptyControllerIsSaidAndNothingOffered) {
  transfer.StartDownload();
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::NoProgramInDevice);
  EXPECT_FALSE(transfer.downloadResult());
  EXPECT_EQ(ProgramTransfer::LineText(transfer.log()[0]), ">> Brak programu w pamięci sterownika");
  EXPECT_EQ(port.CountSent(kDown, 1), 0);
}

// Byte 10 of the reply to record 4 lies inside the record bytes, which start at offset 3. Flipping
// its low bit makes the records no longer add up to the checksum the controller reported, so the
// download fails as corrupt.
TEST_F(DownloadTest, RecordThatDoesNotAddUpToTheChecksumIsAnError) {
  Hold(MakeSource(6));
  port.rewrite = [](const Request& r, const Message& m) -> std::optional<Message> {
    Message out = m;
    // Only the record reply for index 4 is changed. Every other reply passes through unchanged.
    if (r.bytes[1] == 1 && ReadU16(&r.bytes[2]) == 4) out[10] ^= 1;
    return out;
  };
  transfer.StartDownload();
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::DownloadCorrupt);
  EXPECT_FALSE(transfer.downloadResult());
  EXPECT_EQ(transfer.errorText(), "Błąd: pobrane rekordy nie zgadzają się z sumą kontrolną zgłoszoną przez sterownik.");
}

// The first two replies to record 2 claim index 3. Each is rejected and record 2 is asked again.
// The third reply is taken, so 5 records cost 7 requests and the block still matches the source.
TEST_F(DownloadTest, ReplyForAnotherIndexIsRepeatedNotTaken) {
  const auto src = MakeSource(5);
  Hold(src);
  int wrong = 0;
  port.rewrite = [&wrong](const Request& r, const Message& m) -> std::optional<Message> {
    Message out = m;
    // wrong++ < 2 is true for the first two replies only. Bytes 1 and 2 of the reply hold the
    // index it answers.
    if (r.bytes[1] == 1 && ReadU16(&r.bytes[2]) == 2 && wrong++ < 2) WriteU16(&out[1], 3);
    return out;
  };
  transfer.StartDownload();
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Succeeded);
  EXPECT_EQ(port.CountSent(kDown, 1), 7);  // record 2 asked three times
  EXPECT_TRUE(std::equal(src.records[2].begin(), src.records[2].end(), &transfer.block()[32]));
  EXPECT_EQ(BlockRecordsChecksum(transfer.block()), src.checksum);
}

// Every record reply names the next index, so record 0 is never accepted. The transfer stops after
// 11 requests, the first plus ten repeats, with a communication error.
TEST_F(DownloadTest, ControllerAnsweringAnotherIndexForeverEndsInTheCommunicationError) {
  Hold(MakeSource(5));
  port.rewrite = [](const Request& r, const Message& m) -> std::optional<Message> {
    Message out = m;
    if (r.bytes[1] == 1) WriteU16(&out[1], std::uint16_t(ReadU16(&r.bytes[2]) + 1));
    return out;
  };
  transfer.StartDownload();
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::CommunicationError);
  EXPECT_EQ(port.CountSent(kDown, 1), 11);
  EXPECT_FALSE(transfer.downloadResult());
}

// A header that counts more records than the 32004-byte block holds is
// refused before any record is asked for: the block stays empty, nothing is
// offered for saving, and the user is told why.
class HostileCountTest : public DownloadTest, public ::testing::WithParamInterface<std::uint16_t> {};

// Bytes 3 and 4 of the header reply carry the record count. Anything above 2000 (32000 bytes / 16)
// cannot fit. The whole block stays zero, including the count and checksum fields.
TEST_P(HostileCountTest, CountBeyondTheBlockIsRefusedBeforeAnyRecord) {
  Hold(MakeSource(3));
  const std::uint16_t count = GetParam();
  port.rewrite = [count](const Request& r, const Message& m) -> std::optional<Message> {
    Message out = m;
    if (r.bytes[1] == 0) WriteU16(&out[3], count);
    return out;
  };
  transfer.StartDownload();
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::DownloadCorrupt);
  EXPECT_FALSE(transfer.downloadResult());
  EXPECT_EQ(transfer.errorText(), "Błąd: sterownik zgłasza niepoprawną liczbę rekordów.");
  EXPECT_EQ(port.CountSent(kDown, 1), 0);
  const auto& b = transfer.block();
  EXPECT_TRUE(std::all_of(b.begin(), b.end(), [](std::uint8_t x) { return x == 0; }));
}

// The counts run from just past the 2000-record limit up to the largest u16 value.
INSTANTIATE_TEST_SUITE_P(Counts, HostileCountTest, ::testing::Values(2001, 2002, 4000, 32768, 65534, 65535));

// The largest program there is, 2000 records, comes down whole.
TEST_F(DownloadTest, FullProgramOf2000RecordsFillsTheBlock) {
  const auto src = MakeSource(2000);
  Hold(src);
  transfer.StartDownload();
  // A larger run budget than the default, since 2000 record round trips take far longer.
  RunToEnd(600000);
  ASSERT_EQ(transfer.outcome(), TransferOutcome::Succeeded) << transfer.errorText();
  EXPECT_EQ(transfer.downloadCount(), 2000);
  EXPECT_EQ(port.CountSent(kDown, 1), 2000);
  EXPECT_EQ(ReadU16(&transfer.block()[32000]), 2000);
  EXPECT_EQ(BlockRecordsChecksum(transfer.block()), src.checksum);
}

// With the link down nothing answers, so the header request is sent 11 times before the
// communication error.
TEST_F(DownloadTest, SilenceEndsInTheCommunicationError) {
  port.linkUp = false;
  transfer.StartDownload();
  RunToEnd();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::CommunicationError);
  EXPECT_EQ(port.CountSent(kDown, 0), 11);
}

class ProgramFileTest : public ::testing::Test {
 protected:
  // The seed and test name make a separate directory for each test and run. TearDown removes it
  // again.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("ktr_prog_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Writes the bytes unchanged in binary mode and returns the path as a string for the readers
  // under test.
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const auto p = (dir / name).string();
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p;
  }
};

// The compiled file begins with the 32004-byte block, and the reader takes the count and checksum
// from it. The message shows the checksum as four upper-case hex digits.
TEST_F(ProgramFileTest, CompiledFileIsUsableAndReportsCountAndChecksum) {
  ProgramImage image;
  image.instructionCount = 3;
  image.records[1].bytes[0] = 7;
  image.checksum = image.ComputeChecksum();
  const auto path = Write("p.voz", image.CompiledFileBytes());
  const auto f = ReadProgramBlockFile(path);
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->usable);
  EXPECT_EQ(f->count, 3);
  EXPECT_EQ(
      ProgramReadFromFileText(f->count, f->checksum),
      "Program odczytany z pliku (rozmiar: 3 linii, suma kontrolna: 0x" +
          [&] {
            char b[8];
            // %04X zero-pads to four digits, so 0x0A1B prints as "0A1B".
            std::snprintf(b, 8, "%04X", unsigned(image.checksum));
            return std::string(b);
          }() +
          ")");
  EXPECT_EQ(UploadSourceFromBlock(f->block).records[1][0], 7);
}

// A file shorter than 32004 bytes, or with a count of 0 or above 2000, is read but marked
// unusable, while 2000 is accepted. A missing file gives no result at all instead of an unusable
// one.
TEST_F(ProgramFileTest, ShortFileAndCountOutOfRangeAreRefused) {
  EXPECT_FALSE(ReadProgramBlockFile(Write("short.voz", std::vector<std::uint8_t>(100, 1)))->usable);
  std::vector<std::uint8_t> block(32004, 0);
  WriteU16(&block[32000], 2001);
  EXPECT_FALSE(ReadProgramBlockFile(Write("big.voz", block))->usable);
  WriteU16(&block[32000], 0);
  EXPECT_FALSE(ReadProgramBlockFile(Write("empty.voz", block))->usable);
  WriteU16(&block[32000], 2000);
  EXPECT_TRUE(ReadProgramBlockFile(Write("full.voz", block))->usable);
  EXPECT_FALSE(ReadProgramBlockFile((dir / "missing.voz").string()));
}

// Three inputs: 100 bytes, exactly one block, and the whole compiled file, which is longer.
// Reading from memory and from disk must agree. bytesRead stops at kProgramBlockSize, and only
// inputs of at least a full block are usable here.
TEST_F(ProgramFileTest, BytesInMemoryReadAsTheFileDoes) {
  ProgramImage image;
  image.instructionCount = 2;
  image.records[0].bytes[3] = 5;
  image.checksum = image.ComputeChecksum();
  const std::vector<std::uint8_t> compiled = image.CompiledFileBytes();
  const std::vector<std::uint8_t> files[] = {
      std::vector<std::uint8_t>(100, 1), {compiled.begin(), compiled.begin() + kProgramBlockSize}, compiled};
  for (const auto& bytes : files) {
    const auto fromFile = ReadProgramBlockFile(Write("any.voz", bytes));
    ASSERT_TRUE(fromFile);
    const ProgramBlockFile fromBytes =
        ParseProgramBlockFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    EXPECT_EQ(fromBytes.block, fromFile->block);
    EXPECT_EQ(fromBytes.bytesRead, std::min(bytes.size(), kProgramBlockSize));
    EXPECT_EQ(fromBytes.bytesRead, fromFile->bytesRead);
    EXPECT_EQ(fromBytes.usable, fromFile->usable);
    EXPECT_EQ(fromBytes.usable, bytes.size() >= kProgramBlockSize);
    EXPECT_EQ(fromBytes.count, fromFile->count);
  }
}

// The block's checksum field is left at 0 and the file still reads as usable, so reading checks
// the size and count but not the checksum.
TEST_F(ProgramFileTest, SavedBlockIs32004BytesAndOpensAgain) {
  ProgramBlockBytes block{};
  block[5] = 9;
  WriteU16(&block[32000], 3);
  const auto path = (dir / "saved.voz").string();
  // WriteProgramBlockFile returns nothing on success and the error text on failure, as the next
  // test shows.
  ASSERT_FALSE(WriteProgramBlockFile(path, block));
  EXPECT_EQ(std::filesystem::file_size(path), 32004u);
  const auto f = ReadProgramBlockFile(path);
  EXPECT_TRUE(f->usable);
  EXPECT_EQ(f->count, 3);
  EXPECT_EQ(f->block, block);
}

// The parent directories do not exist. The message joins a fixed prefix, the path and the system's
// error text.
TEST_F(ProgramFileTest, FileThatCannotBeCreatedIsReported) {
  ProgramBlockBytes block{};
  const std::string path = (dir / "no" / "such" / "dir.voz").string();
  EXPECT_EQ(WriteProgramBlockFile(path, block), "Nie można zapisać pliku " + path + ": No such file or directory");
}

}  // namespace
}  // namespace ktr
