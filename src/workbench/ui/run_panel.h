#pragma once
// RunPanel: the "Testowanie programu" group of the program editor: start,
// stop, pause, the steps, the program state and the current line. The
// buttons stand disabled; the run-control code enables and wires them.

#include <QGroupBox>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ktr {

class Ui_RunPanel;

class RunPanel : public QGroupBox {
  Q_OBJECT
 public:
  explicit RunPanel(QWidget* parent = nullptr);
  ~RunPanel() override;

  QPushButton* start() const;
  QPushButton* stop() const;
  QPushButton* pause() const;
  QPushButton* stepBack() const;
  QPushButton* stepForward() const;
  QLabel* programStatus() const;
  QLineEdit* programCounter() const;
  QCheckBox* stopTimersWhilePause() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  std::unique_ptr<Ui_RunPanel> ui_;
};

}  // namespace ktr
