/*
 * Exercises the virtual controller one request at a time: each test builds a request with the
 * protocol builders, passes it to `handle` (directly or through the fixture's `ask`) and checks
 * the reply bytes or the controller's state accessors. Parameterized cases cover the identity
 * block of each model. Fixture cases cover status, configuration blocks, user and retentive
 * registers, the encoder test and program and position transfer. Behaviour that depends on time,
 * such as the one-second refusal of retentive saves and the delayed encoder result, is driven only
 * by advancing the fake clock, and results the controller sends on its own collect in the
 * fixture's `unsolicited` list.
 */
#include "sim/virtual_controller.h"

#include <gtest/gtest.h>

#include <random>

#include "param_names.h"
#include "params/blocks.h"
#include "protocol/replies.h"
#include "protocol/requests_config.h"
#include "protocol/requests_motion.h"
#include "protocol/requests_poll.h"
#include "protocol/requests_program.h"
#include "sim/sim_fixture.h"
#include "util/le_bytes.h"
#include "util/link_checksum.h"

namespace ktr {
namespace {

using Msg = VirtualController::Message;

// Pairs a model with the exact name its identity block must report and that `ParseSimModel` must
// map back to the same model.
struct ModelCase {
  SimModel model;
  const char* name;
};

// Lets gtest print a failing case by its model name instead of its raw bytes.
void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

class IdentityTest : public ::testing::TestWithParam<ModelCase> {};

// The reply is 51 bytes: a leading zero byte, then the 50-byte identity block. Offsets below are
// written as 1 + block offset, so they read against the block's own layout.
TEST_P(IdentityTest, ReportsModelFirmwareAndLimitsInTheFiftyByteBlock) {
  FakeClock clock;
  VirtualControllerOptions o;
  o.model = GetParam().model;
  // Deliberately differs from the default 3.27 checked in
  // DefaultFirmwareIsTheMinimumTheWorkbenchAccepts, so this shows the option reaching the reply.
  o.firmware = 3.26f;
  VirtualController vc(clock, clock, o);
  const Request r = BuildIdentify();
  // `handle` takes a byte pointer and a length and returns every reply the request produces;
  // identify yields exactly one.
  auto replies = vc.handle(r.bytes.data(), r.length);
  ASSERT_EQ(replies.size(), 1u);
  const Msg& m = replies[0];
  ASSERT_EQ(m.size(), 51u);
  EXPECT_EQ(m[0], 0);
  auto id = DeviceIdentity::FromBytes({m.data() + 1, 50});
  ASSERT_TRUE(id);
  EXPECT_EQ(id->ModelName(), GetParam().name);
  EXPECT_EQ(id->firmwareVersion, 3.26f);
  EXPECT_EQ(id->VersionText(), "Symulator");
  EXPECT_EQ(ReadF32(&m[1]), 3.26f);
  // Reads the model name as a NUL-terminated string from block offset 8, so the block must hold a
  // terminator after the name.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&m[9])), GetParam().name);
  const SimModelLimits lim = LimitsOf(GetParam().model);
  // Current and frequency limits come from the model's limits table, while the four values after
  // them are the same for every model.
  EXPECT_EQ(m[1 + 41], lim.maxCurrentDeciAmp);
  EXPECT_EQ(m[1 + 42], lim.maxFreqKHz);
  EXPECT_EQ(m[1 + 43], 9);
  EXPECT_EQ(m[1 + 44], 2);
  EXPECT_EQ(ReadU16(&m[1 + 46]), 2000);
  EXPECT_EQ(ReadU16(&m[1 + 48]), 128);
  // Round trip: the name written into the block parses back to the model it came from.
  EXPECT_EQ(ParseSimModel(GetParam().name), GetParam().model);
}

INSTANTIATE_TEST_SUITE_P(Models, IdentityTest,
                         ::testing::Values(ModelCase{SimModel::KTR320, "KTR320"}, ModelCase{SimModel::KTR310, "KTR310"},
                                           ModelCase{SimModel::PRX_KTR, "PRX-KTR"}),
                         ::ktr::test::PrintedName());

// An unrecognised name gives an empty result rather than a fallback model.
TEST(SimModelTest, UnknownModelNameIsRefused) { EXPECT_FALSE(ParseSimModel("KTR999")); }

// Uses the fixture's default options; `ask` sends one request and returns its reply.
class ControllerTest : public SimFixture {};

// With no firmware option set, the identity block carries 3.27.
TEST_F(ControllerTest, DefaultFirmwareIsTheMinimumTheWorkbenchAccepts) {
  const Msg m = ask(BuildIdentify());
  ASSERT_EQ(m.size(), 51u);
  EXPECT_EQ(ReadF32(&m[1]), 3.27f);
}

// A fresh controller's 40-byte status reports drive state 1 with the enable output on, the clock
// output off, zero motion and program state 0.
TEST_F(ControllerTest, StatusReplyIsFortyBytesOfAnEnabledIdleDrive) {
  const Msg m = ask(BuildStatusPoll(0));
  ASSERT_EQ(m.size(), 40u);
  auto s = ReadStatusReply(m.data(), m.size());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->driveState(), 1);
  EXPECT_TRUE(s->outputEn());
  EXPECT_FALSE(s->outputClk());
  EXPECT_EQ(s->position(), 0.0f);
  EXPECT_EQ(s->velocity(), 0.0f);
  EXPECT_EQ(s->encoderCount(), 0);
  EXPECT_EQ(s->programState(), 0);
}

// The input mask 0x000101FE splits byte by byte: 0xFE is inputs 1 to 8, 0x01 inputs 9 to 16 and
// 0x01 inputs 17 to 20. Both simulation requests answer with their code alone, and a mask of 0
// clears the simulated inputs again.
TEST_F(ControllerTest, SimulationMasksShowInTheStatusInputsAndOutputs) {
  EXPECT_EQ(ask(BuildInputSimulation(0x000101FEu)), Msg{140});
  EXPECT_EQ(ask(BuildOutputSimulation(0x2u)), Msg{141});
  auto s = ReadStatusReply(ask(BuildStatusPoll(0)).data(), 40);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->inputs1to8(), 0xFE);
  EXPECT_EQ(s->inputs9to16(), 0x01);
  EXPECT_EQ(s->inputs17to20(), 0x01);
  EXPECT_EQ(s->outputs(), 0x02);
  ask(BuildInputSimulation(0));
  s = ReadStatusReply(ask(BuildStatusPoll(0)).data(), 40);
  EXPECT_EQ(s->inputs1to8(), 0x00);
  EXPECT_EQ(s->inputs9to16(), 0x00);
}

