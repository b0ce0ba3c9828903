#pragma once
// USB HID access as the HID transport sees it. Implemented over hidapi in
// link/hid and by fakes in tests.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ktr {

struct HidDeviceInfo {
  std::string product;  // product string, may be empty
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::string path;  // platform identity of the device
};

// One opened device. Input reports arrive on the main thread through the
// handler, without their report identifier.
class HidDevice {
 public:
  using ReportHandler = std::function<void(const std::uint8_t* data, std::size_t length)>;
  virtual ~HidDevice() = default;
  // Output report length including the report identifier byte.
  virtual std::size_t outputReportLength() const = 0;
  // Writes one report (identifier first); errors are not reported.
  virtual void write(const std::uint8_t* data, std::size_t length) = 0;
  // An empty handler stops delivery.
  virtual void setReportHandler(ReportHandler handler) = 0;
};

class HidBackend {
 public:
  virtual ~HidBackend() = default;
  virtual std::vector<HidDeviceInfo> enumerate() = 0;
  // Opens for reading and writing; null when that fails.
  virtual std::unique_ptr<HidDevice> open(const HidDeviceInfo& info) = 0;
  // Called on the main thread whenever the set of devices changes.
  virtual void setDeviceChangeHandler(std::function<void()> handler) = 0;
};

}  // namespace ktr
