// ktr provision over pseudo-terminals with wire-time emulation: the same job
// (settings file, a 182-record program, start mode, all read back) on one
// simulated controller and on eight at once. Each iteration runs both, so
// the ratio compares runs made under the same load.
//
// Counters (seconds): one_s and eight_s, the wall time of `ktr provision`
// with one port and with eight; ratio = eight_s / one_s (the goal is at most
// 1.3: the controllers are set up in parallel, so eight take about as long
// as one).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "sim_process.h"

extern char** environ;

namespace {

std::string KtrPath() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (exe.parent_path().parent_path() / "bin" / "ktr").string();
}

// Runs ktr with args, its output thrown away; the exit status.
int RunKtr(const std::vector<std::string>& args) {
  const std::string ktr = KtrPath();
  std::vector<char*> argv = {const_cast<char*>(ktr.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, ktr.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double TimedProvision(const std::vector<std::string>& common, const std::vector<std::string>& ports, int* rc) {
  std::vector<std::string> args = common;
  args.insert(args.end(), ports.begin(), ports.end());
  const auto t0 = std::chrono::steady_clock::now();
  *rc = RunKtr(args);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_ProvisionEightVsOne(benchmark::State& state) {
  constexpr int kControllers = 8;
  std::vector<std::unique_ptr<ktr::bench::SimProcess>> sims;
  std::vector<std::string> ports;
  for (int i = 0; i < kControllers; ++i) {
    sims.push_back(std::make_unique<ktr::bench::SimProcess>());
    std::string error;
    if (!sims.back()->Start(&error, {"--wire-time", "--model", "KTR310"})) {
      state.SkipWithError(error.c_str());
      return;
    }
    ports.push_back(sims.back()->device());
  }
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("provision_bench." + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string cfg = (dir / "machine.cfg").string();
  const std::string prg = (dir / "robot.prg").string();
  const std::string report = (dir / "report.csv").string();
  if (RunKtr({"config", "read", cfg, "--port", ports[0]}) != 0) {
    state.SkipWithError("ktr config read failed");
    return;
  }
  {
    std::ofstream out(prg, std::ios::binary);
    out << "START:\r\n";
    for (int i = 1; i <= 60; ++i) out << "SET OUT1 = ON\r\nDELAY " << i << "\r\nSET OUT1 = OFF\r\n";
    out << "JUMP START\r\n";
  }
  const std::vector<std::string> common = {"provision",    "--config", cfg,        "--program", prg,
                                           "--start-mode", "1",        "--report", report};
  std::vector<double> one;
  std::vector<double> eight;
  for (auto _ : state) {
    int rc1 = 0;
    int rc8 = 0;
    one.push_back(TimedProvision(common, {ports[0]}, &rc1));
    eight.push_back(TimedProvision(common, ports, &rc8));
    if (rc1 != 0 || rc8 != 0) {
      state.SkipWithError("ktr provision failed");
      break;
    }
  }
  std::filesystem::remove_all(dir);
  if (one.empty() || eight.empty()) return;
  double sumOne = 0;
  double sumEight = 0;
  for (double v : one) sumOne += v;
  for (double v : eight) sumEight += v;
  state.counters["one_s"] = sumOne / double(one.size());
  state.counters["eight_s"] = sumEight / double(eight.size());
  state.counters["ratio"] = sumEight / sumOne;
}

}  // namespace

BENCHMARK(BM_ProvisionEightVsOne)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();
