/*
 * Tests the simulator's serial layer below the connection manager. SimFrameAssembler turns
 * incoming bytes, in whatever pieces they arrive, into checked messages, and SimSerialPort on a
 * FakeClock answers framed requests with reply chunks after its reply delay. SimPortTest builds
 * the port with a chosen LinkFaults and reply delay and records each delivered chunk with its
 * millisecond time. Tests open the port, send framed requests, advance the clock and inspect the
 * chunks, the CheckChunk results and requestsHandled. A parameterised table states, for each named
 * fault, what three identify requests produce.
 */
#include "sim/sim_link.h"

#include <gtest/gtest.h>

#include "link/link_frame.h"
#include "param_names.h"
#include "protocol/requests_config.h"
#include "protocol/requests_motion.h"
#include "protocol/requests_poll.h"
#include "sim/sim_frame.h"
#include "sim/sim_serial_port.h"
#include "util/fake_clock.h"

namespace ktr {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Frame(const Request& r) { return BuildFrame(r.bytes.data(), r.length); }

// --- frame assembly -----------------------------------------------------------

TEST(SimFrameAssemblerTest, AssemblesFramesWhateverPiecesTheyArriveIn) {
  const Bytes a = Frame(BuildIdentify());
  const Bytes b = Frame(BuildStatusPoll(5));
  // The times passed to feed are in microseconds, the unit of kStaleUs.
  SimFrameAssembler asm_;
  // Split in the middle.
  EXPECT_TRUE(asm_.feed(a.data(), 3, 0).empty());
  auto out = asm_.feed(a.data() + 3, a.size() - 3, 1000);
  ASSERT_EQ(out.size(), 1u);
  // The message comes out without its frame; identify's message is the single byte 0.
  EXPECT_EQ(out[0], Bytes{0});
  // Two in one read, with noise in front.
  Bytes joined{0x00, 0x13};
  joined.insert(joined.end(), a.begin(), a.end());
  joined.insert(joined.end(), b.begin(), b.end());
  out = asm_.feed(joined.data(), joined.size(), 2000);
  ASSERT_EQ(out.size(), 2u);
  // The second message is the status poll: 63 bytes long, with code 10.
  EXPECT_EQ(out[1].size(), 63u);
  EXPECT_EQ(out[1][0], 10);
  EXPECT_EQ(asm_.pending(), 0u);
}

TEST(SimFrameAssemblerTest, SkipsCorruptFramesAndForgetsStalePieces) {
  Bytes bad = Frame(BuildIdentify());
  // Flipping one bit in the last byte spoils the frame check.
  bad.back() ^= 1;
  const Bytes good = Frame(BuildIdentify());
  SimFrameAssembler asm_;
  Bytes both = bad;
  both.insert(both.end(), good.begin(), good.end());
  auto out = asm_.feed(both.data(), both.size(), 0);
  EXPECT_EQ(out.size(), 1u);
  // The bad frame is counted in rejected, and the good frame behind it still comes out.
  EXPECT_GE(asm_.rejected(), 1u);
  // Half a frame, then a long pause: the half is dropped, the next frame read.
  const Bytes poll = Frame(BuildStatusPoll(0));
  EXPECT_TRUE(asm_.feed(poll.data(), 10, 10'000).empty());
  // Arriving more than kStaleUs after the ten pending bytes, the new data causes the half frame to
  // be discarded, so the new frame is read from its own start rather than appended to it.
  out = asm_.feed(good.data(), good.size(), 10'000 + SimFrameAssembler::kStaleUs + 1);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], Bytes{0});
}

// --- the in-process port and the link faults -----------------------------------

struct Chunk {
  // The delivery time is in whole milliseconds, unlike the microsecond stamps used in the faults
  // tests.
  std::int64_t atMs;
  Bytes bytes;
};

class SimPortTest : public ::testing::Test {
 protected:
  void make(LinkFaults faults = {}, int replyDelayMs = 2) {
    SimSerialPortOptions o;
    o.faults = faults;
    o.replyDelayMs = replyDelayMs;
    port = std::make_unique<SimSerialPort>(clock, clock, o);
    port->setChunkHandler([this](const std::uint8_t* d, std::size_t n) {
      chunks.push_back({clock.nowMs(), Bytes(d, d + n)});
    });
  }
  void send(const Request& r) {
    const Bytes f = Frame(r);
    port->send(f.data(), f.size());
  }
  // A chunk counts as accepted only when it passes CheckChunk on its own; the halves of a split
  // reply do not.
  bool accepted(const Chunk& c) { return CheckChunk(c.bytes.data(), c.bytes.size()).has_value(); }

  FakeClock clock;
  std::unique_ptr<SimSerialPort> port;
  std::vector<Chunk> chunks;
};

TEST_F(SimPortTest, ListsItsPortAndOpensOnlyThatOnceAtATime) {
  make();
  // The port offers exactly one name, and open refuses any other.
  EXPECT_EQ(port->listPorts(), std::vector<std::string>{"Symulator"});
  EXPECT_FALSE(port->open("/dev/ttyS0", 38400));
  EXPECT_TRUE(port->open("Symulator", 38400));
  EXPECT_TRUE(port->isOpen());
  // A second open fails while the port is already open.
  EXPECT_FALSE(port->open("Symulator", 38400));
  port->close();
  EXPECT_FALSE(port->isOpen());
}

TEST_F(SimPortTest, ReplyArrivesAsOneCheckedChunkAfterTheDelay) {
  make();
  ASSERT_TRUE(port->open("Symulator", 38400));
  send(BuildIdentify());
  // With the default 2 ms reply delay there is nothing at 1 ms and one chunk at 2 ms.
  clock.advance(1);
  EXPECT_TRUE(chunks.empty());
  clock.advance(1);
  ASSERT_EQ(chunks.size(), 1u);
  // The 55-byte chunk carries a 51-byte message; CheckChunk returns the message without the
  // frame's other 4 bytes.
  EXPECT_EQ(chunks[0].bytes.size(), 55u);
  auto m = CheckChunk(chunks[0].bytes.data(), chunks[0].bytes.size());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->size(), 51u);
}

TEST_F(SimPortTest, NothingIsSentOrDeliveredWhileClosed) {
  make();
  // A request sent before open is neither handled nor answered.
  send(BuildIdentify());
  clock.advance(10);
  EXPECT_TRUE(chunks.empty());
  ASSERT_TRUE(port->open("Symulator", 38400));
  send(BuildIdentify());
  // Closing while a reply is still pending discards that reply.
  port->close();
  clock.advance(10);
  EXPECT_TRUE(chunks.empty());
  Bytes big(256, 0);
  port->send(big.data(), big.size());
  // Only the request sent while the port was open is counted; the 256 bytes sent after close are
  // not handled.
  EXPECT_EQ(port->link().requestsHandled(), 1u);
}

TEST_F(SimPortTest, SmallReadSizeCutsAReplyIntoReadSizeChunks) {
  make();
  ASSERT_TRUE(port->open("Symulator", 38400));
  port->setReadSize(7);
  // A 44-byte frame read 7 bytes at a time gives six chunks of 7 and one of 2, seven chunks in
  // all.
  send(BuildStatusPoll(0));  // 44-byte frame
  clock.advance(5);
  ASSERT_EQ(chunks.size(), 7u);
  EXPECT_EQ(chunks[0].bytes.size(), 7u);
  EXPECT_EQ(chunks[6].bytes.size(), 2u);
  // Reopening restores the normal size.
  port->close();
  ASSERT_TRUE(port->open("Symulator", 38400));
  // close resets the read size, and the default is 67.
  EXPECT_EQ(port->readSize(), 67);
}

TEST_F(SimPortTest, EncoderResultComesLaterOnItsOwn) {
  make();
  ASSERT_TRUE(port->open("Symulator", 38400));
  send(BuildEncoderTestStart());
  // One reply comes at once; a second message follows about 1000 ms later with no further request.
  clock.advance(5);
  ASSERT_EQ(chunks.size(), 1u);
  clock.advance(1000);
  ASSERT_EQ(chunks.size(), 2u);
  auto m = CheckChunk(chunks[1].bytes.data(), chunks[1].bytes.size());
  ASSERT_TRUE(m);
  EXPECT_EQ((*m)[0], 16);
}

// One row per named fault: what the master sees for three identify requests
// sent 100 ms apart.
struct FaultCase {
  const char* fault;
  int openBaud;
  int chunks;      // chunks delivered
  int goodChunks;  // of which pass the frame check
  int handled;     // requests the controller carried out
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.fault << " at " << c.openBaud; }

// Combines the port fixture with gtest parameters, so each row builds its own port.
class FaultTest : public SimPortTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTest, MasterSeesWhatTheFaultPromises) {
  const FaultCase& c = GetParam();
  LinkFaults f;
  // add takes one named fault at a time.
  ASSERT_TRUE(f.add(c.fault));
  make(f);
  ASSERT_TRUE(port->open("Symulator", c.openBaud));
  for (int i = 0; i < 3; ++i) {
    send(BuildIdentify());
    clock.advance(100);
  }
  EXPECT_EQ(int(chunks.size()), c.chunks);
  int good = 0;
  for (const auto& ch : chunks) good += accepted(ch) ? 1 : 0;
  EXPECT_EQ(good, c.goodChunks);
  EXPECT_EQ(int(port->link().requestsHandled()), c.handled);
}

// In these rows, bad-checksum delivers all three replies but none valid, split doubles the chunks
// and neither half passes alone, and with baud=38400 a port opened at 57600 neither answers nor
// handles anything.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTest,
    ::testing::Values(FaultCase{"none", 38400, 3, 3, 3}, FaultCase{"no-reply", 38400, 0, 0, 3},
                      FaultCase{"drop-first", 38400, 2, 2, 3}, FaultCase{"bad-checksum", 38400, 3, 0, 3},
                      FaultCase{"split", 38400, 6, 0, 3}, FaultCase{"silent-after=2", 38400, 2, 2, 3},
                      FaultCase{"silent-after=0", 38400, 0, 0, 3}, FaultCase{"baud=38400", 38400, 3, 3, 3},
                      FaultCase{"baud=38400", 57600, 0, 0, 0}),
    ::ktr::test::PrintedName());

TEST_F(SimPortTest, SplitReplyHalvesArePausedLongerThanTheChunkGap) {
  LinkFaults f;
  f.splitReply = true;
  make(f);
  ASSERT_TRUE(port->open("Symulator", 38400));
  send(BuildIdentify());
  clock.advance(100);
  ASSERT_EQ(chunks.size(), 2u);
  // The halves arrive more than 20 ms apart, and joined again they pass the frame check.
  EXPECT_GT(chunks[1].atMs - chunks[0].atMs, 20);
  Bytes whole = chunks[0].bytes;
  whole.insert(whole.end(), chunks[1].bytes.begin(), chunks[1].bytes.end());
  EXPECT_TRUE(CheckChunk(whole.data(), whole.size()));
}

TEST(LinkFaultsTest, ParsesNamesAndRefusesUnknownOnes) {
  LinkFaults f;
  EXPECT_TRUE(f.add("none"));
  // "none" sets no fault, so any stays false.
  EXPECT_FALSE(f.any());
  EXPECT_TRUE(f.add("split"));
  EXPECT_TRUE(f.add("silent-after=4"));
  EXPECT_TRUE(f.add("baud=115200"));
  EXPECT_TRUE(f.splitReply);
  EXPECT_EQ(f.silentAfter, 4);
  EXPECT_EQ(f.onlyBaud, 115200);
  // Bad values and unknown names are refused.
  EXPECT_FALSE(f.add("silent-after=x"));
  EXPECT_FALSE(f.add("baud=0"));
  EXPECT_FALSE(f.add("noise"));
}

}  // namespace
}  // namespace ktr
