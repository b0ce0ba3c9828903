// provision: the same configuration, program and start mode into many
// controllers at once, with a report row per controller.
//
// The session is built around one event loop per process (QCoreApplication)
// and one command's output, so every port gets a child process of its own:
// `ktr provision-one --json --port PORT ...` runs the whole job for that
// port on its own loop and ends with one result object, which the parent
// reads from a pipe. A child that fails, hangs up or crashes is one failed
// row; the others go on. The parent checks the settings file and compiles
// the program once before any port is touched, so a bad input is one usage
// error and not a failure on every controller.
//
//   parent:  inputs checked --> report header written --> children spawned
//            --> (a child ends: line printed, report rewritten)* --> summary
//   child:   connect (identification, configuration read) --> program compiled
//            for this controller --> settings written with the start mode held
//            at 0, read back --> upload, read back --> start mode written -->
//            configuration read back once more --> result object

#include <fcntl.h>
#include <glob.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/app_config.h"
#include "cli/ktr_commands.h"
#include "cli/ktr_output.h"
#include "cli/ktr_session.h"
#include "cli/ktr_steps.h"
#include "params/config_exchange.h"
#include "params/settings_file.h"
#include "transfer/block_file.h"
#include "transfer/link_transfer_port.h"
#include "transfer/program_source.h"
#include "transfer/program_transfer.h"
#include "util/file_io.h"

extern char** environ;

