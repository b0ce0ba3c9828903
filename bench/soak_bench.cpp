// The workbench left connected to a bad line: ktr-sim serves a virtual
// controller on a pseudo-terminal that drops, corrupts, splits, delays and
// doubles replies; the whole workbench (every window made, the program editor
// shown with the motion chart beside the code) runs a program on it and polls
// it every 50 ms. Every cycle it does what a user does now and then: writes
// the drive configuration, writes a user register, uploads the editor's
// program with read-back and starts it again.
//
// After each operation ktr-sim is asked (SIGUSR2, --state) what the controller
// holds, so an operation counts as right only when the controller holds what
// the user was told it holds; one that failed must have told the user so.
// Success with wrong data, an operation that neither succeeded nor told of a
// failure, and a request still unanswered at the end fail the run (exit 1).
//
// KTR_SOAK_SECONDS (default 3600) is the length, KTR_SOAK_CYCLE_SECONDS
// (default 120) the time from one cycle's start to the next.
//
// Counters: resident memory after the first cycle, half way and at the end, its growth
// (MB and MB per hour), the workbench's CPU (percent of one core), the poll
// period (median, 99th percentile, worst) outside the operations, the
// operations by outcome, the link losses and ktr-sim's faults.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui/link_stack.h"
#include "app/ui/tf_main.h"
#include "app/ui/workbench.h"
#include "bench_support.h"
#include "link/connection_manager.h"
#include "link/qt/qt_serial_port.h"
#include "protocol/message_code.h"
#include "protocol/status_history.h"
#include "qt_bench_main.h"
#include "sim_process.h"
#include "transfer/program_transfer.h"
#include "transfer/ui/tf_form_upload.h"
#include "util/dialogs.h"
#include "workbench/ui/program_test_panel.h"
#include "workbench/ui/tf_rer_evir.h"
#include "workbench_rig.h"

using ktr::bench::Percentile;
using ktr::bench::SimProcess;

