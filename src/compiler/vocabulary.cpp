#include "compiler/vocabulary.h"

namespace ktr {

const Keyword* FindKeyword(std::string_view name) {
  for (const Keyword& k : kKeywords)
    if (k.name == name) return &k;
  return nullptr;
}

bool IsKeyword(std::string_view name) { return FindKeyword(name) != nullptr; }

const RegisterInfo* FindRegister(std::string_view name, bool indexed) {
  for (const RegisterInfo& r : kRegisters)
    if (r.name == name && r.indexed == indexed) return &r;
  return nullptr;
}

bool IsRegisterName(std::string_view name) {
  for (const RegisterInfo& r : kRegisters)
    if (r.name == name) return true;
  return false;
}

namespace {
template <std::size_t N>
std::optional<std::uint8_t> FindCode(const std::array<OperatorCode, N>& table, std::string_view symbol) {
  for (const OperatorCode& op : table)
    if (op.symbol == symbol) return std::uint8_t(op.code & 0xFF);
  return std::nullopt;
}
}  // namespace

std::optional<std::uint8_t> ComparisonCode(std::string_view symbol) { return FindCode(kComparisonOperators, symbol); }

std::optional<std::uint8_t> ExpressionCode(std::string_view symbol) { return FindCode(kExpressionOperators, symbol); }

int InterruptSourceIndex(std::string_view name) {
  for (std::size_t i = 0; i < kInterruptSources.size(); ++i)
    if (kInterruptSources[i] == name) return int(i);
  return -1;
}

bool ContainsForbiddenPart(std::string_view name) {
  for (std::string_view part : kForbiddenNameParts)
    if (name.find(part) != std::string_view::npos) return true;
  return false;
}

bool IsMotionWord(std::string_view name) {
  for (std::string_view w : kMotionWords)
    if (w == name) return true;
  return false;
}

std::string NamedConstantValue(const NamedConstant& constant, const RetentiveCodes& codes) {
  switch (constant.action) {
    case RetentiveAction::Read: return std::to_string(codes.read);
    case RetentiveAction::Save: return std::to_string(codes.save);
    case RetentiveAction::Reset: return std::to_string(codes.reset);
    case RetentiveAction::None: break;
  }
  return std::string(constant.value);
}

}  // namespace ktr
