/*
 * Resolves watch names to entries of the watch table and formats the returned values. WatchList
 * keeps the typed row names. Each Add or Remove calls Rebuild, which refills table_ with one entry
 * per resolvable row and records each row's entry index in rowEntry_. WatchDisplay remembers the
 * last text and value per name and timestamps changes.
 */
#include "workbench/watch_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "compiler/operands.h"
#include "compiler/symbol_tables.h"
#include "compiler/vocabulary.h"

namespace ktr {

std::optional<WatchEntry> WatchEntryFor(const std::string& name, const VariableTable& vars) {
  if (name.empty()) return std::nullopt;
  const int v = vars.Find(name);
  // Variables come first, so a name that is also a register resolves to the variable.
  if (v >= 0) return WatchEntry{kWatchVariableKind, std::uint16_t(v)};
  // Register names that end in digits of their own (none do today) would be
  // cut by the split; try the whole name first.
  if (const RegisterInfo* r = FindRegister(name, false)) return WatchEntry{r->code, 0};
  // The prefix must equal a register name exactly. The index is truncated, defaults to 0 when
  // absent, and must fit 0..65535, or the name gets no entry.
  const IndexedName split = SplitIndexedName(name);
  for (const RegisterInfo& r : kRegisters) {
    if (r.name != split.prefix) continue;
    const double index = split.indexed ? std::trunc(split.index) : 0.0;
    if (index < 0 || index > 0xFFFF) return std::nullopt;
    return WatchEntry{r.code, std::uint16_t(index)};
  }
  return std::nullopt;
}

std::string FormatWatchValue(float value, int decimals, char sep) {
  decimals = std::clamp(decimals, 0, 4);
  const double v = value;
  char buf[64];
  if (!std::isfinite(v)) {
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
  }
  if (std::fabs(v) >= 1e7) {
    std::snprintf(buf, sizeof buf, "%.6E", v);
  } else {
    // Round to 7 significant digits first; decimals beyond them are zeros.
    char sig[64];
    // Example: 1234.5678 prints as 1.234568e+03, reads back as 1234.568, and with 4 decimals shows
    // 1234.5680.
    std::snprintf(sig, sizeof sig, "%.6e", v);
    const double rounded = std::strtod(sig, nullptr);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
  }
  std::string s = buf;
  if (sep != '.') std::replace(s.begin(), s.end(), '.', sep);
  return s;
}

bool WatchList::Add(const std::string& name, const VariableTable& vars) {
  if (name.empty()) return false;
  if (std::find(rows_.begin(), rows_.end(), name) != rows_.end()) return false;
  // Add relies on at least one row existing: Remove never drops the last one, and RemoveAll leaves
  // one empty placeholder row. At kWatchRowsMax rows the last row is overwritten.
  if (rows_.front().empty()) {
    rows_.front() = name;
  } else {
    if (int(rows_.size()) < kWatchRowsMax) rows_.emplace_back();
    rows_.back() = name;
  }
  Rebuild(vars);
  return true;
}

bool WatchList::Remove(int row, const VariableTable& vars) {
  if (rows_.size() <= 1 || row < 0 || row >= int(rows_.size())) return false;
  rows_.erase(rows_.begin() + row);
  Rebuild(vars);
  return true;
}

void WatchList::RemoveAll() {
  rows_.assign(1, std::string());
  rowEntry_.assign(1, -1);
}

void WatchList::Rebuild(const VariableTable& vars) {
  rowEntry_.assign(rows_.size(), -1);
  // Entries are packed. Example: with rows "a", "", "b" where "a" and "b" resolve, rowEntry_
  // becomes 0, -1, 1.
  int k = 0;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    if (const auto e = WatchEntryFor(rows_[r], vars)) {
      table_[std::size_t(k)] = *e;
      rowEntry_[r] = k++;
    }
  }
}

std::optional<float> WatchList::ValueOfRow(int row, const WatchValues& values) const {
  const int e = entryOfRow(row);
  if (e < 0 || e >= kWatchEntries) return std::nullopt;
  return values[std::size_t(e)];
}

std::vector<std::string> WatchList::ValueTexts(const WatchValues& values, int decimals, char sep) const {
  std::vector<std::string> out(rows_.size());
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    if (rows_[r].empty()) continue;
    const auto v = ValueOfRow(int(r), values);
    out[r] = v ? FormatWatchValue(*v, decimals, sep) : kNoWatchValue;
  }
  return out;
}

void WatchDisplay::Update(const std::vector<std::string>& rows, const std::vector<std::string>& texts,
                          const std::vector<std::optional<float>>& values, std::int64_t nowUs) {
  stale_ = false;
  for (std::size_t r = 0; r < rows.size() && r < texts.size(); ++r) {
    if (rows[r].empty()) continue;
    const std::optional<float> value = r < values.size() ? values[r] : std::nullopt;
    auto [it, added] = seen_.try_emplace(rows[r], Seen{texts[r], value, std::nullopt});
    // A name seen for the first time has no change time, so it is not highlighted.
    if (added) continue;
    // Bit for bit, so a value that is not a number is not a change each time.
    const bool same = it->second.value.has_value() == value.has_value() &&
                      (!value || std::memcmp(&*it->second.value, &*value, sizeof(float)) == 0);
    if (!same) it->second.changedUs = nowUs;
    it->second.text = texts[r];
    it->second.value = value;
  }
}

std::vector<WatchCell> WatchDisplay::Cells(const std::vector<std::string>& rows, std::int64_t nowUs) const {
  std::vector<WatchCell> cells(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    cells[r].stale = stale_;
    const auto it = seen_.find(rows[r]);
    if (rows[r].empty() || it == seen_.end()) continue;
    cells[r].text = it->second.text;
    // Changed only while the data are fresh and less than kChangedHoldUs has passed since the
    // value last changed.
    cells[r].changed = !stale_ && it->second.changedUs && nowUs - *it->second.changedUs < kChangedHoldUs;
  }
  return cells;
}

}  // namespace ktr
