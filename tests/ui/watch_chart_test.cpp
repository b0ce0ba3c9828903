// Watched values on the main window's motion chart, against the built-in
// virtual controller: a watch row put on the chart from the watch panel's
// context menu draws the values the watch replies bring, on the time axis of
// velocity and position; the export has its column; removing the row takes
// the line away.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cmath>
#include <functional>

#include "app/ui/link_stack.h"
#include "app/ui/tf_main.h"
#include "link/ui/tform_com.h"
#include "params/blocks.h"
#include "params/ui/config_compare_window.h"
#include "params/ui/config_page_widget.h"
#include "params/ui/config_pages.h"
#include "protocol/ui/manual_page.h"
#include "protocol/ui/motion_chart.h"
#include "protocol/ui/recording_view.h"
#include "sim/sim_serial_port.h"
#include "support/scripted_dialogs.h"
#include "transfer/ui/tf_form_upload.h"
#include "ui_config_page_widget.h"
#include "ui_tf_main.h"
#include "ui_tthelp_ifin.h"
#include "ui_tthelp_setout.h"
#include "workbench/ui/dry_run_window.h"
#include "workbench/ui/insert_help.h"
#include "workbench/ui/program_test_panel.h"
#include "workbench/ui/program_windows.h"
#include "workbench/ui/qsci.h"
#include "workbench/ui/tf_rer_evir.h"
#include "workbench_fixture.h"

namespace ktr::testing {
namespace {

class WatchChartTest : public WorkbenchTest {
 protected:
  // A few lines of the link recorded into a file.
  std::string RecordTheLine() {
    const std::string recording = QDir(dir_.path()).filePath("line.jsonl").toStdString();
    EXPECT_TRUE(workbench_->StartRecording(recording));
    advance(300);
    workbench_->StopRecording();
    return recording;
  }
  // The pages (with an edit) compared with the factory defaults, and the
  // recording opened: the compare window, or null.
  ConfigCompareWindow* CompareAndOpen(const std::string& recording) {
    workbench_->configPages().widget().ui().Edit_Vmax->setText("42");
    workbench_->configPages().OpenCompareWindow();
    auto* compare = workbench_->main().findChild<ConfigCompareWindow*>("ConfigCompareWindow");
    if (!compare) return nullptr;
    compare->sideB()->setCurrentIndex(int(ConfigPages::Source::Factory));
    compare->Compare();
    dialogs_.openPaths.push_back(recording);
    workbench_->OpenRecording();
    return compare;
  }
  void SetUp() override {
    WorkbenchTest::SetUp();
    writeConfig("[Communication]\nSimulator=1\n");
    Workbench& w = start();
    w.Show();
    w.main().ui().CommConnect->trigger();
    advance(800);
    ASSERT_TRUE(w.main().ui().ConnectionStatus->text().startsWith("Połączono z"));
    editor().SetDialogs(&dialogs_);
    w.ShowProgramEditor();
    advance(50);
    // A counts up every 20 ms or so.
    editor().document().SetAllLines(
        {"SET A = 0", "WHILE A < 100000", "SET A = A + 1", "DELAY 0.02", "ENDWHILE", "END"});
    editor().RunControls().uploadAction->trigger();
    advance(50);
    ASSERT_TRUE(upload().isVisible());
    upload().Btn_Upload->click();
    for (int t = 0; t < 5000 && upload().transfer().running(); t += 50) advance(50);
    ASSERT_EQ(upload().transfer().outcome(), TransferOutcome::Succeeded);
    advance(600);
  }
  void TearDown() override {
    if (workbench_) editor().SetDialogs(nullptr);
    WorkbenchTest::TearDown();
  }
  TFRerEvir& editor() { return workbench_->rerEvir(); }
  TFormUpload& upload() { return workbench_->upload(); }
  ProgramTestPanel& panel() { return workbench_->programTest(); }
  MotionChart& chart() { return workbench_->manualPage().chart(); }
  MotionTrace& trace() { return workbench_->manualPage().trace(); }
  QTableWidget* grid() { return editor().RunControls().watchGrid; }

