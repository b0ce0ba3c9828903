#pragma once
// "Historia komunikatów": the status line's recent results, newest first,
// opened from the status line. It shows the history it is given and never
// changes it but by "Wyczyść".

#include <QDialog>

#include "protocol/status_history.h"

class QListWidget;
class QPushButton;

namespace ktr {

class StatusHistoryWindow : public QDialog {
  Q_OBJECT
 public:
  StatusHistoryWindow(StatusHistory& history, QWidget* parent = nullptr);

  // Shows the entries now (also called while the window is open, when the
  // history grows).
  void Refresh();
  QListWidget* list() const { return list_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Retranslate();

  StatusHistory& history_;
  QListWidget* list_ = nullptr;
  QPushButton* clear_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace ktr
