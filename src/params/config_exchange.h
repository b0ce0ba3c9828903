#pragma once
// The configuration's exchanges with the controller, seen from the pages.
//
// DeviceState::config keeps the one copy of the blocks (raw bytes) and
// ConfigChains advances each chain only on the reply its step waits for; this
// class starts each chain and moves blocks between that copy, the typed blocks and the page:
//
//   read:     ReadFromDevice()      50(axis 0) -> 51 -> 52 -> 53 -> 54 -> hooks
//                                   SetStartModeIndex, RefreshConfigPage -> ShowOnPage()
//   drive:    SaveDriveToDevice()   page -> AxisParams -> 178 -> copy, "saved" box
//   I/O:      SaveIoToDevice()      page -> blocks -> 179 -> 180 -> 181 -> copy, "saved" box
//   start:    SaveStartModeToDevice()                     182 -> "saved" text
//   factory:  RestoreFactory()      228 -> 50 (short form) -> ... as read
//
// The chains themselves are ConfigChains': each step waits for its own
// reply. Writes are refused until the connected controller's configuration
// is known (read from it, or a settings file loaded since connecting), and a
// page whose fill stopped on a field sends nothing.

#include <optional>
#include <string>
#include <string_view>

#include "link/link_api.h"
#include "params/blocks.h"
#include "params/config_page.h"
#include "params/settings_file.h"
#include "protocol/config_chain.h"
#include "protocol/device_state.h"

namespace ktr {

// The question before a factory restore (OK / Cancel, warning icon).
inline constexpr MessageBoxText kFactoryRestoreQuestion{"Przywrócić do ustawień fabrycznych?", "Ustawienia fabryczne"};

// The typed blocks of the dispatcher's copy; the start mode, which the copy
// does not hold, is taken from `startModeIndex` (the page's radio group).
ControllerConfig ConfigFromDeviceState(const DeviceState& state, int startModeIndex);
// Puts the four blocks into the dispatcher's copy.
void StoreConfigInDeviceState(const ControllerConfig& config, DeviceState& state);
// The identity fields the page uses.
PageDevice PageDeviceOf(const DeviceState& state);

class ConfigExchange {
 public:
  ConfigExchange(DeviceState& state, ConfigChains& chains) : state_(state), chains_(chains) {}

  // "Odczytaj": the read chain, starting with 50 and the axis byte.
  void ReadFromDevice(ChainDone done = {});
  // "Zapisz" on the drive tab (and "Wyślij do urządzenia"): fill the drive
  // block from the page and send it. Refused (nothing filled) while writing
  // is not allowed; a fill that stopped on a field or a list without a
  // selection sends nothing. `done` gets the chain's result when it was sent,
  // and the refusal otherwise.
  FillResult SaveDriveToDevice(ConfigPage& page, char systemSeparator, ChainDone done = {});
  // "Zapisz do urządzenia": fill the I/O blocks from the page and send them
  // (input, analog, RS485), same rules.
  FillResult SaveIoToDevice(ConfigPage& page, char systemSeparator, ChainDone done = {});
  // "Zapisz do sterownika" on the program tab: the radio group's item index.
  // False when refused (or no item is chosen).
  bool SaveStartModeToDevice(const ConfigPage& page, ChainDone done = {});
  // "Przywróć fabryczne" after the user confirmed kFactoryRestoreQuestion.
  bool RestoreFactory(ChainDone done = {});
  // Why writing is refused now (translated), nullopt when it is allowed.
  std::optional<std::string> WriteRefusal() const;
  ConfigChains& chains() { return chains_; }

  // The dispatcher's RefreshConfigPage: every block on the page.
  void ShowOnPage(ConfigPage& page, char systemSeparator) const;
  // The dispatcher's SetStartModeIndex: an index outside the group leaves it
  // without a selection.
  static void SetStartMode(ConfigPage& page, int index);
  // The model adaptation's share of the page (step-division entries).
  static bool AdaptToModel(ConfigPage& page, std::string_view modelName) { return AdaptPageToModel(page, modelName); }

  // The settings file: save takes the page through the blocks into the
  // file; load fills the blocks and the page and sends nothing (and, while
  // connected, lets the pages be written).
  SettingsSaveOutcome SaveToFile(const std::string& path, ConfigPage& page, char systemSeparator);
  // The error text when an existing file cannot be read (nothing changes then).
  std::optional<std::string> LoadFromFile(const std::string& path, ConfigPage& page, char systemSeparator);
  // A configuration made from a settings file (the whole file, or the keys
  // the user took from it) onto the page and into the blocks, as loading the
  // file does; the reply-delay box stays as it is.
  void ShowLoaded(const ControllerConfig& config, ConfigPage& page, char systemSeparator);

 private:
  DeviceState& state_;
  ConfigChains& chains_;
};

}  // namespace ktr
