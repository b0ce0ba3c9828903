// The run commands, apart from the compiler's vocabulary (its names overlap
// the protocol's request names).
#include "protocol/replies.h"
#include "protocol/request.h"
#include "protocol/requests_program.h"
#include "workbench/run_control.h"

namespace ktr {

std::optional<std::string> RunControl::Start(int startModeIndex) {
  // Index 2 is the start mode "by input IN1". Nothing is sent, and the text goes to the
  // information box.
  if (startModeIndex == 2) return std::string(run_texts::kStartByInputOnly);
  Send(link_, BuildProgramRun());
  return std::nullopt;
}

void RunControl::Stop() { Send(link_, BuildProgramStop()); }
void RunControl::Pause(bool stopTimers) { Send(link_, BuildProgramPause(stopTimers)); }
void RunControl::StepForward() { Send(link_, BuildProgramStepForward()); }
void RunControl::StepBack() { Send(link_, BuildProgramStepBack()); }

std::optional<std::uint32_t> RunControl::SetBreakpoint(int caretLine, const RecordLineMap& lineMap) {
  // The line is stored even when it is out of range, so the editor keeps the mark although no
  // breakpoint is sent.
  breakpointLine_ = caretLine;
  if (caretLine < 0 || caretLine >= kMaxBreakpointLine) return std::nullopt;
  const auto record = BreakpointRecord(caretLine, lineMap);
  // Nothing is sent when neither this line nor any later line has a record.
  if (record) SendBreakpoint(*record);
  return record;
}

void RunControl::ClearBreakpoint() {
  breakpointLine_ = -1;
  // The clear request goes through SendBreakpoint too, so it is skipped when a clear is already
  // confirmed or on its way.
  SendBreakpoint(kClearBreakpointIndex);
}

std::optional<std::uint32_t> RunControl::WantedBreakpoint(const RecordLineMap* heldMap) const {
  if (!heldMap || breakpointLine_ < 0 || breakpointLine_ >= kMaxBreakpointLine) return std::nullopt;
  return BreakpointRecord(breakpointLine_, *heldMap);
}

void RunControl::Rearm(const RecordLineMap* heldMap) {
  // Without a wanted record the clear index is sent, so the controller drops any breakpoint left
  // over from another program.
  SendBreakpoint(WantedBreakpoint(heldMap).value_or(kClearBreakpointIndex));
}

bool RunControl::BreakpointArmed(const RecordLineMap* heldMap) const {
  const auto wanted = WantedBreakpoint(heldMap);
  return wanted && armed_ == *wanted;
}

void RunControl::SendBreakpoint(std::uint32_t index) {
  // Skips a second send of the same index, so repeated Rearm calls do not flood the link.
  if (armed_ == index || sending_ == index) return;
  sending_ = index;
  const std::weak_ptr<int> epoch = epoch_;
  // The callback ignores its reply if this object's epoch is gone or if the program changed or the
  // link dropped since the send.
  const int sentIn = *epoch_;
  const SendStatus sent = Send(link_, BuildBreakpoint(index), [this, epoch, sentIn, index](const RequestOutcome& o) {
    const auto now = epoch.lock();
    if (!now || *now != sentIn) return;
    // Resets only if no later send for another index replaced this pending one.
    if (sending_ == index) sending_.reset();
    // Only the controller's answer counts as armed; without one nobody knows.
    armed_ = o.answered() ? std::optional<std::uint32_t>(index) : std::nullopt;
  });
  // A request the link refused is not pending, so the next Rearm tries again.
  if (!Accepted(sent)) sending_.reset();
}

void RunControl::SetHeldProgram(std::optional<HeldProgram> held) {
  held_ = held;
  // What the controller did with its breakpoint when its program changed is
  // its own business: it is sent again.
  ++*epoch_;
  armed_.reset();
  sending_.reset();
}

void RunControl::ReadHeldProgram(std::function<void()> done) {
  const std::weak_ptr<int> epoch = epoch_;
  const int sentIn = *epoch_;
  Send(link_, BuildProgramDownloadStart(), [this, epoch, sentIn, done](const RequestOutcome& o) {
    const auto now = epoch.lock();
    if (!now || *now != sentIn) return;
    const auto reply = o.answered() ? ReadDownloadReply(o.reply.data(), o.reply.size()) : std::nullopt;
    // Only a reply with a header sets the held program. Unlike SetHeldProgram, the epoch is not
    // advanced here.
    if (reply && reply->header) {
      held_ = HeldProgram{reply->checksum, reply->count};
      armed_.reset();
    }
    if (done) done();
  });
}

void RunControl::LinkDown() { SetHeldProgram(std::nullopt); }

}  // namespace ktr
