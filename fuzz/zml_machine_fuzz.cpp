// Arbitrary record images run on the virtual controller: the image is stored
// with a matching checksum and started at power-on, then half a second of
// simulated time passes with the run-control, input and watch requests the
// first bytes choose. Whatever the records say, the controller must neither
// crash nor hang; a bounded slice of time is a bounded number of records.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/virtual_controller.h"
#include "util/fake_clock.h"
#include "util/link_checksum.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  // Eight control bytes, then the records.
  const std::uint8_t* control = data;
  const std::size_t records = std::min<std::size_t>((size - 8) / 16, 2000);
  ktr::VirtualControllerOptions options;
  options.storedProgram.assign(data + 8, data + 8 + records * 16);
  options.storedChecksum = ktr::LinkChecksum(options.storedProgram.data(), options.storedProgram.size());
  options.startMode = 1;
  options.motorBlocked = (control[0] & 0x80) != 0;
  ktr::FakeClock clock;
  ktr::VirtualController vc(clock, clock, options);

  for (int tick = 0; tick < 50; ++tick) {
    clock.advance(10);
    const std::uint8_t c = control[1 + tick % 7];
    std::vector<std::uint8_t> m;
    switch ((c + tick) % 11) {
      case 0:
        m = {140, std::uint8_t(c * 7), std::uint8_t(c >> 3), 0, 0};
        break;  // simulated inputs
      case 1:
        m = {142, 0, c, 0, std::uint8_t(tick), 0};
        break;  // Modbus write
      case 2:
        m = {192, std::uint8_t(c & 1)};
        break;  // pause
      case 3:
        m = {193};
        break;  // step forward
      case 4:
        m = {194};
        break;  // step back
      case 5:
        m = {190, 0, 0, 0, 0};
        break;  // start / resume
      case 6:
        m = {198, std::uint8_t(c % 8), 0, 0, 0};
        break;  // breakpoint
      case 7:
        vc.setInputLevels(std::uint32_t(c) * 0x01010101u);
        break;
      default: {
        // Watch entries taken from the image itself.
        m.assign(37, 0);
        m[0] = 15;
        for (std::size_t k = 0; k < 36 && 8 + k < size; ++k) m[1 + k] = data[8 + (k * 5 + tick) % (size - 8)];
        break;
      }
    }
    if (!m.empty()) vc.handle(m);
    vc.handle(std::vector<std::uint8_t>{10, 0, 0, 0});
  }
  if (control[0] & 1) vc.handle(std::vector<std::uint8_t>{191});
  return 0;
}