// Each read reply starts with its request code. The axis reply adds an axis index byte (0) before
// the 38-byte block, so it totals 40. The input reply is 1 + 18 bytes. The analog and RS-485
// replies are short enough to check field by field against the factory values.
TEST_F(ControllerTest, ConfigurationReadChainReturnsTheFactoryBlocks) {
  const ControllerConfig f = SettingsFileDefaults();
  Msg m = ask(BuildReadAxisParams(0));
  ASSERT_EQ(m.size(), 40u);
  EXPECT_EQ(m[1], 0);
  EXPECT_TRUE(std::equal(m.begin() + 2, m.end(), f.axis.ToBytes().begin()));
  auto axis = AxisParams::FromBytes({m.data() + 2, 38});
  EXPECT_EQ(axis->Gear, 1000.0f);
  EXPECT_EQ(axis->EncResol, 1600);
  EXPECT_EQ(axis->InKR, 1);
  EXPECT_EQ(axis->DriverDivSteps, 64);

  // The short form of the axis read answers with the same 40-byte layout for axis 0.
  m = ask(BuildReadAxisParamsShort());
  ASSERT_EQ(m.size(), 40u);
  EXPECT_EQ(m[1], 0);

  m = ask(BuildReadInputParams());
  ASSERT_EQ(m.size(), 19u);
  EXPECT_TRUE(std::equal(m.begin() + 1, m.end(), f.inputs.ToBytes().begin()));
  m = ask(BuildReadAnalogParams());
  ASSERT_EQ(m.size(), 9u);
  EXPECT_EQ(ReadF32(&m[5]), 10.0f);
  m = ask(BuildReadRs485Params());
  ASSERT_EQ(m.size(), 7u);
  EXPECT_EQ(ReadU32(&m[1]), 2u);
  EXPECT_EQ(m[5], 1);
  m = ask(BuildReadStartMode());
  EXPECT_EQ(m, (Msg{54, 0}));
}

