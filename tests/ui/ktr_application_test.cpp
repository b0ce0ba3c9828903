// An exception thrown by an event handler is shown and the program goes on.

#include "app/ui/ktr_application.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QTimer>
#include <stdexcept>

namespace ktr::testing {
namespace {

// Counts each User event it gets and throws from the handler every time, so the two posted events
// check that the second is still delivered after the first one threw.
class ThrowingObject : public QObject {
 public:
  int handled = 0;
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) {
      ++handled;
      throw std::runtime_error("zepsuty handler");
    }
    return QObject::event(e);
  }
};

TEST(KtrApplication, ExceptionInAHandlerIsShownAndTheNextEventStillRuns) {
  auto* app = dynamic_cast<KtrApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  std::vector<QString> shown;
  // Collects each error text instead of showing a box; the lambda holds references to this test's
  // locals, so it is reset to empty at the end.
  app->SetErrorBox([&](const QString& text) { shown.push_back(text); });

  ThrowingObject target;
  QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
  QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
  bool timerRan = false;
  QTimer::singleShot(0, [&] { timerRan = true; });
  // One processEvents call must deliver both posted events and the zero-delay timer, even though
  // the handler throws each time.
  QCoreApplication::processEvents();

  EXPECT_EQ(target.handled, 2);
  EXPECT_EQ(shown, (std::vector<QString>{"zepsuty handler", "zepsuty handler"}));
  EXPECT_TRUE(timerRan);
  app->SetErrorBox({});
}

}  // namespace
}  // namespace ktr::testing
