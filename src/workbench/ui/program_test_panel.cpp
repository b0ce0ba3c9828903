/*
 * Ties the program editor to a run on the controller. The constructor adds the trail marker and,
 * when a trace is given, the editor's own motion chart; Wire then enables and connects the test
 * buttons, menu items, breakpoint actions, register lists and watch grid. User actions go through
 * Start, Run, SendToController and the breakpoint methods into run_, which reports back through
 * the RunView overrides at the end (status label, button states, execution line, watch panel).
 * Tick, hooked into the editor's tick, follows link changes, drives run_.Tick and repaints watch
 * values, trail and chart. Rearm follows compiles, document replacement, breakpoint changes and
 * most closed transfers, and HeldMap decides whether the editor's line map fits what the
 * controller holds.
 */
#include "workbench/ui/program_test_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QCursor>
#include <QDockWidget>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <utility>

#include "compiler/compile_run.h"
#include "compiler/vocabulary.h"
#include "protocol/motion_trace.h"
#include "protocol/ui/motion_chart.h"
#include "transfer/program_transfer.h"
#include "transfer/ui/tf_form_upload.h"
#include "util/ui/language_text.h"
#include "workbench/dry_run.h"
#include "workbench/ui/dry_run_window.h"
#include "workbench/ui/qsci.h"
#include "workbench/ui/tf_rer_evir.h"

