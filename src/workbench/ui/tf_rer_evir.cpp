/*
 * The program editor's main window. Its QsciScintilla editor is wrapped by QsciProgramText, with
 * EditorSession handling files and EditorSearch handling find and replace. Around the editor sit
 * the console, the hints panel, the run panel and an optional chart dock. Every text change marks
 * the session modified, drops the last compile (compiledOk_, image.compiled) and restarts a
 * delayed diagnostics run, which squiggles faulty lines and refreshes the completion words.
 * Compile converts the UTF-8 lines to CP1250 and runs the compiler through ConsoleSink, which
 * sends console lines and error or breakpoint marks back to this window. Marks are Scintilla
 * markers kept by handle, so they follow the text as it is edited. Outside services come through
 * context_ callbacks and hooks, and each is checked before it is called.
 */
#include "workbench/ui/tf_rer_evir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QChildEvent>
#include <QCloseEvent>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTime>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "compiler/blocks.h"
#include "compiler/compile_run.h"
#include "compiler/vocabulary.h"
#include "ui_tfrerevir.h"
#include "util/cp1250.h"
#include "util/ui/qt_dialogs.h"
#include "workbench/editor_texts.h"
#include "workbench/program_file.h"
#include "workbench/ui/editor_find_bar.h"
#include "workbench/ui/editor_search.h"
#include "workbench/ui/hints_panel.h"
#include "workbench/ui/qsci.h"
#include "workbench/ui/qsci_program_text.h"
#include "workbench/ui/run_panel.h"
#include "workbench/ui/zml_lexer.h"
#include "workbench/zml_assist.h"

