#pragma once
// TFRerEvir: the program editor window. A QsciScintilla with the ZML lexer,
// the hints panel, the console, the file actions of EditorSession, the
// compile run, search and replace, the line tools and the as-you-type
// diagnostics. Created once with the other windows and only shown and hidden.
//
// The run controls, the upload button and the watch panel are built here but
// left disabled; the run-control and transfer code wires them through the
// accessors below (RunControls(), compile results, marks, read-only).

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compiler/program_image.h"
#include "util/dialogs.h"
#include "util/retentive_codes.h"
#include "util/rgb.h"
#include "util/timer.h"
#include "workbench/editor_aids.h"
#include "workbench/editor_session.h"
#include "workbench/ui/editor_console.h"
#include "workbench/ui/editor_search.h"
#include "workbench/workbench_config.h"

class QsciScintilla;
class QAction;
class QCheckBox;
class QDockWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class QToolButton;
class QWidget;
class QRect;

namespace ktr {

class DiagnosticsRunner;
class EditorFindBar;
class QsciProgramText;
struct CompilerState;
struct RecordLineMap;
class ZmlLexer;
// The generated form (the Ui namespace stays out of this header: other
// windows name their own forms Ui::X inside this namespace).
class Ui_TFRerEvir;

// The window's ties to the rest of the workbench; empty members do nothing.
struct RerEvirContext {
  QWidget* parent = nullptr;
  TimerFactory* timers = nullptr;
  std::string workbenchConfigPath;  // voz_config.ini
  std::function<bool()> linkConnected;
  // The limits of the connected controller (defaults when none has identified itself).
  std::function<EditorCompileLimits()> compileLimits;
  // The controller settings file beside a program.
  std::function<void(const std::string& cfgPath)> saveSettings;
  std::function<void(const std::string& cfgPath)> loadSettings;
  // Each finished compile's checksum goes to the main window's comparison.
  std::function<void(std::uint16_t)> programChecksum;
  // The action codes MEM_READ, MEM_SAVE and MEM_RESET stand for (config.ini
  // [Retentive]); every compile of the window uses them, as zmlc does.
  RetentiveCodes retentive;
};

class TFRerEvir : public QMainWindow, private EditorHost {
  Q_OBJECT
 public:
  static constexpr int kMainTimerMs = 40;
  static constexpr int kDiagnosticsDelayMs = 300;
  static constexpr int kMinWidth = 870;
  static constexpr int kMinHeight = 600;

  explicit TFRerEvir(RerEvirContext context);
  ~TFRerEvir() override;

  // Questions and file dialogs; nullptr restores the Qt dialogs.
  void SetDialogs(Dialogs* dialogs);
  // Where the window's helpers ask and tell: its boxes belong to the window.
  Dialogs& dialogs();

  // ------------------------------------------------------------- document
  ProgramText& document();
  EditorSession& session() { return *session_; }
  QsciScintilla& editor() { return *editor_; }
  std::vector<std::string> SourceLines() const;
  // Opens a program as the user's "Otwórz" does (asks about unsaved text).
  bool OpenProgram(const std::string& path);
  const std::string& ProgramPath() const { return session_->path(); }
  bool Modified() const { return session_->modified(); }
  // Whether the window has been shown (the stored program is opened then).
  bool WasShown() const { return shownOnce_; }

  // --------------------------------------------------------------- compile
  // "Kompiluj" (F7): console lines, marks, the compiled file beside the program.
  EditorCompileResult Compile();
  // The quiet run the start reply asks for: error lines and marks, no summary,
  // no save.
  EditorCompileResult CompileQuiet();
  const CompilerState& compilerState() const { return *compiler_; }
  const ProgramImage& image() const;
  const RecordLineMap& lineMap() const;
  // The variables of the last compile (UTF-8), for the command dialogs.
  std::vector<std::string> CompiledVariables() const;
  // The compiled-ok flag: set by a successful compile, cleared by every change of the text.
  bool CompiledOk() const { return compiledOk_; }
  void SetCompileLimits(const EditorCompileLimits& limits) { limitsOverride_ = limits; }
  EditorCompileLimits CurrentLimits() const;
  // Position table ties, filled once the position window exists.
  using PositionBlockRefresher = std::function<void(std::array<std::uint8_t, kPositionBlockBytes>&)>;
  using PositionNameTest = std::function<bool(std::string_view nameCp1250)>;
  void SetPositionBlockRefresher(PositionBlockRefresher refresh) { refreshPositions_ = std::move(refresh); }
  void SetPositionNameQuery(PositionNameTest query) { isPositionName_ = std::move(query); }

