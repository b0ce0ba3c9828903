#pragma once
// The diagnostic windows of the workbench: the preview panel, the encoder
// test, the device information and connector windows, the jog window and the
// axis calculator. Each is created once in its place of the creation order
// and wired to the main window's menus and buttons as it is created.

#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>

#include "util/timer.h"

class QAction;

namespace ktr {

class ConnectorWindow;
class DriveTabTarget;
class LinkSender;
class TFAxisConfig;
class TFDevInfo;
class TFEncTest;
class TFJog;
class TFMain;
class TFPreview;
struct DeviceState;

struct ToolsContext {
  TFMain* main = nullptr;  // parent of every tool window, owner of the menus
  TimerFactory* timers = nullptr;
  DeviceState* state = nullptr;
  LinkSender* link = nullptr;
  std::function<int()> displayDecimals;
};

class ToolsWindows {
 public:
  explicit ToolsWindows(ToolsContext context);
  ~ToolsWindows();

  // Creation, one call per window in the creation order.
  void CreatePreview();
  void CreateAxisConfig();
  void CreateJog();
  void CreateEncTest();
  void CreateDevInfo();
  void CreateDevKTR320();
  void CreateDevKTR310();

  // The configuration page's drive tab, once it exists; nullptr unplugs it.
  void SetDriveTab(DriveTabTarget* target);

  // The finished encoder test's count, from the reply dispatcher.
  void EvaluateEncoderTest(std::int16_t count);
  // The jog speed the status poll carries: the manual page's jog, else the
  // jog window's axis M1.
  std::int16_t PollJogSpeed(std::int16_t manualPageJog) const;

  // Openers for the buttons of other windows (the drive tab's "Test" and
  // "Konfigurator") and for the menus.
  void ShowPreview();
  void ShowJog();
  void ShowEncoderTest();
  void ShowAxisCalculator();
  void ShowDeviceInfo();
  void ShowConnectors(const std::string& model);

  TFPreview* preview() const;
  TFAxisConfig* axisConfig() const;
  TFJog* jog() const;
  TFEncTest* encTest() const;
  TFDevInfo* devInfo() const;
  ConnectorWindow* connectors(const std::string& model) const;

 private:
  void RetranslateMenus();

  ToolsContext context_;
  DriveTabTarget* driveTab_ = nullptr;
  QPointer<TFPreview> preview_;
  QPointer<TFAxisConfig> axisConfig_;
  QPointer<TFJog> jog_;
  QPointer<TFEncTest> encTest_;
  QPointer<TFDevInfo> devInfo_;
  QPointer<ConnectorWindow> ktr320_;
  QPointer<ConnectorWindow> ktr310_;
  QPointer<ConnectorWindow> prxKtr_;
  // Menu entries made here rather than in the main window's form.
  QPointer<QAction> optionsPreview_;
  QPointer<QAction> optionsJog_;
  QPointer<QAction> optionsSeparator_;
  QPointer<QAction> prxKtrHelp_;
};

}  // namespace ktr
