#pragma once
// Labels and control flow: the label pre-pass that gives every label its
// record index before the main pass, and the two link passes that write the
// record indexes of IF/ELSE/ENDIF, WHILE/ENDWHILE and SWITCH/CASE/ENDSWITCH
// into their records once all records exist.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compiler_context.h"
#include "compiler/instruction_record.h"
#include "compiler/program_image.h"

namespace ktr {

// One block command in program order, with the record index it got (or would
// have got, when the line stored no record).
struct BlockRef {
  std::uint8_t opcode = 0;
  int record = 0;
};

// An error of a link pass and the record at which to report it.
struct LinkResult {
  int error = 0;
  int record = 0;
};

struct PrepassResult {
  int error = 0;  // 0 or kErrLabelAtEnd
  int line = -1;  // the last label line when error is set
};

// Fills ctx.labels with every label's record index. Starts from a fresh pass
// state (definitions, variables, comments) and leaves that state behind.
// "INT_"/"HARDINT_" labels that name no interrupt source are neither labels
// nor records here, as they produce no record in the main pass; labels beyond
// the 128th are not stored but still count as labels.
PrepassResult LabelPrepass(CompilerContext& ctx, const std::vector<std::string>& lines);
PrepassResult LabelPrepass(CompilerContext& ctx, const std::vector<std::string_view>& lines);

// What the pre-pass of a compile run learnt about one line. The main pass
// starts from the same state as the pre-pass and walks the same lines, so it
// classifies and encodes every line alike; the one difference is that it
// sees every label, where the pre-pass has seen only those above the line.
// Only JUMP (which looks its label up) and a definition named like a later
// label can therefore come out differently: the compile run redoes the
// former, and from the latter on reads the lines afresh.
struct PrepassLine {
  int lineClass = 0;
  std::uint8_t opcode = 0;
  std::string_view labelName;  // label lines (a view of the source line)
  // Commands other than JUMP: the encoder's result and the record it filled.
  int result = 0;
  InstructionRecord record;
  // JUMP: its argument tokens (views of the source line).
  std::size_t jumpArgs = 0;
  std::string_view jumpLabel;
  // The pass state after this line: variables and definitions in the tables,
  // and the block-comment state.
  int variablesAfter = 0;
  int definitionsAfter = 0;
  BlockCommentState commentsAfter;
};

struct CachedPrepass {
  PrepassResult result;
  // The first line defining a name that a later label also takes: the main
  // pass refuses that definition, so from this line on it must read the lines
  // itself. The line count when there is none.
  std::size_t firstDifferentLine = 0;
};

// The pre-pass of a compile run: LabelPrepass, and every line's class and
// encoding kept in lines for the main pass. Leaves ctx in the state after the
// last line.
CachedPrepass LabelPrepassForCompile(CompilerContext& ctx, const std::vector<std::string_view>& lines,
                                     std::vector<PrepassLine>& out);

using RecordArray = std::array<InstructionRecord, kMaxRecords>;

// Links IF/ELSE/ENDIF and WHILE/ENDWHILE; stops at the first error.
LinkResult ResolveBlocks(const std::vector<BlockRef>& refs, RecordArray& records);
// Links SWITCH/CASE/ENDSWITCH; stops at the first error (a nested SWITCH).
LinkResult ResolveSwitches(const std::vector<BlockRef>& refs, RecordArray& records);

}  // namespace ktr
