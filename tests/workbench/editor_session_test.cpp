// The editor's file work against a scripted user: New, Open, Save, Save As
// and closing, with the faults of the old editor mended (New forgets the
// path, Open asks, cancelling or failing keeps the text and the path).

#include "workbench/editor_session.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "support/scripted_dialogs.h"
#include "util/language.h"
#include "workbench/program_file.h"

namespace ktr {
namespace {

namespace fs = std::filesystem;

// The window's part; what it does goes into the dialogs' record, so the
// order of questions, dialogs and actions shows in one list.
class ScriptedHost : public EditorHost {
 public:
  // Every test built on this host runs the dialogs in strict mode.
  explicit ScriptedHost(ScriptedDialogs& dialogs) : dialogs_(dialogs) { dialogs_.strict = true; }
  std::string caption, status;
  // When set, SaveSettings still logs the call but writes no file.
  bool settingsSaveFails = false;

  void SaveSettings(const std::string& cfg) override {
    Log("savecfg:" + cfg);
    // Writes a real file at cfg, so tests can check whether settings were written beside the
    // program.
    if (!settingsSaveFails) std::ofstream(cfg) << "[Axis0]\n";
  }
  void LoadSettings(const std::string& cfg) override { Log("loadcfg:" + cfg); }
  void ShowProgramStatus(const std::string& text) override { status = text; }
  void CaptionChanged(const std::string& c) override { caption = c; }
  // A fixed date, so New's header line is known in advance: 5-3-2022.
  CalendarDate UtcToday() const override { return CalendarDate{2022, 3, 5}; }

