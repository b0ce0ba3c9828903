#include "compiler/symbol_tables.h"

namespace ktr {

void DefinitionTable::Reset(const RetentiveCodes& codes) {
  entries_.clear();
  entries_.reserve(kNamedConstants.size() + 16);
  for (const NamedConstant& c : kNamedConstants) entries_.emplace_back(std::string(c.name), NamedConstantValue(c, codes));
}

void DefinitionTable::Append(std::string name, std::string value) { entries_.emplace_back(std::move(name), std::move(value)); }

bool DefinitionTable::Contains(std::string_view name) const {
  for (const auto& e : entries_)
    if (e.first == name) return true;
  return false;
}

std::string_view DefinitionTable::Substitute(std::string_view token) const {
  for (const auto& e : entries_)
    if (e.first == token) return e.second;
  return token;
}

void VariableTable::Clear() {
  names_.clear();
  lastCreated_.clear();
}

int VariableTable::Find(std::string_view name) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return int(i);
  return -1;
}

int VariableTable::Add(std::string name) {
  lastCreated_ = name;
  names_.push_back(std::move(name));
  return int(names_.size()) - 1;
}

void LabelTable::Clear() {
  for (LabelEntry& e : entries_) {
    e.name.clear();
    e.recordIndex = -1;
  }
  count_ = 0;
}

bool LabelTable::Append(std::string name, std::int32_t recordIndex) {
  if (count_ >= kMaxLabels) return false;
  entries_[std::size_t(count_)] = LabelEntry{std::move(name), recordIndex};
  ++count_;
  return true;
}

std::optional<std::int32_t> LabelTable::Find(std::string_view name) const {
  const std::string_view wanted = TrimBlanks(name);
  for (int i = 0; i < count_; ++i)
    if (entries_[std::size_t(i)].name == wanted) return entries_[std::size_t(i)].recordIndex;
  return std::nullopt;
}

std::string_view TrimBlanks(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
  return text.substr(b, e - b);
}

}  // namespace ktr