namespace ktr {

namespace {
// Polish and English text of the dry-run action; QTr picks one, and the retranslated signal sets
// it again.
constexpr BiText kDryRunAction{"Próbny przebieg", "Dry run"};
// Background tint of lines in the executed-line trail.
constexpr QColor kTrailColour{255, 244, 200};
// How long a breakpoint notice stays in the editor's status field (40 ms ticks).
constexpr int kStatusTicks = 100;
// A watched value that just changed, and the last values after a stop.
constexpr QColor kChangedWatchBack{255, 214, 120};
// Text colour of watch values kept after the program stopped.
constexpr QColor kStaleWatchText{150, 150, 150};

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The status is shown on every tick; a style sheet set again repolishes the
// widget even when it is the same, so only a change is set.
void Paint(QWidget* w, Rgb c) {
  // Comparing first avoids a repolish on each tick when the colour has not changed.
  const QString sheet = QStringLiteral("background-color: rgb(%1,%2,%3);").arg(c.r).arg(c.g).arg(c.b);
  if (w->styleSheet() != sheet) w->setStyleSheet(sheet);
}
}  // namespace

// run_ is built from *ctx_.link, so context.link must be non-null; ctx_ is declared before run_,
// so it is already moved in here. With the editor as QObject parent, the panel goes when the
// editor is deleted.
ProgramTestPanel::ProgramTestPanel(TFRerEvir& editor, TFormUpload& upload, ProgramTestContext context)
    : QObject(&editor), editor_(editor), upload_(upload), ctx_(std::move(context)), run_(*ctx_.link) {
  // A background marker tints the whole line rather than drawing a margin symbol.
  editor_.editor().markerDefine(QsciScintilla::Background, kTrailMarker);
  editor_.editor().setMarkerBackgroundColor(kTrailColour, kTrailMarker);
  // Without a trace no chart is made, and chart() stays nullptr.
  if (ctx_.chartTrace) {
    chart_ = new MotionChart(*ctx_.chartTrace);
    chart_->SetFoldable(false);
    // The chart sits in the editor: its boxes belong there too.
    TFRerEvir* owner = &editor_;
    // Error boxes from the chart go through the editor's dialogs, so they show over the editor.
    chart_->SetErrorBox([owner](const QString& text, const QString& caption) {
      owner->dialogs().Show(DialogIcon::Error, text.toStdString(), caption.toStdString());
    });
    editor_.SetChart(chart_);
  }
  // Wire ends with ShowWatchRows, so the grid matches the watch list from the start.
  Wire();
}

ProgramTestPanel::~ProgramTestPanel() = default;

// Compiles quietly and runs the compiled bytes on a local simulation; nothing goes over the link.
void ProgramTestPanel::DryRun() {
  const EditorCompileResult compiled = editor_.CompileQuiet();
  if (!editor_.CompiledOk()) return;
  (void)compiled;
  DryRunOptions options;
  // Empty watch rows are skipped, so watchNames and watchEntries stay paired index by index.
  options.watch = watch_.table();
  for (int row = 0; row < int(watch_.rows().size()); ++row) {
    if (watch_.rows()[std::size_t(row)].empty()) continue;
    options.watchNames.push_back(watch_.rows()[std::size_t(row)]);
    options.watchEntries.push_back(watch_.entryOfRow(row));
  }
  // Made once, as a child of the editor, and reused for later dry runs.
  if (!dryRunWindow_) dryRunWindow_ = new DryRunWindow(&editor_);
  const DryRunResult result = RunDry(editor_.image().CompiledFileBytes(), options, dryRunWindow_->trace());
  std::optional<RunMeasures> real;
  // The real run's measures are passed only when the chart trace has more than one sample;
  // otherwise ShowRun gets none.
  if (ctx_.chartTrace && ctx_.chartTrace->size() > 1) real = MeasureRun(ctx_.chartTrace->Visible());
  dryRunWindow_->ShowRun(result, real);
}

void ProgramTestPanel::Wire() {
  const auto& r = editor_.RunControls();
  dryRunAction_ = new QAction(QTr(kDryRunAction), &editor_);
  dryRunAction_->setObjectName(QStringLiteral("actDryRun"));
  // Ctrl+F5.
  dryRunAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5));
  // The action goes into the Test menu only if a menu named Menu_Test exists.
  if (auto* menu = editor_.findChild<QMenu*>(QStringLiteral("Menu_Test"))) menu->addAction(dryRunAction_);
  connect(dryRunAction_, &QAction::triggered, this, [this] { DryRun(); });
  connect(&editor_, &TFRerEvir::retranslated, this, [this] { dryRunAction_->setText(QTr(kDryRunAction)); });
  r.upload->setEnabled(true);
  r.uploadAction->setEnabled(true);
  connect(r.upload, &QPushButton::clicked, this, [this] { SendToController(); });
  connect(r.uploadAction, &QAction::triggered, this, [this] { SendToController(); });

  // The first look, kept until the controller reports a state other than
  // stopped: start, stop and pause enabled, no steps, editable.
  r.start->setEnabled(true);
  // Start, stop and pause stay enabled until ApplyControls sets them from the run state.
  r.stop->setEnabled(true);
  r.pause->setEnabled(true);
  r.stepBack->setEnabled(false);
  r.stepForward->setEnabled(false);
  for (QAction* a : {r.menuStart, r.menuStop, r.menuPause}) a->setEnabled(true);
  // Shown only when ApplyControls says so.
  r.stopTimersWhilePause->hide();
  connect(r.start, &QPushButton::clicked, this, [this] { Start(); });
  connect(r.stop, &QPushButton::clicked, this, [this] { run_.Stop(); });
  // The checkbox is read at click time, so the pause carries its current setting.
  connect(r.pause, &QPushButton::clicked, this,
          [this] { run_.Pause(editor_.RunControls().stopTimersWhilePause->isChecked()); });
  connect(r.stepForward, &QPushButton::clicked, this, [this] { run_.StepForward(); });
  connect(r.stepBack, &QPushButton::clicked, this, [this] { run_.StepBack(); });
  // Changing the checkbox sends the pause again with the new setting.
  connect(r.stopTimersWhilePause, &QCheckBox::clicked, this, [this](bool checked) { run_.Pause(checked); });
  // A menu item acts only while its button is enabled.
  auto follow = [this](QAction* a, QPushButton* b) {
    connect(a, &QAction::triggered, this, [b] {
      if (b->isEnabled()) b->click();
    });
  };
  follow(r.menuStart, r.start);
  follow(r.menuStop, r.stop);
  follow(r.menuPause, r.pause);
  follow(r.menuStepForward, r.stepForward);
  follow(r.menuStepBack, r.stepBack);

  r.breakpointSet->setEnabled(true);
  r.breakpointReset->setEnabled(true);
  r.breakpointToggle->setEnabled(true);
  connect(r.breakpointSet, &QAction::triggered, this, [this] { SetBreakpoint(); });
  connect(r.breakpointToggle, &QAction::triggered, this, [this] { ToggleBreakpoint(); });
  connect(r.breakpointReset, &QAction::triggered, this, [this] { ClearBreakpoint(); });

  // Watch values show 0 to 4 decimals, 3 at first.
  r.watchDecimals->setRange(0, 4);
  r.watchDecimals->setValue(3);
  for (QListWidget* list : {r.registers, r.variables}) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // For the register list, AddFromList may ask for an index; for the variable list the name is
    // added as it stands.
    const bool registers = list == r.registers;
    connect(list, &QWidget::customContextMenuRequested, this, [this, list, registers](const QPoint& p) {
      // The item under the pointer is the one added, whatever was selected.
      if (QListWidgetItem* item = list->itemAt(p)) list->setCurrentItem(item);
      if (!list->currentItem()) return;
      QMenu menu;
      QAction* add = menu.addAction(tr("Dodaj do poglądu"));
      const QPoint global = list->viewport()->mapToGlobal(p);
      // The same global point places the menu and, for an indexed register, the index dialog.
      if (menu.exec(global) == add) AddFromList(list, registers, global);
    });
  }
  connect(r.registers, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem*) { AddFromList(editor_.RunControls().registers, true, QCursor::pos()); });
  r.watchGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(r.watchGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    QTableWidget* grid = editor_.RunControls().watchGrid;
    QMenu menu;
    QAction* one = menu.addAction(tr("Usuń z podglądu"));
    QAction* all = menu.addAction(tr("Usuń wszystkie"));
    // The row under the pointer goes on the chart, whatever was selected.
    const int at = grid->rowAt(p.y());
    const int row = at >= 0 ? at : grid->currentRow();
    menu.addSeparator();
    QAction* chart = menu.addAction(tr("Na wykresie"));
    chart->setObjectName(QStringLiteral("Action_WatchOnChart"));
    chart->setToolTip(tr("Rysuje wartość na wykresie ruchu"));
    chart->setCheckable(true);
    chart->setChecked(WatchOnChart(row));
    // Enabled only with a trace and a row holding a non-empty name.
    chart->setEnabled(ctx_.chartTrace && row >= 0 && row < int(watch_.rows().size()) &&
                      !watch_.rows()[std::size_t(row)].empty());
    QAction* chosen = menu.exec(grid->viewport()->mapToGlobal(p));
    if (chosen == one) RemoveWatchRow(grid->currentRow());
    if (chosen == all) RemoveAllWatches();
    if (chosen == chart) SetWatchOnChart(row, chart->isChecked());
  });
  // After each compile the watch list is rebuilt against the new variables, the grid redrawn and
  // the breakpoint sent again.
  connect(&editor_, &TFRerEvir::compiled, this, [this](bool) {
    watch_.Rebuild(editor_.compilerState().ctx.variables);
    ShowWatchRows();
    Rearm();
  });
  connect(&editor_, &TFRerEvir::documentReplaced, this, [this] { Rearm(); });
  connect(&upload_, &QDialog::finished, this, [this] { TransferClosed(); });
  editor_.SetTickHook([this] { Tick(); });
  // The editor treats the program as stopped when the run state is Stopped or Offline.
  editor_.SetProgramStoppedQuery(
      [this] { return run_.panelState() == RunPanelState::Stopped || run_.panelState() == RunPanelState::Offline; });
  ShowWatchRows();
}

