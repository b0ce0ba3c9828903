// The virtual controller's line misbehaving on purpose: latency, loss,
// corruption, splits and duplicates drawn from a seeded generator, the frame
// log, and the count of executed requests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "link/link_frame.h"
#include "param_names.h"
#include "protocol/requests_config.h"
#include "protocol/requests_motion.h"
#include "protocol/requests_poll.h"
#include "sim/sim_link.h"
#include "sim/sim_serial_port.h"
#include "sim/wire_pacer.h"
#include "util/fake_clock.h"

namespace ktr {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One delivery to the master: its arrival time in microseconds of the fake clock and its bytes;
// the defaulted == lets two whole runs be compared chunk for chunk.
struct Chunk {
  std::int64_t atUs;
  Bytes bytes;
  bool operator==(const Chunk&) const = default;
};

// A simulator port on a fake clock with the given fault list, recording every
// chunk the master would read.
class FaultyPort {
 public:
  // Builds the port from a fault list string and opens it at 38400 right away, so tests can send
  // at once; the reply delay defaults to 2 ms.
  explicit FaultyPort(const std::string& faults, int replyDelayMs = 2) {
    SimSerialPortOptions o = SimSerialPortOptions::WithFaults(faults);
    o.replyDelayMs = replyDelayMs;
    port = std::make_unique<SimSerialPort>(clock, clock, o);
    // Each delivered chunk is stamped with nowUs at the moment of delivery, so the gaps between
    // chunks can be measured.
    port->setChunkHandler([this](const std::uint8_t* d, std::size_t n) {
      chunks.push_back({clock.nowUs(), Bytes(d, d + n)});
    });
    EXPECT_TRUE(port->open("Symulator", 38400));
  }
  void send(const Request& r) {
    // Requests go out framed, as the link sends them; r.length limits how many bytes are taken
    // from r.bytes.
    const Bytes f = BuildFrame(r.bytes.data(), r.length);
    port->send(f.data(), f.size());
  }
  // Sends r `times` times, `gapMs` apart, and lets the line settle.
  void sendEach(const Request& r, int times, int gapMs = 200) {
    for (int i = 0; i < times; ++i) {
      send(r);
      clock.advance(gapMs);
    }
  }
  Bytes allBytes() const {
    // Joins all chunks in order, which undoes any split, so a split reply compares equal to a
    // whole one.
    Bytes all;
    for (const auto& c : chunks) all.insert(all.end(), c.bytes.begin(), c.bytes.end());
    return all;
  }

  FakeClock clock;
  std::unique_ptr<SimSerialPort> port;
  std::vector<Chunk> chunks;
};

// Reference reply: the same request through a fault-free port; 10 ms is well past the 2 ms reply
// delay.
Bytes HealthyReply(const Request& r) {
  FaultyPort healthy("none");
  healthy.send(r);
  healthy.clock.advance(10);
  return healthy.allBytes();
}

// --- the fault list -------------------------------------------------------------

struct ParseCase {
  const char* text;
  bool ok;
};

// Lets gtest print the fault text in failure messages instead of the struct's raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class FaultListTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FaultListTest, AcceptsTheNamedFaultsAndRefusesBadValues) {
  EXPECT_EQ(LinkFaults::Parse(GetParam().text).has_value(), GetParam().ok) << GetParam().text;
}

// A bare "split" is accepted but a bare "dup" is refused, and the largest 64-bit seed parses;
// exponents, trailing commas, an empty list and unknown names all fail.
INSTANTIATE_TEST_SUITE_P(
    Texts, FaultListTest,
    ::testing::Values(ParseCase{"none", true}, ParseCase{"delay=30", true}, ParseCase{"drop=0.25", true},
                      ParseCase{"corrupt=1", true}, ParseCase{"split=.5", true}, ParseCase{"dup=0", true},
                      ParseCase{"seed=18446744073709551615", true}, ParseCase{"split", true},
                      ParseCase{"delay=30,drop=0.1,split=0.2,dup=0.05,corrupt=0.01,seed=7", true},
                      ParseCase{"drop=1.5", false}, ParseCase{"drop=-0.1", false}, ParseCase{"drop=", false},
                      ParseCase{"drop=0.1.2", false}, ParseCase{"drop=1e-2", false}, ParseCase{"delay=-5", false},
                      ParseCase{"delay=x", false}, ParseCase{"seed=", false}, ParseCase{"dup", false},
                      ParseCase{"delay=30,", false}, ParseCase{"", false}, ParseCase{"jitter=3", false}),
    ::ktr::test::PrintedName());

