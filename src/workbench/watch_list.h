#pragma once
// The debug watch list: up to twelve watched names (registers, with an index
// for indexed ones, or program variables), the watch table the status poll
// asks for, and the values shown beside each name.
//
// A name yields one table entry when it is a variable of the last compile or
// a register; other names yield none. Each row shows the value of its own
// entry, and "—" when it has none, so a name that yields nothing never moves
// the values of the rows below it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "protocol/watch_table.h"

namespace ktr {

// The compiler's variable table (compiler/symbol_tables.h).
class VariableTable;

inline constexpr int kWatchRowsMax = 12;
inline constexpr std::uint8_t kWatchVariableKind = 0xFD;
inline constexpr const char* kNoWatchValue = "—";

// The table entry of one watched name, nothing when it names neither a
// variable of vars nor a register.
std::optional<WatchEntry> WatchEntryFor(const std::string& name, const VariableTable& vars);

// value rounded to 7 significant digits, in fixed notation with decimals
// places (more than 7 digits before the point: exponent notation), with sep
// as decimal separator.
std::string FormatWatchValue(float value, int decimals, char sep);

class WatchList {
 public:
  WatchList() : rows_(1) {}

  // Adds name (index text already appended for an indexed register). A name
  // already listed changes nothing; with twelve rows the twelfth is replaced.
  // Returns true when the list changed (the table is then rebuilt).
  bool Add(const std::string& name, const VariableTable& vars);
  // Removes row r (0-based); the last remaining row stays. Rebuilds.
  bool Remove(int row, const VariableTable& vars);
  // Leaves one empty row. The table keeps its entries until the next rebuild.
  void RemoveAll();
  // After every compile: the variables may have moved.
  void Rebuild(const VariableTable& vars);

  const std::vector<std::string>& rows() const { return rows_; }
  const WatchTable& table() const { return table_; }
  // The table entry of row r, -1 when the row yields none.
  int entryOfRow(int row) const { return row < int(rowEntry_.size()) ? rowEntry_[std::size_t(row)] : -1; }
  // The value text of each row: empty for an empty row, "—" for a name
  // without an entry.
  std::vector<std::string> ValueTexts(const WatchValues& values, int decimals, char sep) const;
  // The value of row r, nothing when the row has no entry.
  std::optional<float> ValueOfRow(int row, const WatchValues& values) const;

 private:
  std::vector<std::string> rows_;
  std::vector<int> rowEntry_;
  WatchTable table_{};
};

// What each watch row shows: the value text, whether it changed a moment
// ago (so a value the program moves catches the eye), and whether it is a
// last value kept after the program stopped or the link went, which no
// longer follows the controller. Values are kept by watched name, so a row
// removed or added does not move another name's value or its mark.
struct WatchCell {
  std::string text;
  bool changed = false;
  bool stale = false;
  bool operator==(const WatchCell&) const = default;
};

class WatchDisplay {
 public:
  // How long a changed value stays marked: long enough to be seen after a
  // step, short enough that a value at rest soon looks at rest.
  static constexpr std::int64_t kChangedHoldUs = 2'000'000;

  // A live reply at nowUs: texts[r] and values[r] belong to rows[r]. A
  // value that differs from the name's last one is a change (its first
  // value is not; new decimals alone are not either).
  void Update(const std::vector<std::string>& rows, const std::vector<std::string>& texts,
              const std::vector<std::optional<float>>& values, std::int64_t nowUs);
  // No live values any more: the last ones stay, stale, until the next Update.
  void MarkStale() { stale_ = true; }
  bool stale() const { return stale_; }
  // Whether any value has been shown since the start (or Clear).
  bool HasValues() const { return !seen_.empty(); }
  void Clear() { seen_.clear(); }
  // What each row shows at nowUs.
  std::vector<WatchCell> Cells(const std::vector<std::string>& rows, std::int64_t nowUs) const;

 private:
  struct Seen {
    std::string text;
    std::optional<float> value;
    std::optional<std::int64_t> changedUs;
  };
  std::map<std::string, Seen> seen_;
  bool stale_ = false;
};

}  // namespace ktr
