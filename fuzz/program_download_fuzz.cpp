// Arbitrary replies to a program download and to the read-back after an
// upload: the input is a list of messages (a length byte, then that many
// bytes), each handed to the transfer as the controller's reply to the step in
// flight, with some time passing between them. The first byte chooses the
// transfer. Whatever the header counts and the records hold, nothing is
// written outside the 32004-byte block, and a download counts as done only
// with a count the block can hold and records that add up to the checksum.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "transfer/block_file.h"
#include "transfer/program_transfer.h"
#include "util/fake_clock.h"
#include "util/le_bytes.h"

namespace {

class QuietPort : public ktr::TransferPort {
 public:
  void SendStep(const ktr::Request&) override {}
  void SetReadSize(int) override {}
  bool LinkUp() const override { return true; }
  float FirmwareVersion() const override { return 3.27f; }
};

// A small program to read back after an upload.
ktr::UploadSource Source(std::uint8_t seed) {
  ktr::UploadSource s;
  s.compiled = true;
  s.count = std::uint16_t(1 + seed % 5);
  s.records.resize(s.count);
  for (std::size_t i = 0; i < s.count; ++i)
    for (std::size_t b = 0; b < ktr::kTransferRecordSize; ++b) s.records[i][b] = std::uint8_t(seed + i * 3 + b);
  s.checksum = std::uint16_t(seed * 257);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  ktr::FakeClock clock;
  QuietPort port;
  ktr::ProgramTransfer transfer(port, clock);
  const bool download = (data[0] & 1) == 0;
  if (download) {
    transfer.StartDownload();
  } else {
    // Taken as confirmed at once: the read-back starts with the next reply.
    transfer.StartUpload(Source(data[0]), {});
    const std::uint8_t done[] = {188, 0xFF, 0xFF};
    transfer.TransferReply(done, sizeof done);
  }

  std::size_t at = 1;
  while (at < size && transfer.running()) {
    const std::size_t length = data[at++];
    const std::size_t n = length < size - at ? length : size - at;
    transfer.TransferReply(data + at, n);
    at += n;
    // Replies usually come before the step's time-out, now and then after.
    clock.advance((length & 0x40) ? 110 : 5);
  }

  if (download && transfer.downloadResult()) {
    const auto& block = transfer.block();
    const std::uint16_t count = ktr::ReadU16(&block[ktr::kProgramBlockSize - 4]);
    if (count == 0 || count > ktr::ProgramTransfer::kMaxProgramRecords || count != transfer.downloadCount())
      std::abort();
    if (ktr::BlockRecordsChecksum(block) != transfer.downloadChecksum()) std::abort();
  }
  return 0;
}
