/*
 * Tests the workbench's main window and its dialogs as a user meets them: which windows are built
 * and in what order, how user registers and settings load from and save to the configuration file,
 * the settings, about and readme dialogs, the status history, switching between Polish and
 * English, and recording the link to a file and viewing it. Each test starts a Workbench through
 * the WorkbenchTest fixture, which supplies the config path, the fake time moved by advance,
 * scripted file dialogs and the recorded message boxes. Each test that switches to English brings
 * Polish back before it ends.
 */
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>

#include "app/ui/link_label.h"
#include "app/ui/status_history_window.h"
#include "app/ui/tf_info.h"
#include "app/ui/tf_main.h"
#include "app/ui/tf_settings.h"
#include "link/frame_recorder.h"
#include "link/ui/tform_com.h"
#include "params/ui/user_regs_page.h"
#include "protocol/ui/manual_page.h"
#include "protocol/ui/recording_view.h"
#include "ui_manual_page.h"
#include "ui_tf_info.h"
#include "ui_tf_main.h"
#include "ui_tf_settings.h"
#include "ui_tform_com.h"
#include "ui_user_regs_page.h"
#include "workbench_fixture.h"

namespace ktr::testing {
namespace {

// Looks up a named child and records a failed expectation rather than aborting when it is missing,
// so one absent field does not end the whole loop; callers still dereference the result.
template <typename T>
T* child(QWidget& w, const QString& name) {
  T* c = w.findChild<T*>(name);
  EXPECT_NE(c, nullptr) << name.toStdString();
  return c;
}

TEST_F(WorkbenchTest, WindowsAreCreatedInTheirOrderMainFirst) {
  Workbench& w = start();
  // The exact creation order is checked, so adding or moving a window anywhere changes this list.
  EXPECT_EQ(w.createdWindows(),
            (std::vector<std::string>{"TFMain", "TFPreview", "TFInfo", "TFSettings", "TFAxisConfig", "TFRerEvir",
                                      "TFPosPanel", "TFJog", "TFVozHelp", "TFGetVal", "TFormCom", "TTHelp_BRAKE",
                                      "TFEncTest", "TFDevInfo", "TFdevKTR320", "TFdevKTR310"}));
  EXPECT_EQ(w.main().windowTitle(), "KTR-KONFIGURATOR  ver.: 3.27");
  EXPECT_EQ(w.main().ui().ConnectionStatus->text(), "Brak połączenia");
  EXPECT_EQ(w.main().ui().Label_Status->text(), "...");
  EXPECT_EQ(w.main().ui().MemoHelp->toPlainText(), "Pomoc");
  // Both widgets exist in the form but stay hidden inside the main window.
  EXPECT_FALSE(w.main().ui().siLangCombo1->isVisibleTo(&w.main()));
  EXPECT_FALSE(w.main().ui().Btn_PreviewPanel->isVisibleTo(&w.main()));
}

TEST_F(WorkbenchTest, FirstStartShowsDefaultsAndCloseDownWritesTheKeptKeys) {
  Workbench& w = start();
  EXPECT_TRUE(w.firstStart());
  Ui::TFMain& ui = w.main().ui();
  Ui::UserRegsPage& regs = w.userRegsPage().ui();
  const char* names = "ABCDEFGHIJKLMN";
  for (int n = 1; n <= 14; ++n) {
    // Field n gets letter n-1 of the string and address 2*(n-1): Edit1 is "Rejestr A" at 0, Edit14
    // is "Rejestr N" at 26.
    EXPECT_EQ(child<QLineEdit>(w.main(), QString("Edit%1").arg(n))->text().toStdString(),
              std::string("Rejestr ") + names[n - 1]);
    EXPECT_EQ(child<QLineEdit>(w.main(), QString("Edit_AddrUserReg%1").arg(n))->text(), QString::number(2 * (n - 1)));
    EXPECT_EQ(child<QComboBox>(w.main(), QString("Cb_Type_UserReg%1").arg(n))->currentText(), "WORD");
  }
  EXPECT_EQ(w.displayDecimals(), 2);
  EXPECT_EQ(ui.Cb_HidDevNum->currentText(), "1");
  // Row 3 of the register page carries the field Edit4 ("Rejestr D").
  auto* grid = qobject_cast<QGridLayout*>(regs.GroupBox18->layout());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->itemAtPosition(3, 0)->widget()->objectName(), "Edit4");
  // Edit3 sits below Edit4 in the grid, so the layout order is not the numeric order of the
  // fields.
  EXPECT_EQ(grid->itemAtPosition(4, 0)->widget()->objectName(), "Edit3");