  // Opens the watch grid's context menu on row and lets with act on it
  // (with closes it or clicks an item).
  void WithGridMenu(int row, const std::function<void(QMenu*)>& with) {
    QTimer::singleShot(0, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) with(menu);
    });
    const QRect cell = grid()->visualItemRect(grid()->item(row, 0));
    Q_EMIT grid()->customContextMenuRequested(cell.center());
  }
  // Clicks the item named objectName in the context menu of row; false when
  // it is not there or disabled.
  bool ClickGridMenu(int row, const char* objectName) {
    bool clicked = false;
    WithGridMenu(row, [&](QMenu* menu) {
      QAction* item = menu->findChild<QAction*>(QString::fromLatin1(objectName));
      if (item && item->isEnabled()) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        clicked = true;
      } else {
        menu->close();
      }
    });
    return clicked;
  }
};

TEST_F(WatchChartTest, WatchRowOnTheChartDrawsItsValuesBesideTheMotionAndLeavesWithTheRow) {
  panel().AddWatch("POS");
  panel().AddWatch("A");
  ASSERT_TRUE(ClickGridMenu(1, "Action_WatchOnChart"));
  EXPECT_TRUE(panel().WatchOnChart(1));
  EXPECT_FALSE(panel().WatchOnChart(0));
  EXPECT_EQ(trace().WatchTraceNames(), std::vector<std::string>{"A"});
  EXPECT_FALSE(grid()->item(1, 0)->icon().isNull());  // the line's colour beside the name
  EXPECT_TRUE(grid()->item(0, 0)->icon().isNull());

  editor().RunControls().start->click();
  advance(2000);
  ASSERT_TRUE(chart().isVisible());
  // The values the watch replies brought (through the dispatcher into the
  // device state, and into the trace on the same way).
  const std::vector<WatchSeries> watches = trace().VisibleWatches();
  ASSERT_EQ(watches.size(), 1u);
  ASSERT_GT(watches[0].samples.size(), 10u);  // a watch reply every 100 ms or so
  EXPECT_GT(watches[0].samples.back().value, watches[0].samples.front().value);
  EXPECT_EQ(watches[0].samples.back().value, workbench_->deviceState().watchValues[1]);
  // On the time axis of the motion: both end within one poll of each other.
  ASSERT_FALSE(trace().Visible().empty());
  EXPECT_LE(std::llabs(trace().Visible().back().timeUs - watches[0].samples.back().timeUs), 150'000);

  const QLineSeries* line = chart().watchSeries("A");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->name(), "A");
  EXPECT_EQ(line->count(), qsizetype(watches[0].samples.size()));
  EXPECT_FLOAT_EQ(float(line->points().last().y()), watches[0].samples.back().value);
  EXPECT_LE(line->points().last().x(), 0.0);
  EXPECT_GE(line->points().first().x(), -10.0);
  EXPECT_EQ(chart().watchSeries("POS"), nullptr);

  // Exported with the motion: a column headed "A".
  chart().findChild<QPushButton*>("Btn_ChartPause")->click();
  const QString path = QDir(dir_.path()).filePath("ruch.csv");
  ASSERT_TRUE(chart().ExportCsv(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(lines[0], "time [s],velocity [imp/s],position [imp],encoder position [imp],A");
  const float lastA = trace().VisibleWatches()[0].samples.back().value;
  bool found = false;
  for (const QString& l : lines)
    if (l.section(',', 4, 4) == QString::number(double(lastA), 'g', 9)) found = true;
  EXPECT_TRUE(found) << lastA;
  chart().findChild<QPushButton*>("Btn_ChartPause")->click();

  // Off the chart from the same menu item, back on, then the row removed.
  ASSERT_TRUE(ClickGridMenu(1, "Action_WatchOnChart"));
  EXPECT_FALSE(panel().WatchOnChart(1));
  advance(100);
  EXPECT_EQ(chart().watchSeries("A"), nullptr);
  ASSERT_TRUE(panel().SetWatchOnChart(1, true));
  advance(100);
  EXPECT_NE(chart().watchSeries("A"), nullptr);
  panel().RemoveWatchRow(1);
  advance(100);
  EXPECT_TRUE(trace().WatchTraceNames().empty());
  EXPECT_EQ(chart().watchSeries("A"), nullptr);
  editor().RunControls().stop->click();
  advance(200);
}

TEST_F(WatchChartTest, AnEmptyRowCannotGoOnTheChartAndARenamedRowLeavesIt) {
  // The list starts with one empty row.
  EXPECT_FALSE(ClickGridMenu(0, "Action_WatchOnChart"));
  EXPECT_TRUE(trace().WatchTraceNames().empty());
  for (int k = 1; k <= 12; ++k) panel().AddWatch("TIM" + std::to_string(k));
  ASSERT_TRUE(panel().SetWatchOnChart(11, true));
  EXPECT_EQ(trace().WatchTraceNames(), std::vector<std::string>{"TIM12"});
  // A thirteenth name takes the twelfth row: TIM12 is no longer watched.
  panel().AddWatch("POS");
  EXPECT_TRUE(trace().WatchTraceNames().empty());
  EXPECT_FALSE(panel().WatchOnChart(11));

  workbench_->SelectLanguage(1);
  advance(50);
  QString text;
  WithGridMenu(0, [&](QMenu* menu) {
    if (QAction* item = menu->findChild<QAction*>("Action_WatchOnChart")) text = item->text();
    menu->close();
  });
  EXPECT_EQ(text, "On chart");
  workbench_->SelectLanguage(0);
  advance(20);
}

// The rows of the watch grid the user sees whole, without scrolling.
int WholeRowsShown(QTableWidget* grid) {
  int whole = 0;
  for (int r = 0; r < grid->rowCount(); ++r)
    if (grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(r, 1)))) ++whole;
  return whole;
}

