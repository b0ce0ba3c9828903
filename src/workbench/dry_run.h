#pragma once
// A dry run: the compiled program on a virtual controller of its own, in
// simulated time, polled as the workbench polls a real one (a status reply
// and a watch reply every 50 ms), into a motion trace the editor's chart
// draws. Nothing reaches the connected controller. A run ends when the
// program stops by itself or when the time given is up.
//
// The last run on a real controller can be compared with it: the same
// measures of both traces side by side.

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/motion_trace.h"
#include "protocol/watch_table.h"
#include "sim/virtual_controller.h"
#include "util/language.h"

namespace ktr {

struct DryRunOptions {
  SimModel model = SimModel::KTR320;
  int seconds = 20;                     // the longest run
  int pollMs = 50;                      // as the workbench polls
  WatchTable watch{};                   // the editor's watch table
  std::vector<std::string> watchNames;  // traced by these names, in the table's order of rows
  std::vector<int> watchEntries;        // the table entry of each name (-1: none)
};

struct DryRunResult {
  bool started = false;   // the controller took the program and started it
  bool finished = false;  // it stopped by itself before the time was up
  double seconds = 0;     // simulated time run
  int instructions = 0;   // the program's record count as the controller holds it
};

// Runs compiledFile (the 36094-byte compiled file) and adds every sample to
// trace (cleared first; the watched names are traced, the outputs as
// "OUTPUTS").
DryRunResult RunDry(const std::vector<std::uint8_t>& compiledFile, const DryRunOptions& options, MotionTrace& trace);

// Measures of a trace for comparing two runs.
struct RunMeasures {
  double seconds = 0;  // from the first to the last sample
  float finalPosition = 0;
  float minPosition = 0;
  float maxPosition = 0;
  float maxSpeed = 0;  // largest |velocity|
  std::size_t samples = 0;
};
RunMeasures MeasureRun(const std::vector<MotionSample>& samples);

// "Czas: 4.20 s / 4.35 s" ... one line per measure, dry run first, then the
// real run, in the chosen language.
std::vector<std::string> CompareRuns(const RunMeasures& dry, const RunMeasures& real, Language lang);

}  // namespace ktr
