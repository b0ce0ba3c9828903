/*
 * Finds a program's labels and "#" definitions by passing each line, converted from UTF-8 to
 * CP1250, through the compiler's own line classifier. One context, started once, carries state
 * from line to line. A line is a label by its class, and a definition when the context's
 * definition list grew while that line was classified.
 */
#include "lsp/zml_symbols.h"

#include "compiler/compiler_context.h"
#include "compiler/line_scanner.h"
#include "util/cp1250.h"

namespace ktr {

std::vector<ZmlSymbol> FindZmlSymbols(const std::vector<std::string>& utf8Lines, const RetentiveCodes& codes) {
  std::vector<ZmlSymbol> symbols;
  CompilerContext ctx;
  ctx.retentive = codes;
  ctx.BeginPass();
  for (std::size_t i = 0; i < utf8Lines.size(); ++i) {
    const std::string& utf8 = utf8Lines[i];
    const std::string line = Utf8ToCp1250(utf8);
    const std::size_t definitionsBefore = ctx.definitions.entries().size();
    const ClassifiedLine c = ClassifyLine(ctx, line);
    ZmlSymbol s;
    s.line = int(i);
    if (c.lineClass == kLineLabel || c.lineClass == kLineInterruptLabel) {
      s.kind = c.lineClass == kLineLabel ? ZmlSymbol::Kind::Label : ZmlSymbol::Kind::InterruptLabel;
      s.name = Cp1250ToUtf8(c.labelName);
    } else if (ctx.definitions.entries().size() > definitionsBefore) {
      const auto& [name, value] = ctx.definitions.entries().back();
      s.kind = ZmlSymbol::Kind::Definition;
      s.name = Cp1250ToUtf8(name);
      s.value = Cp1250ToUtf8(value);
    } else {
      continue;
    }
    // A definition's name is searched together with its "#", so an earlier plain use of the same
    // word is not matched; the start then skips the "#". If the name is not found in the UTF-8
    // line, the range covers the whole line.
    const std::size_t at = utf8.find(s.kind == ZmlSymbol::Kind::Definition ? "#" + s.name : s.name);
    s.startByte = at == std::string::npos ? 0 : int(at) + (s.kind == ZmlSymbol::Kind::Definition ? 1 : 0);
    s.endByte = at == std::string::npos ? int(utf8.size()) : s.startByte + int(s.name.size());
    symbols.push_back(std::move(s));
  }
  return symbols;
}

}  // namespace ktr
