/*
 * Assembles the workbench. It fills any missing platform service with a default, builds the link,
 * status line, dispatcher and poller, then creates the windows in the order WindowCreationOrder
 * gives. Each window is wired to the others and to the shared controller state. CreateMain must
 * run before the other factories, because they reach into the main window's form, and many later
 * methods check main_, configPages_ or rerEvir_ first. Tool and program windows are made on first
 * use by tools() and programWindows(). At close, CloseDown writes the user's choices back to the
 * config once.
 */
#include "app/ui/workbench.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTime>
#include <QToolButton>

#include "app/ui/link_stack.h"
#include "app/ui/status_history_window.h"
#include "app/ui/tf_info.h"
#include "app/ui/tf_main.h"
#include "app/ui/tf_settings.h"
#include "app/ui/window_order.h"
#include "link/connection_manager.h"
#include "link/frame_recorder.h"
#include "link/null_ports.h"
#include "link/ui/tform_com.h"
#include "params/ui/config_page_widget.h"
#include "params/ui/config_pages.h"
#include "params/ui/hover_help.h"
#include "params/ui/user_regs_page.h"
#include "protocol/config_chain.h"
#include "protocol/connection_caption.h"
#include "protocol/motion_trace.h"
#include "protocol/ui/manual_page.h"
#include "protocol/ui/recording_view.h"
#include "tools/model_connectors.h"
#include "tools/ui/connector_window.h"
#include "tools/ui/tf_dev_info.h"
#include "tools/ui/tf_jog.h"
#include "tools/ui/tf_preview.h"
#include "tools/ui/tools_windows.h"
#include "transfer/ui/program_block_group.h"
#include "transfer/ui/tf_form_upload.h"
#include "ui_tf_main.h"
#include "util/cp1250.h"
#include "util/file_io.h"
#include "util/language.h"
#include "util/qt/qt_timer.h"
#include "util/ui/language_text.h"
#include "util/ui/qt_dialogs.h"
#include "workbench/position_table.h"
#include "workbench/ui/help_dialogs.h"
#include "workbench/ui/insert_help.h"
#include "workbench/ui/program_test_panel.h"
#include "workbench/ui/program_windows.h"
#include "workbench/ui/tf_pos_panel.h"
#include "workbench/ui/tf_rer_evir.h"
#include "workbench/ui/tf_voz_help.h"
#include "workbench/workbench_config.h"

namespace ktr {

namespace {

// Each pair holds the Polish text first and the English text second.
constexpr BiText kRecordAction{"Nagrywaj", "Record"};
constexpr BiText kRecordTitle{"Nagrywanie łącza", "Recording the line"};
constexpr BiText kRecordFilter{"Nagranie łącza (*.jsonl)", "Line recording (*.jsonl)"};
constexpr BiText kRecordCannotWrite{"Nie można zapisać pliku", "Cannot write the file"};
constexpr BiText kRecordStarted{"Nagrywanie łącza do", "Recording the line to"};
constexpr BiText kRecordSaved{"Nagranie łącza zapisane:", "Line recording saved:"};

// An index outside the list leaves the list without a selection.
void SelectIndex(QComboBox* box, int index) { box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1); }

}  // namespace

// A config.ini beside the executable wins, which makes the program portable. Otherwise the path is
// in the user's writable config location, whether or not the file exists yet.
std::string DefaultConfigPath() {
  const QDir exeDir(QCoreApplication::applicationDirPath());
  const QString portable = exeDir.filePath(QStringLiteral("config.ini"));
  if (QFileInfo(portable).isFile()) return portable.toStdString();
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  return QDir(dir).filePath(QStringLiteral("config.ini")).toStdString();
}

// Each missing platform service gets a default owned by an own* member, so from here on every
// platform_ pointer is set. Services the caller passes stay the caller's.
Workbench::Workbench(std::string configPath, WorkbenchPlatform platform)
    : config_(std::move(configPath)), platform_(std::move(platform)) {
  // A missing config file marks a first start, which CreateFormCom uses to preselect the
  // simulator.
  firstStart_ = !config_.exists();
  if (!platform_.timers) {
    ownTimers_ = std::make_unique<QtTimerFactory>();
    platform_.timers = ownTimers_.get();
  }
  if (!platform_.clock) {
    ownClock_ = std::make_unique<QtClock>();
    platform_.clock = ownClock_.get();
  }
  if (!platform_.serial) {
    ownSerial_ = std::make_unique<NullSerialPort>();
    platform_.serial = ownSerial_.get();
  }
  if (!platform_.hid) {
    ownHid_ = std::make_unique<NullHidBackend>();
    platform_.hid = ownHid_.get();
  }
  if (!platform_.dialogs) {
    ownDialogs_ = std::make_unique<QtDialogs>(nullptr);
    platform_.dialogs = ownDialogs_.get();
  }
  // posted_ needs the dialogs chosen above, so it is made after them.
  posted_ = std::make_unique<PostedDialogs>(*platform_.dialogs, this);
  timers_ = platform_.timers;
  clock_ = platform_.clock;

  // Construction follows the dependencies: the dispatcher and poller send through the link's
  // sender, and the dispatcher also writes to the status line and state_.
  link_ = std::make_unique<LinkStack>(*platform_.serial, *platform_.hid, *timers_, *clock_);
  statusLine_ = std::make_unique<StatusLine>(*timers_);
  dispatcher_ = std::make_unique<Dispatcher>(link_->Sender(), *statusLine_, state_, *this);
  poller_ = std::make_unique<Poller>(link_->Sender(), *this);

  // The dispatcher is the first sink. CreateMain later replaces it with a trace tap built over the
  // dispatcher.
  link_->SetMessageSink(dispatcher_.get());
  // Every connection starts with a read of the controller's configuration.
  link_->Manager().AddLinkListener([this](bool up) { dispatcher_->chains().LinkChanged(up); });
  link_->SetPollStep([this] { poller_->Step(); });
  link_->SetStatusText([this](const std::string& text) { statusLine_->Show(text); });
  link_->SetVersionSource([this] { return std::pair{state_.firmwareVersion(), state_.hardwareVersion()}; });
  link_->SetConnectionCaption([this](bool connected) { ShowCaption(connected); });
  // Runs when a connect is asked for without a port. The connection window is opened only once
  // both the main window and the connection window exist.
  link_->SetAskForPort([this] {
    statusLine_->Show(Tr(kChoosePortText));
    if (main_ && link_->window()) ShowConnectionWindow();
  });
}

