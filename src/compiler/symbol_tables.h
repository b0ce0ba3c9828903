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
#include "util/text_parse.h"

namespace ktr {

// Finds a name among the names of a growing table by hashing, instead of
// comparing it with every name. Holds positions only; the caller passes a
// function that gives the name at a position. When a name occurs more than
// once, the first position is kept, as an ordered walk would find it.
class NameIndex {
 public:
  // Forgets every name, keeping the storage.
  void Clear();
  template <typename NameAt>
  int Find(std::string_view name, NameAt nameAt) const {
    if (slots_.empty()) return -1;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t h = Hash(name) & mask;; h = (h + 1) & mask) {
      const int at = slots_[h];
      if (at < 0) return -1;
      if (nameAt(at) == name) return at;
    }
  }
  template <typename NameAt>
  void Insert(std::string_view name, int position, NameAt nameAt) {
    if ((count_ + 1) * 2 > int(slots_.size())) Grow(nameAt);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t h = Hash(name) & mask;; h = (h + 1) & mask) {
      const int at = slots_[h];
      if (at < 0) {
        slots_[h] = position;
        ++count_;
        return;
      }
      if (nameAt(at) == name) return;
    }
  }

 private:
  static std::size_t Hash(std::string_view s) {
    std::size_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h ^ (h >> 15);
  }
  template <typename NameAt>
  void Grow(NameAt nameAt) {
    std::vector<int> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, -1);
    count_ = 0;
    for (int at : old)
      if (at >= 0) Insert(nameAt(at), at, nameAt);
  }
  std::vector<int> slots_;
  int count_ = 0;
};

// Ordered {name, value} pairs; the named constants come first.
class DefinitionTable {
 public:
  // Back to the named constants alone.
  void Reset(const RetentiveCodes& codes);
  void Append(std::string name, std::string value);
  // Back to the first count pairs (count >= the named constants).
  void Truncate(std::size_t count);
  bool Contains(std::string_view name) const;
  // The value of the first pair named token, or token itself.
  std::string_view Substitute(std::string_view token) const;
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

 private:
  int Find(std::string_view name) const {
    return index_.Find(name, [this](int i) -> std::string_view { return entries_[std::size_t(i)].first; });
  }
  std::vector<std::pair<std::string, std::string>> entries_;
  NameIndex index_;
};

// User variables; a variable's operand index is its position.
class VariableTable {
 public:
  void Clear();
  int Find(std::string_view name) const;  // -1 when absent
  // Appends name and makes it the last created one; returns its index.
  int Add(std::string name);
  // Back to the first count names, as they were when the last of them was added.
  void Truncate(std::size_t count);
  int size() const { return int(names_.size()); }
  const std::vector<std::string>& names() const { return names_; }
  const std::string& lastCreated() const { return lastCreated_; }

 private:
  std::vector<std::string> names_;
  std::string lastCreated_;
  NameIndex index_;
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
  // Whether a stored label other than entry `except` is named name.
  bool NamedElsewhere(std::string_view name, int except) const;
  int count() const { return count_; }
  const LabelEntry& entry(int i) const { return entries_[std::size_t(i)]; }
  // The stored names in order, converted to UTF-8 for display.
  std::vector<std::string> NamesUtf8() const;

 private:
  int FirstNamed(std::string_view name) const {
    return index_.Find(name, [this](int i) -> std::string_view { return entries_[std::size_t(i)].name; });
  }
  std::array<LabelEntry, kMaxLabels> entries_;
  // Whether another stored label has the same name.
  std::array<bool, kMaxLabels> shared_{};
  NameIndex index_;
  int count_ = 0;
};

}  // namespace ktr
