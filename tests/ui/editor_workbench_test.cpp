// The program editor inside the workbench: opened from the program page,
// voz_config.ini beside config.ini, a program given to open.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/ui/tf_main.h"
#include "compiler/program_image.h"
#include "params/settings_file.h"
#include "support/scripted_dialogs.h"
#include "transfer/ui/tf_form_upload.h"
#include "ui/workbench_fixture.h"
#include "ui_tf_main.h"
#include "workbench/program_file.h"
#include "workbench/ui/program_test_panel.h"
#include "workbench/ui/program_windows.h"
#include "workbench/ui/tf_pos_panel.h"
#include "workbench/ui/tf_rer_evir.h"
#include "workbench/ui/tf_voz_help.h"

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
  ScriptedDialogs dialogs;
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

QByteArray Bytes(const std::string& path) {
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A settings file as a controller's configuration gives it, with a line of
// its own that no save of ours would write.
ControllerConfig RobotSettings() {
  ControllerConfig c = SettingsFileDefaults();
  c.axis.Unit = 1;
  c.axis.Gear = 2.5f;
  c.axis.Vel = 1500;
  c.axis.Acc = 200;
  c.axis.Dec = -200;
  c.axis.EncResol = 4000;
  c.rs485.ID = 17;
  return c;
}

// One rule for the retentive codes of config.ini: F7, the quiet recompile
// the start reply asks for, and zmlc give the same records.
TEST_F(WorkbenchTest, EditorAndZmlcCompileMemCodesFromConfigIniAlike) {
  const QString zmlc = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bin/zmlc"));
  if (!QFileInfo::exists(zmlc)) GTEST_SKIP() << "zmlc not built";
  const char* ini = "[Retentive]\r\nReadCode=1234\r\nSaveCode=2345\r\nResetCode=3456\r\n";
  writeConfig(ini);
  // zmlc reads config.ini from the user's configuration folder.
  ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("ktr-konfigurator")));
  {
    QFile f(QDir(dir_.path()).filePath(QStringLiteral("ktr-konfigurator/config.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ini);
  }
  const std::string prg = QDir(dir_.path()).filePath("mem.prg").toStdString();
  ASSERT_FALSE(WriteProgramFile(prg, {"SET A = MEM_READ", "SET MEM_RETENT_CTRL = MEM_SAVE", "IF A = MEM_RESET",
                                      "SET MEM_RETENT_CTRL = MEM_RESET", "ENDIF", "END"}));
  Workbench& w = start();
  w.Show();
  ScriptedDialogs dialogs;
  w.rerEvir().SetDialogs(&dialogs);
  ASSERT_TRUE(w.OpenProgramInEditor(prg));
  QCoreApplication::processEvents();
  const EditorCompileResult f7 = w.rerEvir().Compile();
  ASSERT_TRUE(f7.ok);
  ASSERT_TRUE(f7.fileWritten);
  const QByteArray editorVoz = Bytes(SiblingPath(prg, "voz")).left(int(kProgramBlockSize));
  EXPECT_EQ(w.programTest().RecompileChecksum(), f7.checksum);

  // zmlc over the same file, with the user folder that holds config.ini and
  // with an empty one (the default codes).
  const auto zmlcRecords = [&](const QString& configHome) {
    QFile::remove(QString::fromStdString(SiblingPath(prg, "voz")));
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    run.setProcessEnvironment(env);
    run.start(zmlc, {QStringLiteral("--quiet"), QString::fromStdString(prg)});
    EXPECT_TRUE(run.waitForFinished(10000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    return Bytes(SiblingPath(prg, "voz")).left(int(kProgramBlockSize));
  };
  EXPECT_EQ(zmlcRecords(dir_.path()), editorVoz);
  EXPECT_NE(zmlcRecords(QDir(dir_.path()).filePath(QStringLiteral("none"))), editorVoz);
  w.rerEvir().SetDialogs(nullptr);
}

struct OfflineCompileCase {
  const char* name;
  bool cfgBeside;
  bool answerOk;  // "Wczytać ustawienia dla sterownika?"
};

class OfflineCompileSettings : public WorkbenchTest, public ::testing::WithParamInterface<OfflineCompileCase> {};

// No controller was ever connected: F7 saves the program, and the settings
// file beside it is written only from settings the user loaded.
TEST_P(OfflineCompileSettings, F7WritesTheSettingsFileOnlyFromLoadedSettings) {
  const OfflineCompileCase& k = GetParam();
  const std::string prg = QDir(dir_.path()).filePath("robot.prg").toStdString();
  const std::string cfg = SiblingPath(prg, "cfg");
  ASSERT_FALSE(WriteProgramFile(prg, {"SET OUT1 = ON", "END"}));
  if (k.cfgBeside) {
    ASSERT_FALSE(SaveSettingsFile(cfg, RobotSettings(), 1));
    QFile f(QString::fromStdString(cfg));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("; robot cell 3\r\n");
  }
  const QByteArray before = Bytes(cfg);
  Workbench& w = start();
  w.Show();
  ScriptedDialogs dialogs;
  if (k.cfgBeside) dialogs.Answer(k.answerOk);  // "Wczytać ustawienia dla sterownika?"
  TFRerEvir& ed = w.rerEvir();
  ed.SetDialogs(&dialogs);
  ASSERT_TRUE(w.OpenProgramInEditor(prg));
  QCoreApplication::processEvents();
  ASSERT_EQ(ed.ProgramPath(), prg);
  ed.document().ReplaceLine(0, "SET OUT2 = ON");
  clearBoxes();
  dialogs.boxes.clear();

  ed.findChild<QAction*>(QStringLiteral("actCompile"))->trigger();  // F7
  QCoreApplication::processEvents();

  EXPECT_TRUE(ed.CompiledOk());
  EXPECT_EQ(Bytes(prg), QByteArray("SET OUT2 = ON\r\nEND"));
  EXPECT_TRUE(boxes().empty()) << boxes().front();
  EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes.front();
  if (!k.cfgBeside) {
    EXPECT_FALSE(QFile::exists(QString::fromStdString(cfg)));
  } else if (!k.answerOk) {
    EXPECT_EQ(Bytes(cfg), before);
  } else {
    // Loaded, then saved back: the same settings, and the foreign line kept.
    ControllerConfig saved;
    LoadSettingsFile(cfg, saved);
    const ControllerConfig loaded = RobotSettings();
    EXPECT_EQ(saved.axis.Gear, loaded.axis.Gear);
    EXPECT_EQ(saved.axis.Vel, loaded.axis.Vel);
    EXPECT_EQ(saved.axis.EncResol, loaded.axis.EncResol);
    EXPECT_EQ(saved.rs485.ID, loaded.rs485.ID);
    EXPECT_TRUE(Bytes(cfg).contains("; robot cell 3"));
  }
  ed.SetDialogs(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, OfflineCompileSettings,
                         ::testing::Values(OfflineCompileCase{"SettingsNotLoaded", true, false},
                                           OfflineCompileCase{"NoSettingsFile", false, false},
                                           OfflineCompileCase{"SettingsLoaded", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dialogs the editor opens belong to it, with the real boxes: the snippet
// dialogs, the index dialog of the watch list, the transfer window and the
// message boxes. Each is the editor's child, and once it is closed the editor
// is the active window again (the main window is not raised over it).
TEST_F(WorkbenchTest, DialogsOpenedFromTheEditorBelongToItAndGiveItTheFocusBack) {
  const std::string prg = QDir(dir_.path()).filePath("robot.prg").toStdString();
  ASSERT_FALSE(WriteProgramFile(prg, {"SET A = 1", "END"}));
  writeConfig("[Communication]\nSimulator=1\n");
  realBoxes_ = true;
  Workbench& w = start();
  w.Show();
  w.main().ui().CommConnect->trigger();
  advance(800);
  ASSERT_TRUE(w.main().ui().ConnectionStatus->text().startsWith("Połączono z"));
  ASSERT_TRUE(w.OpenProgramInEditor(prg));
  advance(50);
  TFRerEvir& ed = w.rerEvir();
  ASSERT_EQ(ed.ProgramPath(), prg);
  const auto& run = ed.RunControls();

  struct Case {
    const char* what;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"snippet dialog",
       [&] {
         ed.PrepareContextMenu();
         for (QAction* a : ed.ContextMenu()->actions())
           if (a->objectName() == QStringLiteral("DELAY")) a->trigger();
       }},
      {"index dialog",
       [&] {
         const auto items = run.registers->findItems(QStringLiteral("TIM"), Qt::MatchExactly);
         ASSERT_FALSE(items.isEmpty());
         Q_EMIT run.registers->itemDoubleClicked(items.front());
       }},
      {"transfer window", [&] { run.uploadAction->trigger(); }},
      {"save question",
       [&] {
         ed.document().SetAllLines({"SET A = 2", "END"});
         ed.session().New();
       }},
      {"start information box",
       [&] {
         w.SetStartModeIndex(2);
         run.start->click();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QApplication::setActiveWindow(&ed);
    ASSERT_EQ(QApplication::activeWindow(), &ed);
    // Finds the dialog while it is up (inside its own event loop, if it has
    // one) and, once it is the active window, closes it as Escape would.
    // A box that deletes itself on closing leaves `shown` empty.
    QPointer<QWidget> shown;
    bool seen = false;
    QWidget* parent = nullptr;
    std::string kind;
    int waited = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible() || (seen && modal != shown)) return;
      if (!seen) {
        seen = true;
        shown = modal;
        parent = modal->parentWidget();
        kind = modal->metaObject()->className();
      }
      if (QApplication::activeWindow() != modal && ++waited < 50) return;
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
    closer.start(0);
    c.open();
    for (int t = 0; t < 500 && !(seen && !(shown && shown->isVisible())); t += 10) advance(10);
    closer.stop();
    ASSERT_TRUE(seen) << "nothing opened";
    EXPECT_FALSE(shown && shown->isVisible());
    EXPECT_EQ(parent, &ed) << kind;
    advance(20);
    EXPECT_EQ(QApplication::activeWindow(), &ed)
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
  }
  EXPECT_EQ(ed.ProgramPath(), prg) << "the save question's Cancel kept the program";
}

}  // namespace
}  // namespace ktr::testing
