#include "compiler/blocks.h"

#include "compiler/compile_codes.h"
#include "compiler/line_scanner.h"
#include "compiler/vocabulary.h"
#include "util/le_bytes.h"

namespace ktr {

namespace {

// Link writes aimed past the buffer (a line refused for size) are dropped.
void WriteLink(RecordArray& records, int record, std::size_t offset, int value) {
  if (record < 0 || record >= kMaxRecords) return;
  WriteU16(&records[std::size_t(record)].bytes[offset], std::uint16_t(value));
}

InstructionRecord ReadRecord(const RecordArray& records, int record) {
  if (record < 0 || record >= kMaxRecords) return InstructionRecord{};
  return records[std::size_t(record)];
}

}  // namespace

PrepassResult LabelPrepass(CompilerContext& ctx, const std::vector<std::string>& lines) {
  ctx.BeginPass();
  ctx.labels.Clear();
  int recordCount = 0;
  bool lastWasLabel = false;
  int lastLabelLine = -1;
  for (std::size_t L = 0; L < lines.size(); ++L) {
    ClassifiedLine c = ClassifyLine(ctx, lines[L]);
    if (c.lineClass == kLineInterruptLabel) {
      InterruptLabel il;
      if (!ParseInterruptLabel(c.labelName, il)) continue;
    }
    if (c.lineClass == kLineLabel || c.lineClass == kLineInterruptLabel) {
      ctx.labels.Append(c.labelName, recordCount);
      lastLabelLine = int(L);
      lastWasLabel = true;
    }
    if (c.lineClass == kLineInterruptLabel || c.lineClass == kLineCommand) {
      if (c.lineClass == kLineCommand && c.opcode == kOpSet) {
        // Variables come into existence here as they will in the main pass,
        // so implicit SETs classify alike in both passes.
        TokenList operands(std::make_move_iterator(c.tokens.begin() + 1), std::make_move_iterator(c.tokens.end()));
        InstructionRecord scratch;
        EncodeSetOperands(ctx, operands, scratch);
      }
      ++recordCount;
      lastWasLabel = false;
    }
  }
  if (lastWasLabel) return PrepassResult{kErrLabelAtEnd, lastLabelLine};
  return PrepassResult{};
}

LinkResult ResolveBlocks(const std::vector<BlockRef>& refs, RecordArray& records) {
  struct OpenIf {
    int record;
    int elseRecord;
    bool hasElse;
  };
  std::vector<OpenIf> ifs;
  std::vector<int> whiles;
  // One flag for all levels: cleared by every IF and every ENDIF.
  bool elseSeen = false;
  for (const BlockRef& ref : refs) {
    const int r = ref.record;
    switch (ref.opcode) {
      case kOpIf:
        ifs.push_back(OpenIf{r, 0, false});
        elseSeen = false;
        break;
      case kOpElse:
        if (ifs.empty()) return LinkResult{kErrIfElseEndif, r};
        ifs.back().hasElse = true;
        if (elseSeen) return LinkResult{kErrIfElseEndif, r};
        ifs.back().elseRecord = r;
        WriteLink(records, ifs.back().record, 14, r);
        elseSeen = true;
        break;
      case kOpEndif: {
        if (ifs.empty()) return LinkResult{kErrIfElseEndif, r};
        const OpenIf open = ifs.back();
        ifs.pop_back();
        WriteLink(records, open.record, 12, r);
        if (open.hasElse) WriteLink(records, open.elseRecord, 12, r);
        elseSeen = false;
        break;
      }
      case kOpWhile: whiles.push_back(r); break;
      case kOpEndwhile: {
        if (whiles.empty()) return LinkResult{kErrExtraEndwhile, r};
        const int w = whiles.back();
        whiles.pop_back();
        WriteLink(records, w, 12, r);
        // The loop end repeats its WHILE's condition so the controller can
        // test it there.
        const InstructionRecord cond = ReadRecord(records, w);
        if (r >= 0 && r < kMaxRecords)
          std::copy(cond.bytes.begin() + 1, cond.bytes.begin() + 12, records[std::size_t(r)].bytes.begin() + 1);
        WriteLink(records, r, 12, w);
        break;
      }
      default: break;
    }
  }
  if (!refs.empty()) {
    if (!ifs.empty()) return LinkResult{kErrIfWithoutEndif, refs.back().record};
    if (!whiles.empty()) return LinkResult{kErrWhileWithoutEndwhile, refs.back().record};
  }
  return LinkResult{};
}

LinkResult ResolveSwitches(const std::vector<BlockRef>& refs, RecordArray& records) {
  std::size_t i = 0;
  while (i < refs.size()) {
    if (refs[i].opcode != kOpSwitch) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool closed = false;
    for (; j < refs.size(); ++j) {
      const BlockRef& ref = refs[j];
      if (ref.opcode == kOpCase) {
        WriteLink(records, refs[j - 1].record, 6, ref.record);
      } else if (ref.opcode == kOpSwitch) {
        return LinkResult{kErrNestedSwitch, refs[i].record};
      } else if (ref.opcode == kOpEndswitch) {
        WriteLink(records, refs[j - 1].record, 6, ref.record);
        for (std::size_t k = i; k < j; ++k) WriteLink(records, refs[k].record, 8, ref.record);
        closed = true;
        break;
      }
    }
    i = closed ? j + 1 : refs.size();
  }
  return LinkResult{};
}

}  // namespace ktr
