#include "compiler/compile_run.h"

#include <filesystem>
#include <system_error>

#include "compiler/compile_codes.h"
#include "compiler/compile_messages.h"
#include "compiler/line_scanner.h"
#include "compiler/vocabulary.h"
#include "util/le_bytes.h"

namespace ktr {

namespace {

enum class HandlerMode { None, Int, HardInt };

bool IsBlockOpcode(std::uint8_t op) {
  return op == kOpIf || op == kOpElse || op == kOpEndif || op == kOpWhile || op == kOpEndwhile;
}
bool IsSwitchOpcode(std::uint8_t op) { return op == kOpSwitch || op == kOpCase || op == kOpEndswitch; }

bool DuplicatesOtherLabel(const LabelTable& labels, const std::string& name, int ordinal) {
  for (int i = 0; i < labels.count(); ++i)
    if (i != ordinal - 1 && labels.entry(i).name == name) return true;
  return false;
}

bool SourceExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

CompileOutcome CompileProgram(CompilerState& state, const std::vector<std::string>& lines,
                              const CompileOptions& options, CompileSink& sink) {
  CompilerContext& ctx = state.ctx;
  ProgramImage& image = state.image;
  ctx.retentive = options.retentive;
  ctx.variableLimit = options.limits.EffectiveVariables();
  ctx.isPositionName = options.isPositionName;
  const int instructionLimit = options.limits.EffectiveInstructions();
  const bool console = sink.WantsConsole();

  bool failed = false;
  state.blockRefs.clear();
  state.switchRefs.clear();
  for (InstructionRecord& r : image.records) r.Clear();
  image.instructionCount = 0;
  image.checksum = 0;
  image.compiled = 0;
  sink.ClearMarks();

  if (options.refreshPositionBlock) options.refreshPositionBlock(image.positionBlock);

  const PrepassResult pre = LabelPrepass(ctx, lines);
  if (pre.error != 0) {
    // Reported without a mark: the user sees the line number in the console.
    sink.Problem(LineProblem{pre.line, AsLineError(pre.error), DiagnosticSeverity::Error, false, {}});
    if (console) sink.ConsoleLine(CompileErrorLine(AsLineError(pre.error), pre.line), ConsoleStyle::Normal);
    failed = true;
  }

  ctx.BeginPass();
  if (state.lineMap.lineToRecord.size() < lines.size()) state.lineMap.lineToRecord.resize(lines.size(), -1);

  int recordCount = 0;
  int labelOrdinal = 0;
  HandlerMode mode = HandlerMode::None;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const int L = int(li);
    ClassifiedLine c = ClassifyLine(ctx, lines[li]);
    InstructionRecord scratch;
    int result = 0;
    bool store = false;

    if (c.lineClass == kLineLabel || c.lineClass == kLineInterruptLabel) {
      InterruptLabel vector;
      if (c.lineClass == kLineInterruptLabel && !ParseInterruptLabel(c.labelName, vector)) {
        result = AsLineError(kErrBadLabelName);
      } else {
        ++labelOrdinal;
        if (labelOrdinal > kMaxLabels) {
          result = AsLineError(kErrTooManyLabels);
        } else if (DuplicatesOtherLabel(ctx.labels, c.labelName, labelOrdinal)) {
          result = AsLineError(kErrDuplicateLabel);
        } else if (c.lineClass == kLineInterruptLabel) {
          scratch.bytes[0] = kOpInterruptVector;
          scratch.bytes[1] = std::uint8_t(vector.source);
          WriteU16(&scratch.bytes[2], std::uint16_t(recordCount));
          scratch.bytes[4] = vector.hard ? 1 : 0;
          store = true;
          mode = vector.hard ? HandlerMode::HardInt : HandlerMode::Int;
        }
      }
    } else if (c.lineClass == kLineCommand) {
      scratch.bytes[0] = c.opcode;
      c.tokens.erase(c.tokens.begin());
      result = EncodeCommand(ctx, c.opcode, c.tokens, scratch);
      if (IsBlockOpcode(c.opcode)) state.blockRefs.push_back(BlockRef{c.opcode, recordCount});
      if (IsSwitchOpcode(c.opcode)) state.switchRefs.push_back(BlockRef{c.opcode, recordCount});
      if (c.opcode == kOpJump || c.opcode == kOpReturn) {
        // A HARDINT_ handler must be left with JUMP.
        if (c.opcode == kOpReturn && mode == HandlerMode::HardInt) result = AsLineError(kErrReturnInHardInt);
        mode = HandlerMode::None;
      }
      store = result != kUnidentifiedResult;
    } else if (IsLineError(c.lineClass)) {
      result = c.lineClass;
    }

    if (store) {
      if (recordCount >= instructionLimit) {
        result = AsLineError(kErrProgramTooLarge);
      } else {
        image.records[std::size_t(recordCount)] = scratch;
        state.lineMap.recordToLine[std::size_t(recordCount)] = L;
        state.lineMap.lineToRecord[li] = recordCount;
        ++recordCount;
        image.instructionCount = std::uint16_t(recordCount);
      }
    }

    if (IsLineError(result)) {
      sink.MarkErrorLine(L);
      sink.Problem(LineProblem{L, result, DiagnosticSeverity::Error, true, {}});
      if (console) sink.ConsoleLine(CompileErrorLine(result, L), ConsoleStyle::Error);
      failed = true;
      if (result == AsLineError(kErrProgramTooLarge)) break;
    }
    if (IsWarning(result)) {
      sink.Problem(LineProblem{L, result, DiagnosticSeverity::Warning, false, ctx.variables.lastCreated()});
      if (console) sink.ConsoleLine(CompileWarningLine(result, L, ctx.variables.lastCreated()), ConsoleStyle::Normal);
    }
  }

