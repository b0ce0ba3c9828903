// The configuration tabs, the start-mode group and the "Konfiguracja" menu
// against the built-in virtual controller: what a user reads, edits, writes,
// restores and keeps in settings files, and how the pages follow the model.

#include "params/config_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <functional>

#include "app/ui/link_stack.h"
#include "app/ui/tf_main.h"
#include "link/ui/tform_com.h"
#include "param_names.h"
#include "params/blocks.h"
#include "params/settings_file.h"
#include "params/ui/config_compare_window.h"
#include "params/ui/config_page_widget.h"
#include "params/ui/config_pages.h"
#include "params/ui/hover_help.h"
#include "params/ui/user_regs_page.h"
#include "protocol/config_chain.h"
#include "protocol/status_line.h"
#include "protocol/ui/manual_page.h"
#include "sim/sim_serial_port.h"
#include "support/recording_link.h"
#include "support/scripted_dialogs.h"
#include "tools/ui/tf_axis_config.h"
#include "tools/ui/tf_enc_test.h"
#include "tools/ui/tools_windows.h"
#include "ui_config_page_widget.h"
#include "ui_manual_page.h"
#include "ui_tf_main.h"
#include "ui_user_regs_page.h"
#include "util/fake_clock.h"
#include "util/ui/qt_dialogs.h"
#include "workbench_fixture.h"

namespace ktr::testing {
namespace {

// Matches by substring against the widget's own style sheet only, so a colour that comes from a
// parent style sheet or the palette is not seen, and the spelling must be exact: (255, 165, 0)
// looks for "background-color: rgb(255, 165, 0)" with those spaces.
bool HasBackground(QWidget* w, int r, int g, int b) {
  return w->styleSheet().contains(QString("background-color: rgb(%1, %2, %3)").arg(r).arg(g).arg(b));
}

// Both an unopenable file and an empty one give an empty string, so a caller cannot tell them
// apart; the bytes are decoded as UTF-8.
QString ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A failed open fails the test, but ASSERT_TRUE in a void helper returns only from this helper, so
// the calling test goes on after it.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Every accessor below goes through workbench_, so each test calls start(), directly or through
// Connected(), before it touches tabs(), main(), manual() or simBlocks().
class ConfigPageTest : public WorkbenchTest {
 protected:
  // A workbench connected to the simulator, on the manual-control page,
  // with the configuration read (the connection reads it by itself; the
  // user reads once more).
  Workbench& Connected() {
    // Virtual time is moved on with advance(); 600 covers the connection and the read it starts by
    // itself before the status text is checked.
    Workbench& w = start();
    w.Show();
    w.main().ui().CommConnect->trigger();
    advance(600);
    // EXPECT rather than ASSERT: a failed connection is reported, but the test still goes on to
    // the user's read.
    EXPECT_TRUE(w.main().ui().ConnectionStatus->text().startsWith("Połączono z KTR320"));
    // The extra read puts the read's status and boxes into the state the tests expect after this
    // helper.
    Click(tabs().Btn_ReadParamFromDevice);
    advance(300);
    return w;
  }
  Ui::ConfigPageWidget& tabs() { return workbench_->configPages().widget().ui(); }
  Ui::TFMain& main() { return workbench_->main().ui(); }
  Ui::ManualPage& manual() { return workbench_->manualPage().ui(); }
  // The simulator's stored blocks, the ground truth for what a write really sent.
  const ControllerConfig& simBlocks() { return workbench_->link().Simulator().controller().blocks(); }
  // Expected texts are built with this separator, e.g. "10" + sep() + "000", so the checks hold
  // whichever decimal separator the page uses.
  char sep() { return workbench_->configPages().widget().decimalSeparator(); }
  // What the page shows for these blocks on a KTR320 (3.2 A).
  ConfigPage Expected(const ControllerConfig& blocks) {
    // Starts from the page as it is shown now, so any field ShowBlocksOnPage does not set keeps
    // its current value on both sides of a comparison.
    ConfigPage page = workbench_->configPages().widget().Page();
    ShowBlocksOnPage(blocks, PageDevice{"KTR320", 32}, page, sep());
    return page;
  }
  // A real mouse click through QTest, so a disabled button receives nothing and the click acts
  // only when the button is enabled.
  void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  // The whole recorded text must match, in the form the fixture records it, caption then ": " then
  // message; a prefix is not enough.
  bool HasBox(const std::string& text) {
    const std::vector<std::string> shown = boxes();
    return std::find(shown.begin(), shown.end(), text) != shown.end();
  }
};

TEST_F(ConfigPageTest, ReadingShowsTheFactoryConfigurationOnThePage) {
  Connected();
  const ConfigPage shown = workbench_->configPages().widget().Page();
  EXPECT_EQ(shown, Expected(SettingsFileDefaults()));
  EXPECT_EQ(tabs().Edit_Vmax->text().toStdString(), std::string("10") + sep() + "000");
  EXPECT_EQ(tabs().Edit_EncoderResolution->text(), "1600");
  EXPECT_EQ(tabs().ComboBox_StepDiv->currentText(), "64");
  EXPECT_EQ(tabs().ComboBox_MotorResol->currentIndex(), 2);
  EXPECT_EQ(tabs().Text_Current->text().toStdString(), std::string("1") + sep() + "6");  // 50 % of 3.2 A
  EXPECT_EQ(tabs().Label_ConfigSpeedMax->text(), "Prędkosc maks. [imp/s]");
  EXPECT_EQ(manual().Label_M1_JednostkiPredkosc->text(), "Prędkość [imp/s]");
  EXPECT_TRUE(main().Rb_RunProgramMode0->isChecked());
  // Read while another page is current: no box.
  EXPECT_TRUE(boxes().empty());
}

// One edit of a field, written with its tab's button and read back.
struct EditCase {
  // Used both in failure messages and, after cleaning, as the test's name.
  const char* name;
  // Picks the tab's buttons: the I/O tab's write and read (Btn_SaveIOParam, BitBtn2), otherwise
  // the drive tab's.
  bool ioTab;
  std::function<void(Ui::ConfigPageWidget&)> edit;
  std::function<bool(const ControllerConfig&)> stored;
  std::function<void(Ui::ConfigPageWidget&)> spoil;  // a local change the read must undo
  std::function<bool(Ui::ConfigPageWidget&)> shown;
};

// gtest prints a parameter through this overload, so a failure names the case instead of dumping
// bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class ConfigRoundTrip : public ConfigPageTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(ConfigRoundTrip, WritesTheEditAndReadsItBack) {
  // The first read gives the factory configuration; each case's edit is checked against that
  // state.
  const EditCase& c = GetParam();
  Connected();
  c.edit(tabs());
  // Boxes are cleared after connecting so only this write's question and messages are counted.
  clearBoxes();
  dialogs_.AnswerYes();  // "Zapis zmieni w sterowniku: ... Zapisać?"
  Click(c.ioTab ? tabs().Btn_SaveIOParam : tabs().Btn_SaveAxisParamToDev);
  advance(300);
  // Exactly one confirmation question: none would mean the change list missed the edit, two would
  // mean the write asked twice.
  EXPECT_EQ(std::count_if(dialogs_.boxes.begin(), dialogs_.boxes.end(),
                          [](const std::string& b) { return b.starts_with("ask:Zapis zmieni w sterowniku:"); }),
            1)
      << c.name;
  EXPECT_TRUE(c.stored(simBlocks())) << c.name;
  EXPECT_TRUE(HasBox("Zapis ustawień: Ustawienia zapisane w sterowniku.")) << c.name;

