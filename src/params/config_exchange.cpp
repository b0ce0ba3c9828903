#include "params/config_exchange.h"

#include "protocol/requests_config.h"

namespace ktr {

namespace {

constexpr int kStartModeItems = 3;

}  // namespace

ControllerConfig ConfigFromDeviceState(const DeviceState& state, int startModeIndex) {
  ControllerConfig c;
  c.axis = *AxisParams::FromBytes(state.config.axis);
  c.inputs = *InputParams::FromBytes(state.config.inputs);
  c.analog = *AnalogInputParams::FromBytes(state.config.analog);
  c.rs485 = *Rs485Params::FromBytes(state.config.rs485);
  c.startMode.Activate = static_cast<std::uint8_t>(startModeIndex);
  return c;
}

void StoreConfigInDeviceState(const ControllerConfig& config, DeviceState& state) {
  state.config.axis = config.axis.ToBytes();
  state.config.inputs = config.inputs.ToBytes();
  state.config.analog = config.analog.ToBytes();
  state.config.rs485 = config.rs485.ToBytes();
}

PageDevice PageDeviceOf(const DeviceState& state) { return PageDeviceOf(*DeviceIdentity::FromBytes(state.identity)); }

void ConfigExchange::ReadFromDevice() { Send(link_, BuildReadAxisParams(0)); }

FillResult ConfigExchange::SaveDriveToDevice(ConfigPage& page, char sep) {
  ControllerConfig c = ConfigFromDeviceState(state_, page.Rb_RunProgramMode);
  FillResult r = FillDriveFromPage(page, c.axis, sep);
  // The fields taken before a failing one stay taken, whatever happens next.
  StoreConfigInDeviceState(c, state_);
  if (r.proceed()) Send(link_, BuildWriteAxisParams(state_.config.axis, 0));
  return r;
}

FillResult ConfigExchange::SaveIoToDevice(ConfigPage& page, char sep) {
  ControllerConfig c = ConfigFromDeviceState(state_, page.Rb_RunProgramMode);
  FillResult r = FillIoFromPage(page, c.analog, c.rs485, c.inputs, sep);
  StoreConfigInDeviceState(c, state_);
  // The dispatcher sends the analog and RS485 blocks from the copy on the
  // acknowledgements of the blocks before them.
  if (r.proceed()) Send(link_, BuildWriteInputParams(state_.config.inputs));
  return r;
}

void ConfigExchange::SaveStartModeToDevice(const ConfigPage& page) {
  Send(link_, BuildWriteStartMode(static_cast<std::uint8_t>(page.Rb_RunProgramMode)));
}

void ConfigExchange::RestoreFactory() { Send(link_, BuildFactoryRestore()); }

void ConfigExchange::ShowOnPage(ConfigPage& page, char sep) const {
  ShowBlocksOnPage(ConfigFromDeviceState(state_, page.Rb_RunProgramMode), PageDeviceOf(state_), page, sep);
}

void ConfigExchange::SetStartMode(ConfigPage& page, int index) {
  page.Rb_RunProgramMode = index >= 0 && index < kStartModeItems ? index : -1;
}

SettingsSaveOutcome ConfigExchange::SaveToFile(const std::string& path, ConfigPage& page, char sep) {
  ControllerConfig c = ConfigFromDeviceState(state_, page.Rb_RunProgramMode);
  SettingsSaveOutcome out = SaveSettingsFromPage(path, page, c, sep);
  StoreConfigInDeviceState(c, state_);
  return out;
}

std::optional<std::string> ConfigExchange::LoadFromFile(const std::string& path, ConfigPage& page, char sep) {
  ControllerConfig c = ConfigFromDeviceState(state_, page.Rb_RunProgramMode);
  std::optional<std::string> error = LoadSettingsToPage(path, page, c, PageDeviceOf(state_), sep);
  if (!error) StoreConfigInDeviceState(c, state_);
  return error;
}

}  // namespace ktr
