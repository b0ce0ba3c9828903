// A program file from arbitrary bytes, as the program page, `ktr upload` and
// ktr-sim --program open one. Checked:
// - the block reader keeps exactly the first 32004 bytes (zeros after a short
//   file) and calls the file usable only whole with a count of 1..2000;
// - the compiled-file reader and the simulator's reader take the same
//   records, count and checksum from it, and the positions only from a whole
//   compiled file, never more than 227;
// - the upload source is the file's first count records (at most 2000), and
//   the records' checksum is theirs;
// - the block written to a file reads back the same;
// - the comparison with the editor's program finds the same program the same,
//   names the one record that differs and tells another count, whatever
//   count the file gives;
// - an upload of a usable file to the virtual controller succeeds exactly when
//   its records add up to the file's checksum, and only then does the
//   controller hold the program.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "scratch_folder.h"
#include "sim/virtual_controller.h"
#include "support/sim_transfer_port.h"
#include "transfer/block_file.h"
#include "transfer/program_source.h"
#include "util/fake_clock.h"
#include "util/le_bytes.h"
#include "util/link_checksum.h"

namespace {

using namespace ktr;

constexpr std::size_t kCountAt = kProgramBlockSize - 4;

void Check(bool ok) {
  if (!ok) std::abort();
}

std::vector<std::uint8_t> Flat(const std::vector<InstructionBytes>& records) {
  std::vector<std::uint8_t> out;
  for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
  return out;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void CheckComparison(const ProgramBlockBytes& block, std::uint16_t fileCount, const UploadSource& source) {
  const std::string same = CompareWithEditorText(block, source.count, &source);
  Check(Contains(same, "jest taki sam"));
  Check(Contains(CompareWithEditorText(block, source.count, nullptr), "nie ma skompilowanego"));
  // The count as the file gives it, also one beyond what a block holds.
  if (fileCount != source.count)
    Check(Contains(CompareWithEditorText(block, fileCount, &source), std::to_string(fileCount) + " rekordów zamiast"));
  if (source.count == 0) return;
  // One record of the editor's program differs: that record is named.
  UploadSource edited = source;
  const std::size_t k = ReadU16(&block[kCountAt + 2]) % source.count;
  edited.records[k][k % kTransferRecordSize] ^= 0x5A;
  Check(Contains(CompareWithEditorText(block, source.count, &edited), "rekordzie " + std::to_string(k) + ")"));
  // A download of another length is another program, whatever its records.
  edited = source;
  edited.count = std::uint16_t(source.count - 1);
  Check(Contains(CompareWithEditorText(block, source.count, &edited),
                 "(" + std::to_string(source.count) + " rekordów zamiast " + std::to_string(edited.count) + ")"));
}

void CheckUpload(const UploadSource& source, std::uint16_t recordsChecksum) {
  FakeClock clock;
  VirtualController vc(clock, clock);
  test::SimTransferPort port(clock, vc);
  port.replyDelayUs = 500;
  ProgramTransfer transfer(port, clock, &clock);
  port.target = &transfer;
  transfer.timeText = [] { return std::string("0:0:0"); };
  UploadOptions options;
  options.verify = true;
  Check(transfer.StartUpload(source, options) == TransferOutcome::Running);
  for (int ms = 0; ms < 600000 && transfer.running(); ++ms) clock.advance(1);
  if (recordsChecksum == source.checksum) {
    Check(transfer.outcome() == TransferOutcome::Succeeded);
    Check(vc.programCount() == source.count && vc.programChecksum() == source.checksum);
  } else {
    Check(transfer.outcome() == TransferOutcome::ChecksumRefused);
    Check(vc.programCount() == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const ProgramBlockFile file = ParseProgramBlockFile(bytes);
  const std::size_t kept = std::min(size, kProgramBlockSize);
  Check(file.bytesRead == kept);
  Check(std::equal(data, data + kept, file.block.begin()));
  Check(std::all_of(file.block.begin() + std::ptrdiff_t(kept), file.block.end(), [](auto b) { return b == 0; }));
  Check(file.count == ReadU16(&file.block[kCountAt]) && file.checksum == ReadU16(&file.block[kCountAt + 2]));
  Check(file.usable == (kept == kProgramBlockSize && file.count >= 1 && file.count <= kMaxRecords));

  const UploadSource source = UploadSourceFromBlock(file.block);
  Check(source.compiled && source.checksum == file.checksum);
  Check(source.count == std::min<std::uint16_t>(file.count, kMaxRecords) && source.records.size() == source.count);
  const std::vector<std::uint8_t> records = Flat(source.records);
  Check(std::equal(records.begin(), records.end(), file.block.begin()));
  const std::uint16_t recordsChecksum = LinkChecksum(records.data(), records.size());
  Check(BlockRecordsChecksum(file.block) == recordsChecksum);

  const CompiledFile compiled = ParseCompiledFile(bytes);
  Check(compiled.block == file.block && compiled.count == file.count && compiled.usable == file.usable);
  Check(compiled.source.count == source.count && compiled.source.records == source.records);
  Check(compiled.source.checksum == source.checksum);
  if (size >= kCompiledFileSize) {
    const std::uint8_t* positions = data + kProgramBlockSize;
    const std::size_t count = std::min<std::size_t>(ReadU16(positions + kPositionBlockBytes - 4), 227);
    Check(compiled.source.positionCount == count && compiled.source.positions.size() == count);
    Check(compiled.source.positionChecksum == ReadU16(positions + kPositionBlockBytes - 2));
    for (std::size_t i = 0; i < count; ++i)
      Check(std::equal(compiled.source.positions[i].begin(), compiled.source.positions[i].end(),
                       positions + i * kTransferPositionSize));
    Check(compiled.hasPositions == (count > 0));
  } else {
    Check(compiled.source.positionCount == 0 && compiled.source.positions.empty() && !compiled.hasPositions);
  }

  VirtualControllerOptions sim;
  const bool simTook = LoadStoredProgram(std::vector<std::uint8_t>(data, data + size), sim);
  Check(simTook == (size >= kProgramBlockSize));
  if (simTook) Check(sim.storedProgram == records && sim.storedChecksum == file.checksum);

  const std::string path = fuzz::ScratchFolder() + "/program.voz";
  Check(!WriteProgramBlockFile(path, file.block).has_value());
  const auto again = ReadProgramBlockFile(path);
  Check(again && again->block == file.block && again->bytesRead == kProgramBlockSize);
  Check(again->count == file.count && again->checksum == file.checksum);
  Check(again->usable == (file.count >= 1 && file.count <= kMaxRecords));

  CheckComparison(file.block, file.count, source);
  if (file.usable) CheckUpload(source, recordsChecksum);
  return 0;
}