namespace {

// The run fails (exit 1) when the workbench told a success the controller
// does not hold, kept silent about a failure or left a request unanswered.
void Fail() { ktr::bench::exitCode = 1; }

double EnvSeconds(const char* name, double fallback) {
  const char* v = std::getenv(name);
  return v && std::atof(v) > 0 ? std::atof(v) : fallback;
}

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double RssMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

double CpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// What the user was told, and every question answered as a user who wants
// the operation done answers it.
class SoakDialogs : public ktr::Dialogs {
 public:
  void Show(ktr::DialogIcon icon, const std::string& text, const std::string& caption) override {
    boxes.push_back({icon, caption + ": " + text});
  }
  ktr::DialogAnswer Ask(ktr::DialogIcon, const std::string&, const std::string&, ktr::DialogButtons) override {
    return ktr::DialogAnswer::Yes;
  }
  // The editor saves a new program before it compiles it.
  std::optional<std::string> ChoosePath(const ktr::PathRequest& request) override {
    if (request.mode == ktr::PathRequest::Mode::Save) return savePath;
    return std::nullopt;
  }
  std::optional<std::vector<bool>> ChooseRows(const ktr::RowChoice& choice) override {
    return std::vector<bool>(choice.rows.size(), true);
  }
  struct Box {
    ktr::DialogIcon icon;
    std::string text;
  };
  std::vector<Box> boxes;
  std::string savePath;
};

// Times the polls (status, user registers, watched values: one a tick) as
// they go onto the line.
class PollTapPort : public ktr::bench::CountingPort {
 public:
  using CountingPort::CountingPort;
  void send(const std::uint8_t* data, std::size_t length) override {
    using ktr::MessageCode;
    const std::uint8_t code = length > 2 ? data[2] : 0;
    if (code == std::uint8_t(MessageCode::StatusPoll) || code == std::uint8_t(MessageCode::UserRegRead) ||
        code == std::uint8_t(MessageCode::WatchRead))
      polls.push_back({Now(), busy, code == std::uint8_t(MessageCode::StatusPoll)});
    CountingPort::send(data, length);
  }
  std::size_t StatusPolls() const {
    return std::size_t(std::count_if(polls.begin(), polls.end(), [](const Poll& p) { return p.status; }));
  }
  struct Poll {
    double t;
    bool duringOperation;
    bool status;
  };
  std::vector<Poll> polls;
  bool busy = false;
};

// The editor's program of one cycle: a back-and-forth move with a counter
// the watch grid and the chart follow. The cycle's number makes every upload
// a different program.
std::vector<std::string> CycleProgram(int cycle) {
  return {"// soak " + std::to_string(cycle),
          "SET A = " + std::to_string(cycle),
          "PETLA:",
          "PABS " + std::to_string(1000 + cycle % 7 * 100),
          "WAITPOS",
          "PABS 0",
          "WAITPOS",
          "SET A = A + 1",
          "JUMP PETLA",
          "END"};
}

template <typename T>
T* Child(QWidget& root, const char* name) {
  T* w = root.findChild<T*>(QString::fromLatin1(name));
  if (!w) {
    std::fprintf(stderr, "soak: no %s in the main window\n", name);
    std::abort();
  }
  return w;
}

// Brings the main window's tab that holds `w` to the front, as a user does
// before using its buttons.
void ShowTabOf(QTabWidget& tabs, QWidget* w) {
  for (int i = 0; i < tabs.count(); ++i)
    if (tabs.widget(i) == w || tabs.widget(i)->isAncestorOf(w)) tabs.setCurrentIndex(i);
}

struct OpCount {
  int right = 0, failedAndTold = 0, wrong = 0, silent = 0;
};

class Soak {
 public:
  Soak(ktr::Workbench& w, SimProcess& sim, SoakDialogs& dialogs, PollTapPort& port, std::string statePath,
       double seconds, double cycleSeconds)
      : w_(w),
        sim_(sim),
        dialogs_(dialogs),
        port_(port),
        statePath_(std::move(statePath)),
        seconds_(seconds),
        cycleSeconds_(cycleSeconds) {
    QObject::connect(&tick_, &QTimer::timeout, [this] { Tick(); });
    tick_.start(20);
  }

  enum class Op { Config, Register, Upload, Start };
  static const char* Name(Op op) {
    switch (op) {
      case Op::Config:
        return "config write";
      case Op::Register:
        return "register write";
      case Op::Upload:
        return "upload";
      case Op::Start:
        return "program start";
    }
    return "";
  }

  OpCount counts[4];
  std::vector<std::string> notes;
  double rssAfterFirstCycle = 0, rssAtHalf = 0, rssMax = 0, cpuAtStart = 0, startedAt = 0, endedAt = 0;
  int cycles = 0, linkLosses = 0;
  bool leftUnanswered = false, upAtEnd = false, chartShownAtEnd = false;
  nlohmann::json line;  // ktr-sim's count of requests, replies and faults

 private:
  ktr::ConnectionManager& Link() { return w_.link().Manager(); }

  void Note(const std::string& text) {
    char at[32];
    std::snprintf(at, sizeof at, "[%7.1f s] ", Now() - startedAt);
    notes.push_back(at + text);
    std::fprintf(stderr, "soak: %s\n", notes.back().c_str());
  }

  void Tick() {
    const double now = Now();
    rssMax = std::max(rssMax, RssMb());
    if (wasUp_ && !Link().LinkUp()) ++linkLosses;
    wasUp_ = Link().LinkUp();
    FollowStatusLine();
    if (step_) {
      // A step may set the next one: the running one lives until it returns.
      const std::function<void()> step = step_;
      step();
      return;
    }
    if (startedAt == 0) {
      // Connected, the configuration read and no request but a poll left.
      upTicks_ = Link().LinkUp() && Link().QueuedRequests() == 0 ? upTicks_ + 1 : 0;
      if (upTicks_ < 100) return;
      startedAt = now;
      cpuAtStart = CpuSeconds();
      nextCycle_ = now;
    }
    // Half way as well as at the end: growth that levels off is no leak.
    if (rssAtHalf == 0 && now - startedAt >= seconds_ / 2) rssAtHalf = RssMb();
    if (now - startedAt >= seconds_) return Finish();
    if (now >= nextCycle_) {
      nextCycle_ += cycleSeconds_;
      ++cycles;
      RunCycle();
    }
  }

