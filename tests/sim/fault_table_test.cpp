// Every operation of the link and the configuration against the virtual
// controller behind a mean line (late, lost, corrupted, split and doubled
// replies, a pulled cable), in virtual time. Each run must end either with
// success reported and the controller holding exactly what was asked, or
// with a failure and its reason; never success with other data, and never a
// request sent again once its reply has arrived.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/connection_manager.h"
#include "link/connection_view.h"
#include "link/link_frame.h"
#include "link/null_ports.h"
#include "params/config_exchange.h"
#include "params/user_registers.h"
#include "protocol/config_chain.h"
#include "protocol/dispatcher.h"
#include "protocol/poller.h"
#include "protocol/request.h"
#include "sim/sim_serial_port.h"
#include "util/fake_clock.h"

namespace ktr {
namespace {

// Records what went out and when the answer to each request came back.
class CountingPort : public SerialPort {
 public:
  explicit CountingPort(SerialPort& inner, const Clock& clock) : inner_(inner), clock_(clock) {}
  std::vector<std::string> listPorts() override { return inner_.listPorts(); }
  bool open(const std::string& name, int baud) override { return inner_.open(name, baud); }
  void close() override { inner_.close(); }
  bool isOpen() const override { return inner_.isOpen(); }
  void send(const std::uint8_t* data, std::size_t length) override {
    if (const auto m = CheckChunk(data, length)) sends.push_back({clock_.nowUs(), {m->begin(), m->end()}});
    inner_.send(data, length);
  }
  void setReadSize(int size) override { inner_.setReadSize(size); }
  void setChunkHandler(ChunkHandler handler) override { inner_.setChunkHandler(std::move(handler)); }
  std::optional<WriteMark> lastWrite() const override { return inner_.lastWrite(); }
  std::optional<std::uint64_t> chunkPosition() const override { return inner_.chunkPosition(); }

  struct Sent {
    std::int64_t atUs;
    std::vector<std::uint8_t> message;
  };
  std::vector<Sent> sends;

 private:
  SerialPort& inner_;
  const Clock& clock_;
};

class PageHooks : public DispatchHooks {
 public:
  ConfigExchange* exchange = nullptr;
  ConfigPage* page = nullptr;
  void SetUpForModel(const std::string& model) override { AdaptPageToModel(*page, model); }
  void SetStartModeIndex(int index) override { ConfigExchange::SetStartMode(*page, index); }
  void RefreshConfigPage() override { exchange->ShowOnPage(*page, '.'); }
};

// One workbench core on one simulated line.
struct Bench {
  explicit Bench(const std::string& faults)
      : sim(clock, clock, SimSerialPortOptions::WithFaults(faults)),
        port(sim, clock),
        link(port, hid, clock, clock),
        status(clock),
        dispatcher(link, status, state, hooks),
        exchange(state, dispatcher.chains()),
        poller(link, pollSource) {
    hooks.exchange = &exchange;
    hooks.page = &page;
    AdaptPageToModel(page, "KTR320");
    link.SetMessageSink(&dispatcher);
    link.SetPollStep([this] { poller.Step(); });
    link.SetStatusText([this](const std::string& t) { status.Show(t); });
    link.AddLinkListener([this](bool up) { dispatcher.chains().LinkChanged(up); });
    LinkSettings settings;
    settings.serialEnable = true;
    link.Start(settings);
  }

  // Connects and waits for the connection's own configuration read.
  bool Connect() {
    link.SelectPort(0);
    link.Connect();
    for (int i = 0; i < 1500; ++i) {
      clock.advance(10);
      if (link.State() == LinkState::DeviceNotFound) return false;
      if (link.LinkUp() && !dispatcher.chains().Reading() && dispatcher.chains().Source() == ConfigSource::Device)
        return true;
      if (link.LinkUp() && !dispatcher.chains().Reading() && i > 300) return false;  // the read failed
    }
    return false;
  }

  // Runs until `finished` or 30 s of virtual time.
  bool RunUntil(const std::function<bool()>& finished) {
    for (int i = 0; i < 3000 && !finished(); ++i) clock.advance(10);
    return finished();
  }

