/*
 * Moves the configuration between the raw-byte copy in DeviceState, the typed blocks and the page,
 * and starts the ConfigChains steps that read or write it. Each save builds a config from the
 * copy, lets the page fill one block, and hands that block's bytes to a chain only when the fill
 * succeeded. Loading a settings file stores the blocks in the copy and marks the chains as loaded
 * from a file.
 */
#include "params/config_exchange.h"

#include "protocol/requests_config.h"

namespace ktr {

namespace {

constexpr int kStartModeItems = 3;

}  // namespace

// Dereferences each FromBytes result, so each stored array must hold at least its block's kSize
// bytes; the start mode comes from the caller, not from the copy.
ControllerConfig ConfigFromDeviceState(const DeviceState& state, int startModeIndex) {
  ControllerConfig c;
  c.axis = *AxisParams::FromBytes(state.config.axis);
  c.inputs = *InputParams::FromBytes(state.config.inputs);
  c.analog = *AnalogInputParams::FromBytes(state.config.analog);
  c.rs485 = *Rs485Params::FromBytes(state.config.rs485);
  c.startMode.Activate = static_cast<std::uint8_t>(startModeIndex);
  return c;
}

// The start-mode block is not written into the copy.
void StoreConfigInDeviceState(const ControllerConfig& config, DeviceState& state) {
  state.config.axis = config.axis.ToBytes();
  state.config.inputs = config.inputs.ToBytes();
  state.config.analog = config.analog.ToBytes();
  state.config.rs485 = config.rs485.ToBytes();
}

PageDevice PageDeviceOf(const DeviceState& state) { return PageDeviceOf(*DeviceIdentity::FromBytes(state.identity)); }

void ConfigExchange::ReadFromDevice(ChainDone done) { chains_.Read(std::move(done)); }

std::optional<std::string> ConfigExchange::WriteRefusal() const {
  if (const auto r = chains_.WriteRefusal()) return std::string(Tr(*r));
  return std::nullopt;
}

namespace {

FillResult Refused(const std::string& text) {
  FillResult r;
  r.status = FillStatus::Refused;
  r.refusal = text;
  return r;
}

}  // namespace

FillResult ConfigExchange::SaveDriveToDevice(ConfigPage& page, char sep, ChainDone done) {
  // CheckWritable is given done, so a refused caller still hears back, and the refusal text is
  // also returned.
  if (!chains_.CheckWritable(done)) return Refused(*WriteRefusal());
  ControllerConfig c = ConfigFromDeviceState(state_, page.Rb_RunProgramMode);
  FillResult r = FillDriveFromPage(page, c.axis, sep);
  // Only a page taken whole is sent; the copy follows what the controller
  // confirms.
  if (r.ok()) chains_.WriteDrive(c.axis.ToBytes(), std::move(done));
  return r;
}

FillResult ConfigExchange::SaveIoToDevice(ConfigPage& page, char sep, ChainDone done) {
  if (!chains_.CheckWritable(done)) return Refused(*WriteRefusal());
  ControllerConfig c = ConfigFromDeviceState(state_, page.Rb_RunProgramMode);
  FillResult r = FillIoFromPage(page, c.analog, c.rs485, c.inputs, sep);
  if (r.ok()) chains_.WriteIo(c.inputs.ToBytes(), c.analog.ToBytes(), c.rs485.ToBytes(), std::move(done));
  return r;
}

bool ConfigExchange::SaveStartModeToDevice(const ConfigPage& page, ChainDone done) {
  if (!chains_.CheckWritable(done)) return false;
  // Index -1, which SetStartMode uses for a value outside the group, means no selection, and
  // nothing is sent.
  if (page.Rb_RunProgramMode < 0 || page.Rb_RunProgramMode >= kStartModeItems) return false;
  chains_.WriteStartMode(static_cast<std::uint8_t>(page.Rb_RunProgramMode), std::move(done));
  return true;
}

bool ConfigExchange::RestoreFactory(ChainDone done) {
  if (!chains_.CheckWritable(done)) return false;
  chains_.FactoryRestore(std::move(done));
  return true;
}

void ConfigExchange::ShowOnPage(ConfigPage& page, char sep) const {
  ShowBlocksOnPage(ConfigFromDeviceState(state_, page.Rb_RunProgramMode), PageDeviceOf(state_), page, sep);
}

void ConfigExchange::SetStartMode(ConfigPage& page, int index) {
  page.Rb_RunProgramMode = index >= 0 && index < kStartModeItems ? index : -1;
}

SettingsSaveOutcome ConfigExchange::SaveToFile(const std::string& path, ConfigPage& page, char sep) {
  ControllerConfig c = ConfigFromDeviceState(state_, page.Rb_RunProgramMode);
  // After the save, c is stored back into the copy, so the copy holds what the page held.
  SettingsSaveOutcome out = SaveSettingsFromPage(path, page, c, sep);
  StoreConfigInDeviceState(c, state_);
  return out;
}

void ConfigExchange::ShowLoaded(const ControllerConfig& config, ConfigPage& page, char sep) {
  ControllerConfig c = config;
  // The file's start mode goes to the radio group, and a value outside 0 to 2 leaves the group
  // without a selection.
  SetStartMode(page, c.startMode.Activate);
  ShowBlocksKeepingAckDelay(c, PageDeviceOf(state_), page, sep);
  StoreConfigInDeviceState(c, state_);
  chains_.MarkLoadedFromFile();
}

std::optional<std::string> ConfigExchange::LoadFromFile(const std::string& path, ConfigPage& page, char sep) {
  ControllerConfig c = ConfigFromDeviceState(state_, page.Rb_RunProgramMode);
  std::optional<std::string> error = LoadSettingsToPage(path, page, c, PageDeviceOf(state_), sep);
  // On a read error nothing is stored and the chains are not marked.
  if (error) return error;
  StoreConfigInDeviceState(c, state_);
  // The page now shows the file, which the user may write.
  chains_.MarkLoadedFromFile();
  return error;
}

}  // namespace ktr
