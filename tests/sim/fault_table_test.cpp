// Every operation of the link and the configuration against the virtual
// controller behind a mean line (late, lost, corrupted, split, doubled
// replies, stray frames, a pulled cable), in virtual time. Each run must end
// either with success reported and the controller holding exactly what was
// asked, or with a failure and its reason; never success with other data,
// never a request sent again once its reply has arrived, and never a motion
// whose effect adds up (a relative move or velocity) carried out twice.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/connection_view.h"
#include "params/user_registers.h"
#include "protocol/request.h"
#include "protocol/requests_motion.h"
#include "sim_bench.h"

namespace ktr {
namespace {

enum class Outcome { Success, Failure };

struct RunResult {
  Outcome outcome = Outcome::Failure;
  std::string text;                   // what the user was told
  bool dataOk = true;                 // on success: the controller holds what was asked
  std::vector<std::uint8_t> request;  // the request whose answer ends the operation
  std::int64_t answeredAtUs = -1;
  bool executedTwice = false;  // a motion whose effect adds up was carried out more than once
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
RunResult RunRequest(Bench& b, const Request& request,
                     const std::function<bool(const std::vector<std::uint8_t>&)>& holds) {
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
      r.text = Tr(OutcomeText(o));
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

// A relative motion after fast ramps are set: success only when the reply
// came and the axis changed by `change` exactly once (measured once it has
// settled); whatever the outcome, it was never carried out twice.
RunResult RunMotion(Bench& b, const Request& motion, const std::function<double()>& measure, double change) {
  RunResult params = RunRequest(b, BuildMotionParams(1000, 100000, 100000), [](const auto&) { return true; });
  if (params.outcome != Outcome::Success) return params;
  const double before = measure();
  RunResult r = RunRequest(b, motion, [](const auto&) { return true; });
  b.clock.advance(1000);
  const std::size_t executed = b.sim.controller().timesExecuted(motion.code());
  r.executedTwice = executed > 1;
  if (r.outcome == Outcome::Success) r.dataOk = executed == 1 && std::abs(measure() - before - change) < 1e-3;
  return r;
}

bool SameBlocks(const DeviceState& s, const ControllerConfig& c) {
  return s.config.axis == c.axis.ToBytes() && s.config.inputs == c.inputs.ToBytes() &&
         s.config.analog == c.analog.ToBytes() && s.config.rs485 == c.rs485.ToBytes();
}

const std::map<std::string, Operation>& Operations() {
  static const std::map<std::string, Operation> ops = {
      {"01 connect",
       [](Bench& b) {
         RunResult r;
         r.outcome = Outcome::Success;
         r.dataOk = SameBlocks(b.state, b.sim.controller().blocks());
         return r;
       }},
      {"02 monitor",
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
      {"03 config read",
       [](Bench& b) {
         return RunChain(
             b, [&](ChainDone d) { b.exchange.ReadFromDevice(std::move(d)); },
             [&] { return SameBlocks(b.state, b.sim.controller().blocks()); });
       }},
      {"04 drive write",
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
      {"05 I/O write",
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
      {"06 start mode",
       [](Bench& b) {
         b.page.Rb_RunProgramMode = 2;
         return RunChain(
             b, [&](ChainDone d) { b.exchange.SaveStartModeToDevice(b.page, std::move(d)); },
             [&] { return b.sim.controller().blocks().startMode.Activate == 2; });
       }},
      {"07 factory restore",
       [](Bench& b) {
         return RunChain(
             b, [&](ChainDone d) { b.exchange.RestoreFactory(std::move(d)); },
             [&] {
               const ControllerConfig& c = b.sim.controller().blocks();
               return c.axis == SettingsFileDefaults().axis && SameBlocks(b.state, c);
             });
       }},
      {"08 register write",
       [](Bench& b) {
         const UserRegWriteOutcome w = BuildUserRegisterWrite("123", 0, "4321");
         return RunRequest(b, w.request,
                           [&](const std::vector<std::uint8_t>&) { return b.sim.controller().userWord(123) == 4321; });
       }},
      {"09 retentive save",
       [](Bench& b) {
         const UserRegWriteOutcome w = BuildUserRegisterWrite("600", 0, "777");
         RunResult first = RunRequest(b, w.request, [](const std::vector<std::uint8_t>&) { return true; });
         if (first.outcome != Outcome::Success) return first;
         const Request save = BuildRetentiveRegs(RetentiveAction::Save, RetentiveCodes{});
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
      {"10 relative move",
       [](Bench& b) {
         return RunMotion(
             b, BuildRelativePosition(100),
             [&] {
               b.sim.controller().update();
               return b.sim.controller().axis().position();
             },
             100);
       }},
      {"11 relative vel.",
       [](Bench& b) {
         return RunMotion(
             b, BuildRelativeVelocity(10),
             [&] {
               b.sim.controller().update();
               return b.sim.controller().axis().velocityUnits();
             },
             10);
       }},
      {"12 upload",
       [](Bench& b) {
         const UploadRun u = UploadProgram(b, 3);
         RunResult r;
         r.outcome = u.succeeded ? Outcome::Success : Outcome::Failure;
         r.dataOk = u.held;
         r.text = u.succeeded ? "" : (u.error.empty() ? "(no result)" : u.error);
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
    {"stray=0.6", "stray=0.6", false},
    {"unplug", "delay=30", true},
};

TEST(FaultTable, EveryRunEndsInConfirmedSuccessOrAReportedFailure) {
  std::map<std::string, std::map<std::string, std::pair<int, int>>> table;  // fault -> op -> (ok, failed)
  const int kSeeds = 5;
  for (const Fault& fault : kFaults) {
    for (const auto& [opName, op] : Operations()) {
      for (int seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(std::string(fault.name) + " / " + opName + " / seed " + std::to_string(seed));
        const std::string list = std::string(fault.list) + ",seed=" + std::to_string(seed);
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
          if (std::getenv("KTR_FAULT_TRACE"))
            std::printf("%s / %s / %d: %s\n", fault.name, opName.c_str(), seed, r.text.c_str());
          EXPECT_FALSE(r.text.empty()) << "a failure without a reason";
        }
        EXPECT_FALSE(r.executedTwice) << "a motion whose effect adds up was carried out twice";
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
      std::printf(" | %d ok, %d failed    ", cell.first, cell.second);
    }
    std::printf("\n");
  }
  // A healthy line, a merely slow one and one with stray frames never fail.
  for (const char* healthy : {"none", "delay=90", "delay=150", "delay=200", "delay=250", "dup=0.5", "stray=0.6"}) {
    for (const auto& [opName, op] : Operations()) {
      EXPECT_EQ(table[healthy][opName].second, 0) << healthy << " / " << opName;
    }
  }
}

}  // namespace
}  // namespace ktr
