// The program editor inside the workbench: opened from the program page,
// voz_config.ini beside config.ini, a program given to open.

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTest>

#include "app/ui/tf_main.h"
#include "ui/workbench_fixture.h"
#include "ui_tf_main.h"
#include "workbench/program_file.h"
#include "workbench/ui/program_windows.h"
#include "workbench/ui/tf_pos_panel.h"
#include "workbench/ui/tf_rer_evir.h"
#include "workbench/ui/tf_voz_help.h"
#include <QMenu>
#include <QAction>

namespace ktr::testing {
namespace {

TEST_F(WorkbenchTest, ProgramPageButtonShowsTheEditorAndItsCloseWritesVozConfigBesideConfigIni) {
  Workbench& w = start();
  w.Show();
  QPushButton* open = w.main().ui().Btn_ProgramVOZ;
  ASSERT_TRUE(open->isEnabled());
  EXPECT_FALSE(w.rerEvir().isVisible());
  QTest::mouseClick(open, Qt::LeftButton);
  EXPECT_TRUE(w.rerEvir().isVisible());
  EXPECT_EQ(w.rerEvir().windowTitle(), QStringLiteral("Tworzenie programów ruchu (REREvir) ver.:3.27"));
  w.rerEvir().close();
  EXPECT_FALSE(w.rerEvir().isVisible());
  EXPECT_TRUE(QFile::exists(QDir(dir_.path()).filePath("voz_config.ini")));
}

TEST_F(WorkbenchTest, AProgramGivenAtStartOpensInTheShownEditor) {
  const std::string prg = QDir(dir_.path()).filePath("robot.prg").toStdString();
  ASSERT_FALSE(WriteProgramFile(prg, {"SET X = 1", "END"}));
  ASSERT_FALSE(WriteProgramFile(SiblingPath(prg, "cfg"), {"[Axis0]"}));
  Workbench& w = start();
  w.Show();
  // The settings question is answered by the default dialogs; keep them out of the test.
  struct NoQuestions : EditorDialogs {
    bool AskYesNo(const std::string&, const std::string&) override { return false; }
    bool AskOkCancel(const std::string&, const std::string&) override { return false; }
    void Warn(const std::string&, const std::string&) override {}
    void Inform(const std::string&, const std::string&) override {}
    void ShowError(const std::string&) override {}
    std::optional<std::string> ChooseOpenPath(const std::string&) override { return std::nullopt; }
    std::optional<std::string> ChooseSavePath(const std::string&) override { return std::nullopt; }
  } dialogs;
  w.rerEvir().SetDialogs(&dialogs);
  EXPECT_TRUE(w.OpenProgramInEditor(prg));
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.rerEvir().isVisible());
  EXPECT_EQ(w.rerEvir().ProgramPath(), prg);
  EXPECT_EQ(w.rerEvir().document().Line(0), "SET X = 1");
  EXPECT_EQ(w.rerEvir().windowTitle(), QStringLiteral("REREvir  Program: robot"));
  // F7 compiles it beside the file.
  EXPECT_TRUE(w.rerEvir().Compile().ok);
  EXPECT_TRUE(IsExistingFile(SiblingPath(prg, "voz")));
  w.rerEvir().SetDialogs(nullptr);
}

TEST_F(WorkbenchTest, EditorMenusReachTheSnippetsThePositionTableAndTheHelp) {
  Workbench& w = start();
  w.Show();
  TFRerEvir& ed = w.rerEvir();
  ed.show();
  ed.PrepareContextMenu();
  QStringList names;
  for (QAction* a : ed.ContextMenu()->actions())
    if (!a->isSeparator()) names << a->objectName();
  ASSERT_GE(names.size(), 6);
  EXPECT_EQ(names.mid(0, 3), (QStringList{"LineCUT", "LineCOPY", "LinePASTE"}));
  EXPECT_TRUE(names.contains(QStringLiteral("ENABLE")));
  EXPECT_TRUE(names.contains(QStringLiteral("JUMP")));
  EXPECT_EQ(names.mid(names.size() - 2), (QStringList{"LineBreakpointSet", "LineBreakpointReset"}));

  ed.findChild<QAction*>(QStringLiteral("Action_PositionTable"))->trigger();
  EXPECT_TRUE(w.programWindows().posPanel()->isVisible());
  ed.findChild<QAction*>(QStringLiteral("actLanguageHelp"))->trigger();
  EXPECT_TRUE(w.programWindows().vozHelp()->isVisible());
  w.programWindows().posPanel()->hide();
  w.programWindows().vozHelp()->hide();
}

TEST_F(WorkbenchTest, AVariableMayNotTakeTheNameOfAPositionInTheTable) {
  Workbench& w = start();
  TFRerEvir& ed = w.rerEvir();
  // The new table holds "POS0".
  ed.document().SetAllLines({"SET POS0 = 1", "END"});
  EXPECT_FALSE(ed.CompileQuiet().ok);
  ASSERT_FALSE(ed.ConsoleEntries().empty());
  EXPECT_NE(ed.ConsoleEntries().back().text.find("BŁĄD 40"), std::string::npos);
  ed.document().SetAllLines({"SET POS1 = 1", "END"});
  EXPECT_TRUE(ed.CompileQuiet().ok);
}

}  // namespace
}  // namespace ktr::testing
