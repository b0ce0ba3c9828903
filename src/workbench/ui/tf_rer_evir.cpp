#include "workbench/ui/tf_rer_evir.h"

#include "workbench/ui/qsci.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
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

#include "compiler/blocks.h"
#include "compiler/command_help.h"
#include "compiler/vocabulary.h"
#include "util/cp1250.h"
#include "workbench/editor_texts.h"
#include "workbench/program_file.h"
#include "workbench/ui/editor_find_dialog.h"
#include "workbench/ui/qsci_program_text.h"
#include "workbench/ui/zml_lexer.h"
#include "workbench/zml_assist.h"
#include "compiler/compile_run.h"

namespace ktr {

namespace {

// Marker numbers: the breakpoint-style mark is a gutter image plus a line
// background; the execution line has its own background and an arrow.
constexpr int kMarkImage = 8;
constexpr int kMarkBack = 9;
constexpr int kExecBack = 10;
constexpr int kExecArrow = 11;
constexpr int kDiagnosticIndicator = 8;
constexpr int kMarginNumbers = 0;
constexpr int kMarginMarks = 1;
constexpr int kMarginFold = 2;

const Rgb kErrorLineColour{0xFF, 0x6F, 0x6F};
const Rgb kBreakpointLineColour{0xA6, 0xCA, 0xF0};
const Rgb kExecutionLineColour{0xDA, 0xDB, 0xC8};
const Rgb kFailureLineColour{253, 124, 102};
const Rgb kSuccessLineColour{165, 255, 0};

QColor Q(Rgb c) { return QColor(c.r, c.g, c.b); }
QString U(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// "ID_error": a red disc with a white cross; "ID_pause": a blue disc with two bars.
QPixmap MarkPixmap(bool error) {
  QPixmap pm(14, 14);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(error ? QColor(220, 30, 30) : QColor(40, 90, 200));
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
  const QByteArray separators = "()[]{}<>;.,#@&*!^:-+=/\\~%|'\"`";
  QByteArray chars;
  for (int c = 0x21; c < 0x7F; ++c)
    if (!separators.contains(char(c))) chars.append(char(c));
  for (int c = 0x80; c < 0x100; ++c) chars.append(char(c));
  return chars;
}

void Paint(QWidget* w, std::optional<Rgb> colour) {
  QPalette pal = w->palette();
  const QColor c = colour ? Q(*colour) : QApplication::palette().color(QPalette::Button);
  pal.setColor(QPalette::Base, c);
  pal.setColor(QPalette::Window, c);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

class QtEditorDialogs : public EditorDialogs {
 public:
  explicit QtEditorDialogs(QWidget* owner) : owner_(owner) {}
  bool AskYesNo(const std::string& text, const std::string& caption) override {
    return QMessageBox::information(owner_, U(caption), U(text), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  }
  bool AskOkCancel(const std::string& text, const std::string& caption) override {
    return QMessageBox::information(owner_, U(caption), U(text), QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
  }
  void Warn(const std::string& text, const std::string& caption) override {
    QMessageBox::warning(owner_, U(caption), U(text));
  }
  void Inform(const std::string& text, const std::string& caption) override {
    QMessageBox::information(owner_, U(caption), U(text));
  }
  void ShowError(const std::string& text) override {
    QMessageBox::critical(owner_, QApplication::applicationDisplayName(), U(text));
  }
  std::optional<std::string> ChooseOpenPath(const std::string& folder) override {
    QFileDialog dlg(owner_, TFRerEvir::tr("Otwórz plik programu"), U(folder), TFRerEvir::tr("Program ruchu (VOZ) (*.prg)"));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(QStringLiteral("prg"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return S(dlg.selectedFiles().front());
  }
  std::optional<std::string> ChooseSavePath(const std::string& folder) override {
    QFileDialog dlg(owner_, TFRerEvir::tr("Zapisz program"), U(folder), TFRerEvir::tr("Program ruchu (VOZ) (*.prg)"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("prg"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return S(dlg.selectedFiles().front());
  }
  void Beep() override { QApplication::beep(); }

 private:
  QWidget* owner_;
};

}  // namespace

class TFRerEvir::ConsoleSink : public CompileSink {
 public:
  explicit ConsoleSink(TFRerEvir& w) : w_(w) {}
  void ConsoleLine(std::string_view utf8, ConsoleStyle style) override {
    std::optional<Rgb> bg;
    if (style == ConsoleStyle::Error) bg = kErrorLineColour;
    if (style == ConsoleStyle::Failure) bg = kFailureLineColour;
    if (style == ConsoleStyle::Success) bg = kSuccessLineColour;
    w_.ConsoleAppend(std::string(utf8), bg);
  }
  void ClearMarks() override {
    w_.RemoveAllMarks();
    w_.SetMarkLook(MarkLook::Error);
  }
  void MarkErrorLine(int line) override { w_.AddMark(line); }
  void MarkBreakpointLine(int line) override {
    w_.SetMarkLook(MarkLook::Breakpoint);
    w_.AddMark(line);
  }

 private:
  TFRerEvir& w_;
};

TFRerEvir::TFRerEvir(RerEvirContext context)
    : QMainWindow(context.parent, Qt::Window),
      context_(std::move(context)),
      config_(context_.workbenchConfigPath),
      compiler_(std::make_unique<CompilerState>()),
      sink_(std::make_unique<ConsoleSink>(*this)),
      diagnosticsRunner_(std::make_unique<DiagnosticsRunner>()) {
  setObjectName(QStringLiteral("TFRerEvir"));
  qtDialogs_ = std::make_unique<QtEditorDialogs>(this);
  dialogs_ = qtDialogs_.get();

  BuildEditor();
  text_ = std::make_unique<QsciProgramText>(*editor_);
  session_ = std::make_unique<EditorSession>(*text_, static_cast<EditorHost&>(*this));
  BuildLayout();
  BuildMenus();

  // Window creation: the stored options, then the defaults of the panels.
  options_ = config_.Read();
  session_->SetStoredPath(options_.lastProgramPath);
  session_->SetRecentPrograms(options_.recentPrograms);
  consolePanel_ = ConsolePanel(options_.consoleHeight);
  setMinimumSize(kMinWidth, kMinHeight);
  resize(std::max(options_.windowWidth, kMinWidth), std::max(options_.windowHeight, kMinHeight));
  if (options_.windowState == EditorWindowState::Maximized) setWindowState(Qt::WindowMaximized);
  ApplyConsoleLayout();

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
}

TFRerEvir::~TFRerEvir() {
  if (mainTimer_) mainTimer_->stop();
  if (sliderTimer_) sliderTimer_->stop();
  if (diagnosticsTimer_) diagnosticsTimer_->stop();
}

void TFRerEvir::SetDialogs(EditorDialogs* dialogs) { dialogs_ = dialogs ? dialogs : qtDialogs_.get(); }
EditorDialogs& TFRerEvir::dialogs() { return *dialogs_; }

// ---------------------------------------------------------------- building

void TFRerEvir::BuildEditor() {
  editor_ = new QsciScintilla;
  editor_->setObjectName(QStringLiteral("LMDEditView1"));
  editor_->setUtf8(true);
  editor_->setEolMode(QsciScintilla::EolUnix);
  lexer_ = new ZmlLexer(editor_);
  editor_->setLexer(lexer_);
  editor_->setTabWidth(4);
  editor_->setIndentationWidth(3);
  editor_->setIndentationsUseTabs(false);
  editor_->setAutoIndent(true);
  editor_->setFont(lexer_->baseFont());
  editor_->SendScintilla(QsciScintilla::SCI_SETWORDCHARS, 0UL, WordCharacters().constData());

  editor_->setMarginType(kMarginNumbers, QsciScintilla::NumberMargin);
  editor_->setMarginLineNumbers(kMarginNumbers, true);
  editor_->setMarginsFont(lexer_->baseFont());
  editor_->setMarginWidth(kMarginNumbers, QStringLiteral("00000"));
  editor_->setMarginType(kMarginMarks, QsciScintilla::SymbolMargin);
  editor_->setMarginWidth(kMarginMarks, 16);
  editor_->setMarginMarkerMask(kMarginMarks, (1 << kMarkImage) | (1 << kExecArrow));
  editor_->setMarginSensitivity(kMarginMarks, true);
  editor_->setFolding(QsciScintilla::BoxedTreeFoldStyle, kMarginFold);
  editor_->setMarginWidth(kMarginFold, 12);

  editor_->markerDefine(MarkPixmap(true), kMarkImage);
  editor_->markerDefine(QsciScintilla::Background, kMarkBack);
  editor_->setMarkerBackgroundColor(Q(kErrorLineColour), kMarkBack);
  editor_->markerDefine(QsciScintilla::Background, kExecBack);
  editor_->setMarkerBackgroundColor(Q(kExecutionLineColour), kExecBack);
  editor_->markerDefine(QsciScintilla::RightArrow, kExecArrow);
  editor_->setMarkerBackgroundColor(QColor(0, 128, 0), kExecArrow);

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
  editor_->viewport()->installEventFilter(this);
  editor_->installEventFilter(this);
}

void TFRerEvir::BuildLayout() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("centralwidget"));
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(4, 2, 4, 2);
  outer->setSpacing(3);

  // Top bar: "Projekt" and "Testowanie programu".
  auto* top = new QHBoxLayout;
  top->setSpacing(6);
  projectGroup_ = new QGroupBox(central);
  projectGroup_->setObjectName(QStringLiteral("GroupBox_Project"));
  auto* pl = new QHBoxLayout(projectGroup_);
  pl->setContentsMargins(4, 2, 4, 2);
  auto makeButton = [&](QWidget* parent, const char* name) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
  };
  openButton_ = makeButton(projectGroup_, "Btn_ProgramOpen");
  saveButton_ = makeButton(projectGroup_, "Btn_Save");
  saveAsButton_ = makeButton(projectGroup_, "Btn_ProgramSaveAs");
  compileButton_ = makeButton(projectGroup_, "Btn_Compile");
  run_.upload = makeButton(projectGroup_, "Bt_UploadProgram");
  run_.upload->setEnabled(false);
  for (QPushButton* b : {openButton_, saveButton_, saveAsButton_, compileButton_, run_.upload}) pl->addWidget(b);
  top->addWidget(projectGroup_);

  testGroup_ = new QGroupBox(central);
  testGroup_->setObjectName(QStringLiteral("GroupBox_ProgramTest"));
  auto* tl = new QHBoxLayout(testGroup_);
  tl->setContentsMargins(4, 2, 4, 2);
  run_.start = makeButton(testGroup_, "Btn_Prog_Start");
  run_.stop = makeButton(testGroup_, "Btn_Prog_Stop");
  run_.pause = makeButton(testGroup_, "Btn_Prog_Pause");
  run_.stepBack = makeButton(testGroup_, "ProgStepBack");
  run_.stepForward = makeButton(testGroup_, "ProgStepFoward");
  for (QPushButton* b : {run_.start, run_.stop, run_.pause, run_.stepBack, run_.stepForward}) {
    b->setEnabled(false);
    b->setMaximumWidth(b == run_.stepBack || b == run_.stepForward ? 32 : 56);
    tl->addWidget(b);
  }
  run_.programStatus = new QLabel(testGroup_);
  run_.programStatus->setObjectName(QStringLiteral("Disp_ProgramStatus"));
  run_.programStatus->setMinimumWidth(150);
  run_.programStatus->setAlignment(Qt::AlignCenter);
  run_.programStatus->setFrameShape(QFrame::Panel);
  run_.programStatus->setFrameShadow(QFrame::Sunken);
  Paint(run_.programStatus, colors::kLightGrey);
  tl->addWidget(run_.programStatus);
  progCntLabel_ = new QLabel(testGroup_);
  tl->addWidget(progCntLabel_);
  run_.programCounter = new QLineEdit(testGroup_);
  run_.programCounter->setObjectName(QStringLiteral("Edit_ProgCnt"));
  run_.programCounter->setReadOnly(true);
  run_.programCounter->setMaximumWidth(60);
  tl->addWidget(run_.programCounter);
  run_.stopTimersWhilePause = new QCheckBox(testGroup_);
  run_.stopTimersWhilePause->setObjectName(QStringLiteral("CB_StopTimersWhilePause"));
  run_.stopTimersWhilePause->setVisible(false);
  tl->addWidget(run_.stopTimersWhilePause);
  top->addWidget(testGroup_);
  top->addStretch(1);
  outer->addLayout(top);

  // Hints panel on the left, the editor beside it; the console below both.
  auto* upper = new QWidget(central);
  auto* ul = new QHBoxLayout(upper);
  ul->setContentsMargins(0, 0, 0, 0);
  ul->setSpacing(0);
  panelCommands_ = new QWidget(upper);
  panelCommands_->setObjectName(QStringLiteral("Panel_Commands"));
  panelCommands_->setFixedWidth(HintsSlider::kExpandedWidth);
  auto* hl = new QVBoxLayout(panelCommands_);
  hl->setContentsMargins(0, 0, 2, 0);
  hl->setSpacing(2);
  auto* header = new QHBoxLayout;
  hintsHeader_ = new QLabel(panelCommands_);
  QFont bold = hintsHeader_->font();
  bold.setBold(true);
  hintsHeader_->setFont(bold);
  helpButton_ = makeButton(panelCommands_, "BitBtn1");
  header->addWidget(hintsHeader_, 1);
  header->addWidget(helpButton_);
  hl->addLayout(header);
  hintsPages_ = new QTabWidget(panelCommands_);
  hintsPages_->setObjectName(QStringLiteral("PageControl_Help"));
  const char* listNames[4] = {"ListBox_Cmd", "ListBox_Regs", "ListBox_Var", "ListBox_Labels"};
  QListWidget** lists[4] = {&listCmd_, &listRegs_, &listVar_, &listLabels_};
  for (int i = 0; i < 4; ++i) {
    auto* page = new QWidget(hintsPages_);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(2, 2, 2, 2);
    pageLabels_[i] = new QLabel(page);
    pageLabels_[i]->setWordWrap(true);
    l->addWidget(pageLabels_[i]);
    *lists[i] = new QListWidget(page);
    (*lists[i])->setObjectName(QString::fromLatin1(listNames[i]));
    l->addWidget(*lists[i]);
    hintsPages_->addTab(page, QString());
  }
  run_.registers = listRegs_;
  run_.variables = listVar_;
  hl->addWidget(hintsPages_, 3);
  cmdInfo_ = new QPlainTextEdit(panelCommands_);
  cmdInfo_->setObjectName(QStringLiteral("Memo_CmdInfo"));
  cmdInfo_->setReadOnly(true);
  QFont arial(QStringLiteral("Arial"));
  arial.setStyleHint(QFont::SansSerif);
  arial.setPointSize(9);
  cmdInfo_->setFont(arial);
  hl->addWidget(cmdInfo_, 2);
  run_.watchPanel = new QGroupBox(panelCommands_);
  run_.watchPanel->setObjectName(QStringLiteral("GroupBox_DebugVal"));
  auto* wl = new QVBoxLayout(run_.watchPanel);
  wl->setContentsMargins(2, 2, 2, 2);
  auto* wh = new QHBoxLayout;
  watchLabel_ = new QLabel(run_.watchPanel);
  wh->addWidget(watchLabel_, 1);
  run_.watchDecimals = new QSpinBox(run_.watchPanel);
  run_.watchDecimals->setObjectName(QStringLiteral("UpDown_DebugDecp"));
  run_.watchDecimals->setRange(0, 4);
  run_.watchDecimals->setValue(3);
  wh->addWidget(run_.watchDecimals);
  wl->addLayout(wh);
  run_.watchGrid = new QTableWidget(1, 2, run_.watchPanel);
  run_.watchGrid->setObjectName(QStringLiteral("GridUserDebug"));
  run_.watchGrid->setColumnWidth(0, 150);
  run_.watchGrid->setColumnWidth(1, 90);
  run_.watchGrid->verticalHeader()->setVisible(false);
  wl->addWidget(run_.watchGrid);
  run_.watchPanel->setVisible(false);
  hl->addWidget(run_.watchPanel, 2);
  ul->addWidget(panelCommands_);

  slideButton_ = new QToolButton(upper);
  slideButton_->setObjectName(QStringLiteral("Btn_PanelCommandsHide"));
  slideButton_->setFixedWidth(25);
  slideButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  slideButton_->setArrowType(Qt::LeftArrow);
  ul->addWidget(slideButton_);
  ul->addWidget(editor_, 1);

  consolePanelWidget_ = new QWidget(central);
  consolePanelWidget_->setObjectName(QStringLiteral("Panel_Console"));
  auto* cl = new QVBoxLayout(consolePanelWidget_);
  cl->setContentsMargins(0, 2, 0, 0);
  cl->setSpacing(2);
  auto* crow = new QHBoxLayout;
  consoleLabel_ = new QLabel(consolePanelWidget_);
  prevError_ = makeButton(consolePanelWidget_, "Btn_PrevError");
  nextError_ = makeButton(consolePanelWidget_, "Btn_NextError");
  consoleHide_ = makeButton(consolePanelWidget_, "Btn_ConsoleHide");
  for (QPushButton* b : {prevError_, nextError_}) b->setMaximumWidth(40);
  autoClear_ = new QCheckBox(consolePanelWidget_);
  autoClear_->setObjectName(QStringLiteral("CheckBox_ConsoleAutoClear"));
  autoClear_->setChecked(true);
  crow->addWidget(consoleLabel_);
  crow->addWidget(prevError_);
  crow->addWidget(nextError_);
  crow->addWidget(consoleHide_);
  crow->addStretch(1);
  crow->addWidget(autoClear_);
  cl->addLayout(crow);
  consoleText_ = new QTextEdit(consolePanelWidget_);
  consoleText_->setObjectName(QStringLiteral("RichEdit_Console"));
  consoleText_->setReadOnly(true);
  consoleText_->setFont(lexer_->baseFont());
  consoleText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  consoleText_->setLineWrapMode(QTextEdit::NoWrap);
  cl->addWidget(consoleText_, 1);

  splitter_ = new QSplitter(Qt::Vertical, central);
  splitter_->setObjectName(QStringLiteral("Splitter_Console"));
  splitter_->addWidget(upper);
  splitter_->addWidget(consolePanelWidget_);
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 0);
  splitter_->setChildrenCollapsible(false);
  outer->addWidget(splitter_, 1);

  // The status row stays under the console, also when it is collapsed.
  auto* srow = new QHBoxLayout;
  statusText_ = new QLineEdit(central);
  statusText_->setObjectName(QStringLiteral("Edit_StatusBarText"));
  statusText_->setReadOnly(true);
  statusText_->setText(QStringLiteral("..."));
  statusCom_ = new QLineEdit(central);
  statusCom_->setObjectName(QStringLiteral("Edit_StatusBarCom"));
  statusCom_->setReadOnly(true);
  statusCom_->setText(QStringLiteral("Offline"));
  statusCom_->setMaximumWidth(110);
  statusCom_->setAlignment(Qt::AlignCenter);
  srow->addWidget(statusText_, 1);
  srow->addWidget(statusCom_);
  outer->addLayout(srow);
  setCentralWidget(central);

  connect(openButton_, &QPushButton::clicked, this, [this] { session_->OpenChosen(); });
  connect(saveButton_, &QPushButton::clicked, this, [this] { session_->Save(); });
  connect(saveAsButton_, &QPushButton::clicked, this, [this] { session_->SaveAs(); });
  connect(compileButton_, &QPushButton::clicked, this, [this] { Compile(); });
  connect(helpButton_, &QPushButton::clicked, this, [this] {
    if (openLanguageHelp_) openLanguageHelp_();  // Hook: the language help window.
  });
  connect(slideButton_, &QToolButton::clicked, this, [this] { ToggleHintsPanel(); });
  connect(hintsPages_, &QTabWidget::currentChanged, this, [this](int i) { ShowHintsPage(i); });
  connect(listCmd_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { SelectCommandHelp(it->text()); });
  connect(listRegs_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { SelectRegisterHelp(it->text()); });
  connect(listLabels_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { GoToLabel(it->text()); });
  connect(prevError_, &QPushButton::clicked, this, [this] { PreviousError(); });
  connect(nextError_, &QPushButton::clicked, this, [this] { NextError(); });
  connect(consoleHide_, &QPushButton::clicked, this, [this] { ToggleConsole(); });
  connect(splitter_, &QSplitter::splitterMoved, this, [this] {
    consolePanel_.SetHeight(consolePanelWidget_->height());
  });
}

void TFRerEvir::BuildMenus() {
  auto action = [this](const char* name, QKeySequence key = {}) {
    auto* a = new QAction(this);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
      a->setShortcut(key);
      a->setShortcutContext(Qt::WindowShortcut);
    }
    addAction(a);
    return a;
  };
  actNew_ = action("actNewProgram");
  actOpen_ = action("actOpenProgram");
  actSave_ = action("actSaveProgram", QKeySequence(Qt::CTRL | Qt::Key_S));
  actSaveAs_ = action("actSaveProgramAs");
  actCompile_ = action("actCompile", QKeySequence(Qt::Key_F7));
  run_.uploadAction = action("actUploadProgram", QKeySequence(Qt::Key_F8));
  run_.uploadAction->setEnabled(false);
  actUndo_ = action("actUndo");
  actRedo_ = action("actRedo");
  actCopy_ = action("actCopy");
  actCut_ = action("actCut");
  actPaste_ = action("actPaste");
  actFind_ = action("actSearch", QKeySequence(Qt::CTRL | Qt::Key_F));
  actReplace_ = action("actReplace");
  actFindNext_ = action("actSearchNext", QKeySequence(Qt::Key_F3));
  actGoToLabel_ = action("actGoToLabel", QKeySequence(Qt::Key_F12));
  run_.menuStart = action("actProgStart");
  run_.menuStop = action("actProgStop");
  run_.menuPause = action("actProgPause");
  run_.menuStepForward = action("actProgStepForward");
  run_.menuStepBack = action("actProgStepBack");
  for (QAction* a : {run_.menuStart, run_.menuStop, run_.menuPause, run_.menuStepForward, run_.menuStepBack})
    a->setEnabled(false);
  actPositionTable_ = action("Action_PositionTable");
  actPanelDiag_ = action("Action_PanelDiag");
  actPanelXY_ = action("Action_PanelXY");
  actManual_ = action("Action_ManualControll");
  actLanguageHelp_ = action("actLanguageHelp");
  actLineCut_ = action("LineCUT");
  actLineCopy_ = action("LineCOPY");
  actLinePaste_ = action("LinePASTE");
  run_.breakpointSet = action("LineBreakpointSet");
  run_.breakpointReset = action("LineBreakpointReset");
  run_.breakpointSet->setEnabled(false);
  run_.breakpointReset->setEnabled(false);

  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  projectMenu_ = bar->addMenu(QString());
  projectMenu_->addAction(actNew_);
  projectMenu_->addAction(actOpen_);
  recentMenu_ = projectMenu_->addMenu(QString());
  recentMenu_->setObjectName(QStringLiteral("Menu_RecentPrograms"));
  projectMenu_->addAction(actSave_);
  projectMenu_->addAction(actSaveAs_);
  projectMenu_->addSeparator();
  projectMenu_->addAction(actCompile_);
  projectMenu_->addAction(run_.uploadAction);
  editMenu_ = bar->addMenu(QString());
  for (QAction* a : {actCopy_, actCut_, actPaste_}) editMenu_->addAction(a);
  editMenu_->addSeparator();
  editMenu_->addAction(actUndo_);
  editMenu_->addAction(actRedo_);
  editMenu_->addSeparator();
  for (QAction* a : {actFind_, actReplace_, actFindNext_, actGoToLabel_}) editMenu_->addAction(a);
  testMenu_ = bar->addMenu(QString());
  for (QAction* a : {run_.menuStart, run_.menuStop, run_.menuPause, run_.menuStepForward, run_.menuStepBack})
    testMenu_->addAction(a);
  extrasMenu_ = bar->addMenu(QString());
  extrasMenu_->setObjectName(QStringLiteral("MainMenu_Dodatki"));
  optionsMenu_ = bar->addMenu(QString());
  optionsMenu_->setObjectName(QStringLiteral("Menu_Options"));
  optionsExtras_ = optionsMenu_->addMenu(QString());
  for (QAction* a : {actPositionTable_, actPanelDiag_, actPanelXY_, actManual_}) {
    extrasMenu_->addAction(a);
    optionsExtras_->addAction(a);
  }
  // "Dodatki" stays out of the menu bar; its entries are reached from "Opcje".
  extrasMenu_->menuAction()->setVisible(false);
  helpMenu_ = bar->addMenu(QString());
  helpMenu_->addAction(actLanguageHelp_);

  contextMenu_ = new QMenu(this);
  contextMenu_->setObjectName(QStringLiteral("PopupMenuHelp"));

  connect(actNew_, &QAction::triggered, this, [this] { session_->New(); });
  connect(actOpen_, &QAction::triggered, this, [this] { session_->OpenChosen(); });
  connect(actSave_, &QAction::triggered, this, [this] { session_->Save(); });
  connect(actSaveAs_, &QAction::triggered, this, [this] { session_->SaveAs(); });
  connect(actCompile_, &QAction::triggered, this, [this] { Compile(); });
  connect(actUndo_, &QAction::triggered, editor_, &QsciScintilla::undo);
  connect(actRedo_, &QAction::triggered, editor_, &QsciScintilla::redo);
  connect(actCopy_, &QAction::triggered, editor_, &QsciScintilla::copy);
  connect(actCut_, &QAction::triggered, editor_, &QsciScintilla::cut);
  connect(actPaste_, &QAction::triggered, editor_, &QsciScintilla::paste);
  connect(actFind_, &QAction::triggered, this, [this] { SearchDialog(); });
  connect(actReplace_, &QAction::triggered, this, [this] { ReplaceDialog(); });
  connect(actFindNext_, &QAction::triggered, this, [this] { RepeatSearch(); });
  connect(actGoToLabel_, &QAction::triggered, this, [this] { GoToJumpLabel(); });
  connect(actLineCut_, &QAction::triggered, this, [this] { LineCut(); });
  connect(actLineCopy_, &QAction::triggered, this, [this] { LineCopy(); });
  connect(actLinePaste_, &QAction::triggered, this, [this] { LinePaste(); });
  connect(actLanguageHelp_, &QAction::triggered, this, [this] {
    if (openLanguageHelp_) openLanguageHelp_();  // Hook: the language help window.
  });
  connect(actPositionTable_, &QAction::triggered, this, [this] {
    if (openPositionTable_) openPositionTable_();  // Hook: the position table window.
  });
  connect(actPanelDiag_, &QAction::triggered, this, [this] {
    if (openPreview_) openPreview_();
  });
  connect(actManual_, &QAction::triggered, this, [this] {
    if (openJog_) openJog_();
  });
  connect(projectMenu_, &QMenu::aboutToShow, this, [this] { RebuildRecentMenu(); });
}

void TFRerEvir::Retranslate() {
  projectGroup_->setTitle(tr("Projekt"));
  testGroup_->setTitle(tr("Testowanie programu"));
  openButton_->setText(tr("Otwórz"));
  openButton_->setToolTip(tr("Otwórz projekt"));
  saveButton_->setText(tr("Zapisz"));
  saveButton_->setToolTip(tr("Zapisz"));
  saveAsButton_->setText(tr("Zapisz jako"));
  saveAsButton_->setToolTip(tr("Zapisz projekt jako"));
  compileButton_->setText(tr("Kompiluj"));
  compileButton_->setToolTip(tr("Kompiluj"));
  run_.upload->setText(tr("Wyślij"));
  run_.upload->setToolTip(tr("Wyślij do sterownika"));
  run_.start->setText(tr("Start"));
  run_.start->setToolTip(tr("Uruchom program"));
  run_.stop->setText(tr("Stop"));
  run_.stop->setToolTip(tr("Zakończ program"));
  run_.pause->setText(tr("Pauza"));
  run_.pause->setToolTip(tr("Wstrzymaj program"));
  run_.stepBack->setText(QStringLiteral("<|"));
  run_.stepBack->setToolTip(tr("Poprzedni rozkaz"));
  run_.stepForward->setText(QStringLiteral("|>"));
  run_.stepForward->setToolTip(tr("Następny rozkaz"));
  run_.programStatus->setText(tr("Program zatrzymany"));
  progCntLabel_->setText(tr("Aktualna linia:"));
  run_.stopTimersWhilePause->setText(tr("Wstrzymuj timery podczas pauzy"));
  run_.watchPanel->setTitle(QString());
  watchLabel_->setText(tr("Podgląd rejestrów/zmiennych"));
  watchLabel_->setToolTip(tr("Kliknij prawym przyciskiem myszy na wybrany rejestr/zmienną (powyżej) by dodać ją do okna podglądu. "));
  run_.watchDecimals->setToolTip(tr("Ilość miejsc dziesiętnych podglądanych wartości"));
  run_.watchGrid->setHorizontalHeaderLabels({tr("Zmienna"), tr("Wartość")});
  hintsHeader_->setText(tr("Panel podpowiedzi"));
  helpButton_->setText(tr("Pomoc"));
  const QString pageTitles[4] = {QStringLiteral("CMD"), QStringLiteral("REG"), QStringLiteral("VAR"), QStringLiteral("LAB")};
  const QString pageTexts[4] = {tr("Dostępne komendy"), tr("Rejestry  (zmienne systemowe)"), tr("Zmienne użytkownika"),
                                tr("Uzyte etykiety (kliknij by pokazać)")};
  for (int i = 0; i < 4; ++i) {
    hintsPages_->setTabText(i, pageTitles[i]);
    pageLabels_[i]->setText(pageTexts[i]);
  }
  consoleLabel_->setText(tr("Konsola"));
  prevError_->setText(QStringLiteral("<-"));
  nextError_->setText(QStringLiteral("->"));
  consoleHide_->setText(U(consolePanel_.ButtonCaption()));
  autoClear_->setText(tr("Wyczyść przed kompilacją"));

  projectMenu_->setTitle(tr("Projekt"));
  actNew_->setText(tr("Nowy"));
  actOpen_->setText(tr("Otwórz"));
  recentMenu_->setTitle(tr("Ostatnie programy"));
  actSave_->setText(tr("Zapisz"));
  actSaveAs_->setText(tr("Zapisz jako"));
  actCompile_->setText(tr("Kompiluj"));
  run_.uploadAction->setText(tr("Wyślij do sterownika"));
  editMenu_->setTitle(tr("Edycja"));
  actCopy_->setText(tr("Kopiuj"));
  actCut_->setText(tr("Wytnij"));
  actPaste_->setText(tr("Wklej"));
  actUndo_->setText(tr("Cofnij"));
  actRedo_->setText(tr("Powtórz"));
  actFind_->setText(tr("Szukaj"));
  actReplace_->setText(tr("Zamień"));
  actFindNext_->setText(tr("Szukaj/zamień następne"));
  actGoToLabel_->setText(tr("Przejdź do etykiety"));
  testMenu_->setTitle(tr("Testowanie"));
  run_.menuStart->setText(tr("Start"));
  run_.menuStop->setText(tr("Stop"));
  run_.menuPause->setText(tr("Pauza"));
  run_.menuStepForward->setText(tr("Krok przód"));
  run_.menuStepBack->setText(tr("Krok tył"));
  extrasMenu_->setTitle(tr("Dodatki"));
  optionsMenu_->setTitle(tr("Opcje"));
  optionsExtras_->setTitle(tr("Dodatki"));
  actPositionTable_->setText(tr("Tablica pozycji"));
  actPanelDiag_->setText(tr("Panel diagnostyczny"));
  actPanelXY_->setText(tr("Panel pozycji XY"));
  actManual_->setText(tr("Sterowanie manualne (JOG)"));
  helpMenu_->setTitle(tr("Pomoc"));
  actLanguageHelp_->setText(tr("Spis komend i rejestrów"));
  actLineCut_->setText(tr("Wytnij linię"));
  actLineCopy_->setText(tr("Kopiuj linię"));
  actLinePaste_->setText(tr("Wklej linię"));
  run_.breakpointSet->setText(tr("Ustaw breakpoint"));
  run_.breakpointReset->setText(tr("Kasuj breakpoint"));
  setWindowTitle(U(session_->Caption()));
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
  if (!isVisible() || frameH <= 0) {
    frameW = 8;
    frameH = 32;
  }
  const int w = std::min(width(), avail.width() - frameW);
  const int h = std::min(height(), avail.height() - frameH);
  setMinimumSize(std::min(kMinWidth, w), std::min(kMinHeight, h));
  resize(w, h);
  QRect frame(pos(), QSize(w + frameW, h + frameH));
  if (!avail.contains(frame)) move(avail.topLeft() + QPoint((avail.width() - frame.width()) / 2, (avail.height() - frame.height()) / 2));
}

void TFRerEvir::showEvent(QShowEvent* event) {
  if (!shownOnce_) {
    shownOnce_ = true;
    PlaceOnScreen();
    FillHintLists();
    // The stored program is opened once; later showings keep the text as it
    // is. Its questions come once the window stands on the screen.
    if (!session_->path().empty() && text_->LineCount() <= 1 && text_->Line(0).empty()) {
      QMetaObject::invokeMethod(this, [this] { OpenStoredProgram(); }, Qt::QueuedConnection);
    }
    if (mainTimer_) mainTimer_->start();
    setWindowTitle(U(session_->Caption()));
  }
  QMainWindow::showEvent(event);
}

void TFRerEvir::OpenStoredProgram() {
  const std::string path = session_->path();
  if (path.empty() || !(text_->LineCount() <= 1 && text_->Line(0).empty())) return;
  if (!session_->OpenNoQuestion(path)) session_->SetStoredPath(kNoProgramPath);
  setWindowTitle(U(session_->Caption()));
}

WorkbenchOptions TFRerEvir::CurrentOptions() const {
  WorkbenchOptions o;
  o.windowWidth = isMaximized() ? options_.windowWidth : width();
  o.windowHeight = isMaximized() ? options_.windowHeight : height();
  o.windowState = isMaximized() ? EditorWindowState::Maximized
                                : (isMinimized() ? EditorWindowState::Minimized : EditorWindowState::Normal);
  o.consoleHeight = consolePanel_.height();
  o.lastProgramPath = session_->StoredPath();
  o.recentPrograms = session_->recentPrograms();
  return o;
}

bool TFRerEvir::CloseAsked() {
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
  Q_EMIT hiddenByClose();
}

// --------------------------------------------------------------- EditorHost

bool TFRerEvir::AskYesNo(const std::string& text, const std::string& caption) { return dialogs().AskYesNo(text, caption); }
bool TFRerEvir::AskOkCancel(const std::string& text, const std::string& caption) {
  return dialogs().AskOkCancel(text, caption);
}
void TFRerEvir::Warn(const std::string& text, const std::string& caption) { dialogs().Warn(text, caption); }
void TFRerEvir::ShowError(const std::string& text) { dialogs().ShowError(text); }

std::optional<std::string> TFRerEvir::ChooseOpenPath() {
  const std::string folder = session_->path().empty() ? std::string() : S(QFileInfo(U(session_->path())).absolutePath());
  return dialogs().ChooseOpenPath(folder);
}
std::optional<std::string> TFRerEvir::ChooseSavePath() {
  const std::string start = session_->path().empty() ? std::string() : session_->path();
  return dialogs().ChooseSavePath(start);
}
void TFRerEvir::SaveSettings(const std::string& cfgPath) {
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
  RemoveAllMarks();
  SetExecutionLine(-1);
  compiledOk_ = false;
  compiler_->image.compiled = 0;
  diagnostics_.clear();
  ApplyDiagnostics();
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
  compiler_->image.compiled = 0;
  if (diagnosticsTimer_) {
    diagnosticsTimer_->stop();
    diagnosticsTimer_->start();
  }
}

bool TFRerEvir::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Return after a word the list already holds as it stands ends the line:
    // accepting the entry would change nothing and swallow the line break.
    // Tab and a click still take the entry.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        editor_->SendScintilla(QsciScintilla::SCI_AUTOCACTIVE) && CompletionWordTyped())
      editor_->SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
  }
  if (watched == editor_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() == Qt::LeftButton) EditorClicked(me->modifiers() & Qt::ControlModifier);
  }
  return QMainWindow::eventFilter(watched, event);
}

void TFRerEvir::EditorClicked(bool ctrl) {
  if (ctrl) {
    // After the editor has finished its own handling of the click, which
    // would otherwise put the caret back under the pointer.
    QMetaObject::invokeMethod(this, [this] { GoToJumpLabel(); }, Qt::QueuedConnection);
    return;
  }
  RemoveMarksOnLine(CaretLine());
  if (consolePanel_.textShown()) ToggleConsole();
}

void TFRerEvir::MoveCaretToLine(int line) {
  if (line < 0 || line >= editor_->lines()) return;
  int l = 0, col = 0;
  editor_->getCursorPosition(&l, &col);
  const int len = int(text_->Line(line).size());
  editor_->setCursorPosition(line, std::min(col, len));
  editor_->ensureLineVisible(line);
  editor_->ensureCursorVisible();
}

int TFRerEvir::CaretLine() const { return text_->CaretLine(); }

void TFRerEvir::SetReadOnly(bool readOnly) {
  editor_->setReadOnly(readOnly);
  lexer_->SetReadOnlyLook(readOnly);
}
bool TFRerEvir::IsReadOnly() const { return editor_->isReadOnly(); }

// ------------------------------------------------------------------- marks

void TFRerEvir::SetMarkLook(MarkLook look) {
  markLook_ = look;
  editor_->markerDefine(MarkPixmap(look == MarkLook::Error), kMarkImage);
  editor_->setMarkerBackgroundColor(Q(look == MarkLook::Error ? kErrorLineColour : kBreakpointLineColour), kMarkBack);
}

void TFRerEvir::AddMark(int line) {
  if (line < 0 || line >= editor_->lines()) return;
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
  editor_->markerDeleteAll(kExecBack);
  editor_->markerDeleteAll(kExecArrow);
  executionHandle_ = -1;
  if (line < 0 || line >= editor_->lines()) return;
  executionHandle_ = editor_->markerAdd(line, kExecBack);
  editor_->markerAdd(line, kExecArrow);
}

int TFRerEvir::ExecutionLine() const { return executionHandle_ < 0 ? -1 : editor_->markerLine(executionHandle_); }

// ----------------------------------------------------------------- compile

const ProgramImage& TFRerEvir::image() const { return compiler_->image; }
const RecordLineMap& TFRerEvir::lineMap() const { return compiler_->lineMap; }

std::vector<std::string> TFRerEvir::CompiledVariables() const {
  std::vector<std::string> names;
  for (const std::string& v : compiler_->ctx.variables.names()) names.push_back(Cp1250ToUtf8(v));
  return names;
}

EditorCompileLimits TFRerEvir::CurrentLimits() const {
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
  for (const std::string& l : utf8) lines.push_back(Utf8ToCp1250(l));
  CompileOptions options;
  options.verbose = verbose;
  options.limits = ToCompileLimits(CurrentLimits());
  options.retentive = context_.retentive;
  options.language = CurrentLanguage();
  options.refreshPositionBlock = refreshPositions_;
  options.isPositionName = isPositionName_;
  options.sourcePath = session_->path();
  options.breakpointLine = breakpointLine_;
  const CompileOutcome outcome = CompileProgram(*compiler_, lines, options, *sink_);
  compiledOk_ = outcome.ok;
  knownVariables_.clear();
  for (const std::string& v : compiler_->ctx.variables.names()) knownVariables_.push_back(Cp1250ToUtf8(v));
  knownLabels_.clear();
  for (int i = 0; i < compiler_->ctx.labels.count(); ++i)
    knownLabels_.push_back(Cp1250ToUtf8(compiler_->ctx.labels.entry(i).name));
  if (outcome.ok && context_.programChecksum) context_.programChecksum(outcome.checksum);
  return EditorCompileResult{outcome.ok, outcome.checksum, outcome.fileWritten};
}

EditorCompileResult TFRerEvir::Compile() {
  if (autoClear_->isChecked()) ConsoleClear();
  // Saving may ask for a file; the compile goes on without one.
  session_->Save();
  const QLocale locale = QLocale::system();
  ConsoleAppend(CompileSeparatorLine());
  ConsoleAppend(CompileStartLine(S(locale.toString(QDate::currentDate(), QLocale::ShortFormat)),
                                 S(locale.toString(QTime::currentTime(), QLocale::LongFormat))));
  const EditorCompileResult outcome = RunCompile(true);
  if (!consolePanel_.textShown()) ToggleConsole();
  consoleText_->verticalScrollBar()->setValue(consoleText_->verticalScrollBar()->maximum());
  consoleText_->repaint();
  ShowHintsPage(hintsPages_->currentIndex());
  Q_EMIT compiled(outcome.ok);
  return outcome;
}

EditorCompileResult TFRerEvir::CompileQuiet() { return RunCompile(false); }


// ----------------------------------------------------------------- console

void TFRerEvir::ConsoleClear() {
  console_.clear();
  consoleText_->clear();
}

void TFRerEvir::ConsoleAppend(const std::string& text, std::optional<Rgb> background) {
  console_.push_back(ConsoleEntry{text, background});
  QTextCursor cursor(consoleText_->document());
  cursor.movePosition(QTextCursor::End);
  if (!consoleText_->document()->isEmpty()) cursor.insertBlock();
  QTextBlockFormat format;
  if (background) format.setBackground(Q(*background));
  cursor.setBlockFormat(format);
  cursor.insertText(U(text));
}

void TFRerEvir::ToggleConsole() {
  consolePanel_.Toggle();
  ApplyConsoleLayout();
}

void TFRerEvir::ApplyConsoleLayout() {
  const int h = consolePanel_.height();
  consoleText_->setVisible(consolePanel_.textShown());
  if (consolePanel_.textShown()) {
    consolePanelWidget_->setMinimumHeight(ConsolePanel::kMinHeight);
    consolePanelWidget_->setMaximumHeight(ConsolePanel::kMaxHeight);
  } else {
    consolePanelWidget_->setFixedHeight(h);
  }
  const int total = std::max(splitter_->height(), h + 200);
  splitter_->setSizes({total - h, h});
  if (QSplitterHandle* handle = splitter_->handle(1)) handle->setEnabled(consolePanel_.splitterEnabled());
  consoleHide_->setText(U(consolePanel_.ButtonCaption()));
}

void TFRerEvir::NextError() {
  if (auto line = errorCursor_.Next(MarkCount(), [this](int k) { return MarkLine(k); })) MoveCaretToLine(*line);
}

void TFRerEvir::PreviousError() {
  if (auto line = errorCursor_.Previous(MarkCount(), [this](int k) { return MarkLine(k); })) MoveCaretToLine(*line);
}

// ------------------------------------------------------------ status, timer

void TFRerEvir::ShowStatus(const std::string& text, std::optional<Rgb> colour, int ticks) {
  status_.Show(text, colour, ticks);
  Paint(statusText_, status_.view().background);
}

void TFRerEvir::MainTimerTick() {
  status_.Tick();
  statusText_->setText(U(status_.view().text));
  Paint(statusText_, status_.view().background);
  const LinkFieldView link = LinkField(context_.linkConnected && context_.linkConnected());
  statusCom_->setText(QString::fromLatin1(link.text));
  Paint(statusCom_, link.background);
  if (tickHook_) tickHook_();
}

// ---------------------------------------------------------- search, replace

std::string TFRerEvir::SearchSeed() const {
  if (editor_->hasSelectedText()) return S(editor_->selectedText());
  int line = 0, col = 0;
  editor_->getCursorPosition(&line, &col);
  return WordAt(text_->Line(line), col);
}

bool TFRerEvir::Find(const FindRequest& request) {
  lastSearch_ = LastSearch::Find;
  lastFind_ = request;
  int line = 0, col = 0;
  editor_->getCursorPosition(&line, &col);
  const auto match = FindForward(text_->AllLines(), request.what, TextPos{line, col}, request.options);
  if (!match) {
    dialogs().Inform(NotFoundText(request.what), S(windowTitle()));
    return false;
  }
  editor_->setSelection(match->start.line, match->start.column, match->start.line, match->start.column + match->length);
  editor_->ensureLineVisible(match->start.line);
  return true;
}

int TFRerEvir::Replace(const ReplaceRequest& request) {
  lastSearch_ = LastSearch::Replace;
  lastReplace_ = request;
  lastReplace_.all = false;
  const std::vector<std::string> lines = text_->AllLines();
  if (request.all) {
    TextPos begin{0, 0};
    TextPos end{int(lines.size()) - 1, int(lines.back().size())};
    if (editor_->hasSelectedText()) {
      int l1, c1, l2, c2;
      editor_->getSelection(&l1, &c1, &l2, &c2);
      begin = TextPos{l1, c1};
      end = TextPos{l2, c2};
    }
    std::vector<std::string> changed = lines;
    const int count = ReplaceAllInRange(changed, request.what, request.with, begin, end, request.options);
    if (count == 0) {
      dialogs().Inform(NotFoundText(request.what), S(windowTitle()));
      return 0;
    }
    // One undo step over the lines the replacements touched.
    std::string joined;
    for (int l = begin.line; l <= end.line; ++l) {
      if (l > begin.line) joined += '\n';
      joined += changed[std::size_t(l)];
    }
    editor_->beginUndoAction();
    editor_->setSelection(begin.line, 0, end.line, int(lines[std::size_t(end.line)].size()));
    editor_->replaceSelectedText(U(joined));
    editor_->endUndoAction();
    dialogs().Inform(ReplacedCountText(count), S(windowTitle()));
    return count;
  }
  // One at a time: a selected occurrence is replaced, then the next one is selected.
  int replaced = 0;
  if (editor_->hasSelectedText()) {
    int l1, c1, l2, c2;
    editor_->getSelection(&l1, &c1, &l2, &c2);
    const auto m = FindForward(lines, request.what, TextPos{l1, c1}, request.options);
    if (m && m->start == (TextPos{l1, c1}) && l1 == l2 && m->length == c2 - c1) {
      editor_->replaceSelectedText(U(request.with));
      replaced = 1;
    }
  }
  int line = 0, col = 0;
  editor_->getCursorPosition(&line, &col);
  const auto next = FindForward(text_->AllLines(), request.what, TextPos{line, col}, request.options);
  if (next) {
    editor_->setSelection(next->start.line, next->start.column, next->start.line, next->start.column + next->length);
    editor_->ensureLineVisible(next->start.line);
  } else if (replaced == 0) {
    dialogs().Inform(NotFoundText(request.what), S(windowTitle()));
  }
  return replaced;
}

void TFRerEvir::RepeatSearch() {
  switch (lastSearch_) {
    case LastSearch::Find: Find(lastFind_); break;
    case LastSearch::Replace: Replace(lastReplace_); break;
    case LastSearch::None: dialogs().Beep(); break;
  }
}

void TFRerEvir::SearchDialog() {
  EditorFindDialog dlg(this, false);
  dlg.setWindowTitle(U(Tr(editor_texts::kSearchTitle)));
  dlg.SetWhat(U(SearchSeed()));
  if (dlg.exec() != QDialog::Accepted || dlg.What().isEmpty()) return;
  Find(FindRequest{S(dlg.What()), dlg.Options()});
}

void TFRerEvir::ReplaceDialog() {
  EditorFindDialog dlg(this, true);
  dlg.setWindowTitle(U(Tr(editor_texts::kReplaceTitle)));
  dlg.SetWhat(U(lastReplace_.what.empty() ? SearchSeed() : lastReplace_.what));
  dlg.SetWith(U(lastReplace_.with));
  dlg.SetOptions(lastReplace_.options);
  if (dlg.exec() != QDialog::Accepted || dlg.What().isEmpty()) return;
  Replace(ReplaceRequest{S(dlg.What()), S(dlg.With()), dlg.Options(), dlg.ReplaceAllChosen()});
}

// ------------------------------------------------------------- line tools

void TFRerEvir::LineCut() { lineTools_.Cut(*text_); }
void TFRerEvir::LineCopy() { lineTools_.Copy(*text_); }
void TFRerEvir::LinePaste() { lineTools_.Paste(*text_); }

void TFRerEvir::ShowContextMenu(const QPoint& pos) {
  PrepareContextMenu();
  contextMenu_->popup(editor_->mapToGlobal(pos));
}

void TFRerEvir::PrepareContextMenu() {
  contextMenu_->clear();
  contextMenu_->addAction(actLineCut_);
  contextMenu_->addAction(actLineCopy_);
  contextMenu_->addAction(actLinePaste_);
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
  if (diagnosticsTimer_) diagnosticsTimer_->stop();
  // The compiler reads the editor's own buffer: no copy of the text is made.
  const long length = editor_->SendScintilla(QsciScintilla::SCI_GETLENGTH);
  const auto* chars = reinterpret_cast<const char*>(editor_->SendScintilla(QsciScintilla::SCI_GETCHARACTERPOINTER));
  DiagnosticsResult result = diagnosticsRunner_->RunText(std::string_view(chars ? chars : "", chars ? std::size_t(length) : 0),
                                                         ToCompileLimits(CurrentLimits()), isPositionName_);
  diagnostics_ = std::move(result.errors);
  knownVariables_ = std::move(result.variables);
  knownLabels_ = std::move(result.labels);
  ApplyDiagnostics();
}

void TFRerEvir::ApplyDiagnostics() {
  const long length = editor_->SendScintilla(QsciScintilla::SCI_GETLENGTH);
  editor_->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, kDiagnosticIndicator);
  editor_->SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0L, length);
  for (const Diagnostic& d : diagnostics_) {
    if (d.line < 0 || d.line >= editor_->lines()) continue;
    long from = editor_->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, d.line);
    const long to = editor_->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, d.line);
    const long indent = editor_->SendScintilla(QsciScintilla::SCI_GETLINEINDENTPOSITION, d.line);
    if (indent < to) from = indent;
    // An empty line still shows a mark one character wide at its end.
    editor_->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, from, std::max(1L, to - from));
  }
}

