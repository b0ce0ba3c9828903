/*
 * Keeps the editor's table of named positions as text rows, checks and encodes them into the
 * controller's position block, and reads and writes them as a semicolon-separated file. Each row
 * holds a name and four coordinate cells, where "x" marks an unused axis. CheckPositionRow turns a
 * row into a PositionEntry, PositionRecord encodes it as a used mask and four floats, and
 * EncodePositionBlock writes all the records, then the count and a checksum. The table's member
 * functions keep it between 1 and kMaxPositions rows. UsePositionTable links the table into the
 * compile options by reference, so the table must outlive those options.
 */
#include "workbench/position_table.h"

#include <charconv>

#include "compiler/compile_run.h"
#include "compiler/operands.h"
#include "compiler/vocabulary.h"
#include "util/cp1250.h"
#include "util/file_io.h"
#include "util/le_bytes.h"
#include "util/link_checksum.h"

namespace ktr {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A plain decimal number: optional sign, digits with at most one separator,
// at least one digit. Nothing else (no exponent, no hexadecimal).
std::optional<float> ParseCoordinate(std::string_view t, char separator) {
  // The sign is kept only when it is '-', and the separator becomes '.', so that from_chars, which
  // takes no leading '+', sees "-12.5" for "-12,5" under a ',' separator.
  if (!IsNumericText(t)) return std::nullopt;
  std::string normal;
  std::size_t i = 0;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
    if (t[0] == '-') normal.push_back('-');
    i = 1;
  }
  bool separatorSeen = false, digitSeen = false;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (IsDigit(c)) {
      digitSeen = true;
      normal.push_back(c);
    } else if (c == separator && !separatorSeen) {
      separatorSeen = true;
      normal.push_back('.');
    } else {
      return std::nullopt;
    }
  }
  // A lone sign or separator, such as "-" or ",", is rejected.
  if (!digitSeen) return std::nullopt;
  float value = 0;
  auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  // A value out of float range makes from_chars report an error, so the cell is rejected.
  if (ec != std::errc() || end != normal.data() + normal.size()) return std::nullopt;
  return value;
}

// A fresh table's first row: named POS0, with all four axes unused.
PositionRow NewTableRow() { return PositionRow{"POS0", {"x", "x", "x", "x"}}; }

// A ';' or a line end inside a cell would split the row or the line when the file is read back.
bool CellFitsFile(const std::string& cell) { return cell.find_first_of(";\r\n") == std::string::npos; }

}  // namespace

PositionRecord PositionRecord::FromEntry(const PositionEntry& entry) {
  PositionRecord r;
  r.used = entry.used;
  r.coords = entry.coords;
  return r;
}

std::array<std::uint8_t, kPositionRecordSize> PositionRecord::Encode() const {
  std::array<std::uint8_t, kPositionRecordSize> out{};
  // Byte 0 is always 0, byte 1 holds the used mask, and the four floats follow from byte 2.
  out[0] = 0;
  out[1] = used;
  for (int k = 0; k < 4; ++k) WriteF32(out.data() + 2 + 4 * k, coords[std::size_t(k)]);
  return out;
}

PositionTable::PositionTable() { rows_.push_back(NewTableRow()); }

bool PositionTable::AddPosition(char decimalSeparator) {
  if (size() >= kMaxPositions) return false;
  // The new position's number is its grid row, so the first one added is "POS2".
  PositionRow row;
  row.name = "POS" + std::to_string(size() + 1);
  // With ',' as the separator, each cell starts as "0,0".
  std::string zero = std::string("0") + decimalSeparator + "0";
  row.coords = {zero, zero, zero, zero};
  rows_.push_back(std::move(row));
  return true;
}

bool PositionTable::DeletePosition(int index) {
  // The last remaining row cannot be deleted, and an out-of-range index also returns false.
  if (size() <= 1 || index < 0 || index >= size()) return false;
  rows_.erase(rows_.begin() + index);
  return true;
}

// Keeps only the first row, whatever it holds.
void PositionTable::ClearPositions() { rows_.resize(1); }

void PositionTable::SetRows(std::vector<PositionRow> rows) {
  // Rows past kMaxPositions are dropped without notice, and an empty list becomes the default POS0
  // row.
  if (rows.size() > std::size_t(kMaxPositions)) rows.resize(kMaxPositions);
  if (rows.empty()) rows.push_back(NewTableRow());
  rows_ = std::move(rows);
}

PositionTable MakeDefaultPositionTable() { return PositionTable(); }

bool IsValidPositionName(std::string_view name) {
  if (name.empty()) return false;
  // Names that collide with the compiler's words are refused, so a position cannot shadow them in
  // a program.
  if (IsKeyword(name) || IsRegisterName(name) || IsMotionWord(name)) return false;
  if (ContainsForbiddenPart(name)) return false;
  // The position file separates cells with ";" and rows with line ends.
  if (name.find_first_of(";\r\n") != std::string_view::npos) return false;
  return true;
}

std::optional<PositionEntry> CheckPositionRow(const PositionRow& row, int index, char decimalSeparator) {
  if (!IsValidPositionName(row.name)) return std::nullopt;
  PositionEntry entry;
  entry.name = row.name;
  entry.index = index;
  for (std::size_t k = 0; k < 4; ++k) {
    std::string_view cell = TrimBlanks(row.coords[k]);
    // An "x" cell leaves its bit at 0 and its coordinate at the default. For the cells "1,5", "x",
    // "2", "x", used is 0b0101, which is 5.
    if (cell == "x" || cell == "X") continue;
    entry.used |= std::uint8_t(1u << k);
    auto value = ParseCoordinate(cell, decimalSeparator);
    // One unparsable cell rejects the whole row.
    if (!value) return std::nullopt;
    entry.coords[k] = *value;
  }
  return entry;
}