// The generator is seeded with 7, so the random block contents are the same on every run. Every
// write answers with its code alone (178 to 182), each block reads back byte for byte, and factory
// restore (228) brings back both the blocks and start mode 0.
TEST_F(ControllerTest, StoresEveryBlockItIsSentAndFactoryRestoreBringsTheDefaultsBack) {
  std::mt19937 rng(7);
  // Works on any block type that can be iterated, keeping only the low byte of each generator
  // value.
  auto fill = [&](auto& block) {
    for (auto& b : block) b = std::uint8_t(rng());
  };
  AxisBlock axis;
  InputBlock inputs;
  AnalogBlock analog;
  Rs485Block rs485;
  fill(axis);
  fill(inputs);
  fill(analog);
  fill(rs485);
  EXPECT_EQ(ask(BuildWriteAxisParams(axis)), Msg{178});
  EXPECT_EQ(ask(BuildWriteInputParams(inputs)), Msg{179});
  EXPECT_EQ(ask(BuildWriteAnalogParams(analog)), Msg{180});
  EXPECT_EQ(ask(BuildWriteRs485Params(rs485)), Msg{181});
  EXPECT_EQ(ask(BuildWriteStartMode(2)), Msg{182});

  Msg m = ask(BuildReadAxisParams(0));
  EXPECT_TRUE(std::equal(axis.begin(), axis.end(), m.begin() + 2));
  m = ask(BuildReadInputParams());
  EXPECT_TRUE(std::equal(inputs.begin(), inputs.end(), m.begin() + 1));
  m = ask(BuildReadAnalogParams());
  EXPECT_TRUE(std::equal(analog.begin(), analog.end(), m.begin() + 1));
  m = ask(BuildReadRs485Params());
  EXPECT_TRUE(std::equal(rs485.begin(), rs485.end(), m.begin() + 1));
  EXPECT_EQ(ask(BuildReadStartMode()), (Msg{54, 2}));

  EXPECT_EQ(ask(BuildFactoryRestore()), Msg{228});
  // Compares the whole stored configuration, not just the axis block read back below.
  EXPECT_EQ(vc.blocks(), SettingsFileDefaults());
  m = ask(BuildReadAxisParamsShort());
  EXPECT_TRUE(std::equal(m.begin() + 2, m.end(), SettingsFileDefaults().axis.ToBytes().begin()));
  EXPECT_EQ(ask(BuildReadStartMode()), (Msg{54, 0}));
}

// Each of these codes, with one payload byte, is answered by a single message holding only the
// code. This includes the unknown codes 77 and 255. An empty request produces no reply at all.
TEST_F(ControllerTest, DoneRepliesAndUnknownCodesEchoTheCodeAlone) {
  for (std::uint8_t code : {148, 149, 150, 151, 158, 191, 192, 193, 194, 198, 77, 255}) {
    const std::uint8_t req[2] = {code, 1};
    auto replies = vc.handle(req, 2);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], Msg{code});
  }
  EXPECT_TRUE(vc.handle(nullptr, 0).empty());
}

