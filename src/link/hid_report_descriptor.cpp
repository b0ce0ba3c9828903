/*
 * Reads a HID report descriptor item by item, tracking the report size, count and identifier
 * globals (Push and Pop save and restore them) and summing the bits of each Input and Output item
 * per report identifier; OutputReportLength then turns those bit counts into a byte length with
 * the identifier byte in front.
 */
#include "link/hid_report_descriptor.h"

#include <algorithm>
#include <vector>

namespace ktr {

namespace {
struct Globals {
  std::uint32_t reportSize = 0;
  std::uint32_t reportCount = 0;
  std::uint8_t reportId = 0;
};
// Each item's contribution and each running total are clamped to this, so summing many items
// cannot wrap.
constexpr std::size_t kMaxReportBits = 1u << 20;  // keeps absurd descriptors from overflowing
}  // namespace

std::size_t HidReportLayout::OutputReportLength(std::uint8_t reportId) const {
  auto bytes = [](std::size_t bits) { return (bits + 7) / 8; };
  const auto it = outputBits.find(reportId);
  // Bits round up to whole bytes: 12 bits give 2 bytes, so a length of 3.
  if (it != outputBits.end()) return 1 + bytes(it->second);
  std::size_t largest = 0;
  for (const auto& [id, bits] : outputBits) largest = std::max(largest, bits);
  return outputBits.empty() ? 0 : 1 + bytes(largest);
}

HidReportLayout ParseHidReportDescriptor(const std::uint8_t* data, std::size_t length) {
  HidReportLayout layout;
  Globals g;
  std::vector<Globals> stack;
  std::size_t i = 0;
  while (i < length) {
    const std::uint8_t prefix = data[i];
    if (prefix == 0xFE) {  // long item: size byte, tag byte, data
      if (i + 1 >= length) break;
      i += 3 + data[i + 1];
      continue;
    }
    // A size code of 3 means four data bytes, not three.
    const std::size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
    if (i + 1 + size > length) break;
    std::uint32_t value = 0;
    // Data bytes are little-endian.
    for (std::size_t b = 0; b < size; ++b) value |= std::uint32_t(data[i + 1 + b]) << (8 * b);
    const int type = (prefix >> 2) & 3;
    const int tag = prefix >> 4;
    if (type == 1) {  // global
      switch (tag) {
        case 7:
          g.reportSize = value;
          break;
        case 8:
          g.reportId = std::uint8_t(value);
          layout.usesReportIds = true;
          break;
        case 9:
          g.reportCount = value;
          break;
        case 10:
          stack.push_back(g);
          break;
        case 11:
          // A Pop with nothing pushed keeps the current globals.
          if (!stack.empty()) {
            g = stack.back();
            stack.pop_back();
          }
          break;
        default:
          break;
      }
    } else if (type == 0 && (tag == 8 || tag == 9)) {  // Input, Output
      auto& bits = (tag == 8 ? layout.inputBits : layout.outputBits)[g.reportId];
      const std::size_t add = std::min<std::size_t>(std::size_t(g.reportSize) * g.reportCount, kMaxReportBits);
      bits = std::min(bits + add, kMaxReportBits);
    }
    i += 1 + size;
  }
  return layout;
}

}  // namespace ktr