std::string TFRerEvir::DiagnosticAt(int line) const {
  std::string text;
  for (const Diagnostic& d : diagnostics_) {
    if (d.line != line) continue;
    if (!text.empty()) text += '\n';
    text += d.message;
  }
  return text;
}

void TFRerEvir::DwellStart(int position, int x, int y) {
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
  if (prefix.size() < 2) return {};
  return CompletionWords(prefix, knownVariables_, knownLabels_);
}

bool TFRerEvir::CompletionWordTyped() const {
  const std::string word = WordBeforeCaret();
  return std::find(completionShown_.begin(), completionShown_.end(), word) != completionShown_.end();
}

void TFRerEvir::CharAdded(int ch) {
  if (editor_->isReadOnly()) return;
  if (ch == ' ' || ch == '(') {
    int line = 0, col = 0;
    editor_->getCursorPosition(&line, &col);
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
  if (!(std::isalnum(ch) || ch == '_')) return;
  std::vector<std::string> words = CompletionAtCaret();
  if (words.empty()) return;
  std::string list;
  for (const std::string& w : words) {
    if (!list.empty()) list += ' ';
    list += w;
  }
  editor_->SendScintilla(QsciScintilla::SCI_AUTOCSHOW, static_cast<unsigned long>(WordBeforeCaret().size()),
                         list.c_str());
  completionShown_ = std::move(words);
}

bool TFRerEvir::GoToJumpLabel() {
  const auto target = FindJumpTarget(text_->AllLines(), CaretLine());
  if (!target) return false;
  MoveCaretToLine(*target);
  return true;
}

// ------------------------------------------------------------ hints panel

void TFRerEvir::FillHintLists() {
  listCmd_->clear();
  for (const Keyword& k : kKeywords) listCmd_->addItem(QStringLiteral(" ") + QString::fromLatin1(k.name.data(), int(k.name.size())));
  listRegs_->clear();
  for (const RegisterInfo& r : kRegisters) listRegs_->addItem(QString::fromLatin1(r.name.data(), int(r.name.size())));
  listVar_->clear();
}

void TFRerEvir::ToggleHintsPanel() {
  slider_.Toggle();
  if (sliderTimer_) sliderTimer_->start();
}

void TFRerEvir::SliderTick() {
  const bool more = slider_.Tick();
  panelCommands_->setFixedWidth(slider_.width());
  // The lists cannot be read in a strip; they come back as the panel opens.
  for (QWidget* w : panelCommands_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    w->setVisible(slider_.width() > 100 && (w != run_.watchPanel || run_.watchPanel->isVisibleTo(panelCommands_)));
  slideButton_->setArrowType(std::string_view(slider_.image()) == "IMG_SLIDE_LEFT" ? Qt::LeftArrow : Qt::RightArrow);
  if (!more && sliderTimer_) sliderTimer_->stop();
}

void TFRerEvir::ShowHintsPage(int index) {
  cmdInfo_->clear();
  if (index == 2) {
    listVar_->clear();
    for (const std::string& v : compiler_->ctx.variables.names()) listVar_->addItem(U(Cp1250ToUtf8(v)));
  } else if (index == 1) {
    if (!programStopped_ || programStopped_()) {
      run_.watchPanel->setVisible(false);
      cmdInfo_->setVisible(true);
    }
  } else if (index == 3) {
    std::vector<std::string> lines;
    for (const std::string& l : text_->AllLines()) lines.push_back(Utf8ToCp1250(l));
    CompilerContext ctx;
    LabelPrepass(ctx, lines);
    listLabels_->clear();
    for (int i = 0; i < ctx.labels.count(); ++i) listLabels_->addItem(U(Cp1250ToUtf8(ctx.labels.entry(i).name)));
  }
}

void TFRerEvir::SelectCommandHelp(const QString& item) {
  std::vector<std::string> lines;
  CommandHelp(S(item), lines);
  QStringList out;
  for (const std::string& l : lines) out << U(l);
  cmdInfo_->setPlainText(out.join(QLatin1Char('\n')));
}

void TFRerEvir::SelectRegisterHelp(const QString& item) {
  std::vector<std::string> lines;
  RegisterHelp(S(item), lines);
  QStringList out;
  for (const std::string& l : lines) out << U(l);
  cmdInfo_->setPlainText(out.join(QLatin1Char('\n')));
}

void TFRerEvir::GoToLabel(const QString& name) {
  const std::string wanted = Utf8ToCp1250(S(name));
  std::vector<std::string> lines;
  for (const std::string& l : text_->AllLines()) lines.push_back(Utf8ToCp1250(l));
  CompilerContext ctx;
  LabelPrepass(ctx, lines);
  for (int i = 0; i < ctx.labels.count(); ++i) {
    const LabelEntry& e = ctx.labels.entry(i);
    if (e.name != wanted) continue;
    // The line of the label's first command, from the last compile while it
    // still describes the text; else the label line itself.
    std::optional<int> line;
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
  recentMenu_->clear();
  for (const std::string& path : session_->recentPrograms()) {
    QAction* a = recentMenu_->addAction(U(path));
    connect(a, &QAction::triggered, this, [this, path] { session_->Open(path); });
  }
  recentMenu_->setEnabled(!session_->recentPrograms().empty());
}

}  // namespace ktr
