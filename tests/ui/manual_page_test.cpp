// The manual-control page against the built-in virtual controller, driven
// as a user drives it: commands move the simulated axis, the live fields and
// the status line follow, the page locks while a program runs, the jog
// buttons move the axis while held, and the motion chart records it all.
// The page alone against the in-process controller: its field checks, rows,
// labels and chart export.

#include "protocol/ui/manual_page.h"

#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <string>

#include "app/ui/link_stack.h"
#include "app/ui/tf_main.h"
#include "link/connection_manager.h"
#include "link/ui/tform_com.h"
#include "param_names.h"
#include "params/ui/user_regs_page.h"
#include "protocol/request.h"
#include "protocol/requests_program.h"
#include "protocol/ui/lamp.h"
#include "protocol/ui/motion_chart.h"
#include "protocol/ui/motion_pictures.h"
#include "sim/sim_serial_port.h"
#include "sim/virtual_controller.h"
#include "support/recording_link.h"
#include "support/scripted_dialogs.h"
#include "ui_manual_page.h"
#include "ui_tf_main.h"
#include "util/fake_clock.h"
#include "util/language.h"
#include "util/link_checksum.h"
#include "workbench_fixture.h"

namespace ktr::testing {
namespace {

// Matches the exact rgb text the page writes into a style sheet; a colour set any other way, or
// written with other spacing, is not seen.
bool HasBackground(QWidget* w, int r, int g, int b) {
  return w->styleSheet().contains(QString("background-color: rgb(%1, %2, %3)").arg(r).arg(g).arg(b));
}

// Adds helpers that reach the main form, the manual page and the simulated axis through the
// running workbench; workbench_ must have been started by Connected before any of them is used.
class ManualPageTest : public WorkbenchTest {
 public:
  // The command table's steps drive the page through these.
  using WorkbenchTest::advance;

  // Connected to the simulator, on the manual page, with ramps quick enough
  // that every move of a test ends within a few seconds.
  Workbench& Connected() {
    Workbench& w = start();
    w.Show();
    w.main().ui().CommConnect->trigger();
    advance(600);
    // The link reports the simulator as a KTR320 once connected.
    EXPECT_TRUE(form().ConnectionStatus->text().startsWith("Połączono z KTR320"));
    // Velocity 1000, acceleration and deceleration 5000: a move to 200 takes 200 / 5000 = 0.04 s
    // of ramp.
    SetRamps("1000", "5000", "5000");
    return w;
  }
  Ui::TFMain& form() { return workbench_->main().ui(); }
  Ui::ManualPage& ui() { return workbench_->manualPage().ui(); }
  const SimAxis& axis() { return sim().axis(); }
  VirtualController& sim() { return workbench_->link().Simulator().controller(); }
  void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

