#pragma once
// The time bytes take on a serial line: each byte is 10 bit times (start bit,
// eight data bits, stop bit) at the line's baud rate, and bytes follow one
// another without overlap. Used to make a pseudo-terminal, which moves bytes
// at once, as slow as the wire it stands in for.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace ktr {

class WirePacer {
 public:
  static constexpr int kBitsPerByte = 10;

  // Nanoseconds one byte takes at this baud (0: no pacing).
  static std::int64_t ByteTimeNs(int baud);

  // Bytes handed to the line at nowNs; each arrives one byte time after the
  // previous one has, or after nowNs when the line is idle.
  void push(const std::uint8_t* data, std::size_t length, std::int64_t nowNs, int baud);
  // The bytes that have completely arrived by nowNs, in order.
  std::vector<std::uint8_t> take(std::int64_t nowNs);
  // When the next byte completes, or none when nothing is on its way.
  std::optional<std::int64_t> nextDueNs() const;
  void clear();
  std::size_t pending() const { return bytes_.size(); }

 private:
  struct Byte {
    std::int64_t dueNs;
    std::uint8_t value;
  };
  std::deque<Byte> bytes_;
  std::int64_t lineFreeNs_ = 0;
};

}  // namespace ktr
