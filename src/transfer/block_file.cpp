/*
 * Reads, writes, summarises and compares the fixed-size program block: kMaxRecords records of
 * kRecordSize bytes, then the record count and the checksum at kCountAt, two bytes each. Parsing
 * copies the block and judges whether it is usable. UploadSourceFromBlock and BlockRecordsChecksum
 * both clamp the stored count to kMaxRecords before touching records.
 */
#include "transfer/block_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>

#include "util/file_io.h"
#include "util/le_bytes.h"
#include "util/link_checksum.h"

namespace ktr {

namespace {
constexpr std::size_t kCountAt = std::size_t(kMaxRecords) * kRecordSize;

// Four upper-case hex digits, zero-padded: 255 gives "00FF"; a uint16_t never needs more than
// four, so the buffer always fits.
std::string Hex4(std::uint16_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", unsigned(v));
  return buf;
}

std::string SizeText(const char* start, std::uint16_t count, std::uint16_t checksum) {
  return std::string(start) + " (rozmiar: " + std::to_string(count) + " linii, suma kontrolna: 0x" + Hex4(checksum) +
         ")";
}
}  // namespace

std::optional<ProgramBlockFile> ReadProgramBlockFile(const std::string& path) {
  const FileRead file = ReadWholeFile(path, kProgramBlockSize);
  if (!file.ok()) return std::nullopt;
  return ParseProgramBlockFile(file.bytes);
}

ProgramBlockFile ParseProgramBlockFile(std::string_view bytes) {
  ProgramBlockFile out;
  // A short input copies only what is there and leaves the rest of the zero-initialised block as
  // zeros.
  out.bytesRead = std::min(bytes.size(), kProgramBlockSize);
  std::copy_n(bytes.data(), out.bytesRead, out.block.begin());
  out.count = ReadU16(&out.block[kCountAt]);
  out.checksum = ReadU16(&out.block[kCountAt + 2]);
  // The stored checksum is read but not checked here. Usable depends only on a full read and a
  // count in range, so a count of 0 is not usable.
  out.usable = out.bytesRead == kProgramBlockSize && out.count >= 1 && out.count <= kMaxRecords;
  return out;
}

std::string ProgramReadFromFileText(std::uint16_t count, std::uint16_t checksum) {
  return SizeText("Program odczytany z pliku", count, checksum);
}

std::string ProgramReadFromDeviceText(std::uint16_t count, std::uint16_t checksum) {
  return SizeText("Program odczytany ze sterownika", count, checksum);
}

std::optional<std::string> WriteProgramBlockFile(const std::string& path, const ProgramBlockBytes& block) {
  return WriteFileAtomically(path, std::span<const std::uint8_t>(block.data(), block.size()));
}

UploadSource UploadSourceFromBlock(const ProgramBlockBytes& block) {
  UploadSource s;
  s.compiled = true;
  // Clamping keeps the record copies inside the block when the stored count is larger than
  // kMaxRecords.
  s.count = std::min<std::uint16_t>(ReadU16(&block[kCountAt]), kMaxRecords);
  s.checksum = ReadU16(&block[kCountAt + 2]);
  s.records.resize(s.count);
  for (std::size_t i = 0; i < s.count; ++i) std::memcpy(s.records[i].data(), &block[i * kRecordSize], kRecordSize);
  return s;
}

std::uint16_t BlockRecordsChecksum(const ProgramBlockBytes& block) {
  const std::size_t n = std::min<std::size_t>(ReadU16(&block[kCountAt]), kMaxRecords);
  // Sums whole records only: a stored count of 3 covers 3 * kRecordSize bytes from the start.
  return LinkChecksum(block.data(), n * kRecordSize);
}

std::string CompareWithEditorText(const ProgramBlockBytes& block, std::uint16_t count, const UploadSource* editor) {
  const bool pl = CurrentLanguage() == Language::Polish;
  // A missing or uncompiled editor program, or one with fewer records than its count, gets the
  // same message.
  if (!editor || !editor->compiled || editor->records.size() < editor->count)
    return pl ? "Edytor nie ma skompilowanego programu do porównania."
              : "The editor has no compiled program to compare with.";
  if (count != editor->count)
    return pl ? "Program w sterowniku różni się od skompilowanego programu edytora (" + std::to_string(count) +
                    " rekordów zamiast " + std::to_string(editor->count) + ")."
              : "The controller's program differs from the editor's compiled program (" + std::to_string(count) +
                    " records instead of " + std::to_string(editor->count) + ").";
  // Records are compared from index 0, and only the first mismatch is reported, by its 0-based
  // index; count is the caller's, not the block's stored one.
  for (std::size_t i = 0; i < count; ++i) {
    if (std::memcmp(&block[i * kRecordSize], editor->records[i].data(), kRecordSize) == 0) continue;
    return pl ? "Program w sterowniku różni się od skompilowanego programu edytora (pierwsza różnica w rekordzie " +
                    std::to_string(i) + ")."
              : "The controller's program differs from the editor's compiled program (first difference in record " +
                    std::to_string(i) + ").";
  }
  return pl ? "Program w sterowniku jest taki sam jak skompilowany program edytora."
            : "The controller's program is the same as the editor's compiled program.";
}

}  // namespace ktr
