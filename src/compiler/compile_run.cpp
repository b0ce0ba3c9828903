#include "compiler/compile_run.h"

#include <optional>
#include <string>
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

bool DuplicatesOtherLabel(const LabelTable& labels, std::string_view name, int ordinal) {
  return labels.NamedElsewhere(name, ordinal - 1);
}

// One error or warning: to the sink's problem list, then as its console line
// (built only for a sink that shows the console).
void Report(CompileSink& sink, const LineProblem& p, ConsoleStyle style, Language lang) {
  sink.Problem(p);
  if (!sink.WantsConsole()) return;
  sink.ConsoleLine(p.severity == DiagnosticSeverity::Error ? CompileErrorLine(p.code, p.line, lang)
                                                           : CompileWarningLine(p.code, p.line, p.name, lang, p.count),
                   style);
}

// The first input or output a record names beyond those the controller has
// ("OUT5" on a controller with two outputs), with how many it has; nothing
// when all exist or the counts are not known.
struct IoBeyond {
  std::string name;
  int count = 0;
};

std::optional<IoBeyond> InputOutputBeyond(const InstructionRecord& record, const CompileLimits& limits) {
  static const std::uint8_t kOut = FindRegister("OUT", true)->code;
  static const std::uint8_t kIn = FindRegister("IN", true)->code;
  static const std::uint8_t kCfgIn = FindRegister("CFGINT_IN", true)->code;
  const auto& b = record.bytes;
  std::optional<IoBeyond> found;
  auto check = [&](std::uint8_t type, std::uint32_t number) {
    if (found) return;
    if (type == kOut && limits.outputs > 0 && number > std::uint32_t(limits.outputs))
      found = IoBeyond{"OUT" + std::to_string(number), limits.outputs};
    else if ((type == kIn || type == kCfgIn) && limits.inputs > 0 && number > std::uint32_t(limits.inputs))
      found = IoBeyond{"IN" + std::to_string(number), limits.inputs};
  };
  // An operand: its type byte, then its value (the number for a register).
  auto operand = [&](std::size_t at) { check(b[at], ReadU32(&b[at + 1])); };
  switch (b[0]) {
    case kOpSet:
      check(b[1], ReadU16(&b[2]));
      operand(5);
      operand(11);
      break;
    case kOpIf:
    case kOpWhile:
    case kOpWait:
      operand(1);
      operand(7);
      break;
    case kOpDelay:
    case kOpSwitch:
    case kOpCase:
      operand(1);
      break;
    case kOpPulse:
      check(kOut, ReadU16(&b[2]));
      operand(6);
      break;
    case kOpMemCopy:
    case kOpMemSet:
      operand(1);
      operand(6);
      operand(11);
      break;
    case kOpHome:
    case kOpVabs:
    case kOpVrel:
    case kOpPabs:
    case kOpPrel:
      operand(3);
      break;
    case kOpInterruptVector:
      // The sources IN1...IN31 come first.
      if (b[1] < 31) check(kIn, b[1] + 1u);
      break;
    default:
      break;
  }
  return found;
}

}  // namespace

CompileOutcome CompileProgram(CompilerState& state, const std::vector<std::string>& lines,
                              const CompileOptions& options, CompileSink& sink) {
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  return CompileProgram(state, views, options, sink);
}