TEST(FaultListTest, ValuesLandInTheirFields) {
  // Parse also accepts baud= next to the random faults, and its value lands in onlyBaud.
  const auto f = LinkFaults::Parse("delay=30,drop=0.25,corrupt=0.5,split=0.75,dup=1,seed=99,baud=9600");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->delayMs, 30);
  EXPECT_DOUBLE_EQ(f->dropP, 0.25);
  EXPECT_DOUBLE_EQ(f->corruptP, 0.5);
  EXPECT_DOUBLE_EQ(f->splitP, 0.75);
  EXPECT_DOUBLE_EQ(f->dupP, 1.0);
  EXPECT_EQ(f->seed, 99u);
  EXPECT_EQ(f->onlyBaud, 9600);
  EXPECT_TRUE(f->any());
  // WithFaults reports a parse failure by throwing std::invalid_argument instead of returning an
  // empty optional.
  EXPECT_THROW(SimSerialPortOptions::WithFaults("drop=2"), std::invalid_argument);
}

// --- the random faults ----------------------------------------------------------

constexpr const char* kEverything = "drop=0.2,corrupt=0.2,split=0.5,dup=0.2,delay=3";

std::vector<Chunk> RunPolls(const std::string& faults) {
  // Sends 60 status polls 150 ms apart, which is 9 s of fake time under the given faults, and
  // returns every chunk with its time stamp.
  FaultyPort p(faults);
  p.sendEach(BuildStatusPoll(0), 60, 150);
  return p.chunks;
}

