/*
 * Puts the Dialogs port on Qt widgets. Show only queues a lambda on the owner's event loop, or the
 * application's when there is no owner; the lambda later opens a self-deleting box. The other
 * dialogs run with exec and map the clicked button or the accepted selection back to port values.
 * Owner picks the parent in this order: the visible modal dialog, then the visible active window,
 * then the stored owner. PostedDialogs defers Show through a queued call on its context object and
 * forwards every other call at once.
 */
#include "util/ui/qt_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ktr {

namespace {

// Information, and any value not named above, gives QMessageBox::Information.
QMessageBox::Icon BoxIcon(DialogIcon icon) {
  switch (icon) {
    case DialogIcon::Question:
      return QMessageBox::Question;
    case DialogIcon::Warning:
      return QMessageBox::Warning;
    case DialogIcon::Error:
      return QMessageBox::Critical;
    case DialogIcon::Information:
      break;
  }
  return QMessageBox::Information;
}

QString U(const std::string& s) { return QString::fromStdString(s); }

// The window in use: a modal dialog before the window under it.
QWidget* ActiveWindowOr(QWidget* fallback) {
  // A hidden modal or active widget is passed over, so a box is not parented to a window that
  // cannot be seen.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) return modal;
  if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) return active;
  return fallback;
}

}  // namespace

QWidget* QtDialogs::Owner() const { return ActiveWindowOr(owner_.data()); }

void QtDialogs::Show(DialogIcon icon, const std::string& text, const std::string& caption) {
  // This guarded copy turns null if the owner is destroyed before the queued call runs; the box
  // then parents to the active window, or to nothing.
  QPointer<QWidget> owner = owner_;
  // The owner is looked up when the box opens: by then the window that asked
  // for it may have closed.
  auto open = [owner, icon, text, caption] {
    auto* box = new QMessageBox(BoxIcon(icon), U(caption), U(text), QMessageBox::Ok, ActiveWindowOr(owner.data()));
    // Nothing else keeps the heap box's pointer, so closing the box is what frees it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
  };
  // With the owner as context, Qt drops the queued call if the owner is destroyed first; without
  // an owner, the application object carries the call.
  QObject* context = owner ? static_cast<QObject*>(owner.data()) : QCoreApplication::instance();
  QMetaObject::invokeMethod(context, open, Qt::QueuedConnection);
}

void PostedDialogs::Show(DialogIcon icon, const std::string& text, const std::string& caption) {
  // Without a live context object nothing is queued, and the box is dropped without notice.
  if (!context_) return;
  // The target is captured by pointer, so it must outlive the queued call.
  Dialogs* target = &target_;
  QMetaObject::invokeMethod(
      context_.data(), [target, icon, text, caption] { target->Show(icon, text, caption); }, Qt::QueuedConnection);
}

DialogAnswer QtDialogs::Ask(DialogIcon icon, const std::string& text, const std::string& caption,
                            DialogButtons buttons) {
  QMessageBox::StandardButtons shown = QMessageBox::Yes | QMessageBox::No;
  // Any buttons value other than OkCancel and YesNoCancel keeps the Yes and No pair.
  if (buttons == DialogButtons::OkCancel) shown = QMessageBox::Ok | QMessageBox::Cancel;
  if (buttons == DialogButtons::YesNoCancel) shown = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  QMessageBox box(BoxIcon(icon), U(caption), U(text), shown, Owner());
  // A warning's OK is the risky answer; Enter gives the safe one.
  if (icon == DialogIcon::Warning && buttons == DialogButtons::OkCancel) box.setDefaultButton(QMessageBox::Cancel);
  // Ok counts as Yes; any result other than Yes, Ok or No, Cancel included, gives Cancel.
  switch (box.exec()) {
    case QMessageBox::Yes:
    case QMessageBox::Ok:
      return DialogAnswer::Yes;
    case QMessageBox::No:
      return DialogAnswer::No;
    default:
      return DialogAnswer::Cancel;
  }
}

