// ktr: the controller link on the command line, on the workbench's own core.
//
//   ktr ports
//   ktr search [--port PATH]...
//   ktr identify --port PATH [--baud B]
//   ktr monitor --port PATH [--baud B] [--count N] [--decimals D]
//   ktr config read|write FILE.cfg --port PATH [--baud B]
//   ktr config factory --port PATH [--baud B]
//   ktr config diff A.cfg [B.cfg] [--port PATH]...
//   ktr reg read ADDR[:TYPE]... --port PATH [--baud B] [--decimals D]
//   ktr reg write ADDR TYPE VALUE --port PATH [--baud B]
//   ktr reg retentive read|save|reset --port PATH [--baud B]
//   ktr upload PROGRAM.prg|PROGRAM.voz [--positions] [--no-verify] --port PATH
//   ktr download FILE.voz --port PATH
//   ktr run|stop|step|step-back|pause [--stop-timers] --port PATH
//   ktr break LINE --program PROGRAM.prg | ktr break --clear  --port PATH
//   ktr watch NAME... [--program PROGRAM.prg] [--count N] --port PATH
//   ktr provision --config FILE.cfg --program PROGRAM.prg [--start-mode N] [--positions]
//                 --report REPORT.csv PORT...

#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "cli/ktr_commands.h"
#include "cli/ktr_output.h"
#include "cli/ktr_session.h"
#include "util/text_parse.h"

