// Every window of the workbench fits a 1366x768 laptop screen with a task
// bar (1366x740 for the window with its title bar) in both languages, and
// can still be shrunk onto a 1280x720 screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>
#include <cstdio>
#include <string>
#include <vector>

#include "app/ui/tf_info.h"
#include "app/ui/tf_main.h"
#include "workbench/ui/tf_rer_evir.h"
#include "workbench_fixture.h"

namespace ktr::testing {
namespace {

// What a title bar and frame take on a usual desktop.
constexpr int kTitleBar = 30;
constexpr int kFrame = 2;
constexpr QSize kLaptop{1366 - 2 * kFrame, 740 - kTitleBar};
constexpr QSize kSmall{1280 - 2 * kFrame, 720 - 28 - kTitleBar};

struct Measured {
  std::string name;
  QSize hint;  // the size it opens at: its own size when it set one, else its hint
  QSize minimum;
};

std::vector<Measured> MeasureWindows() {
  std::vector<Measured> out;
  for (QWidget* w : QApplication::allWidgets()) {
    if (!w->isWindow() || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup ||
        w->windowType() == Qt::Desktop ||
        (w->objectName().isEmpty() && QString(w->metaObject()->className()).startsWith("Q")))
      continue;
    // The axis calculator grows step by step: measure it with every group shown.
    if (w->objectName() == "TFAxisConfig")
      for (QGroupBox* g : w->findChildren<QGroupBox*>()) g->setVisible(true);
    w->ensurePolished();
    if (w->layout()) {
      // Layouts keep their last hint until told that something changed.
      w->layout()->invalidate();
      w->layout()->activate();
    }
    QSize min = w->minimumSizeHint().expandedTo(w->minimumSize());
    const QString name = w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
    // A window given a size of its own opens at that size, not at its hint.
    const QSize opens = w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint();
    out.push_back({name.toStdString(), opens, min});
  }
  return out;
}

class WindowSizes : public WorkbenchTest, public ::testing::WithParamInterface<int> {};

TEST_P(WindowSizes, EveryWindowFitsALaptopScreen) {
  Workbench& w = start();
  w.Show();
  w.SelectLanguage(GetParam());
  // The program editor fits itself into the screen's work area when shown;
  // do that for a laptop's.
  w.rerEvir().PlaceWithin(QRect(0, 0, 1366, 740));
  // Windows made on first use: the README viewer.
  w.info().ShowReadme(LocateReadme());
  w.info().readmeWindow()->hide();
  QCoreApplication::processEvents();
  const std::vector<Measured> windows = MeasureWindows();
  ASSERT_GE(windows.size(), 10u);  // main, connection, settings, about, tools ...
  for (const Measured& m : windows) {
    SCOPED_TRACE(m.name);
    std::printf("window %-22s hint %4dx%-4d minimum %4dx%-4d\n", m.name.c_str(), m.hint.width(), m.hint.height(),
                m.minimum.width(), m.minimum.height());
    EXPECT_LE(m.hint.width(), kLaptop.width());
    EXPECT_LE(m.hint.height(), kLaptop.height());
    EXPECT_LE(m.minimum.width(), kSmall.width());
    EXPECT_LE(m.minimum.height(), kSmall.height());
  }
  // The main window opens no taller than the screen leaves room for.
  EXPECT_LE(w.main().height(), kLaptop.height());
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowSizes, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == 0 ? "Polish" : "English");
                         });

}  // namespace
}  // namespace ktr::testing
