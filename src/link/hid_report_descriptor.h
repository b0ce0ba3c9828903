#pragma once
// Just enough of a HID report descriptor to size the reports: which report
// identifiers exist and how many bits each input and output report carries.

#include <cstddef>
#include <cstdint>
#include <map>

namespace ktr {

struct HidReportLayout {
  bool usesReportIds = false;
  std::map<std::uint8_t, std::size_t> inputBits;  // by report identifier (0 without identifiers)
  std::map<std::uint8_t, std::size_t> outputBits;

  // Output report length as written: one identifier byte, then the report's
  // bytes. The given identifier's report, else the largest one; 0 if none.
  std::size_t OutputReportLength(std::uint8_t reportId) const;
};

// Reads the short items of a descriptor; malformed or truncated input ends
// the reading without reading past length.
HidReportLayout ParseHidReportDescriptor(const std::uint8_t* data, std::size_t length);

}  // namespace ktr
