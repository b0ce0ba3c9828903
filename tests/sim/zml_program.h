/*
 * Compiles ZML text with the workbench compiler and drives a VirtualController on a FakeClock
 * through its request codes. CompileZml copies the compiled records, checksum, variable positions
 * and line maps into a CompiledProgram. MachineHarness::upload then feeds those records to the
 * controller in whatever order its replies ask for, after which start, pause, steps and
 * breakpoints act on the loaded program. Simulated time moves only in run, which advances the
 * shared clock and calls update. status and watch read the controller's state back.
 */
#pragma once
// Programs for the virtual controller's machine: ZML text compiled with the
// workbench's compiler, uploaded over the controller's own transfer requests
// and run on a fake clock.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compiler/compile_run.h"
#include "sim/virtual_controller.h"
#include "util/fake_clock.h"
#include "util/le_bytes.h"
#include "util/link_checksum.h"

namespace ktr::test {

// Snapshot of one compile. recordToLine gets one entry per copied record, while lineToRecord is
// copied whole from the compiler's line map.
struct CompiledProgram {
  bool ok = false;
  std::vector<std::uint8_t> records;  // count x 16 bytes
  std::uint16_t count = 0;
  std::uint16_t checksum = 0;
  // Each variable name is mapped to its position in the compiler's variable name list.
  std::map<std::string, int> variables;
  std::vector<int> recordToLine;
  std::vector<int> lineToRecord;
  std::vector<std::string> console;
};

// Splits on '\n' only and always yields one more line than there are newlines, so "A\nB\n" becomes
// {"A", "B", ""}. A '\r' stays inside its line.
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  lines.push_back(cur);
  return lines;
}

inline CompiledProgram CompileZml(const std::string& text) {
  // Collects each console line into the CompiledProgram and ignores all line marks, so compile
  // errors reach a test only as console text.
  struct Sink : CompileSink {
    std::vector<std::string>* console;
    void ConsoleLine(std::string_view utf8, ConsoleStyle) override { console->emplace_back(utf8); }
    void ClearMarks() override {}
    void MarkErrorLine(int) override {}
    void MarkBreakpointLine(int) override {}
  };
  CompiledProgram out;
  Sink sink;
  sink.console = &out.console;
  auto state = std::make_unique<CompilerState>();
  CompileOptions options;
  const CompileOutcome outcome = CompileProgram(*state, SplitLines(text), options, sink);
  // Only ok comes from the outcome. Count, checksum, records and line maps are copied from the
  // compiler state whatever the outcome.
  out.ok = outcome.ok;
  out.count = state->image.instructionCount;
  out.checksum = state->image.checksum;
  // Only the first instructionCount records are copied, each one's bytes appended in record order.
  for (int i = 0; i < out.count; ++i) {
    const auto& r = state->image.records[std::size_t(i)].bytes;
    out.records.insert(out.records.end(), r.begin(), r.end());
    out.recordToLine.push_back(state->lineMap.recordToLine[std::size_t(i)]);
  }
  out.lineToRecord = state->lineMap.lineToRecord;
  const auto& names = state->ctx.variables.names();
  for (std::size_t i = 0; i < names.size(); ++i) out.variables[names[i]] = int(i);
  return out;
}

// A virtual controller on a fake clock with helpers for the program requests.
class MachineHarness {
 public:
  // The one FakeClock is passed twice to the controller, so the controller's clock and the
  // harness's clock are the same object.
  explicit MachineHarness(VirtualControllerOptions options = {}) : vc(clock, clock, std::move(options)) {}

  // Expects exactly one reply per request and reports a failure naming the request's first byte
  // otherwise. When there is no reply it returns an empty message, and with several replies it
  // returns the first.
  VirtualController::Message send(std::vector<std::uint8_t> m) {
    auto replies = vc.handle(m);
    EXPECT_EQ(replies.size(), 1u) << "code " << int(m.empty() ? 0 : m[0]);
    return replies.empty() ? VirtualController::Message{} : replies.front();
  }
  // Five-byte request: the code, then v written by WriteU32 into bytes 1 to 4.
  static std::vector<std::uint8_t> WithU32(std::uint8_t code, std::uint32_t v) {
    std::vector<std::uint8_t> m(5, 0);
    m[0] = code;
    WriteU32(&m[1], v);
    return m;
  }

