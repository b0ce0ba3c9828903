// Program transfer and run control in the windows, against the built-in
// virtual controller: F8 compiles and opens the transfer window, "Wyślij"
// writes and reads back the program; the editor starts it, follows its line,
// stops at the breakpoint, steps, watches a variable and stops it; the program
// page downloads it into a file, and says when the file cannot be written.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <fstream>

#include "app/ui/link_stack.h"
#include "app/ui/tf_main.h"
#include "compiler/compile_run.h"
#include "link/ui/tform_com.h"
#include "protocol/message_code.h"
#include "sim/sim_serial_port.h"
#include "support/scripted_dialogs.h"
#include "transfer/ui/program_block_group.h"
#include "transfer/ui/tf_form_upload.h"
#include "ui_tf_main.h"
#include "workbench/program_file.h"
#include "workbench/ui/program_test_panel.h"
#include "workbench/ui/qsci.h"
#include "workbench/ui/tf_rer_evir.h"
#include "workbench_fixture.h"

namespace ktr::testing {
namespace {

const std::vector<std::string> kProgram = {
    "SET A = 0",         // line 1, record 0
    "WHILE A < 100000",  // line 2, record 1
    "SET A = A + 1",     // line 3, record 2
    "DELAY 0.02",        // line 4, record 3
    "ENDWHILE",          // line 5, record 4
    "END",               // line 6, record 5
};

// Another program whose first lines make no instruction: a comment, two
// definitions, a blank line and a label.
const std::vector<std::string> kOtherProgram = {
    "// drugi program",  // line 1
    "#KROK 1",           // line 2
    "#LIMIT 100",        // line 3
    "",                  // line 4
    "PETLA:",            // line 5
    "SET B = 0",         // line 6, record 0
    "WHILE B < 100000",  // line 7, record 1
    "SET B = B + 2",     // line 8, record 2
    "DELAY 0.02",        // line 9, record 3
    "ENDWHILE",          // line 10, record 4
    "END",               // line 11, record 5
};

class ProgramTransferWindowTest : public WorkbenchTest {
 protected:
  Workbench& Connected() {
    writeConfig("[Communication]\nSimulator=1\n");
    Workbench& w = start();
    w.Show();
    w.main().ui().CommConnect->trigger();
    advance(800);
    EXPECT_TRUE(w.main().ui().ConnectionStatus->text().startsWith("Połączono z"));
    return w;
  }
  TFRerEvir& editor() { return workbench_->rerEvir(); }
  VirtualController& sim() { return workbench_->link().Simulator().controller(); }
  TFormUpload& upload() { return workbench_->upload(); }
  std::string Status() { return editor().RunControls().programStatus->text().toStdString(); }

