// The workbench against ktr-sim on a pseudo-terminal, through the real
// QSerialPort path and real timers: the user's clicks in the connection
// window, a typed device path, and live values on the manual page. Skipped
// when ktr-sim has not been built.

#include <signal.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/ui/tf_main.h"
#include "app/ui/workbench.h"
#include "link/connection_manager.h"
#include "link/qt/qt_serial_port.h"
#include "app/ui/link_stack.h"
#include "link/ui/tform_com.h"
#include "box_holder.h"
#include "support/scripted_dialogs.h"
#include "protocol/ui/manual_page.h"
#include "ui_manual_page.h"
#include "ui_tf_main.h"
#include "ui_tform_com.h"
#include "util/language.h"

namespace ktr {
namespace {

QString SimPath() {
  return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bin/ktr-sim"));
}

// ktr-sim serving a pseudo-terminal at a path in a fresh folder.
class PtySim {
 public:
  bool Start() {
    if (!dir_.isValid()) return false;
    sim_.start(SimPath(), {QStringLiteral("--pty"), QStringLiteral("--link"), link()});
    return sim_.waitForStarted(5000) && QTest::qWaitFor([&] { return QFileInfo::exists(link()); }, 5000);
  }
  ~PtySim() {
    sim_.terminate();
    sim_.waitForFinished(5000);
  }
  // The terminal hangs up, or comes back after a hang-up.
  void Replug() { ::kill(pid_t(sim_.processId()), SIGUSR1); }
  QString link() const { return dir_.filePath(QStringLiteral("ktr-pty")); }
  QString configPath() const { return dir_.filePath(QStringLiteral("config.ini")); }

 private:
  QTemporaryDir dir_;
  QProcess sim_;
};

// What a user does to connect: the connection window, "RS485", the device
// path typed into the port field, "Połącz".
Ui::TFormCom& ConnectOverPty(Workbench& w, const QString& link) {
  w.ShowConnectionWindow();
  Ui::TFormCom& com = w.formCom().ui();
  QTest::mouseClick(com.comSerial, Qt::LeftButton);
  com.ComboBox_ComName->setEditText(link);
  QTest::mouseClick(com.Btn_ComConnect, Qt::LeftButton);
  return com;
}

TEST(WorkbenchE2E, ConnectsOverAPseudoTerminalAndShowsLiveValues) {
  if (!QFileInfo(SimPath()).isExecutable()) GTEST_SKIP() << "ktr-sim not built";
  SetCurrentLanguage(Language::Polish);
  PtySim sim;
  ASSERT_TRUE(sim.Start()) << "ktr-sim made no device";
  const QString link = sim.link();

  {
    QtSerialPort serial;
    WorkbenchPlatform platform;
    platform.serial = &serial;
    ScriptedDialogs dialogs;
    platform.dialogs = &dialogs;
    Workbench w(sim.configPath().toStdString(), platform);
    w.CreateWindows();
    w.Show();
    Ui::TFormCom& com = ConnectOverPty(w, link);
    ASSERT_TRUE(com.comSerial->isChecked());

    EXPECT_TRUE(QTest::qWaitFor([&] { return com.Edit_ConnectStatus->text() == QStringLiteral("Połączony"); }, 5000))
        << com.Edit_ConnectStatus->text().toStdString();
    Ui::TFMain& ui = w.main().ui();
    Ui::ManualPage& manual = w.manualPage().ui();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui.ConnectionStatus->text().startsWith("Połączono z KTR320"); }, 3000))
        << ui.ConnectionStatus->text().toStdString();

    // The buttons open at the display tick after the link came up; requests
    // then queue behind the configuration read the connection started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manual.Btn_SetValue2->isEnabled(); }, 2000));
    manual.Cb_SetCmdType2->setCurrentIndex(0);
    manual.Edit_SetValue2->setText(QStringLiteral("5"));
    QTest::mouseClick(manual.Btn_SetValue2, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return manual.Disp_M1pos->text().toDouble() > 0.5; }, 5000))
        << manual.Disp_M1pos->text().toStdString();
    EXPECT_TRUE(dialogs.boxes.empty());

    QTest::mouseClick(com.Btn_Disconnect, Qt::LeftButton);
    w.main().close();
  }
}