CompileOutcome CompileProgram(CompilerState& state, const std::vector<std::string_view>& lines,
                              const CompileOptions& options, CompileSink& sink) {
  CompilerContext& ctx = state.ctx;
  ProgramImage& image = state.image;
  ctx.retentive = options.retentive;
  ctx.variableLimit = options.limits.EffectiveVariables();
  ctx.isPositionName = options.isPositionName;
  const int instructionLimit = options.limits.EffectiveInstructions();

  bool failed = false;
  state.blockRefs.clear();
  state.switchRefs.clear();
  for (InstructionRecord& r : image.records) r.Clear();
  image.instructionCount = 0;
  image.checksum = 0;
  image.compiled = 0;
  sink.ClearMarks();

  if (options.refreshPositionBlock) options.refreshPositionBlock(image.positionBlock);

  const CachedPrepass cached = LabelPrepassForCompile(ctx, lines, state.prepassLines);
  const PrepassResult& pre = cached.result;
  if (pre.error != 0) {
    // Reported without a mark: the user sees the line number in the console.
    Report(sink, LineProblem{pre.line, AsLineError(pre.error), DiagnosticSeverity::Error, false, {}},
           ConsoleStyle::Normal, options.language);
    failed = true;
  }

  // The main pass takes each line as the pre-pass read it, up to the first
  // line that reads differently now that every label is known; from there it
  // reads the lines itself, starting from the pass state before that line.
  const std::vector<PrepassLine>& known = state.prepassLines;
  const std::size_t freshFrom = options.plainMainPass ? 0 : cached.firstDifferentLine;
  // The pass state as it was after line `after` (-1: before the first line).
  auto restoreStateAfter = [&](std::ptrdiff_t after) {
    if (after < 0) {
      ctx.BeginPass();
      return;
    }
    const PrepassLine& p = known[std::size_t(after)];
    ctx.variables.Truncate(std::size_t(p.variablesAfter));
    ctx.definitions.Truncate(std::size_t(p.definitionsAfter));
    ctx.comments = p.commentsAfter;
  };
  if (freshFrom < lines.size()) restoreStateAfter(std::ptrdiff_t(freshFrom) - 1);
  // Every run maps the lines anew: a line that stored a record in an earlier
  // run but none now must not keep pointing at that old record.
  state.lineMap.lineToRecord.assign(lines.size(), -1);

  int recordCount = 0;
  int labelOrdinal = 0;
  HandlerMode mode = HandlerMode::None;
  ClassifiedLine fresh;
  TokenList jumpArgs;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const int L = int(li);
    int lineClass = 0;
    std::uint8_t opcode = 0;
    std::string_view labelName;
    InstructionRecord scratch;
    int result = 0;
    bool store = false;
    // The name a warning of this line reports.
    std::string_view createdName;

    const PrepassLine* taken = li < freshFrom ? &known[li] : nullptr;
    if (taken) {
      lineClass = taken->lineClass;
      opcode = taken->opcode;
      labelName = taken->labelName;
    } else {
      ClassifyLine(ctx, lines[li], fresh);
      lineClass = fresh.lineClass;
      opcode = fresh.opcode;
      labelName = fresh.labelName;
    }

    if (lineClass == kLineLabel || lineClass == kLineInterruptLabel) {
      InterruptLabel vector;
      if (lineClass == kLineInterruptLabel && !ParseInterruptLabel(labelName, vector)) {
        result = AsLineError(kErrBadLabelName);
      } else {
        ++labelOrdinal;
        if (labelOrdinal > kMaxLabels) {
          result = AsLineError(kErrTooManyLabels);
        } else if (DuplicatesOtherLabel(ctx.labels, labelName, labelOrdinal)) {
          result = AsLineError(kErrDuplicateLabel);
        } else if (lineClass == kLineInterruptLabel) {
          scratch.bytes[0] = kOpInterruptVector;
          scratch.bytes[1] = std::uint8_t(vector.source);
          WriteU16(&scratch.bytes[2], std::uint16_t(recordCount));
          scratch.bytes[4] = vector.hard ? 1 : 0;
          store = true;
          mode = vector.hard ? HandlerMode::HardInt : HandlerMode::Int;
        }
      }
    } else if (lineClass == kLineCommand) {
      scratch.bytes[0] = opcode;
      if (taken && opcode == kOpJump) {
        // The one command that reads the labels, all of which are known only now.
        jumpArgs.clear();
        if (taken->jumpArgs >= 1) jumpArgs.push_back(taken->jumpLabel);
        jumpArgs.resize(taken->jumpArgs);
        result = EncodeCommand(ctx, opcode, jumpArgs, scratch);
      } else if (taken) {
        result = taken->result;
        scratch = taken->record;
      } else {
        fresh.tokens.erase(fresh.tokens.begin());
        result = EncodeCommand(ctx, opcode, fresh.tokens, scratch);
      }
      if (IsWarning(result))
        createdName = taken ? std::string_view(ctx.variables.names()[std::size_t(taken->variablesAfter - 1)])
                            : std::string_view(ctx.variables.lastCreated());
      if (IsBlockOpcode(opcode)) state.blockRefs.push_back(BlockRef{opcode, recordCount});
      if (IsSwitchOpcode(opcode)) state.switchRefs.push_back(BlockRef{opcode, recordCount});
      if (opcode == kOpJump || opcode == kOpReturn) {
        // A HARDINT_ handler must be left with JUMP.
        if (opcode == kOpReturn && mode == HandlerMode::HardInt) result = AsLineError(kErrReturnInHardInt);
        mode = HandlerMode::None;
      }
      store = result != kUnidentifiedResult;
    } else if (IsLineError(lineClass)) {
      result = lineClass;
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
      Report(sink, LineProblem{L, result, DiagnosticSeverity::Error, true, {}}, ConsoleStyle::Error, options.language);
      failed = true;
      if (result == AsLineError(kErrProgramTooLarge)) {
        // The pass ends here; the tables keep what this line left in them.
        if (taken) restoreStateAfter(std::ptrdiff_t(li));
        break;
      }
    }
    if (IsWarning(result)) {
      Report(sink, LineProblem{L, result, DiagnosticSeverity::Warning, false, createdName}, ConsoleStyle::Normal,
             options.language);
    }
    if (store && !IsLineError(result)) {
      if (const auto io = InputOutputBeyond(scratch, options.limits)) {
        Report(sink, LineProblem{L, kNoSuchInputOutputWarning, DiagnosticSeverity::Warning, false, io->name, io->count},
               ConsoleStyle::Normal, options.language);
      }
    }
  }

  image.checksum = 0;
  auto reportLink = [&](const LinkResult& link) {
    if (link.error == 0) return;
    // A record that no line stored (a refused or unencodable block command)
    // has no line of its own; it is shown at the first line.
    const int line =
        (link.record >= 0 && link.record < recordCount) ? state.lineMap.recordToLine[std::size_t(link.record)] : 0;
    sink.MarkErrorLine(line);
    Report(sink, LineProblem{line, AsLineError(link.error), DiagnosticSeverity::Error, true, {}}, ConsoleStyle::Normal,
           options.language);
    failed = true;
  };
  reportLink(ResolveBlocks(state.blockRefs, image.records));
  reportLink(ResolveSwitches(state.switchRefs, image.records));

  CompileOutcome outcome;
  if (failed) {
    if (options.verbose) sink.ConsoleLine(CompileFailureLine(options.language), ConsoleStyle::Failure);
    image.compiled = 0;
    return outcome;
  }

  image.checksum = image.ComputeChecksum();
  outcome.ok = true;
  outcome.checksum = image.checksum;

  const std::uint16_t breakpoint = std::uint16_t(options.breakpointLine);
  if (breakpoint >= 1 && breakpoint <= 65534) sink.MarkBreakpointLine(breakpoint);

  if (options.writeCompiledFile) {
    const std::vector<std::uint8_t> bytes = image.CompiledFileBytes();
    if (auto error = options.writeCompiledFile(bytes)) outcome.fileError = std::move(*error);
    outcome.fileWritten = outcome.fileError.empty();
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
  }
  // A compiled file that could not be written is never reported as a success:
  // the file on disk still holds whatever it held before.
  if (!outcome.fileError.empty()) {
    sink.CompiledFileError(CompiledFileNotWrittenLine(options.language, outcome.fileError));
  } else if (options.verbose) {
    sink.ConsoleLine(CompileSuccessLine(options.language), ConsoleStyle::Success);
  }
  return outcome;
}

}  // namespace ktr