  // The editor shown with the program typed in.
  void Editor() {
    editor().SetDialogs(&dialogs_);
    workbench_->ShowProgramEditor();
    advance(50);
    editor().document().SetAllLines(kProgram);
  }
  void Uploaded() {
    editor().RunControls().uploadAction->trigger();
    advance(50);
    ASSERT_TRUE(upload().isVisible());
    upload().Btn_Upload->click();
    for (int t = 0; t < 5000 && upload().transfer().running(); t += 50) advance(50);
    ASSERT_EQ(upload().transfer().outcome(), TransferOutcome::Succeeded) << upload().transfer().LogText();
  }
  bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
    for (int t = 0; t < ms; t += 20) {
      if (done()) return true;
      advance(20);
    }
    return done();
  }
  // The whole state text (the field elides a long one; its tooltip has it all).
  std::string FullStatus() { return editor().RunControls().programStatus->toolTip().toStdString(); }
  std::string StatusField() {
    return editor().findChild<QLineEdit*>(QStringLiteral("Edit_StatusBarText"))->text().toStdString();
  }
  // The keys go to the editor as the user types them.
  QsciScintilla& Keys() {
    QApplication::setActiveWindow(&editor());
    editor().editor().setFocus();
    return editor().editor();
  }
  void F9On(int line) {
    editor().MoveCaretToLine(line);
    QTest::keyClick(&Keys(), Qt::Key_F9);
  }
  std::uint32_t Armed(VirtualController& controller) { return controller.machine().breakpoint(); }
  std::vector<std::string> Questions() const {
    std::vector<std::string> asked;
    for (const std::string& b : dialogs_.boxes)
      if (b.starts_with("choice:")) asked.push_back(b);
    return asked;
  }
};

TEST_F(ProgramTransferWindowTest, F8CompilesSendsReadsBackAndCloses) {
  Connected();
  Editor();
  Uploaded();
  EXPECT_EQ(sim().programCount(), int(kProgram.size()));
  EXPECT_EQ(sim().programChecksum(), editor().image().checksum);
  const QString log = upload().RichEdit_Info->toPlainText();
  EXPECT_TRUE(log.contains(" >> Wysyłanie programu:"));
  EXPECT_TRUE(log.contains(" >> Weryfikacja programu:"));
  EXPECT_TRUE(log.contains("6/6...OK"));
  EXPECT_TRUE(log.contains("====== Programowanie zakonczone ======"));
  EXPECT_EQ(upload().Progress_Upload->value(), 100);
  // Closes half a second after success and keeps its options.
  advance(600);
  EXPECT_FALSE(upload().isVisible());
}

// While the records go out and are read back, neither a second "Wyślij" nor
// "Zamknij" can be pressed; both come back once the controller confirmed.
TEST_F(ProgramTransferWindowTest, SendAndCloseStayDisabledWhileTheProgramGoes) {
  Connected();
  Editor();
  std::vector<std::string> program;
  for (int i = 0; i < 120; ++i) program.push_back(i % 2 ? "SET OUT1 = 0" : "SET OUT1 = 1");
  program.push_back("END");
  editor().document().SetAllLines(program);
  editor().RunControls().uploadAction->trigger();
  advance(50);
  ASSERT_TRUE(upload().isVisible());
  EXPECT_TRUE(upload().Btn_Upload->isEnabled());
  EXPECT_TRUE(upload().Btn_Close->isEnabled());
  upload().Btn_Upload->click();
  int seenSending = 0;
  for (int t = 0; t < 20000 && upload().transfer().running(); t += 10) {
    advance(10);
    if (!upload().transfer().running() || upload().Progress_Upload->value() == 0) continue;
    ++seenSending;
    ASSERT_FALSE(upload().Btn_Upload->isEnabled()) << "at " << t << " ms";
    ASSERT_FALSE(upload().Btn_Close->isEnabled()) << "at " << t << " ms";
    ASSERT_FALSE(upload().Cb_SendProgram->isEnabled()) << "at " << t << " ms";
  }
  EXPECT_GT(seenSending, 5);
  ASSERT_EQ(upload().transfer().outcome(), TransferOutcome::Succeeded) << upload().transfer().LogText();
  EXPECT_EQ(sim().programCount(), int(program.size()));
  EXPECT_TRUE(upload().Btn_Upload->isEnabled());
  EXPECT_TRUE(upload().Btn_Close->isEnabled());
  EXPECT_TRUE(upload().Cb_SendProgram->isEnabled());
}

TEST_F(ProgramTransferWindowTest, SendWithoutLinkSaysSoAndSendsNothing) {
  start();
  workbench_->Show();
  Editor();
  editor().RunControls().uploadAction->trigger();
  advance(50);
  upload().Btn_Upload->click();
  settle();
  ASSERT_FALSE(boxes().empty());
  EXPECT_EQ(boxes().back(), "Połączenie: Brak połączenia ze sterownikiem.");
  EXPECT_EQ(upload().transfer().outcome(), TransferOutcome::NoLink);
}

TEST_F(ProgramTransferWindowTest, RunBreakpointStepWatchAndStop) {
  Connected();
  Editor();
  Uploaded();
  advance(600);
  const auto& r = editor().RunControls();
  workbench_->programTest().AddWatch("A");
  workbench_->programTest().AddWatch("NIEMA");
  workbench_->programTest().AddWatch("POS");

  // Driven by the keys of an IDE: F5, F9, F10, Shift+F5.
  // The user closes the upload window and is back in the editor.
  upload().close();
  QApplication::setActiveWindow(&editor());
  QsciScintilla& text = editor().editor();
  text.setFocus();
  QTest::keyClick(&text, Qt::Key_F5);
  ASSERT_TRUE(WaitFor([&] { return Status() == "Program uruchomiony"; })) << Status();
  EXPECT_TRUE(editor().IsReadOnly());
  EXPECT_FALSE(r.start->isEnabled());
  EXPECT_TRUE(r.watchPanel->isVisible());
  // The execution line follows the loop.
  EXPECT_TRUE(WaitFor([&] { return editor().ExecutionLine() >= 1; }));

  // F9 on the first line of a fresh editor arms a breakpoint there (the
  // editor's breakpoint line starts at 0 with nothing armed); F9 again clears it.
  editor().MoveCaretToLine(0);
  QTest::keyClick(&text, Qt::Key_F9);
  EXPECT_EQ(editor().BreakpointLine(), 0);
  EXPECT_EQ(editor().MarkedLines(), std::vector<int>{0});
  QTest::keyClick(&text, Qt::Key_F9);
  EXPECT_EQ(editor().BreakpointLine(), -1);

  // Breakpoint on "SET A = A + 1" (0-based line 2): the program pauses there.
  editor().MoveCaretToLine(2);
  QTest::keyClick(&text, Qt::Key_F9);
  EXPECT_EQ(editor().BreakpointLine(), 2);
  ASSERT_TRUE(WaitFor([&] { return Status() == "Program wstrzymany"; })) << Status();
  EXPECT_TRUE(WaitFor([&] { return editor().ExecutionLine() == 2; }));
  EXPECT_EQ(r.programCounter->text(), "3");
  EXPECT_TRUE(r.stepForward->isEnabled());
  EXPECT_TRUE(r.stopTimersWhilePause->isVisible());

  // The watched variable's own value, a dash for the unknown name, and the
  // register below it in its own row.
  ASSERT_TRUE(WaitFor([&] { return r.watchGrid->item(0, 1) && !r.watchGrid->item(0, 1)->text().isEmpty(); }));
  const QString a1 = r.watchGrid->item(0, 1)->text();
  EXPECT_EQ(r.watchGrid->item(1, 1)->text(), QString::fromUtf8("—"));
  EXPECT_FALSE(r.watchGrid->item(2, 1)->text().isEmpty());

  // One step forward executes the increment: the next line, A one higher.
  // F9 again on the same line takes the breakpoint away.
  QTest::keyClick(&text, Qt::Key_F9);
  EXPECT_EQ(editor().BreakpointLine(), -1);
  EXPECT_TRUE(editor().MarkedLines().empty());
  QTest::keyClick(&text, Qt::Key_F10);
  EXPECT_TRUE(WaitFor([&] { return editor().ExecutionLine() == 3; }));
  EXPECT_TRUE(WaitFor([&] { return r.watchGrid->item(0, 1)->text() != a1; }));
  EXPECT_NEAR(r.watchGrid->item(0, 1)->text().replace(',', '.').toDouble(), a1.toDouble() + 1, 1e-6);

  QTest::keyClick(&text, Qt::Key_F5, Qt::ShiftModifier);
  ASSERT_TRUE(WaitFor([&] { return Status() == "Program wyłączony"; })) << Status();
  EXPECT_FALSE(editor().IsReadOnly());
  EXPECT_EQ(editor().ExecutionLine(), -1);
}

// The editor's compile knows the connected controller's inputs and outputs
// from its identification and warns about one it does not have; without a
// controller it says nothing of them.
TEST_F(ProgramTransferWindowTest, CompileWarnsAboutAnOutputTheConnectedControllerLacks) {
  const std::string warning = "Linia 1 : UWAGA Podłączony sterownik nie ma wyjścia OUT5 (wyjścia 1...2)";
  auto console = [&] {
    std::vector<std::string> lines;
    for (const auto& e : editor().ConsoleEntries()) lines.push_back(e.text);
    return lines;
  };
  writeConfig("[Communication]\nSimulator=1\n");
  start();
  workbench_->Show();
  Editor();
  editor().document().SetAllLines({"SET OUT5 = 1", "END"});
  EXPECT_TRUE(editor().Compile().ok);
  const auto offline = console();
  EXPECT_EQ(std::count(offline.begin(), offline.end(), warning), 0) << ::testing::PrintToString(offline);

  workbench_->main().ui().CommConnect->trigger();
  advance(800);
  ASSERT_TRUE(workbench_->main().ui().ConnectionStatus->text().startsWith("Połączono z"));
  EXPECT_TRUE(editor().Compile().ok);
  const auto lines = console();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), warning), 1) << ::testing::PrintToString(lines);
}

