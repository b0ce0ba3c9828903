#pragma once
// Ready-made ZML lines offered by the editor's context menu: the menu entries,
// the values their dialogs collect, the lines each entry writes and their
// insertion above the caret line. Nothing is checked here; the compiler
// reports whatever a user typed into a dialog.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "workbench/editor_document.h"

namespace ktr {

enum class SnippetItem {
  Enable,
  Ramp,
  SetVel,
  SetPos,
  Home,
  Brake,
  Stop,
  WaitPos,
  ZeroPos,
  Delay,
  SetOut,
  SetReg,
  IfIn,
  IfVar,
  Label,
  Jump,
};

struct SnippetMenuEntry {
  SnippetItem item;
  std::string_view name;       // the menu item's object name, "ENABLE" ...
  std::string_view captionPl;  // UTF-8
  std::string_view captionEn;
  bool separatorBefore;  // a separator stands between this entry and the one before
  bool needsDialog;      // false: the lines are written at once
};

// The generator entries of the context menu in menu order.
const std::array<SnippetMenuEntry, 16>& SnippetMenu();
// The entry of a menu item name, nullptr for another name.
const SnippetMenuEntry* FindSnippetMenuEntry(std::string_view name);

// What the dialogs hold when "Wstaw" closes them. Texts are taken exactly as
// typed (UTF-8), not trimmed.
struct SnippetValues {
  bool enableOn = false;        // TTHelp_EN: Cb_Enable
  bool positionRamp = false;    // TTHelp_RAMP: Rb_PosRamp chosen, else Rb_VelRamp
  std::string velAcc = "1";     // Edit_strVAcc
  std::string posAcc = "1";     // Edit_strXAcc
  std::string posDec = "1";     // Edit_strXDec
  std::string posVMax = "1";    // Edit_strXVMax
  bool absolute = true;         // SETVEL: Rb_VABS, SETPOS: Rb_PABS chosen
  bool homeLeft = true;         // TTHelp_HOME: Rb_HomeDIR chosen
  std::string arg = "1";        // Edit_strArg1 of Delay, HOME, SETVEL, SETPOS, Label
  std::string output = "OUT1";  // Cb_OutNR
  bool outputOn = true;         // Rb_On
  std::string input = "IN1";    // Cb_InputNo
  bool inputOn = true;          // Rb_ON
  std::string first;            // SETREG destination, IFVAR first operand
  std::string second;           // SETREG value, IFVAR second operand
  int condition = 0;            // IFVAR: item of ListBox_Condition
  bool labelFunction = false;   // Cb_Return
  std::string jumpLabel;        // selected item of ListBoxLabels
};

// The lines an entry writes for the given values. Empty for JUMP without a
// chosen label: there is nothing to jump to.
std::vector<std::string> SnippetLines(SnippetItem item, const SnippetValues& values);

// The operator an item of the condition list stands for: "=", ">", "<", ">=",
// "<=" for items 0..4; "=" for anything else.
std::string_view ConditionOperator(int item);
inline constexpr int kConditionItems = 5;

// Inserts lines above the line line (0-based) in their order; a line at or
// past the end appends them.
void InsertSnippet(EditorDocument& doc, int line, const std::vector<std::string>& lines);

// ---------------------------------------------------------------- operands

// The register list of the operand groups and the register picker: the 31
// register names in table order, then the variables of the last compile.
std::vector<std::string> RegisterListNames(const std::vector<std::string>& variables);
inline constexpr int kRegisterListRegisters = 31;
// Whether list position names a register that takes an index ("OUT", "TIMA").
bool RegisterListIndexed(int position);
// "1" .. "16", the items of the index combo boxes.
std::vector<std::string> IndexComboItems();

enum class OperandKind { Number, Modbus, Register };
enum class ModbusType { Int = 0, Dint = 1, Real = 2 };

struct OperandGroupValues {
  OperandKind kind = OperandKind::Register;
  std::string value;  // the value field
  ModbusType modbus = ModbusType::Int;
  std::string listEntry;    // the selected register list entry, empty for none
  int listPosition = -1;    // its position in the list
  std::string index = "1";  // the index combo's selected item
};

// The operand a group of controls stands for: the number as typed, "$I"/"$D"/"$R"
// and the register number, or the list entry with its index when the entry is
// an indexed register.
std::string OperandText(const OperandGroupValues& group);

// The labels of a program text (UTF-8 lines) in program order, for the jump dialog.
std::vector<std::string> ProgramLabels(const std::vector<std::string>& lines);
std::vector<std::string> DocumentLines(const EditorDocument& doc);

}  // namespace ktr
