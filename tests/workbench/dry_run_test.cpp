/*
 * Runs compiled programs through RunDry with no controller. Compiled builds the file bytes by
 * keeping what CompileProgram hands to writeCompiledFile. RunDry steps the program in simulated
 * time and fills a MotionTrace, whose visible motion samples and watched outputs the tests
 * inspect. The last test gives hand-made sample lists to MeasureRun and formats the two measures
 * side by side with CompareRuns.
 */
#include "workbench/dry_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "compiler/compile_run.h"
#include "util/cp1250.h"
#include "util/text_lines.h"

namespace ktr {
namespace {

// The compiled file of a program, as the editor writes it.
std::vector<std::uint8_t> Compiled(const std::string& source) {
  std::vector<std::uint8_t> file;
  CompileOptions options;
  options.verbose = false;
  // The callback keeps the bytes in memory instead of on disk; returning nullopt reports the write
  // as done.
  options.writeCompiledFile = [&](std::span<const std::uint8_t> bytes) -> std::optional<std::string> {
    file.assign(bytes.begin(), bytes.end());
    return std::nullopt;
  };
  CompilerState state;
  NullCompileSink sink;
  // A failed compile fails the test but still returns the file, which is then empty.
  EXPECT_TRUE(CompileProgram(state, SplitTextLines(source), options, sink).ok) << source;
  return file;
}

TEST(DryRun, TheProgramRunsToItsEndInSimulatedTime) {
  MotionTrace trace;
  DryRunOptions options;
  // The cap on simulated time; 30 s is far above what this short program needs, so reaching END is
  // what stops the run.
  options.seconds = 30;
  const DryRunResult r =
      RunDry(Compiled("SET OUT1 = ON\nPABS 100\nWAITPOS\nSET OUT1 = OFF\nDELAY 0.5\nEND"), options, trace);
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.finished);
  EXPECT_GT(r.seconds, 0.5);
  EXPECT_LT(r.seconds, 30);
  const std::vector<MotionSample> samples = trace.Visible();
  ASSERT_GT(samples.size(), 10u);
  // The move ends at its target 100.
  EXPECT_FLOAT_EQ(samples.back().position, 100);
  const auto moving =
      std::find_if(samples.begin(), samples.end(), [](const MotionSample& s) { return s.velocity > 0; });
  EXPECT_NE(moving, samples.end());
  // The output went on for the move and off after it.
  const auto watches = trace.VisibleWatches();
  ASSERT_EQ(watches.size(), 1u);
  EXPECT_EQ(watches[0].name, "OUTPUTS");
  EXPECT_EQ(watches[0].samples.front().value, 1.0f);
  EXPECT_EQ(watches[0].samples.back().value, 0.0f);
  // 50 ms apart, as the workbench polls.
  EXPECT_EQ(samples[1].timeUs - samples[0].timeUs, 50000);
}

TEST(DryRun, AProgramThatNeverEndsStopsAtTheTimeGiven) {
  MotionTrace trace;
  DryRunOptions options;
  options.seconds = 3;
  const DryRunResult r =
      RunDry(Compiled("L:\nSET OUT2 = ON\nDELAY 0.2\nSET OUT2 = OFF\nDELAY 0.2\nJUMP L"), options, trace);
  EXPECT_TRUE(r.started);
  EXPECT_FALSE(r.finished);
  EXPECT_DOUBLE_EQ(r.seconds, 3.0);
  // The output toggled every 0.2 s.
  const auto outputs = trace.VisibleWatches().at(0).samples;
  int changes = 0;
  for (std::size_t i = 1; i < outputs.size(); ++i) changes += outputs[i].value != outputs[i - 1].value;
  // 3 s of 0.2 s delays gives about 15 changes; expecting at least 10 leaves room for where
  // sampling starts and ends.
  EXPECT_GE(changes, 10);
  // A file too short to hold a program starts nothing.
  EXPECT_FALSE(RunDry({1, 2, 3}, options, trace).started);
}

TEST(DryRun, ComparedWithARealRunMeasureByMeasure) {
  const std::vector<MotionSample> dry = {{0, 0, 0, 0}, {1000000, 10, 5, 5}, {2000000, 0, 20, 20}};
  const std::vector<MotionSample> real = {{0, 0, 0, 0}, {1000000, -12, -1, -1}, {2500000, 0, 19.5f, 19.5f}};
  // The real run's peak speed of 12 can only come from the -12 entry, so maxSpeed takes
  // magnitudes.
  const RunMeasures d = MeasureRun(dry), r = MeasureRun(real);
  EXPECT_DOUBLE_EQ(d.seconds, 2.0);
  EXPECT_FLOAT_EQ(r.maxSpeed, 12);
  EXPECT_FLOAT_EQ(r.minPosition, -1);
  const auto lines = CompareRuns(d, r, Language::Polish);
  ASSERT_EQ(lines.size(), 6u);
  // The difference is real minus dry: 2.50 - 2.00 = +0.50.
  EXPECT_EQ(lines[1], "Czas: 2.00 s / 2.50 s (+0.50)");
  EXPECT_EQ(lines[2], "Pozycja końcowa: 20.00 / 19.50 (-0.50)");
  // 12.00 - 10.00 = +2.00; the dry maximum of 10 is larger than its 5 and 20 entries would give
  // for speed.
  EXPECT_EQ(CompareRuns(d, r, Language::English)[5], "Highest speed: 10.00 / 12.00 (+2.00)");
}

}  // namespace
}  // namespace ktr