  image.checksum = 0;
  auto reportLink = [&](const LinkResult& link) {
    if (link.error == 0) return;
    // A record that no line stored (a refused or unencodable block command)
    // has no line of its own; it is shown at the first line.
    const int line = (link.record >= 0 && link.record < recordCount)
                         ? state.lineMap.recordToLine[std::size_t(link.record)]
                         : 0;
    sink.MarkErrorLine(line);
    sink.Problem(LineProblem{line, AsLineError(link.error), DiagnosticSeverity::Error, true, {}});
    if (console) sink.ConsoleLine(CompileErrorLine(AsLineError(link.error), line), ConsoleStyle::Normal);
    failed = true;
  };
  reportLink(ResolveBlocks(state.blockRefs, image.records));
  reportLink(ResolveSwitches(state.switchRefs, image.records));

  CompileOutcome outcome;
  if (failed) {
    if (options.verbose) sink.ConsoleLine(CompileFailureLine(), ConsoleStyle::Failure);
    image.compiled = 0;
    return outcome;
  }

  image.checksum = image.ComputeChecksum();
  outcome.ok = true;
  outcome.checksum = image.checksum;

  const std::uint16_t breakpoint = std::uint16_t(options.breakpointLine);
  if (breakpoint >= 1 && breakpoint <= 65534) sink.MarkBreakpointLine(breakpoint);

  if (SourceExists(options.sourcePath)) {
    const std::string target = CompiledFileName(options.sourcePath);
    const auto bytes = image.CompiledFileBytes();
    // Never replace the program text itself with its compiled form.
    outcome.fileWritten = target != options.sourcePath && WriteFileAtomically(target, bytes);
    if (!outcome.fileWritten) sink.ConsoleLine(CompiledFileNotWrittenLine(target), ConsoleStyle::Normal);
  }

  image.compiled = 1;
  image.summaryInstructions = image.instructionCount;
  image.summaryVariables = std::uint16_t(ctx.variables.size());
  image.summaryLabels = std::uint16_t(ctx.labels.count());
  image.summaryPositions = image.PositionCount();

  if (options.verbose) {
    sink.ConsoleLine(CompileSummaryLine(options.language, image.instructionCount, instructionLimit,
                                        ctx.variables.size(), ctx.variableLimit, ctx.labels.count()),
                     ConsoleStyle::Normal);
    sink.ConsoleLine(CompileSuccessLine(options.language), ConsoleStyle::Success);
  }
  return outcome;
}

}  // namespace ktr