  // ----------------------------------------------------------------- marks
  // Breakpoint-style marks: the error look, the breakpoint look, or the look
  // of a breakpoint the controller does not hold (yet).
  enum class MarkLook { Error, Breakpoint, BreakpointWaiting };
  void SetMarkLook(MarkLook look);
  void AddMark(int line);
  void RemoveMarksOnLine(int line);
  void RemoveAllMarks();
  int MarkCount() const;
  // The line of the k-th mark, nullopt when that mark is gone.
  std::optional<int> MarkLine(int k) const;
  std::vector<int> MarkedLines() const;
  // The execution-line mark; a negative line removes it.
  void SetExecutionLine(int line);
  int ExecutionLine() const;
  // The single breakpoint line, -1 when there is none. The mark moves with
  // the text around it, and the line with the mark.
  int BreakpointLine() const;
  void SetBreakpointLine(int line) { breakpointLine_ = line; }
  // Marks the breakpoint on line, in place of every other mark; refused
  // (false, nothing changes) on a line that makes no instruction.
  bool SetBreakpointAt(int line);
  void ClearBreakpoint();
  // Whether the text as it stands stores a record for line (a label, a
  // definition, a comment or a blank line stores none).
  bool LineMakesInstruction(int line);
  // The breakpoint mark's look: armed in the controller or waiting.
  void ShowBreakpointArmed(bool armed);
  void SetReadOnly(bool readOnly);
  bool IsReadOnly() const;
  void MoveCaretToLine(int line);
  // Ctrl+G: asks for a line number (1-based) and moves the caret there.
  void GoToLine();
  // The completion list for the word before the caret (typing a letter or Ctrl+Space).
  void ShowCompletion();
  int CaretLine() const;

  // --------------------------------------------------------------- console
  void ConsoleClear();
  void ConsoleAppend(const std::string& text, std::optional<Rgb> background = std::nullopt);
  const std::vector<ConsoleEntry>& ConsoleEntries() const;
  ConsolePanel& consolePanel();
  void ToggleConsole();
  void NextError();
  void PreviousError();

  // ------------------------------------------------------ status and timer
  void ShowStatus(const std::string& text, std::optional<Rgb> colour, int ticks);
  // One MainTimer tick (also run by the timer every 40 ms once shown).
  void MainTimerTick();
  // Run after the status and link fields on every tick (run control).
  void SetTickHook(std::function<void()> hook) { tickHook_ = std::move(hook); }
  // Whether the program in the controller is stopped (the REG page hides the watch panel then).
  void SetProgramStoppedQuery(std::function<bool()> stopped) { programStopped_ = std::move(stopped); }

  // ------------------------------------------------------- search, replace
  // The find dialog's request: selects the match or tells that nothing was found.
  bool Find(const FindRequest& request);
  // The replace dialog's request; returns the number of replacements.
  int Replace(const ReplaceRequest& request);
  // F3: the last search or replace again.
  void RepeatSearch();
  // The texts the search and replace dialogs start with.
  std::string SearchSeed() const;
  // Ctrl+F: the find bar under the program, its matches marked.
  void OpenFindBar();
  EditorSearch& search() { return *search_; }
  EditorFindBar* FindBar() const { return findBar_; }

  // ------------------------------------------------------------ line tools
  void LineCut();
  void LineCopy();
  void LinePaste();