// A user-register write cut down to its code alone reads its type, address and value as zero, so
// it writes 0 to register 0 and still answers 142.
TEST_F(ControllerTest, ShortRequestsReadZerosForTheirMissingBytes) {
  const std::uint8_t req[1] = {142};
  EXPECT_EQ(vc.handle(req, 1).at(0), Msg{142});
  EXPECT_EQ(vc.userWord(0), 0);
}

// --- user registers -------------------------------------------------------

std::array<std::uint16_t, kUserRegSlots> Addresses(std::initializer_list<std::uint16_t> list) {
  // Unlisted slots stay at address 0, so they read register 0.
  std::array<std::uint16_t, kUserRegSlots> a{};
  std::copy(list.begin(), list.end(), a.begin());
  return a;
}

// Reply slots follow the order of the addresses passed in, not the addresses themselves. 70000 as
// a Word keeps its low 16 bits: 70000 − 65536 = 4464. Register 998 was never written, so it reads
// back as a zero Dint.
TEST_F(ControllerTest, UserRegistersRoundTripEveryType) {
  EXPECT_EQ(ask(BuildUserRegWrite(UserRegType::Word, 0, 65535)), Msg{142});
  ask(BuildUserRegWrite(UserRegType::Int, 2, -1));
  ask(BuildUserRegWrite(UserRegType::Dint, 4, -123456789));
  ask(BuildUserRegWriteReal(6, 1.5f));
  ask(BuildUserRegWrite(UserRegType::Word, 10, 70000));  // low 16 bits travel
  const Msg m = ask(BuildUserRegRead(Addresses({0, 2, 4, 6, 10, 998})));
  ASSERT_EQ(m.size(), 57u);
  auto v = ReadUserRegReply(m.data(), m.size());
  ASSERT_TRUE(v);
  EXPECT_EQ(v->asWord(0), 65535);
  EXPECT_EQ(v->asInt(1), -1);
  EXPECT_EQ(v->asDint(2), -123456789);
  EXPECT_EQ(v->asReal(3), 1.5f);
  EXPECT_EQ(v->asWord(4), 4464);
  EXPECT_EQ(v->asDint(5), 0);
}

// 0x12345678 lands as 0x5678 in register 100 and 0x1234 in register 101.
TEST_F(ControllerTest, ThirtyTwoBitValuesTakeTwoRegistersLowWordFirst) {
  ask(BuildUserRegWrite(UserRegType::Dint, 100, 0x12345678));
  EXPECT_EQ(vc.userWord(100), 0x5678);
  EXPECT_EQ(vc.userWord(101), 0x1234);
  // The last register holds only the low word; nothing is written past it.
  ask(BuildUserRegWrite(UserRegType::Dint, 998, 0x00070009));
  // Register 998 is the last one: the Dint written there keeps only its low word 9. The Word sent
  // to 999 is not stored, and a read there returns 0.
  EXPECT_EQ(vc.userWord(998), 9);
  ask(BuildUserRegWrite(UserRegType::Word, 999, 5));
  const Msg m = ask(BuildUserRegRead(Addresses({998, 999})));
  auto v = ReadUserRegReply(m.data(), m.size());
  EXPECT_EQ(v->asDint(0), 9);
  EXPECT_EQ(v->asDint(1), 0);
}

// Replaces the default action codes with 7001, 7002 and 7003. The tests show 7001 reads the store
// back, 7002 saves and 7003 resets.
class RetentiveTest : public SimFixture {
 protected:
  static VirtualControllerOptions Codes() {
    VirtualControllerOptions o;
    o.retentive = {7001, 7002, 7003};
    return o;
  }
  RetentiveTest() : SimFixture(Codes()) {}
  // Puts the same code into all three code fields, so the controller's own code table decides the
  // action. The reply's second byte is read as a signed number, and 99 marks a reply of the wrong
  // length.
  std::int8_t action(std::uint16_t code) {
    RetentiveCodes codes{code, code, code};
    const Msg m = ask(BuildRetentiveRegs(RetentiveAction::Read, codes));
    EXPECT_EQ(m.size(), 2u);
    return m.size() == 2 ? std::int8_t(m[1]) : 99;
  }
};

