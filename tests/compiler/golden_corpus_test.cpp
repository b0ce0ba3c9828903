// The golden corpus: programs whose console lines and records were recorded
// with zmlc before the compiler was reworked for speed (golden/*.out, *.voz).
// Every change to the scanner, the encoder or the tables must keep them byte
// for byte; tests/e2e/zmlc_golden_e2e.sh holds zmlc itself to the same files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "compiler/in_memory_compile.h"
#include "compiler_test_support.h"

namespace ktr {
namespace {

namespace fs = std::filesystem;

// KTR_SOURCE_DIR must be defined by the build for the corpus path to resolve.
fs::path GoldenDir() { return fs::path(KTR_SOURCE_DIR) / "tests" / "compiler" / "golden"; }

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// With crlf, a '\r' before each newline is dropped and the text after the last newline is always
// kept, even when empty; "a\r\nb\r\n" gives "a", "b" and "". Without crlf, a trailing newline adds
// no empty entry.
std::vector<std::string> SplitOn(const std::string& text, bool crlf) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) break;
    std::size_t end = nl;
    if (crlf && end > start && text[end - 1] == '\r') --end;
    out.push_back(text.substr(start, end - start));
    start = nl + 1;
  }
  if (crlf || start < text.size()) out.push_back(text.substr(start));
  return out;
}

std::vector<std::string> ProgramNames() {
  std::vector<std::string> names;
  // The error_code overload makes a missing directory yield no names instead of throwing.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(GoldenDir(), ec))
    if (e.path().extension() == ".prg") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class GoldenCorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenCorpusTest, ConsoleAndRecordsAsRecorded) {
  const std::string name = GetParam();
  const std::vector<std::string> lines = SplitOn(ReadAll(GoldenDir() / (name + ".prg")), true);
  const std::vector<std::string> expected = SplitOn(ReadAll(GoldenDir() / (name + ".out")), false);

  test::Compiler c;
  // Program names starting with "instructions10_" run with a limit of 10 instructions.
  if (name.rfind("instructions10_", 0) == 0) c.options.limits.instructions = 10;
  c.sink = test::RecordingSink{};
  // Calls CompileProgram directly with the lines from SplitOn, which handles CRLF, instead of
  // going through Run and Lines.
  c.outcome = CompileProgram(*c.state, lines, c.options, c.sink);

  // The recorded output is the console, then one listing line per record.
  const std::size_t records = c.state->image.instructionCount;
  // The expected output is the console followed by one listing line per stored record.
  ASSERT_EQ(expected.size(), c.sink.console.size() + records);
  for (std::size_t i = 0; i < c.sink.console.size(); ++i)
    EXPECT_EQ(c.sink.console[i], expected[i]) << "console line " << i;
  for (std::size_t r = 0; r < records; ++r) {
    const std::string& listing = expected[c.sink.console.size() + r];
    // Each listing line must contain the record's hex with two spaces on each side.
    EXPECT_NE(listing.find("  " + test::Hex(c.state->image.records[r]) + "  "), std::string::npos)
        << "record " << r << ": " << listing;
  }

  const fs::path voz = GoldenDir() / (name + ".voz");
  // A .voz file must exist exactly when the run succeeds; only the program block is compared, as a
  // prefix of the file.
  ASSERT_EQ(c.outcome.ok, fs::exists(voz));
  if (c.outcome.ok) {
    const std::string file = ReadAll(voz);
    const auto block = c.state->image.ProgramBlock();
    ASSERT_GE(file.size(), block.size());
    EXPECT_TRUE(std::equal(block.begin(), block.end(), reinterpret_cast<const std::uint8_t*>(file.data())));
  }

  // The check while typing finds the same lines.
  InMemoryCompiler check;
  // The in-memory check gets the same options. Its diagnostics must match the console lines
  // starting with "Linia ", and its checksum must match the full run's.
  check.options() = c.options;
  const InMemoryCompileResult& quick = check.CompileLines(lines);
  std::vector<std::string> quickLines, fullLines;
  for (const CompileDiagnostic& d : quick.diagnostics) quickLines.push_back(d.consoleLine);
  for (const std::string& l : c.sink.console)
    if (l.rfind("Linia ", 0) == 0) fullLines.push_back(l);
  EXPECT_EQ(quickLines, fullLines);
  EXPECT_EQ(quick.checksum, c.outcome.checksum);
}

INSTANTIATE_TEST_SUITE_P(Programs, GoldenCorpusTest, ::testing::ValuesIn(ProgramNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(GoldenCorpus, HasTheFullSizeProgram) {
  const auto names = ProgramNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "full_2000"), names.end());
  // The file must split into exactly 2000 lines, with the CRLF rule of SplitOn.
  EXPECT_EQ(SplitOn(ReadAll(GoldenDir() / "full_2000.prg"), true).size(), 2000u);
}

}  // namespace
}  // namespace ktr