namespace ktr {

namespace {

// Marker numbers: the breakpoint-style mark is a gutter image plus a line
// background; the execution line has its own background and an arrow.
constexpr int kMarkImage = 8;
// The mark pair is added and removed together: kMarkImage in the symbol margin, kMarkBack as the
// line background.
constexpr int kMarkBack = 9;
constexpr int kExecBack = 10;
constexpr int kExecArrow = 11;
// Indicator numbers are separate from marker numbers in Scintilla, so this 8 does not clash with
// kMarkImage.
constexpr int kDiagnosticIndicator = 8;
// Margin 0 holds line numbers, margin 1 the mark images and execution arrow, margin 2 the fold
// tree.
constexpr int kMarginNumbers = 0;
constexpr int kMarginMarks = 1;
constexpr int kMarginFold = 2;

const Rgb kErrorLineColour{0xFF, 0x6F, 0x6F};
const Rgb kBreakpointLineColour{0xA6, 0xCA, 0xF0};
const Rgb kExecutionLineColour{0xDA, 0xDB, 0xC8};
const Rgb kFailureLineColour{253, 124, 102};
const Rgb kSuccessLineColour{165, 255, 0};

// Short converters between Rgb, QColor, std::string and QString, used throughout the file.
QColor Q(Rgb c) { return QColor(c.r, c.g, c.b); }
QString U(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

const Rgb kWaitingBreakpointLineColour{0xE4, 0xE4, 0xE4};

// "ID_error": a red disc with a white cross; "ID_pause": a blue disc with two
// bars, grey while the controller does not hold the breakpoint.
QPixmap MarkPixmap(TFRerEvir::MarkLook look) {
  // Draws a 14-pixel transparent square with a 12-pixel disc. The disc is blue by default, red for
  // Error, and grey for BreakpointWaiting. An error gets a white cross; both breakpoint looks get
  // two white bars.
  const bool error = look == TFRerEvir::MarkLook::Error;
  QPixmap pm(14, 14);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  QColor disc(40, 90, 200);
  if (error) disc = QColor(220, 30, 30);
  if (look == TFRerEvir::MarkLook::BreakpointWaiting) disc = QColor(150, 150, 150);
  p.setBrush(disc);
  p.drawEllipse(1, 1, 12, 12);
  p.setPen(QPen(Qt::white, 2));
  if (error) {
    p.drawLine(4, 4, 10, 10);
    p.drawLine(10, 4, 4, 10);
  } else {
    p.drawLine(5, 4, 5, 10);
    p.drawLine(9, 4, 9, 10);
  }
  return pm;
}

// The word separators of the editor; every other printable character, and
// every byte of a UTF-8 letter, belongs to a word.
QByteArray WordCharacters() {
  // Space and control bytes are left out, since the loop starts at 0x21. So '_', '$' and '?' join
  // a word, while '.', ':' and '@' split words.
  const QByteArray separators = "()[]{}<>;.,#@&*!^:-+=/\\~%|'\"`";
  QByteArray chars;
  for (int c = 0x21; c < 0x7F; ++c)
    if (!separators.contains(char(c))) chars.append(char(c));
  for (int c = 0x80; c < 0x100; ++c) chars.append(char(c));
  return chars;
}

// nullopt paints the application's button colour, which shows as no highlight. Base and Window are
// both set so line edits and labels take the colour, and autoFill makes widgets that do not paint
// a background draw it.
void Paint(QWidget* w, std::optional<Rgb> colour) {
  QPalette pal = w->palette();
  const QColor c = colour ? Q(*colour) : QApplication::palette().color(QPalette::Button);
  pal.setColor(QPalette::Base, c);
  pal.setColor(QPalette::Window, c);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

}  // namespace

// Receives the compiler's output and sends console lines, mark changes and breakpoint marks to the
// window.
class TFRerEvir::ConsoleSink : public CompileSink {
 public:
  explicit ConsoleSink(TFRerEvir& w) : w_(w) {}
  // The quiet run behind Start leaves out the warnings: without the compile's
  // header they are lines out of nowhere, repeated at every start. Errors
  // still show, as they tell why the program does not match.
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  // A problem only sets a flag; the console line that follows is treated as that problem's text.
  void Problem(const LineProblem& problem) override { warning_ = problem.severity == DiagnosticSeverity::Warning; }
  void ConsoleLine(std::string_view utf8, ConsoleStyle style) override {
    // exchange clears the flag, so it applies to exactly one console line.
    const bool warning = std::exchange(warning_, false);
    if (quiet_ && warning) return;
    std::optional<Rgb> bg;
    if (style == ConsoleStyle::Error) bg = kErrorLineColour;
    if (style == ConsoleStyle::Failure) bg = kFailureLineColour;
    if (style == ConsoleStyle::Success) bg = kSuccessLineColour;
    w_.ConsoleAppend(std::string(utf8), bg);
  }
  // The look goes back to Error, so marks added after a clear are error marks unless
  // MarkBreakpointLine changes it.
  void ClearMarks() override {
    w_.RemoveAllMarks();
    w_.SetMarkLook(MarkLook::Error);
  }
  void MarkErrorLine(int line) override { w_.AddMark(line); }
  void MarkBreakpointLine(int line) override {
    // The look belongs to the marker number, not to one line, so switching it restyles every mark
    // already shown.
    w_.SetMarkLook(MarkLook::Breakpoint);
    w_.AddMark(line);
  }

 private:
  TFRerEvir& w_;
  bool quiet_ = false;
  bool warning_ = false;  // the next console line is a warning's
};

// Order matters. BuildEditor has to set editor_ before QsciProgramText binds to it, session_ and
// search_ need text_, and WireControls uses session_ and search_. Without context_.timers there is
// no tick, no slider animation and no delayed diagnostics run.
TFRerEvir::TFRerEvir(RerEvirContext context)
    : QMainWindow(context.parent, Qt::Window),
      context_(std::move(context)),
      config_(context_.workbenchConfigPath),
      compiler_(std::make_unique<CompilerState>()),
      sink_(std::make_unique<ConsoleSink>(*this)),
      diagnosticsRunner_(std::make_unique<DiagnosticsRunner>()) {
  setObjectName(QStringLiteral("TFRerEvir"));
  // qtDialogs_ is parented to this window and stays the fallback SetDialogs returns to.
  qtDialogs_ = std::make_unique<QtDialogs>(this);
  dialogs_ = qtDialogs_.get();

  ui_ = std::make_unique<Ui_TFRerEvir>();
  ui_->setupUi(this);
  BuildEditor();
  text_ = std::make_unique<QsciProgramText>(*editor_);
  // The cast passes this window's EditorHost base to the session.
  session_ = std::make_unique<EditorSession>(*text_, static_cast<EditorHost&>(*this), dialogs());
  search_ = std::make_unique<EditorSearch>(*editor_, *text_, *this, [this]() -> Dialogs& { return dialogs(); });
  search_->SetBar(findBar_);
  WireControls();

  // Window creation: the stored options, then the defaults of the panels.
  options_ = config_.Read();
  session_->SetStoredPath(options_.lastProgramPath);
  session_->SetRecentPrograms(options_.recentPrograms);
  setMinimumSize(kMinWidth, kMinHeight);
  // The stored size is never below the minimum: a stored width of 300 becomes kMinWidth.
  resize(std::max(options_.windowWidth, kMinWidth), std::max(options_.windowHeight, kMinHeight));
  if (options_.windowState == EditorWindowState::Maximized) setWindowState(Qt::WindowMaximized);
  ui_->Panel_Console->SetStoredHeight(options_.consoleHeight);

  if (context_.timers) {
    mainTimer_ = context_.timers->createTimer();
    mainTimer_->setInterval(kMainTimerMs);
    mainTimer_->setCallback([this] { MainTimerTick(); });
    sliderTimer_ = context_.timers->createTimer();
    sliderTimer_->setInterval(HintsSlider::kTickMs);
    sliderTimer_->setCallback([this] { SliderTick(); });
    diagnosticsTimer_ = context_.timers->createTimer();
    diagnosticsTimer_->setInterval(kDiagnosticsDelayMs);
    diagnosticsTimer_->setCallback([this] { RunDiagnostics(); });
  }
  Retranslate();
  setWindowTitle(U(session_->Caption()));
  // built_ is set last, so childEvent leaves the widgets made during construction unfiltered.
  built_ = true;
}

TFRerEvir::~TFRerEvir() {
  // Each timer callback captures this, so the timers are stopped before the window goes.
  if (mainTimer_) mainTimer_->stop();
  if (sliderTimer_) sliderTimer_->stop();
  if (diagnosticsTimer_) diagnosticsTimer_->stop();
}

void TFRerEvir::SetDialogs(Dialogs* dialogs) {
  // The session is repointed too, so its questions use the same dialogs as the window.
  dialogs_ = dialogs ? dialogs : qtDialogs_.get();
  if (session_) session_->SetDialogs(*dialogs_);
}
Dialogs& TFRerEvir::dialogs() { return *dialogs_; }
QMenu* TFRerEvir::ExtrasMenu() const { return ui_->MainMenu_Dodatki; }

// ---------------------------------------------------------------- building

void TFRerEvir::BuildEditor() {
  // The editor is the widget from the form; it is only configured here, not created.
  editor_ = ui_->LMDEditView1;
  editor_->setUtf8(true);
  // New line ends are LF, the same as QsciProgramText's Join.
  editor_->setEolMode(QsciScintilla::EolUnix);
  lexer_ = new ZmlLexer(editor_);
  editor_->setLexer(lexer_);
  editor_->setTabWidth(4);
  editor_->setIndentationWidth(3);
  editor_->setIndentationsUseTabs(false);
  editor_->setAutoIndent(true);
  editor_->setFont(lexer_->baseFont());
  // Uses the word set built above, so double-click selection and word moves stop at the listed
  // separators.
  editor_->SendScintilla(QsciScintilla::SCI_SETWORDCHARS, 0UL, WordCharacters().constData());

  editor_->setMarginType(kMarginNumbers, QsciScintilla::NumberMargin);
  editor_->setMarginLineNumbers(kMarginNumbers, true);
  editor_->setMarginsFont(lexer_->baseFont());
  // The margin is wide enough for five digits in the editor font.
  editor_->setMarginWidth(kMarginNumbers, QStringLiteral("00000"));
  editor_->setMarginType(kMarginMarks, QsciScintilla::SymbolMargin);
  editor_->setMarginWidth(kMarginMarks, 16);
  // Only the image and arrow markers draw in this margin; the background markers colour the whole
  // line.
  editor_->setMarginMarkerMask(kMarginMarks, (1 << kMarkImage) | (1 << kExecArrow));
  editor_->setMarginSensitivity(kMarginMarks, true);
  editor_->setFolding(QsciScintilla::BoxedTreeFoldStyle, kMarginFold);
  editor_->setMarginWidth(kMarginFold, 12);

  // The image marker starts out with the error look; SetMarkLook redefines it later.
  editor_->markerDefine(MarkPixmap(MarkLook::Error), kMarkImage);
  editor_->markerDefine(QsciScintilla::Background, kMarkBack);
  editor_->setMarkerBackgroundColor(Q(kErrorLineColour), kMarkBack);
  editor_->markerDefine(QsciScintilla::Background, kExecBack);
  editor_->setMarkerBackgroundColor(Q(kExecutionLineColour), kExecBack);
  editor_->markerDefine(QsciScintilla::RightArrow, kExecArrow);
  editor_->setMarkerBackgroundColor(QColor(0, 128, 0), kExecArrow);

  // Diagnostics show as red squiggles. A pointer resting for 400 ms raises the dwell tooltip, and
  // the completion list is case-sensitive and at most 10 rows tall.
  editor_->SendScintilla(QsciScintilla::SCI_INDICSETSTYLE, kDiagnosticIndicator, QsciScintilla::INDIC_SQUIGGLE);
  editor_->SendScintilla(QsciScintilla::SCI_INDICSETFORE, kDiagnosticIndicator, QColor(220, 0, 0));
  editor_->SendScintilla(QsciScintilla::SCI_SETMOUSEDWELLTIME, 400);
  editor_->SendScintilla(QsciScintilla::SCI_AUTOCSETIGNORECASE, 0);
  editor_->SendScintilla(QsciScintilla::SCI_AUTOCSETMAXHEIGHT, 10);

  editor_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(editor_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { ShowContextMenu(p); });
  connect(editor_, &QsciScintilla::textChanged, this, [this] { TextChanged(); });
  connect(editor_, &QsciScintilla::SCN_CHARADDED, this, [this](int ch) { CharAdded(ch); });
  connect(editor_, &QsciScintilla::SCN_DWELLSTART, this, [this](int pos, int x, int y) { DwellStart(pos, x, y); });
  connect(editor_, &QsciScintilla::SCN_DWELLEND, this, [] { QToolTip::hideText(); });
  // Mouse releases reach eventFilter through the viewport, and key presses through the editor
  // itself.
  editor_->viewport()->installEventFilter(this);
  editor_->installEventFilter(this);

  // The find bar stands under the program text, as wide as it.
  auto* column = new QWidget(ui_->Panel_Edit);
  column->setObjectName(QStringLiteral("Panel_EditColumn"));
  auto* columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins(0, 0, 0, 0);
  columnLayout->setSpacing(0);
  // replaceWidget hands back the layout item that held the editor. It is deleted, and the editor
  // moves into the new column above the find bar.
  delete ui_->Layout_Edit->replaceWidget(editor_, column);
  columnLayout->addWidget(editor_, 1);
  findBar_ = new EditorFindBar(column);
  columnLayout->addWidget(findBar_);
}

void TFRerEvir::WireControls() {
  // The program-state label starts with a light-grey background.
  Paint(ui_->GroupBox_ProgramTest->programStatus(), colors::kLightGrey);
  ui_->Panel_Console->SetTextFont(lexer_->baseFont());
  // When the splitter grows, the editor takes the space and the console keeps its height.
  ui_->Splitter_Console->setStretchFactor(0, 1);
  ui_->Splitter_Console->setStretchFactor(1, 0);
  // "Dodatki" stays out of the menu bar; its entries are reached from "Opcje".
  ui_->MainMenu_Dodatki->menuAction()->setVisible(false);
  // The shortcuts of actions outside the menu bar work in the whole window too.
  for (QAction* a : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
    if (!a->objectName().isEmpty()) addAction(a);
  contextMenu_ = new QMenu(this);
  contextMenu_->setObjectName(QStringLiteral("PopupMenuHelp"));

  // run_ collects the run panel's buttons, the matching menu actions, the breakpoint actions and
  // the watch widgets in one place.
  const RunPanel& runPanel = *ui_->GroupBox_ProgramTest;
  const HintsPanel& hints = *ui_->Panel_Commands;
  run_.upload = ui_->Bt_UploadProgram;
  run_.uploadAction = ui_->actUploadProgram;
  run_.start = runPanel.start();
  run_.stop = runPanel.stop();
  run_.pause = runPanel.pause();
  run_.stepBack = runPanel.stepBack();
  run_.stepForward = runPanel.stepForward();
  run_.programStatus = runPanel.programStatus();
  run_.programCounter = runPanel.programCounter();
  run_.stopTimersWhilePause = runPanel.stopTimersWhilePause();
  run_.menuStart = ui_->actProgStart;
  run_.menuStop = ui_->actProgStop;
  run_.menuPause = ui_->actProgPause;
  run_.menuStepForward = ui_->actProgStepForward;
  run_.menuStepBack = ui_->actProgStepBack;
  run_.breakpointSet = ui_->LineBreakpointSet;
  run_.breakpointReset = ui_->LineBreakpointReset;
  run_.breakpointToggle = ui_->actToggleBreakpoint;
  run_.watchPanel = hints.watchPanel();
  run_.watchGrid = hints.watchGrid();
  run_.watchDecimals = hints.watchDecimals();
  run_.registers = hints.registers();
  run_.variables = hints.variables();

  // The hook is read when triggered, so a hook set after construction still works.
  auto openLanguageHelp = [this] {
    if (openLanguageHelp_) openLanguageHelp_();  // Hook: the language help window.
  };
  connect(ui_->Btn_ProgramOpen, &QPushButton::clicked, this, [this] { session_->OpenChosen(); });
  connect(ui_->Btn_Save, &QPushButton::clicked, this, [this] { session_->Save(); });
  connect(ui_->Btn_ProgramSaveAs, &QPushButton::clicked, this, [this] { session_->SaveAs(); });
  connect(ui_->Btn_Compile, &QPushButton::clicked, this, [this] { Compile(); });
  connect(ui_->Panel_Commands, &HintsPanel::helpRequested, this, openLanguageHelp);
  connect(ui_->Btn_PanelCommandsHide, &QToolButton::clicked, this, [this] { ToggleHintsPanel(); });
  connect(ui_->Panel_Commands, &HintsPanel::pageShown, this, [this](int i) { ShowHintsPage(i); });
  connect(ui_->Panel_Commands, &HintsPanel::labelChosen, this, [this](const QString& name) { GoToLabel(name); });
  connect(ui_->Panel_Console, &EditorConsole::previousError, this, [this] { PreviousError(); });
  connect(ui_->Panel_Console, &EditorConsole::nextError, this, [this] { NextError(); });
  connect(ui_->actNextError, &QAction::triggered, this, [this] { NextError(); });
  connect(ui_->Panel_Console, &EditorConsole::programLineClicked, this, [this](int line) {
    MoveCaretToLine(line);
    editor_->setFocus();
  });
  connect(ui_->actPreviousError, &QAction::triggered, this, [this] { PreviousError(); });
  connect(ui_->actGoToLine, &QAction::triggered, this, [this] { GoToLine(); });
  connect(ui_->actComplete, &QAction::triggered, this, [this] { ShowCompletion(); });
  // Shows the caret as 1-based "line:column": caret on line index 4 at column 0 reads "5:1".
  // SCI_GETCOLUMN counts tabs expanded to the tab width.
  connect(editor_, &QsciScintilla::cursorPositionChanged, this, [this] {
    const long pos = editor_->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const long column = editor_->SendScintilla(QsciScintilla::SCI_GETCOLUMN, pos);
    ui_->Label_CaretPosition->setText(QStringLiteral("%1:%2").arg(CaretLine() + 1).arg(column + 1));
  });

  connect(ui_->actNewProgram, &QAction::triggered, this, [this] { session_->New(); });
  connect(ui_->actOpenProgram, &QAction::triggered, this, [this] { session_->OpenChosen(); });
  connect(ui_->actSaveProgram, &QAction::triggered, this, [this] { session_->Save(); });
  connect(ui_->actSaveProgramAs, &QAction::triggered, this, [this] { session_->SaveAs(); });
  connect(ui_->actCompile, &QAction::triggered, this, [this] { Compile(); });
  connect(ui_->actUndo, &QAction::triggered, editor_, &QsciScintilla::undo);
  connect(ui_->actRedo, &QAction::triggered, editor_, &QsciScintilla::redo);
  connect(ui_->actCopy, &QAction::triggered, editor_, &QsciScintilla::copy);
  connect(ui_->actCut, &QAction::triggered, editor_, &QsciScintilla::cut);
  connect(ui_->actPaste, &QAction::triggered, editor_, &QsciScintilla::paste);
  connect(ui_->actSearch, &QAction::triggered, this, [this] { OpenFindBar(); });
  connect(ui_->actReplace, &QAction::triggered, this, [this] { search_->ReplaceDialog(); });
  connect(ui_->actSearchNext, &QAction::triggered, this, [this] { RepeatSearch(); });
  connect(ui_->actGoToLabel, &QAction::triggered, this, [this] { GoToJumpLabel(); });
  connect(ui_->LineCUT, &QAction::triggered, this, [this] { LineCut(); });
  connect(ui_->LineCOPY, &QAction::triggered, this, [this] { LineCopy(); });
  connect(ui_->LinePASTE, &QAction::triggered, this, [this] { LinePaste(); });
  connect(ui_->actLanguageHelp, &QAction::triggered, this, openLanguageHelp);
  connect(ui_->Action_PositionTable, &QAction::triggered, this, [this] {
    if (openPositionTable_) openPositionTable_();  // Hook: the position table window.
  });
  connect(ui_->Action_PanelDiag, &QAction::triggered, this, [this] {
    if (openPreview_) openPreview_();
  });
  connect(ui_->Action_ManualControll, &QAction::triggered, this, [this] {
    if (openJog_) openJog_();
  });
  // The recent-programs submenu is rebuilt each time the Project menu opens, so it lists the
  // session's current entries.
  connect(ui_->Menu_Project, &QMenu::aboutToShow, this, [this] { RebuildRecentMenu(); });
}

void TFRerEvir::SetChart(QWidget* chart) {
  // Only the first chart is taken; later calls change nothing.
  if (chartDock_) return;
  chartDock_ = new QDockWidget(this);
  chartDock_->setObjectName(QStringLiteral("Dock_Chart"));
  chartDock_->setAllowedAreas(Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
  chartDock_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  chartDock_->setWidget(chart);
  chart->setMinimumWidth(320);
  addDockWidget(Qt::RightDockWidgetArea, chartDock_);
  // The dock starts hidden. Its toggle action, added to the Test menu below, shows it.
  chartDock_->hide();
  connect(chartDock_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    // Once the dock has been laid out; moving it from here would show it again.
    if (visible)
      QMetaObject::invokeMethod(
          this,
          [this] {
            QScreen* scr = screen() ? screen() : QApplication::primaryScreen();
            // The window may have moved to another screen, so the current screen is used and the
            // primary screen is the fallback.
            if (scr) MakeRoomForChart(scr->availableGeometry());
          },
          Qt::QueuedConnection);
  });
  QAction* toggle = chartDock_->toggleViewAction();
  toggle->setObjectName(QStringLiteral("actChartDock"));
  ui_->Menu_Test->addSeparator();
  ui_->Menu_Test->addAction(toggle);
  Retranslate();
}

void TFRerEvir::MakeRoomForChart(const QRect& available) {
  if (!chartDock_ || !chartDock_->isVisible() || chartDock_->isFloating()) return;
  // Needed width is the central area's minimum, plus the dock's minimum, plus 12 pixels of slack.
  const int need = centralWidget()->minimumSizeHint().width() + chartDock_->minimumSizeHint().width() + 12;
  if (!isMaximized() && width() < need) {
    int frameW = frameGeometry().width() - geometry().width();
    if (frameW <= 0) frameW = 8;
    // The window widens only up to the free screen width less the frame. With need 900, 800 pixels
    // free and a frame of 8, it grows to 792.
    const int w = std::min(need, available.width() - frameW);
    if (w > width()) resize(w, height());
    // A right edge past the screen moves the window left, but never past the screen's left edge.
    if (frameGeometry().right() > available.right())
      move(std::max(available.left(), available.right() + 1 - width() - frameW), y());
  }
  // Still too narrow (792 < 900 above), so the dock goes to the bottom area. addDockWidget runs
  // only when the area actually changes.
  const Qt::DockWidgetArea area = width() >= need ? Qt::RightDockWidgetArea : Qt::BottomDockWidgetArea;
  if (dockWidgetArea(chartDock_) != area) addDockWidget(area, chartDock_);
}

void TFRerEvir::Retranslate() {
  ui_->retranslateUi(this);
  // The dock title is set outside the form, so retranslateUi does not reach it.
  if (chartDock_) chartDock_->setWindowTitle(tr("Wykres ruchu"));
  setWindowTitle(U(session_->Caption()));
  // retranslated lets other parts of the window redo their own text.
  Q_EMIT retranslated();
}

void TFRerEvir::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QMainWindow::changeEvent(event);
}

// ------------------------------------------------------------- showing, closing

void TFRerEvir::PlaceOnScreen() {
  QScreen* scr = screen() ? screen() : QApplication::primaryScreen();
  if (scr) PlaceWithin(scr->availableGeometry());
}

void TFRerEvir::PlaceWithin(const QRect& avail) {
  // The frame around the client area; before the first showing it is not
  // known yet, so a usual title bar and border are allowed for.
  int frameW = frameGeometry().width() - geometry().width();
  int frameH = frameGeometry().height() - geometry().height();
  // A hidden window or a zero frame height means the frame is not known yet.
  if (!isVisible() || frameH <= 0) {
    frameW = 8;
    frameH = 32;
  }
  const int w = std::min(width(), avail.width() - frameW);
  const int h = std::min(height(), avail.height() - frameH);
  // The minimum is lowered first, or the resize could not go below kMinWidth or kMinHeight on a
  // small screen.
  setMinimumSize(std::min(kMinWidth, w), std::min(kMinHeight, h));
  resize(w, h);
  QRect frame(pos(), QSize(w + frameW, h + frameH));
  if (!avail.contains(frame))
    move(avail.topLeft() + QPoint((avail.width() - frame.width()) / 2, (avail.height() - frame.height()) / 2));
}

void TFRerEvir::showEvent(QShowEvent* event) {
  // All of this happens on the first showing only.
  if (!shownOnce_) {
    shownOnce_ = true;
    PlaceOnScreen();
    ui_->Panel_Commands->FillLists();
    // The stored program is opened once; later showings keep the text as it
    // is. Its questions come once the window stands on the screen.
    if (!session_->path().empty() && text_->LineCount() <= 1 && text_->Line(0).empty()) {
      QMetaObject::invokeMethod(
          this, [this] { OpenStoredProgram(); }, Qt::QueuedConnection);
    }
    if (mainTimer_) mainTimer_->start();
    setWindowTitle(U(session_->Caption()));
  }
  QMainWindow::showEvent(event);
}

void TFRerEvir::OpenStoredProgram() {
  const std::string path = session_->path();
  // The check is repeated because the call is queued and the text may have changed in between.
  if (path.empty() || !(text_->LineCount() <= 1 && text_->Line(0).empty())) return;
  // A stored program that fails to open is replaced by kNoProgramPath in the session.
  if (!session_->OpenNoQuestion(path)) session_->SetStoredPath(kNoProgramPath);
  setWindowTitle(U(session_->Caption()));
}

WorkbenchOptions TFRerEvir::CurrentOptions() const {
  WorkbenchOptions o;
  // A maximised window keeps the earlier stored size, so it comes back to that size when no longer
  // maximised.
  o.windowWidth = isMaximized() ? options_.windowWidth : width();
  o.windowHeight = isMaximized() ? options_.windowHeight : height();
  o.windowState = isMaximized() ? EditorWindowState::Maximized
                                : (isMinimized() ? EditorWindowState::Minimized : EditorWindowState::Normal);
  o.consoleHeight = ui_->Panel_Console->panel().height();
  o.lastProgramPath = session_->StoredPath();
  o.recentPrograms = session_->recentPrograms();
  return o;
}

bool TFRerEvir::CloseAsked() {
  // The options are written only when the session allows the close, after any unsaved work has
  // been dealt with.
  if (!session_->QueryClose()) return false;
  options_ = CurrentOptions();
  config_.Write(options_);
  return true;
}

void TFRerEvir::closeEvent(QCloseEvent* event) {
  if (!CloseAsked()) {
    event->ignore();
    return;
  }
  event->accept();
  // hiddenByClose is emitted only for an accepted close.
  Q_EMIT hiddenByClose();
}

// --------------------------------------------------------------- EditorHost

void TFRerEvir::SaveSettings(const std::string& cfgPath) {
  // Both settings calls do nothing when no callback was given.
  if (context_.saveSettings) context_.saveSettings(cfgPath);
}
void TFRerEvir::LoadSettings(const std::string& cfgPath) {
  if (context_.loadSettings) context_.loadSettings(cfgPath);
}
void TFRerEvir::ShowProgramStatus(const std::string& text) { ShowStatus(text, std::nullopt, -1); }
void TFRerEvir::CaptionChanged(const std::string& caption) { setWindowTitle(U(caption)); }

void TFRerEvir::DocumentReplaced() {
  // The user goes on in the text, not on the button that opened it.
  editor_->setFocus(Qt::OtherFocusReason);
  // Breakpoint, execution line, compile result and diagnostics all describe the old text, so they
  // are cleared.
  ClearBreakpoint();
  SetExecutionLine(-1);
  compiledOk_ = false;
  compiler_->image.compiled = 0;
  diagnostics_.clear();
  // With diagnostics_ empty, ApplyDiagnostics clears every squiggle.
  ApplyDiagnostics();
  Q_EMIT documentReplaced();
}

CalendarDate TFRerEvir::UtcToday() const {
  const QDate d = QDateTime::currentDateTimeUtc().date();
  return CalendarDate{d.year(), d.month(), d.day()};
}

// --------------------------------------------------------------- document

ProgramText& TFRerEvir::document() { return *text_; }
std::vector<std::string> TFRerEvir::SourceLines() const { return text_->AllLines(); }
bool TFRerEvir::OpenProgram(const std::string& path) { return session_->Open(path); }

void TFRerEvir::TextChanged() {
  // Any change of the text counts, typed or not, so unsaved work is never
  // dropped without the question.
  session_->SetModified(true);
  compiledOk_ = false;
  // A zero compiled flag marks the image as not matching the text.
  compiler_->image.compiled = 0;
  if (search_) search_->TextChanged();
  if (diagnosticsTimer_) {
    diagnosticsTimer_->stop();
    // Restarting the timer pushes the run back by the full delay on each change, so diagnostics
    // run once typing pauses.
    diagnosticsTimer_->start();
  }
}

void TFRerEvir::childEvent(QChildEvent* event) {
  // The windows opened over this one are watched for closing (see
  // eventFilter); the window's own parts, made with it, are not.
  if (built_ && event->added()) event->child()->installEventFilter(this);
  // Children added or removed after construction get the filter installed or removed.
  if (built_ && event->removed()) event->child()->removeEventFilter(this);
  QMainWindow::childEvent(event);
}

bool TFRerEvir::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Hide && qobject_cast<QDialog*>(watched) && isVisible()) {
    // A dialog of this window that closes while in use hands the focus back
    // here, whatever window the platform would pick.
    QWidget* active = QApplication::activeWindow();
    // A dialog hiding while this window is visible reactivates it unless another visible window is
    // already active.
    if (!active || active == watched || !active->isVisible()) activateWindow();
  }
  if (watched == editor_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The editor takes Ctrl+Space as a key of its own before the menu's
    // shortcut sees it.
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::ControlModifier) {
      ShowCompletion();
      return true;
    }
    // Escape in the text closes the find bar once no list or tip is open.
    if (key->key() == Qt::Key_Escape && search_->BarOpen() && !editor_->SendScintilla(QsciScintilla::SCI_AUTOCACTIVE) &&
        !editor_->SendScintilla(QsciScintilla::SCI_CALLTIPACTIVE)) {
      search_->CloseBar();
      return true;
    }
    // Return after a word the list already holds as it stands ends the line:
    // accepting the entry would change nothing and swallow the line break.
    // Tab and a click still take the entry.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        editor_->SendScintilla(QsciScintilla::SCI_AUTOCACTIVE) && CompletionWordTyped())
      editor_->SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
  }
  if (watched == editor_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(event);
    // Only left-button releases count. Ctrl picks the jump-to-label behaviour.
    if (me->button() == Qt::LeftButton) EditorClicked(me->modifiers() & Qt::ControlModifier);
  }
  return QMainWindow::eventFilter(watched, event);
}