  // ------------------------------------------------------------ diagnostics
  // Runs the pending as-you-type check now (the timer does it 300 ms after typing stops).
  void RunDiagnostics();
  const std::vector<Diagnostic>& Diagnostics() const { return diagnostics_; }
  // The hover text of a line: the console message of its error, empty when none.
  std::string DiagnosticAt(int line) const;
  bool DiagnosticsPending() const;
  // Completion and call tips at the caret (typing brings them up by itself).
  std::vector<std::string> CompletionAtCaret() const;
  // F12 / Ctrl+click: the label of the JUMP on the caret line.
  bool GoToJumpLabel();

  // ----------------------------------------------------------- hints panel
  void ToggleHintsPanel();
  HintsSlider& hintsSlider() { return slider_; }
  void SliderTick();
  void ShowHintsPage(int index);
  void SelectCommandHelp(const QString& item);
  void SelectRegisterHelp(const QString& item);
  void GoToLabel(const QString& name);

  // ------------------------------------------------------ controls for others
  // The run-control and transfer controls, disabled until their code wires them.
  struct RunControlWidgets {
    QPushButton* upload = nullptr;              // Bt_UploadProgram
    QAction* uploadAction = nullptr;            // "Wyślij do sterownika" (F8)
    QPushButton* start = nullptr;               // Btn_Prog_Start
    QPushButton* stop = nullptr;                // Btn_Prog_Stop
    QPushButton* pause = nullptr;               // Btn_Prog_Pause
    QPushButton* stepBack = nullptr;            // ProgStepBack
    QPushButton* stepForward = nullptr;         // ProgStepFoward
    QLabel* programStatus = nullptr;            // Disp_ProgramStatus
    QLineEdit* programCounter = nullptr;        // Edit_ProgCnt
    QCheckBox* stopTimersWhilePause = nullptr;  // CB_StopTimersWhilePause
    QAction* menuStart = nullptr;
    QAction* menuStop = nullptr;
    QAction* menuPause = nullptr;
    QAction* menuStepForward = nullptr;
    QAction* menuStepBack = nullptr;
    QAction* breakpointSet = nullptr;     // LineBreakpointSet
    QAction* breakpointReset = nullptr;   // LineBreakpointReset
    QAction* breakpointToggle = nullptr;  // actToggleBreakpoint (F9)
    QGroupBox* watchPanel = nullptr;      // GroupBox_DebugVal
    QTableWidget* watchGrid = nullptr;    // GridUserDebug
    QSpinBox* watchDecimals = nullptr;    // UpDown_DebugDecp
    QListWidget* registers = nullptr;     // ListBox_Regs
    QListWidget* variables = nullptr;     // ListBox_Var
  };
  const RunControlWidgets& RunControls() const { return run_; }

  // Hooks for the snippet generators, the command dialogs and the other
  // program windows.
  // Adds the snippet entries to the context menu after the line tools.
  void SetContextMenuExtender(std::function<void(QMenu&, EditorDocument&)> extend) { extendMenu_ = std::move(extend); }
  void SetLanguageHelpOpener(std::function<void()> open) { openLanguageHelp_ = std::move(open); }
  void SetPositionTableOpener(std::function<void()> open) { openPositionTable_ = std::move(open); }
  void SetPreviewOpener(std::function<void()> open) { openPreview_ = std::move(open); }
  void SetJogOpener(std::function<void()> open) { openJog_ = std::move(open); }
  // The motion chart beside the code, in a dock that "Testowanie" ->
  // "Wykres ruchu" shows and hides; hidden at first.
  void SetChart(QWidget* chart);
  QDockWidget* ChartDock() const { return chartDock_; }
  // The shown chart beside the code without squeezing the window's bars: the
  // window widens within available; where it cannot, the chart goes under
  // the code.
  void MakeRoomForChart(const QRect& available);
  QMenu* ContextMenu() const { return contextMenu_; }
  // Fills the context menu as a right click does (line tools, snippets, breakpoint).
  void PrepareContextMenu();
  QMenu* ExtrasMenu() const;