  regs.Edit5->setText("Oś główna");
  // A non-numeric address is accepted and written to the file as the text it is.
  regs.Edit_AddrUserReg2->setText("abc");
  regs.Cb_Type_UserReg14->setCurrentIndex(3);
  ui.Cb_HidDevNum->setCurrentIndex(2);
  // Closing the main window is what writes the edited values to the configuration file read back
  // below.
  w.main().close();

  AppConfig config(configPath());
  EXPECT_EQ(config.UserRegName(5), "Oś główna");
  EXPECT_EQ(config.UserRegAddr(2), "abc");
  EXPECT_EQ(config.UserRegType(14), 3);
  EXPECT_EQ(config.HidDevNum(), 2);
  // All three keys are written for every one of the 14 registers, including those left at their
  // defaults.
  for (int n = 1; n <= 14; ++n) {
    for (const char* suffix : {"_name", "_addr", "_type"}) {
      EXPECT_TRUE(config.ini().hasKey("UserRegister", "Edit" + std::to_string(n) + suffix)) << n << suffix;
    }
  }
  EXPECT_TRUE(config.ini().hasKey("Communication", "SerialEnable"));
  EXPECT_TRUE(config.ini().hasKey("Communication", "SerialComName"));
  // DecimalPoint was never set in this test and is not written on close-down.
  EXPECT_FALSE(config.ini().hasKey("Settings", "DecimalPoint"));
}

TEST_F(WorkbenchTest, StoredValuesLoadAndIndicesOutsideTheListSelectNothing) {
  // HidDevNum=9 and Edit2_type=7 lie past the ends of their lists, so those combos end at index -1
  // rather than being clamped; Edit3_type=2 selects the third entry, DINT.
  writeConfig(
      "[Settings]\nDecimalPoint=3\nHidDevNum=9\n"
      "[UserRegister]\nEdit2_name=Licznik\nEdit2_addr=600\nEdit2_type=7\nEdit3_type=2\n");
  Workbench& w = start();
  EXPECT_FALSE(w.firstStart());
  Ui::TFMain& ui = w.main().ui();
  Ui::UserRegsPage& regs = w.userRegsPage().ui();
  EXPECT_EQ(w.displayDecimals(), 3);
  EXPECT_EQ(ui.Cb_HidDevNum->currentIndex(), -1);
  EXPECT_EQ(regs.Edit2->text(), "Licznik");
  EXPECT_EQ(regs.Edit_AddrUserReg2->text(), "600");
  EXPECT_EQ(regs.Cb_Type_UserReg2->currentIndex(), -1);
  EXPECT_EQ(regs.Cb_Type_UserReg3->currentText(), "DINT");
  EXPECT_EQ(regs.Edit1->text(), "Rejestr A");  // keys not in the file keep their defaults
}

TEST_F(WorkbenchTest, SettingsDialogCancelKeepsAndOkChangesDecimalsAndFile) {
  writeConfig("[Settings]\nDecimalPoint=1\n");
  Workbench& w = start();
  TFSettings& dlg = w.settings();

  w.ShowSettings();
  // DecimalPoint=1 selects index 1, so the index equals the number of decimals, as index 4 giving
  // 4 below shows.
  EXPECT_EQ(dlg.ui().CB_DecimalPoint->currentIndex(), 1);
  dlg.ui().CB_DecimalPoint->setCurrentIndex(4);
  // Cancel hides the dialog and drops the choice: neither the shown decimals nor the stored value
  // change.
  QTest::mouseClick(dlg.ui().BtnCancel, Qt::LeftButton);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(w.displayDecimals(), 1);
  EXPECT_EQ(w.config().DecimalPoint(), 1);

  w.ShowSettings();
  EXPECT_EQ(dlg.ui().CB_DecimalPoint->currentIndex(), 1);  // the file, not the cancelled choice
  dlg.ui().CB_DecimalPoint->setCurrentIndex(4);
  // OK applies index 4 to both the display and the configuration.
  QTest::mouseClick(dlg.ui().BtnOK, Qt::LeftButton);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(w.displayDecimals(), 4);
  EXPECT_EQ(w.config().DecimalPoint(), 4);
}

TEST_F(WorkbenchTest, AboutBoxShowsFiveLinesEveryTime) {
  Workbench& w = start();
  // Shown twice to check the text is rebuilt rather than appended to: still five lines the second
  // time.
  for (int i = 0; i < 2; ++i) {
    w.ShowAbout();
    const QStringList lines = w.info().ui().Info->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "KTR-KONFIGURATOR 3.27");
    EXPECT_TRUE(lines[4].startsWith("Najnowsze wersje znajdziesz na:  "));
    QTest::mouseClick(w.info().ui().Btn_CloseInfo, Qt::LeftButton);
    EXPECT_FALSE(w.info().isVisible());
  }
  EXPECT_EQ(w.info().ui().Label_Company->text(), "KTR Motion");
}

