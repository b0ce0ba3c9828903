// Every file the program writes behaves one way: through a link into its
// target, keeping the mode, failing without harm and with the path named in
// the current language, and never tripping over names other programs left.
// Every whole-file reader tells a missing file, a folder and an empty file
// apart the same way.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "app/ini_file.h"
#include "compiler/compile_run.h"
#include "params/settings_file.h"
#include "transfer/block_file.h"
#include "transfer/program_source.h"
#include "unprivileged.h"
#include "util/language.h"
#include "workbench/position_table.h"
#include "workbench/program_file.h"

namespace ktr {
namespace {

namespace fs = std::filesystem;

struct Writer {
  const char* name;
  const char* file;  // the file's name in the test folder
  // Writes new contents to path: nullopt when written, else the error text.
  std::function<std::optional<std::string>(const std::string& path)> write;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The program beside which the compiled file `path` is written.
std::string SourceOf(const std::string& path) { return path.substr(0, path.size() - 3) + "prg"; }

const Writer kWriters[] = {
    {"ConfigIni", "config.ini",
     [](const std::string& path) -> std::optional<std::string> {
       IniFile ini(path);
       if (ini.writeString("Settings", "DecimalPoint", "3")) return std::nullopt;
       return ini.lastError();
     }},
    {"SettingsFile", "robot.cfg",
     [](const std::string& path) { return SaveSettingsFile(path, SettingsFileDefaults(), 1); }},
    {"CompiledFile", "robot.voz",
     [](const std::string& path) -> std::optional<std::string> {
       // As the editor's and zmlc's compile do it: the run hands the bytes over.
       auto state = std::make_unique<CompilerState>();
       CompileOptions options;
       options.verbose = false;
       options.writeCompiledFile = CompiledFileBeside(SourceOf(path));
       NullCompileSink sink;
       const CompileOutcome outcome = CompileProgram(*state, std::vector<std::string>{"END"}, options, sink);
       if (!outcome.ok) return "not compiled";
       if (!outcome.fileWritten) return outcome.fileError;
       return std::nullopt;
     }},
    {"PositionFile", "robot.csv",
     [](const std::string& path) -> std::optional<std::string> {
       std::string error;
       if (SavePositionFile(MakeDefaultPositionTable(), path, &error) == PositionFileResult::Ok) return std::nullopt;
       return error;
     }},
    {"ProgramFile", "robot.prg",
     [](const std::string& path) {
       return WriteProgramFile(path, {"SET OUT1 = 1", "END"});
     }},
    {"DownloadedProgram", "download.voz",
     [](const std::string& path) { return WriteProgramBlockFile(path, ProgramBlockBytes{}); }},
};

class FileWriters : public ::testing::TestWithParam<Writer> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / (std::string("ktr_writers_") + GetParam().name + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Open to the ordinary user the permission case runs as.
    fs::permissions(dir_, fs::perms::all);
    path_ = (dir_ / GetParam().file).string();
    // The compiled file is due only beside a program on disk.
    if (std::string(GetParam().name) == "CompiledFile") Spit(SourceOf(path_), "END");
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::all, ec);
    fs::remove_all(dir_);
    SetCurrentLanguage(Language::Polish);
  }
  int Entries() const { return int(std::distance(fs::directory_iterator(dir_), fs::directory_iterator())); }

  fs::path dir_;
  std::string path_;
};

TEST_P(FileWriters, ALinkStaysAndItsTargetIsReplaced) {
  const std::string real = (dir_ / ("real_" + std::string(GetParam().file))).string();
  Spit(real, "old");
  fs::create_symlink(fs::path(real).filename(), path_);
  const int entries = Entries();
  const auto error = GetParam().write(path_);
  ASSERT_FALSE(error) << *error;
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_NE(Slurp(real), "old");
  EXPECT_NE(Slurp(real), "");
  EXPECT_EQ(Entries(), entries);  // no temporary file left behind
}

TEST_P(FileWriters, TheOldFileKeepsItsMode) {
  Spit(path_, "old");
  const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;  // 640
  fs::permissions(path_, mode);
  const auto error = GetParam().write(path_);
  ASSERT_FALSE(error) << *error;
  EXPECT_NE(Slurp(path_), "old");
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all, mode);
}

