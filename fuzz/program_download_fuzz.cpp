// Arbitrary replies to a program download and to the read-back after an
// upload. The first byte chooses the transfer; then each step of the input is
// an operation byte and its data:
//   0: a raw message (a length byte, then that many bytes),
//   1: a header reply with the count and checksum of the next four bytes,
//   2: a record reply for the record in flight with the next 16 bytes,
//   3: the next byte times 16 record replies in a row, each for the record
//      then in flight, with the last record's bytes (a long program cheaply),
// with some time passing after each (past the step's time-out when bit 6 of
// the operation is set). Whatever the header counts and the records hold,
// nothing is written outside the 32004-byte block, and a download counts as
// done only with a count the block can hold and records that add up to the
// checksum.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "transfer/block_file.h"
#include "transfer/program_transfer.h"
#include "util/fake_clock.h"
#include "util/le_bytes.h"

namespace {

constexpr std::uint8_t kDownloadCode = 200;

// Remembers which record the transfer asked for last.
class QuietPort : public ktr::TransferPort {
 public:
  void SendStep(const ktr::Request& r) override {
    if (r.length >= 4 && r.bytes[0] == kDownloadCode && r.bytes[1] == 1) asked = ktr::ReadU16(&r.bytes[2]);
  }
  void SetReadSize(int) override {}
  bool LinkUp() const override { return true; }
  float FirmwareVersion() const override { return 3.27f; }
  std::uint16_t asked = 0;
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

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Up to n bytes (fewer at the end of the input).
  std::vector<std::uint8_t> bytes(std::size_t n) {
    const std::size_t k = std::min(n, size_ - std::min(at_, size_));
    std::vector<std::uint8_t> out(data_ + at_, data_ + at_ + k);
    at_ += k;
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  if (in.empty()) return 0;
  ktr::FakeClock clock;
  QuietPort port;
  ktr::ProgramTransfer transfer(port, clock);
  const std::uint8_t first = in.byte();
  const bool download = (first & 1) == 0;
  if (download) {
    transfer.StartDownload();
  } else {
    // Taken as confirmed at once: the read-back starts with the next reply.
    transfer.StartUpload(Source(first), {});
    const std::uint8_t done[] = {188, 0xFF, 0xFF};
    transfer.TransferReply(done, sizeof done);
  }

  std::array<std::uint8_t, ktr::kTransferRecordSize> record{};
  auto reply = [&](const std::vector<std::uint8_t>& m) { transfer.TransferReply(m.data(), m.size()); };
  auto recordReply = [&] {
    std::vector<std::uint8_t> m{kDownloadCode, 0, 0};
    ktr::WriteU16(&m[1], port.asked);
    m.insert(m.end(), record.begin(), record.end());
    reply(m);
  };
  while (!in.empty() && transfer.running()) {
    const std::uint8_t op = in.byte();
    switch (op % 4) {
      case 0:
        reply(in.bytes(in.byte()));
        break;
      case 1: {
        std::vector<std::uint8_t> m{kDownloadCode, 0xFF, 0xFF};
        const auto tail = in.bytes(4);
        m.insert(m.end(), tail.begin(), tail.end());
        reply(m);
        break;
      }
      case 2: {
        const auto bytes = in.bytes(record.size());
        std::copy(bytes.begin(), bytes.end(), record.begin());
        recordReply();
        break;
      }
      default: {
        const int n = 16 * in.byte();
        for (int k = 0; k < n && transfer.running(); ++k) recordReply();
        break;
      }
    }
    clock.advance((op & 0x40) ? 110 : 5);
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