TEST_F(WorkbenchTest, QtsOwnButtonsAndDialogsSpeakTheChosenLanguage) {
  Workbench& w = start();
  // Index 0 is Polish and 1 English; the checked strings belong to Qt's own translation contexts,
  // so the switch reaches Qt's texts too.
  w.SelectLanguage(0);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Anuluj");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), "Zachowaj jako");
  w.SelectLanguage(1);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
  w.SelectLanguage(0);
}

TEST_F(WorkbenchTest, AboutLinkShowsTheReadmeInsideTheProgram) {
  Workbench& w = start();
  w.ShowAbout();
  const QUrl target = w.info().ui().Label_WWW->target();
  // The link must be a local file, so the click opens the program's own readme window checked
  // below.
  ASSERT_TRUE(target.isLocalFile()) << target.toString().toStdString();
  QTest::mouseClick(w.info().ui().Label_WWW, Qt::LeftButton);
  QDialog* readme = w.info().readmeWindow();
  ASSERT_NE(readme, nullptr);
  EXPECT_TRUE(readme->isVisible());
  auto* text = readme->findChild<QTextBrowser*>("Text_Readme");
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->toPlainText().contains("KTR")) << text->toPlainText().left(200).toStdString();
  // Its button follows a language switch made while it exists.
  w.SelectLanguage(1);
  EXPECT_EQ(readme->findChild<QPushButton*>("Btn_CloseReadme")->text(), "Close");
  w.SelectLanguage(0);
  EXPECT_EQ(readme->findChild<QPushButton*>("Btn_CloseReadme")->text(), "Zamknij");
  readme->close();
  w.info().close();
}

