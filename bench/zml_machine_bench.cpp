// Records the virtual controller's program machine executes per second of
// CPU on a tight arithmetic loop (target: at least 10 million). Two ways: the
// machine alone in one-second slices of simulated time, and the whole virtual
// controller as the simulator runs it, a millisecond slice at a time with the
// axis beside it.

#include <benchmark/benchmark.h>

#include <span>
#include <vector>

#include "compiler/compile_run.h"
#include "sim/virtual_controller.h"
#include "sim/zml_machine.h"
#include "util/fake_clock.h"

namespace {

const char* kLoop =
    "SET N = 0\n"
    "SET S = 0\n"
    "WHILE 1 = 1\n"
    "  SET N = N + 1\n"
    "  SET A = N * 3\n"
    "  SET B = A % 7\n"
    "  SET S = S + B\n"
    "  IF S > 1000000\n"
    "    SET S = 0\n"
    "  ENDIF\n"
    "ENDWHILE\n";

struct Image {
  std::vector<std::uint8_t> records;
  std::uint16_t count = 0;
  std::uint16_t checksum = 0;
};

Image Compile() {
  std::vector<std::string> lines;
  std::string cur;
  for (const char* p = kLoop; *p; ++p) {
    if (*p == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else {
      cur += *p;
    }
  }
  auto state = std::make_unique<ktr::CompilerState>();
  ktr::NullCompileSink sink;
  ktr::CompileOptions options;
  options.verbose = false;
  ktr::CompileProgram(*state, lines, options, sink);
  Image image;
  image.count = state->image.instructionCount;
  image.checksum = state->image.checksum;
  for (int i = 0; i < image.count; ++i) {
    const auto& b = state->image.records[std::size_t(i)].bytes;
    image.records.insert(image.records.end(), b.begin(), b.end());
  }
  return image;
}

// A host with no drive: only the user memory, as the loop needs nothing else.
class QuietHost : public ktr::ZmlHost {
 public:
  bool readRegister(std::uint8_t, std::uint16_t, float& v) override { return v = 0, true; }
  bool writeRegister(std::uint8_t, std::uint16_t, float) override { return true; }
  std::uint32_t inputs() const override { return 0; }
  int inputCount() const override { return 31; }
  bool toggleOutput(int) override { return true; }
  std::span<std::uint16_t> userMemory() override { return memory; }
  void home(float) override {}
  void velocityAbsolute(float) override {}
  void velocityRelative(float) override {}
  void positionAbsolute(float) override {}
  void positionRelative(float) override {}
  void brake() override {}
  void stopNow() override {}
  bool positioning() const override { return false; }
  void programEnded() override {}
  void programHalted() override {}
  std::vector<std::uint16_t> memory = std::vector<std::uint16_t>(999);
};

void BM_MachineTightLoop(benchmark::State& state) {
  const Image image = Compile();
  QuietHost host;
  ktr::ZmlMachine machine(host);
  machine.load(image.records, image.count, image.checksum);
  machine.start();
  for (auto _ : state) machine.advance(1'000'000);  // one simulated second: 100 000 records
  if (machine.state() != ktr::ProgramState::Running) state.SkipWithError("the loop stopped");
  state.SetItemsProcessed(std::int64_t(machine.recordsExecuted()));
  state.counters["records_per_s"] = benchmark::Counter(double(machine.recordsExecuted()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MachineTightLoop)->Unit(benchmark::kMillisecond);

void BM_VirtualControllerTightLoop(benchmark::State& state) {
  const Image image = Compile();
  ktr::FakeClock clock;
  ktr::VirtualControllerOptions options;
  options.storedProgram = image.records;
  options.storedChecksum = image.checksum;
  options.startMode = 1;
  ktr::VirtualController vc(clock, clock, options);
  for (auto _ : state) {
    // One simulated second, brought up to date by polls every 50 ms.
    for (int i = 0; i < 20; ++i) {
      clock.advance(50);
      vc.update();
    }
  }
  if (vc.programState() != 1) state.SkipWithError("the loop stopped");
  state.SetItemsProcessed(std::int64_t(vc.machine().recordsExecuted()));
  state.counters["records_per_s"] =
      benchmark::Counter(double(vc.machine().recordsExecuted()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VirtualControllerTightLoop)->Unit(benchmark::kMillisecond);

}  // namespace