namespace ktr::cli {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

bool IsSourcePath(const std::string& path) { return Lower(std::filesystem::path(path).extension().string()) == ".prg"; }
bool IsCompiledPath(const std::string& path) {
  return Lower(std::filesystem::path(path).extension().string()) == ".voz";
}

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// The ports as given, a pattern the shell left alone expanded here, each
// device once: two names of one device (a by-id link and its tty) would
// have two processes fight over one line.
std::vector<std::string> ExpandPorts(const std::vector<std::string>& given) {
  std::vector<std::string> ports;
  std::vector<std::string> devices;
  auto add = [&](const std::string& port) {
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(port, ec);
    const std::string device = ec ? port : real.string();
    const auto seen = std::find(devices.begin(), devices.end(), device);
    if (seen != devices.end()) {
      Output::Warning("ktr: " + port + " is the same device as " + ports[std::size_t(seen - devices.begin())] +
                      "; provisioned once");
      return;
    }
    ports.push_back(port);
    devices.push_back(device);
  };
  for (const std::string& name : given) {
    if (name.find_first_of("*?[") == std::string::npos) {
      add(name);
      continue;
    }
    glob_t g{};
    const int rc = ::glob(name.c_str(), 0, nullptr, &g);
    if (rc == 0) {
      for (std::size_t i = 0; i < g.gl_pathc; ++i) add(g.gl_pathv[i]);
    } else {
      Output::Warning("ktr: no port matches " + name);
    }
    ::globfree(&g);
  }
  return ports;
}

// One field of a report row, quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// What became of one port.
struct PortJob {
  std::string port;
  std::string record;  // --record: this port's own file
  pid_t pid = -1;
  int outFd = -1;
  int errFd = -1;
  std::string out;  // the child's standard output: its result object
  std::string err;  // its standard error: the reason when there is no object
  std::chrono::steady_clock::time_point started;
  bool done = false;
  // The row.
  std::string model;
  std::optional<double> firmware;
  std::string version;
  std::string checksum;
  std::string result;
  double seconds = 0;
  bool ok() const { return result == "ok"; }
};

// --record FILE for many ports: a file for each, the port's name before the
// extension ("line.ttyUSB0.jsonl"), numbered when two ports share a name.
std::string PortRecordingPath(const std::string& record, const std::string& port, std::size_t index,
                              const std::vector<PortJob>& earlier) {
  const std::filesystem::path file(record);
  std::string name = std::filesystem::path(port).filename().string();
  for (char& c : name)
    if (c == ',' || c == ' ') c = '_';
  std::filesystem::path path = file;
  path.replace_filename(file.stem().string() + "." + name + file.extension().string());
  for (std::size_t k = 0; k < index; ++k)
    if (earlier[k].record == path.string()) {
      path.replace_filename(file.stem().string() + "." + name + "-" + std::to_string(index + 1) +
                            file.extension().string());
      break;
    }
  return path.string();
}

constexpr const char* kReportHeader = "port,model,firmware,version,checksum,result,seconds\n";

std::string ReportText(const std::vector<PortJob>& jobs) {
  std::string text = kReportHeader;
  for (const PortJob& j : jobs) {
    if (!j.done) continue;
    text += CsvField(j.port) + "," + CsvField(j.model) + "," + (j.firmware ? Fixed(*j.firmware, 2) : "") + "," +
            CsvField(j.version) + "," + CsvField(j.checksum) + "," + CsvField(j.result) + "," + Fixed(j.seconds, 2) +
            "\n";
  }
  return text;
}

// The row from the child's result object and exit status. "ok" only when
// the child exited 0 and its object says so: the child reports success only
// after reading back what it wrote.
void TakeResult(PortJob& j, int status) {
  nlohmann::json result;
  std::size_t end = j.out.size();
  while (end > 0) {
    const std::size_t begin = j.out.rfind('\n', end - 1);
    const std::size_t from = begin == std::string::npos ? 0 : begin + 1;
    const nlohmann::json line = nlohmann::json::parse(j.out.substr(from, end - from), nullptr, false);
    if (line.is_object()) {
      result = line;
      break;
    }
    if (begin == std::string::npos) break;
    end = begin;
  }
  if (result.is_object()) {
    j.model = result.value("model", "");
    if (result.contains("firmware") && result["firmware"].is_number()) j.firmware = result["firmware"].get<double>();
    j.version = result.value("version", "");
    j.checksum = result.value("checksum", "");
  }
  const bool exitedOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (exitedOk && result.is_object() && result.value("ok", false)) {
    j.result = "ok";
    return;
  }
  if (result.is_object() && result.contains("error") && result["error"].is_string()) {
    j.result = result["error"].get<std::string>();
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 130) {
    j.result = "interrupted";
  } else {
    // No object: the last line the child complained with, else how it ended.
    std::string last = j.err;
    while (!last.empty() && last.back() == '\n') last.pop_back();
    last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
    j.result = !last.empty()         ? last
               : WIFSIGNALED(status) ? "ktr ended by signal " + std::to_string(WTERMSIG(status))
               : exitedOk            ? "ktr gave no result"
                                     : "ktr exited with status " + std::to_string(WEXITSTATUS(status));
  }
  // An error the child produced on failure is never empty, but a row must say
  // something other than "ok".
  if (j.result.empty() || j.result == "ok") j.result = "failed";
}

volatile sig_atomic_t g_stop = 0;
void OnStopSignal(int) { g_stop = 1; }

bool Spawn(PortJob& j, const std::vector<std::string>& childArgs) {
  int out[2];
  int err[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return false;
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  std::vector<std::string> all = {"ktr", "provision-one", "--json", "--port", j.port};
  if (!j.record.empty()) all.insert(all.end(), {"--record", j.record});
  all.insert(all.end(), childArgs.begin(), childArgs.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  j.started = std::chrono::steady_clock::now();
  // This very program, whatever name or path it was started by.
  const int rc = ::posix_spawn(&j.pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  if (rc != 0) {
    ::close(out[0]);
    ::close(err[0]);
    j.pid = -1;
    return false;
  }
  j.outFd = out[0];
  j.errFd = err[0];
  return true;
}

void SayFinished(const PortJob& j) {
  if (j.ok()) {
    Output::Line(j.port + ": ok  " + j.model + " " + j.version + "  checksum " + j.checksum + "  " +
                 Fixed(j.seconds, 2) + " s");
  } else {
    Output::Line(j.port + ": FAILED: " + j.result + "  " + Fixed(j.seconds, 2) + " s");
  }
}

// Runs every job's child to its end, printing a line as each finishes and
// rewriting the report. False when the report could not be written.
bool RunJobs(std::vector<PortJob>& jobs, const std::vector<std::string>& childArgs, const std::string& report) {
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);

  bool reportOk = true;
  auto finish = [&](PortJob& j, int status, const char* reason = nullptr) {
    j.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - j.started).count();
    j.done = true;
    TakeResult(j, status);
    if (reason) j.result = reason;
    SayFinished(j);
    if (const auto error = WriteFileAtomically(report, ReportText(jobs))) {
      if (reportOk) Output::Error("ktr: " + *error);
      reportOk = false;
    }
  };
  for (PortJob& j : jobs) {
    if (!Spawn(j, childArgs)) finish(j, 0, "ktr: cannot start a process for the port");
  }
  bool stopSent = false;
  for (;;) {
    std::vector<pollfd> fds;
    std::vector<std::pair<PortJob*, bool>> owners;  // the job, and whether the fd is its stdout
    for (PortJob& j : jobs) {
      if (j.outFd >= 0) fds.push_back({j.outFd, POLLIN, 0}), owners.emplace_back(&j, true);
      if (j.errFd >= 0) fds.push_back({j.errFd, POLLIN, 0}), owners.emplace_back(&j, false);
    }
    if (fds.empty()) break;
    if (g_stop && !stopSent) {
      // Every child ends with its own result; the report keeps them.
      stopSent = true;
      for (PortJob& j : jobs)
        if (!j.done && j.pid > 0) ::kill(j.pid, SIGTERM);
    }
    const int n = ::poll(fds.data(), nfds_t(fds.size()), -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].revents == 0) continue;
      PortJob& j = *owners[i].first;
      const bool isOut = owners[i].second;
      char buf[4096];
      const ssize_t got = ::read(fds[i].fd, buf, sizeof buf);
      if (got > 0) {
        (isOut ? j.out : j.err).append(buf, std::size_t(got));
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      ::close(fds[i].fd);
      (isOut ? j.outFd : j.errFd) = -1;
      if (j.outFd < 0 && j.errFd < 0) {
        int status = 0;
        while (::waitpid(j.pid, &status, 0) < 0 && errno == EINTR) {
        }
        finish(j, status);
      }
    }
  }
  return reportOk;
}

}  // namespace

