/*
 * Keeps the compiler's definition, variable and label tables. Each is a vector of entries with a
 * NameIndex that maps a name to an entry position. Every Insert and Find passes a lambda that
 * reads the name at a position back from the vector, so the index works with positions.
 * Definitions start from the named constants, and variables and labels start empty. Truncate drops
 * later entries, clears the index and inserts every remaining entry again. Labels with repeated
 * names keep only the first in the index and flag the others as shared.
 */
#include "compiler/symbol_tables.h"

#include <algorithm>

#include "util/cp1250.h"

namespace ktr {

void NameIndex::Clear() {
  // -1 marks an empty slot.
  std::fill(slots_.begin(), slots_.end(), -1);
  count_ = 0;
}

void DefinitionTable::Reset(const RetentiveCodes& codes) {
  entries_.clear();
  index_.Clear();
  // Makes room for the constants plus some program definitions before the constants are appended.
  entries_.reserve(kNamedConstants.size() + 16);
  for (const NamedConstant& c : kNamedConstants) Append(std::string(c.name), NamedConstantValue(c, codes));
}

void DefinitionTable::Append(std::string name, std::string value) {
  entries_.emplace_back(std::move(name), std::move(value));
  // The lambda reads entries_ only when the lookup runs, so positions stay valid after the vector
  // grows.
  const int at = int(entries_.size()) - 1;
  index_.Insert(entries_.back().first, at,
                [this](int i) -> std::string_view { return entries_[std::size_t(i)].first; });
}

void DefinitionTable::Truncate(std::size_t count) {
  // A count at or above the size leaves the table unchanged.
  if (count >= entries_.size()) return;
  entries_.resize(count);
  index_.Clear();
  for (std::size_t i = 0; i < entries_.size(); ++i)
    index_.Insert(entries_[i].first, int(i),
                  [this](int k) -> std::string_view { return entries_[std::size_t(k)].first; });
}

bool DefinitionTable::Contains(std::string_view name) const { return Find(name) >= 0; }

std::string_view DefinitionTable::Substitute(std::string_view token) const {
  const int at = Find(token);
  // An unknown token comes back unchanged. A known one gives its value text, a view into the
  // table's own string.
  return at < 0 ? token : std::string_view(entries_[std::size_t(at)].second);
}

void VariableTable::Clear() {
  names_.clear();
  lastCreated_.clear();
  index_.Clear();
}

int VariableTable::Find(std::string_view name) const {
  return index_.Find(name, [this](int i) -> std::string_view { return names_[std::size_t(i)]; });
}

void VariableTable::Truncate(std::size_t count) {
  if (count >= names_.size()) return;
  names_.resize(count);
  // lastCreated_ follows the last name that survives, or becomes empty.
  lastCreated_ = names_.empty() ? std::string() : names_.back();
  index_.Clear();
  for (std::size_t i = 0; i < names_.size(); ++i)
    index_.Insert(names_[i], int(i), [this](int k) -> std::string_view { return names_[std::size_t(k)]; });
}

int VariableTable::Add(std::string name) {
  // The name is copied before it is moved into names_.
  lastCreated_ = name;
  names_.push_back(std::move(name));
  const int at = int(names_.size()) - 1;
  index_.Insert(names_.back(), at, [this](int i) -> std::string_view { return names_[std::size_t(i)]; });
  return at;
}

void LabelTable::Clear() {
  for (LabelEntry& e : entries_) {
    e.name.clear();
    e.recordIndex = -1;
  }
  shared_.fill(false);
  index_.Clear();
  count_ = 0;
}

bool LabelTable::Append(std::string name, std::int32_t recordIndex) {
  // Beyond kMaxLabels nothing changes and the result is false.
  if (count_ >= kMaxLabels) return false;
  const int at = count_;
  const int first = FirstNamed(name);
  entries_[std::size_t(at)] = LabelEntry{std::move(name), recordIndex};
  ++count_;
  // For a repeated name, only the first entry stays in the index, and both entries are flagged.
  // Example: "LOOP" at entries 0 and 3 sets shared_[0] and shared_[3], and Find("LOOP") gives
  // entry 0's record.
  if (first >= 0) {
    shared_[std::size_t(first)] = true;
    shared_[std::size_t(at)] = true;
  } else {
    index_.Insert(entries_[std::size_t(at)].name, at,
                  [this](int i) -> std::string_view { return entries_[std::size_t(i)].name; });
  }
  return true;
}

std::optional<std::int32_t> LabelTable::Find(std::string_view name) const {
  // Blanks around the looked-up name are trimmed; names are stored as Append got them.
  const int at = FirstNamed(TrimBlanks(name));
  if (at < 0) return std::nullopt;
  return entries_[std::size_t(at)].recordIndex;
}

// Example: with names "A", "B", "A", the call ("A", 0) is true through shared_[0], the call ("B",
// 1) is false, and ("A", 2) is true because the first "A" is 0.
bool LabelTable::NamedElsewhere(std::string_view name, int except) const {
  const int first = FirstNamed(name);
  if (first < 0) return false;
  // The first entry of that name is another one, or it is `except` and a
  // later entry shares its name.
  return first != except || shared_[std::size_t(first)];
}

std::vector<std::string> LabelTable::NamesUtf8() const {
  std::vector<std::string> names;
  names.reserve(std::size_t(count_));
  // Stored Windows-1250 names come back as UTF-8 in entry order.
  for (int i = 0; i < count_; ++i) names.push_back(Cp1250ToUtf8(entries_[std::size_t(i)].name));
  return names;
}

}  // namespace ktr