void TFRerEvir::EditorClicked(bool ctrl) {
  if (ctrl) {
    // After the editor has finished its own handling of the click, which
    // would otherwise put the caret back under the pointer.
    QMetaObject::invokeMethod(
        this, [this] { GoToJumpLabel(); }, Qt::QueuedConnection);
    return;
  }
  // A click takes an error mark away, never the breakpoint the controller holds.
  if (markLook_ == MarkLook::Error) RemoveMarksOnLine(CaretLine());
  // A click in the text hides the console text when it is shown.
  if (ui_->Panel_Console->panel().textShown()) ToggleConsole();
}

void TFRerEvir::MoveCaretToLine(int line) {
  if (line < 0 || line >= editor_->lines()) return;
  int l = 0, col = 0;
  editor_->getCursorPosition(&l, &col);
  // The column is kept but clipped to the new line's length: column 12 on a 5-byte line lands at
  // 5. A line outside the text is ignored.
  const int len = int(text_->Line(line).size());
  editor_->setCursorPosition(line, std::min(col, len));
  editor_->ensureLineVisible(line);
  editor_->ensureCursorVisible();
}

int TFRerEvir::CaretLine() const { return text_->CaretLine(); }

void TFRerEvir::SetReadOnly(bool readOnly) {
  editor_->setReadOnly(readOnly);
  // The lexer changes its look along with the read-only state.
  lexer_->SetReadOnlyLook(readOnly);
}
bool TFRerEvir::IsReadOnly() const { return editor_->isReadOnly(); }