TEST_P(FileWriters, AReadOnlyFolderIsAnErrorNamingThePathInTheCurrentLanguage) {
  Spit(path_, "old");
  const int entries = Entries();
  fs::permissions(dir_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  for (const auto& [lang, text] : {std::pair{Language::Polish, "Nie można zapisać pliku "},
                                   std::pair{Language::English, "Cannot write the file "}}) {
    SetCurrentLanguage(lang);
    EXPECT_TRUE(testing::AsOrdinaryUser([&] {
      const auto error = GetParam().write(path_);
      return error && *error == text + path_ + ": Permission denied";
    })) << text;
  }
  fs::permissions(dir_, fs::perms::all);
  EXPECT_EQ(Slurp(path_), "old");
  EXPECT_EQ(Entries(), entries);
}

TEST_P(FileWriters, NamesOtherProgramsLeftBesideTheFileAreNoObstacle) {
  Spit(path_, "old");
  for (const char* taken : {".tmp", ".part", ".tmp0", ".new", "~"}) fs::create_directory(path_ + taken);
  fs::create_directory(dir_ / ".ktr-save-XXXXXX");
  const auto error = GetParam().write(path_);
  ASSERT_FALSE(error) << *error;
  EXPECT_NE(Slurp(path_), "old");
  EXPECT_TRUE(fs::is_directory(path_ + ".tmp"));
  EXPECT_TRUE(fs::is_directory(path_ + ".part"));
}

INSTANTIATE_TEST_SUITE_P(Each, FileWriters, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

// What a reader made of a path: "absent" (it says there is no file), "refused"
// (it exists and is not read; the text shown names the path where the reader
// gives one) or "read".
struct Reader {
  const char* name;
  std::function<std::string(const std::string& path)> read;
  const char* missing;
  const char* folder;
  const char* empty;
};

std::string Refused(const std::optional<std::string>& error, const std::string& path) {
  if (!error) return "read";
  return error->find(path) != std::string::npos ? "refused" : "refused without the path: " + *error;
}

const Reader kReaders[] = {
    {"ProgramFile",
     [](const std::string& path) {
       const ProgramFileRead r = ReadProgramFile(path);
       return r.exists ? Refused(r.error, path) : "absent";
     },
     "absent", "refused", "read"},
    {"SettingsFile",
     [](const std::string& path) {
       ConfigPage page;
       ControllerConfig config;
       return Refused(LoadSettingsToPage(path, page, config, PageDevice{"KTR320", 30}, '.'), path);
     },
     // A missing settings file shows the defaults.
     "read", "refused", "read"},
    {"PositionFile",
     [](const std::string& path) -> std::string {
       PositionTable table;
       return LoadPositionFile(table, path) == PositionFileResult::CannotOpen ? "refused" : "read";
     },
     "refused", "refused", "read"},
    {"ProgramBlockFile",
     [](const std::string& path) -> std::string { return ReadProgramBlockFile(path) ? "read" : "refused"; }, "refused",
     "refused", "read"},
    {"CompiledFileForUpload",
     [](const std::string& path) -> std::string { return ReadCompiledFile(path) ? "read" : "refused"; }, "refused",
     "refused", "read"},
    {"ConfigIni",
     [](const std::string& path) -> std::string {
       // A folder is no INI file to add keys to.
       IniFile ini(path);
       return ini.writeString("S", "K", "1") ? "read" : Refused(ini.lastError(), path);
     },
     "read", "refused", "read"},
};

class FileReaders : public ::testing::TestWithParam<Reader> {};

TEST_P(FileReaders, TellMissingFolderAndEmptyApart) {
  const fs::path dir = fs::temp_directory_path() / (std::string("ktr_readers_") + GetParam().name);
  fs::remove_all(dir);
  fs::create_directories(dir / "folder.x");
  Spit((dir / "empty.x").string(), "");
  EXPECT_EQ(GetParam().read((dir / "missing.x").string()), GetParam().missing);
  EXPECT_EQ(GetParam().read((dir / "folder.x").string()), GetParam().folder);
  EXPECT_EQ(GetParam().read((dir / "empty.x").string()), GetParam().empty);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Each, FileReaders, ::testing::ValuesIn(kReaders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ktr
