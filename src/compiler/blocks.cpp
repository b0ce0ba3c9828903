/*
 * Finds where every label lands and links the records of block commands. RunPrepass walks the
 * lines once and counts the records the main pass will store, so each label gets the index of the
 * record after it. For a compile run it also keeps each line's class, encoding and pass state, and
 * finds the first definition that a later label would clash with. Once all records exist,
 * ResolveBlocks and ResolveSwitches read the block commands in program order. They write record
 * indexes into fixed byte offsets of the records through WriteLink, which skips records outside
 * the array.
 */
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
  // The value is narrowed to std::uint16_t, so only the two bytes starting at offset change and
  // the rest of the record is left as it was.
  WriteU16(&records[std::size_t(record)].bytes[offset], std::uint16_t(value));
}

InstructionRecord ReadRecord(const RecordArray& records, int record) {
  // A default record stands in for one outside the array, so an ENDWHILE whose WHILE got no record
  // copies default condition bytes.
  if (record < 0 || record >= kMaxRecords) return InstructionRecord{};
  return records[std::size_t(record)];
}

}  // namespace

namespace {

// One walk for both pre-passes; with out set, every command is also encoded
// (JUMP excepted) and remembered.
template <typename Lines>
CachedPrepass RunPrepass(CompilerContext& ctx, const Lines& lines, std::vector<PrepassLine>* out) {
  // Each pass starts with an empty label table and fresh pass state, so running the pre-pass again
  // yields the same indexes as the first run.
  ctx.BeginPass();
  ctx.labels.Clear();
  CachedPrepass cached;
  // Mirrors the record index the main pass will give: one per command and one per known interrupt
  // label, none for a plain label line.
  int recordCount = 0;
  bool lastWasLabel = false;
  int lastLabelLine = -1;
  ClassifiedLine c;
  if (out) out->resize(lines.size());
  // The line of every definition the pass accepts, in definition order.
  std::vector<std::size_t> definitionLines;
  for (std::size_t L = 0; L < lines.size(); ++L) {
    // Taken before ClassifyLine, so a larger table afterwards marks this line as one that defined
    // a name.
    const std::size_t definitionsBefore = ctx.definitions.entries().size();
    ClassifyLine(ctx, lines[L], c);
    if (out && ctx.definitions.entries().size() > definitionsBefore) definitionLines.push_back(L);
    bool unknownInterrupt = false;
    if (c.lineClass == kLineInterruptLabel) {
      InterruptLabel il;
      // An INT_ or HARDINT_ label that names no interrupt source is skipped entirely: it neither
      // becomes a label nor counts as a record.
      unknownInterrupt = !ParseInterruptLabel(c.labelName, il);
    }
    if (!unknownInterrupt) {
      if (c.lineClass == kLineLabel || c.lineClass == kLineInterruptLabel) {
        // The label takes the index the next record will get; for an interrupt label that is its
        // own record, counted just below.
        ctx.labels.Append(c.labelName, recordCount);
        lastLabelLine = int(L);
        lastWasLabel = true;
      }
      if (c.lineClass == kLineInterruptLabel || c.lineClass == kLineCommand) {
        // Only the plain pre-pass needs this scratch encoding; with out set, EncodeCommand further
        // down already creates the variables.
        if (!out && c.lineClass == kLineCommand && c.opcode == kOpSet) {
          // Variables come into existence here as they will in the main pass,
          // so implicit SETs classify alike in both passes.
          TokenList operands(c.tokens.begin() + 1, c.tokens.end());
          InstructionRecord scratch;
          EncodeSetOperands(ctx, operands, scratch);
        }
        ++recordCount;
        lastWasLabel = false;
      }
    }
    // LabelPrepass stops here; everything below fills the per-line cache for a compile run.
    if (!out) continue;

    PrepassLine& p = (*out)[L];
    p.lineClass = c.lineClass;
    p.opcode = c.opcode;
    // Every field is reset because resize keeps the elements already in out, which may still hold
    // another run's data.
    p.labelName = {};
    p.jumpArgs = 0;
    p.jumpLabel = {};
    p.result = 0;
    p.record = InstructionRecord{};
    if (c.lineClass == kLineLabel || c.lineClass == kLineInterruptLabel) {
      // The label name is the first token, a view of the line.
      p.labelName = c.tokens[0];
    } else if (c.lineClass == kLineCommand) {
      p.record.bytes[0] = c.opcode;
      // JUMP is not encoded here because its label may stand further down. For example, "JUMP
      // MAIN" keeps jumpArgs 1 and jumpLabel "MAIN" for the compile run to resolve.
      if (c.opcode == kOpJump) {
        p.jumpArgs = c.tokens.size() - 1;
        if (p.jumpArgs >= 1) p.jumpLabel = c.tokens[1];
      } else {
        // Encoding SETs here also creates their variables, as the main pass would.
        c.tokens.erase(c.tokens.begin());
        p.result = EncodeCommand(ctx, c.opcode, c.tokens, p.record);
      }
    }
    p.variablesAfter = ctx.variables.size();
    p.definitionsAfter = int(ctx.definitions.entries().size());
    p.commentsAfter = ctx.comments;
  }
  if (out) {
    cached.firstDifferentLine = lines.size();
    const auto& definitions = ctx.definitions.entries();
    // The definitions table starts with the kNamedConstants entries, and definitionLines holds one
    // line per later entry. For example, with 3 named constants, a clash at definitions[5] reports
    // definitionLines[2].
    for (std::size_t i = kNamedConstants.size(); i < definitions.size(); ++i)
      if (ctx.labels.Find(definitions[i].first).has_value()) {
        cached.firstDifferentLine = definitionLines[i - kNamedConstants.size()];
        break;
      }
  }
  // A label with no record after it has nothing to point at; the error carries that label's line.
  if (lastWasLabel) cached.result = PrepassResult{kErrLabelAtEnd, lastLabelLine};
  return cached;
}

}  // namespace

