#pragma once
// The configuration page of the main window (the two configuration tabs),
// the "Konfiguracja" menu's entries and the start-mode group the program
// page lends it. It turns the user's actions into the exchanges of
// ConfigExchange, shows what the dispatcher reports back (model, start mode,
// blocks) and tells the other pages the chosen unit and the model.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <string>

#include "link/link_api.h"
#include "params/config_diff.h"
#include "params/config_exchange.h"
#include "protocol/device_state.h"
#include "protocol/dispatcher.h"
#include "tools/drive_tab_target.h"
#include "util/dialogs.h"

class QAction;
class QPushButton;
class QRadioButton;

namespace ktr {

class ConfigPageWidget;

// The program page's start-mode choice and its "Zapisz" button.
struct StartModeGroup {
  std::array<QRadioButton*, 3> modes{};
  QPushButton* save = nullptr;
};

class ConfigPages : public QObject, public DriveTabTarget {
  Q_OBJECT
 public:
  // The boxes, the factory-restore question and the settings-file dialogs
  // go through dialogs.
  ConfigPages(LinkSender& link, DeviceState& state, ConfigChains& chains, Dialogs& dialogs, QObject* parent = nullptr);
  ~ConfigPages() override;

  // The page, for the main window's tabs.
  ConfigPageWidget& widget() { return *widget_; }
  // The "Konfiguracja" menu's entries in their order, a separator among them.
  QList<QAction*> menuActions() const;
  void SetStartModeGroup(StartModeGroup group);
  // The drive tab's "Test" and "Konfigurator" buttons open these windows.
  void SetEncoderTestOpener(std::function<void()> open) { openEncoderTest_ = std::move(open); }
  void SetAxisCalculatorOpener(std::function<void()> open) { openAxisCalculator_ = std::move(open); }

  // Reply dispatcher hooks.
  void SetUpForModel(const std::string& modelName);
  void SetStartModeIndex(int index);
  void RefreshConfigPage();

  // Buttons of the tabs and the program page.
  void ReadFromDevice();
  void SaveDriveToDevice();
  void SaveIoToDevice();
  void SaveStartModeToDevice();
  // Asks first; Cancel sends nothing.
  void RestoreFactoryAsked();

  // The "Konfiguracja" menu.
  void SendDriveBlock();  // the drive tab as it stands, validated like "Zapisz"
  // Enables the write buttons and menu items only while writing is allowed;
  // their hover text says why not.
  void UpdateWriteButtons();
  void RestoreFactoryNow();
  void ReadSettingsFromFile();
  void SaveSettingsToFile();
  // The file operations behind the menu, for a chosen path.
  void LoadSettingsFrom(const QString& path);
  bool SaveSettingsTo(const QString& path);
  // The settings file saved beside a program: written only from a
  // configuration read from a controller or loaded from a file since the
  // start. Before that the pages hold nothing of a controller, so nothing is
  // written, no field is checked and false comes back.
  bool SaveKnownSettingsTo(const QString& path);

  // The unit labels of the configuration page; unitsShown tells the other
  // pages.
  void RefreshUnits();
  // The start-mode group's item index, -1 when none is chosen.
  int StartModeIndex() const;
  // The ampere texts the manual page's current display shows.
  std::string CurrentText() const;
  std::string ReducedCurrentText() const;
  // The whole page model as the controls hold it.
  ConfigPage ReadPage() const;

  // The configurations a comparison can take its sides from.
  enum class Source { Controller, File, Factory, Pages };
  // That side's configuration; nullopt (with the reason told) when there is
  // none: no controller read yet, a file not chosen or unreadable, a page
  // field that cannot be taken. `label` gets its name for the window.
  std::optional<ControllerConfig> SourceConfig(Source source, QString* label);
  // Puts the given differences' B values onto the pages (nothing is sent).
  void TakeOntoPages(const std::vector<ConfigDifference>& taken);
  // What the controller held when its configuration was last read.
  const std::optional<ControllerConfig>& controllerHeld() const { return controllerHeld_; }
  // The comparison window (one, made on first use).
  void OpenCompareWindow();

  // DriveTabTarget
  std::optional<int> StepDivision() const override;
  void ApplyAxisCalculator(const AxisCalculatorResult& result) override;
  std::uint16_t DriveBlockEncoderResolution() const override;
  void MarkEncoderResolution(Rgb colour) override;

 Q_SIGNALS:
  // The unit the pages show, empty before one is chosen.
  void unitsShown(const std::string& unit);
  // The pages were set up for a model they know.
  void modelShown(const std::string& model);

 private:
  void Wire();
  QRadioButton* StartModeButton(int index) const;
  void ShowPage(const ConfigPage& page);
  void ReportFill(const FillResult& result);
  // True (with the reason in the status line) while writing is refused.
  bool Refused();
  // Shows a fill's warning or error; false when nothing may be sent.
  bool WarnBeforeSending(const ConfigPage& page, bool drive);
  void Warn(std::string_view text, std::string_view caption);
  // A settings file to open or to save to; empty when cancelled.
  QString ChooseFile(bool save);
  // The pages' configuration: the controller's (or the last loaded) blocks
  // with the page's fields taken in; nullopt when a field cannot be taken.
  std::optional<ControllerConfig> ConfigFromPages(bool warn);
  // Before a block is written: lists what it changes in the controller and
  // asks once; true to send.
  bool ConfirmChanges(const ConfigPage& page, bool drive);
  char Separator() const;

  LinkSender& link_;
  DeviceState& state_;
  ConfigExchange exchange_;
  Dialogs& dialogs_;
  std::function<void()> openEncoderTest_;
  std::function<void()> openAxisCalculator_;
  QPointer<ConfigPageWidget> widget_;  // a tab of the main window once placed there
  QAction* separator_ = nullptr;
  StartModeGroup startMode_;
  std::string model_;
  QString lastFolder_;
  bool unitsRefreshed_ = false;
  std::optional<ControllerConfig> controllerHeld_;
  QAction* compare_ = nullptr;
  QPointer<QWidget> compareWindow_;
};

}  // namespace ktr
