// How faithful ktr-sim's wire-time emulation is: a plain terminal client
// (no Qt, no chunking) sends the identification request to `ktr-sim --pty
// --wire-time` and times the round trip until the last byte of the 55-byte
// reply. The wire time of the exchange is 60 bytes x 10 bits at the baud
// rate; the client's own overhead is a few microseconds, so the difference
// is the emulation's error (plus the scheduler's wake-up latency).
//
// Counters (milliseconds): median and 99th percentile of the round trip,
// the wire time, and the median's excess over the wire time.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench_support.h"
#include "link/link_frame.h"
#include "sim/wire_pacer.h"
#include "sim_process.h"

using ktr::bench::Percentile;

namespace {

speed_t SpeedOf(int baud) {
  switch (baud) {
    case 9600:
      return B9600;
    case 38400:
      return B38400;
    case 115200:
      return B115200;
    default:
      return B38400;
  }
}

void BM_WireTimeRoundTrip(benchmark::State& state) {
  const int baud = int(state.range(0));
  ktr::bench::SimProcess sim;
  std::string error;
  if (!sim.Start(&error, {"--wire-time"})) {
    state.SkipWithError(error.c_str());
    return;
  }
  const int fd = ::open(sim.device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    state.SkipWithError("cannot open the terminal");
    return;
  }
  termios t{};
  ::tcgetattr(fd, &t);
  ::cfmakeraw(&t);
  ::cfsetispeed(&t, SpeedOf(baud));
  ::cfsetospeed(&t, SpeedOf(baud));
  ::tcsetattr(fd, TCSANOW, &t);

  const std::uint8_t identify = 0;
  const std::vector<std::uint8_t> request = ktr::BuildFrame(&identify, 1);
  constexpr std::size_t kReply = 55;
  std::vector<double> rtts;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (::write(fd, request.data(), request.size()) != ssize_t(request.size())) {
      state.SkipWithError("write failed");
      break;
    }
    std::size_t got = 0;
    while (got < kReply) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 1000) <= 0) break;
      std::uint8_t buf[256];
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n > 0) got += std::size_t(n);
    }
    const auto t1 = std::chrono::steady_clock::now();
    if (got < kReply) {
      state.SkipWithError("no complete reply");
      break;
    }
    rtts.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  ::close(fd);
  const double wireMs = double(ktr::WirePacer::ByteTimeNs(baud)) * double(request.size() + kReply) / 1e6;
  state.counters["rtt_median_ms"] = Percentile(rtts, 50);
  state.counters["rtt_p99_ms"] = Percentile(rtts, 99);
  state.counters["wire_ms"] = wireMs;
  state.counters["excess_median_ms"] = Percentile(rtts, 50) - wireMs;
}

}  // namespace

BENCHMARK(BM_WireTimeRoundTrip)->Arg(9600)->Arg(38400)->Arg(115200)->Iterations(100)->Unit(benchmark::kMillisecond);
