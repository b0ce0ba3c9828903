// The workbench against ktr-sim on a pseudo-terminal, through the real
// QSerialPort path and real timers: the user's clicks in the connection
// window, a typed device path, and live values on the manual page. Skipped
// when ktr-sim has not been built.

#include <signal.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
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
#include "link/qt/qt_serial_port.h"
#include "link/ui/tform_com.h"
#include "ui_tf_main.h"
#include "ui_tform_com.h"
#include "util/language.h"

namespace ktr {
namespace {

QString SimPath() {
  return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bin/ktr-sim"));
}

TEST(WorkbenchE2E, ConnectsOverAPseudoTerminalAndShowsLiveValues) {
  if (!QFileInfo(SimPath()).isExecutable()) GTEST_SKIP() << "ktr-sim not built";
  SetCurrentLanguage(Language::Polish);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString link = dir.filePath(QStringLiteral("ktr-pty"));

  QProcess sim;
  sim.start(SimPath(), {QStringLiteral("--pty"), QStringLiteral("--link"), link});
  ASSERT_TRUE(sim.waitForStarted(5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(link); }, 5000)) << "ktr-sim made no device";

  {
    QtSerialPort serial;
    WorkbenchPlatform platform;
    platform.serial = &serial;
    std::vector<std::string> boxes;
    platform.messageBox = [&](const std::string& text, const std::string&, MessageIcon) { boxes.push_back(text); };
    Workbench w(dir.filePath(QStringLiteral("config.ini")).toStdString(), platform);
    w.CreateWindows();
    w.Show();
    w.ShowConnectionWindow();
    Ui::TFormCom& com = w.formCom().ui();
    QTest::mouseClick(com.comSerial, Qt::LeftButton);
    ASSERT_TRUE(com.comSerial->isChecked());
    com.ComboBox_ComName->setEditText(link);
    QTest::mouseClick(com.Btn_ComConnect, Qt::LeftButton);

    EXPECT_TRUE(QTest::qWaitFor([&] { return com.Edit_ConnectStatus->text() == QStringLiteral("Połączony"); }, 5000))
        << com.Edit_ConnectStatus->text().toStdString();
    Ui::TFMain& ui = w.main().ui();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui.ConnectionStatus->text().startsWith("Połączono z KTR320"); }, 3000))
        << ui.ConnectionStatus->text().toStdString();

    // A late reply to a second probe may still start the configuration read;
    // a command sent in the middle of that exchange would be replaced by its
    // next request. Give it time to end, as a user's first click would.
    QTest::qWait(1000);
    ui.Cb_SetCmdType2->setCurrentIndex(0);
    ui.Edit_SetValue2->setText(QStringLiteral("5"));
    QTest::mouseClick(ui.Btn_SetValue2, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui.Disp_M1pos->text().toDouble() > 0.5; }, 5000))
        << ui.Disp_M1pos->text().toStdString();
    EXPECT_TRUE(boxes.empty());

    QTest::mouseClick(com.Btn_Disconnect, Qt::LeftButton);
    w.main().close();
  }
  sim.terminate();
  sim.waitForFinished(5000);
}

TEST(WorkbenchE2E, PulledCableIsSeenAtOnceAndAReplugConnectsAgain) {
  if (!QFileInfo(SimPath()).isExecutable()) GTEST_SKIP() << "ktr-sim not built";
  SetCurrentLanguage(Language::Polish);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString link = dir.filePath(QStringLiteral("ktr-pty"));

  QProcess sim;
  sim.start(SimPath(), {QStringLiteral("--pty"), QStringLiteral("--link"), link});
  ASSERT_TRUE(sim.waitForStarted(5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(link); }, 5000)) << "ktr-sim made no device";

  {
    QtSerialPort serial;
    WorkbenchPlatform platform;
    platform.serial = &serial;
    std::vector<std::string> boxes;
    platform.messageBox = [&](const std::string& text, const std::string&, MessageIcon) { boxes.push_back(text); };
    Workbench w(dir.filePath(QStringLiteral("config.ini")).toStdString(), platform);
    w.CreateWindows();
    w.Show();
    w.ShowConnectionWindow();
    Ui::TFormCom& com = w.formCom().ui();
    QTest::mouseClick(com.comSerial, Qt::LeftButton);
    com.ComboBox_ComName->setEditText(link);
    QTest::mouseClick(com.Btn_ComConnect, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return com.Edit_ConnectStatus->text() == QStringLiteral("Połączony"); }, 5000))
        << com.Edit_ConnectStatus->text().toStdString();

    // Cable pulled: the terminal hangs up. The port closes on its first
    // error and the connection check shows the link gone, long before the
    // 1.5 s of silence would.
    ::kill(pid_t(sim.processId()), SIGUSR1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !serial.isOpen(); }, 2000)) << "port still open after the hang-up";
    EXPECT_LE(serial.errorsSeen(), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return com.Edit_ConnectStatus->text() == QStringLiteral("Rozłączony"); }, 1000))
        << com.Edit_ConnectStatus->text().toStdString();
    EXPECT_EQ(w.main().ui().ConnectionStatus->text(), QStringLiteral("Brak połączenia"));

    // Plugged back in (the link follows the new device): one click connects.
    ::kill(pid_t(sim.processId()), SIGUSR1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(link); }, 5000)) << "no device after replugging";
    QTest::mouseClick(com.Btn_ComConnect, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return com.Edit_ConnectStatus->text() == QStringLiteral("Połączony"); }, 5000))
        << com.Edit_ConnectStatus->text().toStdString();
    EXPECT_TRUE(boxes.empty());
    QTest::mouseClick(com.Btn_Disconnect, Qt::LeftButton);
    w.main().close();
  }
  sim.terminate();
  sim.waitForFinished(5000);
}

}  // namespace
}  // namespace ktr