bool ProgramTestPanel::SendToController() {
  // A full compile; on failure the transfer window does not open and false is returned.
  if (!editor_.Compile().ok) return false;
  UploadSource source = UploadSource::FromImage(editor_.image());
  const TFRerEvir* editor = &editor_;
  // Maps a record number to its editor line; numbers outside 0 to kMaxRecords - 1 give -1.
  source.recordLine = [editor](int record) {
    return record >= 0 && record < kMaxRecords ? editor->lineMap().recordToLine[std::size_t(record)] : -1;
  };
  // Remembers checksum and count so TransferClosed can tell whether the controller now holds this
  // program.
  sending_ = HeldProgram{source.checksum, source.count};
  // The window and its boxes belong to the editor, which stays in front.
  if (upload_.parentWidget() != &editor_) upload_.setParent(&editor_, upload_.windowFlags());
  upload_.OpenForUpload(std::move(source));
  return true;
}

void ProgramTestPanel::TransferClosed() {
  // Both flags are taken and reset whatever the outcome, so a start request never carries over to
  // a later transfer.
  const std::optional<HeldProgram> sent = std::exchange(sending_, std::nullopt);
  const bool startAfter = std::exchange(startAfterSend_, false);
  const TransferOutcome outcome = upload_.transfer().outcome();
  // These outcomes leave the controller untouched: the held program and breakpoint stay as they
  // were.
  switch (outcome) {
    case TransferOutcome::None:
    case TransferOutcome::NoLink:
    case TransferOutcome::OldFirmware:
    case TransferOutcome::NotCompiled:
    case TransferOutcome::NoPositions:
      return;  // nothing went to the controller
    default:
      break;
  }
  // Only a successful send of the program itself, with the send-program box checked, means the
  // controller holds the editor's program.
  if (sent && outcome == TransferOutcome::Succeeded && upload_.Cb_SendProgram->isChecked()) {
    run_.SetHeldProgram(sent);
    Rearm();
    // "Send and start" runs here, once the program is on the controller; Run sends the breakpoint
    // first.
    if (startAfter) Run(ctx_.startModeIndex ? ctx_.startModeIndex() : 0);
    return;
  }
  // Any other transfer (a program file, a download, one cut short) may have
  // left anything: the header says what.
  run_.SetHeldProgram(std::nullopt);
  run_.ReadHeldProgram([this] { Rearm(); });
}