  // The spoil puts a different value into the field, so the read that follows must visibly bring
  // back the written value, not merely leave the edit in place.
  c.spoil(tabs());
  Click(c.ioTab ? tabs().BitBtn2 : tabs().Btn_ReadParamFromDevice);
  advance(300);
  EXPECT_TRUE(c.shown(tabs())) << c.name;
  // Besides the case's own field, the whole page must match what the simulator's blocks render to,
  // so no other field was disturbed by the write.
  EXPECT_EQ(workbench_->configPages().widget().Page(), Expected(simBlocks())) << c.name;
  EXPECT_EQ(main().Label_Status->text(), "Ustawienia odczytane ze sterownika");
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ConfigRoundTrip,
    ::testing::Values(
        EditCase{"velocity with a comma", false, [](auto& u) { u.Edit_Vmax->setText("12,5"); },
                 [](const ControllerConfig& b) { return b.axis.Vel == 12.5f; },
                 [](auto& u) { u.Edit_Vmax->setText("1"); },
                 [](auto& u) { return u.Edit_Vmax->text().startsWith("12") && u.Edit_Vmax->text().endsWith("500"); }},
        EditCase{"gear", false, [](auto& u) { u.Edit_RevCoef->setText("0.1"); },
                 [](const ControllerConfig& b) { return b.axis.Gear == 0.1f; },
                 [](auto& u) { u.Edit_RevCoef->setText("5"); },
                 [](auto& u) { return u.Edit_RevCoef->text().endsWith("10000"); }},
        EditCase{"negative gain clamped", false, [](auto& u) { u.Edit_Kp->setText("-1"); },
                 [](const ControllerConfig& b) { return b.axis.Kp == 1000; }, [](auto& u) { u.Edit_Kp->setText("3"); },
                 [](auto& u) { return u.Edit_Kp->text() == "1000"; }},
        EditCase{"unit and limits", false,
                 [](auto& u) {
                   // Unit index 3 is the one the page shows as "mm", which then also appears in
                   // the speed and position labels.
                   u.Cb_Units->setCurrentIndex(3);
                   u.Cb_LimiitPosR->setChecked(true);
                 },
                 [](const ControllerConfig& b) { return b.axis.Unit == 3 && b.axis.LimitMode == 2; },
                 [](auto& u) {
                   u.Cb_Units->setCurrentIndex(0);
                   u.Cb_LimiitPosR->setChecked(false);
                 },
                 [](auto& u) {
                   return u.Cb_Units->currentText() == "mm" && u.Cb_LimiitPosR->isChecked() &&
                          u.Label_ConfigSpeedMax->text() == "Prędkosc maks. [mm/s]" &&
                          u.Label_GetUnit->text() == "[mm]";
                 }},
        EditCase{"reduced current", false,
                 [](auto& u) {
                   u.ScrollBar_Current->setValue(80);
                   u.cb_AutoRed->setChecked(true);
                   u.ScrollBar_RedCurrent->setValue(30);
                 },
                 [](const ControllerConfig& b) { return b.axis.DriverCurrent == 80 && b.axis.DriverCurrentRed == 30; },
                 [](auto& u) { u.cb_AutoRed->setChecked(false); },
                 [](auto& u) {
                   return u.cb_AutoRed->isChecked() && u.ScrollBar_RedCurrent->isEnabled() &&
                          u.ScrollBar_RedCurrent->value() == 30;
                 }},
        EditCase{"step division", false, [](auto& u) { u.ComboBox_StepDiv->setCurrentIndex(6); },
                 [](const ControllerConfig& b) { return b.axis.DriverDivSteps == 40; },
                 [](auto& u) { u.ComboBox_StepDiv->setCurrentIndex(0); },
                 [](auto& u) { return u.ComboBox_StepDiv->currentText() == "40"; }},
        EditCase{
            "analog scaling", true, [](auto& u) { u.Edit_AinMax->setText("7.5"); },
            [](const ControllerConfig& b) { return b.analog.HiVal == 7.5f; },
            [](auto& u) { u.Edit_AinMax->setText("1"); },
            [](auto& u) { return u.Edit_AinMax->text().startsWith("7") && u.Edit_AinMax->text().endsWith("500"); }},
        EditCase{"modbus", true,
                 [](auto& u) {
                   // Address index 4 gives ID 5, and rate index 4 gives 115200.
                   u.ComboBox_ModbusAdr->setCurrentIndex(4);
                   u.ComboBox_MBusRate->setCurrentIndex(4);
                   u.CB_ModbusAckDelay->setChecked(true);
                 },
                 [](const ControllerConfig& b) {
                   return b.rs485.ID == 5 && b.rs485.Baud == 115200 && b.rs485.AckDelay == 1;
                 },
                 [](auto& u) { u.ComboBox_ModbusAdr->setCurrentIndex(0); },
                 [](auto& u) {
                   return u.ComboBox_ModbusAdr->currentText() == "5" && u.ComboBox_MBusRate->currentText() == "115200";
                 }},
        EditCase{"input filter and negation", true,
                 [](auto& u) {
                   // Widget names count inputs from 1 and the blocks from 0: Cb_Filter_IN9 is
                   // In[8], Cb_Neg_IN3 is In[2]; filter 6 is shown as "1s".
                   u.Cb_Filter_IN9->setCurrentIndex(6);
                   u.Cb_Neg_IN3->setChecked(true);
                 },
                 [](const ControllerConfig& b) { return b.inputs.In[8].Filter == 6 && b.inputs.In[2].Level == 1; },
                 [](auto& u) { u.Cb_Neg_IN3->setChecked(false); },
                 [](auto& u) { return u.Cb_Filter_IN9->currentText() == "1s" && u.Cb_Neg_IN3->isChecked(); }}),
    [](const ::testing::TestParamInfo<EditCase>& info) {
      // gtest test names may hold only letters, digits and underscores, so "velocity with a comma"
      // becomes "velocity_with_a_comma".
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(ConfigPageTest, StartModeIsWrittenFromTheProgramPageAndReadBack) {
  Connected();
  // The start-mode group lives on the program page, so that page is made current before its button
  // is used.
  main().PageControl1->setCurrentWidget(main().Page_Program);
  // The button is enabled only once the configuration has been read, which Connected() did.
  ASSERT_TRUE(main().Btn_SaveProgSettings->isEnabled());
  main().Rb_RunProgramMode2->setChecked(true);
  Click(main().Btn_SaveProgSettings);
  advance(300);
  EXPECT_EQ(simBlocks().startMode.Activate, 2);
  EXPECT_TRUE(HasBox("Zapis ustawień: Zapisano ustawienia uruchamiania programu."));

  // Checking mode 0 locally is undone by the read only if mode 2 really was stored.
  main().Rb_RunProgramMode0->setChecked(true);
  tabs().LoadSettings->trigger();
  advance(300);
  EXPECT_TRUE(main().Rb_RunProgramMode2->isChecked());
}

TEST_F(ConfigPageTest, FactoryRestoreAsksFirstAndCancelSendsNothing) {
  Connected();
  // The configuration tab is made current, which decides which boxes the write and the later read
  // show.
  main().PageControl1->setCurrentWidget(&workbench_->configPages().widget());
  tabs().Edit_Vmax->setText("50");
  dialogs_.AnswerYes();
  // A first write moves Vel to 50, so the factory restore has something to change and a cancel can
  // be seen to keep it.
  Click(tabs().Btn_SaveAxisParamToDev);
  advance(300);
  ASSERT_EQ(simBlocks().axis.Vel, 50.0f);

  clearBoxes();
  // From here the test relies on the answers it scripts; the restore's question must be the only
  // one.
  dialogs_.strict = true;
  dialogs_.answers.push_back(DialogAnswer::Cancel);
  Click(tabs().Btn_RestoreFactory);
  advance(300);
  // Recorded as "okcancel:" plus the text: an OK/Cancel question, not the Yes/No form the write
  // uses.
  ASSERT_EQ(dialogs_.boxes, std::vector<std::string>{"okcancel:Przywrócić do ustawień fabrycznych?"});
  EXPECT_EQ(dialogs_.captions, std::vector<std::string>{"Ustawienia fabryczne"});
  EXPECT_EQ(simBlocks().axis.Vel, 50.0f);

  clearBoxes();
  dialogs_.answers.push_back(DialogAnswer::Yes);
  Click(tabs().Btn_RestoreFactory);
  // 400 rather than 300: the restore is followed by a read of the restored configuration.
  advance(400);
  EXPECT_EQ(simBlocks(), SettingsFileDefaults());
  EXPECT_EQ(workbench_->configPages().widget().Page(), Expected(SettingsFileDefaults()));
  EXPECT_TRUE(HasBox("Zapis ustawień: Przywrócono ustawienia fabryczne."));
  // The read that follows ends on the configuration tab with its own box.
  EXPECT_TRUE(HasBox("Odczyt ustawień: Ustawienia odczytane ze sterownika."));
}

TEST_F(ConfigPageTest, WritingSaysWhatChangesAndAsksOnce) {
  Connected();
  tabs().Edit_Vmax->setText("123");
  // Home mode index 2 is listed as HOME2 in the change list.
  tabs().Cb_HomeMode->setCurrentIndex(2);
  clearBoxes();
  // Declining is what the rest of this block checks: nothing is sent and no success box appears.
  dialogs_.AnswerNo();
  Click(tabs().Btn_SaveAxisParamToDev);
  advance(300);
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0],
            "ask:Zapis zmieni w sterowniku:\n\nDomyślna prędkość [UNIT/s]: 10 → 123\nTryb bazowania: HOME0 → HOME2"
            "\n\nZapisać?");
  EXPECT_EQ(dialogs_.captions[0], "Zapis ustawień");
  // No: nothing went out and nothing was reported done.
  EXPECT_EQ(simBlocks(), SettingsFileDefaults());
  EXPECT_FALSE(HasBox("Zapis ustawień: Ustawienia zapisane w sterowniku."));

