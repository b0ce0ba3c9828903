// ktr-konfigurator: the workbench for KTR stepper-motor servo-controllers.

#include <QCommandLineParser>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>
#include <exception>
#include <string_view>

#include "app/app_config.h"
#include "app/ui/ktr_application.h"
#include "app/ui/workbench.h"
#include "link/hid/hidapi_backend.h"
#include "link/qt/qt_serial_port.h"

namespace {

// These four options are registered by Parse. Both parsers in main use this one set.
struct Options {
  QCommandLineOption port{QStringLiteral("port"), QStringLiteral("Connect to this serial port at start."),
                          QStringLiteral("PATH")};
  QCommandLineOption baud{QStringLiteral("baud"),
                          QStringLiteral("Baud rate for --port (9600, 19200, 38400, 57600, 115200)."),
                          QStringLiteral("B")};
  QCommandLineOption simulator{QStringLiteral("simulator"),
                               QStringLiteral("Connect to the built-in simulator at start.")};
  QCommandLineOption record{QStringLiteral("record"),
                            QStringLiteral("Record every message of the line, with its time, into FILE "
                                           "(JSON lines; ktr-sim --replay plays it back)."),
                            QStringLiteral("FILE")};
};

// Reads the command line; --help and --version print and end the program here.
void Parse(const QCoreApplication& app, QCommandLineParser& parser, const Options& options) {
  QCoreApplication::setApplicationName(QStringLiteral("ktr-konfigurator"));
  QCoreApplication::setApplicationVersion(QString::fromUtf8(ktr::kProgramVersion));
  parser.setApplicationDescription(QStringLiteral("KTR-KONFIGURATOR"));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOptions({options.port, options.baud, options.simulator, options.record});
  parser.addPositionalArgument(QStringLiteral("program"), QStringLiteral("A program (*.prg) to open in the editor."),
                               QStringLiteral("[program.prg]"));
  // process prints and exits for the help and version options, and also exits on an unknown
  // option.
  parser.process(app);
}

// Scans argv for the help and version switches. It stops at "--", because anything after it is
// positional.
bool AsksForHelpOrVersion(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "-h" || arg == "-?" || arg == "--help" || arg == "-v" || arg == "--version") return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options;
  // When a help or version switch is present, Parse on the plain core application prints and
  // exits, so the GUI application is not built.
  if (AsksForHelpOrVersion(argc, argv)) {
    // Help and the version need no screen (a shell over ssh has none).
    // --help-all lists the toolkit's options too, so it takes the full application.
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    Parse(app, parser, options);
  }
  // Every other command line reaches this point. Parse runs again on the full application, which
  // ends the program for an unknown option or --help-all.
  ktr::KtrApplication app(argc, argv);
  QCommandLineParser parser;
  Parse(app, parser, options);

  ktr::LinkStartRequest start;
  start.simulator = parser.isSet(options.simulator);
  start.port = parser.value(options.port).toStdString();
  if (parser.isSet(options.baud)) {
    bool ok = false;
    // toInt fails on text such as "19200x". A zero or negative value is rejected too, both with
    // exit code 2 before any window exists.
    start.baud = parser.value(options.baud).toInt(&ok);
    if (!ok || start.baud <= 0) {
      std::fprintf(stderr, "ktr-konfigurator: --baud needs a number, not \"%s\"\n",
                   parser.value(options.baud).toLocal8Bit().constData());
      return 2;
    }
  }
  // The conflict is checked here so it does not reach StartLink.
  if (start.simulator && !start.port.empty()) {
    std::fprintf(stderr, "ktr-konfigurator: --port and --simulator exclude each other\n");
    return 2;
  }

  try {
    // The serial and HID backends live in this block before the workbench, so they are destroyed
    // after it.
    ktr::QtSerialPort serial;
    ktr::HidapiBackend hid;
    ktr::WorkbenchPlatform platform;
    platform.serial = &serial;
    platform.hid = &hid;
    ktr::Workbench workbench(ktr::DefaultConfigPath(), platform);
    workbench.CreateWindows();
    workbench.Show();
    // Recording starts before the link, so the messages of a connection made at start-up are
    // captured. A file that cannot be written ends the program with code 2.
    if (parser.isSet(options.record) && !workbench.StartRecording(parser.value(options.record).toStdString())) {
      std::fprintf(stderr, "ktr-konfigurator: cannot write %s\n",
                   parser.value(options.record).toLocal8Bit().constData());
      return 2;
    }
    // StartLink returns false only when ConnectTo refuses the baud rate, hence this message.
    if (!workbench.StartLink(start)) {
      std::fprintf(stderr, "ktr-konfigurator: baud rate %d is not offered (9600, 19200, 38400, 57600, 115200)\n",
                   start.baud);
      return 2;
    }
    // A program given on the command line (a file manager's "open with")
    // opens in the program editor.
    const QStringList args = parser.positionalArguments();
    // Only the first argument ending in .prg, in any letter case, is opened. Later ones are
    // ignored.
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