// Save copies the area starting at register 500 (499 lies below it) and answers 1. A second save
// within a second is refused with −2. After 1000 ms with no change it answers 2. Read restores 500
// from 99 to 11 and answers −1. Reset zeroes the area in both user and retentive memory and
// answers −3.
TEST_F(RetentiveTest, SaveReadAndResetAnswerAsTheFirmwareDoes) {
  ask(BuildUserRegWrite(UserRegType::Word, 500, 11));
  ask(BuildUserRegWrite(UserRegType::Word, 998, 12));
  ask(BuildUserRegWrite(UserRegType::Word, 499, 13));
  EXPECT_EQ(action(7002), 1);  // saved
  EXPECT_EQ(vc.retentiveWord(500), 11);
  EXPECT_EQ(vc.retentiveWord(998), 12);
  EXPECT_EQ(action(7002), -2);  // within a second: refused
  clock.advance(1000);
  EXPECT_EQ(action(7002), 2);  // nothing changed
  ask(BuildUserRegWrite(UserRegType::Word, 500, 99));
  EXPECT_EQ(action(7001), -1);  // read back
  EXPECT_EQ(vc.userWord(500), 11);
  EXPECT_EQ(vc.userWord(499), 13);  // below the retentive area: untouched
  EXPECT_EQ(action(7003), -3);      // reset
  EXPECT_EQ(vc.userWord(500), 0);
  EXPECT_EQ(vc.userWord(998), 0);
  EXPECT_EQ(vc.retentiveWord(500), 0);
  EXPECT_EQ(vc.userWord(499), 13);
}

// On the wire the signed results are single unsigned bytes: −1 is 255, −3 is 253 and −2 is 254.
// The second immediate save is the one refused.
TEST_F(RetentiveTest, ReplyBytesAreTheUnsignedFormsTheWorkbenchTabulates) {
  RetentiveCodes codes{7001, 7002, 7003};
  EXPECT_EQ(ask(BuildRetentiveRegs(RetentiveAction::Read, codes)), (Msg{145, 255}));
  EXPECT_EQ(ask(BuildRetentiveRegs(RetentiveAction::Reset, codes)), (Msg{145, 253}));
  ask(BuildUserRegWrite(UserRegType::Word, 600, 1));
  EXPECT_EQ(ask(BuildRetentiveRegs(RetentiveAction::Save, codes)), (Msg{145, 1}));
  EXPECT_EQ(ask(BuildRetentiveRegs(RetentiveAction::Save, codes)), (Msg{145, 254}));
}

// 5501 and 5503 are not among the configured codes, so they answer 0 and leave both memories
// unchanged.
TEST_F(RetentiveTest, UnknownActionCodeTouchesNothing) {
  ask(BuildUserRegWrite(UserRegType::Word, 500, 11));
  EXPECT_EQ(action(5501), 0);
  EXPECT_EQ(action(5503), 0);
  EXPECT_EQ(vc.userWord(500), 11);
  EXPECT_EQ(vc.retentiveWord(500), 0);
}

