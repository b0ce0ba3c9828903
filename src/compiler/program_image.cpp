#include "compiler/program_image.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "util/le_bytes.h"
#include "util/link_checksum.h"

namespace ktr {

std::array<std::uint8_t, kProgramBlockSize> ProgramImage::ProgramBlock() const {
  std::array<std::uint8_t, kProgramBlockSize> out{};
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
  const std::size_t n = std::min<std::size_t>(instructionCount, kMaxRecords);
  for (std::size_t i = 0; i < n; ++i)
    std::copy(records[i].bytes.begin(), records[i].bytes.end(), flat.begin() + std::ptrdiff_t(i * kRecordSize));
  return LinkChecksum(flat.data(), n * kRecordSize);
}

bool ProgramImage::LoadProgramBlock(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kProgramBlockSize) return false;
  for (std::size_t i = 0; i < records.size(); ++i)
    std::copy_n(bytes.begin() + std::ptrdiff_t(i * kRecordSize), kRecordSize, records[i].bytes.begin());
  instructionCount = ReadU16(&bytes[kMaxRecords * kRecordSize]);
  checksum = ReadU16(&bytes[kMaxRecords * kRecordSize + 2]);
  compiled = 1;
  return true;
}

std::string CompiledFileName(const std::string& sourcePath) {
  const std::size_t slash = sourcePath.find_last_of('/');
  const std::size_t nameLength = slash == std::string::npos ? sourcePath.size() : sourcePath.size() - slash - 1;
  if (nameLength <= 3) return sourcePath + ".voz";
  return sourcePath.substr(0, sourcePath.size() - 3) + "voz";
}

namespace {

std::string SystemReason(int error) { return std::strerror(error); }

// Writes into the file as it stands: for a device or a pipe, which a rename
// cannot replace.
std::optional<std::string> WriteInPlace(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return SystemReason(errno);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
  const int error = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written) return SystemReason(error);
  if (!closed) return SystemReason(errno);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string target = path;
  // Writing through a symbolic link replaces the file it names, not the link.
  if (fs::is_symlink(target, ec)) {
    const fs::path resolved = fs::weakly_canonical(target, ec);
    if (!ec) target = resolved.string();
  }
  const fs::file_status status = fs::status(target, ec);
  if (fs::is_directory(status)) return SystemReason(EISDIR);
  if (fs::exists(status) && !fs::is_regular_file(status)) return WriteInPlace(target, bytes);
  if (fs::exists(status)) {
    // A write-protected file stays as it is, as a direct write would leave it.
    std::FILE* probe = std::fopen(target.c_str(), "r+b");
    if (!probe) return SystemReason(errno);
    std::fclose(probe);
  }
  const std::string temp = target + ".part";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return SystemReason(errno);
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
  const int writeError = errno;
  const bool closed = std::fclose(f) == 0;
  const int closeError = errno;
  if (!written || !closed) {
    fs::remove(temp, ec);
    return SystemReason(!written ? writeError : closeError);
  }
  // The new file keeps the mode the old one had.
  if (fs::exists(status)) fs::permissions(temp, status.permissions(), ec);
  fs::rename(temp, target, ec);
  if (ec) {
    const std::string reason = ec.message();
    fs::remove(temp, ec);
    return reason;
  }
  return std::nullopt;
}

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  return !ReplaceFileAtomically(path, bytes);
}

}  // namespace ktr