  // Nothing changed: written without a question.
  tabs().Edit_Vmax->setText("10");
  tabs().Cb_HomeMode->setCurrentIndex(0);
  clearBoxes();
  dialogs_.strict = true;
  Click(tabs().Btn_SaveAxisParamToDev);
  advance(300);
  EXPECT_TRUE(HasBox("Zapis ustawień: Ustawienia zapisane w sterowniku."));
}

TEST_F(ConfigPageTest, LoadingAFileWhileConnectedShowsItsDifferencesFirst) {
  Connected();
  QTemporaryDir dir;
  const QString path = dir.filePath("m.cfg");
  ControllerConfig file = SettingsFileDefaults();
  file.axis.Vel = 250;
  file.axis.Kp = 9;
  file.inputs.In[2].Filter = 4;
  // SaveSettingsFile gives a false value on success, hence ASSERT_FALSE.
  ASSERT_FALSE(SaveSettingsFile(path.toStdString(), file, 0));

  // Cancel: the pages stay as they were.
  dialogs_.rowAnswers.push_back(std::nullopt);
  workbench_->configPages().LoadSettingsFrom(path);
  ASSERT_EQ(dialogs_.rowChoices.size(), 1u);
  const RowChoice& choice = dialogs_.rowChoices[0];
  EXPECT_EQ(choice.columns, (std::vector<std::string>{"Parametr", "Sterownik", "Plik"}));
  // Only the three changed values are listed, in this order, with controller then file column;
  // input filter 1 reads "1ms" and 4 reads "250ms".
  EXPECT_EQ(choice.rows, (std::vector<std::vector<std::string>>{{"Domyślna prędkość [UNIT/s]", "10", "250"},
                                                                {"Wzmocnienie regulatora pozycji", "1", "9"},
                                                                {"Poziom filtracji wejścia IN3", "1ms", "250ms"}}));
  EXPECT_EQ(workbench_->configPages().widget().Page(), Expected(SettingsFileDefaults()));

  // The first and the last taken, the gain left as the controller has it.
  dialogs_.rowAnswers.push_back(std::vector<bool>{true, false, true});
  workbench_->configPages().LoadSettingsFrom(path);
  ControllerConfig taken = SettingsFileDefaults();
  taken.axis.Vel = 250;
  taken.inputs.In[2].Filter = 4;
  // Taking rows changes only the pages; the untaken gain keeps the controller's 1.
  EXPECT_EQ(workbench_->configPages().widget().Page(), Expected(taken));
  // Nothing was written.
  EXPECT_EQ(simBlocks(), SettingsFileDefaults());
}

TEST_F(ConfigPageTest, CompareWindowListsDifferencesAndTakesTickedValues) {
  Connected();
  tabs().Edit_Vmax->setText("42");
  auto& pages = workbench_->configPages();
  pages.OpenCompareWindow();
  // The window is looked up by object name under the main window, so that name must not change.
  auto* window = workbench_->main().findChild<ConfigCompareWindow*>("ConfigCompareWindow");
  ASSERT_NE(window, nullptr);
  // The pages as edited against the factory defaults.
  window->sideA()->setCurrentIndex(int(ConfigPages::Source::Pages));
  window->sideB()->setCurrentIndex(int(ConfigPages::Source::Factory));
  window->Compare();
  // The factory file's rate is the placeholder 2, which the page shows as 9600.
  ASSERT_EQ(window->list()->topLevelItemCount(), 2);
  QTreeWidgetItem* vmax = window->list()->topLevelItem(0);
  EXPECT_EQ(vmax->text(1), "Domyślna prędkość [UNIT/s]");
  EXPECT_EQ(vmax->text(2), "42");
  EXPECT_EQ(vmax->text(3), "10");
  EXPECT_EQ(window->list()->topLevelItem(1)->text(1), "Prędkość transmisji");
  // Unticking the rate leaves only Vmax to take; taking copies the second side's value, so Vmax
  // goes back to 10.
  window->list()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
  window->TakeTicked();
  EXPECT_EQ(tabs().Edit_Vmax->text().toStdString(), std::string("10") + sep() + "000");
  EXPECT_EQ(tabs().ComboBox_MBusRate->currentText(), "9600");
  // After taking, the list is compared again, leaving just the untaken rate.
  ASSERT_EQ(window->list()->topLevelItemCount(), 1);
  EXPECT_EQ(window->summary()->text(), "Różnice: 1");
  // Pages against pages: nothing differs.
  window->sideB()->setCurrentIndex(int(ConfigPages::Source::Pages));
  window->Compare();
  EXPECT_EQ(window->list()->topLevelItemCount(), 0);
  EXPECT_EQ(window->summary()->text(), "Konfiguracje są zgodne.");
  // The controller against a file that differs in one input.
  QTemporaryDir dir;
  ControllerConfig file = SettingsFileDefaults();
  file.inputs.In[8].Level = 1;
  ASSERT_FALSE(SaveSettingsFile(dir.filePath("x.cfg").toStdString(), file, 0));
  // The file side asks for a path through the scripted open dialog, which gets this one.
  dialogs_.openPaths.push_back(dir.filePath("x.cfg").toStdString());
  window->sideA()->setCurrentIndex(int(ConfigPages::Source::Controller));
  window->sideB()->setCurrentIndex(int(ConfigPages::Source::File));
  window->Compare();
  ASSERT_EQ(window->list()->topLevelItemCount(), 1);
  EXPECT_EQ(window->list()->topLevelItem(0)->text(1), "Poziom sterowania wejścia IN9");
  // Column 3 holds the second side, the file's negated IN9.
  EXPECT_EQ(window->list()->topLevelItem(0)->text(3), "zanegowane");
  // Comparing reads and shows only; the simulator keeps its defaults.
  EXPECT_EQ(simBlocks(), SettingsFileDefaults());
}

TEST_F(ConfigPageTest, MenuRestoresAtOnceAndSendsWhatTheDriveTabShows) {
  Connected();
  dialogs_.strict = true;  // the menu's restore asks nothing
  tabs().Edit_Vmax->setText("77");
  dialogs_.AnswerYes();            // what the write changes, asked once
  // The menu action validates the edited field and asks about the changes just as the drive tab's
  // button does.
  tabs().SaveSettings->trigger();  // the edited field, validated as "Zapisz" does
  advance(300);
  EXPECT_EQ(simBlocks().axis.Vel, 77.0f);
  EXPECT_TRUE(HasBox("Zapis ustawień: Ustawienia zapisane w sterowniku."));

  // Unlike the button, this restore puts no question, which the strict dialogs would reveal.
  tabs().RestoreDefaultSettings->trigger();
  advance(400);
  EXPECT_EQ(simBlocks().axis.Vel, 10.0f);
  EXPECT_EQ(tabs().Edit_Vmax->text().toStdString(), std::string("10") + sep() + "000");
}

TEST_F(ConfigPageTest, WriteButtonsWaitUntilTheConfigurationHasBeenRead) {
  Workbench& w = start();
  w.Show();
  QPushButton* save = tabs().Btn_SaveAxisParamToDev;
  // Before any connection every write path is disabled, the buttons and both menu actions.
  EXPECT_FALSE(save->isEnabled());
  EXPECT_EQ(save->toolTip().toStdString(), "Brak połączenia ze sterownikiem - zapis niemożliwy");
  EXPECT_FALSE(tabs().Btn_SaveIOParam->isEnabled());
  EXPECT_FALSE(tabs().Btn_RestoreFactory->isEnabled());
  EXPECT_FALSE(main().Btn_SaveProgSettings->isEnabled());
  EXPECT_FALSE(tabs().SaveSettings->isEnabled());
  EXPECT_FALSE(tabs().RestoreDefaultSettings->isEnabled());
  // The menu item cannot be clicked, but its action is refused as well.
  tabs().Edit_Vmax->setText("55");
  // Called directly, as the menu action would, to prove it is refused, not merely unclickable.
  w.configPages().SendDriveBlock();
  advance(300);
  EXPECT_EQ(simBlocks().axis.Vel, 10.0f);

  // Connecting reads the configuration by itself; then the buttons work.
  main().CommConnect->trigger();
  // 800 covers connecting plus the automatic read that enables the buttons.
  advance(800);
  EXPECT_TRUE(save->isEnabled());
  // The no-connection tooltip is cleared once writing is possible.
  EXPECT_TRUE(save->toolTip().isEmpty());
  EXPECT_TRUE(tabs().SaveSettings->isEnabled());
  EXPECT_EQ(tabs().Edit_Vmax->text().toStdString(), std::string("10") + sep() + "000");

  // Disconnecting disables writing again.
  main().CommDisconnect->trigger();
  advance(400);
  EXPECT_FALSE(save->isEnabled());
}

TEST_F(ConfigPageTest, FieldsShowValidationColoursAndTheParameterWarning) {
  Connected();
  // Too large for its field: marked orange but not the one that stops the fill.
  tabs().Edit_Vmax->setText("1234567");
  // Not a number: marked in the red tone, its text kept so the user can see what was wrong.
  tabs().Edit_Acc->setText("abc");
  // A valid value after the bad one, so it shows whether the fill went past Acc.
  tabs().Edit_Dec->setText("3");
  Click(tabs().Btn_SaveAxisParamToDev);
  advance(300);
  EXPECT_TRUE(HasBackground(tabs().Edit_Vmax, 255, 165, 0));
  EXPECT_TRUE(HasBackground(tabs().Edit_Acc, 253, 124, 102));
  EXPECT_EQ(tabs().Edit_Acc->text(), "abc");
  EXPECT_TRUE(HasBox("Błąd parametru: Zbyt duża/mała wartosc parametru lub użyto niewłasciwego znaku przecinka"));
  // The fill stopped at Acc: nothing went out and no success was shown.
  EXPECT_EQ(simBlocks().axis.Vel, SettingsFileDefaults().axis.Vel);
  EXPECT_EQ(simBlocks().axis.Acc, SettingsFileDefaults().axis.Acc);
  EXPECT_FALSE(HasBox("Zapis ustawień: Ustawienia zapisane w sterowniku."));

  tabs().Edit_Vmax->setText("5");
  tabs().Edit_Acc->setText("5");
  dialogs_.AnswerYes();
  Click(tabs().Btn_SaveAxisParamToDev);
  advance(300);
  // A valid write clears the marks by emptying each style sheet.
  EXPECT_TRUE(tabs().Edit_Vmax->styleSheet().isEmpty());
  EXPECT_TRUE(tabs().Edit_Acc->styleSheet().isEmpty());
  // Dec, the field after the one that stopped the earlier fill, is written now.
  EXPECT_EQ(simBlocks().axis.Dec, 3.0f);
}

TEST_F(ConfigPageTest, CurrentsShowAmperesAndTheManualPageUsesThem) {
  Connected();
  tabs().ScrollBar_Current->setValue(50);
  tabs().cb_AutoRed->setChecked(true);
  tabs().ScrollBar_RedCurrent->setValue(50);
  // On this 3.2 A device 50 % shows 1.6 A.
  EXPECT_EQ(tabs().Text_Current->text().toStdString(), std::string("1") + sep() + "6");
  // Lowering the current drags the reduced current down with it.
  tabs().ScrollBar_Current->setValue(25);
  // The reduced current may not exceed the current, so 25 % pulls it down from 50 to 25, shown as
  // 0.8 A.
  EXPECT_EQ(tabs().ScrollBar_RedCurrent->value(), 25);
  EXPECT_EQ(tabs().Text_RedCurrent->text().toStdString(), std::string("0") + sep() + "8");
  tabs().ScrollBar_Current->setValue(60);
  // Raising the current again leaves the reduced value where it was dragged.
  EXPECT_EQ(tabs().ScrollBar_RedCurrent->value(), 25);
  tabs().cb_AutoRed->setChecked(false);
  EXPECT_FALSE(tabs().ScrollBar_RedCurrent->isEnabled());

  tabs().ScrollBar_Current->setValue(25);
  advance(100);
  // After the time step the manual page shows the same 0.8 A the tab computes.
  EXPECT_EQ(manual().Disp_PowerRedStatus->text().toStdString(), std::string("Prąd: 0") + sep() + "8 [A]");
}

TEST_F(ConfigPageTest, DriveTabOpensTheToolsAndTakesTheCalculatorsResult) {
  Connected();
  Click(tabs().BitBtn3);
  EXPECT_TRUE(workbench_->tools().encTest()->isVisible());
  Click(tabs().Btn_Configurator);
  EXPECT_TRUE(workbench_->tools().axisConfig()->isVisible());
  // The calculator is closed so its window does not stay open for the rest of the test.
  workbench_->tools().axisConfig()->reject();

  // The tab seen through the calculators' interface; its answers come from the stored drive block,
  // not the edit fields.
  DriveTabTarget& drive = workbench_->configPages();
  EXPECT_EQ(drive.StepDivision(), 64);
  EXPECT_EQ(drive.DriveBlockEncoderResolution(), 1600);
  tabs().Edit_EncoderResolution->setText("999");  // an unsaved edit does not count
  // Still 1600: an unsaved edit of the field is not reported.
  EXPECT_EQ(drive.DriveBlockEncoderResolution(), 1600);
  drive.MarkEncoderResolution(Rgb{255, 165, 0});
  EXPECT_TRUE(HasBackground(tabs().Edit_EncoderResolution, 255, 165, 0));

  AxisCalculatorResult r;
  // Partly filled applies the axis fields but not the encoder resolution and position-control
  // mode.
  r.status = AxisCalculatorResult::Status::PartlyFilled;
  r.revCoefText = "5.00000";
  r.unitIndex = 3;
  r.motorResolIndex = 0;
  r.inputL = 2;
  r.inputR = 3;
  r.homeMode = 1;
  r.encoderResolutionText = "4000";
  r.posCtrlMode = 1;
  drive.ApplyAxisCalculator(r);
  EXPECT_EQ(tabs().Edit_RevCoef->text(), "5.00000");
  EXPECT_EQ(tabs().Cb_Units->currentText(), "mm");
  EXPECT_EQ(tabs().ComboBox_MotorResol->currentIndex(), 0);
  EXPECT_EQ(tabs().Cb_InputL->currentIndex(), 2);
  EXPECT_EQ(tabs().Cb_InputR->currentIndex(), 3);
  EXPECT_EQ(tabs().Cb_HomeMode->currentIndex(), 1);
  // Still the unsaved 999 typed above, since a partly filled result leaves the encoder fields
  // alone.
  EXPECT_EQ(tabs().Edit_EncoderResolution->text(), "999");  // encoder fields only when fully filled
  EXPECT_EQ(tabs().Edit_CotrolPosMode->currentIndex(), 0);
  // Unit index 3 reaches the manual page's labels as mm.
  EXPECT_EQ(manual().Label_SetVel->text(), "Prędkosc maks. [mm/s]");

  // A fully filled result also sets the encoder resolution and position-control mode.
  r.status = AxisCalculatorResult::Status::Filled;
  drive.ApplyAxisCalculator(r);
  EXPECT_EQ(tabs().Edit_EncoderResolution->text(), "4000");
  EXPECT_EQ(tabs().Edit_CotrolPosMode->currentIndex(), 1);
}

struct ModelCase {
  const char* model;
  std::vector<QString> stepDiv;
  // Inputs 1 to this count are shown, the rest of the nine hidden.
  int inputs;  // inputs the model has
  bool analog;
  // One manual-page label per shown input, in input order.
  std::vector<QString> manualLabels;
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.model; }

class ModelAdaptation : public ConfigPageTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(ModelAdaptation, PagesShowTheModelsInputsAndStepDivisions) {
  const ModelCase& c = GetParam();
  start();
  Workbench& w = *workbench_;
  // Another model first, so every item is seen to change back.
  w.SetUpForModel(std::string(c.model) == "PRX-KTR" ? "KTR310" : "PRX-KTR");
  w.SetUpForModel(c.model);