// A running recording is stopped first, so a second start closes the first file. The new file is
// truncated. If it cannot be opened, a warning is shown, false is returned, and no recording runs.
bool Workbench::StartRecording(const std::string& path) {
  StopRecording();
  auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
  if (!*file) {
    dialogs().Warn(std::string(Tr(kRecordCannotWrite)) + " " + path, Tr(kRecordTitle));
    return false;
  }
  recordFile_ = std::move(file);
  recorder_ = std::make_unique<FrameRecorder>(*recordFile_, *clock_);
  recordPath_ = path;
  // The manager gets the recorder only after the file has opened.
  link_->Manager().SetRecorder(recorder_.get());
  if (recordAction_) recordAction_->setChecked(true);
  statusLine_->Show(std::string(Tr(kRecordStarted)) + " " + path);
  return true;
}

// The manager drops its recorder pointer before the recorder and its file are destroyed.
void Workbench::StopRecording() {
  if (!recorder_) return;
  link_->Manager().SetRecorder(nullptr);
  recorder_.reset();
  recordFile_.reset();
  if (recordAction_) recordAction_->setChecked(false);
  statusLine_->Show(std::string(Tr(kRecordSaved)) + " " + recordPath_);
}

Workbench::~Workbench() {
  // The timer is stopped before anything is torn down, so DisplayTick does not run during
  // destruction.
  if (displayTimer_) displayTimer_->stop();
  displayTimer_.reset();
  // The link goes before the windows that render it and before the ports.
  link_.reset();
  main_.reset();
}

void Workbench::CreateWindows() {
  for (const WindowSlot& slot : WindowCreationOrder()) {
    if (!slot.create) continue;
    // Only windows that were actually made are listed in created_, in creation order.
    slot.create(*this);
    created_.push_back(slot.className);
  }
}

