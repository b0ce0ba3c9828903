#pragma once
// The jog window: keypad keys, arrows, W/A/S/D and twelve on-screen buttons
// become jog demands for axes M1..M4, with a speed setting per axis and a slow
// mode. The buttons take no keyboard focus, so every key reaches the window.

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "tools/jog.h"

namespace Ui {
class TFJog;
}

class QPushButton;

namespace ktr {

class TFJog : public QDialog {
  Q_OBJECT
 public:
  explicit TFJog(QWidget* parent = nullptr);
  ~TFJog() override;

  Ui::TFJog& ui() { return *ui_; }
  const JogModel& model() const { return model_; }

  void Open();

  // The key of a key event as the jog table knows it.
  static JogKey KeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void Render();
  QPushButton* ButtonOf(JogButton button);

  std::unique_ptr<Ui::TFJog> ui_;
  JogModel model_;
};

}  // namespace ktr
