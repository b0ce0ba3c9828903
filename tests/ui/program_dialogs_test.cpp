// The snippet generators with their dialogs, the register picker, the index
// dialog and the language help window, driven as a user drives them: menu
// entries chosen, fields filled, "Wstaw", "Anuluj" or Escape, and the lines
// the program ends up holding.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <functional>

#include "support/scripted_dialogs.h"
#include "ui_tfgetval.h"
#include "ui_tfpospanel.h"
#include "ui_tthelp_delay.h"
#include "ui_tthelp_en.h"
#include "ui_tthelp_home.h"
#include "ui_tthelp_ifin.h"
#include "ui_tthelp_ifvar.h"
#include "ui_tthelp_jump.h"
#include "ui_tthelp_label.h"
#include "ui_tthelp_ramp.h"
#include "ui_tthelp_selectregister.h"
#include "ui_tthelp_setout.h"
#include "ui_tthelp_setpos.h"
#include "ui_tthelp_setreg.h"
#include "ui_tthelp_setvel.h"
#include "util/language.h"
#include "workbench/lines_document.h"
#include "workbench/ui/insert_help.h"
#include "workbench/ui/operand_group.h"
#include "workbench/ui/program_windows.h"
#include "workbench/ui/tf_pos_panel.h"
#include "workbench/ui/tf_voz_help.h"

namespace ktr {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::LinesDocument;

// Drives the program editor's snippet menu and its dialogs the way a user would, through a fixture
// that wires a ProgramWindows to a LinesDocument, a variable list and unit strings, all read
// through lambdas when a dialog needs them. Each dialog runs modally and blocks inside trigger(),
// so every test first queues its actions with OnModal and only then triggers the menu entry. The
// queued callback finds the active modal widget, fills it and closes it, and the test then checks
// the lines the document holds. Snippets land above the caret line and the caret moves past them,
// so successive insertions stack in the order made. Language is global state: tests that switch it
// install and remove their own translator, and the fixture destructor restores Polish. kIfComment
// is the placeholder line both IF snippets write between their IF and ENDIF lines.
const std::string kIfComment = "// Dodaj tutaj komendy, ktore maja być wykonane, gdy warunek spelniony";

// Runs act on the modal dialog once it is up; act closes it.
void OnModal(std::function<void(QWidget*)> act) {
  // A zero-delay single shot fires on the next event-loop pass, which is the loop the dialog's
  // exec runs, so OnModal must be called before the trigger that opens the dialog.
  QTimer::singleShot(0, [act = std::move(act)] {
    QWidget* w = QApplication::activeModalWidget();
    // If nothing modal is up when the timer fires, a failure is recorded and act is skipped.
    if (!w) {
      ADD_FAILURE() << "no modal dialog";
      return;
    }
    act(w);
  });
}

// Each test gets a fresh fixture: ProgramWindows built on a parent widget, its dialogs created,
// and the snippet menu filled once for doc. The variable, unit and document sources are lambdas
// capturing this, so changing variables, accUnit or velUnit later in a test is seen the next time
// a dialog opens.
class DialogsTest : public ::testing::Test {
 protected:
  DialogsTest() {
    windows.SetVariableSource([this] { return variables; });
    windows.SetUnitSource([this] { return accUnit; }, [this] { return velUnit; });
    windows.SetDocument([this] { return &doc; });
    windows.CreatePosPanel();
    windows.CreateVozHelp();
    windows.CreateGetVal();
    windows.CreateCommandDialogs();
    // help is taken from windows only after all its dialogs have been created; the menu entries it
    // adds act on doc.
    help = windows.insertHelp();
    help->AddMenuEntries(&menu, &doc);
  }
  // The language is process-wide, so a test that switches to English would otherwise leave it set
  // for the next test.
  ~DialogsTest() override { SetCurrentLanguage(Language::Polish); }

  // The first line of the snippet just inserted above the caret.
  std::string inserted(int lines = 1) const { return doc.lines.at(std::size_t(doc.caret - lines)); }

  // Looks an action up by its objectName, which stays fixed across languages unlike the caption;
  // an unknown name records a failure and yields nullptr.
  QAction* entry(const char* name) {
    for (QAction* a : menu.actions())
      if (a->objectName() == QLatin1String(name)) return a;
    ADD_FAILURE() << name;
    return nullptr;
  }

