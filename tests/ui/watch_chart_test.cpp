// Watched values on the main window's motion chart, against the built-in
// virtual controller: a watch row put on the chart from the watch panel's
// context menu draws the values the watch replies bring, on the time axis of
// velocity and position; the export has its column; removing the row takes
// the line away.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineSeries>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>

#include "app/ui/tf_main.h"
#include "app/ui/link_stack.h"
#include "link/ui/tform_com.h"
#include "protocol/ui/manual_page.h"
#include "protocol/ui/motion_chart.h"
#include "sim/sim_serial_port.h"
#include "transfer/ui/tf_form_upload.h"
#include "ui_tf_main.h"
#include "support/scripted_dialogs.h"
#include "workbench/ui/program_test_panel.h"
#include "workbench/ui/tf_rer_evir.h"
#include "workbench_fixture.h"

namespace ktr::testing {
namespace {

class WatchChartTest : public WorkbenchTest {
 protected:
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

}  // namespace
}  // namespace ktr::testing