  // One operation at a time: each ends in Verify, which starts the next.
  void RunCycle() {
    port_.busy = true;
    queue_ = {Op::Config, Op::Register, Op::Upload, Op::Start};
    Next();
  }

  void Next() {
    if (queue_.empty()) {
      port_.busy = false;
      step_ = nullptr;
      if (cycles == 1) rssAfterFirstCycle = RssMb();
      return;
    }
    const Op op = queue_.front();
    queue_.erase(queue_.begin());
    boxesBefore_ = dialogs_.boxes.size();
    statusErrorsBefore_ = statusErrors_.size();
    opStarted_ = Now();
    switch (op) {
      case Op::Config:
        return WriteConfig();
      case Op::Register:
        return WriteRegister();
      case Op::Upload:
        return Upload();
      case Op::Start:
        return StartProgram();
    }
  }

  // What the user was told since the operation began: the first box, else
  // the first failure on the status line ("Brak odpowiedzi sterownika").
  std::optional<std::string> Told() const {
    if (dialogs_.boxes.size() > boxesBefore_) return dialogs_.boxes[boxesBefore_].text;
    if (statusErrors_.size() > statusErrorsBefore_) return statusErrors_[statusErrorsBefore_];
    return std::nullopt;
  }

  // The status line's failures as they come (its history keeps the last 100).
  void FollowStatusLine() {
    const auto& history = w_.statusHistory().entries();
    if (history.empty() || (history.size() == historySize_ && history.back() == lastEntry_)) return;
    historySize_ = history.size();
    lastEntry_ = history.back();
    if (lastEntry_.tone == ktr::StatusTone::Error) statusErrors_.push_back("status: " + lastEntry_.text);
  }

  // Waits for `done` (the operation's own sign of success) or a box; after
  // `limit` seconds with neither the operation was silent.
  void Await(Op op, double limit, std::function<bool()> done, std::function<bool(const nlohmann::json&)> holds) {
    step_ = [=, this] {
      if (done()) return Verify(op, holds);
      if (const auto told = Told()) {
        ++counts[int(op)].failedAndTold;
        Note(std::string(Name(op)) + " failed, told: " + *told);
        return Next();
      }
      if (Now() - opStarted_ > limit) {
        ++counts[int(op)].silent;
        Note(std::string(Name(op)) + ": neither done nor a failure told in " + std::to_string(int(limit)) + " s");
        return Next();
      }
    };
  }

  // Asks ktr-sim what the controller holds and checks it against what the
  // user was told.
  void Verify(Op op, std::function<bool(const nlohmann::json&)> holds) {
    AskState([this, op, holds](const nlohmann::json& j) {
      if (holds(j)) {
        ++counts[int(op)].right;
      } else {
        ++counts[int(op)].wrong;
        Note(std::string(Name(op)) + " reported done, but the controller holds " + j.dump());
      }
      Next();
    });
  }

  // Has ktr-sim write what it holds and hands that on once it is there.
  void AskState(std::function<void(const nlohmann::json&)> then) {
    const int dump = ++dumps_;
    const double asked = Now();
    sim_.Signal(SIGUSR2);
    step_ = [=, this] {
      std::ifstream f(statePath_);
      const nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
      if (!j.is_discarded() && j.value("dump", 0) >= dump) return then(j);
      if (Now() - asked > 5) {
        Note("ktr-sim wrote no state");
        Fail();
        return then(nlohmann::json::object());
      }
    };
  }

