// Program files on disk: Windows-1250 with CR LF, byte-identical round trips,
// sibling names, atomic replacement.

#include "workbench/program_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "compiler/compile_run.h"
#include "compiler/source_limits.h"
#include "unprivileged.h"

namespace ktr {
namespace {

namespace fs = std::filesystem;

// Reads a file as raw bytes, so CR LF and code-page bytes are compared as they are on disk.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A folder per test, named by the run's random seed and the test name, emptied on creation and
// removed with its contents when the object goes out of scope.
class TempDir {
 public:
  TempDir()
      : path_(fs::temp_directory_path() /
              ("ktr_prog_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(ProjectBase, TakesExactlyThreeCharactersOff) {
  // A program path, its ProjectBase, its sibling with extension cfg, and its display name.
  struct Case {
    const char* path;
    const char* base;
    const char* cfg;
    const char* name;
  } cases[] = {
      {"C:\\p\\robot.prg", "C:\\p\\robot.", "C:\\p\\robot.cfg", "robot"},
      {"/home/u/robot.prg", "/home/u/robot.", "/home/u/robot.cfg", "robot"},
      {"/p/robot.pr", "/p/robot", "/p/robotcfg", "robot"},
      {"/p/robot.prog", "/p/robot.p", "/p/robot.pcfg", "robot.p"},
      {"/p/źółw.prg", "/p/źółw.", "/p/źółw.cfg", "źółw"},
      {"/p/ab.ąść", "/p/ab.", "/p/ab.cfg", "ab"},
  };
  for (const Case& c : cases) {
    // ProjectBase drops the last three characters, not bytes and not up to the dot: "robot.prog"
    // keeps "robot.p", and "ab.ąść" loses three two-byte letters.
    EXPECT_EQ(ProjectBase(c.path), c.base) << c.path;
    // SiblingPath appends the extension to that base, so a two-letter extension gives
    // "/p/robotcfg".
    EXPECT_EQ(SiblingPath(c.path, "cfg"), c.cfg) << c.path;
    // The display name is the file name of the base without a trailing dot.
    EXPECT_EQ(ProjectDisplayName(c.path), c.name) << c.path;
  }
  EXPECT_EQ(SiblingPath("/p/robot.prg", "voz"), "/p/robot.voz");
}

TEST(ProgramText, DecodesCrLfAndKeepsAnEmptyLastLine) {
  // Empty text is one empty line, and a final CR LF opens one more empty line, so a read file
  // keeps its last line end.
  EXPECT_EQ(DecodeProgramText(""), std::vector<std::string>{""});
  EXPECT_EQ(DecodeProgramText("A\r\nB"), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(DecodeProgramText("A\r\n"), (std::vector<std::string>{"A", ""}));
  // LF and a lone CR also end lines.
  EXPECT_EQ(DecodeProgramText("A\nB\rC"), (std::vector<std::string>{"A", "B", "C"}));
  // Windows-1250 letters become UTF-8: 0xB9 is ą, 0xA3 is Ł.
  EXPECT_EQ(DecodeProgramText("\xB9\xA3"), std::vector<std::string>{"ąŁ"});
}

TEST(ProgramText, EncodesWithCrLfBetweenLinesOnly) {
  // CR LF goes between lines only; an empty last line is what puts CR LF at the end.
  EXPECT_EQ(EncodeProgramText({"SET X = 1", "// Podpowiedź", ""}), "SET X = 1\r\n// Podpowied\x9F\r\n");
  // One empty line encodes to nothing, the inverse of decoding "".
  EXPECT_EQ(EncodeProgramText({""}), "");
  // A character the code page lacks cannot be stored as itself.
  EXPECT_EQ(EncodeProgramText({"a€b✓"}),
            "a\x80"
            "b?");
}

TEST(ProgramFile, RoundTripIsByteIdentical) {
  TempDir dir;
  // Mixed content with an empty line and no final line end, which must come back byte for byte.
  const std::string original = "// Data: 5-3-2022\r\n// Podpowied\x9F\r\nSET X = 1\r\n\r\n\xB9\xE6\r\nEND";
  const std::string path = dir.file("a.prg");
  { std::ofstream(path, std::ios::binary) << original; }
  const ProgramFileRead read = ReadProgramFile(path);
  ASSERT_TRUE(read.exists);
  ASSERT_FALSE(read.error);
  // Five CR LF give six lines, the last being END.
  ASSERT_EQ(read.lines.size(), 6u);
  EXPECT_EQ(read.lines[4], "ąć");
  // WriteProgramFile gives an empty optional on success.
  ASSERT_FALSE(WriteProgramFile(dir.file("b.prg"), read.lines));
  EXPECT_EQ(ReadBytes(dir.file("b.prg")), original);
}

// Files that are not single-byte program text, or larger than any program:
// nothing of them is taken, so nothing cut can be saved over them later.
TEST(ProgramFile, RefusesTextItWouldCutAndFilesLargerThanAnyProgram) {
  using namespace std::string_literals;
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    // Word the error message must contain.
    const char* why;
  } cases[] = {
      {"nul", "SET X = 1\r\n\0\0SET Y = 2\r\nEND"s, "bajty zerowe"},
      {"utf16le", "\xFF\xFES\0E\0T\0 \0X\0\r\0\n\0"s, "bajty zerowe"},
      {"utf16be", "\xFE\xFF\0S\0E\0T"s, "bajty zerowe"},
      {"utf16-no-zero", "\xFF\xFE\x05\x01", "znacznik UTF-16"},
      {"oversize", std::string(kMaxSourceBytes + 1, ' '), "za duży"},
      {"too-many-lines", std::string(kMaxSourceLines, '\n'), "za duży"},
  };
  // Each case must count as existing yet refused, with the path and the reason in the error and no
  // lines taken.
  for (const Case& c : cases) {
    const std::string path = dir.file(std::string(c.name) + ".prg");
    { std::ofstream(path, std::ios::binary) << c.bytes; }
    const ProgramFileRead read = ReadProgramFile(path);
    EXPECT_TRUE(read.exists) << c.name;
    ASSERT_TRUE(read.error) << c.name;
    EXPECT_NE(read.error->find(path), std::string::npos) << c.name << ": " << *read.error;
    EXPECT_NE(read.error->find(c.why), std::string::npos) << c.name << ": " << *read.error;
    EXPECT_TRUE(read.lines.empty()) << c.name;
  }
  // The largest program that is still taken whole.
  const std::string big = dir.file("big.prg");
  { std::ofstream(big, std::ios::binary) << std::string(kMaxSourceLines - 1, '\n'); }
  // kMaxSourceLines - 1 line ends give exactly kMaxSourceLines lines, the most that is taken; the
  // too-many-lines case has one line end more.
  const ProgramFileRead read = ReadProgramFile(big);
  EXPECT_FALSE(read.error);
  EXPECT_EQ(read.lines.size(), kMaxSourceLines);
}

TEST(ProgramFile, MissingFileIsNotAnError) {
  TempDir dir;
  const ProgramFileRead read = ReadProgramFile(dir.file("none.prg"));
  EXPECT_FALSE(read.exists);
  EXPECT_FALSE(read.error);
  // Blank and empty paths count as no existing file.
  EXPECT_FALSE(IsExistingFile(" "));
  EXPECT_FALSE(IsExistingFile(""));
}

TEST(ProgramFile, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  TempDir dir;
  const std::string path = dir.file("keep.prg");
  // An empty optional means the file was written.
  ASSERT_FALSE(WriteProgramFile(path, {"OLD"}));
  // A directory in the way of the target: the write cannot replace it.
  const std::string blocked = dir.file("dir.prg");
  fs::create_directory(blocked);
  EXPECT_TRUE(WriteProgramFile(blocked, {"NEW"}).has_value());
  // A folder that does not exist.
  EXPECT_TRUE(WriteProgramFile(dir.file("no/such/x.prg"), {"NEW"}).has_value());
  EXPECT_EQ(ReadBytes(path), "OLD");
  // Counting regular files leaves out the dir.prg folder, so 1 means keep.prg alone and no
  // temporary file stayed.
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
}

TEST(ProgramFile, WriteThroughASymlinkReplacesTheTarget) {
  TempDir dir;
  const std::string target = dir.file("real.prg");
  ASSERT_FALSE(WriteProgramFile(target, {"A"}));
  fs::create_symlink(target, dir.file("link.prg"));
  // Writing through the link replaces the content of the file it points to, while the link itself
  // stays a link.
  ASSERT_FALSE(WriteProgramFile(dir.file("link.prg"), {"B"}));
  EXPECT_TRUE(fs::is_symlink(dir.file("link.prg")));
  EXPECT_EQ(ReadBytes(target), "B");
}

}  // namespace
}  // namespace ktr

namespace ktr {
namespace {

// The compile run of the editor and of zmlc, writing beside the program.
struct BesideRun {
  // The compiler state is kept across calls to Run.
  std::unique_ptr<CompilerState> state = std::make_unique<CompilerState>();
  struct Sink : NullCompileSink {
    std::vector<std::string> console;
    // Keeps every console line so tests can check the closing one.
    void ConsoleLine(std::string_view utf8, ConsoleStyle) override { console.emplace_back(utf8); }
  } sink;
  CompileOutcome Run(const std::string& program) {
    CompileOptions options;
    // CompiledFileBeside gives the path to write, or nothing for a program not on disk; the text
    // compiled is always the one END line, so only the path decides the outcome.
    options.writeCompiledFile = CompiledFileBeside(program);
    return CompileProgram(*state, std::vector<std::string>{"END"}, options, sink);
  }
};

TEST(CompiledFileBeside, WrittenOnlyBesideAProgramOnDisk) {
  TempDir dir;
  const std::string program = dir.file("PROG1.prg");
  // Before the program exists, and for an empty path, there is no place beside it.
  EXPECT_FALSE(CompiledFileBeside(program));
  EXPECT_FALSE(CompiledFileBeside(""));
  { std::ofstream(program) << "END"; }
  BesideRun run;
  ASSERT_TRUE(run.Run(program).fileWritten);
  EXPECT_EQ(fs::file_size(dir.file("PROG1.voz")), 36094u);
  EXPECT_EQ(run.sink.console.back(), "Kompilacja zakończona SUKCESEM");
}

TEST(CompiledFileBeside, AProgramNamedLikeItsCompiledFileIsNotOverwritten) {
  TempDir dir;
  const std::string program = dir.file("PROG1.voz");
  { std::ofstream(program) << "x"; }
  BesideRun run;
  // The program is itself named .voz, so its compiled sibling is the same file and must not be
  // written.
  EXPECT_FALSE(run.Run(program).fileWritten);
  EXPECT_EQ(run.sink.console.back(), "BŁĄD: Nie można zapisać pliku " + program + ": to jest plik programu");
  EXPECT_EQ(ReadBytes(program), "x");
}

// Every way the compiled file can fail to be written: the run is no success,
// the reason is on the closing line, and an old file keeps its bytes.
struct Unwritable {
  const char* name;
  // Sets up the obstacle in the folder before the run.
  std::function<void(const fs::path& dir, const std::string& target)> prepare;
  // Reason text expected at the end of the closing line.
  const char* reason;
};

class UnwritableCompiledFile : public ::testing::TestWithParam<Unwritable> {};

TEST_P(UnwritableCompiledFile, IsAnErrorWithItsReasonAndNoSuccessLine) {
  TempDir dir;
  // Full rights, so the program and the obstacle can be created.
  fs::permissions(dir.path(), fs::perms::all);
  const std::string program = dir.file("PROG1.prg");
  const std::string target = dir.file("PROG1.voz");
  { std::ofstream(program) << "END"; }
  GetParam().prepare(dir.path(), target);
  // An old regular file must keep its bytes; folders, links to devices and absent targets are not
  // compared.
  const bool oldFile = fs::is_regular_file(target);
  const std::string before = oldFile ? ReadBytes(target) : "";
  const std::string line = "BŁĄD: Nie można zapisać pliku " + target + ": " + GetParam().reason;
  EXPECT_TRUE(testing::AsOrdinaryUser([&] {
    BesideRun run;
    const CompileOutcome outcome = run.Run(program);
    // The compile itself succeeds; only the file fails, and its error replaces the success line at
    // the end of the console.
    return outcome.ok && !outcome.fileWritten && run.sink.console.back() == line;
  })) << line;
  // Rights restored before the old file is read and before the folder is removed.
  fs::permissions(dir.path(), fs::perms::all);
  if (oldFile) {
    EXPECT_EQ(ReadBytes(target), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableCompiledFile,
    ::testing::Values(
        Unwritable{"FolderInTheWay", [](const fs::path&, const std::string& t) { fs::create_directory(t); },
                   "Is a directory"},
        Unwritable{"ReadOnlyOldFile",
                   [](const fs::path&, const std::string& t) {
                     std::ofstream(t) << "old";
                     // Read-only for everyone, so the old file cannot be opened for writing.
                     fs::permissions(t, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                   },
                   "Permission denied"},
        Unwritable{"ReadOnlyFolder",
                   [](const fs::path& d, const std::string&) {
                     // Write rights removed from the folder, so nothing new can be created in it.
                     fs::permissions(d, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                     fs::perm_options::remove);
                   },
                   "Permission denied"},
        Unwritable{"FullDisk", [](const fs::path&, const std::string& t) { fs::create_symlink("/dev/full", t); },
                   "No space left on device"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ktr
