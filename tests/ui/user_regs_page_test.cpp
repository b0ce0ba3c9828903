// The user-register page alone against the in-process virtual controller:
// typed writes the controller ends up holding and reads back, values the
// type cannot hold refused before anything is sent, the key filter, and
// what the page shows without a link. In the workbench against the built-in
// simulator: the poll, the status line, the error box and the three actions
// on the non-volatile copy with the codes config.ini holds.

#include "params/ui/user_regs_page.h"
#include "protocol/ui/manual_page.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <string>

#include "app/ui/tf_main.h"
#include "app/ui/link_stack.h"
#include "link/ui/tform_com.h"
#include "param_names.h"
#include "protocol/poller.h"
#include "support/recording_link.h"
#include "protocol/requests_poll.h"
#include "sim/sim_serial_port.h"
#include "sim/virtual_controller.h"
#include "ui_tf_main.h"
#include "ui_user_regs_page.h"
#include "util/fake_clock.h"
#include "util/language.h"
#include "support/scripted_dialogs.h"
#include "workbench_fixture.h"

namespace ktr::testing {
namespace {

// Matches by substring on the widget's own style sheet, in the exact "rgb(r, g, b)" spelling with
// spaces, so a colour set through a palette or a parent's style sheet is not seen.
bool HasBackground(QWidget* w, int r, int g, int b) {
  return w->styleSheet().contains(QString("background-color: rgb(%1, %2, %3)").arg(r).arg(g).arg(b));
}
// In these tests light red marks a refused value or a bad address, light green a value read back,
// and button face a field in its neutral state.
bool LightRed(QWidget* w) { return HasBackground(w, 253, 124, 102); }
bool LightGreen(QWidget* w) { return HasBackground(w, 175, 216, 135); }
bool ButtonFace(QWidget* w) { return HasBackground(w, 240, 240, 240); }

// The whole workbench on the built-in simulator; advance() moves the fake clock, so the polls and
// replies run on fake time.
class UserRegsPageTest : public WorkbenchTest {
 protected:
  // Connected to the simulator with the register page current.
  Workbench& Connected() {
    // advance(600) gives the connect handshake time to finish before the status line is checked;
    // the further 200 ms lets at least one register poll run with the page current.
    Workbench& w = start();
    w.Show();
    w.main().ui().CommConnect->trigger();
    advance(600);
    EXPECT_TRUE(ui().ConnectionStatus->text().startsWith("Połączono z KTR320"));
    ui().PageControl1->setCurrentWidget(&workbench_->userRegsPage());
    advance(200);
    return w;
  }
  Ui::TFMain& ui() { return workbench_->main().ui(); }
  UserRegsPage& page() { return workbench_->userRegsPage(); }
  VirtualController& sim() { return workbench_->link().Simulator().controller(); }

  // Types the row's address, type and new value and presses "<- Ustaw".
  void Write(int row, const QString& address, int type, const QString& value) {
    page().addressField(row)->setText(address);
    page().typeList(row)->setCurrentIndex(type);
    page().newValueField(row)->setText(value);
    QTest::mouseClick(page().writeButton(row), Qt::LeftButton);
  }
  // Checks every 10 ms of fake time and returns on the first match, so a status replaced soon
  // after still counts. With ms = 400 that is 40 checks plus one at the end.
  bool SawStatus(const QString& text, int ms = 400) {
    for (int t = 0; t < ms; t += 10) {
      if (ui().Label_Status->text() == text) return true;
      advance(10);
    }
    return ui().Label_Status->text() == text;
  }
};

// The page by itself: what it sends goes to the in-process controller as
// the link would carry it, and the poll's reply 14 comes back from there.
class UserRegsPageAlone : public ::testing::Test {
 protected:
  // page_ gets a lambda over decimals_ rather than its value, so a later change to decimals_ takes
  // effect at the next ShowValues without rebuilding the page.
  UserRegsPageAlone()
      : sim_(clock_, clock_),
        page_(
            link_, RetentiveCodes{}, [this] { return decimals_; },
            dialogs_) {
    // Every status text the page sets is kept in order, so a test can check both whether one
    // appeared and that no other did.
    page_.SetStatusText([this](const std::string& text) { status_.push_back(text); });
    page_.show();
  }
  // The language is global, and one test switches it to English; this puts Polish back so later
  // tests see Polish texts.
  ~UserRegsPageAlone() override { SetCurrentLanguage(Language::Polish); }

