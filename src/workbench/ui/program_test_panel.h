#pragma once
// Run control and debug watch in the program editor: the "Testowanie
// programu" group and menu, the execution line, the read-only switch, the
// breakpoint, the watch panel, the executed-line trail, and the send actions
// (F8, "Wyślij do sterownika") that compile and open the transfer window.

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "protocol/status_record.h"
#include "protocol/watch_table.h"
#include "util/dialogs.h"
#include "util/timer.h"
#include "workbench/editor_aids.h"
#include "workbench/line_trail.h"
#include "workbench/run_control.h"
#include "workbench/watch_list.h"

class QAction;
class QListWidget;
class QPoint;

namespace ktr {

class LinkSender;
class MotionChart;
class DryRunWindow;
class MotionTrace;
class TFRerEvir;
class TFormUpload;

struct ProgramTestContext {
  LinkSender* link = nullptr;
  const Clock* clock = nullptr;
  std::function<bool()> linkUp;
  std::function<StatusRecord()> status;
  std::function<WatchValues()> watchValues;
  // The main window's program start mode (Rb_RunProgramMode item index).
  std::function<int()> startModeIndex;
  // The checksum the controller's last start reply carried.
  std::function<std::uint16_t()> startReplyChecksum;
  // The index for an indexed register (the index dialog at the pointer).
  std::function<int(const QPoint& globalPos)> askIndex;
  // Every executed line as the mark moves there (the main window's chart).
  std::function<void(int line)> executedLine;
  // The motion trace of the main window's chart, which can draw watched
  // values too; the editor shows it in a chart of its own beside the code.
  MotionTrace* chartTrace = nullptr;
};

class ProgramTestPanel : public QObject, public RunView {
  Q_OBJECT
 public:
  // The trail tint's marker number in the editor.
  static constexpr int kTrailMarker = 20;

  ProgramTestPanel(TFRerEvir& editor, TFormUpload& upload, ProgramTestContext context);
  ~ProgramTestPanel() override;

  // The editor's tick (after its own fields).
  void Tick();
  // F8 / "Wyślij do sterownika": compile, and on success open the transfer
  // window. False when the program did not compile.
  bool SendToController();
  // Adds name (an indexed register's index already appended) to the watch list.
  bool AddWatch(const std::string& name);
  void RemoveWatchRow(int row);
  void RemoveAllWatches();
  // Puts the value of watch row r (0-based) on the main window's motion
  // chart, or takes it off; true when the chart then draws it as asked.
  bool SetWatchOnChart(int row, bool on);
  bool WatchOnChart(int row) const;
  // The editor's chart beside the code, nullptr without a trace.
  MotionChart* chart() const { return chart_; }

  // The quiet compile the start reply asks for: the checksum of the program
  // in the editor, nothing when there is none or it does not compile.
  std::optional<std::uint16_t> RecompileChecksum();

  // The record-to-line map of the program the controller holds: the editor's,
  // when its compiled program is the one the controller holds; else nullptr.
  const RecordLineMap* HeldMap() const;

  const WatchTable& watchTable() const { return watch_.table(); }
  const WatchList& watchList() const { return watch_; }
  // "Próbny przebieg" (Ctrl+F5): the program as the editor holds it, on a
  // virtual controller of its own, drawn in the dry-run window beside the
  // measures of the main chart's last run. Nothing is sent.
  void DryRun();
  DryRunWindow* dryRunWindow() const { return dryRunWindow_; }
  QAction* dryRunAction() const { return dryRunAction_; }
  const WatchDisplay& watchDisplay() const { return watchDisplay_; }
  RunControl& runControl() { return run_; }
  std::vector<int> TrailLines();

  // RunView
  void ShowProgramStatus(const std::string& text, Rgb colour) override;
  void ApplyControls(const RunControls& controls) override;
  void ClearExecutionLine() override;
  void ShowExecutionLine(int line, const std::string& counterText) override;
  void ShowWatchPanel(bool visible) override;
  int DocumentLineCount() const override;

 private:
  void Wire();
  // The quiet compile, with the watch list rebuilt for its variables.
  EditorCompileResult CompileQuietly();
  void Start();
  // The run command itself, after the breakpoint has gone out.
  void Run(int startMode);
  // The transfer window closed: what the controller holds now.
  void TransferClosed();
  // Tells the controller the breakpoint it is to hold for the program it holds.
  void Rearm();
  void SetBreakpoint();
  void ClearBreakpoint();
  // F9: the breakpoint on the caret's line goes; elsewhere it moves there.
  void ToggleBreakpoint();
  void ShowWatchRows();
  void ShowWatchValues();
  // The value column as the watch display has it now: live, changed, stale.
  void PaintWatchCells();
  void AddFromList(QListWidget* list, bool registers, const QPoint& globalPos);
  void PaintTrail();

  TFRerEvir& editor_;
  TFormUpload& upload_;
  ProgramTestContext ctx_;
  RunControl run_;
  WatchList watch_;
  QAction* dryRunAction_ = nullptr;
  DryRunWindow* dryRunWindow_ = nullptr;  // child of the editor
  WatchDisplay watchDisplay_;
  MotionChart* chart_ = nullptr;
  std::vector<WatchCell> watchPainted_;
  LineTrail trail_;
  std::vector<int> trailShown_;
  bool linkWasUp_ = false;
  // The program the editor gave the transfer window, while it is open.
  std::optional<HeldProgram> sending_;
  // "Wyślij i uruchom": the program starts once the controller has it.
  bool startAfterSend_ = false;
  // The user started the controller's other program knowingly: the start
  // reply does not say again that it differs.
  bool startedAnyway_ = false;
};

}  // namespace ktr