  // The window's size within the screen's available area.
  void PlaceOnScreen();
  // The same within a given area (a screen of that size).
  void PlaceWithin(const QRect& available);
  // The options that the close writes to voz_config.ini.
  WorkbenchOptions CurrentOptions() const;
  // The close question and the write of voz_config.ini; false when the window stays.
  bool CloseAsked();

 Q_SIGNALS:
  void compiled(bool ok);
  void hiddenByClose();
  // Open or New put another text in (its breakpoint is gone with the old one).
  void documentReplaced();
  // After the window's texts changed language; the panels that add to its
  // menus follow.
  void retranslated();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void childEvent(QChildEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // EditorHost
  void SaveSettings(const std::string& cfgPath) override;
  void LoadSettings(const std::string& cfgPath) override;
  void ShowProgramStatus(const std::string& text) override;
  void CaptionChanged(const std::string& caption) override;
  void DocumentReplaced() override;
  CalendarDate UtcToday() const override;
  // Where the compile run reports: the console and the marks.
  class ConsoleSink;
  friend class ConsoleSink;

  void OpenStoredProgram();
  void BuildEditor();
  // Connects the controls of the form and sets what the form file cannot say.
  void WireControls();
  void Retranslate();
  void TextChanged();
  void EditorClicked(bool ctrl);
  void CharAdded(int ch);
  // The letters, digits and underscores just before the caret.
  std::string WordBeforeCaret() const;
  // Whether the word before the caret is an entry of the completion list shown.
  bool CompletionWordTyped() const;
  void DwellStart(int position, int x, int y);
  void ApplyDiagnostics();
  void RebuildRecentMenu();
  void ShowContextMenu(const QPoint& pos);
  EditorCompileResult RunCompile(bool verbose);

  RerEvirContext context_;
  WorkbenchConfig config_;
  WorkbenchOptions options_;
  std::unique_ptr<Dialogs> qtDialogs_;
  Dialogs* dialogs_ = nullptr;

  QsciScintilla* editor_ = nullptr;
  ZmlLexer* lexer_ = nullptr;
  std::unique_ptr<QsciProgramText> text_;
  std::unique_ptr<EditorSession> session_;
  std::unique_ptr<CompilerState> compiler_;
  std::unique_ptr<ConsoleSink> sink_;
  std::optional<EditorCompileLimits> limitsOverride_;
  PositionBlockRefresher refreshPositions_;
  PositionNameTest isPositionName_;
  bool compiledOk_ = false;
  bool replacingText_ = false;  // the session is putting a whole new text in
  bool shownOnce_ = false;
  bool built_ = false;  // the constructor has finished
  int breakpointLine_ = -1;
  int breakpointHandle_ = -1;  // the breakpoint's mark, which follows edits
  MarkLook markLook_ = MarkLook::Error;
  std::vector<int> markHandles_;
  int executionHandle_ = -1;

  StatusField status_;
  HintsSlider slider_;
  LineTools lineTools_;
  std::unique_ptr<EditorSearch> search_;

  std::unique_ptr<DiagnosticsRunner> diagnosticsRunner_;
  std::vector<Diagnostic> diagnostics_;
  std::vector<std::string> knownVariables_;
  std::vector<std::string> knownLabels_;
  std::vector<std::string> completionShown_;  // the entries of the last completion list

  std::unique_ptr<Timer> mainTimer_;
  std::unique_ptr<Timer> sliderTimer_;
  std::unique_ptr<Timer> diagnosticsTimer_;
  std::function<void()> tickHook_;
  std::function<bool()> programStopped_;
  std::function<void(QMenu&, EditorDocument&)> extendMenu_;
  std::function<void()> openLanguageHelp_;
  std::function<void()> openPositionTable_;
  std::function<void()> openPreview_;
  std::function<void()> openJog_;

  std::unique_ptr<Ui_TFRerEvir> ui_;
  RunControlWidgets run_;
  QMenu* contextMenu_ = nullptr;  // PopupMenuHelp
  QDockWidget* chartDock_ = nullptr;
  EditorFindBar* findBar_ = nullptr;
};

}  // namespace ktr
