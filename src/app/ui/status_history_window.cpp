/*
 * Shows a list above a row holding the clear and close buttons, filled from the shared
 * StatusHistory. The clear button empties the history itself, not only the list, and then redraws.
 * Refresh rebuilds the list from scratch on each call, so it can run as often as the history
 * grows. Retranslate sets the texts, and sets them again on a language change.
 */
#include "app/ui/status_history_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ktr {

StatusHistoryWindow::StatusHistoryWindow(StatusHistory& history, QWidget* parent) : QDialog(parent), history_(history) {
  setObjectName(QStringLiteral("TFStatusHistory"));
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("List_StatusHistory"));
  list_->setWordWrap(true);
  list_->setAlternatingRowColors(true);
  layout->addWidget(list_, 1);
  auto* buttons = new QHBoxLayout();
  clear_ = new QPushButton(this);
  clear_->setObjectName(QStringLiteral("Btn_ClearHistory"));
  close_ = new QPushButton(this);
  close_->setObjectName(QStringLiteral("Btn_CloseHistory"));
  buttons->addWidget(clear_);
  buttons->addStretch(1);
  buttons->addWidget(close_);
  layout->addLayout(buttons);
  connect(clear_, &QPushButton::clicked, this, [this] {
    history_.Clear();
    Refresh();
  });
  connect(close_, &QPushButton::clicked, this, &QDialog::close);
  resize(480, 300);
  Retranslate();
  Refresh();
}

void StatusHistoryWindow::Refresh() {
  list_->clear();
  const auto& entries = history_.entries();
  // Walks the entries from the back, so the last one added is shown at the top. Each item takes
  // its colour from the entry's tone.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    auto* item = new QListWidgetItem(QString::fromStdString(it->time + "  " + it->text), list_);
    const Rgb c = ToneColour(it->tone);
    item->setForeground(QColor(c.r, c.g, c.b));
  }
}

void StatusHistoryWindow::Retranslate() {
  setWindowTitle(tr("Historia komunikatów"));
  clear_->setText(tr("Wyczyść"));
  close_->setText(tr("Zamknij"));
}

void StatusHistoryWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QDialog::changeEvent(event);
}

}  // namespace ktr