// ------------------------------------------------------------------- marks

void TFRerEvir::SetMarkLook(MarkLook look) {
  markLook_ = look;
  // The image is redefined for the shared marker number, so every shown mark changes along with
  // the background colour.
  editor_->markerDefine(MarkPixmap(look), kMarkImage);
  const Rgb back = look == MarkLook::Error               ? kErrorLineColour
                   : look == MarkLook::BreakpointWaiting ? kWaitingBreakpointLineColour
                                                         : kBreakpointLineColour;
  editor_->setMarkerBackgroundColor(Q(back), kMarkBack);
}

int TFRerEvir::BreakpointLine() const {
  if (breakpointLine_ < 0) return -1;
  // The marker's current line is used when it still exists, since it moves with edits. A deleted
  // marker gives -1 and falls back to the line stored when the breakpoint was set.
  if (breakpointHandle_ >= 0)
    if (const int line = editor_->markerLine(breakpointHandle_); line >= 0) return line;
  return breakpointLine_;
}

bool TFRerEvir::LineMakesInstruction(int line) {
  if (line < 0 || line >= editor_->lines()) return false;
  // The last compile's map while it still describes the text; else a check
  // of the text as it stands.
  if (!compiledOk_) RunDiagnostics();
  const std::vector<int>& records = (compiledOk_ ? compiler_->lineMap : diagnosticsRunner_->lineMap()).lineToRecord;
  // A line counts when its entry maps to a record index of 0 or more. Lines past the map's end
  // never count.
  return std::size_t(line) < records.size() && records[std::size_t(line)] >= 0;
}

