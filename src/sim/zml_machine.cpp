/*
 * Runs a program of 16-byte records for a ZmlHost, which supplies the inputs, outputs, user
 * memory, extra registers and axis motion. load takes the records, start checks the count and
 * checksum, and then repeated advance calls run records in time slices, each record costing
 * kRecordUs. Timers, tick and input-edge interrupts, and output pulses are driven from the same
 * slices. Interrupts collect as bits in pending_ and are served one level deep. Any failure moves
 * the machine to Error, with the failing command and an error kind kept for the host to report.
 */
#include "sim/zml_machine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

#include "compiler/vocabulary.h"
#include "util/le_bytes.h"
#include "util/link_checksum.h"

namespace ktr {

namespace {

// Register codes the machine keeps itself.
constexpr std::uint8_t kRegCfgIn = 100;
constexpr std::uint8_t kRegCfgModbus = 101;
constexpr std::uint8_t kRegCfgTick = 102;
constexpr std::uint8_t kRegCfgTick100 = 103;
constexpr std::uint8_t kRegCfgTick1000 = 104;
constexpr std::uint8_t kRegCfgUserReg = 105;
constexpr std::uint8_t kRegTim = 110;
constexpr std::uint8_t kRegTimA = 111;
constexpr std::uint8_t kRegTimB = 112;

// Interrupt sources.
constexpr int kSrcModbus = 31;
// The three tick sources must stay consecutive and in the order of kRegCfgTick..kRegCfgTick1000,
// because write() derives a source as kSrcTick + (type - kRegCfgTick). Sources 0..30 are the input
// edges.
constexpr int kSrcTick = 32;
constexpr int kSrcTick100 = 33;
constexpr int kSrcTick1000 = 34;
constexpr int kSrcUserReg0 = 35;

// The highest user register a Modbus write raises the MODBUS interrupt for.
constexpr int kModbusInterruptLast = 500;

// Position of each opcode's keyword (1-based) in the vocabulary; 0 for none.
struct KeywordPositions {
  // When two keywords share an opcode, the later one's position wins.
  std::array<std::uint8_t, 256> of{};
  KeywordPositions() {
    for (std::size_t i = 0; i < kKeywords.size(); ++i) of[kKeywords[i].opcode] = std::uint8_t(i + 1);
  }
};
const KeywordPositions kPositions;

// Whole part of a value, saturated to 64 bits; NaN gives 0.
std::int64_t Whole(float v) {
  // 9.2e18 lies below the int64 limit, so the cast below cannot overflow; the cast truncates
  // toward zero, so Whole(-2.7f) is -2.
  if (std::isnan(v)) return 0;
  if (v >= 9.2e18f) return std::numeric_limits<std::int64_t>::max();
  if (v <= -9.2e18f) return std::numeric_limits<std::int64_t>::min();
  return std::int64_t(v);
}

// The 32-bit integer the bit operators work on.
std::int32_t Int32(float v) {
  // Example: Whole(3e9f) is 3000000000, which is clamped to 2147483647.
  return std::int32_t(std::clamp<std::int64_t>(Whole(v), std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
}

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

}  // namespace

// A vector of -1 means the source has no INTERRUPT label in the program.
ZmlMachine::ZmlMachine(ZmlHost& host) : host_(host) { vectors_.fill(-1); }

// Stopping first lets the host hear programHalted. The record count is the smallest of the stated
// count, kMaxRecords and the whole records present: a count of 10 with 100 bytes loads 6 records.
// The checksum is only stored here; start checks it. Variables are not cleared until start calls
// reset().
void ZmlMachine::load(std::span<const std::uint8_t> records, std::uint16_t count, std::uint16_t checksum) {
  if (state_ != ProgramState::Stopped) stop();
  const std::size_t n = std::min<std::size_t>({count, std::size_t(kMaxRecords), records.size() / 16});
  records_.assign(records.begin(), records.begin() + std::ptrdiff_t(n * 16));
  count_ = std::uint16_t(n);
  checksum_ = checksum;
  vectors_.fill(-1);
  // The first vector of a source serves it; the record's own index field is
  // not trusted, its place is.
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* r = &records_[i * 16];
    // r[1] is the source number, and the first record found for a source keeps the vector.
    if (r[0] == kOpInterruptVector && r[1] < kInterruptSources && vectors_[r[1]] < 0) vectors_[r[1]] = std::int32_t(i);
  }
  pc_ = 0;
  state_ = ProgramState::Stopped;
  errorKind_ = 0;
  failing_ = 0;
}

void ZmlMachine::reset() {
  pc_ = 0;
  returnPc_ = -1;
  vars_.fill(0.0f);
  tim_.fill(0.0f);
  tima_.fill(0.0f);
  timb_.fill(0.0f);
  timUs_ = timaUs_ = timbUs_ = 0;
  delaying_ = false;
  cfgIn_.fill(0);
  cfgModbus_ = cfgTick_ = cfgTick100_ = cfgTick1000_ = false;
  cfgUserReg_.fill(0);
  tickUs_ = tick100Us_ = tick1000Us_ = 0;
  pending_ = 0;
  inHandler_ = false;
  pulses_.clear();
  errorKind_ = 0;
  failing_ = 0;
  timersStopped_ = false;
  skipBreakpoint_ = false;
  // Inputs that are already active at start raise no edge interrupt.
  lastInputs_ = host_.inputs();
}

// From Paused the program resumes without a reset; from Running nothing happens. Otherwise the
// state is reset, and an empty program or a checksum mismatch over the loaded bytes puts the
// machine in Error instead of running it.
void ZmlMachine::start() {
  if (state_ == ProgramState::Paused) {
    state_ = ProgramState::Running;
    timersStopped_ = false;
    skipBreakpoint_ = true;  // the record the breakpoint stopped before runs now
    return;
  }
  if (state_ == ProgramState::Running) return;
  reset();
  if (count_ == 0) {
    fail(kFailNoProgram);
    return;
  }
  if (LinkChecksum(records_.data(), records_.size()) != checksum_) {
    fail(kFailCrc);
    return;
  }
  state_ = ProgramState::Running;
}

void ZmlMachine::stop() {
  // programHalted is called only when a program was active. The program counter is kept.
  if (state_ == ProgramState::Running || state_ == ProgramState::Paused) host_.programHalted();
  state_ = ProgramState::Stopped;
  delaying_ = false;
  pulses_.clear();
  pending_ = 0;
  inHandler_ = false;
}

// stopTimers decides whether advance keeps counting the timers during the pause.
void ZmlMachine::pause(bool stopTimers) {
  if (state_ != ProgramState::Running && state_ != ProgramState::Paused) return;
  state_ = ProgramState::Paused;
  timersStopped_ = stopTimers;
}

// Runs exactly one record and charges it one kRecordUs. A WAIT or WAITPOS whose condition is false
// leaves pc_ in place, so the step repeats that same record next time.
void ZmlMachine::stepForward() {
  if (state_ != ProgramState::Paused || pc_ >= count_) return;
  state_ = ProgramState::Running;
  const std::uint32_t at = pc_;
  // On its first pass a DELAY only sets delaying_ and returns false with pc_ unchanged, which is
  // what this test detects.
  if (!execute() && state_ == ProgramState::Running && delaying_ && pc_ == at) {
    // A step does not sit out a delay: the step completes it.
    delaying_ = false;
    ++pc_;
  }
  ++executed_;
  runUs_ += kRecordUs;
  if (state_ == ProgramState::Running) {
    state_ = ProgramState::Paused;
    if (pc_ >= count_) {
      host_.programEnded();
      state_ = ProgramState::Stopped;
    }
  }
}

void ZmlMachine::stepBack() {
  // Only the program counter moves back; the effects of the record stay.
  if (state_ != ProgramState::Paused || pc_ == 0) return;
  delaying_ = false;
  --pc_;
}

void ZmlMachine::fail(std::uint8_t command, std::uint16_t kind) {
  // While watch() reads, a failure only marks the read as bad and leaves the program's state
  // alone.
  if (watching_) {
    watchFailed_ = true;
    return;
  }
  const bool wasActive = state_ == ProgramState::Running || state_ == ProgramState::Paused;
  state_ = ProgramState::Error;
  failing_ = command;
  errorKind_ = kind;
  delaying_ = false;
  pulses_.clear();
  pending_ = 0;
  inHandler_ = false;
  // A failure from Stopped, such as a failed start check, does not halt the axis.
  if (wasActive) host_.programHalted();
}

void ZmlMachine::failAt(std::uint8_t opcode, std::uint16_t kind) {
  // Reports the opcode's 1-based keyword position; an opcode with no keyword reports
  // kFailWrongCommand.
  const std::uint8_t position = kPositions.of[opcode];
  fail(position ? position : std::uint8_t(kFailWrongCommand), kind);
}

// TIM counts milliseconds, TIMA counts 10 ms and TIMB counts seconds. Example: with timUs_ at 700
// and us = 2500, the accumulator reaches 3200, every TIM value gains 3 (capped at kTimerMax) and
// 200 µs carry over. A tick source sets its pending bit once per call, even when several periods
// have passed.
void ZmlMachine::runTimers(std::int64_t us) {
  timerClockUs_ += us;
  auto count = [](std::int64_t& acc, std::int64_t us, std::int64_t base, std::array<float, kTimers>& t) {
    acc += us;
    if (acc < base) return;
    const float n = float(acc / base);
    acc %= base;
    for (float& v : t) v = std::min(v + n, kTimerMax);
  };
  count(timUs_, us, 1000, tim_);
  count(timaUs_, us, 10'000, tima_);
  count(timbUs_, us, 1'000'000, timb_);
  auto tick = [&](bool on, std::int64_t& acc, std::int64_t period, int source) {
    if (!on) return;
    acc += us;
    if (acc >= period) {
      acc %= period;
      pending_ |= std::uint64_t(1) << source;
    }
  };
  tick(cfgTick_, tickUs_, 10'000, kSrcTick);
  tick(cfgTick100_, tick100Us_, 100'000, kSrcTick100);
  tick(cfgTick1000_, tick1000Us_, 1'000'000, kSrcTick1000);
  if (!pulses_.empty()) {
    // An erased entry's place is taken by the next one, so i advances only when nothing is
    // removed.
    for (std::size_t i = 0; i < pulses_.size();) {
      if (pulses_[i].dueUs <= timerClockUs_) {
        host_.toggleOutput(pulses_[i].output);
        pulses_.erase(pulses_.begin() + std::ptrdiff_t(i));
      } else {
        ++i;
      }
    }
  }
}

// Bit k of the inputs is IN(k+1) and is configured in cfgIn_[k+1]. Mode bit 0 asks for rising
// edges and mode bit 1 for falling edges, so 3 asks for both. The interrupt source is the bit
// number itself.
void ZmlMachine::takeInputEdges() {
  const std::uint32_t in = host_.inputs();
  std::uint32_t changed = in ^ lastInputs_;
  lastInputs_ = in;
  while (changed) {
    const int bit = std::countr_zero(changed);
    changed &= changed - 1;
    // Bits come out in ascending order, so once bit 31 is reached no further bits remain.
    if (bit >= 31) break;
    const std::uint8_t mode = cfgIn_[std::size_t(bit + 1)];
    const bool rising = (in >> bit) & 1u;
    if ((rising && (mode & 1)) || (!rising && (mode & 2))) pending_ |= std::uint64_t(1) << bit;
  }
}

void ZmlMachine::modbusWrite(int address) {
  // Writes arriving while the machine is stopped or in error raise nothing. A user-register source
  // whose configured address is 0 is off.
  if (state_ != ProgramState::Running && state_ != ProgramState::Paused) return;
  if (cfgModbus_ && address >= 0 && address <= kModbusInterruptLast) pending_ |= std::uint64_t(1) << kSrcModbus;
  for (int n = 0; n < 4; ++n)
    if (cfgUserReg_[std::size_t(n)] != 0 && cfgUserReg_[std::size_t(n)] == address)
      pending_ |= std::uint64_t(1) << (kSrcUserReg0 + n);
}

bool ZmlMachine::enterInterrupt() {
  // The lowest pending source is served first. Its bit is cleared even when it has no vector, so a
  // source without a label is dropped and not retried.
  const int source = std::countr_zero(pending_);
  pending_ &= pending_ - 1;
  const std::int32_t vector = source < kInterruptSources ? vectors_[std::size_t(source)] : -1;
  if (vector < 0) return false;  // configured without a label: refused when it was configured
  // The place, the subroutine return and any running delay are saved so that RETURN can resume
  // exactly there. Because advance takes interrupts only while inHandler_ is false, handlers never
  // nest.
  interrupted_ = {pc_, returnPc_, delayEndUs_, delaying_};
  inHandler_ = true;
  returnPc_ = -1;
  delaying_ = false;
  pc_ = std::uint32_t(vector) + 1;
  return true;
}

// A paused program only counts timers (unless they are stopped) and collects input edges. A
// running one executes records until the slice's run time is spent, checking for an interrupt
// before each record.
void ZmlMachine::advance(std::int64_t us) {
  if (us <= 0) return;
  if (state_ == ProgramState::Paused) {
    if (!timersStopped_) runTimers(us);
    takeInputEdges();
    return;
  }
  if (state_ != ProgramState::Running) return;
  runTimers(us);
  takeInputEdges();
  const std::int64_t end = runUs_ + us;
  while (state_ == ProgramState::Running && runUs_ < end) {
    if (pending_ && !inHandler_ && enterInterrupt()) continue;
    if (pc_ >= count_) {
      // The last record has run: the program ends as at END.
      host_.programEnded();
      state_ = ProgramState::Stopped;
      break;
    }
    // The breakpoint stops before its record runs. skipBreakpoint_ lets that record run after a
    // resume and is cleared once any record completes.
    if (pc_ == breakpoint_ && !skipBreakpoint_) {
      state_ = ProgramState::Paused;
      timersStopped_ = false;
      break;
    }
    const std::uint32_t at = pc_;
    if (execute()) {
      ++executed_;
      runUs_ += kRecordUs;
      skipBreakpoint_ = false;
    } else if (state_ == ProgramState::Running) {
      // Waiting: a delay sleeps until its end, a condition is looked at
      // again in the next slice.
      if (delaying_ && pc_ == at && delayEndUs_ < end)
        runUs_ = std::max(runUs_ + 1, delayEndUs_);
      else
        runUs_ = end;
    }
  }
  // A record costing kRecordUs can overshoot the slice; the clamp keeps run time in step with the
  // clock.
  if (runUs_ > end) runUs_ = end;
}

bool ZmlMachine::jumpTo(std::uint32_t target) {
  // target == count_ is allowed: it means past the last record, which advance treats as END.
  if (target > count_) {
    fail(kFailBadJump);
    return false;
  }
  pc_ = target;
  return true;
}

// A bit address selects word address/16 and bit address%16, so 35 is bit 3 of word 2. DWORD and
// REAL take the low half from address and the high half from address+1, so words 0x0000 and 0x3F80
// read as 1.0 REAL.
bool ZmlMachine::readMemory(std::uint8_t type, std::uint32_t address, float& out) {
  const std::span<std::uint16_t> mem = host_.userMemory();
  const std::size_t words = mem.size();
  switch (type) {
    case kTypeModbusBit:
      if (address / 16 >= words) break;
      out = float((mem[address / 16] >> (address % 16)) & 1u);
      return true;
    case kTypeModbusByte:
      if (address >= words) break;
      out = float(mem[address]);
      return true;
    case kTypeModbusInt:
      if (address >= words) break;
      out = float(std::int16_t(mem[address]));
      return true;
    case kTypeModbusDword:
    case kTypeModbusReal: {
      if (std::size_t(address) + 1 >= words) break;
      const std::uint32_t bits = std::uint32_t(mem[address]) | (std::uint32_t(mem[address + 1]) << 16);
      out = type == kTypeModbusReal ? std::bit_cast<float>(bits) : float(std::int32_t(bits));
      return true;
    }
    default:
      break;
  }
  failAt(failOpcode_, kErrModbusRegister);
  return false;
}

// BYTE clamps to 0..65535. INT clamps to -32768..32767 and is stored in two's complement, so -1
// becomes 0xFFFF. DWORD stores the truncated 32-bit integer and REAL stores the float's bits.
bool ZmlMachine::writeMemory(std::uint8_t type, std::uint32_t address, float value) {
  const std::span<std::uint16_t> mem = host_.userMemory();
  const std::size_t words = mem.size();
  switch (type) {
    case kTypeModbusBit: {
      if (address / 16 >= words) break;
      const auto mask = std::uint16_t(1u << (address % 16));
      if (value != 0.0f)
        mem[address / 16] = std::uint16_t(mem[address / 16] | mask);
      else
        mem[address / 16] = std::uint16_t(mem[address / 16] & ~mask);
      return true;
    }
    case kTypeModbusByte:
      if (address >= words) break;
      mem[address] = std::uint16_t(std::clamp<std::int64_t>(Whole(value), 0, 65535));
      return true;
    case kTypeModbusInt:
      if (address >= words) break;
      mem[address] = std::uint16_t(std::int16_t(std::clamp<std::int64_t>(Whole(value), -32768, 32767)));
      return true;
    case kTypeModbusDword:
    case kTypeModbusReal: {
      if (std::size_t(address) + 1 >= words) break;
      const std::uint32_t bits =
          type == kTypeModbusReal ? std::bit_cast<std::uint32_t>(value) : std::uint32_t(Int32(value));
      mem[address] = std::uint16_t(bits);
      mem[address + 1] = std::uint16_t(bits >> 16);
      return true;
    }
    default:
      break;
  }
  failAt(failOpcode_, kErrModbusRegister);
  return false;
}

// p points to a 4-byte operand: a float for immediates, or a u16 index for variables, memory and
// registers. Register codes up to 130 that the machine does not keep are passed to the host. A
// failure is reported against the record in failOpcode_.
bool ZmlMachine::read(std::uint8_t type, const std::uint8_t* p, float& out) {
  switch (type) {
    case kTypeInteger:
    case kTypeFraction:
      out = ReadF32(p);
      return true;
    case kTypeNone:
      out = 0.0f;
      return true;
    case kTypeVariable: {
      const std::uint16_t i = ReadU16(p);
      if (i >= kVariables) break;
      out = vars_[i];
      return true;
    }
    case kTypeModbusBit:
    case kTypeModbusByte:
    case kTypeModbusReal:
    case kTypeModbusDword:
    case kTypeModbusInt:
      return readMemory(type, ReadU16(p), out);
    default: {
      if (type > 130) {
        fail(kFailWrongCommand);
        return false;
      }
      const std::uint16_t i = ReadU16(p);
      switch (type) {
        case kRegTim:
        case kRegTimA:
        case kRegTimB: {
          if (i < 1 || i > kTimers) break;
          const auto& t = type == kRegTim ? tim_ : type == kRegTimA ? tima_ : timb_;
          out = t[i - 1u];
          return true;
        }
        case kRegCfgIn:
          if (i < 1 || i > std::min(31, host_.inputCount())) break;
          out = cfgIn_[i];
          return true;
        case kRegCfgModbus:
          // The configuration flags read back as 4 when on and 0 when off.
          out = cfgModbus_ ? 4.0f : 0.0f;
          return true;
        case kRegCfgTick:
          out = cfgTick_ ? 4.0f : 0.0f;
          return true;
        case kRegCfgTick100:
          out = cfgTick100_ ? 4.0f : 0.0f;
          return true;
        case kRegCfgTick1000:
          out = cfgTick1000_ ? 4.0f : 0.0f;
          return true;
        case kRegCfgUserReg:
          if (i > 3) break;
          out = float(cfgUserReg_[i]);
          return true;
        default:
          if (host_.readRegister(type, i, out)) return true;
          break;
      }
      break;
    }
  }
  failAt(failOpcode_);
  return false;
}

bool ZmlMachine::write(std::uint8_t type, std::uint16_t i, float value) {
  if (type == kTypeVariable) {
    if (i >= kVariables) {
      failAt(failOpcode_);
      return false;
    }
    vars_[i] = value;
    return true;
  }
  // Codes from kTypeModbusBit to kTypeModbusInt address user memory, so these type codes must stay
  // contiguous.
  if (type >= kTypeModbusBit && type <= kTypeModbusInt) return writeMemory(type, i, value);
  if (type > 130) {
    fail(kFailWrongCommand);
    return false;
  }
  // Switching an interrupt on needs its label in the program.
  auto enable = [&](int source) {
    // Only switching a source on needs its vector; switching it off is always allowed.
    if (vectors_[std::size_t(source)] >= 0) return true;
    fail(kFailNoInterruptLabel);
    return false;
  };
  const std::int64_t whole = Whole(value);
  switch (type) {
    case kRegTim:
    case kRegTimA:
    case kRegTimB: {
      if (i < 1 || i > kTimers) break;
      auto& t = type == kRegTim ? tim_ : type == kRegTimA ? tima_ : timb_;
      t[i - 1u] = float(std::clamp<std::int64_t>(whole, 0, std::int64_t(kTimerMax)));
      return true;
    }
    case kRegCfgIn:
      // Input i's edge source is i-1, matching the bit number in takeInputEdges. Modes run from 0
      // to 3.
      if (i < 1 || i > std::min(31, host_.inputCount()) || whole < 0 || whole > 3) break;
      if (whole != 0 && !enable(i - 1)) return false;
      cfgIn_[i] = std::uint8_t(whole);
      return true;
    case kRegCfgModbus:
    case kRegCfgTick:
    case kRegCfgTick100:
    case kRegCfgTick1000: {
      const bool on = whole != 0;
      const int source = type == kRegCfgModbus ? kSrcModbus : kSrcTick + (type - kRegCfgTick);
      if (on && !enable(source)) return false;
      if (type == kRegCfgModbus) cfgModbus_ = on;
      // The accumulator restarts, so the first tick comes a full period after the source is
      // switched on.
      if (type == kRegCfgTick) cfgTick_ = on, tickUs_ = 0;
      if (type == kRegCfgTick100) cfgTick100_ = on, tick100Us_ = 0;
      if (type == kRegCfgTick1000) cfgTick1000_ = on, tick1000Us_ = 0;
      return true;
    }
    case kRegCfgUserReg: {
      // The configured address must lie inside user memory; 0 means off.
      if (i > 3 || whole < 0 || whole >= std::int64_t(host_.userMemory().size())) break;
      if (whole != 0 && !enable(kSrcUserReg0 + i)) return false;
      cfgUserReg_[i] = std::int32_t(whole);
      return true;
    }
    default:
      if (host_.writeRegister(type, i, value)) return true;
      break;
  }
  failAt(failOpcode_);
  return false;
}

// Layout: r[1] is the type of a, r[2..5] holds a, r[6] is the comparison, r[7] is the type of b
// and r[8..11] holds b. The bit tests truncate both sides, so 6 against 3 under BitAnd gives 2 and
// is true.
bool ZmlMachine::condition(const std::uint8_t* r, bool& out) {
  float a = 0, b = 0;
  if (!read(r[1], &r[2], a) || !read(r[7], &r[8], b)) return false;
  switch (r[6]) {
    case kCmpLess:
      out = a < b;
      return true;
    case kCmpEqual:
      out = a == b;
      return true;
    case kCmpGreater:
      out = a > b;
      return true;
    case kCmpGreaterOrEqual:
      out = a >= b;
      return true;
    case kCmpLessOrEqual:
      out = a <= b;
      return true;
    case kCmpNotEqual:
      out = a != b;
      return true;
    case kCmpBitAnd:
      out = (Int32(a) & Int32(b)) != 0;
      return true;
    case kCmpBitOr:
      out = (Int32(a) | Int32(b)) != 0;
      return true;
    case kCmpAnd:
      out = a != 0.0f && b != 0.0f;
      return true;
    case kCmpOr:
      out = a != 0.0f || b != 0.0f;
      return true;
    default:
      break;
  }
  fail(kFailWrongCommand);
  return false;
}

// SET: one operand, or two with an operation between them, into the target.
bool ZmlMachine::assign(const std::uint8_t* r) {
  // Layout: r[1] and r[2..3] name the target, r[5] and r[6..9] hold operand a, r[10] is the
  // operation, and r[11] and r[12..15] hold b. Unary operations never read b.
  float a = 0, b = 0, v = 0;
  if (!read(r[5], &r[6], a)) return false;
  const std::uint8_t o = r[10];
  const bool unary = o == kExprNot || (o >= kExprSqrt && o <= kExprAcos);
  if (o != kTypeNone && !unary && !read(r[11], &r[12], b)) return false;
  switch (o) {
    case kTypeNone:
      v = a;
      break;
    case kExprAdd:
      v = a + b;
      break;
    case kExprSub:
      v = a - b;
      break;
    case kExprMul:
      v = a * b;
      break;
    case kExprDiv:
      if (b == 0.0f) return failAt(kOpSet), false;
      v = a / b;
      break;
    case kExprMod: {
      const std::int64_t d = Whole(b);
      if (d == 0) return failAt(kOpSet), false;
      // Whole(7.9) % Whole(-2.5) is 7 % -2 = 1. A divisor of -1 always yields 0, which also avoids
      // the overflow of INT64_MIN % -1.
      v = d == -1 ? 0.0f : float(Whole(a) % d);
      break;
    }
    case kExprBitAnd:
      v = float(Int32(a) & Int32(b));
      break;
    case kExprBitOr:
      v = float(Int32(a) | Int32(b));
      break;
    case kExprNot:
      v = a == 0.0f ? 1.0f : 0.0f;
      break;
    case kExprShiftRight:
      v = float(Int32(a) >> std::clamp(Int32(b), 0, 31));
      break;
    case kExprShiftLeft:
      v = float(std::int32_t(std::uint32_t(Int32(a)) << std::clamp(Int32(b), 0, 31)));
      break;
    case kExprOr:
      v = (a != 0.0f || b != 0.0f) ? 1.0f : 0.0f;
      break;
    case kExprAnd:
      v = (a != 0.0f && b != 0.0f) ? 1.0f : 0.0f;
      break;
    case kExprMin:
      v = std::min(a, b);
      break;
    case kExprMax:
      v = std::max(a, b);
      break;
    case kExprSqrt:
      if (a < 0.0f) return failAt(kOpSet), false;
      v = std::sqrt(a);
      break;
    case kExprSin:
      // Angles are in degrees, so SIN 30 gives 0.5.
      v = float(std::sin(double(a) * kDegToRad));
      break;
    case kExprCos:
      v = float(std::cos(double(a) * kDegToRad));
      break;
    case kExprTg: {
      const double c = std::cos(double(a) * kDegToRad);
      if (std::abs(c) < 1e-12) return failAt(kOpSet), false;
      v = float(std::sin(double(a) * kDegToRad) / c);
      break;
    }
    case kExprCtg: {
      const double s = std::sin(double(a) * kDegToRad);
      if (std::abs(s) < 1e-12) return failAt(kOpSet), false;
      v = float(std::cos(double(a) * kDegToRad) / s);
      break;
    }
    case kExprAsin:
    case kExprAcos:
      // Written as a negation so that NaN fails as well.
      if (!(a >= -1.0f && a <= 1.0f)) return failAt(kOpSet), false;
      v = float((o == kExprAsin ? std::asin(double(a)) : std::acos(double(a))) * kRadToDeg);
      break;
    default:
      // The Modbus master functions ask a slave on the RS485 line; the
      // virtual controller has none, so every such read times out.
      if (o >= kExprModbusReadIn && o <= kExprModbusReadReal) return failAt(kOpSet, kErrModbusTimeout), false;
      fail(kFailWrongCommand);
      return false;
  }
  // pc_ moves only when the result was stored, so a failed write leaves the machine on this record
  // in Error.
  if (!write(r[1], ReadU16(&r[2]), v)) return false;
  ++pc_;
  return true;
}

// Returns true when the record completed and pc_ moved or jumped. It returns false when waiting,
// failed or ended, and advance tells these apart by state_. failOpcode_ lets read and write
// failures name this record's keyword.
bool ZmlMachine::execute() {
  const std::uint8_t* r = &records_[std::size_t(pc_) * 16];
  const std::uint8_t op = r[0];
  failOpcode_ = op;
  // A block link must land on the record kind it names.
  auto linkTo = [&](std::uint16_t target, std::uint8_t expected) {
    // A valid link lands on the record after the named block record.
    if (target >= count_ || records_[std::size_t(target) * 16] != expected) {
      fail(kFailBadJump);
      return false;
    }
    return jumpTo(std::uint32_t(target) + 1);
  };
  switch (op) {
    case kOpSet:
      return assign(r);
    case kOpIf: {
      bool c = false;
      if (!condition(r, c)) return false;
      if (c) {
        ++pc_;
        return true;
      }
      // An IF keeps its ENDIF link in r[12..13] and its ELSE link in r[14..15]; an ELSE link of 0
      // means the IF has no ELSE.
      const std::uint16_t elseAt = ReadU16(&r[14]);
      return elseAt != 0 ? linkTo(elseAt, kOpElse) : linkTo(ReadU16(&r[12]), kOpEndif);
    }
    case kOpElse:
      return linkTo(ReadU16(&r[12]), kOpEndif);
    case kOpEndif:
    case kOpEndswitch:
    case kOpInterruptVector:
      ++pc_;
      return true;
    case kOpWhile: {
      bool c = false;
      if (!condition(r, c)) return false;
      if (c) {
        ++pc_;
        return true;
      }
      return linkTo(ReadU16(&r[12]), kOpEndwhile);
    }
    // The loop condition is evaluated again at ENDWHILE, and a true result jumps back past the
    // WHILE itself.
    case kOpEndwhile: {
      bool c = false;
      if (!condition(r, c)) return false;
      if (!c) {
        ++pc_;
        return true;
      }
      return linkTo(ReadU16(&r[12]), kOpWhile);
    }
    case kOpWait: {
      bool c = false;
      if (!condition(r, c)) return false;
      // pc_ stays put and advance gives up the rest of the slice, so the condition is tried again
      // in the next slice.
      if (!c) return false;
      ++pc_;
      return true;
    }
    // The duration is in seconds, with non-positive or NaN values passing at once. Example: 0.25
    // ends the delay 250000 µs of run time later. The cap of 1e9 s keeps the product within int64.
    case kOpDelay: {
      if (!delaying_) {
        float t = 0;
        if (!read(r[1], &r[2], t)) return false;
        if (!(t > 0.0f)) {
          ++pc_;
          return true;
        }
        delaying_ = true;
        delayEndUs_ = runUs_ + std::int64_t(std::min(double(t), 1e9) * 1e6);
        return false;
      }
      if (runUs_ < delayEndUs_) return false;
      delaying_ = false;
      ++pc_;
      return true;
    }
    case kOpJump: {
      const std::uint32_t target = ReadU32(&r[1]);
      if (target >= count_) {
        fail(kFailBadJump);
        return false;
      }
      if (inHandler_) {
        // A jump leaves the interrupt handler (a HARDINT_ one has no other
        // way out): nothing returns to the interrupted place, and the next
        // interrupt is served. Kept in the handler, a program that never
        // comes back by RETURN would take no interrupt again.
        inHandler_ = false;
        returnPc_ = -1;
      } else {
        // A single return slot holds one level: a second jump overwrites it.
        returnPc_ = std::int32_t(pc_ + 1);
      }
      pc_ = target;
      return true;
    }
    case kOpReturn:
      // A pending subroutine return is served before the return from an interrupt handler.
      if (returnPc_ >= 0) {
        const auto target = std::uint32_t(returnPc_);
        returnPc_ = -1;
        return jumpTo(target);
      }
      if (inHandler_) {
        inHandler_ = false;
        pc_ = interrupted_.pc;
        returnPc_ = interrupted_.returnPc;
        delayEndUs_ = interrupted_.delayEndUs;
        delaying_ = interrupted_.delaying;
        return true;
      }
      fail(kFailBadJump);
      return false;
    case kOpEnd:
      host_.programEnded();
      state_ = ProgramState::Stopped;
      pulses_.clear();
      return false;
    case kOpProgreset:
      // Variables, timers and the interrupt configuration are kept; only the flow restarts.
      pc_ = 0;
      returnPc_ = -1;
      inHandler_ = false;
      delaying_ = false;
      return true;
    case kOpSwitch: {
      float v = 0;
      if (!read(r[1], &r[2], v)) return false;
      // The first CASE link sits in r[6..7], and each CASE links to the next one at c[6..7]. The
      // chain ends at ENDSWITCH, which is where control goes when no CASE matches.
      std::uint16_t link = ReadU16(&r[6]);
      // Links can only run forward through the program; more steps than
      // records means a broken chain.
      for (int guard = 0; guard <= count_; ++guard) {
        if (link >= count_) break;
        const std::uint8_t* c = &records_[std::size_t(link) * 16];
        if (c[0] == kOpEndswitch) return jumpTo(std::uint32_t(link) + 1);
        if (c[0] != kOpCase) break;
        float cv = 0;
        if (!read(c[1], &c[2], cv)) return false;
        if (cv == v) return jumpTo(std::uint32_t(link) + 1);
        link = ReadU16(&c[6]);
      }
      fail(kFailBadJump);
      return false;
    }
    case kOpCase:
      // The lines of a CASE end at the next CASE: no falling through.
      return linkTo(ReadU16(&r[8]), kOpEndswitch);
    case kOpPulse: {
      const int output = ReadU16(&r[2]);
      float t = 0;
      if (r[1] != 0 || !read(r[6], &r[7], t)) {
        if (state_ == ProgramState::Running) failAt(op);
        return false;
      }
      float now = 0;
      // The host must accept register code 0 at this index for the output to be usable; the value
      // read is not used.
      if (!host_.readRegister(0, std::uint16_t(output), now)) return failAt(op), false;
      // Only one pulse per output is pending: a new one replaces the old. Each pulse schedules a
      // single toggle of the output at timer time plus s seconds, and a zero duration toggles at
      // once through runTimers(0).
      std::erase_if(pulses_, [&](const Pulse& p) { return p.output == output; });
      const double s = std::isfinite(t) ? std::clamp(double(t), 0.0, 1e9) : 0.0;
      pulses_.push_back({output, timerClockUs_ + std::int64_t(s * 1e6)});
      if (s == 0.0) runTimers(0);
      ++pc_;
      return true;
    }
    case kOpMemCopy:
    case kOpMemSet: {
      // a is the first word, b is the source word (COPY) or the value (SET), and c is the count.
      // The checks keep first + n within user memory.
      float a = 0, b = 0, c = 0;
      if (!read(r[1], &r[2], a) || !read(r[6], &r[7], b) || !read(r[11], &r[12], c)) return false;
      const std::span<std::uint16_t> mem = host_.userMemory();
      const std::int64_t n = Whole(c);
      const std::int64_t first = Whole(a);
      const std::int64_t words = std::int64_t(mem.size());
      if (n < 0) return failAt(op, kErrModbusRange), false;
      if (first < 0 || first > words || n > words - first) return failAt(op, kErrModbusRegister), false;
      if (op == kOpMemCopy) {
        const std::int64_t from = Whole(b);
        if (from < 0 || from > words || n > words - from) return failAt(op, kErrModbusRegister), false;
        // Overlapping ranges copy as if through a buffer.
        if (from < first)
          std::copy_backward(mem.begin() + from, mem.begin() + from + n, mem.begin() + first + n);
        else
          std::copy(mem.begin() + from, mem.begin() + from + n, mem.begin() + first);
      } else {
        const std::int64_t value = Whole(b);
        // The range -32768..65535 stores as 16 bits, so -1 fills with 0xFFFF.
        if (value < -32768 || value > 65535) return failAt(op, kErrModbusRange), false;
        std::fill_n(mem.begin() + first, n, std::uint16_t(value));
      }
      ++pc_;
      return true;
    }
    case kOpHome:
    case kOpVabs:
    case kOpVrel:
    case kOpPabs:
    case kOpPrel: {
      float v = 0;
      // The motion operand's type is in r[3] and its value in r[4..7].
      if (!read(r[3], &r[4], v)) return false;
      if (!std::isfinite(v)) return failAt(op), false;
      switch (op) {
        case kOpHome:
          host_.home(v);
          break;
        case kOpVabs:
          host_.velocityAbsolute(v);
          break;
        case kOpVrel:
          host_.velocityRelative(v);
          break;
        case kOpPabs:
          host_.positionAbsolute(v);
          break;
        default:
          host_.positionRelative(v);
          break;
      }
      ++pc_;
      return true;
    }
    case kOpBrake:
      host_.brake();
      ++pc_;
      return true;
    case kOpStop:
      host_.stopNow();
      ++pc_;
      return true;
    case kOpWaitpos:
      // Returns false without moving pc_, so advance waits until the axis stops positioning.
      if (host_.positioning()) return false;
      ++pc_;
      return true;
    default:
      break;
  }
  fail(kFailWrongCommand);
  return false;
}

// The index is written as the operand's u16. Immediate kinds are refused because this buffer would
// then be read as a float.
float ZmlMachine::watch(const WatchRequestEntry& entry) {
  // Reading for the watch list never stops the program: a bad entry reads 0.
  std::array<std::uint8_t, 4> value{};
  WriteU16(value.data(), entry.index);
  float out = 0;
  watching_ = true;
  watchFailed_ = false;
  const bool ok = entry.kind != kTypeInteger && entry.kind != kTypeFraction && read(entry.kind, value.data(), out);
  watching_ = false;
  return ok && !watchFailed_ ? out : 0.0f;
}

}  // namespace ktr
