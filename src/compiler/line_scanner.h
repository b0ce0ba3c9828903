#pragma once
// One source line to a token list and a line class: comments, definitions,
// labels, commands (explicit or implicit SET) and scan errors.

#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/compiler_context.h"
#include "compiler/instruction_encoder.h"

namespace ktr {

inline constexpr int kMaxTokenLength = 40;

// Line classes; any other value is an error number with bit 0x80 set.
enum LineClass : int {
  kLineLabel = 1,
  kLineInterruptLabel = 2,
  kLineCommand = 3,
  kLineNothing = 4,
};

struct TokenizeResult {
  int error = 0;  // 0, kErrDecimalSeparator or kErrTokenTooLong
  TokenList tokens;
};

// Splits a comment-free line into tokens and brings call forms and infix
// operators into the order the encoder expects ("PULSE(OUT2, 3)" gives
// "OUT2", "3", "PULSE"; "SET X = A * 2" keeps its order).
TokenizeResult TokenizeLine(std::string_view text);
// The same into tokens (cleared first, storage reused); returns the error.
int TokenizeLine(std::string_view text, TokenList& tokens);

struct ClassifiedLine {
  int lineClass = kLineNothing;
  std::uint8_t opcode = 0;
  std::string labelName;  // for labels and for the numeric-label error
  TokenList tokens;       // for commands: the keyword first
};

// Classifies one line of Windows-1250 text. Updates the block-comment state
// and the definitions, and may create a variable through the implicit-SET
// test (a trial SET encoding of a line without keyword). The tokens refer to
// text, which must outlive them.
ClassifiedLine ClassifyLine(CompilerContext& ctx, std::string_view text);
// The same into out, reusing its storage (the compile run's form).
void ClassifyLine(CompilerContext& ctx, std::string_view text, ClassifiedLine& out);

// Interrupt label name to its source index and kind; false when the name is
// "INT_" or "HARDINT_" followed by no known source.
struct InterruptLabel {
  int source = -1;
  bool hard = false;
};
bool ParseInterruptLabel(std::string_view name, InterruptLabel& out);
bool HasInterruptPrefix(std::string_view name);

}  // namespace ktr