// Sets the status line's handler, the USB device choice, the four pages and the menu wiring, then
// starts the display timer. ownDialogs_ gets the main window as its owner only when the dialogs
// are this object's own.
void Workbench::CreateMain() {
  main_ = std::make_unique<TFMain>();
  if (ownDialogs_) ownDialogs_->SetOwner(main_.get());
  Ui::TFMain& ui = main_->ui();
  // The label is held by a QPointer. Once the label is gone, the text still reaches the history
  // but not the screen.
  statusLine_->setOnChanged([this, label = QPointer<QLabel>(ui.Label_Status)](const std::string& text) {
    // Every result also goes to the history the status line opens, with the
    // time it came; the line itself still clears after 3 s.
    statusHistory_.Add(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString(), text);
    // An open history window is redrawn at once. A hidden one is refreshed when ShowStatusHistory
    // opens it.
    if (historyWindow_ && historyWindow_->isVisible()) historyWindow_->Refresh();
    if (!label) return;
    label->setText(QString::fromStdString(text));
    const Rgb c = ToneColour(ToneOfStatusText(text));
    label->setStyleSheet(QStringLiteral("color: rgb(%1, %2, %3);").arg(c.r).arg(c.g).arg(c.b));
  });
  // The history window is a child of the main window, which deletes it.
  historyWindow_ = new StatusHistoryWindow(statusHistory_, main_.get());
  auto* historyButton = new QToolButton(ui.centralwidget);
  historyButton->setObjectName(QStringLiteral("Btn_StatusHistory"));
  historyButton->setAutoRaise(true);
  historyButton->setArrowType(Qt::UpArrow);
  ui.Layout_BottomBar->insertWidget(0, historyButton);
  connect(historyButton, &QToolButton::clicked, this, [this] { ShowStatusHistory(); });
  // Clicks on the status label reach eventFilter below, which opens the history.
  ui.Label_Status->installEventFilter(this);
  ui.Label_Status->setCursor(Qt::PointingHandCursor);
  ShowCaption(false);

  displayDecimals_ = config_.DecimalPoint();
  // A stored device number outside the combo box leaves it with no selection.
  SelectIndex(ui.Cb_HidDevNum, config_.HidDevNum());

  manualPage_ = new ManualPage(link_->Sender(), dialogs());
  // The first tab; its title is the page's own and follows its language.
  AddPage(manualPage_, 0);
  ui.PageControl1->setCurrentWidget(manualPage_);
  // The tap is built over the dispatcher and the manual page's trace. It replaces the dispatcher
  // as the link's message sink.
  traceTap_ = std::make_unique<MotionTraceTap>(*dispatcher_, manualPage_->trace(), *clock_);
  link_->SetMessageSink(traceTap_.get());
  // The same range-checked codes the compile paths use.
  const RetentiveCodes retentive = config_.ValidRetentiveCodes();
  userRegsPage_ = new UserRegsPage(
      link_->Sender(), retentive, [this] { return displayDecimals_; }, dialogs());
  userRegsPage_->SetStatusText([this](const std::string& text) { statusLine_->Show(text); });
  // Rows run from 1 to kUserRegisterRows. A stored type outside the list leaves that row without a
  // type.
  for (int n = 1; n <= kUserRegisterRows; ++n) {
    userRegsPage_->nameField(n)->setText(QString::fromStdString(config_.UserRegName(n)));
    userRegsPage_->addressField(n)->setText(QString::fromStdString(config_.UserRegAddr(n)));
    SelectIndex(userRegsPage_->typeList(n), config_.UserRegType(n));
  }
  // The last tab.
  AddPage(userRegsPage_, ui.PageControl1->count());
  configPages_ = new ConfigPages(link_->Sender(), state_, dispatcher_->chains(), dialogs(), main_.get());
  // The second tab; the menu takes the page's entries, the program page lends
  // it the start-mode group.
  AddPage(&configPages_->widget(), 1);
  ui.MenuConfig->addActions(configPages_->menuActions());
  configPages_->SetStartModeGroup(
      {{ui.Rb_RunProgramMode0, ui.Rb_RunProgramMode1, ui.Rb_RunProgramMode2}, ui.Btn_SaveProgSettings});
  InstallHoverHelp(ui.MemoHelp, ui.centralwidget);
  // The manual page speaks the configured unit and shows the model's inputs.
  manualPage_->SetUnitSource([this] { return configPages_->widget().unit(); });
  connect(configPages_, &ConfigPages::unitsShown, manualPage_, &ManualPage::ShowUnitLabels);
  connect(configPages_, &ConfigPages::modelShown, manualPage_, &ManualPage::ShowInputsOf);
  // Returning to the manual tab refreshes its units, so a unit changed on the configuration page
  // shows there.
  connect(ui.PageControl1, &QTabWidget::currentChanged, configPages_, [this] {
    if (main_->ui().PageControl1->currentWidget() == manualPage_) configPages_->RefreshUnits();
  });
  configPages_->SetEncoderTestOpener([this] { tools().ShowEncoderTest(); });
  configPages_->SetAxisCalculatorOpener([this] { tools().ShowAxisCalculator(); });
  tools().SetDriveTab(configPages_);

  connect(ui.CommConnect, &QAction::triggered, this, [this] { link_->Connect(); });
  connect(ui.CommDisconnect, &QAction::triggered, this, [this] { link_->Disconnect(); });
  connect(ui.CommSetting, &QAction::triggered, this, [this] { ShowConnectionWindow(); });
  // The action is owned by the main window and sits after a separator at the end of the connection
  // menu.
  recordAction_ = new QAction(QTr(kRecordAction), main_.get());
  recordAction_->setObjectName(QStringLiteral("CommRecord"));
  recordAction_->setCheckable(true);
  ui.MenuConnection->addSeparator();
  ui.MenuConnection->addAction(recordAction_);
  // Unchecking stops at once. Checking asks for a file. If the dialog is cancelled or the file
  // cannot be written, the check mark is reset to whether a recording is running.
  connect(recordAction_, &QAction::triggered, this, [this](bool on) {
    if (!on) return StopRecording();
    PathRequest request;
    request.mode = PathRequest::Mode::Save;
    request.title = Tr(kRecordTitle);
    request.filter = Tr(kRecordFilter);
    request.suffix = "jsonl";
    const std::optional<std::string> path = dialogs().ChoosePath(request);
    if (!path || !StartRecording(*path)) recordAction_->setChecked(recording());
  });
  connect(ui.ApplicationSettings, &QAction::triggered, this, [this] { ShowSettings(); });
  connect(ui.AboutProgram, &QAction::triggered, this, [this] { ShowAbout(); });
  connect(ui.Action_LangPolish, &QAction::triggered, this, [this] { SelectLanguage(0); });
  connect(ui.Action_LangEnglish, &QAction::triggered, this, [this] { SelectLanguage(1); });
  connect(ui.siLangCombo1, qOverload<int>(&QComboBox::activated), this, [this](int i) { SelectLanguage(i); });
  // The device number goes to the link only once the connection window exists.
  connect(ui.Cb_HidDevNum, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (link_->window()) link_->SetHidDeviceNumber(index);
  });
  // Each show by code selects Polish, whatever was chosen before.
  connect(main_.get(), &TFMain::shown, this, [this] { SelectLanguage(0); });
  connect(main_.get(), &TFMain::closing, this, [this] { CloseDown(); });
  connect(main_.get(), &TFMain::languageChanged, this, [this] { RefreshLanguageTexts(); });
  // Runs once here for the texts set before any language change.
  RefreshLanguageTexts();

  // The display tick runs every kDisplayTickMs until the destructor stops it.
  displayTimer_ = timers_->createTimer();
  displayTimer_->setInterval(kDisplayTickMs);
  displayTimer_->setCallback([this] { DisplayTick(); });
  displayTimer_->start();
}