// Stops at the first bad row and returns its index; the records before it are already written,
// while the count and checksum are not touched.
PositionEncodeResult EncodePositionBlock(const PositionTable& table, PositionBlock& block, char decimalSeparator) {
  const int n = table.size();
  for (int i = 0; i < n; ++i) {
    auto entry = CheckPositionRow(table.row(i), i, decimalSeparator);
    if (!entry) return PositionEncodeResult{false, i};
    auto bytes = PositionRecord::FromEntry(*entry).Encode();
    std::copy(bytes.begin(), bytes.end(), block.begin() + std::ptrdiff_t(std::size_t(i) * kPositionRecordSize));
  }
  WriteU16(block.data() + kPositionCountOffset, std::uint16_t(n));
  // The checksum covers only the n records, not the bytes past them or the count.
  WriteU16(block.data() + kPositionChecksumOffset, LinkChecksum(block.data(), std::size_t(n) * kPositionRecordSize));
  return PositionEncodeResult{};
}

PositionBlock MakeDefaultPositionBlock() {
  PositionBlock block{};
  EncodePositionBlock(MakeDefaultPositionTable(), block);
  return block;
}

std::uint16_t PositionBlockCount(const PositionBlock& block) { return ReadU16(block.data() + kPositionCountOffset); }
std::uint16_t PositionBlockChecksum(const PositionBlock& block) {
  return ReadU16(block.data() + kPositionChecksumOffset);
}

void UsePositionTable(CompileOptions& options, const PositionTable& table) {
  // Both lambdas hold the table by reference. The block refresh uses EncodePositionBlock's default
  // separator, and its result is not looked at.
  options.refreshPositionBlock = [&table](PositionBlockBytes& block) { EncodePositionBlock(table, block); };
  options.isPositionName = [&table](std::string_view name) {
    // Names from the compiler are CP1250, so they are converted to UTF-8 to match the table's
    // names.
    return FindPositionByName(table, Cp1250ToUtf8(name)).has_value();
  };
}

std::optional<int> FindPositionByName(const PositionTable& table, std::string_view name) {
  // An exact, case-sensitive match; the first matching row wins.
  for (int i = 0; i < table.size(); ++i)
    if (table.row(i).name == name) return i;
  return std::nullopt;
}

std::string FormatPositionFile(const PositionTable& table) {
  std::string text;
  for (const auto& row : table.rows()) {
    text += row.name;
    for (const auto& c : row.coords) {
      text += ';';
      text += c;
    }
    text += "\r\n";
  }
  // Built as UTF-8 with CR LF after each row, then converted to the file's CP1250 bytes.
  return Utf8ToCp1250(text);
}

PositionFileResult SavePositionFile(const PositionTable& table, const std::string& path, std::string* error) {
  // Every cell is checked before anything is written, so BadCell leaves the existing file
  // untouched.
  for (const auto& row : table.rows()) {
    if (!CellFitsFile(row.name)) return PositionFileResult::BadCell;
    for (const auto& c : row.coords)
      if (!CellFitsFile(c)) return PositionFileResult::BadCell;
  }
  const std::string bytes = FormatPositionFile(table);

  // Returns nullopt on success, or the failure's message otherwise.
  std::optional<std::string> failure = WriteFileAtomically(path, bytes);
  if (!failure) return PositionFileResult::Ok;
  if (error) *error = std::move(*failure);
  return PositionFileResult::CannotWrite;
}

PositionFileResult ParsePositionFile(PositionTable& table, std::string_view bytes) {
  // Lines end in CR LF, LF or CR; a final line end does not start another line.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      lines.push_back(bytes.substr(start, i - start));
      // CR LF counts as one line end. For example, "a\r\n\nb" gives the lines "a", "", "b".
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));

  std::vector<PositionRow> rows;
  bool complete = true;
  for (std::string_view line : lines) {
    // Lines past kMaxPositions are not read, and the result is Incomplete.
    if (rows.size() == std::size_t(kMaxPositions)) {
      complete = false;
      break;
    }
    // Fields 0..3 end at the next ";"; field 4 runs to the line end.
    std::array<std::string_view, 5> fields;
    std::size_t pos = 0;
    bool fieldMissing = false;
    // Only four ';' split the line, so "P1;1;2;3;4;5" gives the fifth cell "4;5".
    for (std::size_t j = 0; j < 5; ++j) {
      if (j == 4) {
        fields[j] = line.substr(pos);
        break;
      }
      std::size_t semi = line.find(';', pos);
      if (semi == std::string_view::npos) {
        fieldMissing = true;
        break;
      }
      fields[j] = line.substr(pos, semi - pos);
      pos = semi + 1;
    }
    bool anyEmpty = fieldMissing;
    for (auto f : fields)
      if (f.empty()) anyEmpty = true;
    // A short line or an empty cell, an empty line included, ends the read; the rows before it are
    // kept.
    if (anyEmpty) {
      complete = false;
      break;
    }
    PositionRow row;
    row.name = Cp1250ToUtf8(fields[0]);
    for (std::size_t k = 0; k < 4; ++k) row.coords[k] = Cp1250ToUtf8(fields[k + 1]);
    rows.push_back(std::move(row));
  }
  // Replaces the table with the rows read so far, even when the file is incomplete.
  table.SetRows(std::move(rows));
  return complete ? PositionFileResult::Ok : PositionFileResult::Incomplete;
}

PositionFileResult LoadPositionFile(PositionTable& table, const std::string& path) {
  const FileRead file = ReadWholeFile(path);
  // An unreadable file leaves the table as it was.
  if (!file.ok()) return PositionFileResult::CannotOpen;
  return ParsePositionFile(table, file.bytes);
}

}  // namespace ktr
