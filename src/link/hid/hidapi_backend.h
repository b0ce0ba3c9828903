#pragma once
// USB HID devices over hidapi (hidraw). The device list is re-read every
// second to notice plugging and unplugging; input reports are read without
// blocking by a timer on the main thread, so they arrive where the link runs.

#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "link/hid_device.h"

namespace ktr {

class HidapiBackend : public HidBackend {
 public:
  static constexpr int kRescanMs = 1000;

  HidapiBackend();
  ~HidapiBackend() override;
  HidapiBackend(const HidapiBackend&) = delete;
  HidapiBackend& operator=(const HidapiBackend&) = delete;

  std::vector<HidDeviceInfo> enumerate() override;
  std::unique_ptr<HidDevice> open(const HidDeviceInfo& info) override;
  void setDeviceChangeHandler(std::function<void()> handler) override { changed_ = std::move(handler); }

 private:
  void Rescan();

  bool initialised_ = false;
  QTimer rescan_;
  std::vector<HidDeviceInfo> last_;
  std::function<void()> changed_;
};

}  // namespace ktr
