/*
 * Builds the ZML lines that each context-menu generator entry writes from its dialog values, and
 * inserts them into the editor document. SnippetMenu and FindSnippetMenuEntry expose one static
 * table, so every entry pointer stays valid for the program's lifetime. SnippetLines turns an item
 * and a SnippetValues into lines, and InsertSnippet puts them at a clamped line. The operand
 * helpers build the register list and operand texts for the operand dialogs. ProgramLabels runs
 * the compiler's label prepass on a program to fill the jump dialog.
 */
#include "workbench/snippets.h"

#include <algorithm>

#include "compiler/blocks.h"
#include "compiler/compiler_context.h"
#include "compiler/vocabulary.h"
#include "util/cp1250.h"

namespace ktr {

namespace {

// The placeholder comment line that IfIn and IfVar write between IF and ENDIF.
constexpr std::string_view kIfComment = "// Dodaj tutaj komendy, ktore maja być wykonane, gdy warunek spelniony";
constexpr std::string_view kFunctionComment = "// Dodaj tutaj komendy, ktore maja być wykonane w funkcji";

// Entries are in menu order and must match SnippetItem one for one. The last two flags are
// separatorBefore and needsDialog; only Brake, Stop, WaitPos and ZeroPos skip the dialog, and
// their lines use no values.
constexpr std::array<SnippetMenuEntry, 16> kMenu = {{
    {SnippetItem::Enable, "ENABLE", "Wyjście ENABLE", "Output ENABLE", true, true},
    {SnippetItem::Ramp, "RAMP", "Parametry rampy", "Ramp parameters", false, true},
    {SnippetItem::SetVel, "SETVEL", "Prędkość zadana", "Setpoint velocity", false, true},
    {SnippetItem::SetPos, "SETPOS", "Pozycja zadana", "Setpoint position", false, true},
    {SnippetItem::Home, "HOME", "Bazowanie", "Homing", false, true},
    {SnippetItem::Brake, "BRAKE", "Hamuj", "Brake", false, false},
    {SnippetItem::Stop, "STOP", "Stop", "Stop", false, false},
    {SnippetItem::WaitPos, "WAITPOS", "Czekaj na pozycję", "Wait for position", false, false},
    {SnippetItem::ZeroPos, "ZEROPOS", "Zeruj pozycję", "Reset position", false, false},
    {SnippetItem::Delay, "DELAY", "Czekaj [s]", "Wait [s]", true, true},
    {SnippetItem::SetOut, "SETOUT", "Ustaw wyjście (OUTX)", "Set output (OUTX)", false, true},
    {SnippetItem::SetReg, "SETREG", "Ustaw rejestr (SET A = B)", "Set register (SET A = B)", false, true},
    {SnippetItem::IfIn, "IFIN", "Sprawdź wejście (INX)", "Check input (INX)", false, true},
    {SnippetItem::IfVar, "IFVAR", "Sprawdź rejestr (IF A>B)", "Check register (IF A>B)", false, true},
    {SnippetItem::Label, "LABEL", "Dodaj etykietę", "Add label", false, true},
    {SnippetItem::Jump, "JUMP", "Skocz do etykiety", "Jump to label", false, true},
}};

// Shared by Enable, SetOut and IfIn.
std::string OnOff(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

const std::array<SnippetMenuEntry, 16>& SnippetMenu() { return kMenu; }

// Linear search with an exact, case-sensitive comparison; the result points into kMenu.
const SnippetMenuEntry* FindSnippetMenuEntry(std::string_view name) {
  for (const auto& e : kMenu)
    if (e.name == name) return &e;
  return nullptr;
}

std::string_view ConditionOperator(int item) {
  static constexpr std::array<std::string_view, kConditionItems> ops = {"=", ">", "<", ">=", "<="};
  // Any item outside 0..4, such as -1 or 5, falls back to "=".
  if (item < 0 || item >= kConditionItems) return ops[0];
  return ops[std::size_t(item)];
}

// Values are pasted in unchecked. For example, SetVel with absolute and arg "100" gives "VABS
// 100", and Home with homeLeft and arg "5" gives "HOME -5".
std::vector<std::string> SnippetLines(SnippetItem item, const SnippetValues& v) {
  switch (item) {
    case SnippetItem::Enable:
      return {"SET MOT = " + OnOff(v.enableOn)};
    case SnippetItem::Ramp:
      // A position ramp writes three lines; a velocity ramp writes only ACC.
      if (v.positionRamp) return {"SET ACC = " + v.posAcc, "SET DEC = " + v.posDec, "SET VMAX = " + v.posVMax};
      return {"SET ACC = " + v.velAcc};
    case SnippetItem::SetVel:
      return {(v.absolute ? "VABS " : "VREL ") + v.arg};
    case SnippetItem::SetPos:
      return {(v.absolute ? "PABS " : "PREL ") + v.arg};
    case SnippetItem::Home:
      return {std::string("HOME ") + (v.homeLeft ? "-" : "") + v.arg};
    case SnippetItem::Brake:
      return {"BRAKE "};
    case SnippetItem::Stop:
      return {"STOP "};
    case SnippetItem::WaitPos:
      return {"WAITPOS "};
    case SnippetItem::ZeroPos:
      return {"SET POS = 0"};
    case SnippetItem::Delay:
      return {"DELAY " + v.arg};
    case SnippetItem::SetOut:
      return {"SET " + v.output + " = " + OnOff(v.outputOn)};
    case SnippetItem::SetReg:
      return {"SET " + v.first + " = " + v.second};
    case SnippetItem::IfIn:
      // Three lines are written so that the user fills in the commands between the condition and
      // ENDIF.
      return {"IF " + v.input + " = " + OnOff(v.inputOn), std::string(kIfComment), "ENDIF"};
    case SnippetItem::IfVar:
      return {"IF " + v.first + " " + std::string(ConditionOperator(v.condition)) + " " + v.second,
              std::string(kIfComment), "ENDIF"};
    case SnippetItem::Label:
      // A function label adds a placeholder and RETURN; arg "F1" gives "F1:" alone otherwise.
      if (v.labelFunction) return {v.arg + ":", std::string(kFunctionComment), "RETURN"};
      return {v.arg + ":"};
    case SnippetItem::Jump:
      // An empty result makes InsertSnippet do nothing.
      if (v.jumpLabel.empty()) return {};
      return {"JUMP " + v.jumpLabel};
  }
  // Reached only for a value outside the enum.
  return {};
}

void InsertSnippet(EditorDocument& doc, int line, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  // A negative line inserts at the top and one past the end appends; with 10 lines, 42 becomes 10.
  const int at = std::clamp(line, 0, doc.LineCount());
  doc.InsertLines(at, lines);
}

// Registers come first, so positions 0..30 are registers and RegisterListIndexed can rely on that
// order.
std::vector<std::string> RegisterListNames(const std::vector<std::string>& variables) {
  std::vector<std::string> names;
  names.reserve(kRegisters.size() + variables.size());
  for (const auto& r : kRegisters) names.emplace_back(r.name);
  names.insert(names.end(), variables.begin(), variables.end());
  return names;
}

bool RegisterListIndexed(int position) {
  // Variable positions and -1 are never indexed; the bound check runs before kRegisters is read.
  return position >= 0 && position < kRegisterListRegisters && kRegisters[std::size_t(position)].indexed;
}

std::vector<std::string> IndexComboItems() {
  std::vector<std::string> items;
  for (int i = 1; i <= 16; ++i) items.push_back(std::to_string(i));
  return items;
}

// Modbus clamps the type, so Dint with value "12" gives "$D12". An indexed register appends the
// index, so "OUT" with index "3" gives "OUT3".
std::string OperandText(const OperandGroupValues& g) {
  switch (g.kind) {
    case OperandKind::Number:
      return g.value;
    case OperandKind::Modbus: {
      static constexpr std::array<std::string_view, 3> prefix = {"$I", "$D", "$R"};
      const int t = std::clamp(int(g.modbus), 0, 2);
      return std::string(prefix[std::size_t(t)]) + g.value;
    }
    case OperandKind::Register:
      if (RegisterListIndexed(g.listPosition)) return g.listEntry + g.index;
      return g.listEntry;
  }
  // Reached only for a value outside the enum.
  return {};
}

std::vector<std::string> DocumentLines(const EditorDocument& doc) {
  std::vector<std::string> lines;
  const int n = doc.LineCount();
  lines.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i) lines.push_back(doc.Line(i));
  return lines;
}

// Each line is converted to CP1250 and the prepass runs on a fresh context, so no labels from an
// earlier compile appear. Names come back in UTF-8.
std::vector<std::string> ProgramLabels(const std::vector<std::string>& lines) {
  // The compiler reads the program's 8-bit text.
  std::vector<std::string> bytes;
  bytes.reserve(lines.size());
  for (const auto& l : lines) bytes.push_back(Utf8ToCp1250(l));
  CompilerContext ctx;
  LabelPrepass(ctx, bytes);
  return ctx.labels.NamesUtf8();
}

}  // namespace ktr