const RecordLineMap* ProgramTestPanel::HeldMap() const {
  const auto& held = run_.heldProgram();
  if (!held || !editor_.CompiledOk()) return nullptr;
  const ProgramImage& image = editor_.image();
  // The editor's map applies only when its compiled instruction count and checksum both match the
  // held program.
  return held->Is(image.instructionCount, image.checksum) ? &editor_.lineMap() : nullptr;
}

void ProgramTestPanel::Rearm() {
  // run_ always gets the breakpoint line; it is sent only while the link is up.
  run_.SetBreakpointLine(editor_.BreakpointLine());
  if (ctx_.linkUp && ctx_.linkUp()) run_.Rearm(HeldMap());
}

EditorCompileResult ProgramTestPanel::CompileQuietly() {
  const EditorCompileResult outcome = editor_.CompileQuiet();
  // Keeps the watch list in step with the variables of this compile.
  watch_.Rebuild(editor_.compilerState().ctx.variables);
  ShowWatchRows();
  return outcome;
}

std::optional<std::uint16_t> ProgramTestPanel::RecompileChecksum() {
  // An editor never shown returns nothing and does not compile.
  if (!editor_.WasShown()) return std::nullopt;
  const EditorCompileResult outcome = CompileQuietly();
  // The start reply names the checksum of the program the controller holds.
  if (ctx_.startReplyChecksum) {
    const std::uint16_t held = ctx_.startReplyChecksum();
    // A missing or different held program is replaced by one with the reply's checksum and an
    // empty second field.
    if (!run_.heldProgram() || run_.heldProgram()->checksum != held) run_.SetHeldProgram(HeldProgram{held, {}});
  }
  Rearm();
  // "Uruchom mimo to" already said that the programs differ.
  if (std::exchange(startedAnyway_, false)) return std::nullopt;
  if (!outcome.ok) return std::nullopt;
  return outcome.checksum;
}

void ProgramTestPanel::Start() {
  startedAnyway_ = false;
  const int mode = ctx_.startModeIndex ? ctx_.startModeIndex() : 0;
  // In start mode 2, or with no known held program, the editor's program is not compared.
  if (mode != 2 && run_.heldProgram()) {
    // The editor's program as it stands, to compare with what the controller holds.
    if (!editor_.CompiledOk()) CompileQuietly();
    if (!HeldMap()) {
      using namespace run_texts;
      switch (editor_.dialogs().AskChoice(DialogIcon::Question, Tr(kOtherProgramQuestion), Tr(kStartCaption),
                                          Tr(kSendAndStart), Tr(kStartAnyway))) {
        // The start waits for TransferClosed; if the compile fails, SendToController returns false
        // and no start follows.
        case DialogAnswer::Yes:
          startAfterSend_ = SendToController();
          return;
        case DialogAnswer::No:
          // Runs the controller's program anyway; RecompileChecksum then returns nothing for this
          // start.
          startedAnyway_ = true;
          break;
        case DialogAnswer::Cancel:
          return;
      }
    }
  }
  Run(mode);
}