  void WriteConfig() {
    QWidget& main = w_.main();
    auto* vmax = Child<QLineEdit>(main, "Edit_Vmax");
    ShowTabOf(*Child<QTabWidget>(main, "PageControl1"), vmax);
    const int vel = 4000 + cycles % 50 * 10;
    vmax->setText(QString::number(vel));
    Child<QPushButton>(main, "Btn_SaveAxisParamToDev")->click();
    Await(
        Op::Config, 30,
        [this] {
          const auto told = Told();
          return told && told->find("Ustawienia zapisane w sterowniku") != std::string::npos;
        },
        [vel](const nlohmann::json& j) { return std::fabs(j.value("vel", 0.0) - vel) < 1e-3; });
  }

  void WriteRegister() {
    QWidget& main = w_.main();
    auto* address = Child<QLineEdit>(main, "Edit_AddrUserReg1");
    ShowTabOf(*Child<QTabWidget>(main, "PageControl1"), address);
    address->setText("20");
    Child<QComboBox>(main, "Cb_Type_UserReg1")->setCurrentIndex(0);  // WORD
    const int value = 1000 + cycles;
    Child<QLineEdit>(main, "Edit_NewValUserReg1")->setText(QString::number(value));
    Child<QPushButton>(main, "Btn_SetValUserReg01")->click();
    auto* actual = Child<QLineEdit>(main, "Edit_ActValUserReg1");
    // The page reads the registers back while it is shown: the value there
    // is the controller's word.
    Await(
        Op::Register, 15, [actual, value] { return actual->text() == QString::number(value); },
        [value](const nlohmann::json& j) {
          const auto words = j.find("words");
          return words != j.end() && words->size() > 20 && (*words)[20].get<int>() == value;
        });
  }

  void Upload() {
    ktr::TFRerEvir& editor = w_.rerEvir();
    editor.document().SetAllLines(CycleProgram(cycles));
    if (!w_.programTest().SendToController()) {
      ++counts[int(Op::Upload)].silent;
      Note("the editor did not compile the cycle's program");
      Fail();
      return Next();
    }
    ktr::TFormUpload& window = w_.upload();
    const ktr::UploadSource sent = ktr::UploadSource::FromImage(editor.image());
    window.Cb_VerifyAfterUpload->setChecked(true);
    window.Btn_Upload->click();
    Await(
        Op::Upload, 180,
        [&window] {
          return !window.transfer().running() && window.transfer().outcome() == ktr::TransferOutcome::Succeeded;
        },
        [count = sent.count, checksum = sent.checksum](const nlohmann::json& j) {
          return j.value("program_count", -1) == count && j.value("program_checksum", -1) == checksum;
        });
    // A failed transfer tells in its window's log and the status line, not
    // in a box: its own outcome and error text count as told.
    auto waitForBox = step_;
    step_ = [this, waitForBox, &window] {
      const ktr::ProgramTransfer& t = window.transfer();
      if (!t.running() && t.outcome() != ktr::TransferOutcome::Succeeded &&
          t.outcome() != ktr::TransferOutcome::Running) {
        if (t.errorText().empty()) {
          ++counts[int(Op::Upload)].silent;
          Note("upload failed without a word");
        } else {
          ++counts[int(Op::Upload)].failedAndTold;
          Note("upload failed, told: " + t.errorText());
        }
        if (window.isVisible()) window.close();
        return Next();
      }
      waitForBox();
    };
  }

