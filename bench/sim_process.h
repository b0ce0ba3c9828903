#pragma once
// A ktr-sim process serving a pseudo-terminal, for benchmarks that measure
// the workbench over the real serial path.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace ktr::bench {

// ktr-sim beside this build's benchmarks: <build>/bin/ktr-sim.
std::string SimPath() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (exe.parent_path().parent_path() / "bin" / "ktr-sim").string();
}

// A ktr-sim process serving a pseudo-terminal; stopped when destroyed.
class SimProcess {
 public:
  // extraArgs go to ktr-sim after --pty, e.g. {"--wire-time", "--fault", "delay=5"}.
  bool Start(std::string* error, const std::vector<std::string>& extraArgs = {}) {
    const std::string sim = SimPath();
    int out[2];
    if (::pipe(out) != 0) return Err(error, "pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv = {const_cast<char*>(sim.c_str()), const_cast<char*>("--pty")};
    for (const auto& a : extraArgs) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, sim.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
      ::close(out[0]);
      pid_ = -1;
      return Err(error, "cannot start " + sim);
    }
    // The first line is the device path.
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    if (line.rfind("/dev/", 0) != 0) return Err(error, "ktr-sim printed no device path");
    device_ = line;
    return true;
  }
  ~SimProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  const std::string& device() const { return device_; }
  // SIGUSR1 pulls or plugs the cable; SIGUSR2 writes the --state file.
  bool Signal(int sig) const { return pid_ > 0 && ::kill(pid_, sig) == 0; }
  // CPU time the process has used so far (user + system), in milliseconds.
  double cpuMs() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    // Fields after the name: state is field 3; utime and stime are 14 and 15.
    for (int i = 3; i <= 15 && rest >> field; ++i) {
      if (i == 14) utime = std::stod(field);
      if (i == 15) stime = std::stod(field);
    }
    return (utime + stime) * 1000.0 / double(::sysconf(_SC_CLK_TCK));
  }

 private:
  static bool Err(std::string* error, std::string text) {
    *error = std::move(text);
    return false;
  }
  pid_t pid_ = -1;
  std::string device_;
};

}  // namespace ktr::bench
