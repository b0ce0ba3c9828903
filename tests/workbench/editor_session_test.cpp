// The editor's file work against a scripted user: New, Open, Save, Save As
// and closing, with the faults of the old editor mended (New forgets the
// path, Open asks, cancelling or failing keeps the text and the path).

#include "workbench/editor_session.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "util/language.h"
#include "workbench/program_file.h"

namespace ktr {
namespace {

namespace fs = std::filesystem;

class ScriptedHost : public EditorHost {
 public:
  std::deque<bool> yesNo, okCancel;
  std::deque<std::optional<std::string>> openPaths, savePaths;
  std::vector<std::string> log;  // every question, box and action, in order
  std::string caption, status;
  bool settingsSaveFails = false;

  bool AskYesNo(const std::string& text, const std::string& cap) override {
    log.push_back("ask:" + cap + ":" + text);
    EXPECT_FALSE(yesNo.empty()) << "unexpected question " << text;
    if (yesNo.empty()) return false;
    const bool a = yesNo.front();
    yesNo.pop_front();
    return a;
  }
  bool AskOkCancel(const std::string& text, const std::string&) override {
    log.push_back("okcancel:" + text);
    EXPECT_FALSE(okCancel.empty()) << "unexpected question " << text;
    if (okCancel.empty()) return false;
    const bool a = okCancel.front();
    okCancel.pop_front();
    return a;
  }
  void Warn(const std::string& text, const std::string& cap) override { log.push_back("warn:" + cap + ":" + text); }
  void ShowError(const std::string& text) override { log.push_back("error:" + text); }
  std::optional<std::string> ChooseOpenPath() override {
    log.push_back("opendialog");
    EXPECT_FALSE(openPaths.empty());
    if (openPaths.empty()) return std::nullopt;
    auto p = openPaths.front();
    openPaths.pop_front();
    return p;
  }
  std::optional<std::string> ChooseSavePath() override {
    log.push_back("savedialog");
    EXPECT_FALSE(savePaths.empty());
    if (savePaths.empty()) return std::nullopt;
    auto p = savePaths.front();
    savePaths.pop_front();
    return p;
  }
  void SaveSettings(const std::string& cfg) override {
    log.push_back("savecfg:" + cfg);
    if (!settingsSaveFails) std::ofstream(cfg) << "[Axis0]\n";
  }
  void LoadSettings(const std::string& cfg) override { log.push_back("loadcfg:" + cfg); }
  void ShowProgramStatus(const std::string& text) override { status = text; }
  void CaptionChanged(const std::string& c) override { caption = c; }
  CalendarDate UtcToday() const override { return CalendarDate{2022, 3, 5}; }
};

std::string ReadBytes(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class EditorSessionTest : public ::testing::Test {
 protected:
  EditorSessionTest()
      : dir_(fs::temp_directory_path() / ("ktr_session_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))),
        session_(text_, host_) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    SetCurrentLanguage(Language::Polish);
  }
  ~EditorSessionTest() override { fs::remove_all(dir_); }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }
  void write(const std::string& name, const std::string& bytes) { std::ofstream(file(name), std::ios::binary) << bytes; }
  // A key press in the editor.
  void type(const std::string& line) {
    text_.InsertLines(text_.LineCount(), {line});
    session_.SetModified(true);
  }

  fs::path dir_;
  VectorProgramText text_;
  ScriptedHost host_;
  EditorSession session_;
};

TEST_F(EditorSessionTest, NewWritesTheDatedHeaderAndThirtyTwoEmptyLines) {
  ASSERT_TRUE(session_.New());
  const auto lines = text_.AllLines();
  ASSERT_EQ(lines.size(), 34u);
  EXPECT_EQ(lines[0], "// Data: 5-3-2022");
  EXPECT_EQ(lines[1], "// Podpowiedź: Wciśnij prawy przycisk myszy by szybko dodać komendy.");
  for (std::size_t i = 2; i < 34; ++i) EXPECT_EQ(lines[i], "");
  SetCurrentLanguage(Language::English);
  EXPECT_EQ(NewProgramDateLine(CalendarDate{2021, 12, 31}), "// Date:31-12-2021");
  SetCurrentLanguage(Language::Polish);
}

TEST_F(EditorSessionTest, NewForgetsThePathSoSaveAsksForOne) {
  write("a.prg", "SET X = 1");
  ASSERT_TRUE(session_.Open(file("a.prg")));
  host_.okCancel.clear();
  ASSERT_TRUE(session_.New());
  EXPECT_EQ(session_.path(), "");
  EXPECT_EQ(host_.caption, "Tworzenie programów ruchu (REREvir) ver.:3.27");
  // Ctrl+S: the dialog comes; cancelling writes nothing anywhere.
  host_.savePaths.push_back(std::nullopt);
  EXPECT_FALSE(session_.Save());
  EXPECT_EQ(ReadBytes(file("a.prg")), "SET X = 1");
  EXPECT_EQ(host_.log.back(), "savedialog");
}

TEST_F(EditorSessionTest, OpenReadsTheFileAsksForSettingsAndNamesTheProgram) {
  write("robot.prg", "SET X = 1\r\n\xB9");
  write("robot.cfg", "[Axis0]\n");
  host_.okCancel.push_back(true);
  ASSERT_TRUE(session_.Open(file("robot.prg")));
  EXPECT_EQ(text_.AllLines(), (std::vector<std::string>{"SET X = 1", "ą"}));
  EXPECT_EQ(session_.path(), file("robot.prg"));
  EXPECT_FALSE(session_.modified());
  EXPECT_EQ(host_.caption, "REREvir  Program: robot");
  EXPECT_EQ(host_.status, "Otwarto program z " + file("robot.prg"));
  EXPECT_EQ(host_.log, (std::vector<std::string>{"okcancel:Wczytać ustawienia dla sterownika?", "loadcfg:" + file("robot.cfg")}));
  EXPECT_EQ(session_.recentPrograms().front(), file("robot.prg"));
}

TEST_F(EditorSessionTest, OpenWithoutSettingsWarnsAndCancelledSettingsAreNotRead) {
  write("a.prg", "A");
  ASSERT_TRUE(session_.Open(file("a.prg")));
  EXPECT_EQ(host_.log, std::vector<std::string>{"warn:Konfiguracja sterownika:Nie znaleziono pliku konfiguracji sterownika"});
  write("a.cfg", "");
  host_.log.clear();
  host_.okCancel.push_back(false);
  ASSERT_TRUE(session_.Open(file("a.prg")));
  EXPECT_EQ(host_.log, std::vector<std::string>{"okcancel:Wczytać ustawienia dla sterownika?"});
}

TEST_F(EditorSessionTest, OpenOfAMissingFileDoesNothing) {
  type("unsaved");
  EXPECT_FALSE(session_.Open(file("none.prg")));
  EXPECT_TRUE(host_.log.empty());
  EXPECT_TRUE(session_.modified());
  EXPECT_EQ(text_.AllLines().back(), "unsaved");
}

TEST_F(EditorSessionTest, OpenAsksAboutUnsavedText) {
  write("a.prg", "A");
  write("a.cfg", "");
  type("work");
  // No: the work is dropped for the opened file.
  host_.yesNo.push_back(false);
  host_.openPaths.push_back(file("a.prg"));
  host_.okCancel.push_back(false);
  ASSERT_TRUE(session_.OpenChosen());
  EXPECT_EQ(host_.log.front(), "ask:Program:Wkryto zmiany w aktualnym programie, zapisać?");
  EXPECT_EQ(text_.AllLines(), std::vector<std::string>{"A"});
  // Yes, then the save dialog is cancelled: the text and the path stay, nothing opens.
  type("more");
  host_.log.clear();
  host_.yesNo.push_back(true);
  host_.savePaths.push_back(std::nullopt);
  EXPECT_FALSE(session_.OpenChosen());
  EXPECT_EQ(host_.log, (std::vector<std::string>{"ask:Program:Wkryto zmiany w aktualnym programie, zapisać?", "savedialog"}));
  EXPECT_EQ(text_.AllLines().back(), "more");
  EXPECT_TRUE(session_.modified());
  EXPECT_EQ(session_.path(), file("a.prg"));
}

TEST_F(EditorSessionTest, YesSavesBeforeNewAndTheFileHoldsTheText) {
  type("SET X = 1");
  host_.yesNo.push_back(true);
  host_.savePaths.push_back(file("saved.prg"));
  ASSERT_TRUE(session_.New());
  EXPECT_EQ(ReadBytes(file("saved.prg")), "\r\nSET X = 1");
  EXPECT_EQ(text_.LineCount(), 34);
  EXPECT_EQ(session_.path(), "");
}

TEST_F(EditorSessionTest, SaveWritesProgramAndSettingsBesideIt) {
  type("SET X = 1");
  host_.savePaths.push_back(file("robot.prg"));
  ASSERT_TRUE(session_.Save());
  EXPECT_EQ(session_.path(), file("robot.prg"));
  EXPECT_FALSE(session_.modified());
  EXPECT_EQ(host_.status, "Zapisano do: " + file("robot.prg"));
  EXPECT_EQ(host_.caption, "REREvir  Program: robot");
  EXPECT_EQ(host_.log, (std::vector<std::string>{"savedialog", "savecfg:" + file("robot.cfg")}));
  // The file exists now: the next Save asks nothing.
  type("SET Y = 2");
  host_.log.clear();
  ASSERT_TRUE(session_.Save());
  EXPECT_EQ(host_.log, std::vector<std::string>{"savecfg:" + file("robot.cfg")});
  EXPECT_EQ(ReadBytes(file("robot.prg")), "\r\nSET X = 1\r\nSET Y = 2");
}

TEST_F(EditorSessionTest, FailedWriteKeepsPathFlagAndCaption) {
  write("a.prg", "A");
  write("a.cfg", "");
  host_.okCancel.push_back(false);
  ASSERT_TRUE(session_.Open(file("a.prg")));
  type("B");
  const std::string caption = host_.caption;
  fs::create_directory(file("blocked.prg"));
  host_.log.clear();
  EXPECT_FALSE(session_.SaveToPath(file("blocked.prg")));
  ASSERT_EQ(host_.log.size(), 1u);
  EXPECT_EQ(host_.log[0].rfind("error:", 0), 0u);
  EXPECT_EQ(session_.path(), file("a.prg"));
  EXPECT_TRUE(session_.modified());
  EXPECT_EQ(host_.caption, caption);
  EXPECT_FALSE(fs::exists(file("blocked.cfg")));
}

// Unsaved changes show in the caption until the program is saved.
TEST_F(EditorSessionTest, CaptionMarksUnsavedChanges) {
  write("a.prg", "A");
  host_.okCancel.push_back(false);
  ASSERT_TRUE(session_.Open(file("a.prg")));
  EXPECT_EQ(host_.caption, "REREvir  Program: a");
  type("B");
  EXPECT_EQ(host_.caption, "REREvir  Program: a *");
  ASSERT_TRUE(session_.SaveToPath(file("a.prg")));
  EXPECT_EQ(host_.caption, "REREvir  Program: a");
}

TEST_F(EditorSessionTest, CloseQuestion) {
  // Nothing changed: no question.
  EXPECT_TRUE(session_.QueryClose());
  type("x");
  // No: the window may close.
  host_.yesNo.push_back(false);
  EXPECT_TRUE(session_.QueryClose());
  // Yes then cancel: the window stays and keeps the text.
  host_.yesNo.push_back(true);
  host_.savePaths.push_back(std::nullopt);
  EXPECT_FALSE(session_.QueryClose());
  EXPECT_TRUE(session_.modified());
  // Yes then a name: saved, then closes.
  host_.yesNo.push_back(true);
  host_.savePaths.push_back(file("c.prg"));
  EXPECT_TRUE(session_.QueryClose());
  EXPECT_EQ(ReadBytes(file("c.prg")), "\r\nx");
}

TEST_F(EditorSessionTest, StoredPathOfOneBlankNamesNoProgram) {
  session_.SetStoredPath(" ");
  EXPECT_EQ(session_.path(), "");
  EXPECT_EQ(session_.StoredPath(), " ");
  session_.SetStoredPath("/p/a.prg");
  EXPECT_EQ(session_.StoredPath(), "/p/a.prg");
}

}  // namespace
}  // namespace ktr