// The tab text tracks the page's window title. The index is looked up by page on each change, so
// later tab moves do not break it.
void Workbench::AddPage(QWidget* page, int index) {
  QTabWidget* tabs = main_->ui().PageControl1;
  tabs->insertTab(index, page, page->windowTitle());
  connect(page, &QWidget::windowTitleChanged, tabs,
          [tabs, page](const QString& title) { tabs->setTabText(tabs->indexOf(page), title); });
}

void Workbench::CreatePreview() {
  tools().CreatePreview();
  Ui::TFMain& ui = main_->ui();
  QObject* preview = tools().preview();
  // These connections use the preview as their context object, so Qt drops them when the preview
  // is destroyed.
  connect(ui.Btn_PreviewPanel, &QPushButton::clicked, preview, [this] { tools().ShowPreview(); });
  ui.Action_PreviewIO->setEnabled(true);
  connect(ui.Action_PreviewIO, &QAction::triggered, preview, [this] { tools().ShowPreview(); });
  // A user diagnosing wiring finds the preview and the jog window under
  // "Opcje", ahead of the program settings.
  ui.MenuOptions->insertAction(ui.ApplicationSettings, tools().previewEntry());
  ui.MenuOptions->insertSeparator(ui.ApplicationSettings);
}

void Workbench::CreateJog() {
  tools().CreateJog();
  Ui::TFMain& ui = main_->ui();
  ui.Action_ManualControll->setEnabled(true);
  connect(ui.Action_ManualControll, &QAction::triggered, tools().jog(), [this] { tools().ShowJog(); });
  // After the preview's entry, before the separator.
  QAction* before = ui.ApplicationSettings;
  const QList<QAction*> entries = ui.MenuOptions->actions();
  // When the preview's entry is missing or last, the jog entry goes before the program settings
  // instead. Example: with [preview, separator, settings], at is 0, so the jog entry goes before
  // the separator.
  if (const qsizetype at = entries.indexOf(tools().previewEntry()); at >= 0 && at + 1 < entries.size())
    before = entries[at + 1];
  ui.MenuOptions->insertAction(before, tools().jogEntry());
}

void Workbench::CreateDevInfo() {
  tools().CreateDevInfo();
  // The button's connection uses the device-info window as its context.
  connect(main_->ui().Btn_DevInfo, &QPushButton::clicked, tools().devInfo(), [this] { tools().ShowDeviceInfo(); });
}

void Workbench::CreateDevKTR320() {
  tools().CreateDevKTR320();
  QAction* entry = main_->ui().DevKTR320_help;
  entry->setEnabled(true);
  // The connectors window for KTR320 is the context, so the entry stops working if that window is
  // gone.
  connect(entry, &QAction::triggered, tools().connectors("KTR320"), [this] { tools().ShowConnectors("KTR320"); });
}

void Workbench::CreateDevKTR310() {
  tools().CreateDevKTR310();
  Ui::TFMain& ui = main_->ui();
  ui.DevKTR310_help->setEnabled(true);
  connect(ui.DevKTR310_help, &QAction::triggered, tools().connectors("KTR310"),
          [this] { tools().ShowConnectors("KTR310"); });
  // The third model's connectors sit beside the other two in the "Info" menu.
  const QList<QAction*> entries = ui.MenuInfo->actions();
  // Without the KTR320 entry, or with it last, the null "before" makes insertAction append the new
  // entry at the end of the menu.
  const qsizetype after = entries.indexOf(ui.DevKTR320_help);
  ui.MenuInfo->insertAction(after >= 0 && after + 1 < entries.size() ? entries[after + 1] : nullptr,
                            tools().prxKtrConnectorsEntry());
}

// The about box is a child of the main window, which owns and deletes it.
void Workbench::CreateInfo() { info_ = new TFInfo(main_.get()); }

void Workbench::CreateSettings() {
  // Confirmed decimals take effect through displayDecimals_, which the pages and tools read
  // through their functions.
  settings_ = new TFSettings(
      config_, [this](int decimals) { displayDecimals_ = decimals; }, main_.get());
}

void Workbench::CreateFormCom() {
  // The index and path are passed as stored. The simulator flag is true on a first start, whatever
  // the config says.
  const StoredLinkChoice stored{// A first start goes straight for the built-in simulator so a newcomer
                                // without hardware is one "Połącz" away from a live workbench.
                                firstStart_ || config_.ini().readBool("Communication", "Simulator", false),
                                config_.SerialEnable(), config_.SerialComName(), config_.SerialComPath()};
  // Cb_HidDevNum was set from the config in CreateMain, which is why this factory runs after it.
  TFormCom* window = link_->CreateWindow(main_.get(), stored, main_->ui().Cb_HidDevNum->currentIndex());
  window->setConnectAtStart(config_.ini().readBool("Communication", "ConnectAtStart", false));
  connect(window, &TFormCom::connectAtStartToggled, this,
          [this](bool on) { config_.ini().writeBool("Communication", "ConnectAtStart", on); });
  connect(window, &TFormCom::openRecordingClicked, this, [this] { OpenRecording(); });
}

