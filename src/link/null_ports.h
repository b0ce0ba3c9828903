#pragma once
// Stand-ins for platform ports that are absent (no serial adapter, no USB
// HID access): they list nothing and open nothing.

#include "link/hid_device.h"
#include "link/serial_port.h"

namespace ktr {

class NullSerialPort : public SerialPort {
 public:
  std::vector<std::string> listPorts() override { return {}; }
  bool open(const std::string&, int) override { return false; }
  void close() override {}
  bool isOpen() const override { return false; }
  void send(const std::uint8_t*, std::size_t) override {}
  void setReadSize(int) override {}
  void setChunkHandler(ChunkHandler) override {}
};

class NullHidBackend : public HidBackend {
 public:
  std::vector<HidDeviceInfo> enumerate() override { return {}; }
  std::unique_ptr<HidDevice> open(const HidDeviceInfo&) override { return nullptr; }
  void setDeviceChangeHandler(std::function<void()>) override {}
};

}  // namespace ktr
