#pragma once
// The configuration of the main window: the two configuration tabs on
// "Konfiguracja", the start-mode group on "Program ruchu", the
// "Konfiguracja" menu and the hover help in MemoHelp. It turns the user's
// actions into the exchanges of ConfigExchange, shows what the dispatcher
// reports back (model, start mode, blocks), keeps the unit labels of every
// page in step with the chosen unit and adapts the pages to the model.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>

#include "link/link_api.h"
#include "params/config_exchange.h"
#include "protocol/device_state.h"
#include "protocol/dispatcher.h"
#include "tools/drive_tab_target.h"

namespace Ui {
class TFMain;
}

namespace ktr {

class ConfigPageWidget;

class ConfigPages : public QObject, public DriveTabTarget {
  Q_OBJECT
 public:
  using MessageBoxFn = std::function<void(const std::string& text, const std::string& caption, MessageIcon icon)>;
  // OK/Cancel question with a warning icon; true for OK.
  using QuestionFn = std::function<bool(const QString& text, const QString& caption)>;
  // A settings file to open (save = false) or to save to; empty when cancelled.
  using FileChooserFn = std::function<QString(bool save)>;

  ConfigPages(Ui::TFMain& ui, LinkSender& link, DeviceState& state, ConfigChains& chains, MessageBoxFn messageBox,
              QObject* parent = nullptr);
  ~ConfigPages() override;

  ConfigPageWidget& widget() { return *widget_; }
  void SetQuestion(QuestionFn ask) { ask_ = std::move(ask); }
  void SetFileChooser(FileChooserFn choose) { chooseFile_ = std::move(choose); }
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
  void InstallHoverHelp();
  void ShowPage(const ConfigPage& page);
  void ReportFill(const FillResult& result);
  // True (with the reason in the status line) while writing is refused.
  bool Refused();
  // Shows a fill's warning or error; false when nothing may be sent.
  bool WarnBeforeSending(const ConfigPage& page, bool drive);
  void ShowBox(std::string_view text, std::string_view caption, MessageIcon icon);
  char Separator() const;

  Ui::TFMain& ui_;
  LinkSender& link_;
  DeviceState& state_;
  ConfigExchange exchange_;
  MessageBoxFn messageBox_;
  QuestionFn ask_;
  FileChooserFn chooseFile_;
  std::function<void()> openEncoderTest_;
  std::function<void()> openAxisCalculator_;
  ConfigPageWidget* widget_ = nullptr;  // a child of Page_Config
  std::string model_;
  QString lastFolder_;
  bool unitsRefreshed_ = false;
};

}  // namespace ktr