// Without a `retentive` option the codes 5501 to 5503 act as read, save and reset. With
// `nvWriteFails` set, a save that has something new to write answers 0 and the retentive word
// stays 0.
TEST(RetentiveDefaultsTest, DefaultCodesAre5501To5503AndAFailingMemoryAnswersZero) {
  FakeClock clock;
  VirtualControllerOptions o;
  o.nvWriteFails = true;
  VirtualController vc(clock, clock, o);
  // A raw 63-byte request with the action code at bytes 1 and 2 and zeros elsewhere. It returns
  // the result byte of the first reply.
  auto send = [&](std::uint16_t code) {
    std::uint8_t req[63] = {145};
    WriteU16(&req[1], code);
    return vc.handle(req, 63).at(0).at(1);
  };
  EXPECT_EQ(send(5501), 255);
  EXPECT_EQ(send(5503), 253);
  EXPECT_EQ(send(5502), 2);  // identical: nothing to write
  // A raw user-register write with byte 1 zero, the address at bytes 2 and 3 and the value at
  // bytes 4 and 5, so register 700 now differs from the store.
  std::uint8_t w[63] = {142, 0};
  WriteU16(&w[2], 700);
  WriteU16(&w[4], 3);
  vc.handle(w, 63);
  // Advances the clock by 1000 ms, so the next save is not answered as a repeat within the same
  // second.
  clock.advance(1000);
  EXPECT_EQ(send(5502), 0);
  EXPECT_EQ(vc.retentiveWord(700), 0);
}

// --- encoder test -----------------------------------------------------------

TEST_F(ControllerTest, EncoderTestAnswersAtOnceAndReportsTheCountAboutASecondLater) {
  // The start is answered at once with 144. The result comes as a separate 3-byte message at
  // exactly 1000 ms, not at 999. The count is EncResol / 4: 1600 gives 400 and 2000 gives 500.
  EXPECT_EQ(ask(BuildEncoderTestStart()), Msg{144});
  clock.advance(999);
  EXPECT_TRUE(unsolicited.empty());
  clock.advance(1);
  ASSERT_EQ(unsolicited.size(), 1u);
  EXPECT_EQ(unsolicited[0].size(), 3u);
  EXPECT_EQ(ReadEncoderTestReply(unsolicited[0].data(), 3), 400);
  clock.advance(5000);
  // Another 5000 ms bring no second result, because each start gives one result.
  EXPECT_EQ(unsolicited.size(), 1u);  // one result per start

  AxisParams a = SettingsFileDefaults().axis;
  a.EncResol = 2000;
  ask(BuildWriteAxisParams(a.ToBytes()));
  ask(BuildEncoderTestStart());
  clock.advance(1000);
  ASSERT_EQ(unsolicited.size(), 2u);
  EXPECT_EQ(ReadEncoderTestReply(unsolicited[1].data(), 3), 500);
}

// A configured `encoderLines` replaces the value derived from the resolution, and its sign is
// kept.
class SwappedEncoderTest : public SimFixture {
 protected:
  static VirtualControllerOptions Swapped() {
    VirtualControllerOptions o;
    o.encoderLines = -405;
    return o;
  }
  SwappedEncoderTest() : SimFixture(Swapped()) {}
};

// −405 is reported as it is, with no division by 4.
TEST_F(SwappedEncoderTest, ConfiguredEncoderLinesOverrideTheResolution) {
  ask(BuildEncoderTestStart());
  clock.advance(1000);
  ASSERT_EQ(unsolicited.size(), 1u);
  EXPECT_EQ(ReadEncoderTestReply(unsolicited[0].data(), 3), -405);
}

// --- program and positions --------------------------------------------------

std::vector<InstructionBytes> Program(int count) {
  std::vector<InstructionBytes> p(std::size_t(count), InstructionBytes{});
  for (int i = 0; i < count; ++i)
    for (std::size_t b = 0; b < p[0].size(); ++b) p[std::size_t(i)][b] = std::uint8_t(i * 16 + int(b));
  return p;
}

// The checksum covers all records laid end to end, the same byte sequence the upload header
// declares.
std::uint16_t ChecksumOf(const std::vector<InstructionBytes>& p) {
  std::vector<std::uint8_t> flat;
  for (const auto& r : p) flat.insert(flat.end(), r.begin(), r.end());
  return LinkChecksum(flat.data(), flat.size());
}

