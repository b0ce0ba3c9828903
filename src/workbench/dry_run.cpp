/*
 * Runs a compiled program on a virtual controller driven by a fake clock and records what a real
 * poll loop would see. RunDry loads the stored program and sends a run request. At each poll step
 * it advances the clock, updates the controller and feeds the status and watch replies into the
 * trace, until the program leaves Running or the time runs out. MeasureRun reduces motion samples
 * to a duration and extremes, and CompareRuns prints the dry measures against the real ones as
 * text lines.
 */
#include "workbench/dry_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "protocol/replies.h"
#include "protocol/requests_poll.h"
#include "protocol/requests_program.h"
#include "protocol/status_record.h"
#include "util/fake_clock.h"

namespace ktr {

DryRunResult RunDry(const std::vector<std::uint8_t>& compiledFile, const DryRunOptions& options, MotionTrace& trace) {
  DryRunResult result;
  trace.Clear();
  for (const std::string& name : options.watchNames) trace.AddWatchTrace(name);
  trace.AddWatchTrace("OUTPUTS");

  VirtualControllerOptions vc;
  vc.model = options.model;
  // An image that does not load returns the default result; the trace keeps only its empty watch
  // series.
  if (!LoadStoredProgram(compiledFile, vc)) return result;
  FakeClock clock;
  VirtualController controller(clock, clock, vc);
  result.instructions = int(vc.storedProgram.size() / VirtualController::kInstructionSize);

  auto ask = [&](const Request& r) { return controller.handle(r.message().data(), r.message().size()); };
  const Request poll = BuildStatusPoll(0);
  const Request watch = BuildWatchRead(options.watch);
  // The replies to the run request are discarded; only the following polls show whether the run
  // took effect.
  for (const auto& reply : ask(BuildProgramRun())) (void)reply;

  const std::int64_t endUs = std::int64_t(options.seconds) * 1000000;
  bool sawRunning = false;
  // With seconds 2 and pollMs 50 the loop polls at t = 0, 50000, ... 2000000 µs, 41 times; the
  // first poll sees the state before any clock advance.
  for (std::int64_t t = 0; t <= endUs; t += std::int64_t(options.pollMs) * 1000) {
    if (t > 0) clock.advance(options.pollMs);
    controller.update();
    for (const auto& reply : ask(poll)) {
      trace.AddStatusReply(reply.data(), reply.size(), t);
      if (const auto st = ReadStatusReply(reply.data(), reply.size())) {
        trace.AddWatchValue("OUTPUTS", t, float(st->outputs()));
        const bool running = st->programState() == std::uint8_t(ProgramState::Running);
        sawRunning = sawRunning || running;
        // Finished means Running was seen and then lost, so a program that never starts is never
        // reported finished.
        if (sawRunning && !running) {
          result.finished = true;
          result.seconds = double(t) / 1e6;
        }
      }
    }
    for (const auto& reply : ask(watch)) {
      if (const auto values = ReadWatchReply(reply.data(), reply.size())) {
        // Names and entries pair by index; extra items on either side, and entries outside the
        // reply, are skipped.
        for (std::size_t i = 0; i < options.watchNames.size() && i < options.watchEntries.size(); ++i) {
          const int entry = options.watchEntries[i];
          if (entry >= 0 && entry < int(values->size()))
            trace.AddWatchValue(options.watchNames[i], t, (*values)[std::size_t(entry)]);
        }
      }
    }
    result.started = sawRunning;
    // Returns only after the watch values of the finishing step are recorded.
    if (result.finished) return result;
  }
  // On timeout the reported time is the whole simulated span.
  result.seconds = double(endUs) / 1e6;
  return result;
}

RunMeasures MeasureRun(const std::vector<MotionSample>& samples) {
  RunMeasures m;
  m.samples = samples.size();
  if (samples.empty()) return m;
  // The duration runs from the first sample to the last, so a single sample gives 0 s.
  m.seconds = double(samples.back().timeUs - samples.front().timeUs) / 1e6;
  m.finalPosition = samples.back().position;
  m.minPosition = m.maxPosition = samples.front().position;
  for (const MotionSample& s : samples) {
    m.minPosition = std::min(m.minPosition, s.position);
    m.maxPosition = std::max(m.maxPosition, s.position);
    // Speed is the absolute velocity, so motion in either direction counts.
    m.maxSpeed = std::max(m.maxSpeed, std::fabs(s.velocity));
  }
  return m;
}

std::vector<std::string> CompareRuns(const RunMeasures& dry, const RunMeasures& real, Language lang) {
  const bool en = lang == Language::English;
  auto line = [](const char* name, double a, double b, int decimals, const char* unit) {
    char buf[160];
    // For example "Time: 1.50 s / 1.62 s (+0.12)": the dry value, the real value, then real minus
    // dry with its sign.
    std::snprintf(buf, sizeof buf, "%s: %.*f%s / %.*f%s (%+.*f)", name, decimals, a, unit, decimals, b, unit, decimals,
                  b - a);
    return std::string(buf);
  };
  // A header line, then time, final, lowest and highest position, and highest speed, in that
  // order.
  return {en ? "Dry run / last run on the controller" : "Próbny przebieg / ostatni przebieg na sterowniku",
          line(en ? "Time" : "Czas", dry.seconds, real.seconds, 2, " s"),
          line(en ? "Final position" : "Pozycja końcowa", dry.finalPosition, real.finalPosition, 2, ""),
          line(en ? "Lowest position" : "Najmniejsza pozycja", dry.minPosition, real.minPosition, 2, ""),
          line(en ? "Highest position" : "Największa pozycja", dry.maxPosition, real.maxPosition, 2, ""),
          line(en ? "Highest speed" : "Największa prędkość", dry.maxSpeed, real.maxSpeed, 2, "")};
}

}  // namespace ktr
