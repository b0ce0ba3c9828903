#pragma once
// The commands of the ktr tool. Each runs on the already created
// QCoreApplication and returns the process exit code (see ktr_session.h).

#include <optional>
#include <string>
#include <vector>

namespace ktr::cli {

inline constexpr int kDefaultBaud = 38400;

struct Args {
  std::vector<std::string> words;  // the command and its operands, options removed
  std::vector<std::string> ports;  // every --port, in order
  int baud = kDefaultBaud;
  std::optional<int> count;            // --count
  std::optional<int> decimals;         // --decimals
  std::optional<std::string> program;  // --program
  std::optional<std::string> config;   // --config (provision)
  std::optional<std::string> report;   // --report (provision)
  std::optional<int> startMode;        // --start-mode (provision)
  bool positions = false;              // --positions
  bool noVerify = false;               // --no-verify
  bool stopTimers = false;             // --stop-timers
  bool clear = false;                  // --clear
  std::optional<std::string> record;   // --record FILE
};

int RunPorts(const Args& args);
int RunSearch(const Args& args);
int RunIdentify(const Args& args);
int RunMonitor(const Args& args);
int RunConfig(const Args& args);  // config read|write|factory
int RunReg(const Args& args);     // reg read|write|retentive
int RunUpload(const Args& args);
int RunDownload(const Args& args);
int RunProgramControl(const Args& args);  // run, stop, pause, step, step-back
int RunBreak(const Args& args);
int RunWatch(const Args& args);
// provision: every port in parallel, one child process each; provision-one
// is what such a child runs for its port.
int RunProvision(const Args& args);
int RunProvisionOne(const Args& args);

// The one port a command talks to; prints why when there is not exactly one.
const std::string* SinglePort(const Args& args);

// Decimals of live values and REAL registers: --decimals, else config.ini's
// DecimalPoint, else the workbench's default.
int DisplayDecimals(const Args& args);

// Text of a register type name (WORD, INT, DINT, REAL, any case) as its
// index; nullopt for other names.
std::optional<int> ParseRegType(const std::string& name);

}  // namespace ktr::cli