// Header reply {188, 0, 0} asks for record 0. Each data reply names the next index wanted, and
// 0xFFFF after the last one means the program was accepted. Download returns the header with count
// and checksum, then one 19-byte reply per record. Run answers with the program checksum, and the
// state goes 1, then 2 after pause, then 0 after stop.
TEST_F(ControllerTest, ProgramUploadPullsEachRecordAndDownloadGivesItBack) {
  const auto prog = Program(3);
  const std::uint16_t sum = ChecksumOf(prog);
  Msg m = ask(BuildProgramUploadHeader(3, sum));
  EXPECT_EQ(m, (Msg{188, 0, 0}));
  m = ask(BuildProgramUploadData(0, prog[0]));
  EXPECT_EQ(ReadTransferReply(m.data(), m.size()), 1);
  m = ask(BuildProgramUploadData(1, prog[1]));
  EXPECT_EQ(ReadTransferReply(m.data(), m.size()), 2);
  m = ask(BuildProgramUploadData(2, prog[2]));
  EXPECT_EQ(ReadTransferReply(m.data(), m.size()), 0xFFFF);
  EXPECT_EQ(vc.programCount(), 3);

  m = ask(BuildProgramDownloadStart());
  auto h = ReadDownloadReply(m.data(), m.size());
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->header);
  EXPECT_EQ(h->count, 3);
  EXPECT_EQ(h->checksum, sum);
  for (std::uint16_t i = 0; i < 3; ++i) {
    m = ask(BuildProgramDownloadData(i));
    ASSERT_EQ(m.size(), 19u);
    auto d = ReadDownloadReply(m.data(), m.size());
    EXPECT_EQ(d->index, i);
    EXPECT_EQ(d->record, prog[i]);
  }
  m = ask(BuildProgramRun());
  EXPECT_EQ(ReadProgramRunReply(m.data(), m.size()), sum);
  EXPECT_EQ(vc.programState(), 1);
  ask(BuildProgramPause(true));
  EXPECT_EQ(vc.programState(), 2);
  ask(BuildProgramStop());
  EXPECT_EQ(vc.programState(), 0);
}

// The header checksum is wrong by one bit, so the last record gets 0xFFFE and the program count
// stays 0.
TEST_F(ControllerTest, WrongProgramChecksumIsReportedAndKeepsTheOldProgram) {
  const auto prog = Program(2);
  ask(BuildProgramUploadHeader(2, std::uint16_t(ChecksumOf(prog) ^ 1)));
  ask(BuildProgramUploadData(0, prog[0]));
  const Msg m = ask(BuildProgramUploadData(1, prog[1]));
  EXPECT_EQ(ReadTransferReply(m.data(), m.size()), 0xFFFE);
  EXPECT_EQ(vc.programCount(), 0);
  // A record out of sequence is asked for again by its index.
  ask(BuildProgramUploadHeader(2, ChecksumOf(prog)));
  // After a new header, sending record 1 first is answered with 0, which asks for record 0.
  const Msg again = ask(BuildProgramUploadData(1, prog[1]));
  EXPECT_EQ(ReadTransferReply(again.data(), again.size()), 0);
}

// A single 5-led position record is accepted with 0xFFFF. A header announcing 228 records is
// answered with the bytes FE FF, which is 0xFFFE read little-endian, the same verdict a failed
// program upload ends with.
TEST_F(ControllerTest, PositionUploadEndsWithTheChecksumVerdict) {
  PositionRecordBytes rec{};
  rec[0] = 5;
  const std::uint16_t sum = LinkChecksum(rec.data(), rec.size());
  EXPECT_EQ(ask(BuildPositionUploadHeader(1, sum)), (Msg{189, 0, 0}));
  const Msg m = ask(BuildPositionUploadData(0, rec));
  EXPECT_EQ(ReadTransferReply(m.data(), m.size()), 0xFFFF);
  EXPECT_EQ(vc.positionCount(), 1);
  EXPECT_EQ(ask(BuildPositionUploadHeader(228, 0)), (Msg{189, 0xFE, 0xFF}));
}

}  // namespace
}  // namespace ktr