namespace {

using ktr::cli::Args;
using ktr::cli::Output;

int Dispatch(int argc, char** argv, const Args& args);

constexpr const char* kUsage =
    "Usage: ktr COMMAND [OPTIONS]\n"
    "  ports                                  list the machine's serial ports\n"
    "  search [--port PATH]...                find a controller (given ports in order, else all)\n"
    "  identify --port PATH                   print the controller's identification\n"
    "  monitor --port PATH [--count N]        print one line per status received\n"
    "  config read FILE.cfg --port PATH       read the configuration into a settings file\n"
    "  config write FILE.cfg --port PATH      write a settings file to the controller\n"
    "  config factory --port PATH             restore the factory configuration\n"
    "  config diff A.cfg [B.cfg] [--port PATH]\n"
    "                                         the keys two configurations differ in (files or\n"
    "                                         controllers; exit 0 equal, 1 different, 2 error)\n"
    "  reg read ADDR[:TYPE]... --port PATH    read user registers (TYPE WORD|INT|DINT|REAL)\n"
    "  reg write ADDR TYPE VALUE --port PATH  write one user register\n"
    "  reg retentive read|save|reset --port PATH\n"
    "                                         registers 500..998 and the non-volatile memory\n"
    "  upload PROGRAM.prg|PROGRAM.voz [--positions] [--no-verify] --port PATH\n"
    "                                         send a program (a .prg is compiled first), read it back\n"
    "  download FILE.voz --port PATH          read the controller's program into a 32004-byte file\n"
    "  run | stop | step | step-back --port PATH\n"
    "  pause [--stop-timers] --port PATH      run control of the program in the controller\n"
    "  break LINE --program PROGRAM.prg --port PATH\n"
    "  break --clear --port PATH              set or clear the breakpoint\n"
    "  watch NAME... [--program PROGRAM.prg] [--count N] --port PATH\n"
    "                                         program state, line and watched values per status\n"
    "  provision --config FILE.cfg --program PROGRAM.prg|PROGRAM.voz [--start-mode N]\n"
    "            [--positions] --report REPORT.csv PORT...\n"
    "                                         set up every PORT (or glob) in parallel: configuration,\n"
    "                                         program, start mode N (0, 1, 2; default the file's),\n"
    "                                         all read back; one report row each (exit 1 if any failed)\n"
    "Options: --baud B (9600, 19200, 38400, 57600, 115200; default 38400),\n"
    "         --decimals D (decimals of live and REAL values, default from config.ini),\n"
    "         --json (the result as one JSON object; one object per line for monitor and watch),\n"
    "         --record FILE (every message out and in, with its time, as JSON lines),\n"
    "         -- (ends the options, so a negative VALUE can follow), -h, --help (this text)\n"
    "Exit codes: 0 done, 1 no answer / missing reply / refused, 2 bad arguments or file.\n";

bool ParseNumber(const std::string& text, int lo, int hi, int* out) {
  const std::optional<int> v = ktr::ParseInteger<int>(text, {}, lo, hi);
  if (v) *out = *v;
  return v.has_value();
}

// Options may stand anywhere after the command; "--" ends them, so a
// negative register value can follow it.
bool ParseArgs(int argc, char** argv, Args* args) {
  bool optionsDone = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (optionsDone || a.size() < 2 || a[0] != '-' || a[1] != '-') {
      args->words.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsDone = true;
      continue;
    }
    if (a == "--json") continue;  // taken before parsing
    if (a == "--positions" || a == "--no-verify" || a == "--stop-timers" || a == "--clear") {
      (a == "--positions"     ? args->positions
       : a == "--no-verify"   ? args->noVerify
       : a == "--stop-timers" ? args->stopTimers
                              : args->clear) = true;
      continue;
    }
    if (i + 1 >= argc) {
      Output::Complain("ktr: %s needs a value\n", a.c_str());
      return false;
    }
    const std::string v = argv[++i];
    int n = 0;
    if (a == "--port") {
      if (v.empty()) {
        Output::Complain("ktr: --port needs a device path\n");
        return false;
      }
      args->ports.push_back(v);
    } else if (a == "--baud") {
      if (!ParseNumber(v, 1, 4000000, &n)) {
        Output::Complain("ktr: bad baud rate %s\n", v.c_str());
        return false;
      }
      args->baud = n;
    } else if (a == "--count") {
      if (!ParseNumber(v, 1, 1000000000, &n)) {
        Output::Complain("ktr: --count needs a positive number\n");
        return false;
      }
      args->count = n;
    } else if (a == "--program") {
      args->program = v;
    } else if (a == "--record") {
      args->record = v;
    } else if (a == "--config" || a == "--report") {
      (a == "--config" ? args->config : args->report) = v;
    } else if (a == "--start-mode") {
      if (!ParseNumber(v, 0, 2, &n)) {
        Output::Complain("ktr: --start-mode needs 0, 1 or 2\n");
        return false;
      }
      args->startMode = n;
    } else if (a == "--decimals") {
      if (!ParseNumber(v, 0, 6, &n)) {
        Output::Complain("ktr: --decimals needs a number 0..6\n");
        return false;
      }
      args->decimals = n;
    } else {
      Output::Complain("ktr: unknown option %s\n", a.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h" || (i == 1 && a == "help")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  // --json first, so that even a usage error ends with a result object.
  for (int i = 1; i < argc && std::string(argv[i]) != "--"; ++i) {
    if (std::string(argv[i]) == "--json") {
      std::string command;
      for (int k = 1; k < argc && command.empty(); ++k)
        if (argv[k][0] != '-') command = argv[k];
      Output::UseJson(command);
    }
  }
  Args args;
  if (!ParseArgs(argc, argv, &args) || args.words.empty()) {
    if (args.words.empty()) Output::Complain("ktr: no command");
    std::fputs(kUsage, stderr);
    Output::Finish(ktr::cli::kExitUsage);
    return ktr::cli::kExitUsage;
  }
  if (Output::Json()) Output::UseJson(args.words[0]);  // the command, not an option's value
  const int code = Dispatch(argc, argv, args);
  Output::Finish(code);
  return code;
}

namespace {

int Dispatch(int argc, char** argv, const Args& args) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("ktr"));
  // Lines appear as they happen when the output goes to a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  // provision records each port into a file of its own, in its child.
  if (args.record && args.words[0] != "provision" && !ktr::cli::Session::RecordTo(*args.record)) {
    Output::Complain("ktr: cannot write %s", args.record->c_str());
    return ktr::cli::kExitUsage;
  }
  const std::string& command = args.words[0];
  if (command == "ports") return ktr::cli::RunPorts(args);
  if (command == "search") return ktr::cli::RunSearch(args);
  if (command == "identify") return ktr::cli::RunIdentify(args);
  if (command == "monitor") return ktr::cli::RunMonitor(args);
  if (command == "config") return ktr::cli::RunConfig(args);
  if (command == "reg") return ktr::cli::RunReg(args);
  if (command == "upload") return ktr::cli::RunUpload(args);
  if (command == "download") return ktr::cli::RunDownload(args);
  if (command == "run" || command == "stop" || command == "pause" || command == "step" || command == "step-back")
    return ktr::cli::RunProgramControl(args);
  if (command == "break") return ktr::cli::RunBreak(args);
  if (command == "watch") return ktr::cli::RunWatch(args);
  if (command == "provision") return ktr::cli::RunProvision(args);
  if (command == "provision-one") return ktr::cli::RunProvisionOne(args);
  Output::Complain("ktr: unknown command %s\n", command.c_str());
  std::fputs(kUsage, stderr);
  return ktr::cli::kExitUsage;
}

}  // namespace
