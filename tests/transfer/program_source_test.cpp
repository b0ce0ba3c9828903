// Programs for the command line: a source compiled to what the upload sends,
// and compiled files with and without their position block.
#include "transfer/program_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "compiler/compile_run.h"

namespace ktr {
namespace {

// The directory is named after the test alone, so each test writes to its own directory and
// TearDown deletes it.
class ProgramSourceTest : public ::testing::Test {
 protected:
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("ktr_src_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The text is written as given, so the CRLF line endings in the tests reach the compiler as they
  // are.
  std::string Write(const std::string& name, const std::string& text) {
    const auto p = (dir / name).string();
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
};

TEST_F(ProgramSourceTest, CompiledSourceCarriesRecordsChecksumAndLines) {
  const auto path = Write("p.prg", "// licznik\r\nSET A = 1\r\nWHILE A < 10\r\nSET A = A + 1\r\nENDWHILE\r\nEND\r\n");
  auto p = CompiledProgram::CompileFile(path, {});
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->ok()) << (p->console().empty() ? "" : p->console().back());
  const UploadSource s = p->Upload();
  EXPECT_TRUE(s.compiled);
  // Only a lower bound is checked, since the number of records the loop compiles to is not fixed
  // here.
  EXPECT_GE(s.count, 4);
  EXPECT_EQ(s.checksum, p->checksum());
  EXPECT_EQ(s.records.size(), s.count);
  // The first record is the SET on line 2 (0-based 1).
  EXPECT_EQ(s.recordLine(0), 1);
  EXPECT_EQ(p->RecordLine(0), 1);
  // A, the first variable the program uses, gets index 0.
  EXPECT_EQ(p->variables().Find("A"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "p.voz"));  // nothing written beside it
}

// A program with errors still returns an object with console messages but not ok(). A missing file
// returns no object at all.
TEST_F(ProgramSourceTest, ProgramWithErrorsIsNotOk) {
  auto p = CompiledProgram::CompileFile(Write("bad.prg", "ENDIF 1\r\nJUMP NIGDZIE\r\n"), {});
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->ok());
  EXPECT_FALSE(p->console().empty());
  EXPECT_FALSE(CompiledProgram::CompileFile((dir / "missing.prg").string(), {}));
}

// Twelve one-line instructions exceed a limit of 5 and fail. The default limits accept them.
TEST_F(ProgramSourceTest, InstructionLimitOfTheControllerApplies) {
  std::string text;
  for (int i = 0; i < 12; ++i) text += "SET OUT1 = 1\r\n";
  SourceLimits small;
  small.instructions = 5;
  EXPECT_FALSE(CompiledProgram::CompileFile(Write("long.prg", text), small)->ok());
  EXPECT_TRUE(CompiledProgram::CompileFile(Write("long2.prg", text), {})->ok());
}

TEST_F(ProgramSourceTest, WholeCompiledFileBringsItsPositions) {
  ProgramImage image;
  image.instructionCount = 2;
  image.records[0].bytes[0] = 3;
  image.checksum = image.ComputeChecksum();
  // Byte 4086 of the position block holds the number of positions, and byte 0 starts the first
  // position.
  image.positionBlock[4086] = 2;  // two positions
  image.positionBlock[0] = 0x11;
  const auto bytes = image.CompiledFileBytes();
  const auto whole = (dir / "w.voz").string();
  std::ofstream(whole, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  const auto f = ReadCompiledFile(whole);
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->usable);
  EXPECT_TRUE(f->hasPositions);
  EXPECT_EQ(f->source.positionCount, 2);
  EXPECT_EQ(f->source.positions[0][0], 0x11);
  EXPECT_EQ(f->source.count, 2);
  EXPECT_EQ(f->source.checksum, image.checksum);

  const auto block = (dir / "b.voz").string();
  // Only the first 32004 bytes are written. The block alone is still usable but carries no
  // positions.
  std::ofstream(block, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 32004);
  EXPECT_FALSE(ReadCompiledFile(block)->hasPositions);
  EXPECT_TRUE(ReadCompiledFile(block)->usable);
}

}  // namespace
}  // namespace ktr