// Where a widget of the editor stands, in the editor's coordinates.
QRect PlaceIn(QWidget* w, QWidget* window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

// On a 1366x768 screen (task bar off), with the console open and a program
// running, paused and stopped, in both languages: six watch rows or more
// shown whole, the state text clear of "Aktualna linia", a changed value
// marked, and after the stop the last values still there, greyed.
TEST_F(WatchChartTest, DebugViewFitsASmallScreenAndKeepsTheLastValuesGreyed) {
  const QString shots = qEnvironmentVariable("KTR_SHOT_DIR");
  panel().AddWatch("A");
  panel().AddWatch("POS");
  for (int k = 1; k <= 10; ++k) panel().AddWatch("TIM" + std::to_string(k));
  ASSERT_EQ(grid()->rowCount(), 12);
  editor().resize(1024, 787);
  editor().PlaceWithin(QRect(0, 0, 1366, 740));
  if (!shots.isEmpty()) editor().move(0, 0);
  ASSERT_TRUE(editor().consolePanel().textShown());
  const auto& r = editor().RunControls();
  QLabel* state = r.programStatus;
  QLabel* lineLabel = editor().findChild<QLabel*>("Label_ProgCnt");
  ASSERT_NE(lineLabel, nullptr);

  for (int lang = 0; lang < 2; ++lang) {
    workbench_->SelectLanguage(lang);
    editor().show();
    r.start->click();
    advance(1000);
    ASSERT_TRUE(r.watchPanel->isVisible());
    EXPECT_GE(WholeRowsShown(grid()), 6) << "language " << lang;
    EXPECT_FALSE(PlaceIn(state, &editor()).intersects(PlaceIn(lineLabel, &editor()))) << "running, language " << lang;
    // A counts, POS stands still: only A is marked.
    EXPECT_EQ(grid()->item(0, 1)->background().color(), QColor(255, 214, 120));
    EXPECT_EQ(grid()->item(1, 1)->background().style(), Qt::NoBrush);
    EXPECT_EQ(grid()->item(0, 1)->foreground().style(), Qt::NoBrush);

    r.pause->click();
    advance(300);
    ASSERT_TRUE(r.stopTimersWhilePause->isVisible());
    for (QWidget* w : std::initializer_list<QWidget*>{lineLabel, r.programCounter, r.stopTimersWhilePause})
      EXPECT_FALSE(PlaceIn(state, &editor()).intersects(PlaceIn(w, &editor())))
          << "paused, language " << lang << " " << w->objectName().toStdString();
    EXPECT_TRUE(editor().rect().contains(PlaceIn(r.stopTimersWhilePause, &editor())));
    if (!shots.isEmpty()) {
      QTest::qWait(300);
      QProcess::execute("import",
                        {"-window", "root", QString("%1/TFRerEvir_debug_%2.png").arg(shots, lang ? "en" : "pl")});
    }

    r.stop->click();
    advance(3000);
    const QString last = grid()->item(0, 1)->text();
    ASSERT_FALSE(last.isEmpty());
    advance(500);
    EXPECT_TRUE(r.watchPanel->isVisible());
    EXPECT_EQ(grid()->item(0, 1)->text(), last);
    EXPECT_EQ(grid()->item(0, 1)->foreground().color(), QColor(150, 150, 150));
    EXPECT_EQ(grid()->item(0, 1)->background().style(), Qt::NoBrush);
    if (!shots.isEmpty()) {
      QTest::qWait(300);
      QProcess::execute("import",
                        {"-window", "root", QString("%1/TFRerEvir_stopped_%2.png").arg(shots, lang ? "en" : "pl")});
    }
  }
  workbench_->SelectLanguage(0);
  advance(20);
}

// Start compiles the editor's program quietly to compare it with the
// controller's: its warnings, without the compile's header, stay out of the
// console.
TEST_F(WatchChartTest, StartLeavesTheConsoleAsTheCompileLeftIt) {
  const std::vector<ConsoleEntry> before = editor().ConsoleEntries();
  ASSERT_FALSE(before.empty());
  // The program's warning ("A" set before use) is there from F8's compile.
  bool warned = false;
  for (const ConsoleEntry& e : before) warned = warned || e.text.find("UWAGA") != std::string::npos;
  ASSERT_TRUE(warned);
  editor().RunControls().start->click();
  advance(500);
  ASSERT_EQ(editor().RunControls().programStatus->text(), "Program uruchomiony");
  EXPECT_EQ(editor().ConsoleEntries().size(), before.size());
  editor().RunControls().stop->click();
  advance(200);
}

// The command dialogs' IN and OUT lists hold what the connected controller
// reports (the simulator: nine inputs, two outputs).
TEST_F(WatchChartTest, CommandDialogsListTheConnectedControllersInputsAndOutputs) {
  InsertHelp* help = workbench_->programWindows().insertHelp();
  ASSERT_NE(help, nullptr);
  const auto id = DeviceIdentity::FromBytes(workbench_->deviceState().identity);
  ASSERT_TRUE(id);
  help->ifIn()->show();
  EXPECT_EQ(help->ifIn()->ui().Cb_InputNo->count(), id->digitalInputs);
  EXPECT_EQ(help->ifIn()->ui().Cb_InputNo->itemText(id->digitalInputs - 1), QString("IN%1").arg(id->digitalInputs));
  help->ifIn()->reject();
  help->setOut()->show();
  EXPECT_EQ(help->setOut()->ui().Cb_OutNR->count(), id->digitalOutputs);
  help->setOut()->reject();
  EXPECT_EQ(id->digitalInputs, 9);
  EXPECT_EQ(id->digitalOutputs, 2);
}

// The watched values drawn beside the code: "Na wykresie" opens the editor's
// chart dock, which draws the same trace as the main window's chart; the
// menu item hides it again.
TEST_F(WatchChartTest, WatchOnTheChartShowsTheChartBesideTheCode) {
  QDockWidget* dock = editor().ChartDock();
  ASSERT_NE(dock, nullptr);
  EXPECT_FALSE(dock->isVisible());
  MotionChart* beside = panel().chart();
  ASSERT_NE(beside, nullptr);
  EXPECT_EQ(beside->parentWidget(), dock);
  panel().AddWatch("A");
  ASSERT_TRUE(ClickGridMenu(0, "Action_WatchOnChart"));
  EXPECT_TRUE(dock->isVisible());
  // Beside the code, not over it.
  EXPECT_FALSE(QRect(dock->mapTo(&editor(), QPoint(0, 0)), dock->size())
                   .intersects(QRect(editor().editor().mapTo(&editor(), QPoint(0, 0)), editor().editor().size())));
  editor().RunControls().start->click();
  advance(1500);
  const QLineSeries* line = beside->watchSeries("A");
  ASSERT_NE(line, nullptr);
  EXPECT_GT(line->count(), 5);
  EXPECT_FLOAT_EQ(float(line->points().last().y()), trace().VisibleWatches()[0].samples.back().value);
  EXPECT_GT(beside->drawnPoints(), 0);

  QAction* toggle = editor().findChild<QAction*>("actChartDock");
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->text(), "Wykres ruchu");
  // At 1366x768 the window widens for the chart; where it cannot, the chart
  // goes under the code. Neither squeezes the bars: the state text stays
  // clear of "Aktualna linia". In both languages, photographed with
  // KTR_SHOT_DIR.
  const QString shots = qEnvironmentVariable("KTR_SHOT_DIR");
  QLabel* lineLabel = editor().findChild<QLabel*>("Label_ProgCnt");
  struct Case {
    int screenWidth;
    Qt::DockWidgetArea area;
  } cases[] = {{1366, Qt::RightDockWidgetArea}, {1100, Qt::BottomDockWidgetArea}};
  for (const Case& c : cases) {
    for (int lang = 1; lang >= 0; --lang) {
      SCOPED_TRACE(std::to_string(c.screenWidth) + (lang ? " en" : " pl"));
      workbench_->SelectLanguage(lang);
      editor().resize(1024, 700);
      editor().move(0, 0);
      advance(50);
      editor().MakeRoomForChart(QRect(0, 0, c.screenWidth, 740));
      advance(100);
      EXPECT_EQ(toggle->text(), lang ? "Motion chart" : "Wykres ruchu");
      EXPECT_EQ(editor().dockWidgetArea(dock), c.area);
      EXPECT_LE(editor().frameGeometry().width(), c.screenWidth);
      EXPECT_FALSE(PlaceIn(editor().RunControls().programStatus, &editor()).intersects(PlaceIn(lineLabel, &editor())));
      EXPECT_FALSE(PlaceIn(dock, &editor()).intersects(PlaceIn(&editor().editor(), &editor())));
      EXPECT_GE(editor().editor().width(), 250);
      // The chart's own buttons keep their texts whole.
      for (const QPushButton* b : beside->findChildren<QPushButton*>())
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
      if (!shots.isEmpty()) {
        QTest::qWait(300);
        QProcess::execute(
            "import", {"-window", "root",
                       QString("%1/TFRerEvir_chart_%2_%3.png").arg(shots).arg(c.screenWidth).arg(lang ? "en" : "pl")});
      }
    }
  }
  toggle->trigger();
  EXPECT_FALSE(dock->isVisible());
  editor().RunControls().stop->click();
  advance(200);
}

}  // namespace
}  // namespace ktr::testing

