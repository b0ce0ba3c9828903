#pragma once
// Run control of the program in the controller: the program state the status
// replies report, shown as a text and colour, the run controls that follow
// it, the execution line, the run commands and the single breakpoint.
//
// Each tick (40 ms) of the editor window:
//   link down            -> Offline, "Brak połączenia"
//   state 0/1/2/3        -> Stopped/Running/Paused/Error with its text
//   state != 0, record < 2000, its line inside the document and the record
//   changed since last shown -> the execution line moves there
//
// Lines are found only through the map of the program the controller holds:
// when that is not the editor's compiled program (or nobody knows what it
// holds) there is no execution line and the state text names the record.
// The breakpoint follows the same rule: it is armed through that map and
// cleared in the controller when there is none.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "compiler/program_image.h"
#include "link/link_api.h"
#include "protocol/protocol_texts.h"
#include "protocol/status_record.h"
#include "util/language.h"
#include "util/rgb.h"

namespace ktr {

// The compiler's record-to-line maps (compiler/compile_run.h). Declared here
// so the run commands can be built without the compiler's vocabulary.
struct RecordLineMap;

enum class RunPanelState { Stopped = 0, Running = 1, Paused = 2, Error = 3, Offline = 4 };

// What the run controls look like in one state.
struct RunControls {
  bool start = false;
  bool stop = false;
  bool pause = false;
  bool steps = false;  // step back and step forward
  bool editorReadOnly = false;
  bool stopTimersVisible = false;  // CB_StopTimersWhilePause
  bool operator==(const RunControls&) const = default;
};
RunControls ControlsFor(RunPanelState state);

namespace run_texts {
inline constexpr BiText kNoConnection{"Brak połączenia", "No connection"};  // IDS_45
using texts::kProgramPause;
using texts::kProgramRun;
using texts::kProgramStop;
inline constexpr BiText kCommandError{"Błąd programu: Komenda ", "Program error: Command"};         // IDS_37
inline constexpr BiText kNoPosition{"brak pozycji.", "no position."};                               // IDS_38
inline constexpr BiText kNoProgram{"brak programu.", "no program."};                                // IDS_39
inline constexpr BiText kNoInterruptLabel{"brak etykiety przerwania", "no interrupt label"};        // IDS_41
inline constexpr BiText kWrongCommand{"niepoprawna komenda.", "wrong command"};                     // IDS_42
inline constexpr BiText kJumpToNowhere{"skok do nieistniejącej linii.", "jump to non-exist line"};  // IDS_43
inline constexpr BiText kProgramError{"Błąd programu:  ", "Program error:"};                        // IDS_44
inline constexpr BiText kStartCaption{"Uruchomienie programu.", "Starting the program."};           // IDS_58
// After the state text while the controller runs a program the editor cannot show.
inline constexpr BiText kRecordSuffix{", rekord ", ", record "};
inline constexpr BiText kOtherProgramQuestion{
    "Program w pamięci sterownika różni się od programu w edytorze.\nWysłać program z edytora przed "
    "uruchomieniem?",
    "The program in the device memory is different from the program in the editor.\nSend the editor's program "
    "before starting?"};
inline constexpr BiText kSendAndStart{"Wyślij i uruchom", "Send and start"};
inline constexpr BiText kStartAnyway{"Uruchom mimo to", "Start anyway"};
inline constexpr BiText kNoInstructionOnLine{"Ta linia nie tworzy rozkazu: breakpoint nie został ustawiony.",
                                             "This line makes no instruction: no breakpoint set."};
inline constexpr BiText kBreakpointWaits{"Breakpoint zadziała po wysłaniu tego programu do sterownika.",
                                         "The breakpoint takes effect once this program is sent to the controller."};
inline constexpr const char* kStartByInputOnly =
    "Program uruchamiany tylko za pomocą wejścia IN1. Zmień ustawienia uruchamiania programu by aktywować go z "
    "poziomu aplikacji.\n (Zakładka \"Program ruchu\"->Aktywacja programu ruchu.).";
}  // namespace run_texts

namespace run_colors {
inline constexpr Rgb kNoLink{0xFD, 0x7C, 0x66};
inline constexpr Rgb kStopped{0xD3, 0xD3, 0xD3};
inline constexpr Rgb kRunning{0x9A, 0xCD, 0x32};
inline constexpr Rgb kPaused{0xFF, 0xA5, 0x00};
inline constexpr Rgb kError{0xFF, 0x00, 0x00};
}  // namespace run_colors

// The text of program state 3 from the error kind and the failing command.
std::string ProgramErrorText(std::uint16_t errorKind, std::uint8_t failingCommand);

struct ProgramStateLook {
  std::string text;
  Rgb colour;
  RunPanelState panel;
};
// The look of a reported program state; nothing for states other than 0..3.
std::optional<ProgramStateLook> LookOfProgramState(const StatusRecord& status);

// The record index the controller reports as "no breakpoint".
inline constexpr std::uint32_t kClearBreakpointIndex = 0xFFFF;
// Lines from here on are marked but never sent as a breakpoint.
inline constexpr int kMaxBreakpointLine = 10000;

// The record a breakpoint on line stops at: the line's own record, or the
// first record of a later line when the line produced none.
std::optional<std::uint32_t> BreakpointRecord(int line, const RecordLineMap& lineMap);

// What the workbench knows of the program in the controller: its checksum,
// and its record count when an upload or a download header told it (a start
// reply tells the checksum alone).
struct HeldProgram {
  std::uint16_t checksum = 0;
  std::optional<std::uint16_t> count;
  bool Is(std::uint16_t programCount, std::uint16_t programChecksum) const {
    return checksum == programChecksum && (!count || *count == programCount);
  }
};

// What the editor window shows; the window implements it over its controls.

class RunView {
 public:
  virtual ~RunView() = default;
  virtual void ShowProgramStatus(const std::string& text, Rgb colour) = 0;
  virtual void ApplyControls(const RunControls& controls) = 0;
  // Removes the execution-line mark (Stopped).
  virtual void ClearExecutionLine() = 0;
  // Puts the execution-line mark on line, moves the caret there and scrolls
  // it into view; counterText is the 1-based line for "Aktualna linia:".
  virtual void ShowExecutionLine(int line, const std::string& counterText) = 0;
  virtual void ShowWatchPanel(bool visible) = 0;
  virtual int DocumentLineCount() const = 0;
};

class RunControl {
 public:
  explicit RunControl(LinkSender& link) : link_(link) {}

