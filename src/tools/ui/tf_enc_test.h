#pragma once
// The encoder test window: START asks the controller to turn the motor by one
// revolution; the finished test's count is judged and explained in the memo,
// whose background carries the verdict.

#include <QDialog>
#include <functional>
#include <memory>

#include "tools/encoder_test.h"

namespace Ui {
class TFEncTest;
}

namespace ktr {

class LinkSender;

class TFEncTest : public QDialog {
  Q_OBJECT
 public:
  explicit TFEncTest(LinkSender& link, QWidget* parent = nullptr);
  ~TFEncTest() override;

  Ui::TFEncTest& ui() { return *ui_; }
  const EncoderTest& model() const { return test_; }

  // Called when the verdict says the drive tab's resolution field should be
  // marked orange.
  void SetOnMarkResolution(std::function<void()> mark) { markResolution_ = std::move(mark); }

  // Shows the window with the instructions, or brings it to the front.
  void Open();
  // The test-finished reply: judged whether or not the window is visible.
  void Finished(std::int16_t count, std::uint16_t configuredResolution);

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Render();

  std::unique_ptr<Ui::TFEncTest> ui_;
  LinkSender& link_;
  EncoderTest test_;
  std::function<void()> markResolution_;
};

}  // namespace ktr
