#pragma once
// The device-information window's texts, taken from the identification block
// the controller sent on connection; nothing is requested for them.

#include <string>
#include <vector>

#include "params/blocks.h"
#include "protocol/device_state.h"

namespace ktr {

// What every value label reads before the window is first filled.
inline constexpr const char* kDeviceInfoPlaceholder = "---";

struct DeviceInfoTexts {
  std::string name = kDeviceInfoPlaceholder;        // Lab_Name
  std::string version = kDeviceInfoPlaceholder;     // Lab_Version
  std::string firmware = kDeviceInfoPlaceholder;    // Lab_Firmware
  std::string hardware = kDeviceInfoPlaceholder;    // Lab_Hardware
  std::string maxCurrent = kDeviceInfoPlaceholder;  // Lab_MaxCurrent, "4.2 [A]"
  std::string maxFreq = kDeviceInfoPlaceholder;     // Lab_MaxFreq, "100 [kHz]"
  std::string inputs = kDeviceInfoPlaceholder;      // Lab_InputsNo
  std::string outputs = kDeviceInfoPlaceholder;     // Lab_OutputsNo
  std::string progMem = kDeviceInfoPlaceholder;     // Lab_ProgMem
  std::string banks = kDeviceInfoPlaceholder;       // Lab_BanksNo
  std::string varMem = kDeviceInfoPlaceholder;      // Lab_VarMem
  bool operator==(const DeviceInfoTexts&) const = default;
};

// The labels filled from the block last received. The raw values are shown:
// a program memory of 0 reads "0", not the compiler's default.
DeviceInfoTexts MakeDeviceInfoTexts(const DeviceIdentity& identity, char decimalSeparator = '.');
DeviceInfoTexts MakeDeviceInfoTexts(const DeviceState& state, char decimalSeparator = '.');

// One line of the window, in display order: group caption (empty when the
// line continues the group above), caption, value label's object name, value,
// and the text after the value ("[komend]") if any.
struct DeviceInfoLine {
  std::string group;
  std::string caption;
  std::string objectName;
  std::string value;
  std::string suffix;
};
std::vector<DeviceInfoLine> DeviceInfoLines(const DeviceInfoTexts& texts);

inline constexpr const char* kDeviceInfoCaption = "Informacje o urządzeniu";

}  // namespace ktr