  // As a user does: once the status after the upload has enabled Start.
  void StartProgram() {
    QPushButton* start = w_.rerEvir().RunControls().start;
    step_ = [this, start] {
      if (!start->isEnabled()) {
        if (Now() - opStarted_ < 10) return;
        ++counts[int(Op::Start)].silent;
        Note("Start stayed disabled for 10 s after the upload");
        return Next();
      }
      start->click();
      // Polls wait while the start waits for its reply, so what the status
      // polls after it bring back is the state after the start.
      const std::size_t before = port_.StatusPolls();
      Await(
          Op::Start, 15,
          [this, before] {
            return port_.StatusPolls() >= before + 3 &&
                   w_.deviceState().status.programState() == std::uint8_t(ktr::ProgramState::Running);
          },
          [](const nlohmann::json& j) { return j.value("program_state", -1) == int(ktr::ProgramState::Running); });
    };
  }

  void Finish() {
    endedAt = Now();
    const double cpu = CpuSeconds() - cpuAtStart;
    cpuPercent_ = 100.0 * cpu / (endedAt - startedAt);
    // No more polls: whatever is queued or on the wire must be answered or
    // given up within the link's own time-outs.
    Link().StopPollTimer();
    const double stopped = Now();
    step_ = [this, stopped] {
      if (Now() - stopped < 3) return;
      leftUnanswered = Link().QueuedRequests() > 0 || Link().InFlightCode().has_value();
      upAtEnd = Link().LinkUp();
      chartShownAtEnd = w_.rerEvir().ChartDock() && w_.rerEvir().ChartDock()->isVisible();
      AskState([this](const nlohmann::json& j) {
        line = j.value("line", nlohmann::json::object());
        tick_.stop();
        QCoreApplication::quit();
      });
    };
  }

 public:
  double cpuPercent_ = 0;

