#pragma once
// The colouring classes of ZML text and the fold structure of its blocks,
// computed line by line so the editor's lexer only paints what this returns.
// The colouring keeps its own word lists: they name a few words the compiler
// does not know (MOVE commands, "XYO_" constants) that programs still carry.

#include <cstdint>
#include <string_view>
#include <vector>

namespace ktr {

enum class ZmlStyle : std::uint8_t {
  Default = 0,
  Keyword,         // black, bold
  Motion,          // teal, bold
  Function,        // navy, bold
  Register,        // purple, bold
  OnConstant,      // green, bold
  OffConstant,     // red, bold
  Number,          // blue
  Comment,         // gray
  Definition,      // green
  ModbusRegister,  // teal, bold
  Position,        // blue, bold
  Label,           // fuchsia, bold
};
inline constexpr int kZmlStyleCount = 13;

// Lines longer than this are left in the default style.
inline constexpr std::size_t kMaxColouredLineLength = 400;

struct StyleRun {
  int start = 0;   // byte offset in the line
  int length = 0;  // bytes
  ZmlStyle style = ZmlStyle::Default;
  bool operator==(const StyleRun&) const = default;
};

// The runs of one line (only the non-default ones). inBlockComment is the
// state at the start of the line and is left at the state after it.
std::vector<StyleRun> HighlightZmlLine(std::string_view line, bool& inBlockComment);

// Which word class a whole word belongs to (Default when none).
ZmlStyle ClassifyZmlWord(std::string_view word);

// Fold structure: IF/ELSE/ENDIF, WHILE/ENDWHILE, SWITCH/ENDSWITCH.
struct FoldLine {
  int level = 0;        // nesting depth of the line
  bool header = false;  // the line opens a foldable block
};
// `depth` is the nesting before the line and is left at the nesting after
// it; inBlockComment as for HighlightZmlLine (lines inside comments do not fold).
FoldLine FoldZmlLine(std::string_view line, int& depth, bool& inBlockComment);

}  // namespace ktr
