// A 2000-record program upload over the real serial path: ktr-sim serves a
// virtual controller on a pseudo-terminal with wire-time emulation (every byte
// takes 10 bit times at the line's baud), the connection manager talks to it
// through QSerialPort, and the transfer runs to the controller's confirmation
// (and, with read-back, through the comparison of every record).
//
// Counters: elapsed seconds, the wire time of every byte exchanged during the
// transfer (both directions, 10 bits a byte), their ratio (target at most
// 1.2), records per second, and the bytes each way.
//
// BM_UploadOverPty is the transfer machine alone over the link. The two
// benchmarks after it put the tools users run side by side, timed the same
// way from ktr-sim's frame log (from the header's arrival to the last reply,
// plus the wire time of those two frames). A loaded machine now and then
// holds a pseudo-terminal's bytes for up to 100 ms, a stall both tools wait
// out alike; the median step against its wire time (step_ratio) and the
// count of slow steps tell the tool's own pace from those stalls:
//   BM_WorkbenchUpload  the whole workbench (every window made, the program
//                       editor shown, status and display ticks running) sending
//                       from its transfer window;
//   BM_KtrUpload        the `ktr upload` command as a process of its own.

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui/link_stack.h"
#include "app/ui/workbench.h"
#include "bench_support.h"
#include "link/connection_manager.h"
#include "link/null_ports.h"
#include "link/qt/qt_serial_port.h"
#include "link/ui/tform_com.h"
#include "protocol/device_state.h"
#include "protocol/dispatcher.h"
#include "protocol/poller.h"
#include "protocol/status_line.h"
#include "sim_process.h"
#include "transfer/block_file.h"
#include "transfer/link_transfer_port.h"
#include "transfer/program_transfer.h"
#include "transfer/ui/tf_form_upload.h"
#include "util/dialogs.h"
#include "util/le_bytes.h"
#include "util/qt/qt_timer.h"
#include "workbench_rig.h"

using ktr::bench::SimProcess;

using ktr::bench::CountingPort;
using ktr::bench::WireMs;