bool TFRerEvir::SetBreakpointAt(int line) {
  if (!LineMakesInstruction(line)) return false;
  // Only one breakpoint exists. Setting it removes every other mark, error marks included.
  RemoveAllMarks();
  SetMarkLook(MarkLook::Breakpoint);
  AddMark(line);
  breakpointLine_ = line;
  // AddMark has just pushed the line's handle, so back() is this breakpoint's marker.
  breakpointHandle_ = markHandles_.empty() ? -1 : markHandles_.back();
  return true;
}

void TFRerEvir::ClearBreakpoint() {
  breakpointLine_ = -1;
  breakpointHandle_ = -1;
  RemoveAllMarks();
}

void TFRerEvir::ShowBreakpointArmed(bool armed) {
  // Error marks keep their look; a breakpoint shows whether it is armed.
  if (markLook_ == MarkLook::Error) return;
  const MarkLook look = armed ? MarkLook::Breakpoint : MarkLook::BreakpointWaiting;
  if (look != markLook_) SetMarkLook(look);
}

void TFRerEvir::AddMark(int line) {
  if (line < 0 || line >= editor_->lines()) return;
  // Only the image marker's handle is kept. The background marker is deleted by line or by number
  // instead.
  markHandles_.push_back(editor_->markerAdd(line, kMarkImage));
  editor_->markerAdd(line, kMarkBack);
}

