#pragma once
// The USB HID transport: finds the controller among the machine's HID devices
// by its product name, writes requests as output reports and hands every input
// report on as one whole message. No frame, no checksum, no retransmission.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/hid_device.h"

namespace ktr {

class CComHID {
 public:
  using ReceiveHandler = std::function<void(const std::uint8_t* data, std::size_t length)>;

  static constexpr std::uint8_t kReportId = 1;

  explicit CComHID(HidBackend& backend);
  ~CComHID();
  CComHID(const CComHID&) = delete;
  CComHID& operator=(const CComHID&) = delete;

  // Product names that identify a controller, matched exactly and in the
  // order registered.
  void AddAcceptedProductName(std::string name);
  const std::vector<std::string>& AcceptedProductNames() const { return accepted_; }

  void SetReceiveHandler(ReceiveHandler handler) { receive_ = std::move(handler); }

  // Which of the matching devices to use, 0 = the first one enumerated.
  void SetDeviceNumber(int number) { deviceNumber_ = number; }
  int DeviceNumber() const { return deviceNumber_; }

  // Re-enumerates and selects the controller; called on connect and whenever
  // the set of devices changes. Returns found().
  bool Search();
  bool Found() const { return device_ != nullptr; }

  // One output report: identifier 1, the message, zeros up to the device's
  // output report length. Message bytes beyond that length are not sent.
  void Send(const std::uint8_t* message, std::size_t n);
  // The longest message one output report carries (its length less the
  // identifier byte).
  std::size_t MaxMessageLength() const;

  // Display names of the last enumeration, in enumeration order.
  const std::vector<std::string>& DeviceList() const { return displayNames_; }
  // The path of the selected controller, empty when none.
  const std::string& SelectedPath() const { return selectedPath_; }

  // Product string, or "Device VID=%04X PID=%04X" when it is empty.
  static std::string DisplayName(const HidDeviceInfo& info);

 private:
  void Release();

  HidBackend& backend_;
  std::vector<std::string> accepted_;
  ReceiveHandler receive_;
  int deviceNumber_ = 0;
  std::vector<std::string> displayNames_;
  std::unique_ptr<HidDevice> device_;
  std::string selectedPath_;
};

}  // namespace ktr
