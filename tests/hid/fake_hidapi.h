#pragma once
// A stand-in for the hidapi library, linked instead of it into the HID
// backend's tests: one scripted device per path, whose reads return what the
// test queued, and counts of what the backend did with it.

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace ktr::fakehid {

struct Device {
  std::string product;
  unsigned short vendorId = 0x1234;
  unsigned short productId = 0x5678;
  int collections = 1;  // entries in the enumeration (hidraw: one per collection)
  bool openable = true;
  // What the next reads return: a report, or an error when `error` is set.
  struct Read {
    std::vector<unsigned char> bytes;
    bool error = false;
  };
  std::deque<Read> reads;
  int openAttempts = 0;
  int opens = 0;
  int closes = 0;
  int readsAfterEmpty = 0;  // reads that found nothing queued
};

// Devices by path; cleared by Reset().
std::map<std::string, Device>& Devices();
void Reset();

}  // namespace ktr::fakehid
