/*
 * Fakes for the serial port, the HID platform and a controller on the serial line. A
 * FakeSerialPort records each open attempt and each accepted send, then passes the send to onSend;
 * ScriptedController takes over that hook, checks the frame and posts its reply on the fake clock.
 * The reply reaches the port's chunk handler only if the port is still open at the same name and
 * baud. FakeHidBackend creates FakeHidDevice objects that register a shared handler slot in its
 * handlers map, which is how report() reaches them.
 */
#pragma once
// In-process stand-ins for the serial port, the HID platform and a controller
// that answers on chosen ports and baud rates, all on the fake clock.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "link/hid_device.h"
#include "link/link_frame.h"
#include "link/serial_port.h"
#include "util/fake_clock.h"

namespace ktr::test {

class FakeSerialPort : public SerialPort {
 public:
  struct Sent {
    std::int64_t atMs;
    std::string port;
    int baud;
    std::vector<std::uint8_t> bytes;
  };

  explicit FakeSerialPort(FakeClock& clock, std::vector<std::string> ports = {})
      : clock_(clock), ports_(std::move(ports)) {}

  std::vector<std::string> listPorts() override { return ports_; }
  bool open(const std::string& name, int baud) override {
    // A second open while already open fails before it is recorded in opens.
    if (open_) return false;
    opens.push_back({name, baud});
    const bool known = std::find(ports_.begin(), ports_.end(), name) != ports_.end() || extraOpenable.count(name);
    // A name opens if it is listed or in extraOpenable; a name in failing is still recorded in
    // opens but refused.
    if (!known || failing.count(name)) return false;
    open_ = true;
    name_ = name;
    baud_ = baud;
    // Each successful open resets the read size, so a setReadSize from an earlier session does not
    // carry over.
    readSize_ = 67;
    return true;
  }
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  void send(const std::uint8_t* data, std::size_t length) override {
    // Empty sends and sends of 256 bytes or more are dropped: they are not recorded and onSend
    // never sees them.
    if (!open_ || length == 0 || length >= 256) return;
    sent.push_back({clock_.nowMs(), name_, baud_, std::vector<std::uint8_t>(data, data + length)});
    if (onSend) onSend(sent.back());
  }
  void setReadSize(int size) override { readSize_ = size; }
  void setChunkHandler(ChunkHandler handler) override { handler_ = std::move(handler); }

  // One chunk as the port would deliver it, now (only while open).
  void deliver(const std::vector<std::uint8_t>& chunk) {
    // Calls the handler synchronously, so any frame handling it triggers runs before deliver
    // returns.
    if (open_ && handler_) handler_(chunk.data(), chunk.size());
  }
  // The port disappears (cable pulled).
  void yank() { open_ = false; }

  void setPorts(std::vector<std::string> ports) { ports_ = std::move(ports); }
  const std::string& openName() const { return name_; }
  int openBaud() const { return baud_; }
  int readSize() const { return readSize_; }

  std::vector<std::pair<std::string, int>> opens;
  std::vector<Sent> sent;
  std::set<std::string> failing;
  std::set<std::string> extraOpenable;
  std::function<void(const Sent&)> onSend;

 private:
  FakeClock& clock_;
  std::vector<std::string> ports_;
  bool open_ = false;
  std::string name_;
  int baud_ = 0;
  int readSize_ = 1;
  ChunkHandler handler_;
};

// The identification reply: code 0 and a 50-byte record.
inline std::vector<std::uint8_t> IdentifyReply() {
  // One code byte (0) and 50 record bytes; the six model characters go at record offset 8 with no
  // terminator.
  std::vector<std::uint8_t> m(51, 0);
  const char model[] = "KTR320";
  std::copy(model, model + 6, m.begin() + 1 + 8);
  return m;
}

// A controller on the serial line: answers well-formed frames only when the
// port is open at one of the (port, baud) pairs it listens on.
class ScriptedController {
 public:
  ScriptedController(FakeClock& clock, FakeSerialPort& port) : clock_(clock), port_(port) {
    // Replaces any earlier onSend, so each port drives at most one controller.
    port_.onSend = [this](const FakeSerialPort::Sent& s) { onFrame(s); };
  }

  std::set<std::pair<std::string, int>> listensOn;
  bool answersPolls = true;     // replies to code 10 with a status reply
  bool answersRequests = true;  // replies to any other code by echoing the code
  std::int64_t replyDelayUs = 5'000;
  std::vector<std::pair<std::string, int>> heard;  // where each accepted frame was heard

