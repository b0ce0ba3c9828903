/*
 * Builds the device-information window's label texts from the controller's identity block.
 * MakeDeviceInfoTexts formats each field into a string, and DeviceInfoLines lays those strings out
 * with captions and group headings in display order. The DeviceState overload parses the stored
 * identity bytes first and hands the result to the identity overload.
 */
#include "tools/device_info.h"

#include "protocol/number_format.h"

namespace ktr {

namespace {

// When FormatFixed returns nullopt, the label reads the placeholder "---" instead of staying
// empty.
std::string Fixed(double v, int precision, int decimals, char sep) {
  return FormatFixed(v, precision, decimals, sep).value_or(kDeviceInfoPlaceholder);
}

}  // namespace

DeviceInfoTexts MakeDeviceInfoTexts(const DeviceIdentity& id, char sep) {
  DeviceInfoTexts t;
  t.name = id.ModelName();
  t.version = id.VersionText();
  // Versions and the current are shown with their decimals whatever their
  // size: three significant digits would turn 10.25 into 10.30 and a
  // 12.3 A driver into 12.0 A.
  t.firmware = Fixed(id.firmwareVersion, 7, 2, sep);
  t.hardware = Fixed(id.hardwareVersion, 7, 2, sep);
  // The current arrives in tenths of an ampere. For example, 42 becomes 4.2 and is shown with one
  // decimal as "4.2 [A]".
  t.maxCurrent = Fixed(id.maxCurrentDeciAmps * 0.1, 3, 1, sep) + " [A]";
  t.maxFreq = std::to_string(id.maxStepFrequencyKHz) + " [kHz]";
  t.inputs = std::to_string(id.digitalInputs);
  t.outputs = std::to_string(id.digitalOutputs);
  t.progMem = std::to_string(id.programMemory);
  t.banks = std::to_string(id.programBanks);
  t.varMem = std::to_string(id.programVariables);
  return t;
}

// Identity bytes that do not parse are replaced by a default-constructed identity. The labels then
// show whatever that identity formats to, which need not be the placeholder.
DeviceInfoTexts MakeDeviceInfoTexts(const DeviceState& state, char sep) {
  return MakeDeviceInfoTexts(DeviceIdentity::FromBytes(state.identity).value_or(DeviceIdentity{}), sep);
}

// Only the first line of each group carries the group caption. The window relies on this order to
// draw its headings.
std::vector<DeviceInfoLine> DeviceInfoLines(const DeviceInfoTexts& t) {
  return {
      {"Typ / wersja", "Nazwa:", "Lab_Name", t.name, ""},
      {"", "Wersja:", "Lab_Version", t.version, ""},
      {"", "Firmware:", "Lab_Firmware", t.firmware, ""},
      {"", "Hardware:", "Lab_Hardware", t.hardware, ""},
      {"Parametry drivera:", "Prąd maks.:", "Lab_MaxCurrent", t.maxCurrent, ""},
      {"", "Częstotliwość maks.:", "Lab_MaxFreq", t.maxFreq, ""},
      {"Parametry I/O", "Ilość wejść:", "Lab_InputsNo", t.inputs, ""},
      {"", "Ilość wyjść:", "Lab_OutputsNo", t.outputs, ""},
      {"Pamięc ", "Maks. rozmiar programu:", "Lab_ProgMem", t.progMem, "[komend]"},
      {"", "Maks. ilość programów:", "Lab_BanksNo", t.banks, "[banków]"},
      {"", "Maks. ilość zmiennych:", "Lab_VarMem", t.varMem, ""},
  };
}

}  // namespace ktr
