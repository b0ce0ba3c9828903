// Message boxes that replies and configuration exchanges bring, shown as the
// user meets them: the real box, held open for three seconds while the link
// goes on. The status poll keeps being answered, the caption stays connected,
// and nothing is read again behind the user's back when the box is closed.

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/ui/tf_main.h"
#include "link/connection_manager.h"
#include "app/ui/link_stack.h"
#include "link/ui/tform_com.h"
#include "params/ui/config_page_widget.h"
#include "params/ui/config_pages.h"
#include "protocol/message_code.h"
#include "sim/sim_serial_port.h"
#include "ui_config_page_widget.h"
#include "ui_tf_main.h"
#include "workbench/ui/program_test_panel.h"
#include "workbench/ui/tf_rer_evir.h"
#include "box_holder.h"
#include "workbench_fixture.h"
#include "support/scripted_dialogs.h"

namespace ktr::testing {
namespace {

const std::vector<std::string> kProgram = {"SET A = 0", "WHILE A < 100000", "SET A = A + 1", "DELAY 0.02",
                                           "ENDWHILE",  "END"};

class ReplyBoxTest : public WorkbenchTest {
 protected:
  Workbench& Connect(const std::string& config) {
    realBoxes_ = true;
    writeConfig(config);
    Workbench& w = start();
    w.Show();
    w.main().ui().CommConnect->trigger();
    return w;
  }
  Workbench& Connected() {
    Workbench& w = Connect("[Communication]\nSimulator=1\n");
    advance(800);
    EXPECT_TRUE(main().ConnectionStatus->text().startsWith("Połączono z KTR320"));
    return w;
  }
  Ui::ConfigPageWidget& tabs() { return workbench_->configPages().widget().ui(); }
  Ui::TFMain& main() { return workbench_->main().ui(); }
  std::uint64_t framesReceived() { return workbench_->link().Manager().Health().framesReceived; }

  // Runs `trigger`, waits for the box it brings and holds it open for three
  // seconds. Meanwhile every poll must be answered and the caption stay
  // connected; after it, no configuration read may have happened behind the
  // user's back and an edit made while the box was up must still stand.
  void ExpectLinkRunsBehindTheBox(VirtualController& sim, const std::function<void()>& trigger,
                                  const std::string& text) {
    std::uint64_t framesAtShow = 0, framesAfterHold = 0;
    std::size_t readsAtShow = 0;
    bool captionHeld = true;
    BoxHolder holder([&] {
      // What the box's own exchange still does (a read after a factory
      // restore) ends first.
      advance(300);
      framesAtShow = framesReceived();
      readsAtShow = sim.timesExecuted(Code(MessageCode::ReadAxisParams));
      tabs().Edit_Vmax->setText("1234");  // not sent
      for (int t = 0; t < 3000; t += 10) {
        advance(10);
        if (!main().ConnectionStatus->text().startsWith("Połączono z")) captionHeld = false;
      }
      framesAfterHold = framesReceived();
    });

    trigger();
    for (int t = 0; t < 2000 && !holder.held; t += 10) advance(10);
    ASSERT_TRUE(holder.held) << "no box";
    advance(500);

    ASSERT_FALSE(holder.texts.empty());
    EXPECT_EQ(holder.texts.front().toStdString(), text);
    EXPECT_FALSE(holder.blocking) << "the box held up its caller";
    // A poll every 50 ms, each answered while the box was up.
    EXPECT_GE(framesAfterHold - framesAtShow, 40u);
    EXPECT_TRUE(captionHeld) << "the link fell silent behind the box";
    EXPECT_EQ(workbench_->link().State(), LinkState::Connected);
    EXPECT_EQ(sim.timesExecuted(Code(MessageCode::ReadAxisParams)), readsAtShow);
    EXPECT_EQ(tabs().Edit_Vmax->text(), "1234") << "an unsent edit was overwritten";
  }

  ScriptedDialogs editorDialogs_;
};

struct BoxCase {
  const char* name;
  std::function<void(ReplyBoxTest&)> trigger;
  const char* text;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class ReplyBoxes : public ReplyBoxTest, public ::testing::WithParamInterface<BoxCase> {
 public:
  using ReplyBoxTest::editorDialogs_;
  using ReplyBoxTest::main;
  using ReplyBoxTest::tabs;
  Workbench& workbench() { return *workbench_; }
};

TEST_P(ReplyBoxes, LinkRunsOnWhileTheBoxIsOpen) {
  const BoxCase& c = GetParam();
  Connected();
  ExpectLinkRunsBehindTheBox(workbench_->link().Simulator().controller(), [&] { c.trigger(*this); }, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    FromRepliesAndChains, ReplyBoxes,
    ::testing::Values(
        BoxCase{"drive write",
                [](ReplyBoxTest& t) {
                  QTest::mouseClick(static_cast<ReplyBoxes&>(t).tabs().Btn_SaveAxisParamToDev, Qt::LeftButton);
                },
                "Ustawienia zapisane w sterowniku."},
        BoxCase{"io write",
                [](ReplyBoxTest& t) {
                  QTest::mouseClick(static_cast<ReplyBoxes&>(t).tabs().Btn_SaveIOParam, Qt::LeftButton);
                },
                "Ustawienia zapisane w sterowniku."},
        BoxCase{"start mode write",
                [](ReplyBoxTest& t) {
                  auto& p = static_cast<ReplyBoxes&>(t);
                  p.main().PageControl1->setCurrentWidget(p.main().Page_Program);
                  QTest::mouseClick(p.main().Btn_SaveProgSettings, Qt::LeftButton);
                },
                "Zapisano ustawienia uruchamiania programu."},
        BoxCase{"read on the configuration page",
                [](ReplyBoxTest& t) {
                  auto& p = static_cast<ReplyBoxes&>(t);
                  p.main().PageControl1->setCurrentWidget(p.tabs().PageControl_Config->parentWidget());
                  QTest::mouseClick(p.tabs().Btn_ReadParamFromDevice, Qt::LeftButton);
                },
                "Ustawienia odczytane ze sterownika."},
        BoxCase{"factory restore",
                [](ReplyBoxTest& t) { static_cast<ReplyBoxes&>(t).tabs().RestoreDefaultSettings->trigger(); },
                "Przywrócono ustawienia fabryczne."},
        BoxCase{"start of a program the controller does not hold",
                [](ReplyBoxTest& t) {
                  auto& p = static_cast<ReplyBoxes&>(t);
                  TFRerEvir& editor = p.workbench().rerEvir();
                  editor.SetDialogs(&p.editorDialogs_);
                  p.workbench().ShowProgramEditor();
                  editor.document().SetAllLines(kProgram);
                  editor.RunControls().start->click();
                },
                "Program w pamięci sterownika różni się od aktualnego."}),
    [](const ::testing::TestParamInfo<BoxCase>& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// The identification of a controller with older firmware brings its box in
// the middle of connecting.
TEST_F(ReplyBoxTest, OldFirmwareBoxLeavesTheConnectionToComplete) {
  SimSerialPortOptions options;
  options.ports = {"/dev/ttyS9"};
  options.controller.firmware = 3.10f;
  SimSerialPort oldController(clock_, clock_, options);
  serial_ = &oldController;
  ExpectLinkRunsBehindTheBox(
      oldController.controller(),
      [&] { Connect("[Communication]\nSerialEnable=1\nSerialComPath=/dev/ttyS9\n"); },
      "Urządzenie posiada starszę wersję oprogramowania (firmware).\nZaleca się zaktualizowanie oprogramowania "
      "urządzenia.");
  workbench_.reset();
}

}  // namespace
}  // namespace ktr::testing