 private:
  // Pushes an empty caption with each entry, which keeps boxes and captions the same length; host
  // actions then interleave with dialogs in one record.
  void Log(const std::string& entry) {
    dialogs_.boxes.push_back(entry);
    dialogs_.captions.emplace_back();
  }
  ScriptedDialogs& dialogs_;
};

// Binary mode returns CRLF unchanged, so tests can check the exact line endings written.
std::string ReadBytes(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class EditorSessionTest : public ::testing::Test {
 protected:
  // Each test gets its own folder named after the test. The folder is cleared first, so leftovers
  // from an earlier run do not matter. Polish is set because the expected texts are Polish.
  EditorSessionTest()
      : dir_(fs::temp_directory_path() /
             ("ktr_session_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))),
        host_(dialogs_),
        session_(text_, host_, dialogs_) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    SetCurrentLanguage(Language::Polish);
  }
  ~EditorSessionTest() override { fs::remove_all(dir_); }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(file(name), std::ios::binary) << bytes;
  }
  // A key press in the editor.
  void type(const std::string& line) {
    // Appends at the end and marks the session modified, as a key press in the editor would.
    text_.InsertLines(text_.LineCount(), {line});
    session_.SetModified(true);
  }

  fs::path dir_;
  VectorProgramText text_;
  ScriptedDialogs dialogs_;
  ScriptedHost host_;
  EditorSession session_;
};

TEST_F(EditorSessionTest, NewWritesTheDatedHeaderAndThirtyTwoEmptyLines) {
  ASSERT_TRUE(session_.New());
  const auto lines = text_.AllLines();
  // Two header lines followed by thirty-two empty lines.
  ASSERT_EQ(lines.size(), 34u);
  EXPECT_EQ(lines[0], "// Data: 5-3-2022");
  EXPECT_EQ(lines[1], "// Podpowiedź: Wciśnij prawy przycisk myszy by szybko dodać komendy.");
  for (std::size_t i = 2; i < 34; ++i) EXPECT_EQ(lines[i], "");
  SetCurrentLanguage(Language::English);
  // The English line has no space after the colon; both languages write day and month without
  // leading zeros.
  EXPECT_EQ(NewProgramDateLine(CalendarDate{2021, 12, 31}), "// Date:31-12-2021");
  SetCurrentLanguage(Language::Polish);
}

TEST_F(EditorSessionTest, NewForgetsThePathSoSaveAsksForOne) {
  write("a.prg", "SET X = 1");
  ASSERT_TRUE(session_.Open(file("a.prg")));
  // Drops any unused answer, so New meets only its own questions.
  dialogs_.answers.clear();
  ASSERT_TRUE(session_.New());
  EXPECT_EQ(session_.path(), "");
  EXPECT_EQ(host_.caption, "Tworzenie programów ruchu (REREvir) ver.:3.27");
  // Ctrl+S: the dialog comes; cancelling writes nothing anywhere.
  dialogs_.savePaths.push_back(std::nullopt);
  // With no path, Save opens the save dialog; the queued nullopt cancels it.
  EXPECT_FALSE(session_.Save());
  EXPECT_EQ(ReadBytes(file("a.prg")), "SET X = 1");
  EXPECT_EQ(dialogs_.boxes.back(), "savedialog");
}

TEST_F(EditorSessionTest, OpenReadsTheFileAsksForSettingsAndNamesTheProgram) {
  // CRLF must split the lines, and the single high byte must arrive converted, as the expected
  // second line shows.
  write("robot.prg", "SET X = 1\r\n\xB9");
  write("robot.cfg", "[Axis0]\n");
  // Yes to loading the settings, so the loadcfg entry follows the question.
  dialogs_.Answer(true);
  ASSERT_TRUE(session_.Open(file("robot.prg")));
  EXPECT_EQ(text_.AllLines(), (std::vector<std::string>{"SET X = 1", "ą"}));
  EXPECT_EQ(session_.path(), file("robot.prg"));
  EXPECT_FALSE(session_.modified());
  EXPECT_EQ(host_.caption, "REREvir  Program: robot");
  EXPECT_EQ(host_.status, "Otwarto program z " + file("robot.prg"));
  EXPECT_EQ(dialogs_.boxes,
            (std::vector<std::string>{"okcancel:Wczytać ustawienia dla sterownika?", "loadcfg:" + file("robot.cfg")}));
  EXPECT_EQ(session_.recentPrograms().front(), file("robot.prg"));
}

TEST_F(EditorSessionTest, OpenWithoutSettingsWarnsAndCancelledSettingsAreNotRead) {
  write("a.prg", "A");
  ASSERT_TRUE(session_.Open(file("a.prg")));
  // With no .cfg beside the program there is only a warning and no question.
  EXPECT_EQ(dialogs_.boxes, std::vector<std::string>{"warn:Nie znaleziono pliku konfiguracji sterownika"});
  write("a.cfg", "");
  dialogs_.boxes.clear();
  // Declining the question means the settings file is never loaded.
  dialogs_.Answer(false);
  ASSERT_TRUE(session_.Open(file("a.prg")));
  EXPECT_EQ(dialogs_.boxes, std::vector<std::string>{"okcancel:Wczytać ustawienia dla sterownika?"});
}

TEST_F(EditorSessionTest, OpenOfAMissingFileDoesNothing) {
  type("unsaved");
  // A missing file fails before any question, even with unsaved text in the editor.
  EXPECT_FALSE(session_.Open(file("none.prg")));
  EXPECT_TRUE(dialogs_.boxes.empty());
  EXPECT_TRUE(session_.modified());
  EXPECT_EQ(text_.AllLines().back(), "unsaved");
}

TEST_F(EditorSessionTest, OpenAsksAboutUnsavedText) {
  write("a.prg", "A");
  write("a.cfg", "");
  type("work");
  // No: the work is dropped for the opened file.
  dialogs_.Answer(false);
  dialogs_.openPaths.push_back(file("a.prg"));
  dialogs_.Answer(false);
  ASSERT_TRUE(session_.OpenChosen());
  EXPECT_EQ(dialogs_.boxes.front(), "ask:Wkryto zmiany w aktualnym programie, zapisać?");
  EXPECT_EQ(text_.AllLines(), std::vector<std::string>{"A"});
  // Yes, then the save dialog is cancelled: the text and the path stay, nothing opens.
  type("more");
  dialogs_.boxes.clear();
  dialogs_.Answer(true);
  // Yes to saving but the save dialog is cancelled, so the whole open is abandoned.
  dialogs_.savePaths.push_back(std::nullopt);
  EXPECT_FALSE(session_.OpenChosen());
  EXPECT_EQ(dialogs_.boxes,
            (std::vector<std::string>{"ask:Wkryto zmiany w aktualnym programie, zapisać?", "savedialog"}));
  EXPECT_EQ(text_.AllLines().back(), "more");
  EXPECT_TRUE(session_.modified());
  EXPECT_EQ(session_.path(), file("a.prg"));
}

// Cancel on the save question stops New, Open and closing: the text, the
// path and the unsaved mark stay, and no other dialog follows.
TEST_F(EditorSessionTest, CancelOnTheSaveQuestionKeepsEverything) {
  write("a.prg", "A");
  write("b.prg", "B");
  ASSERT_TRUE(session_.Open(file("a.prg")));
  // Opening a program with no .cfg asks nothing, so the queue is empty before the cases start.
  ASSERT_TRUE(dialogs_.answers.empty());
  type("work");
  const std::vector<std::string> before = text_.AllLines();
  struct Case {
    const char* what;
    std::function<bool()> act;
  } cases[] = {
      {"New", [&] { return session_.New(); }},
      {"Open chosen", [&] { return session_.OpenChosen(); }},
      {"Open", [&] { return session_.Open(file("b.prg")); }},
      {"close", [&] { return session_.QueryClose(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs_.boxes.clear();
    // Each case gets one Cancel; anything asked after the save question would show as a second
    // box.
    dialogs_.answers.push_back(DialogAnswer::Cancel);
    EXPECT_FALSE(c.act());
    EXPECT_EQ(dialogs_.boxes, std::vector<std::string>{"ask:Wkryto zmiany w aktualnym programie, zapisać?"});
    EXPECT_EQ(text_.AllLines(), before);
    EXPECT_EQ(session_.path(), file("a.prg"));
    EXPECT_TRUE(session_.modified());
  }
}

TEST_F(EditorSessionTest, YesSavesBeforeNewAndTheFileHoldsTheText) {
  type("SET X = 1");
  dialogs_.Answer(true);
  dialogs_.savePaths.push_back(file("saved.prg"));
  ASSERT_TRUE(session_.New());
  // The empty first line of the fresh text and the typed line are joined by CRLF, with none after
  // the last line.
  EXPECT_EQ(ReadBytes(file("saved.prg")), "\r\nSET X = 1");
  // New still runs after the save: the fresh text has 34 lines and the path is forgotten.
  EXPECT_EQ(text_.LineCount(), 34);
  EXPECT_EQ(session_.path(), "");
}

TEST_F(EditorSessionTest, SaveWritesProgramAndSettingsBesideIt) {
  type("SET X = 1");
  dialogs_.savePaths.push_back(file("robot.prg"));
  ASSERT_TRUE(session_.Save());
  EXPECT_EQ(session_.path(), file("robot.prg"));
  EXPECT_FALSE(session_.modified());
  EXPECT_EQ(host_.status, "Zapisano do: " + file("robot.prg"));
  EXPECT_EQ(host_.caption, "REREvir  Program: robot");
  // Settings go beside the program under the same stem with .cfg.
  EXPECT_EQ(dialogs_.boxes, (std::vector<std::string>{"savedialog", "savecfg:" + file("robot.cfg")}));
  // The file exists now: the next Save asks nothing.
  type("SET Y = 2");
  dialogs_.boxes.clear();
  ASSERT_TRUE(session_.Save());
  // The known path skips the dialog; only the settings are written again.
  EXPECT_EQ(dialogs_.boxes, std::vector<std::string>{"savecfg:" + file("robot.cfg")});
  EXPECT_EQ(ReadBytes(file("robot.prg")), "\r\nSET X = 1\r\nSET Y = 2");
}

TEST_F(EditorSessionTest, FailedWriteKeepsPathFlagAndCaption) {
  write("a.prg", "A");
  write("a.cfg", "");
  dialogs_.Answer(false);
  ASSERT_TRUE(session_.Open(file("a.prg")));
  type("B");
  const std::string caption = host_.caption;
  // A folder at the target path makes the program write fail.
  fs::create_directory(file("blocked.prg"));
  dialogs_.boxes.clear();
  EXPECT_FALSE(session_.SaveToPath(file("blocked.prg")));
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].rfind("error:", 0), 0u);
  EXPECT_EQ(session_.path(), file("a.prg"));
  EXPECT_TRUE(session_.modified());
  EXPECT_EQ(host_.caption, caption);
  // When the program write fails, no settings are written beside it.
  EXPECT_FALSE(fs::exists(file("blocked.cfg")));
}

// Unsaved changes show in the caption until the program is saved.
TEST_F(EditorSessionTest, CaptionMarksUnsavedChanges) {
  write("a.prg", "A");
  dialogs_.Answer(false);
  ASSERT_TRUE(session_.Open(file("a.prg")));
  EXPECT_EQ(host_.caption, "REREvir  Program: a");
  type("B");
  // Any change adds " *" to the caption until the next successful save.
  EXPECT_EQ(host_.caption, "REREvir  Program: a *");
  ASSERT_TRUE(session_.SaveToPath(file("a.prg")));
  EXPECT_EQ(host_.caption, "REREvir  Program: a");
}

TEST_F(EditorSessionTest, CloseQuestion) {
  // Nothing changed: no question.
  EXPECT_TRUE(session_.QueryClose());
  type("x");
  // No: the window may close.
  dialogs_.Answer(false);
  // No closes without saving.
  EXPECT_TRUE(session_.QueryClose());
  // Yes then cancel: the window stays and keeps the text.
  dialogs_.Answer(true);
  dialogs_.savePaths.push_back(std::nullopt);
  EXPECT_FALSE(session_.QueryClose());
  EXPECT_TRUE(session_.modified());
  // Yes then a name: saved, then closes.
  dialogs_.Answer(true);
  dialogs_.savePaths.push_back(file("c.prg"));
  EXPECT_TRUE(session_.QueryClose());
  EXPECT_EQ(ReadBytes(file("c.prg")), "\r\nx");
}

TEST_F(EditorSessionTest, StoredPathOfOneBlankNamesNoProgram) {
  // A single blank is kept as the stored value but names no program.
  session_.SetStoredPath(" ");
  EXPECT_EQ(session_.path(), "");
  EXPECT_EQ(session_.StoredPath(), " ");
  session_.SetStoredPath("/p/a.prg");
  EXPECT_EQ(session_.StoredPath(), "/p/a.prg");
}

}  // namespace
}  // namespace ktr