void ProgramTestPanel::Run(int startMode) {
  // The breakpoint goes out before the run command.
  Rearm();
  // run_.Start may return a message, shown as an information box.
  if (const auto box = run_.Start(startMode)) editor_.dialogs().Inform(*box, Tr(run_texts::kStartCaption));
}

void ProgramTestPanel::SetBreakpoint() {
  const int line = editor_.CaretLine();
  // Fails when the caret line holds no instruction: an orange notice for 100 ticks (4 s) and a
  // beep.
  if (!editor_.SetBreakpointAt(line)) {
    editor_.ShowStatus(Tr(run_texts::kNoInstructionOnLine), colors::kOrange, kStatusTicks);
    editor_.dialogs().Beep();
    return;
  }
  Rearm();
  // The breakpoint is kept in the editor but cannot be armed until the controller holds this
  // program.
  if (!HeldMap()) editor_.ShowStatus(Tr(run_texts::kBreakpointWaits), colors::kOrange, kStatusTicks);
}

void ProgramTestPanel::ToggleBreakpoint() {
  if (editor_.BreakpointLine() >= 0 && editor_.BreakpointLine() == editor_.CaretLine()) {
    ClearBreakpoint();
  } else {
    SetBreakpoint();
  }
}

void ProgramTestPanel::ClearBreakpoint() {
  editor_.ClearBreakpoint();
  Rearm();
}

bool ProgramTestPanel::AddWatch(const std::string& name) {
  // Returns what the watch list reports; the grid is redrawn either way.
  const bool changed = watch_.Add(name, editor_.compilerState().ctx.variables);
  ShowWatchRows();
  return changed;
}

void ProgramTestPanel::RemoveWatchRow(int row) {
  watch_.Remove(row, editor_.compilerState().ctx.variables);
  ShowWatchRows();
}

void ProgramTestPanel::RemoveAllWatches() {
  watch_.RemoveAll();
  ShowWatchRows();
}

bool ProgramTestPanel::WatchOnChart(int row) const {
  // Out-of-range rows, or no trace, count as not on the chart.
  if (!ctx_.chartTrace || row < 0 || row >= int(watch_.rows().size())) return false;
  return ctx_.chartTrace->HasWatchTrace(watch_.rows()[std::size_t(row)]);
}

bool ProgramTestPanel::SetWatchOnChart(int row, bool on) {
  if (!ctx_.chartTrace || row < 0 || row >= int(watch_.rows().size())) return false;
  const std::string& name = watch_.rows()[std::size_t(row)];
  if (on)
    ctx_.chartTrace->AddWatchTrace(name);
  else
    ctx_.chartTrace->RemoveWatchTrace(name);
  // The line is drawn beside the code, where the user asked for it.
  if (on && editor_.ChartDock()) editor_.ChartDock()->show();
  ShowWatchRows();
  // True when the chart's state after the call matches on.
  return WatchOnChart(row) == on;
}

void ProgramTestPanel::AddFromList(QListWidget* list, bool registers, const QPoint& globalPos) {
  QListWidgetItem* item = list->currentItem();
  if (!item) return;
  std::string name = item->text().toStdString();
  if (registers) {
    const RegisterInfo* reg = FindRegister(name, true);
    // For a register found by FindRegister, the index from the dialog is appended: name X with
    // index 3 becomes X3.
    if (reg && ctx_.askIndex) name += std::to_string(ctx_.askIndex(globalPos));
  }
  AddWatch(name);
}