  void Write(int row, const QString& address, int type, const QString& value) {
    page_.addressField(row)->setText(address);
    page_.typeList(row)->setCurrentIndex(type);
    page_.newValueField(row)->setText(value);
    QTest::mouseClick(page_.writeButton(row), Qt::LeftButton);
  }
  // Hands everything the page sent to the controller.
  void Deliver() {
    // Replies from the controller are dropped here; clearing sent keeps a later Deliver from
    // replaying the same frames.
    for (const auto& s : link_.sent) sim_.handle(s.bytes.data(), s.bytes.size());
    link_.sent.clear();
  }
  // The controller's reply 14 to a poll of the rows' addresses.
  UserRegValues Poll() {
    // A row whose address does not parse is polled at address 0.
    std::array<std::uint16_t, kUserRegSlots> addresses{};
    for (int row = 1; row <= kUserRegSlots; ++row)
      addresses[std::size_t(row - 1)] = ParseUserRegAddress(page_.addressField(row)->text().toStdString()).value_or(0);
    const Request poll = BuildUserRegRead(addresses);
    // Exactly one reply is expected; on failure the test records it and goes on with empty values
    // instead of stopping.
    const auto replies = sim_.handle(poll.bytes.data(), poll.length);
    EXPECT_EQ(replies.size(), 1u);
    const std::optional<UserRegValues> values =
        replies.empty() ? std::nullopt : ReadUserRegReply(replies[0].data(), replies[0].size());
    EXPECT_TRUE(values.has_value());
    return values.value_or(UserRegValues{});
  }