  FakeClock clock;
  SimSerialPort sim;
  CountingPort port;
  NullHidBackend hid;
  ConnectionManager link;
  StatusLine status;
  DeviceState state;
  ConfigPage page;
  PageHooks hooks;
  Dispatcher dispatcher;
  ConfigExchange exchange;
  PollSource pollSource;
  Poller poller;
};

enum class Outcome { Success, Failure };

struct RunResult {
  Outcome outcome = Outcome::Failure;
  std::string text;   // what the user was told
  bool dataOk = true;  // on success: the controller holds what was asked
  std::vector<std::uint8_t> request;  // the request whose answer ends the operation
  std::int64_t answeredAtUs = -1;
};

using Operation = std::function<RunResult(Bench&)>;

// A chain started by `start`, judged by `holds` once it has reported.
RunResult RunChain(Bench& b, const std::function<void(ChainDone)>& start, const std::function<bool()>& holds) {
  RunResult r;
  bool done = false;
  start([&](const ChainResult& c) {
    done = true;
    r.outcome = c.ok ? Outcome::Success : Outcome::Failure;
    r.text = c.text;
  });
  if (!b.RunUntil([&] { return done; })) {
    r.text = "(no result)";
    return r;
  }
  if (r.outcome == Outcome::Success) r.dataOk = holds();
  return r;
}

// One request with its reply.
RunResult RunRequest(Bench& b, const Request& request, const std::function<bool(const std::vector<std::uint8_t>&)>& holds) {
  RunResult r;
  r.request.assign(request.bytes.begin(), request.bytes.begin() + std::ptrdiff_t(request.length));
  bool done = false;
  const SendStatus st = Send(b.link, request, [&](const RequestOutcome& o) {
    done = true;
    if (o.answered()) {
      r.outcome = Outcome::Success;
      r.answeredAtUs = b.clock.nowUs();
      r.dataOk = holds(o.reply);
    } else {
      r.text = Tr(o.result == RequestOutcome::Result::LinkLost ? kLinkLostText : kNoReplyText);
    }
  });
  if (!Accepted(st)) {
    r.text = Tr(RefusalText(st));
    return r;
  }
  b.RunUntil([&] { return done; });
  if (!done) r.text = "(no result)";
  return r;
}

bool SameBlocks(const DeviceState& s, const ControllerConfig& c) {
  return s.config.axis == c.axis.ToBytes() && s.config.inputs == c.inputs.ToBytes() &&
         s.config.analog == c.analog.ToBytes() && s.config.rs485 == c.rs485.ToBytes();
}

const std::map<std::string, Operation>& Operations() {
  static const std::map<std::string, Operation> ops = {
      {"1 connect",
       [](Bench& b) {
         RunResult r;
         r.outcome = Outcome::Success;
         r.dataOk = SameBlocks(b.state, b.sim.controller().blocks());
         return r;
       }},
      {"2 monitor",
       [](Bench& b) {
         RunResult r;
         const std::size_t before = b.sim.controller().timesExecuted(std::uint8_t(10));
         b.clock.advance(2000);
         const std::size_t polls = b.sim.controller().timesExecuted(std::uint8_t(10)) - before;
         r.outcome = b.link.State() == LinkState::Connected && polls > 0 ? Outcome::Success : Outcome::Failure;
         r.text = r.outcome == Outcome::Failure ? "Rozłączony" : "";
         // One poll in flight at a time: at most one per 50 ms tick.
         r.dataOk = polls <= 41;
         return r;
       }},
      {"3 config read",
       [](Bench& b) {
         return RunChain(
             b, [&](ChainDone d) { b.exchange.ReadFromDevice(std::move(d)); },
             [&] { return SameBlocks(b.state, b.sim.controller().blocks()); });
       }},
      {"4 drive write",
       [](Bench& b) {
         b.page.Edit_Vmax.text = "432.125";
         b.page.Edit_Kp.text = "23";
         return RunChain(
             b, [&](ChainDone d) { b.exchange.SaveDriveToDevice(b.page, '.', std::move(d)); },
             [&] {
               const auto& a = b.sim.controller().blocks().axis;
               return a.Vel == 432.125f && a.Kp == 23;
             });
       }},
      {"5 I/O write",
       [](Bench& b) {
         b.page.Edit_AinMax.text = "8.5";
         b.page.ComboBox_ModbusAdr = 9;
         b.page.Cb_Filter_IN[3] = 4;
         return RunChain(
             b, [&](ChainDone d) { b.exchange.SaveIoToDevice(b.page, '.', std::move(d)); },
             [&] {
               const auto& c = b.sim.controller().blocks();
               return c.analog.HiVal == 8.5f && c.rs485.ID == 10 && c.inputs.In[3].Filter == 4;
             });
       }},
      {"6 start mode",
       [](Bench& b) {
         b.page.Rb_RunProgramMode = 2;
         return RunChain(
             b, [&](ChainDone d) { b.exchange.SaveStartModeToDevice(b.page, std::move(d)); },
             [&] { return b.sim.controller().blocks().startMode.Activate == 2; });
       }},
      {"7 factory restore",
       [](Bench& b) {
         return RunChain(
             b, [&](ChainDone d) { b.exchange.RestoreFactory(std::move(d)); },
             [&] {
               const ControllerConfig& c = b.sim.controller().blocks();
               return c.axis == SettingsFileDefaults().axis && SameBlocks(b.state, c);
             });
       }},
      {"8 register write",
       [](Bench& b) {
         const UserRegWriteOutcome w = BuildUserRegisterWrite("123", 0, "4321");
         return RunRequest(b, w.request, [&](const std::vector<std::uint8_t>&) {
           return b.sim.controller().userWord(123) == 4321;
         });
       }},
      {"9 retentive save",
       [](Bench& b) {
         const UserRegWriteOutcome w = BuildUserRegisterWrite("600", 0, "777");
         RunResult first = RunRequest(b, w.request, [](const std::vector<std::uint8_t>&) { return true; });
         if (first.outcome != Outcome::Success) return first;
         const Request save = BuildRetentiveRequest(RetentiveAction::SaveToMemory, kDefaultRetentiveCodes);
         std::optional<std::int8_t> result;
         RunResult r = RunRequest(b, save, [&](const std::vector<std::uint8_t>& reply) {
           result = ReadRetentiveReply(reply.data(), reply.size());
           return true;
         });
         if (r.outcome != Outcome::Success) return r;
         // A save whose first reply was lost is refused when it comes again
         // within a second: the refusal is what the user is told.
         if (!result || (*result != 1 && *result != 2)) {
           r.outcome = Outcome::Failure;
           r.text = b.status.text();
           return r;
         }
         r.dataOk = b.sim.controller().retentiveWord(600) == 777;
         return r;
       }},
  };
  return ops;
}

struct Fault {
  const char* name;
  const char* list;
  bool unplug;  // the cable is pulled 150 ms into the operation
};

const Fault kFaults[] = {
    {"none", "none", false},
    {"delay=90", "delay=90", false},
    {"delay=150", "delay=150", false},
    {"delay=200", "delay=200", false},
    {"delay=250", "delay=250", false},
    {"drop=0.2", "drop=0.2", false},
    {"corrupt=0.2", "corrupt=0.2", false},
    {"split=0.3", "split=0.3", false},
    {"dup=0.5", "dup=0.5", false},
    {"mixed", "delay=40,drop=0.1,corrupt=0.1,split=0.2,dup=0.2", false},
    {"unplug", "delay=30", true},
};

TEST(FaultTable, EveryRunEndsInConfirmedSuccessOrAReportedFailure) {
  std::map<std::string, std::map<std::string, std::pair<int, int>>> table;  // fault -> op -> (ok, failed)
  const int kSeeds = 5;
  for (const Fault& fault : kFaults) {
    for (const auto& [opName, op] : Operations()) {
      for (int seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(std::string(fault.name) + " / " + opName + " / seed " + std::to_string(seed));
        const std::string list =
            std::string(fault.list) + ",seed=" + std::to_string(seed);
        Bench b(list);
        RunResult r;
        if (!b.Connect()) {
          // A line too bad to connect over is reported as such.
          r.outcome = Outcome::Failure;
          r.text = b.link.View().statusText;
        } else {
          if (fault.unplug) b.clock.post([&b] { b.sim.unplug(); }, 150'000);
          r = op(b);
        }
        auto& cell = table[fault.name][opName];
        if (r.outcome == Outcome::Success) {
          ++cell.first;
          EXPECT_TRUE(r.dataOk) << "success reported, but the controller holds other data";
        } else {
          ++cell.second;
          if (std::getenv("KTR_FAULT_TRACE")) std::printf("%s / %s / %d: %s\n", fault.name, opName.c_str(), seed, r.text.c_str());
          EXPECT_FALSE(r.text.empty()) << "a failure without a reason";
        }
        // Once answered, a request is never sent again.
        if (r.answeredAtUs >= 0) {
          std::size_t before = 0, after = 0;
          for (const auto& s : b.port.sends) {
            if (s.message != r.request) continue;
            (s.atUs <= r.answeredAtUs ? before : after)++;
          }
          EXPECT_EQ(after, 0u);
          EXPECT_LE(b.sim.controller().timesExecuted(r.request), before);
        }
      }
    }
  }
  // The table for the record: successes/failures per fault and operation.
  std::printf("%-12s", "fault");
  for (const auto& [opName, op] : Operations()) std::printf(" | %-17s", opName.c_str());
  std::printf("\n");
  for (const Fault& fault : kFaults) {
    std::printf("%-12s", fault.name);
    for (const auto& [opName, op] : Operations()) {
      const auto& cell = table[fault.name][opName];
      std::printf(" | %d ok, %d failed     ", cell.first, cell.second);
    }
    std::printf("\n");
  }
  // A healthy line and a merely slow one never fail.
  for (const char* healthy : {"none", "delay=90", "delay=150", "delay=200", "dup=0.5"}) {
    for (const auto& [opName, op] : Operations()) {
      EXPECT_EQ(table[healthy][opName].second, 0) << healthy << " / " << opName;
    }
  }
}

}  // namespace
}  // namespace ktr