// A cancelled dialog does nothing. A file that cannot be read or parsed shows a warning with the
// path and the error. The view is made on first use and reused.
void Workbench::OpenRecording() {
  PathRequest request;
  request.title = Tr(kRecordTitle);
  request.filter = Tr(kRecordFilter);
  const std::optional<std::string> path = dialogs().ChoosePath(request);
  if (!path) return;
  const FileRead file = ReadWholeFile(*path);
  std::string error = file.error;
  // error starts as the read error. ReadRecording is given it to fill only when the read
  // succeeded.
  const auto recording = file.ok() ? ReadRecording(file.bytes, &error) : std::nullopt;
  if (!recording) return dialogs().Warn(*path + ": " + error, Tr(kRecordTitle));
  if (!recordingView_) recordingView_ = new RecordingView(main_.get());
  recordingView_->Show(*path, *recording);
}

// An explicit request from the command line wins over the window's connect-at-start setting. Only
// ConnectTo can make this false.
bool Workbench::StartLink(const LinkStartRequest& request) {
  if (request.any()) return link_->ConnectTo(request);
  if (link_->window() && link_->window()->connectAtStart()) link_->Connect();
  return true;
}

// The connection window must already exist; the pointer is dereferenced.
TFormCom& Workbench::formCom() { return *link_->window(); }

void Workbench::CreateRerEvir() {
  RerEvirContext c;
  c.parent = main_.get();
  c.timers = timers_;
  c.workbenchConfigPath = WorkbenchConfigPath(config_.path());
  // The editor calls these functions when it needs the values, so they reflect the link and
  // controller at that moment.
  c.linkConnected = [this] { return link_->State() == LinkState::Connected; };
  c.compileLimits = [this] {
    // The limits of a controller that has identified itself; the defaults before.
    if (state_.modelName.empty()) return EditorCompileLimits{};
    const auto id = DeviceIdentity::FromBytes(state_.identity);
    return id ? LimitsFromIdentity(id->programMemory, id->programVariables, id->digitalInputs, id->digitalOutputs)
              : EditorCompileLimits{};
  };
  // The configuration page does the settings file work. The editor only passes it a path.
  c.saveSettings = [this](const std::string& path) { configPages_->SaveKnownSettingsTo(QString::fromStdString(path)); };
  c.loadSettings = [this](const std::string& path) { configPages_->LoadSettingsFrom(QString::fromStdString(path)); };
  c.retentive = config_.ValidRetentiveCodes();
  rerEvir_ = new TFRerEvir(std::move(c));
  QPushButton* open = main_->ui().Btn_ProgramVOZ;
  open->setEnabled(true);
  connect(open, &QPushButton::clicked, this, [this] { ShowProgramEditor(); });
  // The transfer window and the test panel both need rerEvir_, so they are made here, right after
  // it.
  CreateProgramTransfer();
}

void Workbench::CreateProgramTransfer() {
  // The transfer window gets the manager itself rather than the sender, along with the state and
  // the workbench config path.
  upload_ = new TFormUpload(link_->Manager(), state_, *timers_, clock_, dialogs(), WorkbenchConfigPath(config_.path()),
                            main_.get());
  // The window closes after a success: its result stays in the status line's history.
  upload_->SetResultSink([this](const std::string& text) { statusLine_->Show(text); });
  programBlock_ = new ProgramBlockGroup(*upload_, dialogs());
  programBlock_->SetEditorProgram([this]() -> std::optional<UploadSource> {
    // The editor's program is offered only when the editor has been shown and compiles without
    // errors. Otherwise the group gets nullopt.
    if (!rerEvir_ || !rerEvir_->WasShown() || !rerEvir_->CompileQuiet().ok) return std::nullopt;
    return UploadSource::FromImage(rerEvir_->image());
  });
  // The program page's file group takes the group in place of its placeholder.
  if (auto* group = main_->findChild<QGroupBox*>(QStringLiteral("GroupBox19")); group && group->layout()) {
    if (auto* pending = group->findChild<QWidget*>(QStringLiteral("Label_ProgramFilePending"))) pending->hide();
    group->layout()->addWidget(programBlock_);
  } else if (auto* page = main_->findChild<QWidget*>(QStringLiteral("Page_Program")); page && page->layout()) {
    page->layout()->addWidget(programBlock_);
  }
  ProgramTestContext c;
  c.link = &link_->Sender();
  c.clock = clock_;
  // The panel asks through these functions each time, so it sees the current link state, status
  // and watch values.
  c.linkUp = [this] { return link_->State() == LinkState::Connected; };
  c.status = [this] { return state_.status; };
  c.watchValues = [this] { return state_.watchValues; };
  c.startModeIndex = [this] { return configPages_ ? configPages_->StartModeIndex() : 0; };
  c.startReplyChecksum = [this] { return state_.controllerProgramChecksum; };
  c.askIndex = [this](const QPoint& at) {
    // The shared value dialog is used when it exists. Otherwise a temporary one, parented to the
    // editor, asks and is destroyed on return.
    if (TFGetVal* shared = programWindows().getVal()) return shared->AskIndex(at);
    TFGetVal dialog(rerEvir_);
    return dialog.AskIndex(at);
  };
  // Without a manual page, the panel gets no chart trace.
  c.chartTrace = manualPage_ ? &manualPage_->trace() : nullptr;
  programTest_ = new ProgramTestPanel(*rerEvir_, *upload_, std::move(c));
}

