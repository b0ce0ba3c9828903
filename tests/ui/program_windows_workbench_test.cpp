// The editor's helper windows inside the workbench: what they take from the
// other windows (here the motion unit of the configuration page).

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "params/ui/config_page_widget.h"
#include "params/ui/config_pages.h"
#include "ui/workbench_fixture.h"
#include "ui_config_page_widget.h"
#include "ui_tthelp_ramp.h"
#include "workbench/lines_document.h"
#include "workbench/ui/insert_help.h"
#include "workbench/ui/program_windows.h"

namespace ktr {
namespace {

using testing::LinesDocument;
using testing::WorkbenchTest;

TEST_F(WorkbenchTest, RampDialogShowsTheChosenMotionUnit) {
  Workbench& w = start();
  InsertHelp* help = w.programWindows().insertHelp();
  ASSERT_NE(help, nullptr);
  // The unit box sits on the configuration page's widget, and picking "mm" there is the only setup
  // before the ramp helper runs, so the dialog's unit labels must come from this choice.
  QComboBox* units = w.configPages().widget().ui().Cb_Units;
  ASSERT_GE(units->findText("mm"), 0);
  units->setCurrentIndex(units->findText("mm"));

  QString acc, vel;
  // TTHelp_RAMP is shown modally, so Run blocks in its own event loop; this zero-delay timer fires
  // inside that loop, copies both unit labels while the dialog is up and cancels it so that Run
  // can return.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<TTHelp_RAMP*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    acc = d->ui().Label_UnitXAcc->text();
    vel = d->ui().Label_UnitXVMax->text();
    d->ui().Btn_Cancel->click();
  });
  LinesDocument doc;
  // After the cancel Run is expected to report false.
  EXPECT_FALSE(help->Run(SnippetItem::Ramp, doc));
  EXPECT_EQ(acc, "[mm/s2]");
  EXPECT_EQ(vel, "[mm/s]");
}

}  // namespace
}  // namespace ktr
