// The workbench with its serial adapter pulled and plugged back: the main
// window's status line and the message history say why and when the link
// was lost, and the workbench connects again by itself on the same port.

#include <QLabel>
#include <QRegularExpression>
#include <algorithm>

#include "app/ui/link_stack.h"
#include "app/ui/tf_main.h"
#include "link/connection_manager.h"
#include "link/link_fakes.h"
#include "link/ui/tform_com.h"
#include "ui_tf_main.h"
#include "workbench_fixture.h"

namespace ktr::testing {
namespace {

class LinkLossWindowTest : public WorkbenchTest {
 protected:
  const std::string kPort = "/dev/ttyUSB0";

  // Lists kPort at 38400 on the scripted controller, writes a config that enables serial on that
  // path, then shows, connects and waits 1.5 s of fake time; every test here relies on the link
  // being up before it breaks it.
  Workbench& Connected() {
    serial_ = &port_;
    controller_.listensOn.insert({kPort, 38400});
    writeConfig("[Communication]\nSerialEnable=1\nSerialComPath=" + kPort + "\n");
    Workbench& w = start();
    w.Show();
    w.link().Connect();
    advance(1500);
    EXPECT_TRUE(w.link().LinkUp());
    return w;
  }
  std::string StatusText() { return workbench_->main().ui().Label_Status->text().toStdString(); }
  // Counts sent frames longer than two bytes whose byte at index 2 is 10; the test reads a rise in
  // this count as the poll running again.
  int Polls() const {
    return int(std::count_if(port_.sent.begin(), port_.sent.end(), [](const test::FakeSerialPort::Sent& s) {
      return s.bytes.size() > 2 && s.bytes[2] == 10;
    }));
  }
  // Returns the first history entry whose text the expression matches, or null if none does; the
  // pointer points into the history's own entries.
  const StatusEntry* InHistory(const QRegularExpression& text) {
    for (const StatusEntry& e : workbench_->statusHistory().entries())
      if (text.match(QString::fromStdString(e.text)).hasMatch()) return &e;
    return nullptr;
  }

  // Declared before controller_, which is built from it, so it exists first; it starts out listing
  // both port names.
  test::FakeSerialPort port_{clock_, {"/dev/ttyS0", kPort}};
  test::ScriptedController controller_{clock_, port_};
};

TEST_F(LinkLossWindowTest, PulledAdapterIsSaidAndThePortComingBackReconnects) {
  Connected();
  // Breaks the open port and drops kPort from the listed names, as a pulled adapter would; 300 ms
  // later the link must already be down.
  port_.yank();
  port_.setPorts({"/dev/ttyS0"});
  advance(300);
  EXPECT_FALSE(workbench_->link().LinkUp());
  const QRegularExpression lost(
      QStringLiteral("^Połączenie przerwane o \\d\\d:\\d\\d:\\d\\d: port /dev/ttyUSB0 zniknął \\(odłączony kabel lub "
                     "adapter\\)$"));
  EXPECT_TRUE(lost.match(QString::fromStdString(StatusText())).hasMatch()) << StatusText();
  const StatusEntry* entry = InHistory(lost);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->tone, StatusTone::Error);
  advance(5000);  // the adapter stays away a while
  EXPECT_FALSE(workbench_->link().LinkUp());

  // Listing the port again is enough: within 1 s the workbench reopens the same path with no
  // Connect call from the test.
  port_.setPorts({"/dev/ttyS0", kPort});
  advance(1000);
  EXPECT_TRUE(workbench_->link().LinkUp());
  EXPECT_EQ(port_.openName(), kPort);
  const StatusEntry* back = InHistory(
      QRegularExpression(QStringLiteral("^Połączenie przywrócone o \\d\\d:\\d\\d:\\d\\d \\(/dev/ttyUSB0\\)$")));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->tone, StatusTone::Good);
  const int polls = Polls();
  advance(500);
  // At least 8 polls in the next 500 ms, so polling runs at one per 62.5 ms or faster after the
  // reconnect.
  EXPECT_GE(Polls(), polls + 8);
  EXPECT_TRUE(workbench_->main().ui().ConnectionStatus->text().startsWith("Połączono z"));
}

TEST_F(LinkLossWindowTest, SilentControllerHasItsOwnMessage) {
  Connected();
  // The port stays open but the controller stops answering polls, which must give a message
  // distinct from a vanished port.
  controller_.answersPolls = false;
  const QRegularExpression silent(
      QStringLiteral("^Sterownik nie odpowiada od \\d\\d:\\d\\d:\\d\\d \\(/dev/ttyUSB0 otwarty, brak odpowiedzi\\)$"));
  // Steps 10 ms at a time for at most 3 s and stops as soon as the entry is in history, so the
  // status line is read close to when the message appeared.
  for (int ms = 0; ms < 3000 && !InHistory(silent); ms += 10) advance(10);
  ASSERT_NE(InHistory(silent), nullptr);
  EXPECT_EQ(InHistory(silent)->tone, StatusTone::Error);
  EXPECT_TRUE(silent.match(QString::fromStdString(StatusText())).hasMatch()) << StatusText();
  // Not a pulled cable: the port stays open and the poll keeps asking.
  EXPECT_TRUE(port_.isOpen());
  EXPECT_EQ(InHistory(QRegularExpression(QStringLiteral("^Połączenie przerwane"))), nullptr);
}

}  // namespace
}  // namespace ktr::testing