// "Wstrzymuj timery podczas pauzy": the pause button sends the box's state,
// and ticking or clearing the box while paused sends the pause again with
// the new state; the controller's timers stop exactly while it is ticked.
TEST_F(ProgramTransferWindowTest, StopTimersBoxSendsItsOwnStateWithPause) {
  Connected();
  Editor();
  Uploaded();
  advance(600);
  const auto& r = editor().RunControls();
  auto timersRun = [&] { return sim().machine().busy(); };
  auto paused = [&] { return sim().programState() == std::uint8_t(ProgramState::Paused); };

  r.start->click();
  ASSERT_TRUE(WaitFor([&] { return Status() == "Program uruchomiony"; })) << Status();
  ASSERT_FALSE(r.stopTimersWhilePause->isChecked());
  r.pause->click();
  ASSERT_TRUE(WaitFor(paused));
  EXPECT_TRUE(timersRun());

  ASSERT_TRUE(WaitFor([&] { return r.stopTimersWhilePause->isVisible(); }));
  r.stopTimersWhilePause->click();
  ASSERT_TRUE(r.stopTimersWhilePause->isChecked());
  EXPECT_TRUE(WaitFor([&] { return !timersRun(); }));
  EXPECT_TRUE(paused());

  r.start->click();
  ASSERT_TRUE(WaitFor([&] { return sim().programState() == std::uint8_t(ProgramState::Running); }));
  r.pause->click();
  ASSERT_TRUE(WaitFor(paused));
  EXPECT_FALSE(timersRun());

  ASSERT_TRUE(WaitFor([&] { return r.stopTimersWhilePause->isVisible(); }));
  r.stopTimersWhilePause->click();
  ASSERT_FALSE(r.stopTimersWhilePause->isChecked());
  EXPECT_TRUE(WaitFor(timersRun));
  EXPECT_TRUE(paused());
}