  // Uploads the way the workbench does; true when the controller confirmed
  // the checksum.
  bool upload(const CompiledProgram& p) { return upload(p.records, p.count, p.checksum); }
  // The header (code 188) carries count in bytes 2–3 and checksum in bytes 4–5. Bytes 1–2 of each
  // reply name the record wanted next, which goes back as 188, 1, the index, then its 16 bytes. A
  // wanted value of 0xFFFF ends in success and 0xFFFE in failure.
  bool upload(const std::vector<std::uint8_t>& records, std::uint16_t count, std::uint16_t checksum) {
    std::vector<std::uint8_t> h(7, 0);
    h[0] = 188;
    WriteU16(&h[2], count);
    WriteU16(&h[4], checksum);
    auto reply = send(h);
    // Caps the exchange at 4*count+4 rounds, so a controller that keeps asking ends the upload as
    // a failure. For example, 3 records allow 16 record sends.
    for (int guard = 0; guard < 4 * int(count) + 4; ++guard) {
      const std::uint16_t want = ReadU16(&reply[1]);
      if (want >= 0xFFFE) return want == 0xFFFF;
      std::vector<std::uint8_t> r(20, 0);
      r[0] = 188;
      r[1] = 1;
      WriteU16(&r[2], want);
      std::copy_n(records.begin() + std::ptrdiff_t(want) * 16, 16, r.begin() + 4);
      reply = send(r);
    }
    return false;
  }
  // Returns reply bytes 1–2, which the tests compare with the checksum. A reply shorter than three
  // bytes gives 0.
  std::uint16_t start() {
    const auto m = send(WithU32(190, 0));
    return m.size() >= 3 ? ReadU16(&m[1]) : 0;
  }
  void stop() { send({191}); }
  // Byte 1 is 1 when the timers should stop with the program and 0 when they keep counting.
  void pause(bool stopTimers) { send({192, std::uint8_t(stopTimers ? 1 : 0)}); }
  void stepForward() { send({193}); }
  void stepBack() { send({194}); }
  void breakpoint(std::uint32_t index) { send(WithU32(198, index)); }
  void forceInputs(std::uint32_t mask) { send(WithU32(140, mask)); }
  void forceOutputs(std::uint32_t mask) { send(WithU32(141, mask)); }
  // Code 142 with byte 1 zero and address and value in bytes 2–5. The last two bytes stay zero.
  void writeWord(std::uint16_t address, std::uint16_t value) {
    std::vector<std::uint8_t> m(8, 0);
    m[0] = 142;
    m[1] = 0;
    WriteU16(&m[2], address);
    WriteU16(&m[4], value);
    send(m);
  }

  // Runs ms of simulated time the way a workbench sees it: a status poll
  // every 10 ms brings the controller up to date.
  void run(std::int64_t ms) {
    // Steps of at most 10 ms with a shorter last step: run(25) advances 10, 10, then 5 and calls
    // update three times. run(0) does nothing.
    for (std::int64_t t = 0; t < ms; t += 10) {
      clock.advance(std::min<std::int64_t>(10, ms - t));
      vc.update();
    }
  }

  struct Status {
    std::uint16_t errorKind;
    std::uint8_t state;
    std::uint8_t failing;
    std::uint16_t record;
    std::uint8_t drive;
    std::uint32_t inputs;
    std::uint8_t outputs;
    float velocity;
    float position;
  };
  // Reads the record straight from vc, so it sends no request. The fields sit at fixed offsets:
  // errorKind 23–24, state 25, failing 26, record 27–28, drive 30, outputs 17, velocity 31 and
  // position 35. inputs is a 24-bit value from bytes 13–15, low byte first.
  Status status() {
    const auto r = vc.statusRecord();
    return {ReadU16(&r[23]), r[25],
            r[26],           ReadU16(&r[27]),
            r[30],           std::uint32_t(r[13]) | (std::uint32_t(r[14]) << 8) | (std::uint32_t(r[15]) << 16),
            r[17],           ReadF32(&r[31]),
            ReadF32(&r[35])};
  }

  // Watch values of up to twelve {kind, index} entries.
  std::vector<float> watch(const std::vector<std::pair<std::uint8_t, std::uint16_t>>& entries) {
    // Request code 15, 37 bytes long. Each entry takes three bytes from byte 1, a kind then a
    // 16-bit index, so twelve entries fill bytes 1–36. Later entries are not sent and unused slots
    // stay zero.
    std::vector<std::uint8_t> m(37, 0);
    m[0] = 15;
    for (std::size_t k = 0; k < entries.size() && k < 12; ++k) {
      m[1 + 3 * k] = entries[k].first;
      WriteU16(&m[2 + 3 * k], entries[k].second);
    }
    const auto reply = send(m);
    std::vector<float> out;
    // A reply shorter than 49 bytes yields no values. Otherwise one float is read per requested
    // entry, from bytes 1 + 4k.
    for (std::size_t k = 0; k < entries.size() && reply.size() >= 49; ++k) out.push_back(ReadF32(&reply[1 + 4 * k]));
    return out;
  }

  // Declared before vc, so it is constructed before the controller that receives it.
  FakeClock clock;
  VirtualController vc;
};

}  // namespace ktr::test