PrepassResult LabelPrepass(CompilerContext& ctx, const std::vector<std::string>& lines) {
  return RunPrepass(ctx, lines, nullptr).result;
}

PrepassResult LabelPrepass(CompilerContext& ctx, const std::vector<std::string_view>& lines) {
  return RunPrepass(ctx, lines, nullptr).result;
}

CachedPrepass LabelPrepassForCompile(CompilerContext& ctx, const std::vector<std::string_view>& lines,
                                     std::vector<PrepassLine>& out) {
  return RunPrepass(ctx, lines, &out);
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
        // elseRecord is read only once hasElse is set, so its 0 here is never used as a link.
        ifs.push_back(OpenIf{r, 0, false});
        elseSeen = false;
        break;
      case kOpElse:
        if (ifs.empty()) return LinkResult{kErrIfElseEndif, r};
        ifs.back().hasElse = true;
        // elseSeen is cleared by any IF or ENDIF, so this check only catches a second ELSE with no
        // IF or ENDIF between it and the first.
        if (elseSeen) return LinkResult{kErrIfElseEndif, r};
        ifs.back().elseRecord = r;
        // The IF's bytes at 14 take the ELSE record, where its other branch starts.
        WriteLink(records, ifs.back().record, 14, r);
        elseSeen = true;
        break;
      case kOpEndif: {
        if (ifs.empty()) return LinkResult{kErrIfElseEndif, r};
        const OpenIf open = ifs.back();
        ifs.pop_back();
        // Both the IF and its ELSE get the ENDIF record at offset 12. For example, IF 2, ELSE 5,
        // ENDIF 8 gives record 2 the value 8 at 12 and 5 at 14, and record 5 the value 8 at 12.
        WriteLink(records, open.record, 12, r);
        if (open.hasElse) WriteLink(records, open.elseRecord, 12, r);
        elseSeen = false;
        break;
      }
      case kOpWhile:
        whiles.push_back(r);
        break;
      case kOpEndwhile: {
        if (whiles.empty()) return LinkResult{kErrExtraEndwhile, r};
        const int w = whiles.back();
        whiles.pop_back();
        WriteLink(records, w, 12, r);
        // The loop end repeats its WHILE's condition so the controller can
        // test it there.
        const InstructionRecord cond = ReadRecord(records, w);
        // Copies bytes 1 to 11 of the WHILE; byte 0 keeps the ENDWHILE opcode, and bytes from 12
        // on stay the ENDWHILE's own link space.
        if (r >= 0 && r < kMaxRecords)
          std::copy(cond.bytes.begin() + 1, cond.bytes.begin() + 12, records[std::size_t(r)].bytes.begin() + 1);
        // The pair now links both ways at offset 12: the WHILE forward to its ENDWHILE, the
        // ENDWHILE back to its WHILE.
        WriteLink(records, r, 12, w);
        break;
      }
      default:
        break;
    }
  }
  if (!refs.empty()) {
    // An unclosed block is reported at the last block command's record, not at the IF or WHILE
    // left open.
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
        // Offset 6 chains each step to the next, writing into whichever block command precedes
        // this one. For example, SWITCH 3, CASE 4, CASE 6, ENDSWITCH 9 gives 3→4, 4→6 and 6→9.
        WriteLink(records, refs[j - 1].record, 6, ref.record);
      } else if (ref.opcode == kOpSwitch) {
        return LinkResult{kErrNestedSwitch, refs[i].record};
      } else if (ref.opcode == kOpEndswitch) {
        WriteLink(records, refs[j - 1].record, 6, ref.record);
        // Every block command from the SWITCH up to this ENDSWITCH gets the ENDSWITCH record at
        // offset 8. In the example above, records 3, 4 and 6 hold 9.
        for (std::size_t k = i; k < j; ++k) WriteLink(records, refs[k].record, 8, ref.record);
        closed = true;
        break;
      }
    }
    // A SWITCH with no ENDSWITCH ends the walk without an error; otherwise the scan resumes after
    // the ENDSWITCH.
    i = closed ? j + 1 : refs.size();
  }
  return LinkResult{};
}

}  // namespace ktr