// The mark and the controller agree through Open and a send: Open takes the
// breakpoint away in both, lines that make no instruction take no mark, a
// mark on the new program waits until the controller holds that program, and
// once sent the controller pauses on the marked line.
TEST_F(ProgramTransferWindowTest, BreakpointFollowsTheProgramOpenedAndSent) {
  Connected();
  Editor();
  Uploaded();
  advance(600);
  F9On(2);
  ASSERT_TRUE(WaitFor([&] { return Armed(sim()) == 2; }));

  const std::string other = QDir(dir_.path()).filePath("drugi.prg").toStdString();
  ASSERT_FALSE(WriteProgramFile(other, kOtherProgram));
  dialogs_.AnswerNo();  // the typed program is not saved
  ASSERT_TRUE(editor().OpenProgram(other));
  ASSERT_EQ(editor().document().Line(2), "#LIMIT 100");
  EXPECT_EQ(editor().BreakpointLine(), -1);
  EXPECT_TRUE(editor().MarkedLines().empty());
  EXPECT_TRUE(WaitFor([&] { return Armed(sim()) == ZmlMachine::kNoBreakpoint; }));

  for (int line : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(editor().document().Line(line));
    F9On(line);
    EXPECT_EQ(editor().BreakpointLine(), -1);
    EXPECT_TRUE(editor().MarkedLines().empty());
    advance(40);
    EXPECT_EQ(StatusField(), "Ta linia nie tworzy rozkazu: breakpoint nie został ustawiony.");
  }

  // "DELAY 0.02" is record 3 of the new program; the controller still holds
  // the old one, where record 3 is another line.
  F9On(8);
  EXPECT_EQ(editor().MarkedLines(), std::vector<int>{8});
  advance(200);
  EXPECT_EQ(Armed(sim()), ZmlMachine::kNoBreakpoint);

  Uploaded();
  EXPECT_EQ(sim().programChecksum(), editor().image().checksum);
  advance(600);
  EXPECT_TRUE(WaitFor([&] { return Armed(sim()) == 3; }));
  // A click on the line takes error marks away, never the armed breakpoint.
  QsciScintilla& text = Keys();
  const long at = text.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 8);
  const QPoint point(int(text.SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, at)) + 2,
                     int(text.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, at)) + 2);
  QTest::mouseClick(text.viewport(), Qt::LeftButton, {}, point);
  ASSERT_EQ(editor().CaretLine(), 8);
  EXPECT_EQ(editor().MarkedLines(), std::vector<int>{8});
  QTest::keyClick(&Keys(), Qt::Key_F5);
  ASSERT_TRUE(WaitFor([&] { return Status() == "Program wstrzymany"; })) << Status();
  EXPECT_TRUE(WaitFor([&] { return editor().ExecutionLine() == 8; })) << editor().ExecutionLine();
  EXPECT_EQ(editor().MarkedLines(), std::vector<int>{8});
  EXPECT_TRUE(Questions().empty());
}

