#pragma once
// The workbench as a whole: config.ini, the link, the reply dispatcher, the
// status poll, the live display and the windows, created in their order and
// wired together. main() makes one; the window tests make one over fake
// ports and a fake clock.

#include <QObject>
#include <QPointer>
#include <QTranslator>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_config.h"
#include "link/hid_device.h"
#include "link/serial_port.h"
#include "link/ui/link_start.h"
#include "protocol/dispatcher.h"
#include "protocol/poller.h"
#include "protocol/status_display.h"
#include "protocol/status_history.h"
#include "util/timer.h"
#include "util/ui/qt_dialogs.h"

class QAction;

namespace ktr {

class ConfigPages;
class LinkStack;
class FrameRecorder;
class RecordingView;
class ManualPage;
class ProgramBlockGroup;
class ProgramTestPanel;
class TFormUpload;
class MotionTraceTap;
class TFMain;
class TFInfo;
class TFSettings;
class StatusHistoryWindow;
class TFRerEvir;
class ProgramWindows;
class TFormCom;
class ToolsWindows;
class UserRegsPage;

// What the workbench runs on. Empty members get the real thing: Qt timers,
// the machine's serial ports and USB HID devices (or none when the adapters
// are absent), and Qt message boxes and file dialogs.
struct WorkbenchPlatform {
  TimerFactory* timers = nullptr;
  Clock* clock = nullptr;
  SerialPort* serial = nullptr;
  HidBackend* hid = nullptr;
  Dialogs* dialogs = nullptr;
};

// config.ini's place: beside the executable when one already stands there
// (a portable installation), else the per-user configuration folder.
std::string DefaultConfigPath();

class Workbench : public QObject, public DispatchHooks, public PollSource {
  Q_OBJECT
 public:
  static constexpr int kDisplayTickMs = 50;

  explicit Workbench(std::string configPath, WorkbenchPlatform platform = {});
  ~Workbench() override;

  // Creates every window in the creation order; the main window stays hidden
  // until Show().
  void CreateWindows();
  void Show();
  // After Show: connects to the link named on the command line, else, when
  // "Połącz przy starcie" is ticked, to the stored one. False when the
  // request names a baud rate the link does not offer.
  bool StartLink(const LinkStartRequest& request = {});

  // Window creation, called in order by CreateWindows.
  void CreateMain();
  void CreateInfo();
  void CreateSettings();
  void CreateFormCom();
  void CreateRerEvir();
  void CreateProgramTransfer();
  // The editor's helper windows: position table, language help, index
  // dialog, command dialogs with the snippet menu.
  void CreatePosPanel();
  void CreateVozHelp();
  void CreateGetVal();
  void CreateCommandDialogs();
  // The diagnostic windows that the main window's buttons and menus open.
  void CreatePreview();
  void CreateJog();
  void CreateDevInfo();
  void CreateDevKTR320();
  void CreateDevKTR310();
  // Names of the windows created, in creation order.
  const std::vector<std::string>& createdWindows() const { return created_; }

  // Language index 0 Polish, 1 English, for every window at once.
  void SelectLanguage(int index);
  int language() const { return language_; }

  // The main window's close-down: writes the keys config.ini keeps.
  void CloseDown();

  int displayDecimals() const { return displayDecimals_; }
  bool firstStart() const { return firstStart_; }

  TFMain& main() { return *main_; }
  TFInfo& info() { return *info_; }
  TFSettings& settings() { return *settings_; }
  TFormCom& formCom();
  LinkStack& link() { return *link_; }
  AppConfig& config() { return config_; }
  const DeviceState& deviceState() const { return state_; }
  const StatusDisplay& display() const { return display_; }
  StatusLine& statusLine() { return *statusLine_; }
  // How every window asks and tells the user; its boxes open once the caller
  // has returned.
  Dialogs& dialogs() { return *posted_; }
  // The diagnostic windows, made with the first of them in the creation order.
  ToolsWindows& tools();
  ConfigPages& configPages() { return *configPages_; }
  ManualPage& manualPage() { return *manualPage_; }
  UserRegsPage& userRegsPage() { return *userRegsPage_; }
  // The program editor (a child window of the main window).
  TFRerEvir& rerEvir() { return *rerEvir_; }
  ProgramWindows& programWindows();
  // Shows the program editor; with a path, that program is opened in it.
  void ShowProgramEditor();
  bool OpenProgramInEditor(const std::string& path);