std::optional<std::uint16_t> Workbench::RecompileProgram() {
  return programTest_ ? programTest_->RecompileChecksum() : std::nullopt;
}

void Workbench::TransferReply(const std::uint8_t* m, std::size_t length) {
  if (upload_) upload_->TransferReply(m, length);
}

bool Workbench::ProgramWindowVisible() const { return rerEvir_ && rerEvir_->isVisible(); }

WatchTable Workbench::CurrentWatchTable() const {
  // The table stays empty until the test panel exists.
  if (!programTest_) return {};
  // Asked for as the watch request goes out: its reply's values belong to
  // the names as they stand now, whatever the list becomes meanwhile.
  if (traceTap_) {
    const WatchList& list = programTest_->watchList();
    std::vector<WatchSlot> slots;
    // Each row is paired with its list entry, in row order.
    for (int r = 0; r < int(list.rows().size()); ++r)
      slots.push_back({list.rows()[std::size_t(r)], list.entryOfRow(r)});
    traceTap_->SetWatchSlots(std::move(slots));
  }
  return programTest_->watchTable();
}
// Made on first call, parented to the editor when there is one, otherwise to the main window.
ProgramWindows& Workbench::programWindows() {
  if (!programWindows_) {
    // The editor opens them: they belong to it and keep it in front.
    programWindows_ = std::make_unique<ProgramWindows>(rerEvir_ ? static_cast<QWidget*>(rerEvir_) : main_.get());
    programWindows_->SetDocument([this]() -> EditorDocument* { return rerEvir_ ? &rerEvir_->document() : nullptr; });
    programWindows_->SetVariableSource(
        [this] { return rerEvir_ ? rerEvir_->CompiledVariables() : std::vector<std::string>{}; });
    // The ramp dialog's unit labels follow the unit chosen on the configuration page.
    const auto unitText = [this](const char* per) {
      const std::string u = configPages_ ? configPages_->widget().unit() : std::string();
      // Example: unit "mm" gives "[mm/s2]" for acceleration and "[mm/s]" for speed. An empty unit
      // gives an empty label.
      return u.empty() ? QString() : QStringLiteral("[%1%2]").arg(QString::fromStdString(u), QLatin1String(per));
    };
    programWindows_->SetUnitSource([unitText] { return unitText("/s2"); }, [unitText] { return unitText("/s"); });
    // The IN and OUT lists offer what the connected controller has: as it
    // reports them, else as its model's connectors name them.
    const auto ioCount = [this](bool inputs) {
      // No model gives 0. A count above zero that the controller reports wins. Otherwise the count
      // comes from the model's connector names for IN or OUT.
      if (state_.modelName.empty()) return 0;
      if (const auto id = DeviceIdentity::FromBytes(state_.identity)) {
        const int reported = inputs ? id->digitalInputs : id->digitalOutputs;
        if (reported > 0) return reported;
      }
      return NumberedSignalCount(state_.modelName, inputs ? "IN" : "OUT");
    };
    programWindows_->SetIoCountSource([ioCount] { return ioCount(true); }, [ioCount] { return ioCount(false); });
  }
  return *programWindows_;
}

void Workbench::CreatePosPanel() {
  programWindows().CreatePosPanel();
  // The position panel is made in any case. The editor hooks are set only when the editor exists.
  if (!rerEvir_) return;
  rerEvir_->SetPositionTableOpener([this] {
    TFPosPanel* panel = programWindows().posPanel();
    panel->show();
    panel->raise();
  });
  rerEvir_->SetPositionBlockRefresher([this](PositionBlock& block) { programWindows().posPanel()->Encode(block); });
  // Names arrive in CP1250 and are converted to UTF-8 before the table lookup.
  rerEvir_->SetPositionNameQuery([this](std::string_view nameCp1250) {
    return FindPositionByName(programWindows().posPanel()->table(), Cp1250ToUtf8(nameCp1250)).has_value();
  });
  rerEvir_->SetPreviewOpener([this] { tools().ShowPreview(); });
  rerEvir_->SetJogOpener([this] { tools().ShowJog(); });
}

void Workbench::CreateVozHelp() {
  programWindows().CreateVozHelp();
  // The help window is made in any case. The editor's opener is set only when the editor exists.
  if (rerEvir_) rerEvir_->SetLanguageHelpOpener([this] { programWindows().vozHelp()->ShowHelp(); });
}

void Workbench::CreateGetVal() { programWindows().CreateGetVal(); }

void Workbench::CreateCommandDialogs() {
  programWindows().CreateCommandDialogs();
  if (!rerEvir_) return;
  // The editor's context menu gets the command-dialog entries for the document it shows.
  rerEvir_->SetContextMenuExtender(
      [this](QMenu& menu, EditorDocument& doc) { programWindows().insertHelp()->AddMenuEntries(&menu, &doc); });
}

void Workbench::ShowProgramEditor() {
  if (!rerEvir_) return;
  rerEvir_->show();
  rerEvir_->raise();
  rerEvir_->activateWindow();
}

