#include "link/com_hid.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace ktr {

CComHID::CComHID(HidBackend& backend) : backend_(backend) {}

CComHID::~CComHID() { Release(); }

void CComHID::AddAcceptedProductName(std::string name) { accepted_.push_back(std::move(name)); }

std::string CComHID::DisplayName(const HidDeviceInfo& info) {
  if (!info.product.empty()) return info.product;
  char text[32];
  std::snprintf(text, sizeof text, "Device VID=%04X PID=%04X", unsigned(info.vendorId), unsigned(info.productId));
  return text;
}

void CComHID::Release() {
  if (device_) device_->setReportHandler({});
  device_.reset();
  selectedPath_.clear();
}

bool CComHID::Search() {
  // hidraw lists a device once per top-level collection, all with the same
  // path: one device is one entry, or device number 1 would pick the first
  // controller again.
  std::vector<HidDeviceInfo> devices;
  for (auto& info : backend_.enumerate()) {
    const bool seen = !info.path.empty() && std::any_of(devices.begin(), devices.end(),
                                                        [&](const HidDeviceInfo& d) { return d.path == info.path; });
    if (!seen) devices.push_back(std::move(info));
  }
  displayNames_.clear();
  for (const auto& info : devices) displayNames_.push_back(DisplayName(info));

  const HidDeviceInfo* chosen = nullptr;
  int k = 0;
  for (std::size_t i = 0; i < devices.size() && !chosen; ++i) {
    for (const auto& name : accepted_) {
      if (displayNames_[i] != name) continue;
      if (k == deviceNumber_) chosen = &devices[i];
      ++k;
    }
  }

  // The same controller stays open across re-enumerations, so a device
  // plugged in elsewhere does not drop a reply in flight.
  if (chosen && device_ && chosen->path == selectedPath_) return true;
  Release();
  if (!chosen) return false;
  device_ = backend_.open(*chosen);
  if (!device_) return false;
  selectedPath_ = chosen->path;
  device_->setReportHandler([this](const std::uint8_t* data, std::size_t length) {
    if (receive_) receive_(data, length);
  });
  return true;
}

void CComHID::Send(const std::uint8_t* message, std::size_t n) {
  if (!device_) return;
  std::array<std::uint8_t, 256> report{};
  report[0] = kReportId;
  const std::size_t copied = std::min(n, report.size() - 1);
  if (copied > 0) std::copy_n(message, copied, report.begin() + 1);
  const std::size_t length = std::min(device_->outputReportLength(), report.size());
  if (length == 0) return;
  device_->write(report.data(), length);
}

}  // namespace ktr

namespace ktr {

std::size_t CComHID::MaxMessageLength() const {
  constexpr std::size_t kMaxReport = 256;
  if (!device_) return kMaxReport - 1;
  const std::size_t length = std::min(device_->outputReportLength(), kMaxReport);
  return length > 0 ? length - 1 : 0;
}

}  // namespace ktr
