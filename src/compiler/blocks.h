#pragma once
// Labels and control flow: the label pre-pass that gives every label its
// record index before the main pass, and the two link passes that write the
// record indexes of IF/ELSE/ENDIF, WHILE/ENDWHILE and SWITCH/CASE/ENDSWITCH
// into their records once all records exist.

#include <array>
#include <cstdint>
#include <string>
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

using RecordArray = std::array<InstructionRecord, kMaxRecords>;

// Links IF/ELSE/ENDIF and WHILE/ENDWHILE; stops at the first error.
LinkResult ResolveBlocks(const std::vector<BlockRef>& refs, RecordArray& records);
// Links SWITCH/CASE/ENDSWITCH; stops at the first error (a nested SWITCH).
LinkResult ResolveSwitches(const std::vector<BlockRef>& refs, RecordArray& records);

}  // namespace ktr
