// The run commands, apart from the compiler's vocabulary (its names overlap
// the protocol's request names).
#include "protocol/request.h"
#include "protocol/requests_program.h"
#include "workbench/run_control.h"

namespace ktr {

std::optional<std::string> RunControl::Start(int startModeIndex) {
  if (startModeIndex == 2) return std::string(run_texts::kStartByInputOnly);
  Send(link_, BuildProgramRun());
  return std::nullopt;
}

void RunControl::Stop() { Send(link_, BuildProgramStop()); }
void RunControl::Pause(bool stopTimers) { Send(link_, BuildProgramPause(stopTimers)); }
void RunControl::StepForward() { Send(link_, BuildProgramStepForward()); }
void RunControl::StepBack() { Send(link_, BuildProgramStepBack()); }

std::optional<std::uint32_t> RunControl::SetBreakpoint(int caretLine, const RecordLineMap& lineMap) {
  breakpointLine_ = caretLine;
  if (caretLine < 0 || caretLine >= kMaxBreakpointLine) return std::nullopt;
  const auto record = BreakpointRecord(caretLine, lineMap);
  if (record) Send(link_, BuildBreakpoint(*record));
  return record;
}

void RunControl::ClearBreakpoint() {
  Send(link_, BuildBreakpoint(kClearBreakpointIndex));
  breakpointLine_ = -1;
}

}  // namespace ktr