TEST_F(WorkbenchTest, StatusResultsStayReadableInTheHistoryAfterTheLineClears) {
  Workbench& w = start();
  w.Show();
  Ui::TFMain& ui = w.main().ui();
  w.statusLine().Show("Ustawienia zapisane w sterowniku");
  w.statusLine().Show("Brak odpowiedzi sterownika");
  w.statusLine().MessageReceived();
  // 3.1 s of fake time passes the status line's 3 s clear, so the line reads "..." again while the
  // history keeps both results.
  advance(3100);
  EXPECT_EQ(ui.Label_Status->text(), "...");  // the 3 s clear stays

  QTest::mouseClick(ui.Label_Status, Qt::LeftButton);
  StatusHistoryWindow& history = w.statusHistoryWindow();
  ASSERT_TRUE(history.isVisible());
  ASSERT_EQ(history.list()->count(), 2);
  // Item 0 is the newest; the no-reply text is red (190,0,0) and the older saved-settings text
  // green (0,110,0).
  const QListWidgetItem* newest = history.list()->item(0);
  EXPECT_TRUE(newest->text().endsWith("  Brak odpowiedzi sterownika")) << newest->text().toStdString();
  // Each entry starts with an hh:mm:ss time and two spaces before the text.
  EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d  ").match(newest->text()).hasMatch());
  EXPECT_EQ(newest->foreground().color(), QColor(190, 0, 0));
  EXPECT_EQ(history.list()->item(1)->foreground().color(), QColor(0, 110, 0));

  // A result that comes while the window is open shows at once.
  w.statusLine().Show("Rejestr użytkownika zapisany");
  EXPECT_EQ(history.list()->count(), 3);
  QTest::mouseClick(history.findChild<QPushButton*>("Btn_ClearHistory"), Qt::LeftButton);
  EXPECT_EQ(history.list()->count(), 0);
  history.close();
}

TEST_F(WorkbenchTest, EnglishFromTheMenuAndPolishAgainWhenTheMainWindowIsShown) {
  Workbench& w = start();
  w.Show();
  Ui::TFMain& ui = w.main().ui();
  EXPECT_EQ(ui.PageControl1->tabText(0), "Sterowanie manualne");
  EXPECT_EQ(ui.Btn_ProgramVOZ->text(), "Tworzenie programów ruchu (RERevir)");

  // The menu action switches the language and retranslates built windows, shown or not, including
  // pages composed into tabs.
  ui.Action_LangEnglish->trigger();
  EXPECT_EQ(CurrentLanguage(), Language::English);
  EXPECT_EQ(ui.PageControl1->tabText(0), "Manual control");
  EXPECT_EQ(ui.Btn_ProgramVOZ->text(), "Creating motion programs (RERevir)");
  // The pages composed into the tabs bring their titles along.
  EXPECT_EQ(ui.PageControl1->tabText(ui.PageControl1->indexOf(&w.userRegsPage())), "User registers");
  EXPECT_EQ(w.userRegsPage().ui().Btn_UserRegRetentRead->text(), "Read");
  EXPECT_EQ(ui.MenuConnection->title(), "Connection");
  EXPECT_EQ(ui.ConnectionStatus->text(), "No connection");
  EXPECT_EQ(w.settings().windowTitle(), "Program settings");
  EXPECT_EQ(w.formCom().ui().Btn_ComConnect->text(), "Connect");
  EXPECT_EQ(w.main().windowTitle(), "KTR-KONFIGURATOR  ver.: 3.27");  // the caption is not translated
  EXPECT_TRUE(ui.Action_LangEnglish->isChecked());
  w.ShowAbout();
  EXPECT_TRUE(w.info().ui().Info->toPlainText().contains("The software configures"));
  w.info().close();

  w.main().hide();
  // Hiding the main window and showing it again puts Polish back, and the combo, the tab texts and
  // the menu check follow.
  w.Show();
  EXPECT_EQ(CurrentLanguage(), Language::Polish);
  EXPECT_EQ(ui.siLangCombo1->currentIndex(), 0);
  EXPECT_EQ(ui.PageControl1->tabText(0), "Sterowanie manualne");
  // Tab 3 is the user-register page.
  EXPECT_EQ(ui.PageControl1->tabText(3), "Rejestry użytkownika");
  EXPECT_EQ(ui.ConnectionStatus->text(), "Brak połączenia");
  EXPECT_EQ(w.formCom().ui().Btn_ComConnect->text(), "Połącz");
  EXPECT_TRUE(ui.Action_LangPolish->isChecked());
}

TEST_F(WorkbenchTest, TranslationDoesNotTouchWhatTheUserTyped) {
  Workbench& w = start();
  Ui::ManualPage& manual = w.manualPage().ui();
  Ui::UserRegsPage& regs = w.userRegsPage().ui();
  regs.Edit1->setText("Moje");
  manual.Edit_currVdest->setText("12");
  // Retranslation must leave text typed into edit fields as it was.
  w.SelectLanguage(1);
  EXPECT_EQ(regs.Edit1->text(), "Moje");
  EXPECT_EQ(manual.Edit_currVdest->text(), "12");
  w.SelectLanguage(0);
}

}  // namespace
}  // namespace ktr::testing

