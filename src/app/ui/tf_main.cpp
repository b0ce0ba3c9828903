#include "app/ui/tf_main.h"

#include <QCloseEvent>
#include <QEvent>

#include "app/app_config.h"
#include "ui_tf_main.h"

namespace ktr {

TFMain::TFMain(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::TFMain>()) {
  ui_->setupUi(this);
  setWindowTitle(QString::fromStdString(MainWindowCaption()));
  // Later parts of the menu that have nothing behind them yet stay out of sight.
  ui_->MenuExtras->menuAction()->setVisible(false);
  resize(572, height());
}

TFMain::~TFMain() = default;

void TFMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) Q_EMIT shown();
}

void TFMain::closeEvent(QCloseEvent* event) {
  Q_EMIT closing();
  QMainWindow::closeEvent(event);
}

void TFMain::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    ui_->retranslateUi(this);
    // The caption carries the program's name and version in every language.
    setWindowTitle(QString::fromStdString(MainWindowCaption()));
    Q_EMIT languageChanged();
  }
  QMainWindow::changeEvent(event);
}

}  // namespace ktr