 private:
  void onFrame(const FakeSerialPort::Sent& s) {
    // Frames sent at a pair the controller does not listen on are ignored and not added to heard.
    if (!listensOn.count({s.port, s.baud})) return;
    const auto message = CheckChunk(s.bytes.data(), s.bytes.size());
    // Frames that fail CheckChunk or carry an empty message get no reply.
    if (!message || message->empty()) return;
    heard.push_back({s.port, s.baud});
    std::vector<std::uint8_t> reply;
    const std::uint8_t code = (*message)[0];
    if (code == 0) {
      reply = IdentifyReply();
    } else if (code == 10) {
      if (!answersPolls) return;
      reply.assign(40, 0);
      reply[0] = 10;
    } else {
      if (!answersRequests) return;
      // The echo is two bytes: the request's code, then 0.
      reply = {code, 0};
    }
    const auto frame = BuildFrame(reply.data(), reply.size());
    // Port and baud are captured by value so the check at delivery compares against where the
    // request was sent. For example, a request sent at 9600 baud gets no reply if the port is
    // reopened at 115200 before the delay runs out.
    const std::string port = s.port;
    const int baud = s.baud;
    clock_.post(
        [this, frame, port, baud] {
          if (port_.isOpen() && port_.openName() == port && port_.openBaud() == baud) port_.deliver(frame);
        },
        replyDelayUs);
  }

  FakeClock& clock_;
  FakeSerialPort& port_;
};

class FakeHidBackend : public HidBackend {
 public:
  struct Device {
    HidDeviceInfo info;
    std::size_t reportLength = 65;
    bool openable = true;
  };
  struct Write {
    std::string path;
    std::vector<std::uint8_t> bytes;
  };

  std::vector<HidDeviceInfo> enumerate() override {
    std::vector<HidDeviceInfo> out;
    for (const auto& d : devices) out.push_back(d.info);
    return out;
  }
  std::unique_ptr<HidDevice> open(const HidDeviceInfo& info) override;
  void setDeviceChangeHandler(std::function<void()> handler) override { change_ = std::move(handler); }

  void plug(Device d) {
    devices.push_back(std::move(d));
    // The change handler runs after the list is updated, so an enumerate() call inside it already
    // sees the new device.
    if (change_) change_();
  }
  void unplug(const std::string& path) {
    // Removes every device with that path.
    devices.erase(std::remove_if(devices.begin(), devices.end(), [&](const Device& d) { return d.info.path == path; }),
                  devices.end());
    if (change_) change_();
  }
  // An input report from the device at path, when it is open.
  bool report(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const auto it = handlers.find(path);
    // Returns false when no device was ever opened at this path, when its device was destroyed, or
    // when no handler was set.
    if (it == handlers.end() || !*it->second) return false;
    (*it->second)(bytes.data(), bytes.size());
    return true;
  }

  std::vector<Device> devices;
  std::vector<Write> writes;
  // Shared with FakeHidDevice. An entry stays in the map after its device is destroyed, but it
  // then holds an empty function.
  std::map<std::string, std::shared_ptr<HidDevice::ReportHandler>> handlers;
  std::vector<std::string> openedPaths;
  std::function<void(const Write&)> onWrite;

 private:
  std::function<void()> change_;
};

class FakeHidDevice : public HidDevice {
 public:
  FakeHidDevice(FakeHidBackend& backend, std::string path, std::size_t reportLength)
      : backend_(backend),
        path_(std::move(path)),
        reportLength_(reportLength),
        handler_(std::make_shared<ReportHandler>()) {
    // Opening the same path again replaces this entry, so reports go only to the newest device.
    backend_.handlers[path_] = handler_;
  }
  // Clears the shared slot so that report() returns false once the device is gone.
  ~FakeHidDevice() override { *handler_ = {}; }
  std::size_t outputReportLength() const override { return reportLength_; }
  // Unlike the serial send, every write is recorded, whatever its length.
  void write(const std::uint8_t* data, std::size_t length) override {
    backend_.writes.push_back({path_, std::vector<std::uint8_t>(data, data + length)});
    if (backend_.onWrite) backend_.onWrite(backend_.writes.back());
  }
  void setReportHandler(ReportHandler handler) override { *handler_ = std::move(handler); }

 private:
  FakeHidBackend& backend_;
  std::string path_;
  std::size_t reportLength_;
  std::shared_ptr<ReportHandler> handler_;
};

inline std::unique_ptr<HidDevice> FakeHidBackend::open(const HidDeviceInfo& info) {
  for (const auto& d : devices) {
    if (d.info.path != info.path) continue;
    // An unopenable device returns null and is not added to openedPaths.
    if (!d.openable) return nullptr;
    openedPaths.push_back(info.path);
    return std::make_unique<FakeHidDevice>(*this, info.path, d.reportLength);
  }
  return nullptr;
}

inline FakeHidBackend::Device HidController(const std::string& product, const std::string& path,
                                            std::uint16_t vid = 0x1234, std::uint16_t pid = 0x0001) {
  // Fields are product, vendor id, product id and path, with a 65-byte report length and the
  // device openable.
  return {{product, vid, pid, path}, 65, true};
}

}  // namespace ktr::test
