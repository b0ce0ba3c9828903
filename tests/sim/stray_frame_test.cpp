// A frame of a request's code that reached the port before the request went
// out (a stray frame in the same burst as the previous reply, when the
// request is sent from that reply's completion) is no answer to it: what the
// user is told must be what the controller holds.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "params/user_registers.h"
#include "protocol/request.h"
#include "sim_bench.h"
#include "util/le_bytes.h"

namespace ktr {
namespace {

struct Verdict {
  bool reportedSuccess = false;
  bool controllerHolds = false;  // at the moment success was reported
};

struct StrayCase {
  const char* name;
  std::uint8_t afterReply;             // the reply the stray frame rides behind
  std::vector<std::uint8_t> stray;     // the stray frame's message
  std::function<Verdict(Bench&)> run;  // the operation, sent from that reply's completion
};

void PrintTo(const StrayCase& c, std::ostream* os) { *os << c.name; }

// The configuration read; `then` runs from its completion.
void ReadThen(Bench& b, std::function<void(bool ok)> then) {
  b.exchange.ReadFromDevice([then = std::move(then)](const ChainResult& r) { then(r.ok); });
}

const StrayCase kCases[] = {
    // ktr config read: the start mode is read from 53's completion; a stray
    // 54 with another mode rides behind 53's reply.
    {"config_read_start_mode",
     53,
     {54, 2},
     [](Bench& b) {
       Verdict v;
       bool done = false;
       ReadThen(b, [&](bool ok) {
         done = true;
         v.reportedSuccess = ok;
         v.controllerHolds = b.hooks.startModeIndex == b.sim.controller().blocks().startMode.Activate;
       });
       b.RunUntil([&] { return done; });
       return v;
     }},
    // ktr reg write: the command starts from the read's completion and is
    // lost on the way; a stray 142 rides behind the read's last reply.
    {"reg_write_lost_after_the_read",
     54,
     {142, 0},
     [](Bench& b) {
       Verdict v;
       bool done = false;
       b.sim.loseNextRequest(142);
       ReadThen(b, [&](bool ok) {
         if (!ok) {
           done = true;
           return;
         }
         Send(b.link, BuildUserRegisterWrite("123", 0, "4321").request, [&](const RequestOutcome& o) {
           done = true;
           v.reportedSuccess = o.answered();
           v.controllerHolds = b.sim.controller().userWord(123) == 4321;
         });
       });
       b.RunUntil([&] { return done; });
       return v;
     }},
    // ktr upload --no-verify: record 0 goes out from the header's
    // completion; a stray 188 saying "all received" rides behind it.
    {"upload_no_verify",
     188,
     {188, 0xFF, 0xFF},
     [](Bench& b) {
       const UploadRun u = UploadProgram(b, 3);
       return Verdict{u.succeeded, u.held};
     }},
};

class StrayFrameTest : public ::testing::TestWithParam<StrayCase> {};

TEST_P(StrayFrameTest, SuccessIsReportedOnlyWithTheControllerHoldingWhatWasAsked) {
  SimSerialPortOptions options;
  options.controller.startMode = 1;
  Bench b(options);
  ASSERT_TRUE(b.Connect());
  b.link.ResetHealth();
  b.sim.strayAfterReply(GetParam().afterReply, GetParam().stray);
  const Verdict v = GetParam().run(b);
  EXPECT_TRUE(v.reportedSuccess);
  EXPECT_TRUE(v.controllerHolds) << "success was reported on the stray frame";
  // The stray frame reached the workbench and answered nothing.
  EXPECT_GE(b.link.Health().repliesUnmatched, 1u);
}

INSTANTIATE_TEST_SUITE_P(Operations, StrayFrameTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The probe's answer is the identification; a frame of the same code right
// behind it (a stale copy from another firmware, another device on the bus)
// must not replace it: the upload would refuse the controller as "Wrong
// firmware version".
TEST(StrayIdentificationTest, TheProbesAnswerIsTheIdentityNotTheFrameBehindIt) {
  Bench b("none");
  std::vector<std::uint8_t> stray(51, 0);
  stray[0] = 0;
  WriteF32(&stray[1], 2.5f);  // an old firmware version
  b.sim.strayAfterReply(0, stray);
  ASSERT_TRUE(b.Connect());
  EXPECT_FLOAT_EQ(b.state.firmwareVersion(), 3.27f);
  EXPECT_EQ(b.state.modelName, "KTR320");
  EXPECT_EQ(UploadProgram(b, 2).error, "");
}

}  // namespace
}  // namespace ktr
