#pragma once
// Argument checks and record layout of every command.

#include <string>
#include <string_view>
#include <vector>

#include "compiler/compiler_context.h"
#include "compiler/instruction_record.h"

namespace ktr {

// Tokens are views into the line they were scanned from (or into constant
// texts such as an inserted "SET"); the line must outlive them.
using TokenList = std::vector<std::string_view>;

// Fills record for a command whose keyword has been removed from tokens.
// The caller has put the opcode into byte 0 and cleared the rest. Returns 0,
// kNewVariableWarning (a SET created its destination variable), an error
// number with bit 0x80 set, or kUnidentifiedResult when the line could not be
// encoded at all (it then stores no record). The operand bytes are written
// only when the whole line encodes; block link fields are left 0.
int EncodeCommand(CompilerContext& ctx, std::uint8_t opcode, const TokenList& tokens, InstructionRecord& record);

// The SET part alone, for the implicit-SET test and the label pre-pass.
int EncodeSetOperands(CompilerContext& ctx, const TokenList& tokens, InstructionRecord& record);

}  // namespace ktr
