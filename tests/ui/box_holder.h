#pragma once
// Presses the OK button of every message box that shows, after holding the
// first one open while a test's `hold` runs; questions are answered Yes.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <functional>
#include <set>
#include <vector>

namespace ktr::testing {

// Finds the message boxes that show, from a real zero-interval timer, so a
// box opened inside a nested event loop is found as well as one opened
// later. While the first is open, `hold` runs (moving virtual time on); then
// its OK button is pressed. Any later box is pressed at once.
class BoxHolder : public QObject {
 public:
  explicit BoxHolder(std::function<void()> hold) : hold_(std::move(hold)) {
    connect(&poll_, &QTimer::timeout, this, [this] { Check(); });
    poll_.start(0);
  }

  std::vector<QString> texts;
  bool held = false;
  // A box found while an event loop of its own runs: it blocks whatever
  // called it, the link's reply handling included.
  bool blocking = false;

 private:
  void Check() {
    if (busy_) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible() || seen_.count(box)) continue;
      // A question before the user's own action (what a write changes) is
      // answered Yes; the boxes held are those that follow a reply.
      if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
        seen_.insert(box);
        yes->click();
        return;
      }
      busy_ = true;
      seen_.insert(box);
      texts.push_back(box->text());
      // Tests run no event loop of their own, so any level above zero is the box's.
      if (QThread::currentThread()->loopLevel() > 0) blocking = true;
      if (!held) {
        held = true;
        hold_();
      }
      box->button(QMessageBox::Ok)->click();
      busy_ = false;
      return;
    }
  }

  QTimer poll_;
  std::function<void()> hold_;
  std::set<QObject*> seen_;
  bool busy_ = false;
};

}  // namespace ktr::testing
