#pragma once
// The configuration's exchanges with the controller, seen from the pages.
//
// The reply dispatcher keeps the one copy of the blocks (DeviceState::config,
// raw bytes) and advances the chains on the replies; this class starts each
// chain and moves blocks between that copy, the typed blocks and the page:
//
//   read:     ReadFromDevice()      50(axis 0) -> 50 -> 51 -> 52 -> 53 -> 54 -> hooks
//                                   SetStartModeIndex, RefreshConfigPage -> ShowOnPage()
//   drive:    SaveDriveToDevice()   page -> AxisParams -> copy -> 178 -> "saved" box
//   I/O:      SaveIoToDevice()      page -> blocks -> copy -> 179 -> 180 -> 181 -> "saved" box
//   start:    SaveStartModeToDevice()                     182 -> "saved" text
//   factory:  RestoreFactory()      228 -> 228 -> 50 (short form) -> ... as read
//
// Only one request is outstanding at a time: every next request of a chain
// is sent by the dispatcher from the previous reply.

#include <optional>
#include <string>
#include <string_view>

#include "link/link_api.h"
#include "params/blocks.h"
#include "params/config_page.h"
#include "params/settings_file.h"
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
  ConfigExchange(LinkSender& link, DeviceState& state) : link_(link), state_(state) {}

  // "Odczytaj": the read chain, starting with 50 and the axis byte.
  void ReadFromDevice();
  // "Zapisz" on the drive tab: fill the drive block from the page and send
  // it. A rejected field still sends the block as it stands; a list without
  // a selection sends nothing.
  FillResult SaveDriveToDevice(ConfigPage& page, char systemSeparator);
  // "Zapisz do urządzenia": fill the I/O blocks from the page and start the
  // I/O write chain with the input block.
  FillResult SaveIoToDevice(ConfigPage& page, char systemSeparator);
  // "Zapisz do sterownika" on the program tab: the radio group's item index.
  void SaveStartModeToDevice(const ConfigPage& page);
  // "Przywróć fabryczne" after the user confirmed kFactoryRestoreQuestion.
  void RestoreFactory();

  // The dispatcher's RefreshConfigPage: every block on the page.
  void ShowOnPage(ConfigPage& page, char systemSeparator) const;
  // The dispatcher's SetStartModeIndex: an index outside the group leaves it
  // without a selection.
  static void SetStartMode(ConfigPage& page, int index);
  // The model adaptation's share of the page (step-division entries).
  static bool AdaptToModel(ConfigPage& page, std::string_view modelName) { return AdaptPageToModel(page, modelName); }

  // The settings file: save takes the page through the blocks into the
  // file; load fills the blocks and the page and sends nothing.
  SettingsSaveOutcome SaveToFile(const std::string& path, ConfigPage& page, char systemSeparator);
  // The error text when an existing file cannot be read (nothing changes then).
  std::optional<std::string> LoadFromFile(const std::string& path, ConfigPage& page, char systemSeparator);

 private:
  LinkSender& link_;
  DeviceState& state_;
};

}  // namespace ktr