TEST(WorkbenchE2E, PulledCableIsSeenAtOnceAndAReplugConnectsAgain) {
  if (!QFileInfo(SimPath()).isExecutable()) GTEST_SKIP() << "ktr-sim not built";
  SetCurrentLanguage(Language::Polish);
  PtySim sim;
  ASSERT_TRUE(sim.Start()) << "ktr-sim made no device";
  const QString link = sim.link();

  {
    QtSerialPort serial;
    WorkbenchPlatform platform;
    platform.serial = &serial;
    ScriptedDialogs dialogs;
    platform.dialogs = &dialogs;
    Workbench w(sim.configPath().toStdString(), platform);
    w.CreateWindows();
    w.Show();
    Ui::TFormCom& com = ConnectOverPty(w, link);
    ASSERT_TRUE(QTest::qWaitFor([&] { return com.Edit_ConnectStatus->text() == QStringLiteral("Połączony"); }, 5000))
        << com.Edit_ConnectStatus->text().toStdString();

    // Cable pulled: the terminal hangs up. The port closes on its first
    // error and the connection check shows the link gone, long before the
    // 1.5 s of silence would.
    sim.Replug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !serial.isOpen(); }, 2000)) << "port still open after the hang-up";
    EXPECT_LE(serial.errorsSeen(), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return com.Edit_ConnectStatus->text() == QStringLiteral("Rozłączony"); }, 1000))
        << com.Edit_ConnectStatus->text().toStdString();
    EXPECT_EQ(w.main().ui().ConnectionStatus->text(), QStringLiteral("Brak połączenia"));

    // Plugged back in (the link follows the new device): one click connects.
    sim.Replug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(link); }, 5000)) << "no device after replugging";
    QTest::mouseClick(com.Btn_ComConnect, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return com.Edit_ConnectStatus->text() == QStringLiteral("Połączony"); }, 5000))
        << com.Edit_ConnectStatus->text().toStdString();
    EXPECT_TRUE(dialogs.boxes.empty());
    QTest::mouseClick(com.Btn_Disconnect, Qt::LeftButton);
    w.main().close();
  }
}

// The real box that a configuration write brings, held open for three
// seconds: the poll goes on being answered over the line and the caption
// stays connected.
TEST(WorkbenchE2E, LinkRunsOnWhileAReplysBoxIsOpen) {
  if (!QFileInfo(SimPath()).isExecutable()) GTEST_SKIP() << "ktr-sim not built";
  SetCurrentLanguage(Language::Polish);
  PtySim sim;
  ASSERT_TRUE(sim.Start()) << "ktr-sim made no device";

  QtSerialPort serial;
  WorkbenchPlatform platform;
  platform.serial = &serial;
  Workbench w(sim.configPath().toStdString(), platform);
  w.CreateWindows();
  w.Show();
  Ui::TFormCom& com = ConnectOverPty(w, sim.link());
  Ui::TFMain& ui = w.main().ui();
  QPushButton* write = w.main().findChild<QPushButton*>(QStringLiteral("Btn_SaveAxisParamToDev"));
  ASSERT_NE(write, nullptr);
  // Writes open once the configuration has been read.
  ASSERT_TRUE(QTest::qWaitFor([&] { return write->isEnabled(); }, 5000));
  std::uint64_t framesWhileHeld = 0;
  bool captionHeld = true;
  testing::BoxHolder holder([&] {
    const std::uint64_t before = w.link().Manager().Health().framesReceived;
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < 3000) {
      QTest::qWait(50);
      if (!ui.ConnectionStatus->text().startsWith("Połączono z")) captionHeld = false;
    }
    framesWhileHeld = w.link().Manager().Health().framesReceived - before;
  });
  QTest::mouseClick(write, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return holder.held; }, 3000)) << "no box";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !holder.texts.empty(); }, 5000));
  EXPECT_EQ(holder.texts.front(), QStringLiteral("Ustawienia zapisane w sterowniku."));
  EXPECT_FALSE(holder.blocking) << "the box held up its caller";
  EXPECT_TRUE(captionHeld) << ui.ConnectionStatus->text().toStdString();
  // Sixty polls on a quiet machine; a link held up behind the box gets none.
  EXPECT_GE(framesWhileHeld, 10u);
  EXPECT_EQ(com.Edit_ConnectStatus->text(), QStringLiteral("Połączony"));
  QTest::mouseClick(com.Btn_Disconnect, Qt::LeftButton);
  w.main().close();
}

}  // namespace
}  // namespace ktr
