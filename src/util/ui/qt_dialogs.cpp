#include "util/ui/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace ktr {

namespace {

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
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) return modal;
  if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) return active;
  return fallback;
}

}  // namespace

QWidget* QtDialogs::Owner() const { return ActiveWindowOr(owner_.data()); }

void QtDialogs::Show(DialogIcon icon, const std::string& text, const std::string& caption) {
  QPointer<QWidget> owner = owner_;
  // The owner is looked up when the box opens: by then the window that asked
  // for it may have closed.
  auto open = [owner, icon, text, caption] {
    auto* box = new QMessageBox(BoxIcon(icon), U(caption), U(text), QMessageBox::Ok, ActiveWindowOr(owner.data()));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
  };
  QObject* context = owner ? static_cast<QObject*>(owner.data()) : QCoreApplication::instance();
  QMetaObject::invokeMethod(context, open, Qt::QueuedConnection);
}

void PostedDialogs::Show(DialogIcon icon, const std::string& text, const std::string& caption) {
  if (!context_) return;
  Dialogs* target = &target_;
  QMetaObject::invokeMethod(
      context_.data(), [target, icon, text, caption] { target->Show(icon, text, caption); }, Qt::QueuedConnection);
}

DialogAnswer QtDialogs::Ask(DialogIcon icon, const std::string& text, const std::string& caption,
                            DialogButtons buttons) {
  QMessageBox::StandardButtons shown = QMessageBox::Yes | QMessageBox::No;
  if (buttons == DialogButtons::OkCancel) shown = QMessageBox::Ok | QMessageBox::Cancel;
  if (buttons == DialogButtons::YesNoCancel) shown = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  QMessageBox box(BoxIcon(icon), U(caption), U(text), shown, Owner());
  // A warning's OK is the risky answer; Enter gives the safe one.
  if (icon == DialogIcon::Warning && buttons == DialogButtons::OkCancel) box.setDefaultButton(QMessageBox::Cancel);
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
  QMessageBox box(BoxIcon(icon), U(caption), U(text), QMessageBox::NoButton, Owner());
  QPushButton* yes = box.addButton(U(yesText), QMessageBox::AcceptRole);
  QPushButton* no = box.addButton(U(noText), QMessageBox::DestructiveRole);
  box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(yes);
  box.setEscapeButton(QMessageBox::Cancel);
  box.exec();
  if (box.clickedButton() == yes) return DialogAnswer::Yes;
  if (box.clickedButton() == no) return DialogAnswer::No;
  return DialogAnswer::Cancel;
}

std::optional<std::string> QtDialogs::ChoosePath(const PathRequest& request) {
  QFileDialog dlg(Owner(), U(request.title), U(request.start), U(request.filter));
  const bool save = request.mode == PathRequest::Mode::Save;
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (!save) dlg.setFileMode(QFileDialog::ExistingFile);
  if (!request.suffix.empty()) dlg.setDefaultSuffix(U(request.suffix));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.selectedFiles().front().toStdString();
}

void QtDialogs::Beep() { QApplication::beep(); }

}  // namespace ktr
