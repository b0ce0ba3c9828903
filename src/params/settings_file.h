#pragma once
// The controller settings file (*.cfg): the configuration blocks as an INI
// file with the sections Axis0, IN0 .. IN8, AIN0 and VOZ_PROGRAM. Saving
// replaces this program's keys in place and keeps every other line of an
// existing file; a new file gets the sections and keys in their fixed order.
// The file is replaced atomically, so a failed save leaves the old one.
// Loading never fails: a missing file, section or key gives its default.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "params/blocks.h"
#include "params/config_page.h"
#include "params/validators.h"

namespace ktr {

// The file dialogs of the settings file.
inline constexpr std::string_view kSettingsOpenTitle = "Otwórz plik programu";
inline constexpr std::string_view kSettingsSaveTitle = "Zapisz program";
inline constexpr std::string_view kSettingsFilter = "DOZ440 config|*.cfg";

// Shown when the page cannot be taken into the blocks; nothing is written.
inline constexpr MessageBoxText kSettingsSaveErrorBox{
    "Błąd zapisu ustawień sterownika. Sprawdź czy ustawnia sterownika są wprowadzone poprawnie.", "Zapis ustawień"};

// The "Gear" text: up to 15 significant digits with "." whatever the
// locale, so the file reads the same on every machine.
std::string GearText(float gear);

// Writes the blocks' keys into `existing` (the current file contents, empty
// for a new file) and returns the new contents. `activate` is the item index
// of the start-mode group, written as it is.
std::string SaveSettingsText(std::string_view existing, const ControllerConfig& config, int activate);

// Reads every key with its default into `config`; Rs485Params.AckDelay is
// not stored in the file and stays as it was. Returns the Activate value as
// written (the start-mode group's item index).
int LoadSettingsText(std::string_view text, ControllerConfig& config);

// Every key of the file with its value for config, in the order a new file
// has them (VOZ_PROGRAM.Activate last).
struct SettingsKeyValue {
  std::string_view section;
  std::string_view key;
  std::string value;
};
std::vector<SettingsKeyValue> SettingsKeyValues(const ControllerConfig& config, int activate);

// Saves the blocks to the file at `path`; nullopt on success, else the error
// text. An existing file that cannot be read is not overwritten.
std::optional<std::string> SaveSettingsFile(const std::string& path, const ControllerConfig& config, int activate);

// Loads the file at `path` (defaults for a missing file) into `config` and
// returns the Activate value.
int LoadSettingsFile(const std::string& path, ControllerConfig& config);

// The menu's save: the page into the blocks (drive, then inputs and
// communication), then the file.
struct SettingsSaveOutcome {
  // "Błąd parametru" boxes of fields that stopped a fill (at most one per fill).
  std::vector<MessageBoxText> fieldWarnings;
  // The page could not be taken into the blocks: show kSettingsSaveErrorBox; nothing was written.
  bool pageError = false;
  // Writing the file failed (the old file is kept): the error to show.
  std::optional<std::string> fileError;
  bool written() const { return !pageError && !fileError; }
};
SettingsSaveOutcome SaveSettingsFromPage(const std::string& path, ConfigPage& page, ControllerConfig& config,
                                         char systemSeparator);

// The menu's load: the file into the blocks, the start mode into its group,
// every block onto the page. Sends nothing; the reply-delay check box, which
// the file does not hold, stays as it was. A missing file shows the
// defaults; a file that exists but cannot be read changes nothing and gives
// the error text to show.
std::optional<std::string> LoadSettingsToPage(const std::string& path, ConfigPage& page, ControllerConfig& config,
                                              const PageDevice& device, char systemSeparator);

}  // namespace ktr