namespace {

constexpr int kRecords = 2000;

void BM_UploadOverPty(benchmark::State& state) {
  const int baud = int(state.range(0));
  const bool verify = state.range(1) != 0;
  for (auto _ : state) {
    SimProcess sim;
    std::string error;
    if (!sim.Start(&error, {"--wire-time"})) {
      state.SkipWithError(error.c_str());
      return;
    }
    ktr::QtTimerFactory timers;
    ktr::QtClock clock;
    ktr::QtSerialPort qtSerial;
    CountingPort serial(qtSerial);
    ktr::bench::TransferRig rig(serial, timers, clock);
    ktr::ConnectionManager& link = rig.link;
    ktr::ProgramTransfer& transfer = rig.transfer;

    ktr::LinkSettings settings;
    settings.serialEnable = true;
    link.Start(settings);
    link.SetPortListOverride({sim.device()});
    link.SelectPort(0);
    if (!link.SelectBaud(baud)) {
      state.SkipWithError("baud rate not offered");
      return;
    }
    link.Connect();

    std::chrono::steady_clock::time_point t0, t1;
    std::size_t sent0 = 0, received0 = 0;
    int upTicks = 0;
    QTimer starter;
    starter.setInterval(20);
    QObject::connect(&starter, &QTimer::timeout, [&] {
      // Up for a second (the connection's own configuration read is over),
      // and no request other than a poll in flight.
      upTicks = link.LinkUp() ? upTicks + 1 : 0;
      if (upTicks < 50 || link.QueuedRequests() > 0) return;
      starter.stop();
      sent0 = serial.sent;
      received0 = serial.received;
      t0 = std::chrono::steady_clock::now();
      ktr::UploadOptions o;
      o.verify = verify;
      if (transfer.StartUpload(ktr::bench::SyntheticProgram(kRecords), o) != ktr::TransferOutcome::Running)
        QCoreApplication::quit();
    });
    transfer.onFinished = [&] {
      t1 = std::chrono::steady_clock::now();
      QCoreApplication::quit();
    };
    starter.start();
    QTimer::singleShot(600000, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    link.SetPollStep({});
    link.Disconnect();

    if (transfer.outcome() != ktr::TransferOutcome::Succeeded) {
      state.SkipWithError(("upload did not succeed: " + transfer.errorText()).c_str());
      return;
    }
    const double elapsed = std::chrono::duration<double>(t1 - t0).count();
    const double bytesOut = double(serial.sent - sent0), bytesIn = double(serial.received - received0);
    const double wire = WireMs(std::size_t(bytesOut + bytesIn), baud) / 1000.0;
    state.counters["elapsed_s"] = elapsed;
    state.counters["wire_s"] = wire;
    state.counters["ratio"] = elapsed / wire;
    state.counters["records_per_s"] = kRecords / elapsed;
    state.counters["bytes_out"] = bytesOut;
    state.counters["bytes_in"] = bytesIn;
    state.counters["steps"] = double(transfer.stepsSent());
  }
}
BENCHMARK(BM_UploadOverPty)
    ->ArgNames({"baud", "verify"})
    ->Args({38400, 0})
    ->Args({38400, 1})
    ->Args({115200, 0})
    ->Args({115200, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// No box may wait for a hand during a measurement: answered at once.
class QuietDialogs : public ktr::Dialogs {
 public:
  void Show(ktr::DialogIcon, const std::string&, const std::string&) override {}
  ktr::DialogAnswer Ask(ktr::DialogIcon, const std::string&, const std::string&, ktr::DialogButtons) override {
    return ktr::DialogAnswer::Cancel;
  }
  std::optional<std::string> ChoosePath(const ktr::PathRequest&) override { return std::nullopt; }
  std::optional<std::vector<bool>> ChooseRows(const ktr::RowChoice&) override { return std::nullopt; }
};

// The transfer as ktr-sim's frame log saw it.
struct LoggedTransfer {
  bool found = false;
  double elapsedS = 0;                    // header arrival to last reply, plus the two frames' wire time
  std::size_t bytesIn = 0, bytesOut = 0;  // every frame in that span, the controller's view
  int polls = 0;                          // status polls that went in during the transfer
  // From one record request's arrival to the next: the median, its wire
  // time (request and reply), and the steps that took over 50 ms (a lost
  // or stalled exchange waited out by a time-out).
  double medianStepMs = 0;
  double wireStepMs = 0;
  int slowSteps = 0;
};

std::vector<std::uint8_t> Hex(const std::string& hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(std::uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Reads {"t_ms":..,"dir":"in|out","hex":"..",...} lines. The transfer starts
// with the program header coming in and ends with the controller's 0xFFFF
// (no read-back) or the last read-back record going out.
LoggedTransfer ReadSimLog(const std::string& path, bool verify, int baud) {
  struct Frame {
    double ms;
    bool in;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Frame> frames;
  std::ifstream f(path);
  std::string line;
  while (std::getline(f, line)) {
    const auto t = line.find("\"t_ms\":"), d = line.find("\"dir\":\""), h = line.find("\"hex\":\"");
    if (t == std::string::npos || d == std::string::npos || h == std::string::npos) continue;
    const std::string dir = line.substr(d + 7, line.find('"', d + 7) - (d + 7));
    if (dir != "in" && dir != "out") continue;
    const std::string hex = line.substr(h + 7, line.find('"', h + 7) - (h + 7));
    frames.push_back({std::stod(line.substr(t + 7)), dir == "in", Hex(hex)});
  }
  const auto code = [](const Frame& fr) { return fr.bytes.size() > 3 ? int(fr.bytes[2]) : -1; };
  std::size_t first = frames.size(), last = frames.size();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Frame& fr = frames[i];
    if (first == frames.size() && fr.in && code(fr) == 188 && fr.bytes[3] == 0) first = i;
    if (first == frames.size() || fr.in) continue;
    if (!verify && code(fr) == 188 && fr.bytes.size() >= 7 && ktr::ReadU16(&fr.bytes[3]) == 0xFFFF) last = i;
    if (verify && code(fr) == 200) last = i;
  }
  LoggedTransfer r;
  if (first == frames.size() || last == frames.size()) return r;
  r.found = true;
  for (std::size_t i = first; i <= last; ++i) {
    (frames[i].in ? r.bytesIn : r.bytesOut) += frames[i].bytes.size();
    if (frames[i].in && code(frames[i]) == 10) ++r.polls;
  }
  std::vector<double> steps;
  double lastRequestMs = -1;
  std::size_t requestBytes = 0, replyBytes = 0;
  for (std::size_t i = first; i <= last; ++i) {
    const Frame& fr = frames[i];
    const bool record = fr.bytes.size() > 3 && (code(fr) == 188 || code(fr) == 200) && fr.bytes[3] == 1;
    if (fr.in && record) {
      if (lastRequestMs >= 0) steps.push_back(fr.ms - lastRequestMs);
      lastRequestMs = fr.ms;
      requestBytes = fr.bytes.size();
    } else if (!fr.in && (code(fr) == 188 || code(fr) == 200)) {
      replyBytes = fr.bytes.size();
    }
  }
  r.medianStepMs = ktr::bench::Percentile(steps, 50);
  r.wireStepMs = WireMs(requestBytes + replyBytes, baud);
  r.slowSteps = int(std::count_if(steps.begin(), steps.end(), [](double ms) { return ms > 50; }));
  const double edgesMs = WireMs(frames[first].bytes.size() + frames[last].bytes.size(), baud);
  r.elapsedS = (frames[last].ms - frames[first].ms + edgesMs) / 1000.0;
  return r;
}

// The counters of the transfer in ktr-sim's log at `path`.
void ReportFromLog(benchmark::State& state, const std::string& path, bool verify, int baud) {
  const LoggedTransfer t = ReadSimLog(path, verify, baud);
  if (!t.found) {
    state.SkipWithError("the transfer is not in ktr-sim's log");
    return;
  }
  const double wire = WireMs(t.bytesIn + t.bytesOut, baud) / 1000.0;
  state.counters["elapsed_s"] = t.elapsedS;
  state.counters["wire_s"] = wire;
  state.counters["ratio"] = t.elapsedS / wire;
  state.counters["records_per_s"] = kRecords / t.elapsedS;
  state.counters["bytes_to_controller"] = double(t.bytesIn);
  state.counters["bytes_from_controller"] = double(t.bytesOut);
  state.counters["polls"] = t.polls;
  state.counters["step_median_ms"] = t.medianStepMs;
  state.counters["step_wire_ms"] = t.wireStepMs;
  state.counters["step_ratio"] = t.medianStepMs / t.wireStepMs;
  state.counters["slow_steps"] = t.slowSteps;
}

void BM_WorkbenchUpload(benchmark::State& state) {
  const int baud = int(state.range(0));
  const bool verify = state.range(1) != 0;
  for (auto _ : state) {
    QTemporaryDir dir;
    const std::string log = dir.filePath("sim.log").toStdString();
    SimProcess sim;
    std::string error;
    if (!sim.Start(&error, {"--wire-time", "--log", log})) {
      state.SkipWithError(error.c_str());
      return;
    }
    ktr::QtSerialPort serial;
    QuietDialogs dialogs;
    // As a user sends: from the program editor, which is shown meanwhile.
    ktr::bench::WorkbenchRig rig(dir.filePath("config.ini").toStdString(), serial, dialogs);
    ktr::Workbench& workbench = rig.workbench;
    if (!rig.Connect(sim.device(), baud)) {
      state.SkipWithError("baud rate not offered");
      return;
    }
    ktr::ConnectionManager& link = workbench.link().Manager();

    ktr::TFormUpload& window = workbench.upload();
    int upTicks = 0;
    bool started = false;
    QTimer watch;
    watch.setInterval(2);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (started) {
        if (!window.transfer().running()) QCoreApplication::quit();
        return;
      }
      // Up for a second: the connection's own configuration read is over.
      upTicks = link.LinkUp() ? upTicks + 1 : 0;
      if (upTicks < 500 || link.QueuedRequests() > 0) return;
      started = true;
      window.OpenForUpload(ktr::bench::SyntheticProgram(kRecords));
      window.Cb_VerifyAfterUpload->setChecked(verify);
      window.Btn_Upload->click();
      if (!window.transfer().running()) QCoreApplication::quit();
    });
    watch.start();
    QTimer::singleShot(600000, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    watch.stop();
    const ktr::TransferOutcome outcome = window.transfer().outcome();
    const std::string text = window.transfer().errorText();
    link.Disconnect();
    if (outcome != ktr::TransferOutcome::Succeeded) {
      state.SkipWithError(("upload did not succeed: " + text).c_str());
      return;
    }
    ReportFromLog(state, log, verify, baud);
  }
}
BENCHMARK(BM_WorkbenchUpload)
    ->ArgNames({"baud", "verify"})
    ->Args({38400, 0})
    ->Args({38400, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// ktr beside this build's benchmarks: <build>/bin/ktr.
std::string KtrPath() {
  const std::string sim = ktr::bench::SimPath();
  return sim.substr(0, sim.rfind('/') + 1) + "ktr";
}

void BM_KtrUpload(benchmark::State& state) {
  const int baud = int(state.range(0));
  const bool verify = state.range(1) != 0;
  for (auto _ : state) {
    QTemporaryDir dir;
    const std::string log = dir.filePath("sim.log").toStdString();
    SimProcess sim;
    std::string error;
    if (!sim.Start(&error, {"--wire-time", "--log", log})) {
      state.SkipWithError(error.c_str());
      return;
    }
    // The same program as a 32004-byte compiled file.
    const ktr::UploadSource program = ktr::bench::SyntheticProgram(kRecords);
    ktr::ProgramBlockBytes block{};
    for (std::size_t i = 0; i < program.records.size(); ++i)
      std::copy(program.records[i].begin(), program.records[i].end(), block.begin() + std::ptrdiff_t(i * 16));
    ktr::WriteU16(&block[std::size_t(ktr::kMaxRecords) * 16], program.count);
    ktr::WriteU16(&block[std::size_t(ktr::kMaxRecords) * 16 + 2], program.checksum);
    const std::string voz = dir.filePath("program.voz").toStdString();
    if (const auto failed = ktr::WriteProgramBlockFile(voz, block)) {
      state.SkipWithError(failed->c_str());
      return;
    }
    std::string command = KtrPath() + " upload " + voz + " --port " + sim.device() + " --baud " + std::to_string(baud) +
                          (verify ? "" : " --no-verify") + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("ktr upload failed");
      return;
    }
    ReportFromLog(state, log, verify, baud);
  }
}
BENCHMARK(BM_KtrUpload)
    ->ArgNames({"baud", "verify"})
    ->Args({38400, 0})
    ->Args({38400, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
