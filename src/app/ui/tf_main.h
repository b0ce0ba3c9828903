#pragma once
// The main window frame: menus, the top bar with the connection caption and
// the USB device choice, the page control, the help pane and the status line.
// The workbench fills and wires it; the frame itself only reports what the
// user does with it.

#include <QMainWindow>
#include <memory>

namespace Ui {
class TFMain;
}

namespace ktr {

class TFMain : public QMainWindow {
  Q_OBJECT
 public:
  // Tallest first height: 1366x768 minus a task bar (28) and a title bar (30)
  // leaves 710; 1280x720 leaves 662.
  static constexpr int kInitialHeightMax = 660;

  explicit TFMain(QWidget* parent = nullptr);
  ~TFMain() override;

  Ui::TFMain& ui() { return *ui_; }

 Q_SIGNALS:
  // Shown by a call to show() (not by restoring a minimised window).
  void shown();
  void closing();
  void languageChanged();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  std::unique_ptr<Ui::TFMain> ui_;
};

}  // namespace ktr