  // Recording of the line into a file of JSON lines ("Połączenie →
  // Nagrywaj", --record FILE). False, with the reason told, when the file
  // cannot be written.
  bool StartRecording(const std::string& path);
  void StopRecording();
  bool recording() const { return recorder_ != nullptr; }
  // The connection window's "Otwórz nagranie…": a recording as a list of messages.
  void OpenRecording();
  RecordingView* recordingView() const { return recordingView_; }
  QAction* recordAction() const { return recordAction_; }

  // The menu actions.
  void ShowConnectionWindow();
  void ShowAbout();
  void ShowSettings();
  // The status line's recent results ("Historia komunikatów").
  void ShowStatusHistory();
  const StatusHistory& statusHistory() const { return statusHistory_; }
  StatusHistoryWindow& statusHistoryWindow() { return *historyWindow_; }

  // One display tick (DisplayData), also run by the timer every 50 ms.
  void DisplayTick();

  // DispatchHooks
  MainPage CurrentPage() const override;
  void ShowMessageBox(const std::string& text, const std::string& caption, MessageIcon icon) override;
  void SetConnectedCaptionText(const std::string& text) override;
  void SetSpeedDisplayBackground(Rgb colour) override;
  void MarkVelocityFieldExceeded() override;
  void EvaluateEncoderTest(std::int16_t result) override;
  void SetUpForModel(const std::string& modelName) override;
  void SetStartModeIndex(int index) override;
  void RefreshConfigPage() override;
  void ShowUserRegisters(const UserRegValues& values) override;
  std::optional<std::uint16_t> RecompileProgram() override;
  void TransferReply(const std::uint8_t* m, std::size_t length) override;

  // The transfer window, the program page's program-file group and the
  // editor's run control.
  TFormUpload& upload() { return *upload_; }
  ProgramBlockGroup& programBlockGroup() { return *programBlock_; }
  ProgramTestPanel& programTest() { return *programTest_; }

  // PollSource
  std::int16_t JogSpeed() const override;
  std::string UserRegAddressText(int field) const override;
  void MarkUserRegAddress(int field, bool valid) override;
  bool ProgramWindowVisible() const override;
  WatchTable CurrentWatchTable() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A page of the main window's tabs, titled with its own title.
  void AddPage(QWidget* page, int index);
  void ShowCaption(bool connected);
  void RefreshLanguageTexts();

  AppConfig config_;
  bool firstStart_ = false;
  WorkbenchPlatform platform_;
  std::unique_ptr<QtDialogs> ownDialogs_;
  std::unique_ptr<PostedDialogs> posted_;
  std::unique_ptr<TimerFactory> ownTimers_;
  std::unique_ptr<Clock> ownClock_;
  std::unique_ptr<SerialPort> ownSerial_;
  std::unique_ptr<HidBackend> ownHid_;
  TimerFactory* timers_ = nullptr;
  Clock* clock_ = nullptr;

  std::unique_ptr<LinkStack> link_;
  std::unique_ptr<std::ofstream> recordFile_;
  std::unique_ptr<FrameRecorder> recorder_;
  std::string recordPath_;
  QAction* recordAction_ = nullptr;
  RecordingView* recordingView_ = nullptr;  // child of the main window
  std::unique_ptr<StatusLine> statusLine_;
  StatusHistory statusHistory_;
  StatusHistoryWindow* historyWindow_ = nullptr;  // child of the main window
  DeviceState state_;
  std::unique_ptr<Dispatcher> dispatcher_;
  std::unique_ptr<Poller> poller_;
  StatusDisplay display_;
  std::unique_ptr<Timer> displayTimer_;

  std::unique_ptr<TFMain> main_;
  TFInfo* info_ = nullptr;  // children of the main window
  TFSettings* settings_ = nullptr;
  ManualPage* manualPage_ = nullptr;
  UserRegsPage* userRegsPage_ = nullptr;
  // Feeds the manual page's motion chart from the replies on their way to
  // the dispatcher.
  std::unique_ptr<MotionTraceTap> traceTap_;
  std::unique_ptr<ToolsWindows> tools_;  // the windows themselves are the main window's children
  ConfigPages* configPages_ = nullptr;
  TFRerEvir* rerEvir_ = nullptr;   // a child of the main window
  TFormUpload* upload_ = nullptr;  // children of the main window
  ProgramBlockGroup* programBlock_ = nullptr;
  ProgramTestPanel* programTest_ = nullptr;  // owned by the editor
  std::unique_ptr<ProgramWindows> programWindows_;
  std::vector<std::string> created_;

  int displayDecimals_ = kDefaultDecimalPoint;
  int language_ = 0;
  QTranslator translator_;
  bool translatorInstalled_ = false;
  QTranslator qtBaseTranslator_;
  bool qtBaseInstalled_ = false;
  bool closedDown_ = false;
};

}  // namespace ktr
