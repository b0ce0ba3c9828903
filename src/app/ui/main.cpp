// ktr-konfigurator: the workbench for KTR stepper-motor servo-controllers.

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <exception>

#include "app/app_config.h"
#include "app/ui/workbench.h"
#include "link/hid/hidapi_backend.h"
#include "link/qt/qt_serial_port.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ktr-konfigurator"));
  QApplication::setApplicationDisplayName(QString::fromUtf8(ktr::kProgramTitle));
  QApplication::setApplicationVersion(QString::fromUtf8(ktr::kProgramVersion));
  try {
    ktr::QtSerialPort serial;
    ktr::HidapiBackend hid;
    ktr::WorkbenchPlatform platform;
    platform.serial = &serial;
    platform.hid = &hid;
    ktr::Workbench workbench(ktr::DefaultConfigPath(), platform);
    workbench.CreateWindows();
    workbench.Show();
    // A program given on the command line (a file manager's "open with")
    // opens in the program editor.
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
      if (args[i].endsWith(QStringLiteral(".prg"), Qt::CaseInsensitive) && !args[i].startsWith(QLatin1Char('-'))) {
        workbench.OpenProgramInEditor(QFileInfo(args[i]).absoluteFilePath().toStdString());
        break;
      }
    }
    return app.exec();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, QString::fromUtf8(ktr::kProgramTitle), QString::fromUtf8(e.what()));
    return 1;
  }
}