 private:
  ktr::Workbench& w_;
  SimProcess& sim_;
  SoakDialogs& dialogs_;
  PollTapPort& port_;
  std::string statePath_;
  double seconds_, cycleSeconds_;
  QTimer tick_;
  std::function<void()> step_;
  std::vector<Op> queue_;
  std::size_t boxesBefore_ = 0;
  std::vector<std::string> statusErrors_;
  std::size_t statusErrorsBefore_ = 0, historySize_ = 0;
  ktr::StatusEntry lastEntry_;
  double opStarted_ = 0, nextCycle_ = 0;
  int upTicks_ = 0, dumps_ = 0;
  bool wasUp_ = false;
};

void BM_Soak(benchmark::State& state) {
  const double seconds = EnvSeconds("KTR_SOAK_SECONDS", 3600);
  const double cycleSeconds = EnvSeconds("KTR_SOAK_CYCLE_SECONDS", 120);
  for (auto _ : state) {
    QTemporaryDir dir;
    const std::string statePath = dir.filePath("state.json").toStdString();
    SimProcess sim;
    std::string error;
    if (!sim.Start(&error, {"--fault", "drop=0.02,corrupt=0.02,split=0.05,dup=0.02,delay=5", "--seed", "20261214",
                            "--state", statePath})) {
      state.SkipWithError(error.c_str());
      Fail();
      return;
    }
    ktr::QtSerialPort qtSerial;
    PollTapPort serial(qtSerial);
    SoakDialogs dialogs;
    ktr::bench::WorkbenchRig rig(dir.filePath("config.ini").toStdString(), serial, dialogs);
    ktr::Workbench& workbench = rig.workbench;
    // The program editor with the counter watched and drawn beside the code.
    workbench.rerEvir().SetDialogs(&dialogs);
    dialogs.savePath = dir.filePath("soak.prg").toStdString();
    workbench.rerEvir().document().SetAllLines(CycleProgram(0));
    workbench.programTest().AddWatch("A");
    workbench.programTest().SetWatchOnChart(0, true);
    if (QDockWidget* chart = workbench.rerEvir().ChartDock()) chart->show();
    rig.Connect(sim.device(), 38400);
    ktr::ConnectionManager& link = workbench.link().Manager();

    Soak soak(workbench, sim, dialogs, serial, statePath, seconds, cycleSeconds);
    // A stuck run must end: twice its length and ten minutes more.
    QTimer::singleShot(int((2 * seconds + 600) * 1000), [] {
      std::fprintf(stderr, "soak: the run did not end in time\n");
      Fail();
      QCoreApplication::quit();
    });
    QCoreApplication::exec();
    link.Disconnect();

    // Between operations: every poll, and the status polls among them.
    std::vector<double> quiet, status;
    double worst = 0, lastStatus = 0;
    for (std::size_t i = 1; i < serial.polls.size(); ++i) {
      const auto& a = serial.polls[i - 1];
      const auto& b = serial.polls[i];
      if (a.t < soak.startedAt || b.t > soak.endedAt) continue;
      if (a.duringOperation || b.duringOperation) {
        lastStatus = 0;
        continue;
      }
      quiet.push_back((b.t - a.t) * 1000.0);
      worst = std::max(worst, quiet.back());
      if (!b.status) continue;
      if (lastStatus > 0) status.push_back((b.t - lastStatus) * 1000.0);
      lastStatus = b.t;
    }
    const double hours = (soak.endedAt - soak.startedAt) / 3600.0;
    const double rssEnd = RssMb();
    state.counters["seconds"] = soak.endedAt - soak.startedAt;
    state.counters["cycles"] = soak.cycles;
    state.counters["rss_first_cycle_mb"] = soak.rssAfterFirstCycle;
    state.counters["rss_half_mb"] = soak.rssAtHalf;
    state.counters["rss_end_mb"] = rssEnd;
    state.counters["rss_max_mb"] = soak.rssMax;
    state.counters["rss_growth_mb"] = rssEnd - soak.rssAfterFirstCycle;
    state.counters["rss_growth_mb_per_h"] = hours > 0 ? (rssEnd - soak.rssAfterFirstCycle) / hours : 0;
    state.counters["cpu_percent"] = soak.cpuPercent_;
    state.counters["sim_cpu_s"] = sim.cpuMs() / 1000.0;
    state.counters["polls"] = double(quiet.size());
    state.counters["poll_median_ms"] = Percentile(quiet, 50);
    state.counters["poll_p99_ms"] = Percentile(quiet, 99);
    state.counters["poll_worst_ms"] = worst;
    state.counters["status_median_ms"] = Percentile(status, 50);
    state.counters["link_losses"] = soak.linkLosses;
    state.counters["chart_shown"] = soak.chartShownAtEnd;
    for (const char* key : {"requests", "dropped", "corrupted", "split", "duplicated"})
      state.counters[std::string("line_") + key] = soak.line.value(key, 0.0);
    const char* keys[] = {"config", "register", "upload", "start"};
    int right = 0, told = 0, bad = 0;
    for (int i = 0; i < 4; ++i) {
      const OpCount& c = soak.counts[i];
      state.counters[std::string(keys[i]) + "_right"] = c.right;
      state.counters[std::string(keys[i]) + "_failed_told"] = c.failedAndTold;
      right += c.right;
      told += c.failedAndTold;
      bad += c.wrong + c.silent;
      if (c.wrong + c.silent > 0) {
        state.counters[std::string(keys[i]) + "_wrong"] = c.wrong;
        state.counters[std::string(keys[i]) + "_silent"] = c.silent;
      }
    }
    state.counters["ops_right"] = right;
    state.counters["ops_failed_told"] = told;
    state.counters["ops_bad"] = bad;
    state.counters["left_unanswered"] = soak.leftUnanswered;
    std::fprintf(stderr, "soak: %d cycles, %d operations right, %d failed and told, %d wrong or silent\n", soak.cycles,
                 right, told, bad);
    if (bad > 0 || soak.leftUnanswered || !soak.upAtEnd || soak.cycles == 0 || right == 0) {
      if (soak.leftUnanswered) std::fprintf(stderr, "soak: a request was left unanswered\n");
      if (!soak.upAtEnd) std::fprintf(stderr, "soak: the link was down at the end\n");
      Fail();
    }
  }
}
BENCHMARK(BM_Soak)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