  // One tick of the editor's timer. The status is the dispatcher's; heldMap
  // is the record-to-line map of the program the controller holds, nullptr
  // when the editor has none for it.
  void Tick(RunView& view, bool linkUp, const StatusRecord& status, const RecordLineMap* heldMap);
  void Tick(RunView& view, bool linkUp, const StatusRecord& status, const RecordLineMap& lineMap) {
    Tick(view, linkUp, status, &lineMap);
  }

  // Start: with the start mode "by input IN1" (index 2) nothing is sent and
  // the returned text is the information box's; otherwise the run command
  // goes out and nothing is returned.
  std::optional<std::string> Start(int startModeIndex);
  void Stop();
  void Pause(bool stopTimers);
  void StepForward();
  void StepBack();
  // "Ustaw breakpoint" on caretLine (0-based). Returns the record index sent,
  // or nothing when the line is beyond what is sent.
  std::optional<std::uint32_t> SetBreakpoint(int caretLine, const RecordLineMap& lineMap);
  void ClearBreakpoint();
  // The breakpoint line as the editor keeps it (marks move with the text);
  // -1 for none. Nothing is sent until Rearm.
  void SetBreakpointLine(int line) { breakpointLine_ = line; }
  // The record the controller should stop at for the breakpoint line through
  // heldMap; nothing without a line, a map or a record.
  std::optional<std::uint32_t> WantedBreakpoint(const RecordLineMap* heldMap) const;
  // Sends the wanted breakpoint (or the clear) unless the controller already
  // confirmed it or it is on its way: after a connect, an upload or a compile.
  void Rearm(const RecordLineMap* heldMap);
  // The controller confirmed holding the wanted breakpoint.
  bool BreakpointArmed(const RecordLineMap* heldMap) const;

  // The program in the controller as far as the workbench knows it. A new
  // one leaves its breakpoint unknown, so the next Rearm sends it again.
  const std::optional<HeldProgram>& heldProgram() const { return held_; }
  void SetHeldProgram(std::optional<HeldProgram> held);
  // Asks for the download header (count and checksum, nothing else is read);
  // `done` runs when the answer is in heldProgram(), which stays unknown
  // without one.
  void ReadHeldProgram(std::function<void()> done = {});
  // The link went down: the next controller may hold anything.
  void LinkDown();

  RunPanelState panelState() const { return panel_; }
  int breakpointLine() const { return breakpointLine_; }
  int lastShownRecord() const { return lastRecord_; }
  // The line of the execution mark, -1 when none is shown.
  int executionLine() const { return executionLine_; }
  // Records the line the execution mark was last put on (the trail uses it).
  std::function<void(int line)> onExecutionLine;

 private:
  void Apply(RunView& view, RunPanelState state);
  // Sends the breakpoint request for index (kClearBreakpointIndex: none)
  // unless the controller confirmed it or it is on its way.
  void SendBreakpoint(std::uint32_t index);

  LinkSender& link_;
  RunPanelState panel_ = RunPanelState::Stopped;
  int lastRecord_ = 0;
  int executionLine_ = -1;
  int breakpointLine_ = -1;
  std::optional<HeldProgram> held_;
  // The breakpoint index the controller confirmed, and the one on its way;
  // nothing when not known.
  std::optional<std::uint32_t> armed_;
  std::optional<std::uint32_t> sending_;
  // Replies to requests sent before the link went down or the program
  // changed count for nothing: they are checked against this.
  std::shared_ptr<int> epoch_ = std::make_shared<int>(0);
};

}  // namespace ktr
