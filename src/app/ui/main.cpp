// ktr-konfigurator: the workbench for KTR stepper-motor servo-controllers.

#include <QCommandLineParser>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>
#include <exception>

#include "app/app_config.h"
#include "app/ui/ktr_application.h"
#include "app/ui/workbench.h"
#include "link/hid/hidapi_backend.h"
#include "link/qt/qt_serial_port.h"

int main(int argc, char** argv) {
  ktr::KtrApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ktr-konfigurator"));
  QApplication::setApplicationVersion(QString::fromUtf8(ktr::kProgramVersion));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("KTR-KONFIGURATOR"));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Connect to this serial port at start."),
                                      QStringLiteral("PATH"));
  const QCommandLineOption baudOption(QStringLiteral("baud"),
                                      QStringLiteral("Baud rate for --port (9600, 19200, 38400, 57600, 115200)."),
                                      QStringLiteral("B"));
  const QCommandLineOption simOption(QStringLiteral("simulator"),
                                     QStringLiteral("Connect to the built-in simulator at start."));
  parser.addOption(portOption);
  parser.addOption(baudOption);
  parser.addOption(simOption);
  const QCommandLineOption recordOption(QStringLiteral("record"),
                                        QStringLiteral("Record every message of the line, with its time, into FILE "
                                                       "(JSON lines; ktr-sim --replay plays it back)."),
                                        QStringLiteral("FILE"));
  parser.addOption(recordOption);
  parser.addPositionalArgument(QStringLiteral("program"), QStringLiteral("A program (*.prg) to open in the editor."),
                               QStringLiteral("[program.prg]"));
  parser.process(app);

  ktr::LinkStartRequest start;
  start.simulator = parser.isSet(simOption);
  start.port = parser.value(portOption).toStdString();
  if (parser.isSet(baudOption)) {
    bool ok = false;
    start.baud = parser.value(baudOption).toInt(&ok);
    if (!ok || start.baud <= 0) {
      std::fprintf(stderr, "ktr-konfigurator: --baud needs a number, not \"%s\"\n",
                   parser.value(baudOption).toLocal8Bit().constData());
      return 2;
    }
  }
  if (start.simulator && !start.port.empty()) {
    std::fprintf(stderr, "ktr-konfigurator: --port and --simulator exclude each other\n");
    return 2;
  }

  try {
    ktr::QtSerialPort serial;
    ktr::HidapiBackend hid;
    ktr::WorkbenchPlatform platform;
    platform.serial = &serial;
    platform.hid = &hid;
    ktr::Workbench workbench(ktr::DefaultConfigPath(), platform);
    workbench.CreateWindows();
    workbench.Show();
    if (parser.isSet(recordOption) && !workbench.StartRecording(parser.value(recordOption).toStdString())) {
      std::fprintf(stderr, "ktr-konfigurator: cannot write %s\n", parser.value(recordOption).toLocal8Bit().constData());
      return 2;
    }
    if (!workbench.StartLink(start)) {
      std::fprintf(stderr, "ktr-konfigurator: baud rate %d is not offered (9600, 19200, 38400, 57600, 115200)\n",
                   start.baud);
      return 2;
    }
    // A program given on the command line (a file manager's "open with")
    // opens in the program editor.
    const QStringList args = parser.positionalArguments();
    for (const QString& arg : args) {
      if (arg.endsWith(QStringLiteral(".prg"), Qt::CaseInsensitive)) {
        workbench.OpenProgramInEditor(QFileInfo(arg).absoluteFilePath().toStdString());
        break;
      }
    }
    return app.exec();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, QString::fromUtf8(ktr::kProgramTitle), QString::fromUtf8(e.what()));
    return 1;
  }
}
