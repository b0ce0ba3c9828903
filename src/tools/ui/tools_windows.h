#pragma once
// The diagnostic windows of the workbench: the preview panel, the encoder
// test, the device information and connector windows, the jog window and the
// axis calculator. Each is created once in its place of the creation order;
// the menu entries made here go where the main window places them.

#include <QAction>
#include <QPointer>

class QWidget;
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
class TFPreview;
struct DeviceState;

struct ToolsContext {
  QWidget* main = nullptr;  // parent of every tool window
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

  // Menu entries that open a window, made with it (nullptr before): the
  // preview and the jog window for "Opcje", the third model's connectors
  // for "Info".
  QAction* previewEntry() const { return previewEntry_; }
  QAction* jogEntry() const { return jogEntry_; }
  QAction* prxKtrConnectorsEntry() const { return prxKtrEntry_; }

  // The menu entries' texts in the current language; the main window calls
  // it when the language changes.
  void RetranslateMenus();

 private:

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
  QPointer<QAction> previewEntry_;
  QPointer<QAction> jogEntry_;
  QPointer<QAction> prxKtrEntry_;
};

}  // namespace ktr