  void SetRamps(const char* v, const char* a, const char* d) {
    ui().Edit_currVdest->setText(v);
    ui().Edit_currAcc->setText(a);
    ui().Edit_currDec->setText(d);
    Click(ui().Btn_SetRampParam);
    // 200 ms lets the ramp command reach the simulator before the caller's first command.
    advance(200);
  }
  // "Zadaj" of a row with a list entry and a value.
  void Command(int row, int entry, const QString& value) {
    (row == 1 ? ui().Cb_SetCmdType1 : ui().Cb_SetCmdType2)->setCurrentIndex(entry);
    (row == 1 ? ui().Edit_SetValue1 : ui().Edit_SetValue2)->setText(value);
    Click(row == 1 ? ui().Btn_SetValue1 : ui().Btn_SetValue2);
  }
  // Advances until the status line shows text, at most ms; the line clears
  // itself on a 3 s beat, so a text is caught as it comes.
  bool SawStatus(const QString& text, int ms = 400) {
    for (int t = 0; t < ms; t += 10) {
      if (form().Label_Status->text() == text) return true;
      advance(10);
    }
    // Checked once more after the last step, so a text that arrives in the final 10 ms still
    // counts.
    return form().Label_Status->text() == text;
  }
  double Shown(QLineEdit* e) { return e->text().toDouble(); }
};

// One manual command sequence and what the axis and the page show after it.
struct CommandCase {
  const char* name;
  // Runs against the connected fixture; the public advance lets it wait between commands.
  std::function<void(ManualPageTest&)> act;
  const char* status;      // the last reply's status text
  int settleMs;            // time for the axis to get there
  const char* driveState;  // Disp_M1status
  double velocity;         // user units per second, sim and Disp_M1speed
  double position;         // user units, sim and Disp_M1pos; NAN: wherever it stopped
};

// Makes gtest print a parameter by its case name instead of its bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

// Runs the same check once for each CommandCase in the table below.
class ManualCommands : public ManualPageTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(ManualCommands, MoveTheSimulatedAxis) {
  const CommandCase& c = GetParam();
  Connected();
  c.act(*this);
  EXPECT_TRUE(SawStatus(QString::fromUtf8(c.status))) << c.name << ": " << form().Label_Status->text().toStdString();
  advance(c.settleMs);
  EXPECT_NEAR(axis().velocityUnits(), c.velocity, 0.01) << c.name;
  // A NAN position skips the position check for moves that end wherever the ramp leaves them.
  if (!std::isnan(c.position)) {
    EXPECT_NEAR(axis().position(), c.position, 0.5) << c.name;
  }
  advance(100);  // one more poll and display tick
  EXPECT_EQ(ui().Disp_M1status->text().toStdString(), c.driveState) << c.name;
  EXPECT_NEAR(Shown(ui().Disp_M1speed), c.velocity, 0.01) << c.name;
  // The display is one poll behind a moving axis.
  EXPECT_NEAR(Shown(ui().Disp_M1pos), axis().position(), std::abs(c.velocity) * 0.2 + 0.5) << c.name;
  EXPECT_TRUE(boxes().empty()) << c.name;
}

// The list entries the table uses are 0 absolute velocity, 1 relative velocity, 2 absolute
// position, 3 relative position and 4 homing, as each case's expected status shows.
INSTANTIATE_TEST_SUITE_P(
    Table, ManualCommands,
    ::testing::Values(CommandCase{"absolute velocity", [](ManualPageTest& t) { t.Command(2, 0, "200"); },
                                  "Prędkość absolutna zadana", 1000, " Tryb predkosci", 200, NAN},
                      CommandCase{"relative velocity",
                                  [](ManualPageTest& t) {
                                    t.Command(2, 0, "100");
                                    t.advance(500);
                                    // Relative -300 added to the running 100 gives the expected
                                    // -200.
                                    t.Command(2, 1, "-300");
                                  },
                                  "Prędkość względna zadana", 1000, " Tryb predkosci", -200, NAN},
                      CommandCase{"absolute position", [](ManualPageTest& t) { t.Command(2, 2, "300"); },
                                  "Pozycja absolutna zadana", 2000, " Pozycja osiągnięta ", 0, 300},
                      CommandCase{"relative position",
                                  [](ManualPageTest& t) {
                                    t.Command(2, 2, "300");
                                    t.advance(2000);
                                    // The value is written with a decimal comma; 300 - 100.5 =
                                    // 199.5.
                                    t.Command(1, 3, "-100,5");
                                  },
                                  "Pozycja względna zadana", 2000, " Pozycja osiągnięta ", 0, 199.5},
                      CommandCase{"homing towards the left sensor",
                                  [](ManualPageTest& t) {
                                    t.Command(2, 2, "300");
                                    t.advance(2000);
                                    t.Command(1, 4, "-2000");
                                  },
                                  "Bazowanie zadane", 4000, " Pozycja osiągnięta ", 0, 0},
                      CommandCase{"stop",
                                  [](ManualPageTest& t) {
                                    t.Command(2, 0, "200");
                                    t.advance(1000);
                                    t.Click(t.ui().Btn_MSTOP);
                                  },
                                  "Napęd zatrzymany", 1000, " Włączony", 0, NAN},
                      CommandCase{"position reset",
                                  [](ManualPageTest& t) {
                                    t.Command(2, 2, "300");
                                    t.advance(2000);
                                    t.Click(t.ui().Btn_PosReset);
                                  },
                                  "Pozycja zresetowana", 200, " Pozycja osiągnięta ", 0, 0},
                      CommandCase{"motor off ignores commands",
                                  [](ManualPageTest& t) {
                                    t.Click(t.ui().Btn_EnableOFF);
                                    t.advance(200);
                                    // With the motor off the command is still acknowledged, but
                                    // the axis stays at velocity 0 and position 0.
                                    t.Command(2, 0, "200");
                                  },
                                  "Prędkość absolutna zadana", 1000, " Wyłączony", 0, 0},
                      CommandCase{"motor on again moves",
                                  [](ManualPageTest& t) {
                                    t.Click(t.ui().Btn_EnableOFF);
                                    t.advance(200);
                                    t.Click(t.ui().Btn_EnableON);
                                    t.advance(200);
                                    t.Command(2, 0, "200");
                                  },
                                  "Prędkość absolutna zadana", 1000, " Tryb predkosci", 200, NAN}),
    [](const ::testing::TestParamInfo<CommandCase>& info) {
      std::string name;
      for (char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST_F(ManualPageTest, VelocityMovesThePositionAndStopBringsItToRest) {
  Connected();
  Command(2, 0, "200");
  advance(1500);
  const double moving = axis().position();
  // After 1.5 s at 200 units/s the axis is past 100 even allowing for the ramp.
  EXPECT_GT(moving, 100.0);
  Click(ui().Btn_MSTOP);
  advance(1000);
  const double stopped = axis().position();
  EXPECT_GT(stopped, moving);  // the deceleration ramp still travels
  advance(1000);
  // One more second leaves the position exactly unchanged, so the axis is at rest, not creeping.
  EXPECT_DOUBLE_EQ(axis().position(), stopped);
  EXPECT_EQ(ui().Disp_M1speed->text(), "0.00");
}

TEST_F(ManualPageTest, MotorButtonsSwitchTheEnOutputLamp) {
  Connected();
  // Green (165,255,0) marks the EN output on after connecting; after Btn_EnableOFF the lamp turns
  // red and the drive status field grey (211,211,211).
  EXPECT_EQ(ui().OUT_EN->color(), QColor(165, 255, 0));
  Click(ui().Btn_EnableOFF);
  EXPECT_TRUE(SawStatus("Wyjście EN zdezaktywowane"));
  advance(100);
  EXPECT_FALSE(axis().enabled());
  EXPECT_EQ(ui().OUT_EN->color(), QColor(255, 0, 0));
  EXPECT_TRUE(HasBackground(ui().Disp_M1status, 211, 211, 211));
  Click(ui().Btn_EnableON);
  EXPECT_TRUE(SawStatus("Wyjście EN aktywowane"));
  advance(100);
  EXPECT_EQ(ui().OUT_EN->color(), QColor(165, 255, 0));
}

TEST_F(ManualPageTest, ValueThatIsNoNumberWarnsAndSendsNothing) {
  Connected();
  // "12a" is no number: a box warns, the field turns red (253,124,102) and keeps its text for the
  // user to correct, and nothing is sent, so the axis is still at rest 1 s later.
  Command(2, 0, "12a");
  settle();
  EXPECT_EQ(boxes(), (std::vector<std::string>{
                         "Błąd parametru: Zbyt duża/mała wartosc parametru lub użyto niewłasciwego znaku przecinka"}));
  EXPECT_TRUE(HasBackground(ui().Edit_SetValue2, 253, 124, 102));
  EXPECT_EQ(ui().Edit_SetValue2->text(), "12a");
  advance(1000);
  EXPECT_EQ(axis().velocityUnits(), 0.0);

  // Out of range: clamped, orange, rewritten, and sent.
  Command(2, 0, "150000");
  EXPECT_TRUE(HasBackground(ui().Edit_SetValue2, 255, 165, 0));
  // 150000 is clamped to 99999 and rewritten with three decimals, and the clamped value is sent,
  // so the status names the limited axis 1.
  EXPECT_EQ(ui().Edit_SetValue2->text(), "99999.000");
  EXPECT_TRUE(SawStatus("UWAGA: Ograniczono prędkość do maksymalnej w osiach: 1"));
  advance(100);
  // The speed display turns red too once the next poll brings the new value.
  EXPECT_TRUE(HasBackground(ui().Disp_M1speed, 253, 124, 102));
}

TEST_F(ManualPageTest, ButtonsLockWhileAProgramRunsAndUnlockWhenItPauses) {
  Connected();
  // A one-instruction program, loaded and started on the controller's side:
  // "WAIT IN9 = 1", which keeps it running.
  const InstructionBytes record{0x07, 0x02, 0x09, 0x00, 0x00, 0x00, 0x3D, 0xFE, 0x00, 0x00, 0x80, 0x3F};
  const std::uint16_t sum = LinkChecksum(record.data(), record.size());
  // The program is loaded and started by handing requests straight to the simulator, not through
  // the page, so the page learns of it only from its own polling.
  for (const Request& r : {BuildProgramUploadHeader(1, sum), BuildProgramUploadData(0, record), BuildProgramRun()})
    sim().handle(r.bytes.data(), r.length);
  ASSERT_EQ(sim().programState(), 1);
  advance(200);

  QPushButton* locked[] = {ui().Btn_MSTOP,     ui().Btn_EnableON,  ui().Btn_EnableOFF,   ui().Btn_PosReset,
                           ui().Btn_SetValue1, ui().Btn_SetValue2, ui().Btn_SetRampParam};
  for (QPushButton* b : locked) EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_TRUE(ui().Label_ManualControlBlocked->isVisible());
  // The encoder reset is not among the locked buttons.
  EXPECT_TRUE(ui().Btn_EncReset->isEnabled());
  // A click on a locked button does nothing.
  Click(ui().Btn_EnableOFF);
  advance(300);
  EXPECT_TRUE(axis().enabled());

  const Request pause = BuildProgramPause(false);
  // The pause also goes straight to the simulator; the next polls must unlock the page.
  sim().handle(pause.bytes.data(), pause.length);
  advance(200);
  for (QPushButton* b : locked) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_FALSE(ui().Label_ManualControlBlocked->isVisible());
}

TEST_F(ManualPageTest, JogMovesTheAxisOnlyWhileTheButtonIsHeld) {
  Connected();
  ui().ScrollBar_JogSpeed->setValue(30);
  EXPECT_EQ(ui().Label_JogSpeed->text(), "Prędkość: 30 [%]");
  struct Jog {
    QPushButton* button;
    double velocity;  // 30 % of the 1000 set with the ramps
  };
  for (const Jog& jog : {Jog{ui().Btn_JOG_Plus, 300}, Jog{ui().Btn_JOG_Minus, -300}}) {
    QTest::mousePress(jog.button, Qt::LeftButton);
    // JogSpeed holds the signed percent while a button is held: +30 for plus, -30 for minus.
    EXPECT_EQ(workbench_->JogSpeed(), jog.velocity > 0 ? 30 : -30);
    advance(1000);
    EXPECT_NEAR(axis().velocityUnits(), jog.velocity, 0.01);
    // Moving the scroll bar during a jog keeps the speed it started with.
    ui().ScrollBar_JogSpeed->setValue(80);
    advance(300);
    EXPECT_NEAR(axis().velocityUnits(), jog.velocity, 0.01);
    QTest::mouseRelease(jog.button, Qt::LeftButton);
    // Release sets it back to 0 at once; the deceleration ramp stops the axis within the next
    // second.
    EXPECT_EQ(workbench_->JogSpeed(), 0);
    advance(1000);
    EXPECT_EQ(axis().velocityUnits(), 0.0);
    // Reset to 30 so the minus jog starts from the same speed as the plus one.
    ui().ScrollBar_JogSpeed->setValue(30);
  }
}

TEST_F(ManualPageTest, LeavingThePageEndsAJog) {
  Connected();
  QTest::mousePress(ui().Btn_JOG_Plus, Qt::LeftButton);
  advance(300);
  EXPECT_NE(workbench_->JogSpeed(), 0);
  // Switching the tab away from the manual page ends the jog at once, with no release.
  form().PageControl1->setCurrentWidget(&workbench_->userRegsPage());
  EXPECT_EQ(workbench_->JogSpeed(), 0);
  advance(1000);
  EXPECT_EQ(axis().velocityUnits(), 0.0);
}

TEST_F(ManualPageTest, SimulationButtonsSetTheMasksAndTheLampsFollow) {
  Connected();
  struct Step {
    QPushButton* button;
    std::uint32_t inputs, outputs;
    const char* status;
  };
  // Each button toggles one bit: IN3 sets 0x08, IN5 adds 0x20 for 0x28, OUT1 sets output bit 0x02,
  // and IN3 again clears 0x08, leaving 0x20.
  const Step steps[] = {
      {ui().Btn_IN3, 0x08, 0, "Symulacja wejscia"},
      {ui().Btn_IN5, 0x28, 0, "Symulacja wejscia"},
      {ui().Btn_OUT1, 0x28, 0x02, "Symulacja wyjścia"},
      {ui().Btn_IN3, 0x20, 0x02, "Symulacja wejscia"},
  };
  for (const Step& s : steps) {
    Click(s.button);
    EXPECT_TRUE(SawStatus(s.status)) << s.button->objectName().toStdString();
    EXPECT_EQ(sim().inputSimMask(), s.inputs);
    EXPECT_EQ(sim().outputSimMask(), s.outputs);
  }
  advance(100);
  // After the next poll lamp IN4 is red with 0x08 cleared, IN6 green for 0x20, OUT2 green for
  // output 0x02 and OUT1 red.
  EXPECT_EQ(ui().IN4->color(), QColor(255, 0, 0));
  EXPECT_EQ(ui().IN6->color(), QColor(165, 255, 0));
  EXPECT_EQ(ui().OUT2->color(), QColor(165, 255, 0));
  EXPECT_EQ(ui().OUT1->color(), QColor(255, 0, 0));
}

TEST_F(ManualPageTest, ChartRecordsTheMotionPausesAndExportsIt) {
  Connected();
  MotionChart& chart = workbench_->manualPage().chart();
  MotionTrace& trace = workbench_->manualPage().trace();
  ASSERT_TRUE(chart.isVisible());
  Command(2, 0, "200");
  advance(2000);
  const std::vector<MotionSample> shown = trace.Visible();
  ASSERT_GT(shown.size(), 30u);  // a status reply every 50 ms or so
  EXPECT_NEAR(shown.back().velocity, 200.0, 0.01);
  EXPECT_NEAR(shown.back().position, axis().position(), 15.0);
  // drawnPoints counts points on the chart, more than the samples shown.
  EXPECT_GT(chart.drawnPoints(), 90);

  auto* pause = chart.findChild<QPushButton*>("Btn_ChartPause");
  ASSERT_NE(pause, nullptr);
  Click(pause);
  EXPECT_TRUE(trace.paused());
  EXPECT_EQ(pause->text(), "Wznów");
  // Kept to compare against after a second of motion while paused.
  const std::vector<MotionSample> frozen = trace.Visible();
  // The paused picture is drawn once: the moving axis does not redraw it.
  int redraws = 0;
  // Counts point replacements on every series of the chart view; any redraw while paused would
  // raise the count.
  for (QAbstractSeries* line : chart.findChild<QChartView*>("ChartView_Motion")->chart()->series())
    QObject::connect(static_cast<QXYSeries*>(line), &QXYSeries::pointsReplaced, [&redraws] { ++redraws; });
  advance(1000);
  EXPECT_EQ(trace.Visible(), frozen);
  EXPECT_EQ(redraws, 0);

  const QString path = QDir(dir_.path()).filePath("ruch.csv");
  // The chooser gets the suggested name and returns the path to write, so no dialog opens.
  chart.SetFileChooser([&](const QString& suggested) {
    EXPECT_TRUE(suggested.endsWith("ruch.csv"));
    return path;
  });
  Click(chart.findChild<QPushButton*>("Btn_ChartExport"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  // One header line plus one line per frozen sample: the export writes what the paused view shows.
  ASSERT_EQ(lines.size(), qsizetype(frozen.size()) + 1);
  EXPECT_EQ(lines[0], "time [s],velocity [imp/s],position [imp],encoder position [imp]");
  EXPECT_TRUE(lines.last().contains(",200,")) << lines.last().toStdString();
  EXPECT_TRUE(boxes().empty());

  Click(pause);
  EXPECT_FALSE(trace.paused());
  EXPECT_EQ(pause->text(), "Pauza");
  // Resuming shows samples newer than the frozen ones at once.
  EXPECT_GT(trace.Visible().back().timeUs, frozen.back().timeUs);
  advance(200);
  EXPECT_GT(redraws, 0);

  // The window choice narrows what is shown.
  auto* window = chart.findChild<QComboBox*>("Cb_ChartWindow");
  ASSERT_NE(window, nullptr);
  // The window starts at 10 s; entry 0 narrows it to 5 s.
  EXPECT_EQ(window->currentText(), "10 s");
  window->setCurrentIndex(0);
  EXPECT_EQ(trace.windowSeconds(), 5);
}

TEST_F(ManualPageTest, WithoutConnectionValuesAreStaleAndCommandsSayWhyTheyAreOff) {
  Connected();
  Command(2, 0, "200");
  advance(1000);
  // Kept to check that reconnecting gives the button its own tooltip back.
  const QString ownTip = ui().Btn_EnableON->toolTip();
  ASSERT_TRUE(ui().Btn_MSTOP->isEnabled());
  ASSERT_FALSE(workbench_->manualPage().chart().stale());

  form().CommDisconnect->trigger();
  advance(300);
  // Each live field shows a dash once the link is down instead of the last value read.
  for (QLineEdit* e : {ui().Disp_M1status, ui().Disp_M1speed, ui().Disp_M1pos, ui().Disp_Xenc1, ui().Disp_Enc1Val})
    EXPECT_EQ(e->text(), "—") << e->objectName().toStdString();
  EXPECT_TRUE(HasBackground(ui().Disp_M1status, 211, 211, 211));
  EXPECT_EQ(ui().OUT_EN->color(), QColor(211, 211, 211));  // was lit
  EXPECT_EQ(ui().IN1->color(), QColor(211, 211, 211));
  EXPECT_TRUE(workbench_->manualPage().chart().stale());
  for (QPushButton* b : {ui().Btn_MSTOP, ui().Btn_EnableON, ui().Btn_SetValue2, ui().Btn_JOG_Plus, ui().Btn_IN3}) {
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(b->toolTip(), "Brak połączenia ze sterownikiem") << b->objectName().toStdString();
  }
  // A click on a disabled button sends nothing.
  const std::uint64_t sent = workbench_->link().Manager().Health().framesSent;
  Click(ui().Btn_MSTOP);
  EXPECT_EQ(workbench_->link().Manager().Health().framesSent, sent);

  form().CommConnect->trigger();
  advance(600);
  EXPECT_TRUE(ui().Btn_MSTOP->isEnabled());
  // Reconnecting restores the tooltip saved above and relights the EN lamp.
  EXPECT_EQ(ui().Btn_EnableON->toolTip(), ownTip);
  EXPECT_NE(ui().Disp_M1speed->text(), "—");
  EXPECT_EQ(ui().OUT_EN->color(), QColor(165, 255, 0));
  EXPECT_FALSE(workbench_->manualPage().chart().stale());
}

TEST_F(ManualPageTest, FoldedChartGivesUpItsSpaceAndStopsDrawing) {
  Connected();
  MotionChart& chart = workbench_->manualPage().chart();
  auto* toggle = chart.findChild<QToolButton*>("Btn_ChartToggle");
  ASSERT_NE(toggle, nullptr);
  QTest::mouseClick(toggle, Qt::LeftButton);
  EXPECT_FALSE(chart.expanded());
  // Folding hides the chart view itself, not only its contents.
  EXPECT_FALSE(chart.findChild<QWidget*>("ChartView_Motion")->isVisible());
  const int drawn = chart.drawnPoints();
  Command(2, 0, "200");
  advance(1000);
  // No points are drawn while folded, though the axis is moving.
  EXPECT_EQ(chart.drawnPoints(), drawn);
  QTest::mouseClick(toggle, Qt::LeftButton);
  EXPECT_TRUE(chart.expanded());
  // Unfolding draws the samples gathered meanwhile.
  EXPECT_GT(chart.drawnPoints(), drawn);
}

TEST_F(ManualPageTest, EnglishTextsOfThePage) {
  Connected();
  workbench_->SelectLanguage(1);
  advance(100);
  // The label keeps the default 50 % in English.
  EXPECT_EQ(ui().Label_JogSpeed->text(), "Speed: 50 [%]");
  EXPECT_EQ(ui().Label_SetValueUnit1->text(), "Velocity [imp/s]");
  ui().Cb_SetCmdType2->setCurrentIndex(2);
  // Entry 2 relabels row 2 as a position.
  EXPECT_EQ(ui().Label_SetValueUnit2->text(), "Position [j]");
  MotionChart& chart = workbench_->manualPage().chart();
  EXPECT_EQ(chart.findChild<QToolButton*>("Btn_ChartToggle")->text(), "Motion chart");
  EXPECT_EQ(chart.findChild<QPushButton*>("Btn_ChartPause")->text(), "Pause");
  Command(2, 0, "10");
  EXPECT_TRUE(SawStatus("Absolute velocity set"));
  workbench_->SelectLanguage(0);
  // Back to Polish so later tests see the Polish texts.
  advance(20);
  EXPECT_EQ(ui().Label_JogSpeed->text(), "Prędkość: 50 [%]");
}

// The page by itself: what it sends goes to the in-process controller as the
// link would carry it; boxes are recorded.
class ManualPageAlone : public ::testing::Test {
 protected:
  // The page sends through link_, which only records frames, and shows boxes through dialogs_; the
  // unit source reads unit_ at each call, so a test can set it after construction.
  ManualPageAlone() : sim_(clock_, clock_), page_(link_, dialogs_) {
    page_.SetUnitSource([this] { return unit_; });
    page_.show();
  }
  // Restores Polish, since some tests switch the language.
  ~ManualPageAlone() override { SetCurrentLanguage(Language::Polish); }
  Ui::ManualPage& ui() { return page_.ui(); }
  void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  // Hands everything the page sent to the controller.
  void Deliver() {
    // Passes every recorded frame to the simulator and empties the record, so each call delivers
    // only frames not yet delivered.
    for (const auto& sent : link_.sent) sim_.handle(sent.bytes.data(), sent.bytes.size());
    link_.sent.clear();
  }

  QTemporaryDir dir_;
  FakeClock clock_;
  VirtualController sim_;
  ktr::test::RecordingLink link_;
  std::string unit_;
  ScriptedDialogs dialogs_;
  // Members are built in declaration order, so clock_, link_ and dialogs_ exist before sim_ and
  // page_, which are built from them.
  ManualPage page_;
};

TEST_F(ManualPageAlone, MotionParametersThatAreNoNumberSendNothing) {
  ui().Edit_currAcc->setText("x");
  ui().Edit_currVdest->setText("50");
  Click(ui().Btn_SetRampParam);
  // The recorded box text carries a "warn:" prefix; its caption is recorded apart, in captions.
  EXPECT_EQ(
      dialogs_.boxes,
      (std::vector<std::string>{"warn:Zbyt duża/mała wartosc parametru lub użyto niewłasciwego znaku przecinka"}));
  EXPECT_EQ(dialogs_.captions, std::vector<std::string>{"Błąd parametru"});
  EXPECT_TRUE(HasBackground(ui().Edit_currAcc, 253, 124, 102));
  // One bad field stops the whole ramp command; nothing reaches the link.
  EXPECT_TRUE(link_.sent.empty());

  ui().Edit_currAcc->setText("100");
  ui().Edit_currDec->setText("100");
  Click(ui().Btn_SetRampParam);
  // Velocity, acceleration and deceleration go out together in exactly one frame.
  ASSERT_EQ(link_.sent.size(), 1u);
  Deliver();
  EXPECT_DOUBLE_EQ(sim_.axis().motionVelocity(), 50.0);
  // A valid value turns the field's background white again.
  EXPECT_TRUE(HasBackground(ui().Edit_currAcc, 255, 255, 255));
}

TEST_F(ManualPageAlone, RowsShowThePictureAndUnitOfTheirCommand) {
  unit_ = "mm";
  ui().Cb_SetCmdType1->setCurrentIndex(0);
  struct Look {
    int entry;
    int picture;
    const char* row1;
    const char* row2;
  };
  // Entries 0 and 1 share picture 0, 2 and 3 picture 1, homing picture 2; row 1 takes its unit
  // from unit_ while row 2 shows [j].
  const Look looks[] = {{0, 0, "Prędkość [mm/s]", "Prędkość [j/s]"},
                        {1, 0, "Prędkość [mm/s]", "Prędkość [j/s]"},
                        {2, 1, "Pozycja [mm]", "Pozycja [j]"},
                        {3, 1, "Pozycja [mm]", "Pozycja [j]"},
                        {4, 2, "Prędkość [mm/s]", "Prędkość [j/s]"}};
  for (const Look& l : looks) {
    ui().Cb_SetCmdType1->setCurrentIndex(l.entry);
    ui().Cb_SetCmdType2->setCurrentIndex(l.entry);
    EXPECT_EQ(ui().Label_SetValueUnit1->text().toStdString(), l.row1) << l.entry;
    EXPECT_EQ(ui().Label_SetValueUnit2->text().toStdString(), l.row2) << l.entry;
    const QImage expected = MotionPicture(l.picture).toImage();
    EXPECT_EQ(ui().Image_SetValue1->pixmap().toImage(), expected) << l.entry;
    EXPECT_EQ(ui().Image_SetValue2->pixmap().toImage(), expected) << l.entry;
  }
  // The three pictures differ from one another.
  EXPECT_NE(MotionPicture(0).toImage(), MotionPicture(1).toImage());
  EXPECT_NE(MotionPicture(1).toImage(), MotionPicture(2).toImage());
  // Picture 3 is past the three and comes back null.
  EXPECT_TRUE(MotionPicture(3).isNull());
}

// The unit and the model's inputs come from the configuration page; a
// language switch puts the design captions back, and the page writes its own
// again at once.
TEST_F(ManualPageAlone, UnitLabelsAndModelInputsOutliveALanguageSwitch) {
  page_.ShowUnitLabels("mm");
  page_.ShowInputsOf("PRX-KTR");
  EXPECT_EQ(ui().Label_M1_JednostkiPredkosc->text(), "Prędkość [mm/s]");
  EXPECT_EQ(ui().Label_SetAcc->text(), "Rozpedzanie [mm/s2]");
  // PRX-KTR renames input 4 to 4(R) and hides lamp IN7 and the Btn_IN6 button.
  EXPECT_EQ(ui().Label_IN4->text(), "4(R)");
  EXPECT_FALSE(ui().IN7->isVisibleTo(&page_));
  EXPECT_FALSE(ui().Btn_IN6->isVisibleTo(&page_));

  SetCurrentLanguage(Language::English);
  QEvent change(QEvent::LanguageChange);
  // Sent directly to the page, so the retranslation runs before the checks below.
  QCoreApplication::sendEvent(&page_, &change);
  EXPECT_EQ(ui().Label_M1_JednostkiPredkosc->text(), "Velocity [mm/s]");
  EXPECT_EQ(ui().Label_M1_JednostkiPozycja->text(), "Position [mm]");
  // The model's input label and hidden inputs survive the switch, as do the unit labels above.
  EXPECT_EQ(ui().Label_IN4->text(), "4(R)");
  EXPECT_FALSE(ui().IN7->isVisibleTo(&page_));

  // A model the page does not know leaves the row as it is.
  page_.ShowInputsOf("KTR999");
  EXPECT_EQ(ui().Label_IN4->text(), "4(R)");
}

TEST_F(ManualPageAlone, ChartExportThatCannotBeWrittenIsReported) {
  const QString path = QDir(dir_.path()).filePath("missing/ruch.csv");
  // ExportCsv returns false when the directory does not exist and reports it through a box.
  EXPECT_FALSE(page_.chart().ExportCsv(path));
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  // rfind at position 0 checks only that the box starts with this prefix; the text after ": " is
  // not checked.
  EXPECT_EQ(dialogs_.boxes[0].rfind("warn:Nie można zapisać pliku " + path.toStdString() + ": ", 0), 0u)
      << dialogs_.boxes[0];
  EXPECT_EQ(dialogs_.captions[0], "Eksport wykresu");
  // A failed export leaves no file behind.
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ManualPageAlone, ChartExportNamedWithoutExtensionGetsCsv) {
  MotionChart& chart = page_.chart();
  chart.SetFileChooser([&](const QString&) { return QDir(dir_.path()).filePath("profil"); });
  Click(chart.findChild<QPushButton*>("Btn_ChartExport"));
  EXPECT_TRUE(QFile::exists(QDir(dir_.path()).filePath("profil.csv")));
  // Only the name with .csv added is written; the name as chosen is not created.
  EXPECT_FALSE(QFile::exists(QDir(dir_.path()).filePath("profil")));
}

}  // namespace
}  // namespace ktr::testing
