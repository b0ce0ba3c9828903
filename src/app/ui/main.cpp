// ktr-konfigurator: the workbench for KTR stepper-motor servo-controllers.

#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "app/app_config.h"
#include "app/ui/workbench.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ktr-konfigurator"));
  QApplication::setApplicationDisplayName(QString::fromUtf8(ktr::kProgramTitle));
  QApplication::setApplicationVersion(QString::fromUtf8(ktr::kProgramVersion));
  try {
    ktr::Workbench workbench(ktr::DefaultConfigPath());
    workbench.CreateWindows();
    workbench.Show();
    return app.exec();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, QString::fromUtf8(ktr::kProgramTitle), QString::fromUtf8(e.what()));
    return 1;
  }
}