  std::vector<QString> items;
  for (int i = 0; i < tabs().ComboBox_StepDiv->count(); ++i) items.push_back(tabs().ComboBox_StepDiv->itemText(i));
  EXPECT_EQ(items, c.stepDiv);
  // Each model starts at step division 32.
  EXPECT_EQ(tabs().ComboBox_StepDiv->currentText(), "32");
  QWidget* root = main().centralwidget;
  // isHidden, not isVisible, since the workbench is never shown here; it reflects only what the
  // model set-up hid.
  for (int n = 1; n <= 9; ++n) {
    const bool has = n <= c.inputs;
    EXPECT_EQ(!root->findChild<QWidget*>(QString("Cb_Neg_IN%1").arg(n))->isHidden(), has) << n;
    EXPECT_EQ(!root->findChild<QWidget*>(QString("Cb_Filter_IN%1").arg(n))->isHidden(), has) << n;
    EXPECT_EQ(!root->findChild<QWidget*>(QString("Label_cfgIN%1").arg(n))->isHidden(), has) << n;
    EXPECT_EQ(!root->findChild<QWidget*>(QString("IN%1").arg(n))->isHidden(), has) << n;
    // The manual buttons count from 0, so input n has Btn_IN(n-1).
    EXPECT_EQ(!root->findChild<QWidget*>(QString("Btn_IN%1").arg(n - 1))->isHidden(), has) << n;
    auto* label = root->findChild<QLabel*>(QString("Label_IN%1").arg(n));
    EXPECT_EQ(!label->isHidden(), has) << n;
    if (has) {
      EXPECT_EQ(label->text(), c.manualLabels[static_cast<std::size_t>(n - 1)]);
    }
  }
  EXPECT_EQ(!tabs().GroupBox_Ain->isHidden(), c.analog);