// Switching to another controller that holds the same program arms the
// breakpoint there too: the program pauses on the marked line.
TEST_F(ProgramTransferWindowTest, BreakpointIsArmedAgainOnTheControllerSwitchedTo) {
  CompilerState compiled;
  NullCompileSink sink;
  ASSERT_TRUE(CompileProgram(compiled, kProgram, CompileOptions{}, sink).ok);
  SimSerialPortOptions options;
  options.ports = {"/dev/ttyS9"};
  ASSERT_TRUE(LoadStoredProgram(compiled.image.CompiledFileBytes(), options.controller));
  SimSerialPort otherPort(clock_, clock_, options);
  VirtualController& otherController = otherPort.controller();
  serial_ = &otherPort;

  Connected();
  Editor();
  Uploaded();
  advance(600);
  ASSERT_EQ(editor().image().checksum, otherController.programChecksum());
  F9On(2);
  ASSERT_TRUE(WaitFor([&] { return Armed(sim()) == 2; }));
  EXPECT_EQ(Armed(otherController), ZmlMachine::kNoBreakpoint);

  ASSERT_TRUE(workbench_->link().ConnectTo(LinkStartRequest{false, "/dev/ttyS9", 0}));
  ASSERT_TRUE(WaitFor([&] {
    return workbench_->link().State() == LinkState::Connected && otherPort.isOpen() &&
           otherController.timesExecuted(Code(MessageCode::StatusPoll)) > 0;
  }));
  EXPECT_TRUE(WaitFor([&] { return Armed(otherController) == 2; }));
  EXPECT_EQ(editor().MarkedLines(), std::vector<int>{2});
  QTest::keyClick(&Keys(), Qt::Key_F5);
  ASSERT_TRUE(WaitFor([&] { return Status() == "Program wstrzymany"; })) << Status();
  EXPECT_EQ(otherController.programState(), std::uint8_t(ProgramState::Paused));
  EXPECT_TRUE(WaitFor([&] { return editor().ExecutionLine() == 2; }));
  EXPECT_TRUE(Questions().empty());
  workbench_.reset();
}