void TFRerEvir::RemoveMarksOnLine(int line) {
  std::vector<int> kept;
  for (int h : markHandles_)
    if (editor_->markerLine(h) != line) kept.push_back(h);
  markHandles_ = std::move(kept);
  editor_->markerDelete(line, kMarkImage);
  editor_->markerDelete(line, kMarkBack);
}

void TFRerEvir::RemoveAllMarks() {
  markHandles_.clear();
  editor_->markerDeleteAll(kMarkImage);
  editor_->markerDeleteAll(kMarkBack);
}

int TFRerEvir::MarkCount() const { return int(markHandles_.size()); }

std::optional<int> TFRerEvir::MarkLine(int k) const {
  if (k < 0 || k >= MarkCount()) return std::nullopt;
  // A deleted marker gives -1 and becomes nullopt.
  const int line = editor_->markerLine(markHandles_[std::size_t(k)]);
  if (line < 0) return std::nullopt;
  return line;
}

std::vector<int> TFRerEvir::MarkedLines() const {
  std::vector<int> lines;
  for (int k = 0; k < MarkCount(); ++k)
    if (auto l = MarkLine(k)) lines.push_back(*l);
  return lines;
}

void TFRerEvir::SetExecutionLine(int line) {
  // Only one execution line exists. Any value outside the text, such as -1, just clears it.
  editor_->markerDeleteAll(kExecBack);
  editor_->markerDeleteAll(kExecArrow);
  executionHandle_ = -1;
  if (line < 0 || line >= editor_->lines()) return;
  executionHandle_ = editor_->markerAdd(line, kExecBack);
  editor_->markerAdd(line, kExecArrow);
}

// Read from the marker handle, so the line follows edits made since it was set.
int TFRerEvir::ExecutionLine() const { return executionHandle_ < 0 ? -1 : editor_->markerLine(executionHandle_); }

// ----------------------------------------------------------------- compile

const ProgramImage& TFRerEvir::image() const { return compiler_->image; }
const RecordLineMap& TFRerEvir::lineMap() const { return compiler_->lineMap; }

std::vector<std::string> TFRerEvir::CompiledVariables() const {
  std::vector<std::string> names;
  // Compiler names are CP1250 and are converted to UTF-8 for display.
  for (const std::string& v : compiler_->ctx.variables.names()) names.push_back(Cp1250ToUtf8(v));
  return names;
}

EditorCompileLimits TFRerEvir::CurrentLimits() const {
  // An override comes first, then the context callback, and default limits are the last resort.
  if (limitsOverride_) return *limitsOverride_;
  if (context_.compileLimits) return context_.compileLimits();
  return EditorCompileLimits{};
}

namespace {
CompileLimits ToCompileLimits(const EditorCompileLimits& l) {
  return CompileLimits{l.instructions, l.variables, l.inputs, l.outputs};
}
}  // namespace

EditorCompileResult TFRerEvir::RunCompile(bool verbose) {
  const std::vector<std::string> utf8 = text_->AllLines();
  std::vector<std::string> lines;
  lines.reserve(utf8.size());
  // The compiler works on CP1250 text, so each UTF-8 line is converted first.
  for (const std::string& l : utf8) lines.push_back(Utf8ToCp1250(l));
  CompileOptions options;
  options.verbose = verbose;
  options.limits = ToCompileLimits(CurrentLimits());
  options.retentive = context_.retentive;
  options.language = CurrentLanguage();
  options.refreshPositionBlock = refreshPositions_;
  options.isPositionName = isPositionName_;
  options.writeCompiledFile = CompiledFileBeside(session_->path());
  // The breakpoint is marked below, the first line included; its mark may
  // have moved with the text since it was set.
  breakpointLine_ = BreakpointLine();
  breakpointHandle_ = -1;
  options.breakpointLine = -1;
  sink_->SetQuiet(!verbose);
  const CompileOutcome outcome = CompileProgram(*compiler_, lines, options, *sink_);
  compiledOk_ = outcome.ok;
  if (outcome.ok && breakpointLine_ >= 0) {
    // A line that no longer makes an instruction loses its breakpoint rather
    // than showing one nothing can stop at.
    const std::vector<int>& records = compiler_->lineMap.lineToRecord;
    if (std::size_t(breakpointLine_) < records.size() && records[std::size_t(breakpointLine_)] >= 0) {
      sink_->MarkBreakpointLine(breakpointLine_);
      // The marker is new, so its handle is taken from the mark just added.
      breakpointHandle_ = markHandles_.empty() ? -1 : markHandles_.back();
    } else {
      breakpointLine_ = -1;
    }
  }
  // The completion words come from this compile's variables and labels, converted to UTF-8.
  knownVariables_.clear();
  for (const std::string& v : compiler_->ctx.variables.names()) knownVariables_.push_back(Cp1250ToUtf8(v));
  knownLabels_.clear();
  for (int i = 0; i < compiler_->ctx.labels.count(); ++i)
    knownLabels_.push_back(Cp1250ToUtf8(compiler_->ctx.labels.entry(i).name));
  // The checksum callback is called only for a successful compile.
  if (outcome.ok && context_.programChecksum) context_.programChecksum(outcome.checksum);
  return EditorCompileResult{outcome.ok, outcome.checksum, outcome.fileWritten};
}