namespace ktr::testing {
namespace {

// Ctrl+F5 runs the editor's program on a virtual controller of its own: the
// trajectory and the watched value are drawn, the measures stand beside the
// main chart's run, and the connected controller is left alone.
TEST_F(WatchChartTest, DryRunDrawsTheProgramWithoutTouchingTheController) {
  editor().document().SetAllLines({"SET OUT1 = ON", "PABS 20", "WAITPOS", "SET B = 7", "SET OUT1 = OFF", "END"});
  editor().CompileQuiet();
  panel().AddWatch("B");
  VirtualController& sim = workbench_->link().Simulator().controller();
  const std::size_t runsBefore = sim.timesExecuted(Code(MessageCode::ProgramRun));
  const std::uint16_t held = sim.programChecksum();

  QApplication::setActiveWindow(&editor());
  QTest::keyClick(&editor(), Qt::Key_F5, Qt::ControlModifier);
  DryRunWindow* window = panel().dryRunWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->summary()->text().startsWith("Program zakończył się po "))
      << window->summary()->text().toStdString();
  EXPECT_TRUE(window->summary()->text().contains("Próbny przebieg / ostatni przebieg na sterowniku"));
  const auto samples = window->trace().Visible();
  ASSERT_FALSE(samples.empty());
  EXPECT_FLOAT_EQ(samples.back().position, 20);
  const auto watches = window->trace().VisibleWatches();
  ASSERT_EQ(watches.size(), 2u);
  EXPECT_EQ(watches[0].name, "B");
  EXPECT_EQ(watches[0].samples.back().value, 7.0f);
  // Nothing went to the connected controller.
  EXPECT_EQ(sim.timesExecuted(Code(MessageCode::ProgramRun)), runsBefore);
  EXPECT_EQ(sim.programChecksum(), held);
}

}  // namespace
}  // namespace ktr::testing

