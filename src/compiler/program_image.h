#pragma once
// The result of compiling: the instruction records with count and checksum,
// the compiled flag, summary figures and the position block, and the bytes
// of the compiled file (*.voz) that holds the records and the position block.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "compiler/instruction_record.h"

namespace ktr {

inline constexpr int kMaxRecords = 2000;
// Records, then u16 count and u16 checksum.
inline constexpr std::size_t kProgramBlockSize = kMaxRecords * kRecordSize + 4;  // 32004
// 227 position records of 18 bytes, then u16 count and u16 checksum.
inline constexpr std::size_t kPositionBlockBytes = 4090;
inline constexpr std::size_t kPositionCountAt = 4086;
inline constexpr std::size_t kCompiledFileSize = kProgramBlockSize + kPositionBlockBytes;  // 36094

struct ProgramImage {
  std::array<InstructionRecord, kMaxRecords> records{};
  std::uint16_t instructionCount = 0;
  std::uint16_t checksum = 0;
  std::uint8_t compiled = 0;
  // Copies taken at the end of a successful compile.
  std::uint16_t summaryInstructions = 0;
  std::uint16_t summaryVariables = 0;
  std::uint16_t summaryLabels = 0;
  std::uint16_t summaryPositions = 0;
  std::array<std::uint8_t, kPositionBlockBytes> positionBlock{};

  // Records, count and checksum as the file and the upload carry them.
  std::array<std::uint8_t, kProgramBlockSize> ProgramBlock() const;
  // The whole compiled file.
  std::vector<std::uint8_t> CompiledFileBytes() const;
  std::uint16_t PositionCount() const;
  // Checksum over the first instructionCount records.
  std::uint16_t ComputeChecksum() const;
  // Takes records, count and checksum from the start of a compiled file and
  // marks the image compiled; false (nothing changed) when bytes is too short.
  bool LoadProgramBlock(std::span<const std::uint8_t> bytes);
};

// The compiled file beside a source: its last three characters replaced by
// "voz" ("PROG1.prg" -> "PROG1.voz"). A file name of three characters or
// fewer gets ".voz" appended instead, so the result stays beside the source.
std::string CompiledFileName(const std::string& sourcePath);

// Takes the compiled file's bytes after a successful run and stores them;
// returns nullopt when they were stored, else the error text (naming the
// file) that closes the run in place of the success line. The compiler itself
// never writes a file: the program that runs it decides where the bytes go.
using CompiledFileWriter = std::function<std::optional<std::string>(std::span<const std::uint8_t> bytes)>;

}  // namespace ktr