EditorCompileResult TFRerEvir::Compile() {
  // The console is cleared first only when its option asks for it.
  if (ui_->Panel_Console->ClearsBeforeCompile()) ConsoleClear();
  // Saving may ask for a file; the compile goes on without one.
  session_->Save();
  const QLocale locale = QLocale::system();
  ConsoleAppend(CompileSeparatorLine());
  ConsoleAppend(CompileStartLine(S(locale.toString(QDate::currentDate(), QLocale::ShortFormat)),
                                 S(locale.toString(QTime::currentTime(), QLocale::LongFormat))));
  const EditorCompileResult outcome = RunCompile(true);
  // The console scrolls to its end and the hints page is refreshed, so the variable list matches
  // the new compile.
  ui_->Panel_Console->ShowEnd();
  ShowHintsPage(ui_->Panel_Commands->currentPage());
  Q_EMIT compiled(outcome.ok);
  return outcome;
}

// Unlike Compile this does not save, write the header lines or emit compiled, and ConsoleSink
// drops warning lines.
EditorCompileResult TFRerEvir::CompileQuiet() { return RunCompile(false); }

// ----------------------------------------------------------------- console

void TFRerEvir::ConsoleClear() { ui_->Panel_Console->Clear(); }
void TFRerEvir::ConsoleAppend(const std::string& text, std::optional<Rgb> background) {
  ui_->Panel_Console->Append(text, background);
}
const std::vector<ConsoleEntry>& TFRerEvir::ConsoleEntries() const { return ui_->Panel_Console->Entries(); }
ConsolePanel& TFRerEvir::consolePanel() { return ui_->Panel_Console->panel(); }
void TFRerEvir::ToggleConsole() { ui_->Panel_Console->Toggle(); }

void TFRerEvir::NextError() {
  // NextMarkedLine picks from the lines the marks stand on now. Nothing moves when it finds none.
  if (auto line = NextMarkedLine(MarkedLines(), CaretLine())) MoveCaretToLine(*line);
}

void TFRerEvir::GoToLine() {
  bool ok = false;
  // The dialog counts from 1 and is bounded by the line count. The result is converted back to a
  // zero-based line.
  const int line = QInputDialog::getInt(this, tr("Przejdź do linii"), tr("Numer linii:"), CaretLine() + 1, 1,
                                        editor_->lines(), 1, &ok);
  if (ok) MoveCaretToLine(line - 1);
}

void TFRerEvir::PreviousError() {
  if (auto line = PreviousMarkedLine(MarkedLines(), CaretLine())) MoveCaretToLine(*line);
}

// ------------------------------------------------------------ status, timer

void TFRerEvir::ShowStatus(const std::string& text, std::optional<Rgb> colour, int ticks) {
  status_.Show(text, colour, ticks);
  // The status field is repainted at once instead of waiting for the next tick.
  Paint(ui_->Edit_StatusBarText, status_.view().background);
}

void TFRerEvir::MainTimerTick() {
  // Each tick advances the status text's timing, then redraws the text and the link field.
  status_.Tick();
  ui_->Edit_StatusBarText->setText(U(status_.view().text));
  Paint(ui_->Edit_StatusBarText, status_.view().background);
  // Without a linkConnected callback the link counts as not connected.
  const LinkFieldView link = LinkField(context_.linkConnected && context_.linkConnected());
  ui_->Edit_StatusBarCom->setText(QString::fromLatin1(link.text));
  Paint(ui_->Edit_StatusBarCom, link.background);
  if (tickHook_) tickHook_();
}

// ---------------------------------------------------------- search, replace

std::string TFRerEvir::SearchSeed() const { return search_->Seed(); }
void TFRerEvir::OpenFindBar() { search_->OpenBar(); }
bool TFRerEvir::Find(const FindRequest& request) { return search_->Find(request); }
int TFRerEvir::Replace(const ReplaceRequest& request) { return search_->Replace(request); }
void TFRerEvir::RepeatSearch() { search_->Repeat(); }

// ------------------------------------------------------------- line tools

void TFRerEvir::LineCut() { lineTools_.Cut(*text_); }
void TFRerEvir::LineCopy() { lineTools_.Copy(*text_); }
void TFRerEvir::LinePaste() { lineTools_.Paste(*text_); }

void TFRerEvir::ShowContextMenu(const QPoint& pos) {
  PrepareContextMenu();
  contextMenu_->popup(editor_->mapToGlobal(pos));
}

void TFRerEvir::PrepareContextMenu() {
  // The menu is rebuilt at each popup, so the extension hook can add entries that fit the current
  // text.
  contextMenu_->clear();
  contextMenu_->addAction(ui_->LineCUT);
  contextMenu_->addAction(ui_->LineCOPY);
  contextMenu_->addAction(ui_->LinePASTE);
  contextMenu_->addSeparator();
  // The snippet entries and command dialogs, when their windows exist.
  if (extendMenu_) {
    extendMenu_(*contextMenu_, *text_);
    contextMenu_->addSeparator();
  }
  contextMenu_->addAction(run_.breakpointSet);
  contextMenu_->addAction(run_.breakpointReset);
}

// ------------------------------------------------------------ diagnostics

bool TFRerEvir::DiagnosticsPending() const { return diagnosticsTimer_ && diagnosticsTimer_->isActive(); }

void TFRerEvir::RunDiagnostics() {
  // Stopping the timer keeps a pending delayed run from repeating this one.
  if (diagnosticsTimer_) diagnosticsTimer_->stop();
  // The compiler reads the editor's own buffer: no copy of the text is made.
  const long length = editor_->SendScintilla(QsciScintilla::SCI_GETLENGTH);
  // SCI_GETCHARACTERPOINTER exposes the buffer as one contiguous block. A null pointer is read as
  // empty text.
  const auto* chars = reinterpret_cast<const char*>(editor_->SendScintilla(QsciScintilla::SCI_GETCHARACTERPOINTER));
  DiagnosticsResult result =
      diagnosticsRunner_->RunText(std::string_view(chars ? chars : "", chars ? std::size_t(length) : 0),
                                  ToCompileLimits(CurrentLimits()), isPositionName_);
  // The results replace the squiggles' data and both completion word lists.
  diagnostics_ = std::move(result.errors);
  knownVariables_ = std::move(result.variables);
  knownLabels_ = std::move(result.labels);
  ApplyDiagnostics();
}

void TFRerEvir::ApplyDiagnostics() {
  const long length = editor_->SendScintilla(QsciScintilla::SCI_GETLENGTH);
  editor_->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, kDiagnosticIndicator);
  // Every squiggle is cleared first, so fixed lines lose theirs.
  editor_->SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0L, length);
  for (const Diagnostic& d : diagnostics_) {
    if (d.line < 0 || d.line >= editor_->lines()) continue;
    long from = editor_->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, d.line);
    const long to = editor_->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, d.line);
    const long indent = editor_->SendScintilla(QsciScintilla::SCI_GETLINEINDENTPOSITION, d.line);
    // The squiggle starts at the first non-blank character: a line at 10..19 indented to 13 gets
    // 13..19.
    if (indent < to) from = indent;
    // An empty line still shows a mark one character wide at its end.
    editor_->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, from, std::max(1L, to - from));
  }
}

std::string TFRerEvir::DiagnosticAt(int line) const {
  std::string text;
  for (const Diagnostic& d : diagnostics_) {
    if (d.line != line) continue;
    // Several problems on one line appear as one tooltip, one message per line.
    if (!text.empty()) text += '\n';
    text += d.message;
  }
  return text;
}

