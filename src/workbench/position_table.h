#pragma once
// Named target positions of motion programs: the table the user edits, the
// checks of one row, the 4090-byte block the compiler puts into the program
// image, and the semicolon-separated position file.
//
// The table keeps its cells as text (UTF-8), exactly as typed or loaded;
// numbers are taken from the text only when a row is checked.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/record_sizes.h"

namespace ktr {

inline constexpr int kMaxPositions = 227;
// 227 records, then the u16 count and the u16 checksum.
inline constexpr std::size_t kPositionBlockSize = kMaxPositions * kPositionRecordSize + 4;  // 4090
inline constexpr std::size_t kPositionCountOffset = kMaxPositions * kPositionRecordSize;    // 4086
inline constexpr std::size_t kPositionChecksumOffset = kPositionCountOffset + 2;            // 4088

// The byte-exact block as the program image and the compiled file hold it.
using PositionBlock = std::array<std::uint8_t, kPositionBlockSize>;

// The text cells of one position: name and the four coordinates
// (M1/X, M2/Y, M3/Vel/R, M4/A). A coordinate "x" or "X" is not used.
struct PositionRow {
  std::string name;
  std::array<std::string, 4> coords;
  bool operator==(const PositionRow&) const = default;
};

// One row as checked.
struct PositionEntry {
  std::string name;
  int index = 0;                  // the position number the program and controller use
  std::array<float, 4> coords{};  // 0.0 where a coordinate is not used
  std::uint8_t used = 0;          // bit k set: coordinate k+1 is used
};

// The 18-byte encoded form of one position.
struct PositionRecord {
  std::uint8_t used = 0;
  std::array<float, 4> coords{};

  static PositionRecord FromEntry(const PositionEntry& entry);
  // Byte 0 is always 0, byte 1 the used bits, then four little-endian f32.
  std::array<std::uint8_t, kPositionRecordSize> Encode() const;
};

// The ordered positions; position i is grid row i + 1. Holds between 1 and
// kMaxPositions rows through its own operations.
class PositionTable {
 public:
  // A new table: one position "POS0" with no coordinate used.
  PositionTable();

  int size() const { return int(rows_.size()); }
  const PositionRow& row(int index) const { return rows_.at(std::size_t(index)); }
  PositionRow& row(int index) { return rows_.at(std::size_t(index)); }
  const std::vector<PositionRow>& rows() const { return rows_; }

  // Appends "POS<n>" (n = new index + 1) with every coordinate 0 written with
  // one decimal. False, and nothing changes, when the table is full.
  bool AddPosition(char decimalSeparator = '.');
  // Removes a position and moves the later ones up. The last remaining
  // position cannot be removed; false when nothing was removed.
  bool DeletePosition(int index);
  // Keeps position 0 as it is and removes all others.
  void ClearPositions();
  // Replaces all rows; at most kMaxPositions are kept, and an empty list
  // gives the new-table content.
  void SetRows(std::vector<PositionRow> rows);

 private:
  std::vector<PositionRow> rows_;
};

// The table the command-line compiler uses: one position "POS0", every coordinate "x".
PositionTable MakeDefaultPositionTable();

// Whether a text may name a position: not empty, not a keyword, register name
// or motion word, and free of the characters forbidden in names.
bool IsValidPositionName(std::string_view name);

// Checks one row (index = position number). Coordinates are trimmed of blanks;
// a used coordinate must be a plain decimal number written with the given
// separator. nullopt when the name or any coordinate is refused.
std::optional<PositionEntry> CheckPositionRow(const PositionRow& row, int index, char decimalSeparator = '.');

struct PositionEncodeResult {
  bool ok = true;
  int badIndex = -1;  // the first refused position when !ok
};

// Writes every position's record into block in order. On the first refused
// row it stops: the records already written stay and count and checksum keep
// their old values. Records beyond the count are left as they were.
PositionEncodeResult EncodePositionBlock(const PositionTable& table, PositionBlock& block, char decimalSeparator = '.');

// The block of the default table, encoded over a zero block.
PositionBlock MakeDefaultPositionBlock();

std::uint16_t PositionBlockCount(const PositionBlock& block);
std::uint16_t PositionBlockChecksum(const PositionBlock& block);

// Index of the first position whose name equals name exactly (case-sensitive).
std::optional<int> FindPositionByName(const PositionTable& table, std::string_view name);

struct CompileOptions;
// Lets a compile take its position block and position names from table,
// which must outlive every compile run with these options.
void UsePositionTable(CompileOptions& options, const PositionTable& table);

enum class PositionFileResult {
  Ok,
  CannotOpen,   // nothing read; the table is unchanged
  CannotWrite,  // the old file, if any, is unchanged
  BadCell,      // a cell holds ";" or a line break, which the file cannot hold; nothing written
  Incomplete,   // a line lacked a field, or the file held more than kMaxPositions lines;
                // the positions before it were loaded
};

// One line per position: name and the four coordinate texts joined by ";",
// CR LF line ends, Windows-1250 text. Written by WriteFileAtomically; on
// CannotWrite, error (when given) receives the error text naming the path.
PositionFileResult SavePositionFile(const PositionTable& table, const std::string& path, std::string* error = nullptr);
std::string FormatPositionFile(const PositionTable& table);

// Reads a position file. On Incomplete the table holds the lines read before
// the bad one; a file that leaves no position gives the new-table content.
PositionFileResult LoadPositionFile(PositionTable& table, const std::string& path);
// The same over file bytes already in memory.
PositionFileResult ParsePositionFile(PositionTable& table, std::string_view bytes);

}  // namespace ktr
