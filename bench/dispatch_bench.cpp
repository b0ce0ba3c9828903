// Cost of one received status reply on the main thread: the frame check of
// the serial chunk and the dispatch into the device state.

#include <benchmark/benchmark.h>

#include <vector>

#include "link/link_frame.h"
#include "protocol/dispatcher.h"
#include "support/recording_link.h"
#include "util/fake_clock.h"
#include "util/le_bytes.h"

namespace {

void BM_CheckAndDispatchStatusReply(benchmark::State& st) {
  std::vector<std::uint8_t> message(40, 0);
  message[0] = 10;
  message[31] = 3;
  ktr::WriteF32(&message[32], 1500.0f);
  ktr::WriteF32(&message[36], -250.5f);
  const std::vector<std::uint8_t> chunk = ktr::BuildFrame(message.data(), message.size());

  ktr::FakeClock clock;
  ktr::test::RecordingLink link;
  ktr::StatusLine statusLine(clock);
  ktr::DeviceState state;
  ktr::DispatchHooks hooks;
  ktr::Dispatcher dispatcher(link, statusLine, state, hooks);

  for (auto _ : st) {
    auto m = ktr::CheckChunk(chunk.data(), chunk.size());
    dispatcher.DispatchReply(m->data(), m->size());
    benchmark::DoNotOptimize(state.status.raw[30]);
  }
}
BENCHMARK(BM_CheckAndDispatchStatusReply);

}  // namespace