void TFRerEvir::DwellStart(int position, int x, int y) {
  // A negative position means the pointer is not over text.
  if (position < 0) return;
  const int line = int(editor_->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, position));
  const std::string text = DiagnosticAt(line);
  if (!text.empty()) QToolTip::showText(editor_->viewport()->mapToGlobal(QPoint(x, y)), U(text), editor_);
}

std::string TFRerEvir::WordBeforeCaret() const {
  int line = 0, col = 0;
  editor_->getCursorPosition(&line, &col);
  const std::string text = text_->Line(line).substr(0, std::size_t(col));
  std::size_t b = text.size();
  while (b > 0 && (std::isalnum(static_cast<unsigned char>(text[b - 1])) || text[b - 1] == '_')) --b;
  return text.substr(b);
}

std::vector<std::string> TFRerEvir::CompletionAtCaret() const {
  const std::string prefix = WordBeforeCaret();
  // Prefixes shorter than two characters open no list.
  if (prefix.size() < 2) return {};
  return CompletionWords(prefix, knownVariables_, knownLabels_);
}

bool TFRerEvir::CompletionWordTyped() const {
  const std::string word = WordBeforeCaret();
  // True when the word before the caret appears unchanged in the list last shown; eventFilter then
  // lets Return break the line.
  return std::find(completionShown_.begin(), completionShown_.end(), word) != completionShown_.end();
}

void TFRerEvir::CharAdded(int ch) {
  if (editor_->isReadOnly()) return;
  if (ch == ' ' || ch == '(') {
    int line = 0, col = 0;
    editor_->getCursorPosition(&line, &col);
    // col - 1 leaves out the space or '(' just typed: in "MOVEPTP(" with the caret at 8, the word
    // is "MOVEPTP".
    const std::string before = text_->Line(line).substr(0, std::size_t(std::max(0, col - 1)));
    std::size_t b = before.size();
    while (b > 0 && (std::isalnum(static_cast<unsigned char>(before[b - 1])) || before[b - 1] == '_')) --b;
    const std::string tip = CallTipLine(before.substr(b));
    if (!tip.empty()) {
      const long pos = editor_->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
      editor_->SendScintilla(QsciScintilla::SCI_CALLTIPSHOW, static_cast<unsigned long>(pos), tip.c_str());
    }
    return;
  }
  // Only letters, digits and '_' open the completion list; any other character does nothing.
  if (!(std::isalnum(ch) || ch == '_')) return;
  ShowCompletion();
}

void TFRerEvir::ShowCompletion() {
  if (editor_->isReadOnly()) return;
  std::vector<std::string> words = CompletionAtCaret();
  if (words.empty()) return;
  std::string list;
  for (const std::string& w : words) {
    if (!list.empty()) list += ' ';
    list += w;
  }
  // The prefix length tells Scintilla how many typed characters an accepted entry replaces.
  editor_->SendScintilla(QsciScintilla::SCI_AUTOCSHOW, static_cast<unsigned long>(WordBeforeCaret().size()),
                         list.c_str());
  // The shown words are kept for the Return check in CompletionWordTyped.
  completionShown_ = std::move(words);
}

bool TFRerEvir::GoToJumpLabel() {
  // Nothing moves when FindJumpTarget finds no target from the caret line.
  const auto target = FindJumpTarget(text_->AllLines(), CaretLine());
  if (!target) return false;
  MoveCaretToLine(*target);
  return true;
}

// ------------------------------------------------------------ hints panel

void TFRerEvir::ToggleHintsPanel() {
  slider_.Toggle();
  // The timer drives the slide until SliderTick reports that it is finished.
  if (sliderTimer_) sliderTimer_->start();
}

void TFRerEvir::SliderTick() {
  const bool more = slider_.Tick();
  ui_->Panel_Commands->SetSlideWidth(slider_.width());
  // The button's arrow follows the image name the slider reports.
  ui_->Btn_PanelCommandsHide->setArrowType(std::string_view(slider_.image()) == "IMG_SLIDE_LEFT" ? Qt::LeftArrow
                                                                                                 : Qt::RightArrow);
  if (!more && sliderTimer_) sliderTimer_->stop();
}

void TFRerEvir::ShowHintsPage(int index) {
  HintsPanel& hints = *ui_->Panel_Commands;
  hints.ClearHelp();
  if (index == HintsPanel::kVariablesPage) {
    hints.ShowVariables(CompiledVariables());
  } else if (index == HintsPanel::kRegistersPage) {
    // Help replaces the watch only when there is no programStopped_ callback or it reports the
    // program stopped.
    if (!programStopped_ || programStopped_()) hints.ShowHelpInsteadOfWatch();
  } else if (index == HintsPanel::kLabelsPage) {
    std::vector<std::string> lines;
    for (const std::string& l : text_->AllLines()) lines.push_back(Utf8ToCp1250(l));
    // A fresh context is used for the label pass, so the compiler's own state stays as the last
    // compile left it.
    CompilerContext ctx;
    LabelPrepass(ctx, lines);
    std::vector<std::string> labels;
    for (int i = 0; i < ctx.labels.count(); ++i) labels.push_back(Cp1250ToUtf8(ctx.labels.entry(i).name));
    hints.ShowLabels(labels);
  }
}

void TFRerEvir::SelectCommandHelp(const QString& item) { ui_->Panel_Commands->ShowCommandHelp(item); }
void TFRerEvir::SelectRegisterHelp(const QString& item) { ui_->Panel_Commands->ShowRegisterHelp(item); }

void TFRerEvir::GoToLabel(const QString& name) {
  const std::string wanted = Utf8ToCp1250(S(name));
  std::vector<std::string> lines;
  for (const std::string& l : text_->AllLines()) lines.push_back(Utf8ToCp1250(l));
  CompilerContext ctx;
  LabelPrepass(ctx, lines);
  for (int i = 0; i < ctx.labels.count(); ++i) {
    const LabelEntry& e = ctx.labels.entry(i);
    // Every label entry with the wanted name is handled; with duplicates the caret ends at the
    // last one.
    if (e.name != wanted) continue;
    // The line of the label's first command, from the last compile while it
    // still describes the text; else the label line itself.
    std::optional<int> line;
    // The record index is checked against the compiled instruction count before the line map is
    // read.
    if (compiledOk_ && e.recordIndex >= 0 && e.recordIndex < compiler_->image.instructionCount)
      line = compiler_->lineMap.recordToLine[std::size_t(e.recordIndex)];
    if (!line) {
      for (std::size_t l = 0; l < lines.size(); ++l)
        if (TrimBlanks(lines[l]) == wanted + ":") line = int(l);
    }
    if (line) MoveCaretToLine(*line);
  }
}

void TFRerEvir::RebuildRecentMenu() {
  ui_->Menu_RecentPrograms->clear();
  for (const std::string& path : session_->recentPrograms()) {
    QAction* a = ui_->Menu_RecentPrograms->addAction(U(path));
    // The path is captured by value, so each entry opens its own path even after the menu is
    // rebuilt.
    connect(a, &QAction::triggered, this, [this, path] { session_->Open(path); });
  }
  ui_->Menu_RecentPrograms->setEnabled(!session_->recentPrograms().empty());
}

}  // namespace ktr