void ProgramTestPanel::ShowWatchRows() {
  QTableWidget* grid = editor_.RunControls().watchGrid;
  const auto& rows = watch_.rows();
  // A name gone from the list (removed, or replaced by another) leaves the chart.
  if (ctx_.chartTrace) ctx_.chartTrace->KeepWatchTraces(rows);
  grid->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r) {
    auto* name = new QTableWidgetItem(Q(rows[std::size_t(r)]));
    // Names are read-only; rows change only through the watch list.
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    if (WatchOnChart(r)) {
      // The colour of its line on the chart.
      QPixmap swatch(10, 10);
      swatch.fill(MotionChart::WatchTraceColour(ctx_.chartTrace->WatchTraceSlot(rows[std::size_t(r)])));
      name->setIcon(QIcon(swatch));
      name->setToolTip(tr("Na wykresie ruchu"));
    }
    grid->setItem(r, 0, name);
    // Value cells are made once and reused, so only their text and style change later.
    if (!grid->item(r, 1)) grid->setItem(r, 1, new QTableWidgetItem);
    grid->item(r, 1)->setFlags(grid->item(r, 1)->flags() & ~Qt::ItemIsEditable);
  }
  // The values follow their names into the new rows.
  watchPainted_.clear();
  PaintWatchCells();
}

void ProgramTestPanel::ShowWatchValues() {
  // toLatin1 gives 0 for a separator outside Latin-1, and then '.' is used.
  const char sep = QLocale::system().decimalPoint().at(0).toLatin1();
  // Without a value source, empty values are formatted.
  const WatchValues values = ctx_.watchValues ? ctx_.watchValues() : WatchValues{};
  const auto texts = watch_.ValueTexts(values, editor_.RunControls().watchDecimals->value(), sep ? sep : '.');
  std::vector<std::optional<float>> numbers;
  // One optional number per row, parallel to the texts.
  for (int r = 0; r < int(watch_.rows().size()); ++r) numbers.push_back(watch_.ValueOfRow(r, values));
  watchDisplay_.Update(watch_.rows(), texts, numbers, ctx_.clock ? ctx_.clock->nowUs() : 0);
  PaintWatchCells();
}

void ProgramTestPanel::PaintWatchCells() {
  QTableWidget* grid = editor_.RunControls().watchGrid;
  const std::vector<WatchCell> cells = watchDisplay_.Cells(watch_.rows(), ctx_.clock ? ctx_.clock->nowUs() : 0);
  // Nothing is set when the cells equal the last painted ones, so unchanged ticks cost no widget
  // updates.
  if (cells == watchPainted_) return;
  QFont bold = grid->font();
  bold.setBold(true);
  // Bounded by both the cell count and the grid's rows.
  for (int r = 0; r < int(cells.size()) && r < grid->rowCount(); ++r) {
    QTableWidgetItem* v = grid->item(r, 1);
    if (!v) continue;
    const WatchCell& c = cells[std::size_t(r)];
    v->setText(Q(c.text));
    v->setForeground(c.stale ? QBrush(kStaleWatchText) : QBrush());
    v->setBackground(c.changed ? QBrush(kChangedWatchBack) : QBrush());
    v->setFont(c.changed ? bold : grid->font());
    v->setToolTip(c.stale ? tr("Ostatnia odczytana wartość (program zatrzymany)") : QString());
  }
  watchPainted_ = cells;
}

void ProgramTestPanel::Tick() {
  const StatusRecord status = ctx_.status ? ctx_.status() : StatusRecord{};
  const bool up = ctx_.linkUp && ctx_.linkUp();
  // On either change of link state run_ forgets the controller; when the link comes back, it reads
  // the held program and rearms on the reply.
  if (up != linkWasUp_) {
    linkWasUp_ = up;
    // Whatever answers now may be another controller: ask what it holds, then
    // give it the breakpoint for that.
    run_.LinkDown();
    if (up) run_.ReadHeldProgram([this] { Rearm(); });
  }
  // run_ gets this panel as its RunView and may call the overrides below.
  run_.Tick(*this, up, status, HeldMap());
  editor_.ShowBreakpointArmed(up && run_.BreakpointArmed(HeldMap()));
  // Live values only while linked and the program state is nonzero; otherwise the values are
  // greyed once, and stale() stops that being repeated each tick.
  if (up && status.programState() != 0) {
    ShowWatchValues();
  } else if (watchDisplay_.HasValues() && !watchDisplay_.stale()) {
    // The last values stay where the user can read them, greyed.
    watchDisplay_.MarkStale();
    PaintWatchCells();
  }
  PaintTrail();
  // A hidden chart is not refreshed; a visible one is marked stale while the link is down.
  if (chart_ && chart_->isVisible()) {
    chart_->SetStale(!up);
    chart_->Refresh();
  }
}