TEST(RandomFaultsTest, TheSameSeedGivesTheSameRunAndAnotherSeedAnother) {
  // The runs are compared chunk for chunk, time stamps included, so with the same seed every drop,
  // split point and pause must come out the same.
  const auto a = RunPolls(std::string(kEverything) + ",seed=42");
  const auto b = RunPolls(std::string(kEverything) + ",seed=42");
  const auto c = RunPolls(std::string(kEverything) + ",seed=43");
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(RandomFaultsTest, EveryFaultOccursAndIsCounted) {
  FaultyPort p(std::string(kEverything) + ",seed=5");
  p.sendEach(BuildStatusPoll(0), 200, 150);
  // Among these counts, split runs at 0.5 and is expected near 100 over 200 polls, which still
  // sits under the upper bound of 120.
  const auto& n = p.port->link().faultCounts();
  // About 40 of each at these rates; the bounds only say "it happens, and
  // not always".
  for (std::size_t count : {n.dropped, n.corrupted, n.split, n.duplicated}) {
    EXPECT_GT(count, 10u);
    EXPECT_LT(count, 120u);
  }
  // Faults act on replies only: all 200 polls reach the controller and are executed, whether or
  // not their replies are dropped.
  EXPECT_EQ(p.port->controller().timesExecuted(BuildStatusPoll(0).bytes[0]), 200u);
}

TEST(RandomFaultsTest, SplitsFallAtRandomOffsetsWithPausesUpTo40Ms) {
  // With split=1 every reply is cut, so each identify must come back as exactly two chunks that
  // join to the healthy reply.
  const Request r = BuildIdentify();
  const Bytes whole = HealthyReply(r);
  FaultyPort p("split=1,seed=3");
  std::set<std::size_t> offsets;
  for (int i = 0; i < 80; ++i) {
    const std::size_t before = p.chunks.size();
    p.send(r);
    p.clock.advance(200);
    ASSERT_EQ(p.chunks.size(), before + 2) << "request " << i;
    const Chunk& first = p.chunks[before];
    const Chunk& second = p.chunks[before + 1];
    Bytes joined = first.bytes;
    joined.insert(joined.end(), second.bytes.begin(), second.bytes.end());
    EXPECT_EQ(joined, whole);
    // The pause between the halves is at most kMaxSplitPauseMs, with 1000 µs of slack added.
    EXPECT_LE(second.atUs - first.atUs, LinkFaults::kMaxSplitPauseMs * 1000 + 1000);
    // The length of the first half is the cut offset; collecting the offsets shows how widely the
    // cuts are spread.
    offsets.insert(first.bytes.size());
  }
  // Not always the middle: many different cut points, near both ends too.
  EXPECT_GT(offsets.size(), 25u);
  // Cuts within 10 bytes of either end show that the offset is not fixed near the middle.
  EXPECT_LT(*offsets.begin(), 10u);
  EXPECT_GT(*offsets.rbegin(), whole.size() - 10);
}

TEST(RandomFaultsTest, DelayHoldsEveryReplyBack) {
  // delay=30 adds to the 2 ms reply delay, so the reply is due at 32 ms: nothing at 31 ms, then
  // one whole, valid chunk stamped 32'000 µs.
  FaultyPort p("delay=30", 2);
  p.send(BuildIdentify());
  p.clock.advance(31);
  EXPECT_TRUE(p.chunks.empty());
  p.clock.advance(1);
  ASSERT_EQ(p.chunks.size(), 1u);
  EXPECT_EQ(p.chunks[0].atUs, 32'000);
  EXPECT_TRUE(CheckChunk(p.chunks[0].bytes.data(), p.chunks[0].bytes.size()));
}

TEST(RandomFaultsTest, DelayedRepliesKeepTheirOrder) {
  // Two replies held back by the same 50 ms delay must leave in request order and keep their 5 ms
  // spacing.
  FaultyPort p("delay=50");
  p.send(BuildIdentify());
  p.clock.advance(5);
  p.send(BuildStatusPoll(0));
  p.clock.advance(100);
  ASSERT_EQ(p.chunks.size(), 2u);
  EXPECT_EQ(p.chunks[0].bytes[2], 0);   // identify first
  EXPECT_EQ(p.chunks[1].bytes[2], 10);  // then the status
  EXPECT_EQ(p.chunks[1].atUs - p.chunks[0].atUs, 5'000);
}

TEST(RandomFaultsTest, DroppedRepliesAreStillExecuted) {
  // drop=1 drops every reply: five polls 200 ms apart leave no chunks, yet each poll is executed
  // and counted as dropped.
  FaultyPort p("drop=1");
  const Request save = BuildStatusPoll(0);
  p.sendEach(save, 5);
  EXPECT_TRUE(p.chunks.empty());
  EXPECT_EQ(p.port->controller().timesExecuted(save.bytes[0]), 5u);
  EXPECT_EQ(p.port->link().faultCounts().dropped, 5u);
}

TEST(RandomFaultsTest, CorruptionFlipsExactlyOneByte) {
  const Request r = BuildIdentify();
  const Bytes whole = HealthyReply(r);
  // With corrupt=1 every reply keeps its length, so comparing it byte by byte with the healthy
  // reply locates the change.
  FaultyPort p("corrupt=1,seed=11");
  std::set<std::size_t> positions;
  for (int i = 0; i < 40; ++i) {
    const std::size_t before = p.chunks.size();
    p.send(r);
    p.clock.advance(100);
    ASSERT_EQ(p.chunks.size(), before + 1);
    const Bytes& got = p.chunks[before].bytes;
    ASSERT_EQ(got.size(), whole.size());
    std::size_t differ = 0;
    for (std::size_t k = 0; k < got.size(); ++k)
      if (got[k] != whole[k]) {
        ++differ;
        positions.insert(k);
      }
    EXPECT_EQ(differ, 1u);
    // A single changed byte must be enough for CheckChunk to refuse the chunk.
    EXPECT_FALSE(CheckChunk(got.data(), got.size()));
  }
  EXPECT_GT(positions.size(), 15u);  // anywhere in the frame, header included
}

TEST(RandomFaultsTest, DuplicatesArriveWholeAndLater) {
  const Request r = BuildIdentify();
  const Bytes whole = HealthyReply(r);
  // With dup=1 each request brings the same whole frame twice, and the copy arrives within
  // kMaxDupPauseMs plus 1 ms of slack.
  FaultyPort p("dup=1,seed=2");
  for (int i = 0; i < 10; ++i) {
    const std::size_t before = p.chunks.size();
    p.send(r);
    p.clock.advance(300);
    ASSERT_EQ(p.chunks.size(), before + 2);
    EXPECT_EQ(p.chunks[before].bytes, whole);
    EXPECT_EQ(p.chunks[before + 1].bytes, whole);
    EXPECT_LE(p.chunks[before + 1].atUs - p.chunks[before].atUs, LinkFaults::kMaxDupPauseMs * 1000 + 1000);
  }
  // Executed once per request, answered twice.
  EXPECT_EQ(p.port->controller().timesExecuted(r.bytes[0]), 10u);
}

// --- executions, unplugging ---------------------------------------------------------

TEST(ExecutionCountTest, CountsEachExactRequestAndEachCode) {
  FaultyPort p("none");
  // a and b share a code byte but differ as whole messages.
  const Request a = BuildAbsolutePosition(1000.0f);
  const Request b = BuildAbsolutePosition(2000.0f);
  p.send(a);
  p.send(a);
  p.send(b);
  p.clock.advance(10);
  auto& vc = p.port->controller();
  // Given a whole Message, timesExecuted counts exact byte-for-byte matches; given a code byte, it
  // counts every request with that code.
  EXPECT_EQ(vc.timesExecuted(VirtualController::Message(a.bytes.begin(), a.bytes.begin() + a.length)), 2u);
  EXPECT_EQ(vc.timesExecuted(VirtualController::Message(b.bytes.begin(), b.bytes.begin() + b.length)), 1u);
  EXPECT_EQ(vc.timesExecuted(a.bytes[0]), 3u);
  // No request with code 0 was sent here, so its count stays 0.
  EXPECT_EQ(vc.timesExecuted(std::uint8_t(0)), 0u);
}

TEST(SimUnplugTest, PullingTheCableClosesThePortAndLosesRepliesUnderWay) {
  // The identify reply is due at 22 ms (20 + 2); unplugging at 5 ms must discard it, and open must
  // fail until replug.
  FaultyPort p("delay=20");
  p.send(BuildIdentify());
  p.clock.advance(5);
  p.port->unplug();
  EXPECT_FALSE(p.port->isOpen());
  EXPECT_FALSE(p.port->open("Symulator", 38400));
  p.clock.advance(100);
  // The discarded reply does not surface even after its delay has run out.
  EXPECT_TRUE(p.chunks.empty());
  p.port->replug();
  // After replug a fresh open and request bring back one valid reply.
  ASSERT_TRUE(p.port->open("Symulator", 38400));
  p.send(BuildIdentify());
  p.clock.advance(100);
  ASSERT_EQ(p.chunks.size(), 1u);
  EXPECT_TRUE(CheckChunk(p.chunks[0].bytes.data(), p.chunks[0].bytes.size()));
}

// --- the frame log --------------------------------------------------------------

// A strict reader of one flat JSON object with string and number values, as
// the log writes them; empty when the line is not valid JSON of that shape.
std::map<std::string, std::string> ParseFlatJson(const std::string& line) {
  std::map<std::string, std::string> out;
  std::size_t i = 0;
  // fail empties out and returns it, so every rejection yields an empty map, which is the caller's
  // failure signal.
  auto fail = [&] {
    out.clear();
    return out;
  };
  // Reads one quoted string starting at i into *s and leaves i just past the closing quote;
  // returns false on a raw control character, a bad escape or a missing closing quote.
  auto str = [&](std::string* s) {
    if (i >= line.size() || line[i] != '"') return false;
    ++i;
    while (i < line.size() && line[i] != '"') {
      if (static_cast<unsigned char>(line[i]) < 0x20) return false;
      if (line[i] == '\\') {
        if (++i >= line.size()) return false;
        const char e = line[i];
        if (e == 'u') {
          if (i + 4 >= line.size()) return false;
          for (int k = 1; k <= 4; ++k)
            if (!std::isxdigit(static_cast<unsigned char>(line[i + std::size_t(k)]))) return false;
          // Moves i to the last hex digit; the shared ++i below then steps past it.
          i += 4;
          *s += '?';
        } else if (std::string("\"\\/bfnrt").find(e) != std::string::npos) {
          *s += e;
        } else {
          return false;
        }
      } else {
        *s += line[i];
      }
      ++i;
    }
    if (i >= line.size()) return false;
    ++i;
    return true;
  };
  // The object must begin at the first character; whitespace is not accepted anywhere in the line.
  if (line.empty() || line[i++] != '{') return fail();
  for (;;) {
    std::string key, value;
    // Each member is a string key followed directly by ':'.
    if (!str(&key) || i >= line.size() || line[i++] != ':') return fail();
    if (i < line.size() && line[i] == '"') {
      if (!str(&value)) return fail();
    } else {
      // An unquoted value is an optional '-' followed by digits and dots; an empty value, a lone
      // '-' and a leading or trailing '.' are refused.
      const std::size_t start = i;
      if (i < line.size() && line[i] == '-') ++i;
      while (i < line.size() && (std::isdigit(static_cast<unsigned char>(line[i])) || line[i] == '.')) ++i;
      value = line.substr(start, i - start);
      if (value.empty() || value == "-" || value.back() == '.' || value.front() == '.') return fail();
    }
    // A repeated key keeps its last value.
    out[key] = value;
    if (i < line.size() && line[i] == ',') {
      ++i;
      continue;
    }
    // Only a '}' that is the line's last character ends the object; anything after it fails.
    if (i < line.size() && line[i] == '}' && i + 1 == line.size()) return out;
    return fail();
  }
}

// Reads two hex digits per byte; a trailing odd digit is ignored.
Bytes FromHex(const std::string& hex) {
  Bytes b;
  for (std::size_t k = 0; k + 1 < hex.size(); k += 2)
    b.push_back(std::uint8_t(std::stoi(hex.substr(k, 2), nullptr, 16)));
  return b;
}

TEST(FrameLogTest, OneValidJsonLinePerFrameWithTimeDirectionBytesAndNote) {
  // Every reply is split here, yet the log must still show the reply once and whole, with the
  // split named only in its note.
  FaultyPort p("split=1,seed=4");
  std::ostringstream log;
  p.port->link().setLog(&log);
  const Request r = BuildIdentify();
  const Bytes request = BuildFrame(r.bytes.data(), r.length);
  // Advancing 7 ms first gives the request a non-zero time, which the log writes as "7.000", with
  // three decimals.
  p.clock.advance(7);
  p.send(r);
  p.clock.advance(100);
  // The quotes in this note check that the log escapes them, so the line stays valid JSON.
  p.port->link().logEvent("unplugged \"by hand\"");

  std::istringstream lines(log.str());
  std::vector<std::map<std::string, std::string>> rows;
  for (std::string line; std::getline(lines, line);) {
    rows.push_back(ParseFlatJson(line));
    ASSERT_FALSE(rows.back().empty()) << "not valid JSON: " << line;
  }
  // Exactly three rows are expected: the request in, the reply out, and the event.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["dir"], "in");
  EXPECT_EQ(rows[0]["t_ms"], "7.000");
  EXPECT_EQ(FromHex(rows[0]["hex"]), request);
  EXPECT_EQ(rows[1]["dir"], "out");
  EXPECT_EQ(FromHex(rows[1]["hex"]), HealthyReply(r));  // the whole frame, once
  EXPECT_NE(rows[1]["note"].find("split at "), std::string::npos);
  EXPECT_EQ(rows[2]["dir"], "event");
  EXPECT_EQ(rows[2]["note"], "unplugged \"by hand\"");
}

TEST(FrameLogTest, DroppedAndDuplicatedRepliesAreNoted) {
  // Each fault is checked on its own fresh port and log, and the logs are searched as raw text for
  // the notes.
  FaultyPort drop("drop=1");
  std::ostringstream log;
  drop.port->link().setLog(&log);
  drop.send(BuildIdentify());
  drop.clock.advance(10);
  EXPECT_NE(log.str().find("\"note\":\"dropped\""), std::string::npos) << log.str();

  FaultyPort dup("dup=1");
  std::ostringstream log2;
  dup.port->link().setLog(&log2);
  dup.send(BuildIdentify());
  dup.clock.advance(200);
  EXPECT_NE(log2.str().find("duplicate"), std::string::npos) << log2.str();
}

// --- wire time ------------------------------------------------------------------

TEST(WirePacerTest, BytesTakeTenBitTimesEachAndQueueBehindEachOther) {
  WirePacer w;
  // One byte is 10 bit times: 10 / 9600 s = 1'041'666.67 ns, truncated to 1'041'666.
  EXPECT_EQ(WirePacer::ByteTimeNs(9600), 1'041'666);
  const Bytes a{1, 2, 3};
  w.push(a.data(), a.size(), 0, 9600);
  // Byte 1, pushed at 0, is due exactly one byte time later and not a nanosecond earlier.
  EXPECT_TRUE(w.take(1'041'665).empty());
  EXPECT_EQ(w.take(1'041'666), Bytes{1});
  // Bytes pushed while the line is busy follow the ones on their way.
  const Bytes b{4};
  // Byte 4 is pushed at 1.5 ms while bytes 2 and 3 are still on the wire, so it queues behind
  // them: 2 and 3 are due at 2'083'332 and 3'124'998, and byte 4 at 4'166'664.
  w.push(b.data(), b.size(), 1'500'000, 9600);
  EXPECT_EQ(w.take(3'124'998), (Bytes{2, 3}));
  EXPECT_EQ(*w.nextDueNs(), 4 * 1'041'666);
  EXPECT_EQ(w.take(4 * 1'041'666), Bytes{4});
  // Once the queue is empty, nextDueNs reports no time.
  EXPECT_FALSE(w.nextDueNs());
  // An idle line starts again from the moment of the push.
  w.push(b.data(), b.size(), 10'000'000, 115200);
  // At 115200, 10 / 115200 s = 86'805.56 ns, truncated to 86'805 and added to the push time of 10
  // ms.
  EXPECT_EQ(*w.nextDueNs(), 10'000'000 + 86'805);
}

}  // namespace
}  // namespace ktr