  // Declared before windows so it already exists when windows is built with it as parent.
  QWidget main;
  // Two program variables; the register lists append them after the device registers, LICZNIK at
  // row 31 and X2 at row 32.
  std::vector<std::string> variables = {"LICZNIK", "X2"};
  // Empty until a test sets them, which the ramp dialog shows as its neutral units.
  QString accUnit, velUnit;
  // Three lines with the caret on L1, so a snippet lands between L0 and L1.
  LinesDocument doc{{"L0", "L1", "L2"}, 1};
  ProgramWindows windows{&main};
  InsertHelp* help = nullptr;
  QMenu menu;
};

// The menu starts with a separator, then nine motion entries, a second separator and seven program
// entries: eighteen actions in all.
TEST_F(DialogsTest, MenuEntriesInOrderWithSeparatorsAndCaptionsInBothLanguages) {
  QStringList items;
  for (QAction* a : menu.actions())
    items << (a->isSeparator() ? QStringLiteral("—") : a->objectName() + "=" + a->text());
  EXPECT_EQ(items, (QStringList{"—", "ENABLE=Wyjście ENABLE", "RAMP=Parametry rampy", "SETVEL=Prędkość zadana",
                                "SETPOS=Pozycja zadana", "HOME=Bazowanie", "BRAKE=Hamuj", "STOP=Stop",
                                "WAITPOS=Czekaj na pozycję", "ZEROPOS=Zeruj pozycję", "—", "DELAY=Czekaj [s]",
                                "SETOUT=Ustaw wyjście (OUTX)", "SETREG=Ustaw rejestr (SET A = B)",
                                "IFIN=Sprawdź wejście (INX)", "IFVAR=Sprawdź rejestr (IF A>B)", "LABEL=Dodaj etykietę",
                                "JUMP=Skocz do etykiety"}));
  SetCurrentLanguage(Language::English);
  // Emitting aboutToShow, as a popup would, lets the entries take their captions in the new
  // language.
  Q_EMIT menu.aboutToShow();
  EXPECT_EQ(entry("ENABLE")->text(), "Output ENABLE");
  EXPECT_EQ(entry("ZEROPOS")->text(), "Reset position");
  EXPECT_EQ(entry("IFVAR")->text(), "Check register (IF A>B)");
}

// The editor clears and refills its menu before each popup.
TEST_F(DialogsTest, MenuRefilledBeforeEachPopupHoldsEachEntryOnce) {
  // Three clear-and-refill rounds must still leave 18 actions, one per entry, not three copies.
  for (int i = 0; i < 3; ++i) {
    menu.clear();
    help->AddMenuEntries(&menu, &doc);
  }
  EXPECT_EQ(menu.actions().size(), 18);
  SetCurrentLanguage(Language::English);
  Q_EMIT menu.aboutToShow();
  EXPECT_EQ(entry("HOME")->text(), "Homing");
  // The refilled entries still work: BRAKE writes its line, with a trailing space, above L1.
  entry("BRAKE")->trigger();
  EXPECT_THAT(doc.lines, ElementsAre("L0", "BRAKE ", "L1", "L2"));
}

TEST_F(DialogsTest, EntriesWithoutDialogWriteAtOnce) {
  // Entries with no dialog insert synchronously, so no OnModal is queued; each lands above the
  // advancing caret, keeping click order.
  entry("BRAKE")->trigger();
  entry("ZEROPOS")->trigger();
  entry("STOP")->trigger();
  entry("WAITPOS")->trigger();
  EXPECT_THAT(doc.lines, ElementsAre("L0", "BRAKE ", "SET POS = 0", "STOP ", "WAITPOS ", "L1", "L2"));
}

TEST_F(DialogsTest, DelayInsertsAboveTheCaretAndKeepsItsValue) {
  OnModal([](QWidget* w) {
    auto* d = qobject_cast<TTHelp_Delay*>(w);
    ASSERT_NE(d, nullptr);
    // The first showing offers 1 as the delay.
    EXPECT_EQ(d->ui().Edit_strArg1->text(), "1");
    d->ui().Edit_strArg1->setText("0.5");
    d->ui().Btn_OK->click();
  });
  entry("DELAY")->trigger();
  EXPECT_THAT(doc.lines, ElementsAre("L0", "DELAY 0.5", "L1", "L2"));

  // The second showing holds the value typed the first time; Anuluj writes nothing.
  OnModal([](QWidget* w) {
    auto* d = qobject_cast<TTHelp_Delay*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ui().Edit_strArg1->text(), "0.5");
    d->ui().Edit_strArg1->setText("7");
    d->ui().Btn_Cancel->click();
  });
  // Cancel leaves four lines: the earlier DELAY line and the three originals.
  entry("DELAY")->trigger();
  EXPECT_EQ(doc.lines.size(), 4u);
}

TEST_F(DialogsTest, EscapeAndTheCloseBoxInsertNothing) {
  // The twelve entries that open a dialog; BRAKE, STOP, WAITPOS and ZEROPOS write at once and are
  // left out.
  for (const char* name :
       {"ENABLE", "RAMP", "SETVEL", "SETPOS", "HOME", "DELAY", "SETOUT", "SETREG", "IFIN", "IFVAR", "LABEL", "JUMP"}) {
    SCOPED_TRACE(name);
    // Escape goes to whichever control has the focus; the dialog sees it first.
    OnModal([](QWidget* w) {
      // With no focused child, the key goes to the dialog itself.
      QWidget* target = w->focusWidget() ? w->focusWidget() : w;
      QTest::keyClick(target, Qt::Key_Escape);
    });
    entry(name)->trigger();
    // Second run for the same entry: closing the window as its close box would.
    OnModal([](QWidget* w) { w->close(); });
    entry(name)->trigger();
  }
  // After 24 dismissals the document is untouched.
  EXPECT_THAT(doc.lines, ElementsAre("L0", "L1", "L2"));
}

TEST_F(DialogsTest, EscapeInAFieldRejects) {
  OnModal([](QWidget* w) {
    auto* d = qobject_cast<TTHelp_Label*>(w);
    ASSERT_NE(d, nullptr);
    d->ui().Edit_strArg1->setText("X");
    QTest::keyClick(d->ui().Edit_strArg1, Qt::Key_Escape);
  });
  // Run is called directly rather than through the menu; it returns false when the dialog is
  // rejected, and the dialog's own result agrees.
  EXPECT_FALSE(help->Run(SnippetItem::Label, doc));
  EXPECT_EQ(help->label()->result(), QDialog::Rejected);
}

// One row of the table test: the menu entry's object name, the callback queued with OnModal, and
// the lines expected between A and B.
struct DialogCase {
  const char* entry;
  std::function<void(QWidget*)> fill;  // fills the dialog and presses Wstaw
  std::vector<std::string> lines;
};

