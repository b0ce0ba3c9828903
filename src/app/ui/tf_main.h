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
  // leaves 710; smaller screens get what their work area leaves.
  static constexpr int kInitialHeightMax = 710;
  static constexpr int kTitleBarAllowance = 32;

  explicit TFMain(QWidget* parent = nullptr);
  ~TFMain() override;

  Ui::TFMain& ui() { return *ui_; }
  // Client width 572 (wider when a page needs it), as tall as the contents
  // want but no taller than the screen's work area leaves for the window.
  void FitToScreen();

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