  // A name that is none of the models leaves everything as it is.
  tabs().ComboBox_StepDiv->setCurrentIndex(1);
  // An unknown model name keeps the list, the current index and the analog group as they were.
  w.SetUpForModel("KTR999");
  EXPECT_EQ(tabs().ComboBox_StepDiv->currentIndex(), 1);
  EXPECT_EQ(tabs().ComboBox_StepDiv->count(), static_cast<int>(c.stepDiv.size()));
  EXPECT_EQ(!tabs().GroupBox_Ain->isHidden(), c.analog);
}

INSTANTIATE_TEST_SUITE_P(Models, ModelAdaptation,
                         ::testing::Values(ModelCase{"KTR320",
                                                     {"2", "8", "10", "16", "20", "32", "40", "64"},
                                                     9,
                                                     true,
                                                     {"1", "2", "3", "4", "5", "6", "7(A)", "8(B)", "9(C)"}},
                                           ModelCase{"PRX-KTR",
                                                     {"2", "8", "10", "16", "20", "32", "40", "64"},
                                                     6,
                                                     false,
                                                     {"1", "2", "3", "4(R)", "5(K1)", "6(K2)"}},
                                           ModelCase{"KTR310",
                                                     {"2", "8", "10", "16", "20", "32", "64", "128"},
                                                     7,
                                                     true,
                                                     {"1", "2", "3", "4", "5(A)", "6(B)", "7(C)"}}),
                         [](const ::testing::TestParamInfo<ModelCase>& info) {
                           std::string n = info.param.model;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST_F(ConfigPageTest, HoverHelpFollowsThePointer) {
  start();
  workbench_->Show();
  main().PageControl1->setCurrentWidget(&workbench_->configPages().widget());
  // Lets the page switch settle before the help box is read.
  QCoreApplication::processEvents();
  QTextEdit* memo = main().MemoHelp;

  // Enter events are sent straight to each control, so the help follows without any real pointer.
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QCoreApplication::sendEvent(tabs().Cb_HomeMode, &enter);
  EXPECT_TRUE(memo->toPlainText().startsWith("Tryb bazowania: Określa sposób bazowania napędu:\n\tHOME0 - "));
  // A control without help keeps the text.
  QCoreApplication::sendEvent(tabs().ComboBox_MotorResol, &enter);
  // Still the home-mode text, since a control without help leaves the box as it was.
  EXPECT_TRUE(memo->toPlainText().startsWith("Tryb bazowania: "));
  QCoreApplication::sendEvent(tabs().Cb_Filter_IN4, &enter);
  EXPECT_EQ(memo->toPlainText(),
            "Poziom filtracji wejścia: Minimalny czas jaki musi byc podany na wejście by je aktywować ");

  // Moving over the drive group's free area shows the group's text, over a
  // child with help of its own it does not.
  QGroupBox* group = tabs().GroupBox24;
  // Sends a move event to the group alone, with the global point mapped from the group's
  // coordinates.
  auto move = [&](QPoint pos) {
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), group->mapToGlobal(QPointF(pos)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(group, &e);
  };
  move(tabs().ComboBox_StepDiv->geometry().center());
  // Over the step-division combo, a child with help of its own, the group's text is not shown, so
  // the filter text stays.
  EXPECT_TRUE(memo->toPlainText().startsWith("Poziom filtracji"));
  // Two pixels in from the bottom-right corner is free area of the group.
  move(QPoint(group->width() - 2, group->height() - 2));
  EXPECT_TRUE(memo->toPlainText().startsWith("Domyślne parametry napędu okreslają parametry"));

  QCoreApplication::sendEvent(manual().Btn_MSTOP, &enter);
  EXPECT_EQ(memo->toPlainText(), "Zatrzymanie napędu");
  QCoreApplication::sendEvent(main().GroupBox7, &enter);
  EXPECT_EQ(memo->toPlainText(), "Pozwala określić sposób uruchamiania programu z pamięci sterownika.");
  // The register page, composed into the tabs, has its help too.
  QCoreApplication::sendEvent(workbench_->userRegsPage().ui().GroupBox18, &enter);
  EXPECT_TRUE(memo->toPlainText().startsWith("Rejestry użytkownika MODBUS (adresy 0...998)"));
}

TEST_F(ConfigPageTest, HoverHelpSpeaksTheChosenLanguage) {
  start();
  workbench_->Show();
  main().PageControl1->setCurrentWidget(&workbench_->configPages().widget());
  // Index 1 is English, index 0 Polish, as the checks below show.
  workbench_->SelectLanguage(1);
  QCoreApplication::processEvents();
  QTextEdit* memo = main().MemoHelp;
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QCoreApplication::sendEvent(tabs().Cb_HomeMode, &enter);
  EXPECT_TRUE(memo->toPlainText().startsWith("Homing mode: Sets how the drive homes:\n\tHOME0 - "))
      << memo->toPlainText().toStdString();
  QCoreApplication::sendEvent(manual().Btn_MSTOP, &enter);
  EXPECT_EQ(memo->toPlainText(), "Stops the drive");
  workbench_->SelectLanguage(0);
  QCoreApplication::processEvents();
  QCoreApplication::sendEvent(tabs().Cb_HomeMode, &enter);
  EXPECT_TRUE(memo->toPlainText().startsWith("Tryb bazowania: "));

  // Every control with help of its own has it in both languages.
  for (std::string_view control : HoverHelpControls()) {
    const auto pl = HoverHelpText(control, Language::Polish);
    const auto en = HoverHelpText(control, Language::English);
    ASSERT_TRUE(pl && en) << control;
    EXPECT_FALSE(en->empty()) << control;
    EXPECT_NE(*pl, *en) << control;
  }
}

TEST_F(ConfigPageTest, TooltipsAndUnitLabelsBeforeTheFirstRefresh) {
  start();
  // Before any refresh the labels show the generic unit, [j/s] and [j].
  EXPECT_EQ(tabs().Label_ConfigSpeedMax->text(), "Prędkosc maks.[j/s]");
  EXPECT_EQ(tabs().Label_GetUnit->text(), "[j]");
  EXPECT_EQ(tabs().Edit_EncoderResolution->toolTip(),
            "UWAGA: Należy uwzględnić kwadraturę enkodera (rozdzielczość enkodera x 4)");
  EXPECT_TRUE(tabs().CB_ModbusAckDelay->toolTip().contains("\nZaznaczyć w przypadku problemów"));
  // The manual tab becoming current refreshes the unit labels everywhere.
  main().PageControl1->setCurrentWidget(&workbench_->configPages().widget());
  main().PageControl1->setCurrentWidget(&workbench_->manualPage());
  EXPECT_EQ(tabs().Label_ConfigAcc->text(), "Rozpedzanie [imp/s2]");
  EXPECT_EQ(manual().Label_SetDec->text(), "Hamowanie [imp/s2]");
}

TEST_F(ConfigPageTest, EnglishTabsKeepTheUnitLabels) {
  Connected();
  // Unit index 3 is mm; the language switch must keep that unit in the translated labels.
  tabs().Cb_Units->setCurrentIndex(3);
  workbench_->SelectLanguage(1);
  QCoreApplication::processEvents();
  // Tab 0 is the drive tab.
  EXPECT_EQ(tabs().PageControl_Config->tabText(0), "Drive");
  EXPECT_EQ(tabs().Label_ConfigSpeedMax->text(), "Max. speed [mm/s]");
  EXPECT_EQ(manual().Label_M1_JednostkiPredkosc->text(), "Velocity [mm/s]");
  EXPECT_EQ(tabs().Label_GetUnit->text(), "[mm]");
  workbench_->SelectLanguage(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(tabs().Label_ConfigSpeedMax->text(), "Prędkosc maks. [mm/s]");
}

// The page by itself, with a recording link, the program page's start-mode
// group lent by the test, and the scripted dialogs.
class ConfigPagesAlone : public ::testing::Test {
 protected:
  // Members are built in declaration order, so clock_, link_, status_, state_ and hooks_ exist
  // before status_ and chains_ take them.
  ConfigPagesAlone() : status_(clock_), chains_(link_, status_, state_, hooks_) {}
  ConfigPages& pages(Dialogs& dialogs) {
    // Each call builds new pages, dropping any from an earlier call; pages(real) lets a test use
    // real dialogs instead of the scripted ones.
    pages_ = std::make_unique<ConfigPages>(link_, state_, chains_, dialogs);
    // The three radio buttons and the save button stand for the program page's start-mode group;
    // the fixture owns them.
    pages_->SetStartModeGroup({{&mode0_, &mode1_, &mode2_}, &saveMode_});
    return *pages_;
  }
  ConfigPages& pages() { return pages(dialogs_); }
  Ui::ConfigPageWidget& tabs() { return pages_->widget().ui(); }
  char sep() { return pages_->widget().decimalSeparator(); }
  // Only builds a path in the temporary folder; the file is not created.
  QString file(const char* name) { return QDir(dir_.path()).filePath(name); }

  QTemporaryDir dir_;
  FakeClock clock_;
  ktr::test::RecordingLink link_;
  StatusLine status_;
  DeviceState state_;
  DispatchHooks hooks_;
  ConfigChains chains_;
  ScriptedDialogs dialogs_;
  QRadioButton mode0_, mode1_, mode2_;
  QPushButton saveMode_;
  // Declared last, so it is destroyed first, before the link, chains, dialogs and buttons it
  // refers to.
  std::unique_ptr<ConfigPages> pages_;
};

TEST_F(ConfigPagesAlone, SettingsFileRoundTripKeepsForeignLines) {
  pages();
  const QString path = file("axis.cfg");
  WriteFile(path,
            "; written by another tool\r\n[Other]\r\nKey=Value\r\n\r\n[Axis0]\r\nVel=25\r\nNote=keep me\r\n"
            "[VOZ_PROGRAM]\r\nActivate=1\r\n");
  // Two opens and one save are scripted, in the order the actions below ask for paths.
  dialogs_.openPaths = {path.toStdString(), path.toStdString()};
  dialogs_.savePaths = {path.toStdString()};
  std::string unit;
  // Catches the unit that loading a file tells the other pages.
  QObject::connect(pages_.get(), &ConfigPages::unitsShown, [&](const std::string& u) { unit = u; });
  tabs().ReadSettingsFromFile->trigger();
  EXPECT_EQ(tabs().Edit_Vmax->text().toStdString(), std::string("25") + sep() + "000");
  // A key missing from the file gives its default.
  EXPECT_EQ(tabs().Edit_EncoderResolution->text(), "1600");  // missing key: its default
  // Activate=1 in [VOZ_PROGRAM] checks the second radio button.
  EXPECT_TRUE(mode1_.isChecked());
  EXPECT_TRUE(link_.sent.empty());  // loading sends nothing

  tabs().Edit_Acc->setText("2,75");
  tabs().Cb_Units->setCurrentIndex(3);
  tabs().SaveSettingsToFile->trigger();
  const QString saved = ReadFile(path);
  // Foreign sections, comments and unknown keys survive the save beside the written values; 2,75
  // is kept in the file as Acc=2, which reads back as "2" + sep() + "000".
  for (const char* line : {"; written by another tool\r\n", "[Other]\r\nKey=Value\r\n", "Note=keep me\r\n",
                           "Vel=25\r\n", "Acc=2\r\n", "Unit=3\r\n", "Activate=1\r\n", "[IN8]\r\n", "[AIN0]\r\n"})
    EXPECT_TRUE(saved.contains(line)) << line << "\n" << saved.toStdString();

  tabs().Edit_Acc->setText("9");
  tabs().Cb_Units->setCurrentIndex(0);
  tabs().ReadSettingsFromFile->trigger();
  EXPECT_EQ(tabs().Edit_Acc->text().toStdString(), std::string("2") + sep() + "000");
  EXPECT_EQ(tabs().Cb_Units->currentText(), "mm");
  // The other pages are told the unit the file brought.
  EXPECT_EQ(unit, "mm");
  // Three dialogs, open, save, open, and no other box.
  EXPECT_EQ(dialogs_.boxes, (std::vector<std::string>{"opendialog", "savedialog", "opendialog"}));
  EXPECT_EQ(dialogs_.captions[0], "Otwórz plik programu");
  // The second open starts in the folder of the file used before.
  EXPECT_EQ(dialogs_.starts[2], dir_.path().toStdString());
}

TEST_F(ConfigPagesAlone, FailedSaveShowsTheErrorAndKeepsTheOldFile) {
  pages();
  ConfigPage page = pages_->widget().Page();
  ShowBlocksOnPage(SettingsFileDefaults(), PageDevice{"KTR320", 32}, page, sep());
  pages_->widget().ShowPage(page);
  const QString path = file("missing-folder/axis.cfg");
  // The folder does not exist, so the save fails, returns false and warns once.
  EXPECT_FALSE(pages_->SaveSettingsTo(path));
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_TRUE(dialogs_.boxes[0].starts_with("warn:")) << dialogs_.boxes[0];
  EXPECT_EQ(dialogs_.captions[0], "Zapis ustawień");
  EXPECT_FALSE(QFile::exists(path));

  // Cancelling the dialog does nothing at all.
  dialogs_.boxes.clear();
  // With no paths left scripted both dialogs come back without a file, so nothing is saved, loaded
  // or sent.
  tabs().SaveSettingsToFile->trigger();
  tabs().ReadSettingsFromFile->trigger();
  EXPECT_EQ(dialogs_.boxes, (std::vector<std::string>{"savedialog", "opendialog"}));
  EXPECT_TRUE(link_.sent.empty());
}

// The factory-restore question as the user meets it: a real box whose Enter
// keeps the settings, and whose OK sends the restore.
TEST_F(ConfigPagesAlone, FactoryRestoreQuestionIsARealBoxThatDefaultsToCancel) {
  QWidget owner;
  // Real Qt dialogs, so the question is a genuine modal box.
  QtDialogs real(&owner);
  pages(real);
  // Load, save and load again so the pages hold a configuration brought by a file, which enables
  // the restore button.
  pages_->LoadSettingsFrom(file("none.cfg"));  // a file brings a known configuration
  pages_->SaveSettingsTo(file("known.cfg"));
  pages_->LoadSettingsFrom(file("known.cfg"));
  // On failure the tooltip says why the button is disabled.
  ASSERT_TRUE(tabs().Btn_RestoreFactory->isEnabled()) << tabs().Btn_RestoreFactory->toolTip().toStdString();
  // Cleared so only what the restore sends is checked below.
  link_.sent.clear();

  QString seen;
  // Queued onto the owner, the lambda runs inside the box's own modal event loop once the box is
  // open, reads it, then closes it.
  auto answer = [&](bool ok) {
    QMetaObject::invokeMethod(
        &owner,
        [&seen, ok] {
          auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          ASSERT_NE(box, nullptr);
          seen = box->windowTitle() + ": " + box->text();
          if (ok)
            box->button(QMessageBox::Ok)->click();
          else
            QTest::keyClick(box, Qt::Key_Return);
        },
        Qt::QueuedConnection);
  };
  // Queued before the click, since the click blocks in the modal box until the lambda answers.
  answer(false);
  QTest::mouseClick(tabs().Btn_RestoreFactory, Qt::LeftButton);
  EXPECT_EQ(seen, "Ustawienia fabryczne: Przywrócić do ustawień fabrycznych?");
  EXPECT_TRUE(link_.sent.empty());

  answer(true);
  QTest::mouseClick(tabs().Btn_RestoreFactory, Qt::LeftButton);
  EXPECT_FALSE(link_.sent.empty());
}

// The tick list as the user meets it: every row ticked at first, the
// accepting button named for what it does, Escape cancels.
TEST(RowChoiceBox, RealListTicksAndCancels) {
  QWidget owner;
  QtDialogs real(&owner);
  RowChoice choice;
  choice.caption = "Wczytanie";
  choice.text = "Różnice";
  choice.columns = {"Parametr", "Sterownik", "Plik"};
  choice.rows = {{"Tryb bazowania", "HOME0", "HOME2"}, {"Kp", "1", "9"}};
  choice.accept = "Weź zaznaczone";
  // Runs f on the modal dialog from inside its own event loop, the same queued scheme as above.
  auto act = [&](std::function<void(QDialog*)> f) {
    QMetaObject::invokeMethod(
        &owner,
        [f] {
          auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
          ASSERT_NE(dlg, nullptr);
          f(dlg);
        },
        Qt::QueuedConnection);
  };
  act([](QDialog* dlg) {
    auto* list = dlg->findChild<QTreeWidget*>("RowChoiceList");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Column 0 holds the tick, so the row's third cell "HOME2" is in column 3.
    EXPECT_EQ(list->topLevelItem(0)->text(3), "HOME2");
    // Every row starts ticked.
    EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Checked);
    list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    QPushButton* ok = nullptr;
    for (QPushButton* b : dlg->findChildren<QPushButton*>())
      if (b->text() == "Weź zaznaczone") ok = b;
    ASSERT_NE(ok, nullptr);
    ok->click();
  });
  // The dialog is opened by ChooseRows and answered by the queued action: unticking the second row
  // gives {true, false}.
  EXPECT_EQ(real.ChooseRows(choice), (std::vector<bool>{true, false}));
  act([](QDialog* dlg) { QTest::keyClick(dlg, Qt::Key_Escape); });
  // Escape cancels, giving no answer at all rather than a list of flags.
  EXPECT_EQ(real.ChooseRows(choice), std::nullopt);
}

}  // namespace
}  // namespace ktr::testing
