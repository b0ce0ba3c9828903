#include "workbench/run_control.h"

#include "compiler/compile_run.h"
#include "compiler/vocabulary.h"

namespace ktr {

// Field order is start, stop, pause, steps, editorReadOnly, stopTimersVisible. For example,
// Running enables stop and pause and makes the editor read-only.
RunControls ControlsFor(RunPanelState state) {
  switch (state) {
    case RunPanelState::Stopped:
      return {true, false, false, false, false, false};
    case RunPanelState::Running:
      return {false, true, true, false, true, false};
    case RunPanelState::Paused:
      return {true, true, true, true, true, true};
    case RunPanelState::Error:
      return {true, true, false, false, true, true};
    case RunPanelState::Offline:
      return {false, false, false, false, false, false};
  }
  return {};
}

std::string ProgramErrorText(std::uint16_t errorKind, std::uint8_t failingCommand) {
  using namespace run_texts;
  if (errorKind == kErrProgram) {
    // Commands 1 to the keyword count name a keyword: command 1 gives the first keyword's name.
    // Other values fall to the specific failure codes.
    if (failingCommand >= 1 && failingCommand <= kKeywords.size())
      return std::string(Tr(kCommandError)) + std::string(kKeywords[failingCommand - 1].name);
    std::string text = Tr(kProgramError);
    switch (failingCommand) {
      case kFailNoInterruptLabel:
        return text + Tr(kNoInterruptLabel);
      case kFailNoPosition:
        return text + Tr(kNoPosition);
      case kFailNoProgram:
        return text + Tr(kNoProgram);
      case kFailCrc:
        return text + "CRC";
      case kFailWrongCommand:
        return text + Tr(kWrongCommand);
      case kFailBadJump:
        return text + Tr(kJumpToNowhere);
      default:
        return text;
    }
  }
  // Every error kind other than kErrProgram is shown as a Modbus error. These texts are Polish in
  // either language, and an unknown kind gives the prefix alone.
  std::string text = "Błąd MODBUS: ";
  switch (errorKind) {
    case kErrModbusFunction:
      return text + "Błędna funkcja (kod 1)";
    case kErrModbusRegister:
      return text + "Nieistniejący rejestr (kod 2)";
    case kErrModbusRange:
      return text + "Zakres wartości (kod 3)";
    case kErrModbusTimeout:
      return text + "Brak odpowiedzi (TIMEOUT)";
    default:
      return text;
  }
}

std::optional<ProgramStateLook> LookOfProgramState(const StatusRecord& status) {
  using namespace run_texts;
  switch (status.programState()) {
    case 0:
      return ProgramStateLook{Tr(kProgramStop), run_colors::kStopped, RunPanelState::Stopped};
    case 1:
      return ProgramStateLook{Tr(kProgramRun), run_colors::kRunning, RunPanelState::Running};
    case 2:
      return ProgramStateLook{Tr(kProgramPause), run_colors::kPaused, RunPanelState::Paused};
    case 3:
      return ProgramStateLook{ProgramErrorText(status.programErrorKind(), status.failedInstructionCode()),
                              run_colors::kError, RunPanelState::Error};
    default:
      return std::nullopt;
  }
}

void RunControl::Apply(RunView& view, RunPanelState state) {
  // Controls change only when the panel state changes, not on every 40 ms tick.
  if (state == panel_) return;
  panel_ = state;
  view.ApplyControls(ControlsFor(state));
  if (state == RunPanelState::Stopped) {
    view.ClearExecutionLine();
    executionLine_ = -1;
  }
}

void RunControl::Tick(RunView& view, bool linkUp, const StatusRecord& status, const RecordLineMap* heldMap) {
  if (!linkUp) {
    Apply(view, RunPanelState::Offline);
    view.ShowProgramStatus(Tr(run_texts::kNoConnection), run_colors::kNoLink);
    return;
  }
  const std::uint8_t state = status.programState();
  const int record = status.currentInstruction();
  view.ShowWatchPanel(state != 0);
  if (const auto look = LookOfProgramState(status)) {
    std::string text = look->text;
    // Without the map of the program that runs, the record is all there is to show.
    if (!heldMap && state != 0 && record < kMaxRecords) text += Tr(run_texts::kRecordSuffix) + std::to_string(record);
    view.ShowProgramStatus(text, look->colour);
    Apply(view, look->panel);
    // A stop forgets the last record, so the first record of the next run is shown even if it
    // equals the old one.
    if (state == 0) lastRecord_ = 0xFFFF;
  }
  if (state == 0) return;
  if (!heldMap) {
    // Another program's records say nothing about the editor's lines.
    if (executionLine_ >= 0) view.ClearExecutionLine();
    executionLine_ = -1;
    lastRecord_ = 0xFFFF;
    return;
  }
  // A record at or beyond kMaxRecords has no map entry, so the mark stays where it was.
  if (record >= kMaxRecords) return;
  const int line = heldMap->recordToLine[std::size_t(record)];
  // A line the document does not have is not marked.
  if (line < 0 || line >= view.DocumentLineCount() || record == lastRecord_) return;
  lastRecord_ = record;
  executionLine_ = line;
  view.ShowExecutionLine(line, std::to_string(line + 1));
  if (onExecutionLine) onExecutionLine(line);
}

std::optional<std::uint32_t> BreakpointRecord(int line, const RecordLineMap& lineMap) {
  if (line < 0) return std::nullopt;
  // A line without an instruction of its own (a comment, a label, a blank
  // line) stops at the first instruction after it.
  const auto& map = lineMap.lineToRecord;
  for (std::size_t l = std::size_t(line); l < map.size(); ++l)
    if (map[l] >= 0) return std::uint32_t(map[l]);
  return std::nullopt;
}

}  // namespace ktr