int RunProvision(const Args& args) {
  if (!args.config || !args.program || !args.report) {
    Output::Complain(
        "ktr: usage: ktr provision --config FILE.cfg --program PROGRAM.prg|PROGRAM.voz [--start-mode N] "
        "[--positions] --report REPORT.csv PORT...\n");
    return kExitUsage;
  }
  std::vector<std::string> given(args.words.begin() + 1, args.words.end());
  given.insert(given.end(), args.ports.begin(), args.ports.end());
  std::vector<PortJob> jobs;
  for (const std::string& port : ExpandPorts(given)) {
    jobs.emplace_back();
    jobs.back().port = port;
  }
  if (jobs.empty()) {
    Output::Complain("ktr: provision needs at least one PORT\n");
    return kExitUsage;
  }
  if (args.record) {
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      jobs[i].record = PortRecordingPath(*args.record, jobs[i].port, i, jobs);
      if (const auto error = WriteFileAtomically(jobs[i].record, std::string())) {
        Output::Complain("ktr: %s\n", error->c_str());
        return kExitUsage;
      }
    }
  }

  // The inputs, once for all ports.
  const FileRead config = ReadWholeFile(*args.config);
  if (!config.ok()) {
    Output::Complain("ktr: %s\n", config.error.c_str());
    return kExitUsage;
  }
  const std::string& path = *args.program;
  unsigned checksum = 0;
  if (IsSourcePath(path)) {
    SourceLimits limits;
    limits.retentive = ConfiguredRetentiveCodes();
    const auto program = CompileOrSay(path, limits);
    if (!program) return kExitUsage;
    if (args.positions && program->Upload().positionCount == 0) {
      Output::Complain("ktr: %s has no positions to send\n", path.c_str());
      return kExitUsage;
    }
    checksum = program->checksum();
  } else if (IsCompiledPath(path)) {
    const auto file = ReadCompiledFile(path);
    if (!file || !file->usable) {
      Output::Complain("ktr: %s: %s\n", path.c_str(),
                       !file ? program_file_texts::kCannotOpen : program_file_texts::kUnusable);
      return kExitUsage;
    }
    if (args.positions && !file->hasPositions) {
      Output::Complain("ktr: %s holds no positions (only a whole compiled file does)\n", path.c_str());
      return kExitUsage;
    }
    checksum = file->source.checksum;
  } else {
    Output::Complain("ktr: %s is neither a .prg nor a .voz file\n", path.c_str());
    return kExitUsage;
  }
  // The report's header now: a report that cannot be written stops the run
  // before any controller is touched, and a run cut short leaves its rows.
  if (const auto error = WriteFileAtomically(*args.report, std::string(kReportHeader))) {
    Output::Complain("ktr: %s\n", error->c_str());
    return kExitUsage;
  }

  std::vector<std::string> childArgs = {"--baud", std::to_string(args.baud), "--config", *args.config, "--program",
                                        path};
  if (args.startMode) childArgs.insert(childArgs.end(), {"--start-mode", std::to_string(*args.startMode)});
  if (args.positions) childArgs.push_back("--positions");
  Output::Line("provisioning " + std::to_string(jobs.size()) + " controller(s): " + *args.config + ", " + path +
               " (checksum " + Hex16(checksum) + ")");
  const bool reportWritten = RunJobs(jobs, childArgs, *args.report);

  nlohmann::json rows = nlohmann::json::array();
  std::vector<std::string> failed;
  for (const PortJob& j : jobs) {
    nlohmann::json row{{"port", j.port},         {"model", j.model},   {"version", j.version},
                       {"checksum", j.checksum}, {"result", j.result}, {"seconds", std::stod(Fixed(j.seconds, 2))}};
    row["firmware"] = j.firmware ? nlohmann::json(std::stod(Fixed(*j.firmware, 2))) : nlohmann::json(nullptr);
    rows.push_back(row);
    if (!j.ok()) failed.push_back(j.port);
  }
  const std::size_t okCount = jobs.size() - failed.size();
  std::string summary = "provisioned " + std::to_string(okCount) + " of " + std::to_string(jobs.size());
  if (!failed.empty()) {
    summary += "; failed:";
    for (const std::string& port : failed) summary += " " + port;
  }
  Output::Line(summary);
  Output::Line("report: " + *args.report);
  Output::Set("controllers", rows);
  Output::Set("provisioned", okCount);
  Output::Set("failed", failed.size());
  Output::Set("report", *args.report);
  Output::Set("checksum", Hex16(checksum));
  if (!reportWritten) return kExitUsage;
  if (!failed.empty()) Output::Set("error", summary);
  return failed.empty() ? kExitOk : kExitNoDevice;
}