namespace ktr::testing {
namespace {

// "Połączenie → Nagrywaj": the messages of a connection go to the chosen
// file, each reply naming the request it answered, until the user stops.
TEST_F(WorkbenchTest, RecordingTheLineFromTheMenu) {
  Workbench& w = start();
  w.Show();
  const std::string path = QDir(dir_.path()).filePath("line.jsonl").toStdString();
  // The scripted save dialog hands out this path on its next use; recording starts before
  // connecting, so the first message, the probe, is in the file.
  dialogs_.savePaths.push_back(path);
  w.recordAction()->trigger();
  EXPECT_TRUE(w.recording());
  EXPECT_TRUE(w.recordAction()->isChecked());
  w.main().ui().CommConnect->trigger();
  advance(600);
  w.recordAction()->trigger();
  EXPECT_FALSE(w.recording());
  EXPECT_EQ(w.main().ui().Label_Status->text().toStdString(), "Nagranie łącza zapisane: " + path);
  // Lines in the file at the moment of stopping; the 500 ms of polls that follow must add none.
  const std::size_t linesAtStop = [&] {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? std::size_t(f.readAll().count('\n')) : 0u;
  }();
  advance(500);  // polls go on, unrecorded

  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const std::string text = f.readAll().toStdString();
  std::string error;
  const auto recording = ReadRecording(text, &error);
  ASSERT_TRUE(recording) << error;
  EXPECT_EQ(recording->size(), linesAtStop);
  ASSERT_GE(recording->size(), 4u);
  EXPECT_TRUE(recording->front().out);
  EXPECT_EQ(recording->front().message, std::vector<std::uint8_t>{0});  // the probe
  std::size_t answered = 0;
  for (const RecordedMessage& m : *recording) {
    if (m.out || !m.answers) continue;
    ++answered;
    // answers is a 1-based index into the recording, hence the -1; the request it names must be
    // outgoing, share the first byte and have been sent no later than the reply, within 0.001 ms.
    const RecordedMessage& request = (*recording)[*m.answers - 1];
    EXPECT_TRUE(request.out);
    EXPECT_EQ(request.message[0], m.message[0]);
    EXPECT_LT(request.tMs, m.tMs + 0.001);
  }
  EXPECT_GE(answered, 3u);

  // The connection window shows it as a list of messages.
  dialogs_.openPaths.push_back(path);
  w.ShowConnectionWindow();
  w.formCom().ui().Btn_OpenRecording->click();
  ASSERT_NE(w.recordingView(), nullptr);
  QTableWidget* table = w.recordingView()->table();
  ASSERT_EQ(table->rowCount(), int(recording->size()));
  // Row 0 is the probe shown as Identify; row 1 names its request as #1 in column 5 and shows its
  // round trip in column 6.
  EXPECT_EQ(table->item(0, 3)->text(), "Identify");
  EXPECT_EQ(table->item(1, 5)->text(), "#1");
  EXPECT_FALSE(table->item(1, 6)->text().isEmpty());  // its round trip
  EXPECT_TRUE(w.recordingView()->summary()->text().startsWith("Zapytania: "));

  // A file that cannot be written: told, and the menu item stays unticked.
  dialogs_.savePaths.push_back(QDir(dir_.path()).filePath("no/such/dir/x.jsonl").toStdString());
  w.recordAction()->trigger();
  EXPECT_FALSE(w.recording());
  EXPECT_FALSE(w.recordAction()->isChecked());
  settle();
  ASSERT_FALSE(boxes().empty());
  EXPECT_TRUE(boxes().back().starts_with("Nagrywanie łącza: Nie można zapisać pliku"));
}

}  // namespace
}  // namespace ktr::testing