std::vector<int> ProgramTestPanel::TrailLines() {
  // Outside Running and Paused the trail is empty, so PaintTrail removes its markers.
  if (run_.panelState() != RunPanelState::Running && run_.panelState() != RunPanelState::Paused) return {};
  return trail_.Lines(ctx_.clock ? ctx_.clock->nowUs() : 0);
}

void ProgramTestPanel::PaintTrail() {
  const std::vector<int> lines = TrailLines();
  // Unchanged lines leave the markers alone.
  if (lines == trailShown_) return;
  QsciScintilla& e = editor_.editor();
  e.markerDeleteAll(kTrailMarker);
  for (int line : lines) e.markerAdd(line, kTrailMarker);
  trailShown_ = lines;
}

// ------------------------------------------------------------------ RunView

void ProgramTestPanel::ShowProgramStatus(const std::string& text, Rgb colour) {
  QLabel* label = editor_.RunControls().programStatus;
  // Wide enough for the state texts; a longer error text is elided and whole
  // in the tooltip.
  const QFontMetrics metrics(label->font());
  // Width of "Program uruchomiony" plus 12 px; the minimum only grows, so the label does not
  // shrink between states.
  const int wide = metrics.horizontalAdvance(QStringLiteral("Program uruchomiony")) + 12;
  if (label->minimumWidth() < wide) label->setMinimumWidth(wide);
  // Elided to the larger of the label's width and that minimum, less 8 px.
  label->setText(metrics.elidedText(Q(text), Qt::ElideRight, std::max(label->width(), wide) - 8));
  // Set only when changed, as with the style sheet.
  if (label->toolTip() != Q(text)) label->setToolTip(Q(text));
  label->setAutoFillBackground(true);
  Paint(label, colour);
}

void ProgramTestPanel::ApplyControls(const RunControls& c) {
  const auto& r = editor_.RunControls();
  r.start->setEnabled(c.start);
  r.stop->setEnabled(c.stop);
  r.pause->setEnabled(c.pause);
  // One steps flag enables both step directions, buttons and menu items alike.
  r.stepBack->setEnabled(c.steps);
  r.stepForward->setEnabled(c.steps);
  r.menuStart->setEnabled(c.start);
  r.menuStop->setEnabled(c.stop);
  r.menuPause->setEnabled(c.pause);
  r.menuStepBack->setEnabled(c.steps);
  r.menuStepForward->setEnabled(c.steps);
  editor_.SetReadOnly(c.editorReadOnly);
  r.stopTimersWhilePause->setVisible(c.stopTimersVisible);
}

void ProgramTestPanel::ClearExecutionLine() {
  editor_.SetExecutionLine(-1);
  // The trail goes with the execution line.
  trail_.Clear();
}

void ProgramTestPanel::ShowExecutionLine(int line, const std::string& counterText) {
  editor_.SetExecutionLine(line);
  editor_.MoveCaretToLine(line);
  editor_.RunControls().programCounter->setText(Q(counterText));
  // Each line shown is stamped with the clock time (0 without a clock) for the trail.
  trail_.Visit(line, ctx_.clock ? ctx_.clock->nowUs() : 0);
  if (ctx_.executedLine) ctx_.executedLine(line);
}

void ProgramTestPanel::ShowWatchPanel(bool visible) {
  // After a run the panel stays with the last values; the REG page still
  // takes it away for the help text.
  if (!visible && watchDisplay_.HasValues()) return;
  editor_.RunControls().watchPanel->setVisible(visible);
}

int ProgramTestPanel::DocumentLineCount() const { return editor_.editor().lines(); }

}  // namespace ktr
