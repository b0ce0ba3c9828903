/*
 * Drives the connection window of the workbench through its widgets and checks the resulting
 * status texts, colours, enabled states and stored settings. Each test may first write a config
 * file, then starts a workbench through the fixture, clicks buttons or triggers actions, and calls
 * advance so that timers and the link run before the assertions. The choices are read from the
 * window's Ui, and the status line and live values from the main window and the manual page.
 * Settings written when the main window closes are read back through AppConfig, and a second start
 * shows what they restore.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/ui/tf_main.h"
#include "link/connection_manager.h"
#include "app/ui/link_stack.h"
#include "link/ui/tform_com.h"
#include "protocol/ui/manual_page.h"
#include "ui_manual_page.h"
#include "ui_tf_main.h"
#include "ui_tform_com.h"
#include "workbench_fixture.h"

namespace ktr::testing {
namespace {

// Matches the exact text "background-color: rgb(r, g, b)" inside the widget's style sheet, so the
// same colour written in another format or spacing counts as absent; 253, 124, 102 marks failure
// below and 175, 216, 135 marks a live link.
bool HasBackground(QWidget* w, int r, int g, int b) {
  return w->styleSheet().contains(QString("background-color: rgb(%1, %2, %3)").arg(r).arg(g).arg(b));
}

double Number(QLineEdit* e) { return e->text().toDouble(); }

TEST_F(WorkbenchTest, UsbChoiceWithoutDeviceShowsPortClosedAndItsControls) {
  // SerialEnable=0 makes the window open on the USB choice, where the port list and search stay
  // disabled.
  writeConfig("[Communication]\nSerialEnable=0\n");
  Workbench& w = start();
  Ui::TFormCom& ui = w.formCom().ui();
  EXPECT_TRUE(ui.comUSBHID->isChecked());
  EXPECT_FALSE(ui.Btn_ComSearch->isEnabled());
  EXPECT_FALSE(ui.ComboBox_ComName->isEnabled());
  EXPECT_EQ(ui.ComboBox_Baudrate->currentText(), "38400");

  w.ShowConnectionWindow();
  QTest::mouseClick(ui.Btn_ComConnect, Qt::LeftButton);
  // The 250 ms advance gives the attempt time to fail with no USB device present, so the
  // closed-port state, not a pending one, is what gets checked.
  advance(250);
  EXPECT_EQ(ui.Edit_ConnectStatus->text(), "Port zamknięty");
  EXPECT_TRUE(HasBackground(ui.Edit_ConnectStatus, 253, 124, 102));
  // Connect stays enabled after the failure so the user can retry, while Disconnect has nothing to
  // close.
  EXPECT_TRUE(ui.Btn_ComConnect->isEnabled());
  EXPECT_FALSE(ui.Btn_Disconnect->isEnabled());
  EXPECT_EQ(ui.Label_FirmwareInfo->text(), "---");
  EXPECT_EQ(w.main().ui().ConnectionStatus->text(), "Brak połączenia");

  // RS485 enables the port list and the search.
  QTest::mouseClick(ui.comSerial, Qt::LeftButton);
  EXPECT_TRUE(ui.comSerial->isChecked());
  EXPECT_TRUE(ui.Btn_ComSearch->isEnabled());
  EXPECT_TRUE(ui.ComboBox_ComName->isEnabled());
}

TEST_F(WorkbenchTest, SearchWithoutAnyPortEndsInDeviceNotFound) {
  writeConfig("[Communication]\nSerialEnable=1\n");
  Workbench& w = start();
  Ui::TFormCom& ui = w.formCom().ui();
  EXPECT_TRUE(ui.comSerial->isChecked());
  QTest::mouseClick(ui.Btn_ComSearch, Qt::LeftButton);
  // The search needs the 300 ms advance to finish scanning; with no port it ends red and
  // re-enables its own button.
  advance(300);
  EXPECT_EQ(ui.Edit_ConnectStatus->text(), "Nie znaleziono urządzenia");
  EXPECT_TRUE(HasBackground(ui.Edit_ConnectStatus, 253, 124, 102));
  EXPECT_TRUE(ui.Btn_ComSearch->isEnabled());
}

TEST_F(WorkbenchTest, FirstStartConnectsToTheSimulatorAndShowsLiveValues) {
  // With no config written, this is a first start, and it preselects the simulator.
  Workbench& w = start();
  w.Show();
  Ui::TFormCom& com = w.formCom().ui();
  Ui::TFMain& ui = w.main().ui();
  Ui::ManualPage& manual = w.manualPage().ui();
  // A first start offers the simulator: the menu's "Połącz" is all it takes.
  EXPECT_TRUE(com.comSim->isChecked());
  // The simulator is a transport, not a port: no port, rate or search.
  EXPECT_EQ(com.ComboBox_ComName->findText("Symulator"), -1);
  EXPECT_FALSE(com.ComboBox_ComName->isEnabled());
  EXPECT_FALSE(com.ComboBox_Baudrate->isEnabled());
  EXPECT_FALSE(com.Btn_ComSearch->isEnabled());
  ui.CommConnect->trigger();
  // 600 ms covers the handshake and the first polls, which fill the firmware label and the M1
  // displays.
  advance(600);

  EXPECT_EQ(com.Edit_ConnectStatus->text(), "Połączony");
  EXPECT_TRUE(HasBackground(com.Edit_ConnectStatus, 175, 216, 135));
  // While connected, the transport choices and Connect are disabled so the link cannot be changed
  // under a live session.
  EXPECT_FALSE(com.comSim->isEnabled());
  EXPECT_FALSE(com.comUSBHID->isEnabled());
  EXPECT_FALSE(com.Btn_ComConnect->isEnabled());
  EXPECT_TRUE(com.Btn_Disconnect->isEnabled());
  EXPECT_EQ(com.Label_FirmwareInfo->text(), "3.27");
  EXPECT_TRUE(ui.ConnectionStatus->text().startsWith("Połączono z KTR320 ver.: 3.27")) << ui.ConnectionStatus->text().toStdString();
  EXPECT_TRUE(HasBackground(ui.ConnectionStatus, 0, 102, 153));
  EXPECT_FALSE(manual.Disp_M1status->text().trimmed().isEmpty());
  EXPECT_EQ(manual.Disp_M1pos->text(), "0.00");

  // Command a velocity on the second set-value row and watch the axis move.
  manual.Cb_SetCmdType2->setCurrentIndex(0);
  manual.Edit_SetValue2->setText("10");
  QTest::mouseClick(manual.Btn_SetValue2, Qt::LeftButton);
  advance(1000);
  const double p1 = Number(manual.Disp_M1pos);
  advance(500);
  // Two samples 500 ms apart must both be positive and rising, so the axis is moving and not just
  // offset; speed must read 10 within 0.01.
  const double p2 = Number(manual.Disp_M1pos);
  EXPECT_GT(p1, 0.0);
  EXPECT_GT(p2, p1);
  EXPECT_NEAR(Number(manual.Disp_M1speed), 10.0, 0.01);
  EXPECT_EQ(ui.Label_Status->text(), "Prędkość absolutna zadana");

  // RenderHealth refreshes the counter labels before they are read. About 2100 ms has been
  // advanced in total, which at a 50 ms poll is about 42 polls, so more than 30 frames each way
  // leaves margin.
  w.formCom().RenderHealth();
  EXPECT_GT(com.Label_FramesSent->text().toInt(), 30);
  EXPECT_GT(com.Label_FramesReceived->text().toInt(), 30);
  EXPECT_EQ(com.Label_ChunksRejected->text(), "0");
  EXPECT_TRUE(com.Label_PollPeriod->text().startsWith("50.0")) << com.Label_PollPeriod->text().toStdString();

  QTest::mouseClick(com.Btn_Disconnect, Qt::LeftButton);
  advance(250);
  EXPECT_EQ(com.Edit_ConnectStatus->text(), "Rozłączony");
  EXPECT_EQ(ui.ConnectionStatus->text(), "Brak połączenia");
  EXPECT_EQ(ui.Disp_ProgramStatus->text(), "----");
  // Disconnecting must not raise any message box.
  EXPECT_TRUE(boxes().empty());

  w.main().close();
  // Closing the main window writes the transport choice: the simulator is stored and serial is
  // not.
  AppConfig config(configPath());
  EXPECT_TRUE(config.ini().readBool("Communication", "Simulator", false));
  EXPECT_FALSE(config.SerialEnable());
}

TEST_F(WorkbenchTest, Rs485WithoutAPortAsksForOneInsteadOfOpeningAny) {
  // Index 5 names no existing port, so the combo starts with no selection.
  writeConfig("[Communication]\nSerialEnable=1\nSerialComName=5\n");
  Workbench& w = start();
  Ui::TFormCom& com = w.formCom().ui();
  EXPECT_TRUE(com.comSerial->isChecked());
  EXPECT_EQ(com.ComboBox_ComName->currentIndex(), -1);
  w.main().ui().CommConnect->trigger();
  advance(300);
  EXPECT_EQ(w.main().ui().Label_Status->text().toStdString(), kChoosePortText.pl);
  EXPECT_TRUE(w.formCom().isVisible());
  QTest::mouseClick(com.Btn_ComConnect, Qt::LeftButton);
  EXPECT_EQ(com.Edit_ConnectStatus->text(), "Wybierz port COM");
  // Without a chosen port, Connect only asks for one and never opens a port.
  EXPECT_NE(w.link().State(), LinkState::PortOpen);
  w.formCom().close();
}

TEST_F(WorkbenchTest, StartOptionsAndConnectAtStartBringTheLinkUp) {
  {
    Workbench& w = start();
    // {true, "", 0} is the same request that --simulator makes, and it must be accepted.
    ASSERT_TRUE(w.StartLink({true, "", 0}));  // --simulator
    advance(600);
    EXPECT_EQ(w.link().State(), LinkState::Connected);
    EXPECT_TRUE(w.formCom().simulatorChosen());
    // A baud rate of 12345 is not one the link offers, so StartLink refuses it.
    EXPECT_FALSE(w.StartLink({false, "/dev/ttyX", 12345}));  // --baud the link does not offer
    w.formCom().ui().Cb_ConnectAtStart->setChecked(true);
    w.main().close();
  }
  AppConfig config(configPath());
  EXPECT_TRUE(config.ini().readBool("Communication", "ConnectAtStart", false));
  // Destroying the first workbench lets the next start read only the stored config.
  workbench_.reset();

  Workbench& again = start();
  EXPECT_TRUE(again.formCom().ui().Cb_ConnectAtStart->isChecked());
  EXPECT_EQ(again.link().State(), LinkState::PortClosed);
  // Starting does not connect by itself; StartLink with no option falls back to the stored link
  // because the box was saved ticked.
  ASSERT_TRUE(again.StartLink());  // no option: the stored link, since the box is ticked
  advance(600);
  EXPECT_EQ(again.link().State(), LinkState::Connected);
}

TEST_F(WorkbenchTest, EnglishConnectionWindowShowsStateTextsInEnglish) {
  Workbench& w = start();
  w.SelectLanguage(1);
  w.main().ui().CommConnect->trigger();
  advance(600);
  Ui::TFormCom& com = w.formCom().ui();
  EXPECT_EQ(com.comSim->text(), "Simulator");
  const std::string connected = com.Edit_ConnectStatus->text().toStdString();
  w.SelectLanguage(0);
  EXPECT_EQ(com.Edit_ConnectStatus->text(), "Połączony");
  // The English status text must differ from the Polish one, and switching back to language 0 must
  // redraw it in Polish.
  EXPECT_NE(connected, "Połączony");
  EXPECT_TRUE(w.main().ui().ConnectionStatus->text().startsWith("Połączono z "));
}

TEST_F(WorkbenchTest, TypedDevicePathIsTakenAsThePort) {
  writeConfig("[Communication]\nSerialEnable=1\n");
  Workbench& w = start();
  Ui::TFormCom& com = w.formCom().ui();
  // The typed path is not in the list, so Connect has to take the edit text as the port.
  com.ComboBox_ComName->setEditText("/dev/serial/by-id/usb-ktr");
  QTest::mouseClick(com.Btn_ComConnect, Qt::LeftButton);
  advance(250);
  EXPECT_EQ(com.ComboBox_ComName->currentText(), "/dev/serial/by-id/usb-ktr");
  EXPECT_EQ(com.Edit_ConnectStatus->text(), "Port zamknięty");  // no such port here
  w.main().close();
  EXPECT_EQ(AppConfig(configPath()).SerialComPath(), "/dev/serial/by-id/usb-ktr");

  // The next start chooses the same device again, though the system does not
  // list it, rather than whatever port now has the stored index.
  Workbench& again = start();
  Ui::TFormCom& com2 = again.formCom().ui();
  EXPECT_TRUE(com2.comSerial->isChecked());
  EXPECT_EQ(com2.ComboBox_ComName->currentText(), "/dev/serial/by-id/usb-ktr");
  // The link manager must select the stored path too, not just show it.
  EXPECT_EQ(again.link().Manager().SelectedPortName(), "/dev/serial/by-id/usb-ktr");
}

}  // namespace
}  // namespace ktr::testing