namespace ktr::testing {
namespace {

// The windows this workbench added last: the dry run, the configuration
// comparison and the line recording, each within a 1366x768 screen in both
// languages (photographed into KTR_SHOT_DIR when it is set).
TEST_F(WatchChartTest, NewWindowsFitTheScreenInBothLanguages) {
  const QString shots = qEnvironmentVariable("KTR_SHOT_DIR");
  const std::string recording = RecordTheLine();
  editor().document().SetAllLines(
      {"L:", "SET OUT1 = ON", "PABS 20", "WAITPOS", "SET OUT1 = OFF", "PABS 0", "WAITPOS", "SET N = N + 1", "JUMP L"});
  for (int lang = 0; lang < 2; ++lang) {
    workbench_->SelectLanguage(lang);
    QCoreApplication::processEvents();
    panel().DryRun();
    ConfigCompareWindow* compare = CompareAndOpen(recording);
    ASSERT_NE(compare, nullptr);
    QWidget* windows[] = {panel().dryRunWindow(), compare, workbench_->recordingView()};
    for (QWidget* w : windows) {
      ASSERT_NE(w, nullptr);
      EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
      EXPECT_LE(w->frameGeometry().width(), 1366) << w->objectName().toStdString();
      EXPECT_LE(w->frameGeometry().height(), 740) << w->objectName().toStdString();
      if (!shots.isEmpty()) {
        QTest::qWait(300);
        w->grab().save(QDir(shots).filePath(w->objectName() + (lang ? "_en.png" : "_pl.png")));
      }
    }
    EXPECT_EQ(compare->windowTitle(), lang ? "Configuration comparison" : "Porównanie konfiguracji");
    EXPECT_EQ(panel().dryRunWindow()->windowTitle(),
              lang ? "Dry run (virtual controller)" : "Próbny przebieg (wirtualny sterownik)");
    // Made anew in the other language.
    for (QWidget* w : windows) w->close();
    delete compare;
  }
  workbench_->SelectLanguage(0);
}

// Windows left open follow a change of language, and a compared list keeps
// the ticks the user took off.
TEST_F(WatchChartTest, OpenWindowsFollowTheLanguage) {
  const std::string recording = RecordTheLine();
  editor().document().SetAllLines({"L:", "PABS 20", "WAITPOS", "PABS 0", "WAITPOS", "JUMP L"});
  workbench_->SelectLanguage(0);
  QCoreApplication::processEvents();
  panel().DryRun();
  ConfigCompareWindow* compare = CompareAndOpen(recording);
  ASSERT_NE(compare, nullptr);
  ASSERT_GE(compare->list()->topLevelItemCount(), 2);
  compare->list()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  QAction* dryRun = editor().findChild<QAction*>("actDryRun");
  ASSERT_NE(dryRun, nullptr);
  EXPECT_EQ(dryRun->text(), "Próbny przebieg");

  workbench_->SelectLanguage(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(compare->windowTitle(), "Configuration comparison");
  EXPECT_EQ(compare->sideA()->currentText(), "Pages (as edited)");
  EXPECT_TRUE(compare->summary()->text().startsWith("Differences: ")) << compare->summary()->text().toStdString();
  EXPECT_EQ(compare->list()->topLevelItem(0)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(compare->list()->topLevelItem(1)->checkState(0), Qt::Checked);
  EXPECT_EQ(panel().dryRunWindow()->windowTitle(), "Dry run (virtual controller)");
  EXPECT_TRUE(panel().dryRunWindow()->summary()->text().startsWith("The program"))
      << panel().dryRunWindow()->summary()->text().toStdString();
  RecordingView* view = workbench_->recordingView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->windowTitle().startsWith("Line recording - ")) << view->windowTitle().toStdString();
  EXPECT_EQ(view->table()->horizontalHeaderItem(2)->text(), "Direction");
  EXPECT_EQ(dryRun->text(), "Dry run");

  workbench_->SelectLanguage(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(compare->windowTitle(), "Porównanie konfiguracji");
  EXPECT_EQ(view->table()->horizontalHeaderItem(2)->text(), "Kierunek");
  EXPECT_TRUE(panel().dryRunWindow()->summary()->text().startsWith("Program"))
      << panel().dryRunWindow()->summary()->text().toStdString();
}

}  // namespace
}  // namespace ktr::testing
