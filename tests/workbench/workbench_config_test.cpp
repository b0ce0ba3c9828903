// voz_config.ini: its place beside config.ini, defaults, the stored keys and
// the recent-program list.

#include "workbench/workbench_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace ktr {
namespace {

namespace fs = std::filesystem;

// Deletes any file left by an earlier run, so each test starts with no file at that path; the
// shared directory is created first when it does not exist yet.
std::string TempFile(const char* name) {
  const fs::path dir = fs::temp_directory_path() / "ktr_vozcfg_test";
  fs::create_directories(dir);
  const fs::path p = dir / name;
  fs::remove(p);
  return p.string();
}

// Only the file name is replaced; the directory part is kept with either kind of separator, and a
// bare name stays bare.
TEST(WorkbenchConfig, StandsBesideConfigIni) {
  EXPECT_EQ(WorkbenchConfigPath("/home/u/.config/ktr/config.ini"), "/home/u/.config/ktr/voz_config.ini");
  EXPECT_EQ(WorkbenchConfigPath("C:\\KTR\\config.ini"), "C:\\KTR\\voz_config.ini");
  EXPECT_EQ(WorkbenchConfigPath("config.ini"), "voz_config.ini");
}

// The file was just removed, so Read finds nothing stored and returns the defaults listed below,
// including a single blank as the last program path.
TEST(WorkbenchConfig, FirstStartGivesDefaultsAndCloseWritesAllFiveKeys) {
  const std::string path = TempFile("first.ini");
  WorkbenchConfig cfg(path);
  const WorkbenchOptions o = cfg.Read();
  EXPECT_EQ(o.windowWidth, 1024);
  EXPECT_EQ(o.windowHeight, 787);
  EXPECT_EQ(o.windowState, EditorWindowState::Normal);
  EXPECT_EQ(o.consoleHeight, 150);
  EXPECT_EQ(o.lastProgramPath, " ");
  ASSERT_TRUE(cfg.Write(o));
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Each key is matched as a substring of the whole file text, and LastProgramPath is checked
  // without a value because its stored blank may be written or trimmed.
  for (const char* key :
       {"WindowWidth=1024", "WindowHeight=787", "WindowMaximize=0", "ConsoleHeight=150", "LastProgramPath="})
    EXPECT_NE(text.find(key), std::string::npos) << key;
  // Checks that the key is present even when its value is blank or empty.
  EXPECT_TRUE(cfg.ini().hasKey("Options", "LastProgramPath"));
  // Read back, the blank names no program.
  const std::string stored = cfg.Read().lastProgramPath;
  EXPECT_TRUE(stored == " " || stored.empty()) << stored;
}

TEST(WorkbenchConfig, StoredMinimizedOpensNormalAndValuesComeBack) {
  const std::string path = TempFile("values.ini");
  WorkbenchConfig cfg(path);
  WorkbenchOptions o;
  o.windowWidth = 900;
  o.windowHeight = 650;
  o.windowState = EditorWindowState::Minimized;
  o.consoleHeight = 50;
  o.lastProgramPath = "/p/robot.prg";
  o.recentPrograms = {"/p/robot.prg", "/p/a.prg"};
  ASSERT_TRUE(cfg.Write(o));
  // Reading with a fallback of -1 tells a missing key apart from the stored value 1 that a
  // Minimized state writes.
  EXPECT_EQ(cfg.ini().readInt("Options", "WindowMaximize", -1), 1);
  const WorkbenchOptions r = cfg.Read();
  EXPECT_EQ(r.windowWidth, 900);
  EXPECT_EQ(r.windowHeight, 650);
  // A state stored as Minimized comes back as Normal, while Maximized, checked further down, comes
  // back unchanged.
  EXPECT_EQ(r.windowState, EditorWindowState::Normal);
  EXPECT_EQ(r.consoleHeight, 50);
  EXPECT_EQ(r.lastProgramPath, "/p/robot.prg");
  EXPECT_EQ(r.recentPrograms, o.recentPrograms);
  // A shorter list later leaves no stale entries behind.
  o.recentPrograms = {"/p/b.prg"};
  ASSERT_TRUE(cfg.Write(o));
  EXPECT_EQ(cfg.Read().recentPrograms, std::vector<std::string>{"/p/b.prg"});
  o.windowState = EditorWindowState::Maximized;
  ASSERT_TRUE(cfg.Write(o));
  EXPECT_EQ(cfg.Read().windowState, EditorWindowState::Maximized);
}

TEST(RecentPrograms, NewestFirstWithoutDuplicatesAndBounded) {
  std::vector<std::string> recent;
  // Ten paths, 0 through 9, are added; only 9 down to 2 remain, which means kMaxRecentPrograms
  // must be 8 for both ends to match.
  for (int i = 0; i < 10; ++i) RememberRecentProgram(recent, "/p/" + std::to_string(i) + ".prg");
  ASSERT_EQ(recent.size(), std::size_t(kMaxRecentPrograms));
  EXPECT_EQ(recent.front(), "/p/9.prg");
  EXPECT_EQ(recent.back(), "/p/2.prg");
  // Adding a path already in the list moves it to the front and drops its older copy, so the size
  // stays at the bound.
  RememberRecentProgram(recent, "/p/5.prg");
  EXPECT_EQ(recent.front(), "/p/5.prg");
  EXPECT_EQ(std::count(recent.begin(), recent.end(), "/p/5.prg"), 1);
  EXPECT_EQ(recent.size(), std::size_t(kMaxRecentPrograms));
}

}  // namespace
}  // namespace ktr
