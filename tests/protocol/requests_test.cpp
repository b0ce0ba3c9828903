/*
 * Tests the request builders and the routing of built requests to the link. Each builder returns a
 * Request holding a kind, a length and a fixed-capacity byte buffer, and message() exposes the
 * first length bytes. The table checks each request's kind and length, checks its leading bytes as
 * hex, and checks that every later byte up to kCapacity is zero. The routing tests check that Send
 * passes exactly message() and the kind to the link. They also check which requests KindOf marks
 * Once because they are not repeatable.
 */
#include <gtest/gtest.h>

#include <string>

#include "param_names.h"
#include "protocol/request.h"
#include "protocol/requests_config.h"
#include "protocol/requests_motion.h"
#include "protocol/requests_poll.h"
#include "protocol/requests_program.h"
#include "support/recording_link.h"

namespace ktr {
namespace {

// Two uppercase hex digits per byte, separated by single spaces. An empty span gives "".
std::string Hex(std::span<const std::uint8_t> bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (auto b : bytes) {
    if (!s.empty()) s += ' ';
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

struct BuilderCase {
  const char* name;
  Request request;
  RequestKind kind;
  std::size_t length;
  std::string head;  // the leading bytes; every later byte must be zero
};

// Names a failing row by its case name only. The Request inside has no printer.
void PrintTo(const BuilderCase& c, std::ostream* os) { *os << c.name; }

// Bytes 1, 2, 3 and so on, so a wrong offset or order in the written block shows up in the hex.
AxisBlock CountingAxisBlock() {
  AxisBlock b{};
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = std::uint8_t(i + 1);
  return b;
}

class BuilderTable : public ::testing::TestWithParam<BuilderCase> {};

// A wrong length stops the case before the buffer checks, because those checks would mislead.
TEST_P(BuilderTable, BytesLengthAndOperation) {
  const BuilderCase& c = GetParam();
  EXPECT_EQ(c.request.kind, c.kind);
  ASSERT_EQ(c.request.length, c.length);
  std::string all = Hex(c.request.message());
  EXPECT_EQ(all.substr(0, c.head.size()), c.head);
  // Each byte takes three characters except the last, so "0A 00 32 00" (11 characters) is 12/3 = 4
  // bytes.
  std::size_t headBytes = (c.head.size() + 1) / 3;
  // This also checks the bytes past length, so a builder must leave the whole unused buffer
  // zeroed.
  for (std::size_t i = headBytes; i < Request::kCapacity; ++i) EXPECT_EQ(c.request.bytes[i], 0) << "filler byte " << i;
}

// Only the first and last entries are set. In the read request they land at bytes 1..3 and 34..36.
WatchTable SampleWatch() {
  WatchTable t{};
  t[0] = {1, 0x0203};
  t[11] = {4, 0xFFFF};
  return t;
}

// Slot 1's value 500 shows as F4 01. Slot 13's value 0xABCD shows as CD AB at bytes 27..28, the
// end of the 14 two-byte slots.
std::array<std::uint16_t, kUserRegSlots> SampleAddresses() {
  std::array<std::uint16_t, kUserRegSlots> a{};
  a[0] = 1;
  a[1] = 500;
  a[13] = 0xABCD;
  return a;
}

// Signed values are little-endian two's complement: a poll speed of -30 is E2 FF. In a register
// write, byte 1 is the type and bytes 2..3 the address. Word and Int values fill two bytes, while
// Dint and Real fill four, which is why -2 as a Dint adds FF FF. Motion commands put 01 in byte 1
// before their floats. kNoBreakpoint is written as FF FF. Each case name becomes the gtest name
// through the lambda.
INSTANTIATE_TEST_SUITE_P(
    Requests, BuilderTable,
    ::testing::Values(
        BuilderCase{"identify", BuildIdentify(), RequestKind::Confirmed, 1, "00"},
        BuilderCase{"poll_forward", BuildStatusPoll(50), RequestKind::Poll, 63, "0A 00 32 00"},
        BuilderCase{"poll_backward", BuildStatusPoll(-30), RequestKind::Poll, 63, "0A 00 E2 FF"},
        BuilderCase{"user_reg_read", BuildUserRegRead(SampleAddresses()), RequestKind::Poll, 63,
                    "0E 01 00 F4 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 CD AB"},
        BuilderCase{"watch_read", BuildWatchRead(SampleWatch()), RequestKind::Poll, 63,
                    "0F 01 03 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                    "00 00 00 04 FF FF"},
        BuilderCase{"read_axis", BuildReadAxisParams(0), RequestKind::Confirmed, 2, "32 00"},
        BuilderCase{"read_axis_short", BuildReadAxisParamsShort(), RequestKind::Confirmed, 1, "32"},
        BuilderCase{"read_inputs", BuildReadInputParams(), RequestKind::Confirmed, 1, "33"},
        BuilderCase{"read_analog", BuildReadAnalogParams(), RequestKind::Confirmed, 1, "34"},
        BuilderCase{"read_rs485", BuildReadRs485Params(), RequestKind::Confirmed, 1, "35"},
        BuilderCase{"read_start_mode", BuildReadStartMode(), RequestKind::Confirmed, 1, "36"},
        BuilderCase{"input_sim", BuildInputSimulation(0x28), RequestKind::Confirmed, 5, "8C 28 00 00 00"},
        BuilderCase{"output_sim", BuildOutputSimulation(0x80000001u), RequestKind::Confirmed, 5, "8D 01 00 00 80"},
        BuilderCase{"reg_write_word", BuildUserRegWrite(UserRegType::Word, 0x0102, 0xBEEF), RequestKind::Confirmed, 63,
                    "8E 00 02 01 EF BE 00 00"},
        BuilderCase{"reg_write_int", BuildUserRegWrite(UserRegType::Int, 7, -2), RequestKind::Confirmed, 63,
                    "8E 01 07 00 FE FF 00 00"},
        BuilderCase{"reg_write_dint", BuildUserRegWrite(UserRegType::Dint, 7, -2), RequestKind::Confirmed, 63,
                    "8E 02 07 00 FE FF FF FF"},
        BuilderCase{"reg_write_real", BuildUserRegWriteReal(9, 1.5f), RequestKind::Confirmed, 63,
                    "8E 03 09 00 00 00 C0 3F"},
        BuilderCase{"encoder_test", BuildEncoderTestStart(), RequestKind::Confirmed, 2, "90 00"},
        BuilderCase{"retentive_save", BuildRetentiveRegs(RetentiveAction::Save, {0x1111, 0x2222, 0x3333}),
                    RequestKind::Confirmed, 63, "91 22 22"},
        BuilderCase{"enable_on", BuildEnableOn(), RequestKind::Confirmed, 2, "94 01"},
        BuilderCase{"enable_off", BuildEnableOff(), RequestKind::Confirmed, 2, "95 01"},
        BuilderCase{"stop", BuildStopMotion(), RequestKind::Confirmed, 2, "96 01"},
        BuilderCase{"position_reset", BuildPositionReset(), RequestKind::Confirmed, 2, "97 01"},
        BuilderCase{"motion_params", BuildMotionParams(2.0f, 5.0f, -1.0f), RequestKind::Confirmed, 63,
                    "98 01 00 00 00 40 00 00 A0 40 00 00 80 BF"},
        BuilderCase{"relative_position", BuildRelativePosition(1.0f), RequestKind::Confirmed, 63, "99 01 00 00 80 3F"},
        BuilderCase{"absolute_position", BuildAbsolutePosition(-0.5f), RequestKind::Confirmed, 63, "9A 01 00 00 00 BF"},
        BuilderCase{"absolute_velocity", BuildAbsoluteVelocity(1.0f), RequestKind::Confirmed, 63, "9B 01 00 00 80 3F"},
        BuilderCase{"relative_velocity", BuildRelativeVelocity(1.0f), RequestKind::Confirmed, 63, "9C 01 00 00 80 3F"},
        BuilderCase{"homing", BuildHoming(-0.5f), RequestKind::Confirmed, 63, "9D 01 00 00 00 BF"},
        BuilderCase{"encoder_reset", BuildEncoderReset(), RequestKind::Confirmed, 2, "9E 01"},
        BuilderCase{"write_axis", BuildWriteAxisParams(CountingAxisBlock()), RequestKind::Confirmed, 63,
                    "B2 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D "
                    "1E 1F 20 21 22 23 24 25 26"},
        BuilderCase{"write_inputs", BuildWriteInputParams(InputBlock{1, 0, 2, 1}), RequestKind::Confirmed, 63,
                    "B3 01 00 02 01"},
        BuilderCase{"write_analog", BuildWriteAnalogParams(AnalogBlock{0, 0, 0x80, 0x3F, 0, 0, 0x20, 0x41}),
                    RequestKind::Confirmed, 63, "B4 00 00 80 3F 00 00 20 41"},
        BuilderCase{"write_rs485", BuildWriteRs485Params(Rs485Block{0x00, 0x96, 0, 0, 5, 1}), RequestKind::Confirmed,
                    63, "B5 00 96 00 00 05 01"},
        BuilderCase{"write_start_mode", BuildWriteStartMode(2), RequestKind::Confirmed, 63, "B6 02"},
        BuilderCase{"upload_header", BuildProgramUploadHeader(0x0102, 0xA1B2), RequestKind::Confirmed, 7,
                    "BC 00 02 01 B2 A1 00"},
        BuilderCase{"upload_data",
                    BuildProgramUploadData(3, InstructionBytes{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6}),
                    RequestKind::Confirmed, 20, "BC 01 03 00 09 08 07 06 05 04 03 02 01 00 01 02 03 04 05 06"},
        BuilderCase{"position_header", BuildPositionUploadHeader(227, 0x1234), RequestKind::Confirmed, 7,
                    "BD 00 E3 00 34 12 00"},
        BuilderCase{"position_data",
                    BuildPositionUploadData(0x0100, PositionRecordBytes{0xAA, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                        0, 0, 0xBB}),
                    RequestKind::Confirmed, 22, "BD 01 00 01 AA 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 BB"},
        BuilderCase{"program_run", BuildProgramRun(), RequestKind::Confirmed, 5, "BE 00 00 00 00"},
        BuilderCase{"program_stop", BuildProgramStop(), RequestKind::Confirmed, 1, "BF"},
        BuilderCase{"program_pause_timers", BuildProgramPause(true), RequestKind::Confirmed, 2, "C0 01"},
        BuilderCase{"program_pause", BuildProgramPause(false), RequestKind::Confirmed, 2, "C0 00"},
        BuilderCase{"step_forward", BuildProgramStepForward(), RequestKind::Unconfirmed, 1, "C1"},
        BuilderCase{"step_back", BuildProgramStepBack(), RequestKind::Unconfirmed, 1, "C2"},
        BuilderCase{"breakpoint", BuildBreakpoint(0x1234), RequestKind::Confirmed, 5, "C6 34 12 00 00"},
        BuilderCase{"no_breakpoint", BuildBreakpoint(kNoBreakpoint), RequestKind::Confirmed, 5, "C6 FF FF 00 00"},
        BuilderCase{"download_start", BuildProgramDownloadStart(), RequestKind::Confirmed, 2, "C8 00"},
        BuilderCase{"download_data", BuildProgramDownloadData(0x07D0), RequestKind::Confirmed, 4, "C8 01 D0 07"},
        BuilderCase{"factory_restore", BuildFactoryRestore(), RequestKind::Confirmed, 1, "E4"}),
    [](const auto& info) { return std::string(info.param.name); });

// Send() must hand the link exactly the bytes the builder made, with their kind.
TEST(SendRouting, EachOperationCarriesTheBuiltMessage) {
  // The mix covers a poll, a float command, a bare code, an unconfirmed step, an axis read and a
  // 32-bit input mask.
  test::RecordingLink link;
  const Request requests[] = {BuildStatusPoll(-1),    BuildHoming(2.0f),      BuildReadStartMode(),
                              BuildProgramStepBack(), BuildReadAxisParams(3), BuildInputSimulation(0xFFFFFFFFu)};
  // Send routes each request by its own kind, so the link records the kind alongside the bytes.
  for (const auto& r : requests) Send(link, r);
  ASSERT_EQ(link.sent.size(), 6u);
  const RequestKind kinds[] = {RequestKind::Poll,        RequestKind::Confirmed, RequestKind::Confirmed,
                               RequestKind::Unconfirmed, RequestKind::Confirmed, RequestKind::Confirmed};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(link.sent[i].kind, kinds[i]) << i;
    auto msg = requests[i].message();
    // The comparison uses the full message(), so any extra or missing byte fails, not only a wrong
    // first byte.
    EXPECT_EQ(link.sent[i].bytes, std::vector<std::uint8_t>(msg.begin(), msg.end())) << i;
  }
}

// A request whose effect adds up is never sent twice blind; every other one
// keeps the retransmission of its operation.
TEST(SendRouting, RequestsWhoseEffectAddsUpGoOutOnce) {
  test::RecordingLink link;
  for (const Request& r : {BuildRelativePosition(100), BuildRelativeVelocity(10), BuildProgramRun(),
                           BuildRetentiveRegs(RetentiveAction::Save, {})}) {
    // KindOf yields Once exactly for requests built with repeatable false. That is checked here
    // for relative moves, relative velocity, program run and a retentive save.
    EXPECT_FALSE(r.repeatable) << int(r.code());
    EXPECT_EQ(KindOf(r), RequestKind::Once) << int(r.code());
    Send(link, r);
    EXPECT_EQ(link.sent.back().kind, RequestKind::Once) << int(r.code());
    auto msg = r.message();
    EXPECT_EQ(link.sent.back().bytes, std::vector<std::uint8_t>(msg.begin(), msg.end()));
  }
  // A retentive read stays Confirmed while a save with the same builder is Once, so the choice
  // depends on the action, not only on the code. The remaining builders, including absolute moves,
  // homing and writes, keep the Confirmed kind.
  for (const Request& r :
       {BuildAbsolutePosition(1), BuildAbsoluteVelocity(1), BuildHoming(1), BuildMotionParams(1, 1, 1),
        BuildStopMotion(), BuildPositionReset(), BuildUserRegWrite(UserRegType::Word, 1, 2), BuildProgramStop(),
        BuildProgramUploadData(0, {}), BuildReadStartMode(), BuildRetentiveRegs(RetentiveAction::Read, {})}) {
    EXPECT_TRUE(r.repeatable) << int(r.code());
    EXPECT_EQ(KindOf(r), RequestKind::Confirmed) << int(r.code());
  }
}

}  // namespace
}  // namespace ktr
