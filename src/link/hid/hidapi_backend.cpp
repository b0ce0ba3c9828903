#include "link/hid/hidapi_backend.h"

#include <hidapi/hidapi.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <tuple>

#include "link/hid_report_descriptor.h"

namespace ktr {

namespace {

// Reads are polled this often; a report waits at most this long.
constexpr int kReadPollMs = 2;
// Without a readable descriptor: identifier 1 and 64 bytes, the common size
// of full-speed HID reports.
constexpr std::size_t kFallbackReportLength = 65;

std::string ToUtf8(const wchar_t* text) {
  if (text == nullptr) return {};
  return QString::fromWCharArray(text).toStdString();
}

// hidraw keeps the report descriptor in sysfs beside the device node.
HidReportLayout ReadLayout(const std::string& path) {
  const QString node = QFileInfo(QString::fromStdString(path)).fileName();
  QFile file(QStringLiteral("/sys/class/hidraw/%1/device/report_descriptor").arg(node));
  HidReportLayout layout;
  layout.usesReportIds = true;
  if (!node.startsWith(QLatin1String("hidraw")) || !file.open(QIODevice::ReadOnly)) return layout;
  const QByteArray bytes = file.read(4096);
  return ParseHidReportDescriptor(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
}

bool SameDevices(const std::vector<HidDeviceInfo>& a, const std::vector<HidDeviceInfo>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const HidDeviceInfo& x, const HidDeviceInfo& y) {
    return std::tie(x.path, x.vendorId, x.productId, x.product) == std::tie(y.path, y.vendorId, y.productId, y.product);
  });
}

class HidapiDevice : public HidDevice {
 public:
  HidapiDevice(hid_device* handle, const HidReportLayout& layout, std::string path)
      : handle_(handle), path_(std::move(path)) {
    usesReportIds_ = layout.usesReportIds;
    reportLength_ = layout.OutputReportLength(1);
    if (reportLength_ <= 1) reportLength_ = kFallbackReportLength;
    hid_set_nonblocking(handle_, 1);
    poll_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { ReadReports(); });
  }
  ~HidapiDevice() override {
    *alive_ = false;
    poll_.stop();
    if (handle_ != nullptr) hid_close(handle_);
  }

  std::size_t outputReportLength() const override { return reportLength_; }
  void write(const std::uint8_t* data, std::size_t length) override {
    if (handle_ != nullptr && length > 0) hid_write(handle_, data, length);
  }
  void setReportHandler(ReportHandler handler) override {
    handler_ = std::move(handler);
    if (handler_) {
      poll_.start(kReadPollMs);
    } else {
      poll_.stop();
    }
  }

 private:
  void ReadReports() {
    std::array<std::uint8_t, 1024> buffer{};
    // A handful per tick, so a chatty device cannot starve the event loop.
    if (handle_ == nullptr && !Reopen()) return;
    for (int i = 0; i < 16 && handler_; ++i) {
      const int n = hid_read(handle_, buffer.data(), buffer.size());
      if (n == 0) return;
      if (n < 0) {
        if (!QFile::exists(QString::fromStdString(path_))) {
          // Unplugged: the next enumeration drops the device.
          poll_.stop();
          return;
        }
        // The device is still there, so the handle went bad (a USB reset,
        // a driver hiccup): open it afresh rather than go deaf until the
        // user reconnects.
        hid_close(handle_);
        handle_ = nullptr;
        reopenFailures_ = 0;
        Reopen();
        return;
      }
      const std::size_t skip = usesReportIds_ ? 1 : 0;
      if (std::size_t(n) <= skip) continue;
      // The handler may release this device: keep what is needed to notice.
      auto handler = handler_;
      const auto alive = alive_;
      handler(buffer.data() + skip, std::size_t(n) - skip);
      if (!*alive || !poll_.isActive()) return;
    }
  }

  bool Reopen() {
    handle_ = hid_open_path(path_.c_str());
    if (handle_ != nullptr) {
      hid_set_nonblocking(handle_, 1);
      return true;
    }
    // Tried on the next ticks for a while, then left to the enumeration.
    if (++reopenFailures_ >= kReopenAttempts) poll_.stop();
    return false;
  }

  static constexpr int kReopenAttempts = 50;  // about 100 ms of read ticks

  hid_device* handle_;
  std::string path_;
  int reopenFailures_ = 0;
  bool usesReportIds_ = true;
  std::size_t reportLength_ = kFallbackReportLength;
  ReportHandler handler_;
  QTimer poll_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

HidapiBackend::HidapiBackend() {
  initialised_ = hid_init() == 0;
  last_ = enumerate();
  QObject::connect(&rescan_, &QTimer::timeout, &rescan_, [this] { Rescan(); });
  rescan_.start(kRescanMs);
}

HidapiBackend::~HidapiBackend() {
  rescan_.stop();
  if (initialised_) hid_exit();
}

std::vector<HidDeviceInfo> HidapiBackend::enumerate() {
  std::vector<HidDeviceInfo> devices;
  if (!initialised_) return devices;
  hid_device_info* list = hid_enumerate(0, 0);
  for (const hid_device_info* d = list; d != nullptr; d = d->next) {
    HidDeviceInfo info;
    info.product = ToUtf8(d->product_string);
    info.vendorId = d->vendor_id;
    info.productId = d->product_id;
    info.path = d->path ? d->path : "";
    devices.push_back(std::move(info));
  }
  hid_free_enumeration(list);
  return devices;
}

std::unique_ptr<HidDevice> HidapiBackend::open(const HidDeviceInfo& info) {
  if (!initialised_ || info.path.empty()) return nullptr;
  hid_device* handle = hid_open_path(info.path.c_str());
  if (handle == nullptr) return nullptr;
  return std::make_unique<HidapiDevice>(handle, ReadLayout(info.path), info.path);
}

void HidapiBackend::Rescan() {
  std::vector<HidDeviceInfo> now = enumerate();
  if (SameDevices(now, last_)) return;
  last_ = std::move(now);
  if (changed_) changed_();
}

}  // namespace ktr