int RunProvisionOne(const Args& args) {
  const std::string* port = SinglePort(args);
  if (!port) return kExitUsage;
  if (!args.config || !args.program) {
    Output::Complain("ktr: provision-one needs --config and --program\n");
    return kExitUsage;
  }
  const FileRead configFile = ReadWholeFile(*args.config);
  if (!configFile.ok()) {
    Output::Complain("ktr: %s\n", configFile.error.c_str());
    return kExitUsage;
  }
  ControllerConfig fromFile;
  const int startMode = args.startMode.value_or(LoadSettingsText(configFile.bytes, fromFile));
  if (startMode < 0 || startMode > 2) {
    Output::Complain("ktr: %s: start mode %d is not 0, 1 or 2\n", args.config->c_str(), startMode);
    return kExitUsage;
  }
  const std::string& path = *args.program;
  std::optional<CompiledFile> file;
  if (!IsSourcePath(path)) {
    file = ReadCompiledFile(path);
    if (!file || !file->usable) {
      Output::Complain("ktr: %s: %s\n", path.c_str(), program_file_texts::kUnusable);
      return kExitUsage;
    }
  }

  Session s;
  LinkTransferPort linkPort(s.link(), s.state());
  ProgramTransfer transfer(linkPort, s.timers());
  std::optional<CompiledProgram> program;
  UploadSource source;
  ControllerConfig written;
  std::function<void()> noReply;
  s.onTransferReply = [&](const std::uint8_t* m, std::size_t n) { transfer.TransferReply(m, n); };

  // Last, what the controller ended up holding: the settings as written,
  // with the start mode asked for.
  auto checkHeld = [&] {
    s.exchange().ReadFromDevice([&](const ChainResult& r) {
      if (!r.ok) return s.Fail(r.text + " (odczyt kontrolny)");
      ControllerConfig expected = written;
      expected.startMode.Activate = std::uint8_t(startMode);
      if (s.startModeIndex != startMode ||
          !SameConfig(ConfigFromDeviceState(s.state(), std::max(s.startModeIndex, 0)), expected)) {
        return s.Fail("ktr: the controller holds other settings than were written");
      }
      Output::Set("start_mode", startMode);
      s.Finish(kExitOk);
    });
  };
  transfer.onFinished = [&] {
    if (transfer.outcome() != TransferOutcome::Succeeded) return s.Fail("ktr: " + transfer.errorText());
    Output::Set("records", unsigned(source.count));
    Output::Set("checksum", Hex16(source.checksum));
    s.onNoReply = noReply;
    s.configPage.Rb_RunProgramMode = startMode;
    const bool sent = s.exchange().SaveStartModeToDevice(s.configPage, [&](const ChainResult& r) {
      if (!r.ok) return s.Fail(r.text + " (tryb uruchamiania)");
      checkHeld();
    });
    if (!sent && !s.finished()) s.Fail("ktr: the start mode could not be written");
  };

  s.ConnectThen(*port, args.baud, [&] {
    const auto id = DeviceIdentity::FromBytes(s.state().identity);
    if (!id) return s.Fail("ktr: identification unreadable");
    Output::Set("model", id->ModelName());
    Output::Set("firmware", std::stod(Fixed(id->firmwareVersion, 2)));
    Output::Set("version", id->VersionText());
    // The program must fit this controller before anything is written to it.
    if (file) {
      source = file->source;
    } else {
      program = CompileOrSay(path, LimitsOf(s.state()));
      if (!program) return s.Finish(kExitUsage);
      source = program->Upload();
    }
    if (args.positions && source.positionCount == 0) {
      return s.Fail("ktr: " + path + " has no positions to send", kExitUsage);
    }
    // The start mode stays "do not start" until the program is confirmed
    // whole, so a controller whose upload failed never starts a part of one.
    WriteSettingsThen(s, *args.config, 0, [&](const ControllerConfig& held) {
      written = held;
      // The transfer repeats its own steps and ends with its own error.
      noReply = s.onNoReply;
      s.onNoReply = [] {};
      UploadOptions options;
      options.sendPositions = args.positions;
      options.verify = true;
      if (transfer.StartUpload(source, options) != TransferOutcome::Running) {
        s.Fail("ktr: " + transfer.errorText());
      }
    });
  });
  return s.Run();
}

}  // namespace ktr::cli
