#pragma once
// The compiler's three symbol tables: definitions (named constants and "#NAME
// value" lines), user variables and labels. Names are Windows-1250 bytes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compiler/vocabulary.h"

namespace ktr {

// Ordered {name, value} pairs; the named constants come first.
class DefinitionTable {
 public:
  // Back to the named constants alone.
  void Reset(const RetentiveCodes& codes);
  void Append(std::string name, std::string value);
  bool Contains(std::string_view name) const;
  // The value of the first pair named token, or token itself.
  std::string_view Substitute(std::string_view token) const;
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

// User variables; a variable's operand index is its position.
class VariableTable {
 public:
  void Clear();
  int Find(std::string_view name) const;  // -1 when absent
  // Appends name and makes it the last created one; returns its index.
  int Add(std::string name);
  int size() const { return int(names_.size()); }
  const std::vector<std::string>& names() const { return names_; }
  const std::string& lastCreated() const { return lastCreated_; }

 private:
  std::vector<std::string> names_;
  std::string lastCreated_;
};

inline constexpr int kMaxLabels = 128;

struct LabelEntry {
  std::string name;
  std::int32_t recordIndex = -1;
};

// At most 128 labels, filled by the label pre-pass.
class LabelTable {
 public:
  LabelTable() { Clear(); }
  // Every entry to an empty name and index -1.
  void Clear();
  // False, and nothing stored, when the table is full.
  bool Append(std::string name, std::int32_t recordIndex);
  // Record index of the first stored label named name (blanks around name ignored).
  std::optional<std::int32_t> Find(std::string_view name) const;
  int count() const { return count_; }
  const LabelEntry& entry(int i) const { return entries_[std::size_t(i)]; }

 private:
  std::array<LabelEntry, kMaxLabels> entries_;
  int count_ = 0;
};

// Leading and trailing characters with codes up to 32 removed.
std::string_view TrimBlanks(std::string_view text);

}  // namespace ktr
