// What a reader of the language help copies runs: the examples of every entry
// of both pages, written one after another, compiled and run on the virtual
// controller for a few simulated seconds, end or wait without a program error.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/zml_help.h"
#include "sim/zml_program.h"

namespace ktr::test {
namespace {

constexpr std::uint8_t kErrorState = 3;

std::string ProgramOf(const std::vector<HelpExample>& examples) {
  std::string text;
  for (const HelpExample& ex : examples) text += std::string(ex.code) + "\n";
  return text;
}

// Runs the examples; a failure names the entry, the program and the error.
::testing::AssertionResult RunsWithoutError(std::string_view entry, const std::vector<HelpExample>& examples) {
  const std::string source = ProgramOf(examples);
  const CompiledProgram p = CompileZml(source);
  if (!p.ok) return ::testing::AssertionFailure() << entry << " does not compile:\n" << source;
  MachineHarness h;
  if (!h.upload(p)) return ::testing::AssertionFailure() << entry << ": upload refused";
  h.start();
  for (int ms = 0; ms < 3000; ms += 100) {
    h.run(100);
    const auto s = h.status();
    if (s.state == kErrorState || s.failing != 0 || s.errorKind != 0)
      return ::testing::AssertionFailure() << entry << " stops at record " << s.record << " with command "
                                           << int(s.failing) << ", error kind " << s.errorKind << ":\n"
                                           << source;
  }
  return ::testing::AssertionSuccess();
}

TEST(HelpExamplesRunTest, EveryExampleOfTheHelpRunsOnTheVirtualController) {
  for (const CommandHelpEntry* entry : DocumentCommandEntries())
    EXPECT_TRUE(RunsWithoutError(entry->keys.front(), entry->examples));
  for (const RegisterHelpEntry* entry : DocumentRegisterEntries())
    EXPECT_TRUE(RunsWithoutError(entry->key, entry->examples));
}

// The check itself catches an example that stops the program: user memory
// ends at 998.
TEST(HelpExamplesRunTest, CatchesAnExampleThatStopsTheProgram) {
  EXPECT_FALSE(RunsWithoutError("MEM_SET", {{"MEM_SET(1000, 7, 10)", "x"}}));
  EXPECT_FALSE(RunsWithoutError("CFGINT_TICK", {{"SET CFGINT_TICK = HIGH", "x"}}));
  EXPECT_FALSE(RunsWithoutError("PULSE", {{"PULSE(OUT4, 1)", "x"}}));
}

}  // namespace
}  // namespace ktr::test