DialogAnswer QtDialogs::AskChoice(DialogIcon icon, const std::string& text, const std::string& caption,
                                  const std::string& yesText, const std::string& noText) {
  // Custom button texts need custom buttons, so the box starts with none.
  QMessageBox box(BoxIcon(icon), U(caption), U(text), QMessageBox::NoButton, Owner());
  QPushButton* yes = box.addButton(U(yesText), QMessageBox::AcceptRole);
  QPushButton* no = box.addButton(U(noText), QMessageBox::DestructiveRole);
  box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(yes);
  // Escape, or closing the box, clicks Cancel.
  box.setEscapeButton(QMessageBox::Cancel);
  box.exec();
  // The clicked button is compared by pointer, because exec does not report a standard button for
  // custom ones.
  if (box.clickedButton() == yes) return DialogAnswer::Yes;
  if (box.clickedButton() == no) return DialogAnswer::No;
  return DialogAnswer::Cancel;
}

std::optional<std::string> QtDialogs::ChoosePath(const PathRequest& request) {
  QFileDialog dlg(Owner(), U(request.title), U(request.start), U(request.filter));
  const bool save = request.mode == PathRequest::Mode::Save;
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Open mode accepts only an existing file; save mode also lets the user type a new name.
  if (!save) dlg.setFileMode(QFileDialog::ExistingFile);
  // The suffix is added when the user types a file name without one.
  if (!request.suffix.empty()) dlg.setDefaultSuffix(U(request.suffix));
  // Cancel, or an accept with no selected file, gives nothing; otherwise the first selected path
  // is returned.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.selectedFiles().front().toStdString();
}

std::optional<std::vector<bool>> QtDialogs::ChooseRows(const RowChoice& choice) {
  QDialog dlg(owner_.data());
  dlg.setObjectName(QStringLiteral("RowChoiceDialog"));
  dlg.setWindowTitle(U(choice.caption));
  // The layout, label, list and buttons are children of dlg and are destroyed with it when the
  // function returns.
  auto* layout = new QVBoxLayout(&dlg);
  auto* text = new QLabel(U(choice.text), &dlg);
  text->setWordWrap(true);
  layout->addWidget(text);
  auto* list = new QTreeWidget(&dlg);
  list->setObjectName(QStringLiteral("RowChoiceList"));
  list->setRootIsDecorated(false);
  list->setAlternatingRowColors(true);
  // Column 0 has no title and holds only the tick box, so the given columns start at 1.
  QStringList headers{QString()};
  for (const std::string& c : choice.columns) headers << U(c);
  list->setHeaderLabels(headers);
  for (const auto& row : choice.rows) {
    auto* item = new QTreeWidgetItem(list);
    // Every row starts ticked, so accepting at once keeps them all.
    item->setCheckState(0, Qt::Checked);
    for (std::size_t c = 0; c < row.size(); ++c) item->setText(int(c) + 1, U(row[c]));
  }
  list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  list->header()->setStretchLastSection(true);
  layout->addWidget(list, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  if (!choice.accept.empty()) buttons->button(QDialogButtonBox::Ok)->setText(U(choice.accept));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  layout->addWidget(buttons);
  // Wide enough for the values, never taller than the screen.
  const QRect screen = (owner_ ? owner_->screen() : QGuiApplication::primaryScreen())->availableGeometry();
  // With 10 rows on a screen 1040 pixels high, the height is min(960, 160 + 240) = 400.
  dlg.resize(std::min(screen.width() - 40, 760), std::min(screen.height() - 80, 160 + 24 * int(choice.rows.size())));
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  std::vector<bool> ticks;
  // One flag per row, in the order of choice.rows, since the list is never sorted.
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    ticks.push_back(list->topLevelItem(i)->checkState(0) == Qt::Checked);
  return ticks;
}

void QtDialogs::Beep() { QApplication::beep(); }

}  // namespace ktr