// Start with another program in the controller asks first. Cancel runs
// nothing; "Wyślij i uruchom" sends the editor's program and runs it;
// "Uruchom mimo to" runs the controller's program with no arrow in the
// editor's text, the record named in the state text instead.
TEST_F(ProgramTransferWindowTest, StartAsksBeforeRunningAProgramOtherThanTheEditors) {
  Connected();
  Editor();
  advance(200);
  const std::string question =
      "choice:Program w pamięci sterownika różni się od programu w edytorze.\nWysłać program z edytora przed "
      "uruchomieniem? [Wyślij i uruchom|Uruchom mimo to]";
  auto runs = [&] { return sim().timesExecuted(Code(MessageCode::ProgramRun)); };

  dialogs_.answers.push_back(DialogAnswer::Cancel);
  QTest::keyClick(&Keys(), Qt::Key_F5);
  EXPECT_EQ(Questions(), std::vector<std::string>{question});
  EXPECT_EQ(dialogs_.captions.back(), "Uruchomienie programu.");
  advance(300);
  EXPECT_EQ(runs(), 0u);

  dialogs_.answers.push_back(DialogAnswer::Yes);
  QTest::keyClick(&Keys(), Qt::Key_F5);
  ASSERT_TRUE(WaitFor([&] { return upload().isVisible(); }));
  EXPECT_EQ(runs(), 0u);
  upload().Btn_Upload->click();
  ASSERT_TRUE(WaitFor([&] { return Status() == "Program uruchomiony"; }, 5000)) << Status();
  EXPECT_EQ(sim().programChecksum(), editor().image().checksum);
  EXPECT_TRUE(WaitFor([&] { return editor().ExecutionLine() >= 1; }));
  EXPECT_EQ(Questions().size(), 2u);

  QTest::keyClick(&Keys(), Qt::Key_F5, Qt::ShiftModifier);
  ASSERT_TRUE(WaitFor([&] { return Status() == "Program wyłączony"; })) << Status();
  editor().document().SetAllLines(kOtherProgram);
  dialogs_.answers.push_back(DialogAnswer::No);
  QTest::keyClick(&Keys(), Qt::Key_F5);
  EXPECT_EQ(Questions().size(), 3u);
  ASSERT_TRUE(WaitFor([&] { return FullStatus().starts_with("Program uruchomiony, rekord "); })) << FullStatus();
  for (int t = 0; t < 500; t += 20) {
    advance(20);
    ASSERT_EQ(editor().ExecutionLine(), -1) << FullStatus();
  }
  EXPECT_EQ(runs(), 2u);
  EXPECT_EQ(sim().programChecksum(), workbench_->deviceState().controllerProgramChecksum);
  EXPECT_NE(sim().programChecksum(), editor().image().checksum);
  // The user chose to run the other program: no box says again that it differs.
  for (const std::string& box : boxes()) EXPECT_EQ(box.find("różni się od aktualnego"), std::string::npos) << box;
}

TEST_F(ProgramTransferWindowTest, ProgramPageDownloadsIntoAFileAndReportsAFileItCannotWrite) {
  Connected();
  Editor();
  Uploaded();
  advance(600);
  ProgramBlockGroup& group = workbench_->programBlockGroup();
  const std::string good = QDir(dir_.path()).filePath("pobrany.voz").toStdString();
  dialogs_.savePaths = {good, QDir(dir_.path()).filePath("brak/katalogu/x.voz").toStdString()};
  group.Bt_DownloadProgram->click();
  ASSERT_TRUE(WaitFor([&] { return !upload().isVisible(); }));
  ASSERT_FALSE(boxes().empty());
  EXPECT_NE(boxes().back().find("Program odczytany ze sterownika (rozmiar: 6 linii"), std::string::npos);
  std::ifstream f(good, std::ios::binary | std::ios::ate);
  EXPECT_EQ(int(f.tellg()), 32004);

  // The file opens again and can be written back.
  dialogs_.openPaths = {good};
  group.Btn_OpenVozToProg->click();
  settle();
  EXPECT_TRUE(group.Bt_UploadProgram->isEnabled());
  EXPECT_NE(boxes().back().find("Program odczytany z pliku (rozmiar: 6 linii"), std::string::npos);

  group.Bt_DownloadProgram->click();
  ASSERT_TRUE(WaitFor([&] { return !upload().isVisible(); }));
  EXPECT_NE(boxes().back().find("Nie można zapisać pliku"), std::string::npos);
}

// A success closes the window half a second later; what it did stays in the
// status line and in its history.
TEST_F(ProgramTransferWindowTest, SuccessClosesAfterHalfASecondAndItsResultStaysInTheHistory) {
  Connected();
  Editor();
  Uploaded();
  char sum[8];
  std::snprintf(sum, sizeof sum, "%04X", unsigned(editor().image().checksum));
  const std::string result = "Program wysłany i sprawdzony: 6 rekordów, suma kontrolna 0x" + std::string(sum);
  EXPECT_EQ(workbench_->main().ui().Label_Status->text().toStdString(), result);
  advance(400);
  EXPECT_TRUE(upload().isVisible());
  advance(200);
  EXPECT_FALSE(upload().isVisible());
  advance(5000);  // the status line has cleared itself meanwhile
  const auto& history = workbench_->statusHistory().entries();
  const auto entry =
      std::find_if(history.begin(), history.end(), [&](const StatusEntry& e) { return e.text == result; });
  ASSERT_NE(entry, history.end());
  EXPECT_EQ(entry->tone, StatusTone::Good);
}

