/*
 * Implements the hidapi C functions over the in-memory device table that Devices() returns, so a
 * backend linked against them sees scripted devices instead of hardware. hid_enumerate builds a
 * calloc'd list with one entry per collection of each device, in the map's path order, and
 * hid_free_enumeration releases it. hid_open_path returns a handle that holds only the path, and
 * each later call looks the device up again by that path. Per-device counters record open
 * attempts, opens, closes and reads that found an empty queue; writes and the nonblocking setting
 * are accepted and ignored.
 */
#include "fake_hidapi.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

// Only the path is kept, so two handles to one path share the same Device's read queue and
// counters.
struct hid_device_ {
  std::string path;
};

namespace ktr::fakehid {

// A function-local static, built on the first call and shared by the C functions and the tests; it
// lives for the whole program, which is why tests clear it with Reset between cases.
std::map<std::string, Device>& Devices() {
  static std::map<std::string, Device> devices;
  return devices;
}

void Reset() { Devices().clear(); }

}  // namespace ktr::fakehid

using ktr::fakehid::Devices;

namespace {
// Widens byte by byte, so "KTR320" becomes L"KTR320"; the cast through unsigned char keeps bytes
// from 0x80 up from turning into negative values. calloc zero-fills, which supplies the
// terminating wide null, and hid_free_enumeration releases the result with free.
wchar_t* WideCopy(const std::string& s) {
  auto* w = static_cast<wchar_t*>(std::calloc(s.size() + 1, sizeof(wchar_t)));
  for (std::size_t i = 0; i < s.size(); ++i) w[i] = wchar_t(static_cast<unsigned char>(s[i]));
  return w;
}
}  // namespace

extern "C" {

int hid_init(void) { return 0; }
int hid_exit(void) { return 0; }

// The vendor and product arguments are ignored, so every device is listed. tail always points at
// the pointer to fill next, so entries are appended in order without walking the list. A device
// with collections = 3 gives three entries with the same path and usages 1, 2 and 3; an empty
// table, or collections of 0, gives nullptr.
struct hid_device_info* hid_enumerate(unsigned short, unsigned short) {
  hid_device_info* head = nullptr;
  hid_device_info** tail = &head;
  for (const auto& [path, d] : Devices()) {
    for (int c = 0; c < d.collections; ++c) {
      auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
      info->path = strdup(path.c_str());
      info->vendor_id = d.vendorId;
      info->product_id = d.productId;
      info->product_string = WideCopy(d.product);
      info->usage = static_cast<unsigned short>(c + 1);
      *tail = info;
      tail = &info->next;
    }
  }
  return head;
}

// next is read before the node is freed; each string freed here was allocated in hid_enumerate.
void hid_free_enumeration(struct hid_device_info* devs) {
  while (devs != nullptr) {
    hid_device_info* next = devs->next;
    std::free(devs->path);
    std::free(devs->product_string);
    std::free(devs);
    devs = next;
  }
}

// An unknown path returns nullptr without counting anything. A known but unopenable device counts
// an attempt and not an open, so after openable is cleared openAttempts keeps rising while opens
// stays put.
hid_device* hid_open_path(const char* path) {
  auto it = Devices().find(path);
  if (it == Devices().end()) return nullptr;
  ++it->second.openAttempts;
  if (!it->second.openable) return nullptr;
  ++it->second.opens;
  return new hid_device_{path};
}

// A handle whose device was removed from the table is still deleted, but no close is counted.
void hid_close(hid_device* dev) {
  if (dev == nullptr) return;
  auto it = Devices().find(dev->path);
  if (it != Devices().end()) ++it->second.closes;
  delete dev;
}

int hid_set_nonblocking(hid_device*, int) { return 0; }

// Reports the whole length as written; the bytes are not recorded.
int hid_write(hid_device*, const unsigned char*, size_t length) { return int(length); }

// An empty queue returns 0, as a nonblocking read with nothing waiting would, and counts it in
// readsAfterEmpty. An error entry is used up and returns -1. Otherwise at most length bytes are
// copied: a 3-byte report read into a 2-byte buffer returns 2 and drops the rest.
int hid_read(hid_device* dev, unsigned char* data, size_t length) {
  auto it = Devices().find(dev->path);
  if (it == Devices().end()) return -1;
  auto& reads = it->second.reads;
  if (reads.empty()) {
    ++it->second.readsAfterEmpty;
    return 0;
  }
  const auto r = reads.front();
  reads.pop_front();
  if (r.error) return -1;
  const std::size_t n = std::min(length, r.bytes.size());
  std::memcpy(data, r.bytes.data(), n);
  return int(n);
}

}  // extern "C"