TEST_F(DialogsTest, EachDialogWritesItsLines) {
  // Cases run in order on the same dialogs, so a value typed in one case is still there in a later
  // case for the same entry, as the second HOME case checks.
  const std::vector<DialogCase> cases = {
      {"ENABLE",
       [](QWidget* w) {
         auto* d = qobject_cast<TTHelp_EN*>(w);
         EXPECT_FALSE(d->ui().Cb_Enable->isChecked());
         d->ui().Cb_Enable->setChecked(true);
         d->ui().Btn_OK->click();
       },
       {"SET MOT = ON"}},
      {"SETVEL",
       [](QWidget* w) {
         auto* d = qobject_cast<TTHelp_SETVEL*>(w);
         // SETVEL defaults to the absolute form; choosing the relative radio changes the command
         // to VREL.
         EXPECT_TRUE(d->ui().Rb_VABS->isChecked());
         d->ui().Rb_VREL->setChecked(true);
         d->ui().Edit_strArg1->setText("-20");
         d->ui().Btn_OK->click();
       },
       {"VREL -20"}},
      {"SETPOS",
       [](QWidget* w) {
         auto* d = qobject_cast<TTHelp_SETPOS*>(w);
         EXPECT_TRUE(d->ui().Rb_PABS->isChecked());
         d->ui().Edit_strArg1->setText("100");
         d->ui().Btn_OK->click();
       },
       {"PABS 100"}},
      {"HOME",
       [](QWidget* w) {
         auto* d = qobject_cast<TTHelp_HOME*>(w);
         // The default direction radio writes the distance with a minus sign: 2.5 becomes -2.5.
         EXPECT_TRUE(d->ui().Rb_HomeDIR->isChecked());
         d->ui().Edit_strArg1->setText("2.5");
         d->ui().Btn_OK->click();
       },
       {"HOME -2.5"}},
      {"HOME",
       [](QWidget* w) {
         auto* d = qobject_cast<TTHelp_HOME*>(w);
         // The distance typed in the previous case is kept; the other direction writes it without
         // the sign.
         EXPECT_EQ(d->ui().Edit_strArg1->text(), "2.5");
         d->ui().Rb_HomeDIR_Right->setChecked(true);
         d->ui().Btn_OK->click();
       },
       {"HOME 2.5"}},
      {"SETOUT",
       [](QWidget* w) {
         auto* d = qobject_cast<TTHelp_SetOUT*>(w);
         EXPECT_EQ(d->ui().Cb_OutNR->count(), 8);
         EXPECT_EQ(d->ui().Cb_OutNR->currentText(), "OUT1");
         // The combo index is zero-based and the output number one-based: index 7 writes OUT8.
         d->ui().Cb_OutNR->setCurrentIndex(7);
         d->ui().Rb_Off->setChecked(true);
         d->ui().Btn_OK->click();
       },
       {"SET OUT8 = OFF"}},
      {"IFIN",
       [](QWidget* w) {
         auto* d = qobject_cast<TTHelp_IFIN*>(w);
         EXPECT_EQ(d->ui().Cb_InputNo->count(), 20);
         EXPECT_EQ(d->ui().Cb_InputNo->itemText(19), "IN20");
         // Index 2 writes IN3; the OFF radio writes OFF in place of the default ON.
         d->ui().Cb_InputNo->setCurrentIndex(2);
         d->ui().Rb_OFF->setChecked(true);
         d->ui().Btn_OK->click();
       },
       {"IF IN3 = OFF", kIfComment, "ENDIF"}},
      {"LABEL",
       [](QWidget* w) {
         auto* d = qobject_cast<TTHelp_Label*>(w);
         EXPECT_EQ(d->ui().Edit_strArg1->text(), "");
         d->ui().Edit_strArg1->setText("MAIN");
         // With the return box checked, the label snippet becomes three lines: the name with a
         // colon, a comment line and RETURN.
         d->ui().Cb_Return->setChecked(true);
         d->ui().Btn_OK->click();
       },
       {"MAIN:", "// Dodaj tutaj komendy, ktore maja być wykonane w funkcji", "RETURN"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    // Each case starts from the same two lines with the caret on B.
    doc.lines = {"A", "B"};
    doc.caret = 1;
    OnModal(c.fill);
    entry(c.entry)->trigger();
    // The expected lines are A, then the case's lines, then B.
    std::vector<std::string> expected = {"A"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    expected.push_back("B");
    EXPECT_THAT(doc.lines, ElementsAreArray(expected));
  }
}

// The IN and OUT lists offer the connected controller's inputs and outputs,
// not the form's twenty and eight; a choice still there stays chosen.
TEST_F(DialogsTest, InputAndOutputListsFollowTheConnectedController) {
  // Captured by reference, so assigning new counts below changes what the next showing of a dialog
  // offers.
  int inputs = 9, outputs = 2;
  windows.SetIoCountSource([&] { return inputs; }, [&] { return outputs; });
  auto items = [](QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
  };
  // A one-line document with caret 0, so the snippet becomes the first line.
  doc.lines = {"A"};
  doc.caret = 0;
  OnModal([&](QWidget* w) {
    auto* d = qobject_cast<TTHelp_IFIN*>(w);
    EXPECT_EQ(items(d->ui().Cb_InputNo), (QStringList{"IN1", "IN2", "IN3", "IN4", "IN5", "IN6", "IN7", "IN8", "IN9"}));
    d->ui().Cb_InputNo->setCurrentIndex(8);
    d->ui().Btn_OK->click();
  });
  entry("IFIN")->trigger();
  // Row 8 of the nine-item list is IN9; the state defaults to ON.
  EXPECT_EQ(doc.lines.front(), "IF IN9 = ON");
  doc.lines = {"A"};
  doc.caret = 0;
  OnModal([&](QWidget* w) {
    auto* d = qobject_cast<TTHelp_SetOUT*>(w);
    EXPECT_EQ(items(d->ui().Cb_OutNR), (QStringList{"OUT1", "OUT2"}));
    d->ui().Cb_OutNR->setCurrentIndex(1);
    d->ui().Btn_OK->click();
  });
  entry("SETOUT")->trigger();
  EXPECT_EQ(doc.lines.front(), "SET OUT2 = ON");

  // Nothing connected any more: the full lists, the choice kept.
  inputs = outputs = 0;
  // A count of 0 means no controller: the list falls back to the form's twenty inputs, and IN9,
  // chosen last time, stays current.
  OnModal([&](QWidget* w) {
    auto* d = qobject_cast<TTHelp_IFIN*>(w);
    EXPECT_EQ(d->ui().Cb_InputNo->count(), 20);
    EXPECT_EQ(d->ui().Cb_InputNo->currentText(), "IN9");
    d->ui().Btn_Cancel->click();
  });
  // Cancel keeps the document; the dialog is opened only to inspect its list.
  entry("IFIN")->trigger();
  // A controller with fewer outputs than the one chosen: the first.
  outputs = 1;
  // OUT2 no longer exists with one output, so the choice falls back to the first item.
  OnModal([&](QWidget* w) {
    auto* d = qobject_cast<TTHelp_SetOUT*>(w);
    EXPECT_EQ(items(d->ui().Cb_OutNR), (QStringList{"OUT1"}));
    EXPECT_EQ(d->ui().Cb_OutNR->currentText(), "OUT1");
    d->ui().Btn_Cancel->click();
  });
  entry("SETOUT")->trigger();
}

TEST_F(DialogsTest, RampFieldsFollowTheChoiceAndUnitsFollowTheMainWindow) {
  OnModal([](QWidget* w) {
    auto* d = qobject_cast<TTHelp_RAMP*>(w);
    ASSERT_NE(d, nullptr);
    Ui::TTHelp_RAMP& ui = d->ui();
    // No unit chosen yet: the neutral unit.
    EXPECT_EQ(ui.Label_UnitVAcc->text(), "[j/s^2]");
    EXPECT_EQ(ui.Label_UnitXVMax->text(), "[j/s]");
    // The velocity ramp is the default: only its acceleration field is enabled.
    EXPECT_TRUE(ui.Edit_strVAcc->isEnabled());
    EXPECT_FALSE(ui.Edit_strXAcc->isEnabled());
    EXPECT_FALSE(ui.Edit_strXVMax->isEnabled());
    // Switching to the position ramp enables acceleration, deceleration and maximum velocity
    // instead.
    ui.Rb_PosRamp->setChecked(true);
    EXPECT_FALSE(ui.Edit_strVAcc->isEnabled());
    EXPECT_TRUE(ui.Edit_strXAcc->isEnabled());
    EXPECT_TRUE(ui.Edit_strXDec->isEnabled());
    EXPECT_TRUE(ui.Edit_strXVMax->isEnabled());
    ui.Edit_strXAcc->setText("100");
    ui.Edit_strXDec->setText("200");
    ui.Edit_strXVMax->setText("50");
    ui.Btn_OK->click();
  });
  entry("RAMP")->trigger();
  // A position ramp writes three SET lines, ACC, DEC and VMAX, in that order.
  EXPECT_THAT(doc.lines, ElementsAre("L0", "SET ACC = 100", "SET DEC = 200", "SET VMAX = 50", "L1", "L2"));

  // Units are read through the fixture's lambdas each time the dialog opens, so they apply from
  // the next showing.
  accUnit = "[mm/s2]";
  velUnit = "[mm/s]";
  OnModal([](QWidget* w) {
    auto* d = qobject_cast<TTHelp_RAMP*>(w);
    EXPECT_EQ(d->ui().Label_UnitXAcc->text(), "[mm/s2]");
    EXPECT_EQ(d->ui().Label_UnitXDec->text(), "[mm/s2]");
    EXPECT_EQ(d->ui().Label_UnitXVMax->text(), "[mm/s]");
    d->ui().Rb_VelRamp->setChecked(true);
    d->ui().Edit_strVAcc->setText("9");
    d->ui().Btn_OK->click();
  });
  entry("RAMP")->trigger();
  // A velocity ramp writes only the ACC line, taken from the velocity acceleration field.
  EXPECT_EQ(inserted(), "SET ACC = 9");
}

TEST_F(DialogsTest, ConditionDialogBuildsOperandsFromItsGroups) {
  OnModal([](QWidget* w) {
    auto* d = qobject_cast<TTHelp_IFVar*>(w);
    ASSERT_NE(d, nullptr);
    Ui::TTHelp_IFVar& ui = d->ui();
    // First group: device register, list of 31 registers and 2 variables.
    EXPECT_EQ(ui.Cb_Arg1Type->currentIndex(), 2);
    // 33 rows: 31 device registers, then the two fixture variables.
    ASSERT_EQ(ui.ListBox_Arg1_Reg->count(), 33);
    EXPECT_EQ(ui.ListBox_Arg1_Reg->item(31)->text(), "LICZNIK");
    EXPECT_EQ(ui.ListBox_Arg1_Reg->currentRow(), 0);
    // Sixteen indexes, so register numbers 1 to 16.
    EXPECT_EQ(ui.Cb_Arg1_RegXNo->count(), 16);
    EXPECT_FALSE(ui.ListBox_Arg1_Reg->isHidden());
    EXPECT_TRUE(ui.Edit_Arg1_Val->isHidden());
    // Second group: a number.
    EXPECT_EQ(ui.Cb_Arg2Type->currentIndex(), 0);
    EXPECT_EQ(ui.Cb_Arg2Label->text(), "Wartość");
    EXPECT_FALSE(ui.Edit_Arg2_Val->isHidden());
    EXPECT_TRUE(ui.ListBox_Arg2_Reg->isHidden());
    EXPECT_TRUE(ui.Cb_Arg2_RegXNo->isHidden());
    EXPECT_EQ(ui.ListBox_Condition->currentRow(), 0);

    // TIM takes an index, so the index combo is shown and enabled; index 3 writes TIM4.
    ui.ListBox_Arg1_Reg->setCurrentRow(27);  // TIM
    EXPECT_FALSE(ui.Cb_Arg1_RegXNo->isHidden());
    EXPECT_TRUE(ui.Cb_Arg1_RegXNo->isEnabled());
    ui.Cb_Arg1_RegXNo->setCurrentIndex(3);
    ui.Cb_Arg2Type->setCurrentIndex(2);
    EXPECT_EQ(ui.Cb_Arg2Label->text(), "Nazwa rejestru");
    EXPECT_TRUE(ui.Edit_Arg2_Val->isHidden());
    EXPECT_FALSE(ui.ListBox_Arg2_Reg->isHidden());
    // IN with index 1 writes IN2.
    ui.ListBox_Arg2_Reg->setCurrentRow(2);  // IN
    ui.Cb_Arg2_RegXNo->setCurrentIndex(1);
    // Condition row 3 writes >=; below, row 2 writes < and row 1 writes >.
    ui.ListBox_Condition->setCurrentRow(3);
    ui.Btn_OK->click();
  });
  entry("IFVAR")->trigger();
  // TIM with index 3 plus one, condition row 3, IN with index 1 plus one.
  EXPECT_THAT(doc.lines, ElementsAre("L0", "IF TIM4 >= IN2", kIfComment, "ENDIF", "L1", "L2"));

  OnModal([](QWidget* w) {
    auto* d = qobject_cast<TTHelp_IFVar*>(w);
    Ui::TTHelp_IFVar& ui = d->ui();
    // The types stay; lists and condition start again from their first entries.
    EXPECT_EQ(ui.Cb_Arg2Type->currentIndex(), 2);
    EXPECT_EQ(ui.ListBox_Arg2_Reg->currentRow(), 0);
    EXPECT_EQ(ui.ListBox_Condition->currentRow(), 0);
    // A register without an index: shown but disabled, no index written.
    ui.ListBox_Arg1_Reg->setCurrentRow(12);  // POS
    EXPECT_FALSE(ui.Cb_Arg1_RegXNo->isHidden());
    EXPECT_FALSE(ui.Cb_Arg1_RegXNo->isEnabled());
    // A variable: the index combo and its label are hidden.
    ui.ListBox_Arg2_Reg->setCurrentRow(32);  // X2
    EXPECT_TRUE(ui.Cb_Arg2_RegXNo->isHidden());
    EXPECT_TRUE(ui.Label_Arg2_RegXNo->isHidden());
    ui.ListBox_Condition->setCurrentRow(2);
    ui.Btn_OK->click();
  });
  entry("IFVAR")->trigger();
  // The earlier IF snippet left three lines above the caret before this one, so inserted(3) reads
  // the first of the three new lines.
  EXPECT_EQ(inserted(3), "IF POS < X2");

  OnModal([](QWidget* w) {
    auto* d = qobject_cast<TTHelp_IFVar*>(w);
    Ui::TTHelp_IFVar& ui = d->ui();
    ui.ListBox_Arg1_Reg->setCurrentRow(13);  // VACT
    ui.ListBox_Condition->setCurrentRow(1);
    // Type 1 asks for a Modbus register number between 0 and 498 and shows the Modbus type combo.
    ui.Cb_Arg2Type->setCurrentIndex(1);
    EXPECT_EQ(ui.Cb_Arg2Label->text(), "Numer rejestru (0-498)");
    EXPECT_FALSE(ui.Cb_Arg2_ModbusType->isHidden());
    EXPECT_FALSE(ui.Label_Arg2_Modbus->isHidden());
    // Modbus type index 1 gives the $D prefix, so 12 is written as $D12.
    ui.Cb_Arg2_ModbusType->setCurrentIndex(1);
    ui.Edit_Arg2_Val->setText("12");
    ui.Btn_OK->click();
  });
  entry("IFVAR")->trigger();
  EXPECT_EQ(inserted(3), "IF VACT > $D12");
}

TEST_F(DialogsTest, SetRegisterDestinationIsAModbusOrDeviceRegister) {
  OnModal([](QWidget* w) {
    auto* d = qobject_cast<TTHelp_SETReg*>(w);
    ASSERT_NE(d, nullptr);
    Ui::TTHelp_SETReg& ui = d->ui();
    // Only two destination types: 0 Modbus register and 1 device register, the default.
    ASSERT_EQ(ui.Cb_Arg1Type->count(), 2);
    EXPECT_EQ(ui.Cb_Arg1Type->currentIndex(), 1);
    ui.ListBox_Arg1_Reg->setCurrentRow(0);  // OUT
    // OUT with index 2 writes OUT3; the value field is written unchanged after the equals sign.
    ui.Cb_Arg1_RegXNo->setCurrentIndex(2);
    ui.Edit_Arg2_Val->setText("1");
    ui.Btn_OK->click();
  });
  entry("SETREG")->trigger();
  EXPECT_EQ(inserted(), "SET OUT3 = 1");

  OnModal([](QWidget* w) {
    auto* d = qobject_cast<TTHelp_SETReg*>(w);
    Ui::TTHelp_SETReg& ui = d->ui();
    ui.Cb_Arg1Type->setCurrentIndex(0);
    EXPECT_FALSE(ui.Edit_Arg1_Val->isHidden());
    EXPECT_TRUE(ui.ListBox_Arg1_Reg->isHidden());
    // Modbus type index 2 gives the $R prefix: 40 becomes $R40.
    ui.Cb_Arg1_ModbusType->setCurrentIndex(2);
    ui.Edit_Arg1_Val->setText("40");
    ui.Cb_Arg2Type->setCurrentIndex(2);
    // The source as a device register: row 31 is the variable LICZNIK.
    ui.ListBox_Arg2_Reg->setCurrentRow(31);  // LICZNIK
    ui.Btn_OK->click();
  });
  entry("SETREG")->trigger();
  EXPECT_EQ(inserted(), "SET $R40 = LICZNIK");
}

TEST_F(DialogsTest, RegisterPickerFillsTheCallingField) {
  // "Z rejestru" of the delay dialog: a REAL Modbus register 100.
  OnModal([](QWidget* w) {
    auto* d = qobject_cast<TTHelp_Delay*>(w);
    ASSERT_NE(d, nullptr);
    // Queued before Btn_SelectReg is clicked, this nested OnModal runs inside the picker's own
    // modal loop, opened from within the delay dialog's.
    OnModal([](QWidget* p) {
      auto* picker = qobject_cast<TTHelp_SelectRegister*>(p);
      ASSERT_NE(picker, nullptr);
      Ui::TTHelp_SelectRegister& ui = picker->ui();
      EXPECT_EQ(ui.Cb_Arg1Type->currentIndex(), 0);
      EXPECT_FALSE(ui.Edit_Arg1_Val->isHidden());
      EXPECT_FALSE(ui.Cb_Arg1_ModbusType->isHidden());
      EXPECT_TRUE(ui.ListBox_Arg1_Reg->isHidden());
      EXPECT_TRUE(ui.Cb_Arg1_RegXNo->isHidden());
      EXPECT_EQ(ui.Cb_Arg1Label->text(), "Numer rejestru (0-498)");
      // Modbus type 2 with register 100 writes $R100 into the field that opened the picker.
      ui.Cb_Arg1_ModbusType->setCurrentIndex(2);
      ui.Edit_Arg1_Val->setText("100");
      ui.Btn_OK->click();
    });
    d->ui().Btn_SelectReg->click();
    EXPECT_EQ(d->ui().Edit_strArg1->text(), "$R100");
    d->ui().Btn_OK->click();
  });
  entry("DELAY")->trigger();
  EXPECT_EQ(inserted(), "DELAY $R100");

  // Cancelled, the field keeps its text; a register with an index, then one without.
  OnModal([](QWidget* w) {
    auto* d = qobject_cast<TTHelp_SETVEL*>(w);
    ASSERT_NE(d, nullptr);
    // A value that must survive a cancelled picker.
    d->ui().Edit_strArg1->setText("5");
    OnModal([](QWidget* p) {
      auto* picker = qobject_cast<TTHelp_SelectRegister*>(p);
      picker->ui().Edit_Arg1_Val->setText("77");
      picker->ui().Btn_Cancel->click();
    });
    d->ui().Btn_SelectReg->click();
    EXPECT_EQ(d->ui().Edit_strArg1->text(), "5");
    OnModal([](QWidget* p) {
      auto* picker = qobject_cast<TTHelp_SelectRegister*>(p);
      Ui::TTHelp_SelectRegister& ui = picker->ui();
      // Type 1 here is a register name; AIN takes an index, so index 1 writes AIN2.
      ui.Cb_Arg1Type->setCurrentIndex(1);
      EXPECT_EQ(ui.Cb_Arg1Label->text(), "Nazwa rejestru");
      EXPECT_TRUE(ui.Edit_Arg1_Val->isHidden());
      ui.ListBox_Arg1_Reg->setCurrentRow(4);  // AIN
      EXPECT_TRUE(ui.Cb_Arg1_RegXNo->isEnabled());
      ui.Cb_Arg1_RegXNo->setCurrentIndex(1);
      ui.Btn_OK->click();
    });
    d->ui().Btn_SelectReg->click();
    EXPECT_EQ(d->ui().Edit_strArg1->text(), "AIN2");
    OnModal([](QWidget* p) {
      auto* picker = qobject_cast<TTHelp_SelectRegister*>(p);
      Ui::TTHelp_SelectRegister& ui = picker->ui();
      // The type stays as left; the list starts again at its first entry.
      EXPECT_EQ(ui.Cb_Arg1Type->currentIndex(), 1);
      // VACT takes no index, and Escape then rejects the picker, so the field keeps AIN2.
      ui.ListBox_Arg1_Reg->setCurrentRow(13);  // VACT
      EXPECT_FALSE(ui.Cb_Arg1_RegXNo->isEnabled());
      QTest::keyClick(ui.ListBox_Arg1_Reg, Qt::Key_Escape);
    });
    d->ui().Btn_SelectReg->click();
    EXPECT_EQ(d->ui().Edit_strArg1->text(), "AIN2");
    d->ui().Btn_OK->click();
  });
  entry("SETVEL")->trigger();
  EXPECT_EQ(inserted(), "VABS AIN2");
  // The picker's result still holds the last accepted choice, not what was selected when Escape
  // was pressed.
  EXPECT_EQ(help->picker()->result(), "AIN2");
}

TEST_F(DialogsTest, JumpOffersTheProgramsLabels) {
  // Two lines end in a colon; those are the labels, offered without the colon in program order.
  doc.lines = {"START:", "VABS 10", "PETLA:", "DELAY 1", "JUMP PETLA"};
  // Caret on the JUMP PETLA line, so the new JUMP goes just above it.
  doc.caret = 4;
  OnModal([](QWidget* w) {
    auto* d = qobject_cast<TTHelp_Jump*>(w);
    ASSERT_NE(d, nullptr);
    QListWidget* list = d->ui().ListBoxLabels;
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "START");
    EXPECT_EQ(list->item(1)->text(), "PETLA");
    list->setCurrentRow(0);
    // A double click acts as Wstaw.
    Q_EMIT list->itemDoubleClicked(list->item(0));
  });
  entry("JUMP")->trigger();
  EXPECT_THAT(doc.lines, ElementsAre("START:", "VABS 10", "PETLA:", "DELAY 1", "JUMP START", "JUMP PETLA"));

  // A program without labels: an empty list, and nothing to insert.
  doc.lines = {"VABS 10"};
  doc.caret = 0;
  OnModal([](QWidget* w) {
    auto* d = qobject_cast<TTHelp_Jump*>(w);
    EXPECT_EQ(d->ui().ListBoxLabels->count(), 0);
    // With nothing to choose, Wstaw is disabled; click() on a disabled button does nothing, so the
    // dialog stays open.
    EXPECT_FALSE(d->ui().Btn_OK->isEnabled());
    d->ui().Btn_OK->click();
    // The visibility check makes the callback end the modal loop in either case.
    if (d->isVisible()) d->ui().Btn_Cancel->click();
  });
  entry("JUMP")->trigger();
  EXPECT_THAT(doc.lines, ElementsAre("VABS 10"));
}

TEST_F(DialogsTest, CaretBelowTheLastLineAppends) {
  doc.lines = {};
  // Caret 0 in an empty document: the snippet becomes the only line.
  doc.caret = 0;
  entry("BRAKE")->trigger();
  // Caret 1 equals the line count, past the last line, so the next snippet is appended.
  doc.caret = 1;
  OnModal([](QWidget* w) { qobject_cast<TTHelp_EN*>(w)->ui().Btn_OK->click(); });
  entry("ENABLE")->trigger();
  // The enable box is unchecked by default, which writes OFF.
  EXPECT_THAT(doc.lines, ElementsAre("BRAKE ", "SET MOT = OFF"));
}

TEST_F(DialogsTest, DialogsKeepValuesAcrossALanguageChange) {
  help->setVel()->ui().Edit_strArg1->setText("33");
  help->setVel()->ui().Rb_VREL->setChecked(true);
  // The LanguageChange event goes to this one dialog; the typed text and chosen radio must survive
  // its retranslation.
  QEvent change(QEvent::LanguageChange);
  QCoreApplication::sendEvent(help->setVel(), &change);
  EXPECT_EQ(help->setVel()->ui().Edit_strArg1->text(), "33");
  EXPECT_TRUE(help->setVel()->ui().Rb_VREL->isChecked());
}

TEST_F(DialogsTest, IndexDialogReturnsTheChosenIndexHoweverClosed) {
  TFGetVal* getVal = windows.getVal();
  ASSERT_NE(getVal, nullptr);
  // Sixteen indexes; SelectedIndex is one-based, so the first item reads 1.
  EXPECT_EQ(getVal->ui().Cb_RegIndex->count(), 16);
  EXPECT_EQ(getVal->SelectedIndex(), 1);
  OnModal([](QWidget* w) {
    auto* d = qobject_cast<TFGetVal*>(w);
    ASSERT_NE(d, nullptr);
    d->ui().Cb_RegIndex->setCurrentIndex(2);
    // Closed without OK; the chosen index is still returned.
    d->close();
  });
  // Combo index 2 plus one gives 3; AskIndex also moves the dialog to the point it is given.
  EXPECT_EQ(getVal->AskIndex(QPoint(100, 120)), 3);
  EXPECT_EQ(getVal->pos(), QPoint(100, 120));
  OnModal([](QWidget* w) {
    auto* d = qobject_cast<TFGetVal*>(w);
    d->ui().Cb_RegIndex->setCurrentIndex(15);
    d->ui().Btn_OK->click();
  });
  // Index 15, the last item, gives 16.
  EXPECT_EQ(getVal->AskIndex(QPoint(0, 0)), 16);
}

TEST_F(DialogsTest, HelpWindowShowsTheEntryOfAWord) {
  TFVozHelp* helpWindow = windows.vozHelp();
  ASSERT_NE(helpWindow, nullptr);
  // ENDWHILE has no entry of its own; it opens the anchor of the WHILE command.
  helpWindow->ShowTopic("ENDWHILE");
  EXPECT_TRUE(helpWindow->isVisible());
  EXPECT_FALSE(helpWindow->isModal());
  EXPECT_EQ(helpWindow->anchor(), "cmd-WHILE");
  const QString text = helpWindow->browser()->toPlainText();
  EXPECT_TRUE(text.contains("Język ZML - spis komend i rejestrów"));
  EXPECT_TRUE(text.contains("WHILE $I1 < 10"));
  EXPECT_TRUE(text.contains("POWRED"));

  // A topic already in anchor form is used unchanged.
  helpWindow->ShowTopic("reg-TIMA");
  EXPECT_EQ(helpWindow->anchor(), "reg-TIMA");
  // An unknown word clears the anchor and leaves the document scrolled to its top.
  helpWindow->ShowTopic("nothing");
  EXPECT_EQ(helpWindow->anchor(), "");
  EXPECT_EQ(helpWindow->browser()->verticalScrollBar()->value(), 0);

  SetCurrentLanguage(Language::English);
  // After the language switch, ShowHelp renders the English document with no Polish text left.
  helpWindow->ShowHelp();
  const QString en = helpWindow->browser()->toPlainText();
  EXPECT_TRUE(en.contains("The ZML language - commands and registers"));
  EXPECT_TRUE(en.contains("wait 100 ms"));
  EXPECT_FALSE(en.contains("odczekanie"));
  helpWindow->close();
}

TEST_F(DialogsTest, HelpWindowRendersItsDocumentOnlyForANewLanguage) {
  TFVozHelp* helpWindow = windows.vozHelp();
  ASSERT_NE(helpWindow, nullptr);
  int renders = 0;
  // Counts renderings from here on; in the same language, ShowHelp and ShowTopic only move within
  // the document already shown.
  QObject::connect(helpWindow->browser(), &QTextEdit::textChanged, [&renders] { ++renders; });
  helpWindow->ShowHelp();
  helpWindow->ShowTopic("SET");
  // ShowHelp after ShowTopic clears the anchor.
  helpWindow->ShowHelp();
  EXPECT_EQ(renders, 0);
  EXPECT_EQ(helpWindow->anchor(), "");

  SetCurrentLanguage(Language::English);
  // The first call after the switch renders once, then jumps to the anchor in the new document.
  helpWindow->ShowTopic("SET");
  EXPECT_EQ(renders, 1);
  EXPECT_TRUE(helpWindow->browser()->toPlainText().contains("The ZML language - commands and registers"));
  EXPECT_EQ(helpWindow->anchor(), "cmd-SET");
  // Showing again in the same language does not render again.
  helpWindow->ShowHelp();
  EXPECT_EQ(renders, 1);
  helpWindow->close();
}

// Every window speaks English after the language switch, and keeps what was typed.
TEST_F(DialogsTest, EnglishTexts) {
  // Typed before the switch, to check that it survives retranslation.
  help->ifVar()->ui().Edit_Arg2_Val->setText("42");
  QTranslator translator;
  // The English catalogue comes from the program's resources; if it fails to load, none of the
  // checks below can pass.
  ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/ktr_en.qm")));
  QCoreApplication::installTranslator(&translator);
  SetCurrentLanguage(Language::English);
  // Installing a translator posts LanguageChange events; delivering them here retranslates the
  // windows before the checks.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  EXPECT_EQ(help->ifVar()->windowTitle(), "Check register / variable (IF condition)");
  EXPECT_EQ(help->ifVar()->ui().Btn_OK->text(), "Insert");
  EXPECT_EQ(help->ifVar()->ui().Btn_Cancel->text(), "Cancel");
  EXPECT_EQ(help->ifVar()->ui().Cb_Arg1Type->itemText(2), "Device register");
  // The selection survives: the item texts change, the index stays 2.
  EXPECT_EQ(help->ifVar()->ui().Cb_Arg1Type->currentIndex(), 2);
  EXPECT_EQ(help->ifVar()->ui().Cb_Arg2Label->text(), "Value");
  EXPECT_EQ(help->ifVar()->ui().Edit_Arg2_Val->text(), "42");
  EXPECT_EQ(help->ramp()->ui().Rb_PosRamp->text(), "For position");
  EXPECT_EQ(help->picker()->windowTitle(), "Choose register / variable");
  EXPECT_EQ(windows.getVal()->windowTitle(), "Register number");
  EXPECT_EQ(windows.vozHelp()->windowTitle(),
            "Help (the commands of the ZML language with examples, for writing motion programs)");
  TFPosPanel* pos = windows.posPanel();
  EXPECT_EQ(pos->windowTitle(), "Drive positions table");
  EXPECT_EQ(pos->ui().StringGrid_Pos->horizontalHeaderItem(1)->text(), "Name");
  // ScriptedDialogs records each message box and caption instead of showing it, so the warning can
  // be checked without a modal box.
  ScriptedDialogs dialogs;
  pos->SetDialogs(&dialogs);
  // IF is a reserved word, so checking row 0 rejects the name with a warning.
  pos->ui().StringGrid_Pos->item(0, 1)->setText("IF");
  pos->CheckAndShow(0);
  EXPECT_EQ(dialogs.boxes, std::vector<std::string>{"warn:Wrong character or reserved string  in position name"});
  EXPECT_EQ(dialogs.captions, std::vector<std::string>{"Error input position"});
  // Detached before the local ScriptedDialogs goes out of scope.
  pos->SetDialogs(nullptr);
  // Removing the translator and going back to Polish restores the captions, as the last check
  // shows.
  QCoreApplication::removeTranslator(&translator);
  SetCurrentLanguage(Language::Polish);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  EXPECT_EQ(help->ifVar()->ui().Btn_OK->text(), "Wstaw");
}

// Every window fits a 1366x768 screen with a task bar in both languages. With
// KTR_SHOT_DIR set (and a real display) each window is also photographed.
TEST_F(DialogsTest, EveryWindowFitsTheScreenInBothLanguages) {
  // Empty unless KTR_SHOT_DIR is set; then each window is captured after it is shown.
  const QString shots = qEnvironmentVariable("KTR_SHOT_DIR");
  QTranslator translator;
  ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/ktr_en.qm")));
  // Pass 0 checks the Polish captions; pass 1 installs the English translator first.
  for (int lang = 0; lang < 2; ++lang) {
    if (lang == 1) {
      QCoreApplication::installTranslator(&translator);
      SetCurrentLanguage(Language::English);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
    // Sixteen windows: the twelve snippet dialogs, the register picker and the three windows of
    // ProgramWindows.
    const std::vector<QWidget*> windowsToShow = {
        help->en(),     help->ramp(),     help->setVel(),     help->setPos(),   help->home(),  help->delay(),
        help->setOut(), help->setReg(),   help->ifIn(),       help->ifVar(),    help->label(), help->jump(),
        help->picker(), windows.getVal(), windows.posPanel(), windows.vozHelp()};
    for (QWidget* w : windowsToShow) {
      SCOPED_TRACE(w->metaObject()->className());
      // The jump dialog gets two labels, so its list is not empty when measured.
      if (auto* d = qobject_cast<TTHelp_Jump*>(w)) d->SetLabels({"START", "PETLA"});
      w->move(10, 10);
      w->show();
      // Processing events lets the window get its frame and final size before it is measured.
      QCoreApplication::processEvents();
      const QSize size = w->frameGeometry().size();
      EXPECT_LE(size.width(), 1366);
      // 740 rather than 768 leaves room for a task bar.
      EXPECT_LE(size.height(), 740);
      // Every text of the window has the room it needs.
      EXPECT_GE(w->width(), w->minimumSizeHint().width());
      EXPECT_GE(w->height(), w->minimumSizeHint().height());
      // The caption has its room in the title bar, beside the icon and the
      // close box (a bold title font).
      QFont bold = w->font();
      bold.setBold(true);
      // 90 pixels are allowed for the window icon and the close box beside the caption.
      EXPECT_GE(w->width(), QFontMetrics(bold).horizontalAdvance(w->windowTitle()) + 90)
          << w->windowTitle().toStdString();
      if (!shots.isEmpty()) {
        // The wait gives the window time to paint before the capture.
        QTest::qWait(300);
        const QString file =
            QStringLiteral("%1/%2_%3.png")
                .arg(shots, w->metaObject()->className(), lang ? QStringLiteral("en") : QStringLiteral("pl"));
        // ImageMagick's import grabs the whole root window into a PNG named after the class and
        // the language.
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
      }
      // Hidden again, so the next window is shown on its own.
      w->hide();
    }
  }
  // Restores the Polish captions for the tests that follow.
  QCoreApplication::removeTranslator(&translator);
  SetCurrentLanguage(Language::Polish);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

}  // namespace
}  // namespace ktr
