// A HID report descriptor from arbitrary bytes, as the USB transport reads
// one from sysfs to size its reports. Checked (besides reading nothing past
// the end, which the sanitizer watches):
// - no report is longer than the limit that keeps absurd descriptors from
//   asking for huge writes, and without report identifiers every report is
//   report 0;
// - the output report length is one identifier byte and the report's bytes
//   for a known identifier, the largest report's for an unknown one, and 0
//   only when the descriptor has no output report;
// - reading more of a descriptor never loses a report or shrinks one that a
//   shorter piece of it already had.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "link/hid_report_descriptor.h"

namespace {

using namespace ktr;

constexpr std::size_t kMaxBits = std::size_t(1) << 20;

void Check(bool ok) {
  if (!ok) std::abort();
}

std::size_t Bytes(std::size_t bits) { return (bits + 7) / 8; }

void CheckReports(const HidReportLayout& layout, const std::map<std::uint8_t, std::size_t>& reports) {
  for (const auto& [id, bits] : reports) {
    Check(bits <= kMaxBits);
    Check(layout.usesReportIds || id == 0);
  }
}

// Every report of part is in whole, at most as long.
void CheckGrows(const std::map<std::uint8_t, std::size_t>& part, const std::map<std::uint8_t, std::size_t>& whole) {
  for (const auto& [id, bits] : part) {
    const auto it = whole.find(id);
    Check(it != whole.end() && it->second >= bits);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const HidReportLayout layout = ParseHidReportDescriptor(data, size);
  CheckReports(layout, layout.inputBits);
  CheckReports(layout, layout.outputBits);

  std::size_t largest = 0;
  for (const auto& [id, bits] : layout.outputBits) largest = std::max(largest, bits);
  for (int id = 0; id < 256; ++id) {
    const std::size_t length = layout.OutputReportLength(std::uint8_t(id));
    const auto it = layout.outputBits.find(std::uint8_t(id));
    if (it != layout.outputBits.end())
      Check(length == 1 + Bytes(it->second));
    else
      Check(length == (layout.outputBits.empty() ? 0 : 1 + Bytes(largest)));
    Check(length <= 1 + Bytes(kMaxBits));
  }

  for (const std::size_t cut : {size / 3, size / 2, size - std::min<std::size_t>(size, 1)}) {
    // A copy of its own, so a read past the shorter end shows.
    const std::vector<std::uint8_t> piece(data, data + cut);
    const HidReportLayout part = ParseHidReportDescriptor(piece.data(), piece.size());
    Check(!part.usesReportIds || layout.usesReportIds);
    CheckGrows(part.inputBits, layout.inputBits);
    CheckGrows(part.outputBits, layout.outputBits);
  }
  return 0;
}
