/*
 * Converts a ProgramImage to and from the compiled-file layout. ProgramBlock lays every record end
 * to end and then adds count and checksum. CompiledFileBytes appends the position block, and
 * LoadProgramBlock reads the program layout back. ComputeChecksum covers only the used records, so
 * its result can be compared with the stored checksum.
 */
#include "compiler/program_image.h"

#include <algorithm>

#include "util/le_bytes.h"
#include "util/link_checksum.h"

namespace ktr {

std::array<std::uint8_t, kProgramBlockSize> ProgramImage::ProgramBlock() const {
  std::array<std::uint8_t, kProgramBlockSize> out{};
  // Every one of the kMaxRecords records is copied, used or not, so the block always has its fixed
  // size.
  for (std::size_t i = 0; i < records.size(); ++i)
    std::copy(records[i].bytes.begin(), records[i].bytes.end(), out.begin() + std::ptrdiff_t(i * kRecordSize));
  WriteU16(&out[kMaxRecords * kRecordSize], instructionCount);
  WriteU16(&out[kMaxRecords * kRecordSize + 2], checksum);
  return out;
}

std::vector<std::uint8_t> ProgramImage::CompiledFileBytes() const {
  const auto program = ProgramBlock();
  std::vector<std::uint8_t> out(kCompiledFileSize);
  std::copy(program.begin(), program.end(), out.begin());
  std::copy(positionBlock.begin(), positionBlock.end(), out.begin() + std::ptrdiff_t(kProgramBlockSize));
  return out;
}

std::uint16_t ProgramImage::PositionCount() const { return ReadU16(&positionBlock[kPositionCountAt]); }

std::uint16_t ProgramImage::ComputeChecksum() const {
  // The records are contiguous 16-byte arrays; checksum them one after another.
  std::array<std::uint8_t, kMaxRecords * kRecordSize> flat{};
  // The count is clamped, so a larger count loaded from a file cannot index past records.
  const std::size_t n = std::min<std::size_t>(instructionCount, kMaxRecords);
  for (std::size_t i = 0; i < n; ++i)
    std::copy(records[i].bytes.begin(), records[i].bytes.end(), flat.begin() + std::ptrdiff_t(i * kRecordSize));
  return LinkChecksum(flat.data(), n * kRecordSize);
}

bool ProgramImage::LoadProgramBlock(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kProgramBlockSize) return false;
  // The loaded checksum is taken as it is; it is not compared with ComputeChecksum here.
  for (std::size_t i = 0; i < records.size(); ++i)
    std::copy_n(bytes.begin() + std::ptrdiff_t(i * kRecordSize), kRecordSize, records[i].bytes.begin());
  instructionCount = ReadU16(&bytes[kMaxRecords * kRecordSize]);
  checksum = ReadU16(&bytes[kMaxRecords * kRecordSize + 2]);
  compiled = 1;
  return true;
}

std::string CompiledFileName(const std::string& sourcePath) {
  const std::size_t slash = sourcePath.find_last_of('/');
  // Only "/" counts as a separator. Example: "dir/AB" has a name of length 2 and becomes
  // "dir/AB.voz", while "dir/PROG1.prg" becomes "dir/PROG1.voz".
  const std::size_t nameLength = slash == std::string::npos ? sourcePath.size() : sourcePath.size() - slash - 1;
  if (nameLength <= 3) return sourcePath + ".voz";
  return sourcePath.substr(0, sourcePath.size() - 3) + "voz";
}

}  // namespace ktr
