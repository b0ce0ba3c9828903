#include "compiler/vocabulary.h"

namespace ktr {

namespace {

// Finds a name of a fixed table without walking it: an open-addressing hash
// over the table's positions. Every name occurs once in these tables except
// where noted, so the position found is the first match of an ordered walk.
template <std::size_t Slots>
class FixedNameIndex {
 public:
  template <typename Table, typename NameOf>
  constexpr FixedNameIndex(const Table& table, NameOf nameOf) {
    slots_.fill(-1);
    for (std::size_t i = 0; i < table.size(); ++i) {
      const std::string_view name = nameOf(table[i]);
      std::size_t h = Hash(name) & (Slots - 1);
      bool present = false;
      while (slots_[h] >= 0) {
        if (nameOf(table[std::size_t(slots_[h])]) == name) {
          present = true;  // an earlier entry of the same name wins
          break;
        }
        h = (h + 1) & (Slots - 1);
      }
      if (!present) slots_[h] = std::int16_t(i);
    }
  }

  template <typename Table, typename NameOf>
  constexpr int Find(std::string_view name, const Table& table, NameOf nameOf) const {
    if (name.empty() || name.size() > kLongestName) return -1;
    std::size_t h = Hash(name) & (Slots - 1);
    while (slots_[h] >= 0) {
      if (nameOf(table[std::size_t(slots_[h])]) == name) return slots_[h];
      h = (h + 1) & (Slots - 1);
    }
    return -1;
  }

 private:
  static constexpr std::size_t kLongestName = 24;
  static constexpr std::size_t Hash(std::string_view s) {
    if (s.empty()) return 0;
    const auto b = [&](std::size_t i) { return std::size_t(static_cast<unsigned char>(s[i])); };
    return s.size() * 131 + b(0) * 31 + b(s.size() - 1) * 7 + b(s.size() / 2);
  }
  std::array<std::int16_t, Slots> slots_{};
};

constexpr auto kKeywordName = [](const Keyword& k) { return k.name; };
constexpr auto kRegisterName = [](const RegisterInfo& r) { return r.name; };
constexpr auto kOperatorSymbol = [](const OperatorCode& o) { return o.symbol; };

// Built by the compiler, so they exist before any other static initialiser runs.
constexpr FixedNameIndex<64> kKeywordIndex(kKeywords, kKeywordName);
constexpr FixedNameIndex<64> kRegisterIndex(kRegisters, kRegisterName);
constexpr FixedNameIndex<32> kComparisonIndex(kComparisonOperators, kOperatorSymbol);
constexpr FixedNameIndex<64> kExpressionIndex(kExpressionOperators, kOperatorSymbol);

}  // namespace

int KeywordIndex(std::string_view name) { return kKeywordIndex.Find(name, kKeywords, kKeywordName); }

const Keyword* FindKeyword(std::string_view name) {
  const int i = KeywordIndex(name);
  return i < 0 ? nullptr : &kKeywords[std::size_t(i)];
}

bool IsKeyword(std::string_view name) { return KeywordIndex(name) >= 0; }

// Register names are unique, so the entry of that name is the only candidate.
const RegisterInfo* FindRegister(std::string_view name, bool indexed) {
  const int i = kRegisterIndex.Find(name, kRegisters, kRegisterName);
  if (i < 0 || kRegisters[std::size_t(i)].indexed != indexed) return nullptr;
  return &kRegisters[std::size_t(i)];
}

bool IsRegisterName(std::string_view name) { return kRegisterIndex.Find(name, kRegisters, kRegisterName) >= 0; }

std::optional<std::uint8_t> ComparisonCode(std::string_view symbol) {
  const int i = kComparisonIndex.Find(symbol, kComparisonOperators, kOperatorSymbol);
  if (i < 0) return std::nullopt;
  return std::uint8_t(kComparisonOperators[std::size_t(i)].code & 0xFF);
}

std::optional<std::uint8_t> ExpressionCode(std::string_view symbol) {
  const int i = kExpressionIndex.Find(symbol, kExpressionOperators, kOperatorSymbol);
  if (i < 0) return std::nullopt;
  return std::uint8_t(kExpressionOperators[std::size_t(i)].code & 0xFF);
}

int InterruptSourceIndex(std::string_view name) {
  for (std::size_t i = 0; i < kInterruptSources.size(); ++i)
    if (kInterruptSources[i] == name) return int(i);
  return -1;
}

namespace {
// Every forbidden part is a single character except "/;", which contains the
// forbidden "/"; so a name is refused exactly when it holds one of these.
constexpr std::array<bool, 256> MakeForbiddenCharacters() {
  std::array<bool, 256> table{};
  for (std::string_view part : kForbiddenNameParts) table[static_cast<unsigned char>(part[0])] = true;
  return table;
}
constexpr std::array<bool, 256> kForbiddenCharacters = MakeForbiddenCharacters();
static_assert([] {
  for (std::string_view part : kForbiddenNameParts)
    if (part.size() != 1 && !(part.size() == 2 && part[0] == '/')) return false;
  return true;
}());
}  // namespace

bool ContainsForbiddenPart(std::string_view name) {
  for (char c : name)
    if (kForbiddenCharacters[static_cast<unsigned char>(c)]) return true;
  return false;
}

bool IsMotionWord(std::string_view name) {
  for (std::string_view w : kMotionWords)
    if (w == name) return true;
  return false;
}

std::string NamedConstantValue(const NamedConstant& constant, const RetentiveCodes& codes) {
  switch (constant.action) {
    case RetentiveAction::Read:
      return std::to_string(codes.read);
    case RetentiveAction::Save:
      return std::to_string(codes.save);
    case RetentiveAction::Reset:
      return std::to_string(codes.reset);
    case RetentiveAction::None:
      break;
  }
  return std::string(constant.value);
}

}  // namespace ktr