// "Przerwij" at three moments of a 121-record upload with read-back: the
// record on the line is let finish, nothing follows it, the window stays
// open with the controls back, and the log, the status line and its history
// say what the controller holds.
struct WindowCancelCase {
  const char* name;
  TransferStep step;  // pressed once the transfer is at this step ...
  int fromIndex;      // ... and this record index; Idle: right after "Wyślij"
};

class WindowCancel : public ProgramTransferWindowTest, public ::testing::WithParamInterface<WindowCancelCase> {};

TEST_P(WindowCancel, SaysWhatTheControllerHolds) {
  const WindowCancelCase& c = GetParam();
  Connected();
  Editor();
  std::vector<std::string> program;
  for (int i = 0; i < 120; ++i) program.push_back(i % 2 ? "SET OUT1 = 0" : "SET OUT1 = 1");
  program.push_back("END");
  editor().document().SetAllLines(program);
  editor().RunControls().uploadAction->trigger();
  advance(50);
  ASSERT_TRUE(upload().isVisible());
  const int heldBefore = sim().programCount();
  const std::size_t uploadsBefore = sim().timesExecuted(188);
  EXPECT_FALSE(upload().Btn_Cancel->isEnabled());
  upload().Btn_Upload->click();
  ProgramTransfer& t = upload().transfer();
  for (int ms = 0; ms < 20000 && c.step != TransferStep::Idle && t.running(); ++ms) {
    if (t.step() == c.step && t.currentIndex() >= c.fromIndex) break;
    clock_.advance(1);
  }
  ASSERT_TRUE(t.running());
  ASSERT_TRUE(upload().Btn_Cancel->isEnabled());
  const int index = t.currentIndex();
  std::string told;
  if (c.step == TransferStep::Idle) {
    told = "Przerwano: 0 z 121 rekordów zapisanych; program w sterowniku jest niekompletny.";
  } else if (c.step == TransferStep::ProgramRecordStep) {
    told = "Przerwano: " + std::to_string(index + 1) +
           " z 121 rekordów zapisanych; program w sterowniku jest niekompletny.";
  } else {
    told = "Przerwano sprawdzanie po " + std::to_string(index + 1) +
           " z 121 rekordach; program (121 rekordów) jest zapisany, sterownik potwierdził sumę kontrolną.";
  }
  upload().Btn_Cancel->click();
  EXPECT_FALSE(upload().Btn_Cancel->isEnabled());
  for (int ms = 0; ms < 3000 && t.running(); ms += 10) advance(10);
  ASSERT_EQ(t.outcome(), TransferOutcome::Cancelled);
  const std::size_t uploadSteps = sim().timesExecuted(188) - uploadsBefore;
  advance(1000);
  EXPECT_EQ(sim().timesExecuted(188) - uploadsBefore, uploadSteps);  // nothing after the end

  const QStringList log = upload().RichEdit_Info->toPlainText().split('\n');
  EXPECT_EQ(log.back().toStdString(), told);
  EXPECT_EQ(workbench_->main().ui().Label_Status->text().toStdString(), told);
  const auto& history = workbench_->statusHistory().entries();
  ASSERT_FALSE(history.empty());
  EXPECT_TRUE(std::any_of(history.begin(), history.end(),
                          [&](const StatusEntry& e) { return e.text == told && e.tone == StatusTone::Warning; }));
  EXPECT_TRUE(upload().isVisible());
  EXPECT_TRUE(upload().Btn_Upload->isEnabled());
  EXPECT_TRUE(upload().Btn_Close->isEnabled());
  EXPECT_FALSE(upload().Btn_Cancel->isEnabled());
  if (c.step == TransferStep::VerifyRecord) {
    EXPECT_EQ(sim().programCount(), 121);
    EXPECT_EQ(sim().programChecksum(), editor().image().checksum);
    EXPECT_EQ(uploadSteps, 1u + 121u);  // the header and every record, once
  } else {
    // The header and the records the controller asked for, none more.
    EXPECT_EQ(uploadSteps, std::size_t(c.step == TransferStep::Idle ? 1 : 1 + index + 1));
    EXPECT_EQ(sim().programCount(), heldBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(Moments, WindowCancel,
                         ::testing::Values(WindowCancelCase{"BeforeTheFirstRecord", TransferStep::Idle, 0},
                                           WindowCancelCase{"MidSend", TransferStep::ProgramRecordStep, 60},
                                           WindowCancelCase{"DuringReadBack", TransferStep::VerifyRecord, 30}),
                         [](const ::testing::TestParamInfo<WindowCancelCase>& info) {
                           return std::string(info.param.name);
                         });

// One bar for sending and reading back, its text the percent, the pace and
// the time left.
TEST_F(ProgramTransferWindowTest, OneProgressBarWithPaceAndTimeLeft) {
  Connected();
  Editor();
  std::vector<std::string> program(200, "SET OUT1 = 1");
  program.push_back("END");
  editor().document().SetAllLines(program);
  editor().RunControls().uploadAction->trigger();
  advance(50);
  upload().Btn_Upload->click();
  ProgramTransfer& t = upload().transfer();
  int last = 0;
  bool sawPace = false, sawReadBack = false;
  const QRegularExpression paced(QStringLiteral("^(\\d+)% · \\d+ rekordów/s · zostało \\d+:\\d\\d$"));
  for (int ms = 0; ms < 30000 && t.running(); ms += 10) {
    advance(10);
    const int value = upload().Progress_Upload->value();
    ASSERT_GE(value, last) << "at " << ms << " ms";
    last = value;
    const QString text = upload().Progress_Upload->text();
    if (const auto m = paced.match(text); m.hasMatch()) {
      sawPace = true;
      EXPECT_EQ(m.captured(1).toInt(), value);
    }
    if (t.step() == TransferStep::VerifyRecord) {
      sawReadBack = true;
      EXPECT_GE(t.progress(), 50);  // the read-back continues the bar
    }
  }
  ASSERT_EQ(t.outcome(), TransferOutcome::Succeeded);
  EXPECT_TRUE(sawPace);
  EXPECT_TRUE(sawReadBack);
  EXPECT_EQ(upload().Progress_Upload->value(), 100);
}

// The download box says whether the program read is the editor's compiled one.
TEST_F(ProgramTransferWindowTest, DownloadBoxComparesWithTheEditorsProgram) {
  Connected();
  Editor();
  Uploaded();
  advance(600);
  ProgramBlockGroup& group = workbench_->programBlockGroup();
  group.Bt_DownloadProgram->click();
  ASSERT_TRUE(WaitFor([&] { return !upload().isVisible(); }));
  ASSERT_FALSE(boxes().empty());
  EXPECT_NE(boxes().back().find("\nProgram w sterowniku jest taki sam jak skompilowany program edytora."),
            std::string::npos)
      << boxes().back();

  std::vector<std::string> changed = kProgram;
  changed[3] = "DELAY 0.05";  // record 3
  editor().document().SetAllLines(changed);
  group.Bt_DownloadProgram->click();
  ASSERT_TRUE(WaitFor([&] { return !upload().isVisible(); }));
  EXPECT_NE(
      boxes().back().find(
          "\nProgram w sterowniku różni się od skompilowanego programu edytora (pierwsza różnica w rekordzie 3)."),
      std::string::npos)
      << boxes().back();
}

TEST_F(ProgramTransferWindowTest, OptionsLiveInVozConfigIni) {
  writeConfig("");
  Workbench& w = start();
  const std::string voz = QDir(dir_.path()).filePath("voz_config.ini").toStdString();
  {
    std::ofstream f(voz);
    f << "[Options]\nSendProg=0\nSendPos=1\nVerifyAfterUpload=0\n";
  }
  w.upload().OpenForUpload({});
  advance(20);
  EXPECT_TRUE(w.upload().Cb_SendProgram->isChecked());
  EXPECT_FALSE(w.upload().Cb_VerifyAfterUpload->isChecked());
  EXPECT_FALSE(w.upload().Cb_SendPos->isVisible());
  w.upload().Cb_VerifyAfterUpload->setChecked(true);
  w.upload().Btn_Close->click();
  std::ifstream f(voz);
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("VerifyAfterUpload=1"), std::string::npos);
}

}  // namespace
}  // namespace ktr::testing