// Returns false without an editor. Before the editor's first showing, the path is stored and true
// only means it was handed over. After that, the result is OpenProgram's.
bool Workbench::OpenProgramInEditor(const std::string& path) {
  if (!rerEvir_) return false;
  if (!rerEvir_->WasShown()) {
    // The first showing opens the program it is given instead of the last one.
    rerEvir_->session().SetStoredPath(path);
    ShowProgramEditor();
    return true;
  }
  ShowProgramEditor();
  return rerEvir_->OpenProgram(path);
}

void Workbench::Show() {
  // The pages are filled by now; size the window to them and the screen.
  main_->FitToScreen();
  main_->show();
}

// formCom requires the connection window. The ask-for-port callback checks for it before calling.
void Workbench::ShowConnectionWindow() {
  TFormCom& w = formCom();
  w.open();
  w.raise();
  w.activateWindow();
}

void Workbench::ShowAbout() {
  // open() shows the box window-modal.
  info_->open();
  info_->raise();
}

void Workbench::ShowStatusHistory() {
  // Refreshed before showing, because a hidden window is not redrawn as the history grows.
  historyWindow_->Refresh();
  historyWindow_->show();
  historyWindow_->raise();
  historyWindow_->activateWindow();
}

// A mouse release on the status label opens the history and is consumed. Every other event passes
// on.
bool Workbench::eventFilter(QObject* watched, QEvent* event) {
  if (main_ && watched == main_->ui().Label_Status && event->type() == QEvent::MouseButtonRelease) {
    ShowStatusHistory();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void Workbench::ShowSettings() {
  settings_->show();
  settings_->raise();
  settings_->activateWindow();
}

void Workbench::SelectLanguage(int index) {
  // Any index other than 1 counts as Polish (0).
  index = index == 1 ? 1 : 0;
  language_ = index;
  Ui::TFMain& ui = main_->ui();
  ui.siLangCombo1->setCurrentIndex(index);
  SetCurrentLanguage(index == 1 ? Language::English : Language::Polish);
  if (index == 1) {
    // The program's translator is installed only if loading succeeds. The flag records whether it
    // is installed, so removal happens only once.
    if (!translatorInstalled_ && translator_.load(QStringLiteral(":/i18n/ktr_en.qm"))) {
      translatorInstalled_ = QCoreApplication::installTranslator(&translator_);
    }
  } else if (translatorInstalled_) {
    QCoreApplication::removeTranslator(&translator_);
    translatorInstalled_ = false;
  }
  // Qt's own texts (file dialogs, "OK"/"Cancel", context menus) are English
  // in the library; Polish comes from Qt's translation of itself.
  if (index == 0) {
    // Qt's own Polish translation comes from the library's translation folder and is installed
    // only when it loads.
    if (!qtBaseInstalled_ &&
        qtBaseTranslator_.load(QLocale(QLocale::Polish), QStringLiteral("qtbase"), QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      qtBaseInstalled_ = QCoreApplication::installTranslator(&qtBaseTranslator_);
    }
  } else if (qtBaseInstalled_) {
    QCoreApplication::removeTranslator(&qtBaseTranslator_);
    qtBaseInstalled_ = false;
  }
  // Qt posts the retranslation to every window; delivering it now means the
  // whole workbench speaks the new language before this call returns.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  // Texts that core makes at run time follow here in any case.
  RefreshLanguageTexts();
}

// Sets the texts the form does not own: tooltips, the checked language action, the caption and the
// connection window's rendering.
void Workbench::RefreshLanguageTexts() {
  if (!main_) return;
  Ui::TFMain& ui = main_->ui();
  if (auto* history = ui.centralwidget->findChild<QToolButton*>(QStringLiteral("Btn_StatusHistory"))) {
    const QString tip = tr("Historia komunikatów");
    history->setToolTip(tip);
    ui.Label_Status->setToolTip(tip);
  }
  ui.Action_LangPolish->setChecked(language_ == 0);
  ui.Action_LangEnglish->setChecked(language_ == 1);
  // The caption counts as connected only when the link is up and the controller has named its
  // model.
  ShowCaption(link_->State() == LinkState::Connected && !state_.modelName.empty());
  if (link_->window()) link_->window()->Render();
}

void Workbench::ShowCaption(bool connected) {
  if (!main_) return;
  const CaptionView caption = connected ? ConnectedCaption(state_) : NotConnectedCaption();
  QLabel* label = main_->ui().ConnectionStatus;
  label->setText(QString::fromStdString(caption.text));
  SetBackground(label, caption.background, caption.textColour);
}

void Workbench::SetConnectedCaptionText(const std::string& text) {
  if (main_) main_->ui().ConnectionStatus->setText(QString::fromStdString(text));
}

// Runs on the display timer. It gathers the link state, the current page and the decimals, lets
// display_ work out the view, then pushes it to the manual page, the program status field and the
// user-register page. The status text is set only when it differs.
void Workbench::DisplayTick() {
  if (!main_) return;
  DisplayInputs in;
  in.link = link_->State();
  in.page = CurrentPage();
  in.displayDecimals = displayDecimals_;
  in.currentText = configPages_->CurrentText();
  in.reducedCurrentText = configPages_->ReducedCurrentText();
  display_.Tick(state_, in);
  manualPage_->Render(display_.view());
  // The program page's state field.
  QLineEdit* programStatus = main_->ui().Disp_ProgramStatus;
  const QString programText = QString::fromStdString(display_.view().programStatusText);
  if (programStatus->text() != programText) programStatus->setText(programText);
  SetBackground(programStatus, display_.view().programStatusColour);
  // A stale view marks the link as unreachable for the user-register page.
  userRegsPage_->SetLinkReachable(!display_.view().stale);
}

MainPage Workbench::CurrentPage() const {
  // Pages not matched here, such as the designer's other tabs, count as Other.
  if (!main_) return MainPage::Other;
  const Ui::TFMain& ui = main_->ui();
  const QWidget* page = ui.PageControl1->currentWidget();
  if (page == manualPage_) return MainPage::Control;
  if (configPages_ && page == &configPages_->widget()) return MainPage::Config;
  if (page == ui.Page_Program) return MainPage::Program;
  if (page == userRegsPage_) return MainPage::UserRegs;
  return MainPage::Other;
}

void Workbench::ShowMessageBox(const std::string& text, const std::string& caption, MessageIcon icon) {
  // Most boxes are asked for from inside reply handling. A nested event loop
  // there would hold back every reply behind the one being handled and let
  // the link fall silent, so the box opens once the handler has returned, and
  // it does not block: replies, polls and the link state go on while it is up.
  posted_->Show(icon == MessageIcon::Warning ? DialogIcon::Warning : DialogIcon::Information, text, caption);
}

// This and the forwarders below do nothing until the page they reach exists.
void Workbench::SetSpeedDisplayBackground(Rgb colour) {
  if (manualPage_) manualPage_->SetSpeedBackground(colour);
}

void Workbench::MarkVelocityFieldExceeded() {
  if (manualPage_) manualPage_->MarkVelocityExceeded();
}

void Workbench::SetUpForModel(const std::string& modelName) {
  if (configPages_) configPages_->SetUpForModel(modelName);
}

void Workbench::SetStartModeIndex(int index) {
  if (configPages_) configPages_->SetStartModeIndex(index);
}

void Workbench::RefreshConfigPage() {
  if (configPages_) configPages_->RefreshConfigPage();
}

void Workbench::ShowUserRegisters(const UserRegValues& values) {
  if (userRegsPage_) userRegsPage_->ShowValues(values);
}

// The manual page's speed is passed to the tools, which return the speed to poll. Without tools,
// the manual speed is used as it is.
std::int16_t Workbench::JogSpeed() const {
  const std::int16_t manual = manualPage_ ? manualPage_->control().jogSpeed() : 0;
  return tools_ ? tools_->PollJogSpeed(manual) : manual;
}

// Made on first call. Its menus are retranslated on each language change of the main window.
ToolsWindows& Workbench::tools() {
  if (!tools_) {
    tools_ = std::make_unique<ToolsWindows>(
        ToolsContext{main_.get(), timers_, &state_, &link_->Sender(), [this] { return displayDecimals_; }});
    QObject::connect(main_.get(), &TFMain::languageChanged, main_.get(), [this] { tools_->RetranslateMenus(); });
  }
  return *tools_;
}

void Workbench::EvaluateEncoderTest(std::int16_t result) {
  if (tools_) tools_->EvaluateEncoderTest(result);
}

// field is 0-based while the page's rows are 1-based, so field 0 reads row 1. Out of range or
// without the page, "0" is returned.
std::string Workbench::UserRegAddressText(int field) const {
  if (!userRegsPage_ || field < 0 || field >= kUserRegisterRows) return "0";
  return userRegsPage_->addressField(field + 1)->text().toStdString();
}

void Workbench::MarkUserRegAddress(int field, bool valid) {
  if (!userRegsPage_ || field < 0 || field >= kUserRegisterRows) return;
  // Valid addresses get a light grey background, invalid ones light red.
  SetBackground(userRegsPage_->addressField(field + 1), valid ? Rgb{240, 240, 240} : colors::kLightRed);
}

// Runs once, on the main window's close; later calls return at once. The editor is closed first.
// Then the user-register rows, the link choice and the USB device number are written, and the
// simulator flag is written separately.
void Workbench::CloseDown() {
  if (closedDown_ || !main_) return;
  closedDown_ = true;
  // The editor has its own question about unsaved text and writes voz_config.ini.
  if (rerEvir_ && rerEvir_->isVisible()) rerEvir_->close();
  Ui::TFMain& ui = main_->ui();
  CloseDownState s;
  for (int n = 1; n <= kUserRegisterRows; ++n) {
    UserRegisterRowConfig& row = s.rows[static_cast<std::size_t>(n - 1)];
    row.name = userRegsPage_->nameField(n)->text().toStdString();
    row.addr = userRegsPage_->addressField(n)->text().toStdString();
    row.type = userRegsPage_->typeList(n)->currentIndex();
  }
  // CurrentChoice keeps the last real port while the simulator is on, so the stored port survives
  // a simulator session.
  const StoredLinkChoice choice = link_->CurrentChoice();
  s.serialEnable = choice.serialEnable;
  s.serialComName = choice.serialComIndex;
  s.serialComPath = choice.serialComPath;
  s.hidDevNum = ui.Cb_HidDevNum->currentIndex();
  WriteCloseDown(config_, s);
  config_.ini().writeBool("Communication", "Simulator", choice.simulator);
}

}  // namespace ktr
