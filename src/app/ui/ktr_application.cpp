#include "app/ui/ktr_application.h"

#include <QMessageBox>
#include <exception>

#include "app/app_config.h"
#include "util/language.h"
#include "util/ui/language_text.h"

namespace ktr {

KtrApplication::KtrApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool KtrApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowError(QTr({"Nieznany błąd", "Unknown error"}));
  }
  return false;
}

void KtrApplication::ShowError(const QString& text) {
  // The box runs an event loop of its own; an exception raised while it is
  // up is not stacked into a second box.
  if (showing_) return;
  showing_ = true;
  if (errorBox_) {
    errorBox_(text);
  } else {
    QMessageBox::critical(activeWindow(), QString::fromUtf8(kProgramTitle), text);
  }
  showing_ = false;
}

}  // namespace ktr
