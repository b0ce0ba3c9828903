/*
 * Works out when each byte given to a simulated serial line arrives, with 10 bit times per byte at
 * the baud rate. push queues bytes after the moment the line falls idle, take hands out the ones
 * due by a given time, and clear forgets the queue and the busy line.
 */
#include "sim/wire_pacer.h"

#include <algorithm>

namespace ktr {

std::int64_t WirePacer::ByteTimeNs(int baud) {
  if (baud <= 0) return 0;
  // Integer division, so at 9600 baud a byte takes 10 × 1e9 / 9600 = 1,041,666 ns.
  return std::int64_t(kBitsPerByte) * 1'000'000'000 / baud;
}

void WirePacer::push(const std::uint8_t* data, std::size_t length, std::int64_t nowNs, int baud) {
  const std::int64_t step = ByteTimeNs(baud);
  // When earlier bytes are still on their way, new ones queue behind lineFreeNs_ and not behind
  // nowNs.
  std::int64_t t = std::max(nowNs, lineFreeNs_);
  for (std::size_t i = 0; i < length; ++i) {
    t += step;
    bytes_.push_back({t, data[i]});
  }
  lineFreeNs_ = t;
}

std::vector<std::uint8_t> WirePacer::take(std::int64_t nowNs) {
  std::vector<std::uint8_t> out;
  while (!bytes_.empty() && bytes_.front().dueNs <= nowNs) {
    out.push_back(bytes_.front().value);
    bytes_.pop_front();
  }
  return out;
}

std::optional<std::int64_t> WirePacer::nextDueNs() const {
  if (bytes_.empty()) return std::nullopt;
  return bytes_.front().dueNs;
}

void WirePacer::clear() {
  bytes_.clear();
  lineFreeNs_ = 0;
}

}  // namespace ktr
