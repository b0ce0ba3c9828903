/*
 * Editing aids built on the compiler, its vocabulary tables and the command help.
 * DiagnosticsRunner converts the text, sets the compile options through Prepare, runs the
 * in-memory compiler it keeps as a member, and has Collect reduce the outcome to error lines plus
 * UTF-8 variable and label names. Run and RunText differ only in how the text reaches the
 * compiler. The free functions stand on their own: the line index from a console error line,
 * prefix completion over the fixed word tables and the run's names, a keyword's first help line,
 * and the label line a JUMP line names.
 */
#include "workbench/zml_assist.h"

#include <algorithm>
#include <cctype>

#include "compiler/symbol_tables.h"
#include "compiler/vocabulary.h"
#include "help/zml_help.h"
#include "util/cp1250.h"
#include "util/text_parse.h"

namespace ktr {

namespace {

bool IsNameChar(char c) { return c == '_' || std::isalnum(static_cast<unsigned char>(c)); }

}  // namespace

DiagnosticsRunner::DiagnosticsRunner() = default;
DiagnosticsRunner::~DiagnosticsRunner() = default;

DiagnosticsResult DiagnosticsRunner::Run(const std::vector<std::string>& utf8Lines, const CompileLimits& limits,
                                         const PositionNameQuery& isPositionName) {
  // cp1250_ lives between runs, so its strings are reassigned rather than built anew; each UTF-8
  // line is converted before CompileLines sees it.
  cp1250_.resize(utf8Lines.size());
  for (std::size_t i = 0; i < utf8Lines.size(); ++i) cp1250_[i] = Utf8ToCp1250(utf8Lines[i]);
  // Prepare must come before the compile so that this run uses the given limits, position-name
  // query and current language.
  Prepare(limits, isPositionName);
  return Collect(compiler_.CompileLines(cp1250_));
}

DiagnosticsResult DiagnosticsRunner::RunText(std::string_view utf8Text, const CompileLimits& limits,
                                             const PositionNameQuery& isPositionName) {
  Prepare(limits, isPositionName);
  return Collect(compiler_.CompileUtf8(utf8Text));
}

// The messages follow the language the user chose, as the full compile's do.
void DiagnosticsRunner::Prepare(const CompileLimits& limits, const PositionNameQuery& isPositionName) {
  compiler_.options().limits = limits;
  compiler_.options().isPositionName = isPositionName;
  compiler_.options().language = CurrentLanguage();
}

DiagnosticsResult DiagnosticsRunner::Collect(const InMemoryCompileResult& r) const {
  DiagnosticsResult result;
  // Only diagnostics of Error severity are kept, each with its line and its console text.
  for (const CompileDiagnostic& d : r.diagnostics)
    if (d.severity == DiagnosticSeverity::Error) result.errors.push_back(Diagnostic{d.line, d.consoleLine});
  // The names are read from the compiler's context after the run, so they belong to the text just
  // compiled; variable names are converted from CP1250, while labels already come out as UTF-8.
  const CompilerContext& ctx = compiler_.context();
  for (const std::string& v : ctx.variables.names()) result.variables.push_back(Cp1250ToUtf8(v));
  result.labels = ctx.labels.NamesUtf8();
  return result;
}

std::optional<int> ConsoleErrorLineIndex(std::string_view line) {
  std::string_view rest;
  // Both the Polish and the English prefix are tried; a line with neither, or with nothing after
  // the prefix, leaves rest empty and gives nothing.
  for (std::string_view prefix : {std::string_view("Linia "), std::string_view("Line ")})
    if (line.starts_with(prefix)) rest = line.substr(prefix.size());
  if (rest.empty()) return std::nullopt;
  // The line number is the digits after the prefix; a huge one stays huge.
  const std::optional<int> n = ParseInteger<int>(rest, IntSyntax{.sign = false, .leading = true, .saturate = true});
  if (!n || *n < 1) return std::nullopt;
  return *n - 1;
}

std::vector<std::string> CompletionWords(std::string_view prefix, const std::vector<std::string>& variables,
                                         const std::vector<std::string>& labels) {
  std::vector<std::string> words;
  auto offer = [&](std::string_view w) {
    // An empty prefix offers nothing, and the match compares bytes, so "se" does not offer "SET".
    if (!prefix.empty() && w.size() >= prefix.size() && w.substr(0, prefix.size()) == prefix) words.emplace_back(w);
  };
  for (const Keyword& k : kKeywords) offer(k.name);
  for (std::string_view m : kMotionWords) offer(m);
  for (const RegisterInfo& r : kRegisters) offer(r.name);
  for (const OperatorCode& o : kExpressionOperators)
    if (std::isalpha(static_cast<unsigned char>(o.symbol[0]))) offer(o.symbol);
  for (const NamedConstant& c : kNamedConstants) offer(c.name);
  for (const std::string& v : variables) offer(v);
  for (const std::string& l : labels) offer(l);
  // Sorting and then unique removes a word that several sources offer, such as a variable spelled
  // like a keyword.
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

std::string CallTipLine(std::string_view keyword) {
  const CommandHelpEntry* entry = FindCommandHelp(keyword);
  // An unknown keyword, or an entry without description lines, gives an empty string; otherwise
  // the first description line in the current language.
  if (!entry || entry->description.empty()) return {};
  return std::string(entry->description.front().In(CurrentLanguage()));
}

std::optional<int> FindJumpTarget(const std::vector<std::string>& lines, int line) {
  if (line < 0 || line >= int(lines.size())) return std::nullopt;
  std::string_view text = lines[std::size_t(line)];
  const std::size_t comment = text.find("//");
  // A // comment is cut off first, so in "JUMP A // JUMP B" the target is A.
  if (comment != std::string_view::npos) text = text.substr(0, comment);
  text = TrimBlanks(text);
  // JUMP must not run on into a name character, so "JUMPER" is refused while "JUMP NAME" and
  // "JUMP(NAME)" pass.
  if (text.substr(0, 4) != "JUMP" || (text.size() > 4 && IsNameChar(text[4]))) return std::nullopt;
  std::string_view rest = text.substr(4);
  // Blanks and parentheses before the name are skipped; the name then runs to the first character
  // that is not a name character.
  std::size_t b = 0;
  while (b < rest.size() && !IsNameChar(rest[b])) ++b;
  std::size_t e = b;
  while (e < rest.size() && IsNameChar(rest[e])) ++e;
  const std::string_view name = rest.substr(b, e - b);
  if (name.empty()) return std::nullopt;
  // The first line from the top that trims to exactly the name plus ':' wins; "NAME :" and "NAME:
  // // note" do not match.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view candidate = TrimBlanks(lines[i]);
    if (candidate.size() == name.size() + 1 && candidate.back() == ':' && candidate.substr(0, name.size()) == name)
      return int(i);
  }
  return std::nullopt;
}

}  // namespace ktr