  // The declaration order is the construction order: clock_ comes before the controller that uses
  // it, and page_ comes last, after link_, decimals_ and dialogs_, which it is given.
  FakeClock clock_;
  VirtualController sim_;
  ktr::test::RecordingLink link_;
  int decimals_ = 2;
  ScriptedDialogs dialogs_;
  std::vector<std::string> status_;
  UserRegsPage page_;
};

struct TypedWrite {
  const char* name;
  int type;                 // 0 WORD, 1 INT, 2 DINT, 3 REAL
  const char* value;        // typed into the new-value field
  // A 32-bit value is split low word first. For example, DINT -100000 is 0xFFFE7960, so 0x7960
  // goes at the address and 0xFFFE at the next one; REAL 1.5 is 0x3FC00000, giving low 0 and high
  // 0x3FC0.
  std::uint16_t low, high;  // the registers at the address and the one after
  const char* shown;        // the value field after the poll reads it back
};

// Makes gtest print the case name instead of the raw bytes of the struct.
void PrintTo(const TypedWrite& c, std::ostream* os) {
  *os << c.name;
}

class UserRegTypedWrites : public UserRegsPageAlone, public ::testing::WithParamInterface<TypedWrite> {};

// A neutral new-value field after the click means the value was accepted. The shown text follows
// decimals_ = 2, so "1,5" reads back as "1.50"; a comma and a point are both taken as the decimal
// separator.
TEST_P(UserRegTypedWrites, WriteAndReadBack) {
  const TypedWrite& c = GetParam();
  Write(5, "40", c.type, c.value);
  Deliver();
  EXPECT_TRUE(ButtonFace(page_.newValueField(5))) << c.name;
  EXPECT_EQ(sim_.userWord(40), c.low) << c.name;
  EXPECT_EQ(sim_.userWord(41), c.high) << c.name;
  page_.ShowValues(Poll());
  EXPECT_EQ(page_.actualValueField(5)->text().toStdString(), c.shown) << c.name;
  EXPECT_TRUE(LightGreen(page_.actualValueField(5))) << c.name;
  EXPECT_TRUE(dialogs_.boxes.empty()) << c.name;
  EXPECT_TRUE(status_.empty()) << c.name;
}

// Test names come from the name field, so each name must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, UserRegTypedWrites,
                         ::testing::Values(TypedWrite{"word", 0, "65535", 0xFFFF, 0, "65535"},
                                           TypedWrite{"word_zero", 0, "0", 0, 0, "0"},
                                           TypedWrite{"int", 1, "-2", 0xFFFE, 0, "-2"},
                                           TypedWrite{"int_low_bound", 1, "-32768", 0x8000, 0, "-32768"},
                                           TypedWrite{"dint", 2, "-100000", 0x7960, 0xFFFE, "-100000"},
                                           TypedWrite{"real_comma", 3, "1,5", 0x0000, 0x3FC0, "1.50"},
                                           TypedWrite{"real_point", 3, "-0.25", 0x0000, 0xBE80, "-0.25"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedWrite {
  const char* name;
  int type;
  const char* value;
};

void PrintTo(const RefusedWrite& c, std::ostream* os) {
  *os << c.name;
}

class UserRegRefusedWrites : public UserRegsPageAlone, public ::testing::WithParamInterface<RefusedWrite> {};

// A DINT write first puts 4242 at address 60 and 0 at 61, so the test can show that a refused
// write leaves both registers as they were.
TEST_P(UserRegRefusedWrites, TurnLightRedAndSendNothing) {
  const RefusedWrite& c = GetParam();
  Write(2, "60", 2, "4242");  // a known value to see it stays
  Deliver();
  ASSERT_EQ(sim_.userWord(60), 4242);
  Write(2, "60", c.type, c.value);
  EXPECT_TRUE(LightRed(page_.newValueField(2))) << c.name;
  // The field's hover text and the status line say what is wrong.
  const QString why = page_.newValueField(2)->toolTip();
  // The reason starts with the typed value in quotes. The status line gets exactly that text and
  // nothing else, and nothing is queued on the link even before Deliver.
  EXPECT_TRUE(why.startsWith(QString("'%1': ").arg(c.value))) << c.name << ": " << why.toStdString();
  EXPECT_EQ(status_, std::vector<std::string>{why.toStdString()}) << c.name;
  EXPECT_TRUE(link_.sent.empty()) << c.name;
  Deliver();
  EXPECT_EQ(sim_.userWord(60), 4242) << c.name;
  EXPECT_EQ(sim_.userWord(61), 0) << c.name;
  EXPECT_TRUE(dialogs_.boxes.empty()) << c.name;
}

// The cases go past each type's range (WORD 0..65535, INT -32768..32767, DINT signed 32-bit) and
// also cover text that is not a number of the type, including an empty field.
INSTANTIATE_TEST_SUITE_P(
    Table, UserRegRefusedWrites,
    ::testing::Values(RefusedWrite{"word_above_16_bits", 0, "70000"}, RefusedWrite{"word_negative", 0, "-1"},
                      RefusedWrite{"int_above", 1, "40000"}, RefusedWrite{"int_below", 1, "-32769"},
                      RefusedWrite{"dint_pasted_letters", 2, "12a"},
                      RefusedWrite{"dint_beyond_32_bits", 2, "2147483648"}, RefusedWrite{"dint_fraction", 2, "1,5"},
                      RefusedWrite{"real_not_a_number", 3, "x"}, RefusedWrite{"empty", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// After the confirmation, a further 200 ms lets the poll read the value back into the actual-value
// field.
TEST_F(UserRegsPageTest, WriteIsConfirmedOnTheStatusLineAndReadBackByThePoll) {
  Connected();
  Write(5, "40", 3, "1,5");
  EXPECT_TRUE(SawStatus("Rejestr użytkownika zapisany"));
  EXPECT_EQ(sim().userWord(41), 0x3FC0);
  advance(200);
  EXPECT_EQ(page().actualValueField(5)->text(), "1.50");
  EXPECT_TRUE(LightGreen(page().actualValueField(5)));
  EXPECT_TRUE(boxes().empty());
}

// The refusal shows at once, with no time advanced. Waiting 500 ms then shows that no confirmation
// follows and that register 60 stays 0.
TEST_F(UserRegsPageTest, RefusedValueSaysWhyOnTheStatusLine) {
  Connected();
  Write(2, "60", 1, "40000");
  const QString why = page().newValueField(2)->toolTip();
  EXPECT_TRUE(why.startsWith("'40000': ")) << why.toStdString();
  EXPECT_EQ(ui().Label_Status->text(), why);
  EXPECT_FALSE(SawStatus("Rejestr użytkownika zapisany", 500));
  EXPECT_EQ(sim().userWord(60), 0);
}

// A bad address opens an error box titled with the program name. The next poll marks only that row
// red, and correcting the text clears the mark at the poll after.
TEST_F(UserRegsPageTest, AddressThatIsNoNumberShowsAnErrorAndIsMarkedInThePoll) {
  Connected();
  Write(7, "abc", 0, "5");
  settle();
  EXPECT_EQ(boxes(), (std::vector<std::string>{"KTR-KONFIGURATOR: 'abc': adres rejestru nie jest liczbą całkowitą"}));
  advance(200);
  EXPECT_TRUE(LightRed(page().addressField(7)));
  EXPECT_TRUE(ButtonFace(page().addressField(6)));
  page().addressField(7)->setText("12");
  advance(200);
  EXPECT_TRUE(ButtonFace(page().addressField(7)));
}

// Changing the type with no new write shows the same register reread: 0xFFFF as INT is -1.
TEST_F(UserRegsPageTest, ValuesFollowTheRowsTypeAndFreezeOffThePage) {
  Connected();
  Write(1, "0", 0, "65535");
  advance(300);
  EXPECT_EQ(page().actualValueField(1)->text(), "65535");
  page().typeList(1)->setCurrentIndex(1);  // the same bytes read as INT
  advance(200);
  EXPECT_EQ(page().actualValueField(1)->text(), "-1");

  // With another page current, a write still reaches the controller, but the shown value is not
  // updated until the register page is current again.
  ui().PageControl1->setCurrentWidget(&workbench_->manualPage());
  advance(100);
  Write(1, "0", 1, "7");
  advance(300);
  EXPECT_EQ(sim().userWord(0), 7);
  EXPECT_EQ(page().actualValueField(1)->text(), "-1");
  ui().PageControl1->setCurrentWidget(&workbench_->userRegsPage());
  advance(200);
  EXPECT_EQ(page().actualValueField(1)->text(), "7");
}

// On disconnect, values turn to "—" and the write and retentive buttons are disabled, with the
// reason as hover text; reconnecting undoes both.
TEST_F(UserRegsPageTest, WithoutConnectionValuesGoAndButtonsSayWhy) {
  Connected();
  advance(300);
  ASSERT_NE(page().actualValueField(1)->text(), "—");
  ui().CommDisconnect->trigger();
  advance(300);
  EXPECT_EQ(page().actualValueField(1)->text(), "—");
  for (QPushButton* b : {page().writeButton(1), page().writeButton(14), page().ui().Btn_UserRegRetentSave}) {
    EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(b->toolTip(), "Brak połączenia ze sterownikiem");
  }
  ui().CommConnect->trigger();
  advance(600);
  EXPECT_TRUE(page().writeButton(1)->isEnabled());
  EXPECT_NE(page().actualValueField(1)->text(), "—");
}

// The value field keeps digits, minus, comma and point; the address field keeps digits only.
// Editing keys such as Backspace still work.
TEST_F(UserRegsPageAlone, NumberFieldsDiscardOtherKeys) {
  QLineEdit* value = page_.newValueField(3);
  value->clear();
  QTest::keyClicks(value, "-1a2,5.7 x");
  EXPECT_EQ(value->text(), "-12,5.7");
  QLineEdit* address = page_.addressField(3);
  address->clear();
  QTest::keyClicks(address, "1.2b3");
  EXPECT_EQ(address->text(), "123");
  QTest::keyClick(address, Qt::Key_Backspace);
  EXPECT_EQ(address->text(), "12");
}

// Values that arrive after the link is marked down are still shown as gone, in grey, until the
// link is marked reachable again.
TEST_F(UserRegsPageAlone, LateValuesAfterTheLinkWentDownStayShownAsGone) {
  Write(1, "0", 0, "7");
  Deliver();
  const UserRegValues late = Poll();
  page_.SetLinkReachable(false);
  page_.ShowValues(late);
  EXPECT_EQ(page_.actualValueField(1)->text(), "—");
  EXPECT_TRUE(HasBackground(page_.actualValueField(1), 211, 211, 211));
  page_.SetLinkReachable(true);
  page_.ShowValues(Poll());
  EXPECT_EQ(page_.actualValueField(1)->text(), "7");
}

// A LanguageChange event alone retranslates the no-link hover text, with no need to toggle the
// link. Once the link is reachable the hover text is cleared.
TEST_F(UserRegsPageAlone, NoLinkHoverTextFollowsALanguageSwitchAtOnce) {
  page_.SetLinkReachable(false);
  ASSERT_EQ(page_.writeButton(3)->toolTip(), "Brak połączenia ze sterownikiem");
  SetCurrentLanguage(Language::English);
  QEvent change(QEvent::LanguageChange);
  QCoreApplication::sendEvent(&page_, &change);
  for (QPushButton* b : {page_.writeButton(3), page_.ui().Btn_UserRegRetentReset}) {
    EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(b->toolTip(), "No connection to the controller");
  }
  page_.SetLinkReachable(true);
  EXPECT_TRUE(page_.writeButton(3)->isEnabled());
  EXPECT_EQ(page_.writeButton(3)->toolTip(), "");
}

// Each 1100 ms wait puts the next save past the controller's one-second spacing. The sequence
// checks a save, a refused quick save, a save of unchanged data, a read that restores 7 over 9,
// and a reset that zeroes both copies.
TEST_F(UserRegsPageTest, RetentiveSaveReadAndReset) {
  Connected();
  Write(4, "600", 0, "7");
  ASSERT_TRUE(SawStatus("Rejestr użytkownika zapisany"));
  advance(1100);

  QTest::mouseClick(page().ui().Btn_UserRegRetentSave, Qt::LeftButton);
  EXPECT_TRUE(SawStatus("Rejestry użytkownika (0..500) zapisane do pamięci nieulotnej."));
  EXPECT_EQ(sim().retentiveWord(600), 7);
  // A second save within a second is refused by the controller.
  QTest::mouseClick(page().ui().Btn_UserRegRetentSave, Qt::LeftButton);
  EXPECT_TRUE(SawStatus("Błąd. Zapis nie może odbywac się częściej niż co 1 sek."));
  advance(1100);
  QTest::mouseClick(page().ui().Btn_UserRegRetentSave, Qt::LeftButton);
  EXPECT_TRUE(SawStatus("Rejestry użytkownika (0..500) są takie same jak w pamięci nieulotnej."));

  Write(4, "600", 0, "9");
  advance(300);
  EXPECT_EQ(page().actualValueField(4)->text(), "9");
  QTest::mouseClick(page().ui().Btn_UserRegRetentRead, Qt::LeftButton);
  EXPECT_TRUE(SawStatus("Rejestry użytkownika (0..500) odczytane z pamięci nieulotnej."));
  advance(200);
  EXPECT_EQ(sim().userWord(600), 7);
  EXPECT_EQ(page().actualValueField(4)->text(), "7");

  QTest::mouseClick(page().ui().Btn_UserRegRetentReset, Qt::LeftButton);
  EXPECT_TRUE(SawStatus("Rejestry użytkownika (0..500)  zresetowane do wartości 0."));
  advance(200);
  EXPECT_EQ(sim().userWord(600), 0);
  EXPECT_EQ(sim().retentiveWord(600), 0);
  EXPECT_EQ(page().actualValueField(4)->text(), "0");
}

// With codes 1, 2 and 3 from config.ini, the simulator neither saves nor resets: the retentive
// word stays 0 and the live register keeps 7.
TEST_F(UserRegsPageTest, RetentiveCodesComeFromConfigIni) {
  // Codes the simulated firmware does not know: it leaves its memory alone.
  writeConfig("[Communication]\nSimulator=1\n[Retentive]\nReadCode=1\nSaveCode=2\nResetCode=3\n");
  Connected();
  Write(4, "600", 0, "7");
  advance(1100);
  QTest::mouseClick(page().ui().Btn_UserRegRetentSave, Qt::LeftButton);
  advance(500);
  EXPECT_EQ(sim().retentiveWord(600), 0);
  QTest::mouseClick(page().ui().Btn_UserRegRetentReset, Qt::LeftButton);
  advance(500);
  EXPECT_EQ(sim().userWord(600), 7);
}

// The same stored REAL is shown rounded to the current decimals: 3.14159 becomes 3.1416 at 4 and
// 3.1 at 1, with no new write in between.
TEST_F(UserRegsPageAlone, RealValuesUseTheDisplayDecimals) {
  decimals_ = 4;
  Write(9, "100", 3, "3.14159");
  Deliver();
  page_.ShowValues(Poll());
  EXPECT_EQ(page_.actualValueField(9)->text(), "3.1416");
  decimals_ = 1;
  page_.ShowValues(Poll());
  EXPECT_EQ(page_.actualValueField(9)->text(), "3.1");
}

// DecimalPoint in the [Settings] section sets the decimals the page uses for REAL values.
TEST_F(UserRegsPageTest, RealValuesUseTheDecimalsOfConfigIni) {
  writeConfig("[Communication]\nSimulator=1\n[Settings]\nDecimalPoint=4\n");
  Connected();
  Write(9, "100", 3, "3.14159");
  advance(300);
  EXPECT_EQ(page().actualValueField(9)->text(), "3.1416");
}

}  // namespace
}  // namespace ktr::testing
