#include "app/ui/tf_main.h"

#include <QCloseEvent>
#include <algorithm>
#include <QEvent>
#include <QScreen>
#include <QSplitter>
#include <QTextEdit>

#include "app/app_config.h"
#include "ui_tf_main.h"
#include "util/ui/scroll_page.h"

namespace ktr {

TFMain::TFMain(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::TFMain>()) {
  ui_->setupUi(this);
  // Pages scroll on a laptop screen; the top bar, the help pane and the
  // status line stay in sight.
  ScrollPage(ui_->Page_Program);
  // The help pane shares the height with the pages; the user can drag it
  // taller for a long text, which scrolls in any case.
  auto* split = new QSplitter(Qt::Vertical, ui_->centralwidget);
  split->setObjectName(QStringLiteral("Splitter_Help"));
  const int at = ui_->Layout_Main->indexOf(ui_->PageControl1);
  ui_->Layout_Main->removeWidget(ui_->PageControl1);
  ui_->Layout_Main->removeWidget(ui_->MemoHelp);
  split->addWidget(ui_->PageControl1);
  split->addWidget(ui_->MemoHelp);
  split->setCollapsible(0, false);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 0);
  ui_->MemoHelp->setMaximumHeight(QWIDGETSIZE_MAX);
  ui_->MemoHelp->setMinimumHeight(fontMetrics().lineSpacing() * 2 + 8);
  ui_->MemoHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ui_->Layout_Main->insertWidget(at, split, 1);
  split->setSizes({600, fontMetrics().lineSpacing() * 3 + 10});
  setWindowTitle(QString::fromStdString(MainWindowCaption()));
  // Later parts of the menu that have nothing behind them yet stay out of sight.
  ui_->MenuExtras->menuAction()->setVisible(false);
  // Client width 572; the height fits a laptop screen with a task bar and
  // the window title (the pages scroll below that).
  FitToScreen();
}

TFMain::~TFMain() = default;

void TFMain::FitToScreen() {
  int room = kInitialHeightMax;
  if (const QScreen* s = screen()) room = std::min(room, s->availableGeometry().height() - kTitleBarAllowance);
  resize(572, std::max(room, minimumSizeHint().height()));
}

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
