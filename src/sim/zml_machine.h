#pragma once
// The virtual controller's program machine: executes the 16-byte instruction
// records of a compiled ZML program on simulated time. It owns the program,
// the variables, the timers, the interrupt configuration and the run-control
// state; everything else a program touches (inputs, outputs, the axis, the
// user memory, the drive registers) belongs to the host, the virtual
// controller.
//
// Time: each executed record costs kRecordUs of simulated time; DELAY, WAIT
// and WAITPOS let time pass. advance() runs one slice of time and executes at
// most what fits in it, so a program without a single wait still cannot hold
// the simulator.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "protocol/status_record.h"

namespace ktr {

// What the machine needs from the controller around it.
class ZmlHost {
 public:
  virtual ~ZmlHost() = default;
  // Controller registers other than timers and interrupt configuration, by
  // register code. False: no such register or index (the program fails).
  virtual bool readRegister(std::uint8_t code, std::uint16_t index, float& value) = 0;
  virtual bool writeRegister(std::uint8_t code, std::uint16_t index, float value) = 0;
  // The logical inputs, bit k = IN(k+1).
  virtual std::uint32_t inputs() const = 0;
  // How many digital inputs the controller has: IN1...INn; a higher input
  // number is an index error of the command that names it.
  virtual int inputCount() const = 0;
  // Inverts one output (1-based); false when it does not exist.
  virtual bool toggleOutput(int output) = 0;
  // The user Modbus memory the program reads and writes.
  virtual std::span<std::uint16_t> userMemory() = 0;
  // Motion of the axis; values in user units.
  virtual void home(float speed) = 0;
  virtual void velocityAbsolute(float v) = 0;
  virtual void velocityRelative(float dv) = 0;
  virtual void positionAbsolute(float p) = 0;
  virtual void positionRelative(float d) = 0;
  virtual void brake() = 0;
  virtual void stopNow() = 0;
  // True while a positioning move or homing still runs.
  virtual bool positioning() const = 0;
  // END: the drive and the outputs go off.
  virtual void programEnded() = 0;
  // Stop or error: the motion of the program is braked.
  virtual void programHalted() = 0;
};

struct WatchRequestEntry {
  std::uint8_t kind = 0;
  std::uint16_t index = 0;
};

class ZmlMachine {
 public:
  static constexpr int kMaxRecords = 2000;
  static constexpr int kVariables = 128;
  static constexpr int kTimers = 16;
  static constexpr int kInterruptSources = 39;
  static constexpr std::int64_t kRecordUs = 10;
  static constexpr float kTimerMax = 999999.0f;
  static constexpr std::uint16_t kNoBreakpoint = 0xFFFF;

  explicit ZmlMachine(ZmlHost& host);

  // Stores a program as the controller holds it: the records with the
  // checksum it was announced with. Stops a running program.
  void load(std::span<const std::uint8_t> records, std::uint16_t count, std::uint16_t checksum);
  int count() const { return int(count_); }
  std::uint16_t checksum() const { return checksum_; }
  const std::vector<std::uint8_t>& records() const { return records_; }

  // Run control. start() resumes a paused program; otherwise it starts from
  // the first record with cleared variables, timers and interrupts, or fails
  // with "no program" or "CRC".
  void start();
  void stop();
  void pause(bool stopTimers);
  void stepForward();
  void stepBack();
  void setBreakpoint(std::uint32_t index) { breakpoint_ = index; }
  std::uint32_t breakpoint() const { return breakpoint_; }

  // Runs us microseconds of simulated time.
  void advance(std::int64_t us);

  // Events from the host.
  void modbusWrite(int address);

  ProgramState state() const { return state_; }
  bool busy() const { return state_ == ProgramState::Running || (state_ == ProgramState::Paused && !timersStopped_); }
  std::uint16_t errorKind() const { return errorKind_; }
  std::uint8_t failingCommand() const { return failing_; }
  std::uint16_t recordIndex() const { return std::uint16_t(pc_); }
  float variable(int index) const { return (index >= 0 && index < kVariables) ? vars_[std::size_t(index)] : 0.0f; }
  std::uint64_t recordsExecuted() const { return executed_; }

  // The current value of a watch entry; 0 for one that names nothing.
  float watch(const WatchRequestEntry& entry);

 private:
  struct Frame {
    std::uint32_t pc;
    std::int32_t returnPc;
    std::int64_t delayEndUs;
    bool delaying;
  };

  void reset();
  void fail(std::uint8_t command, std::uint16_t kind = kErrProgram);
  void failAt(std::uint8_t opcode, std::uint16_t kind = kErrProgram);
  void runTimers(std::int64_t us);
  void takeInputEdges();
  bool enterInterrupt();
  // Executes the record at pc_; false when the machine waits or stopped.
  bool execute();
  bool jumpTo(std::uint32_t target);
  bool read(std::uint8_t type, const std::uint8_t* value, float& out);
  bool write(std::uint8_t type, std::uint16_t index, float value);
  bool condition(const std::uint8_t* r, bool& out);
  bool assign(const std::uint8_t* r);
  bool vectorOf(int source, std::uint32_t& index) const;
  bool readMemory(std::uint8_t type, std::uint32_t address, float& out);
  bool writeMemory(std::uint8_t type, std::uint32_t address, float value);

  ZmlHost& host_;
  std::vector<std::uint8_t> records_;
  std::uint16_t count_ = 0;
  std::uint16_t checksum_ = 0xFFFF;
  std::array<std::int32_t, kInterruptSources> vectors_{};

  ProgramState state_ = ProgramState::Stopped;
  std::uint16_t errorKind_ = 0;
  std::uint8_t failing_ = 0;
  std::uint32_t pc_ = 0;
  std::uint8_t failOpcode_ = 0;  // the opcode whose execution is under way
  std::int32_t returnPc_ = -1;
  std::uint32_t breakpoint_ = kNoBreakpoint;
  bool skipBreakpoint_ = false;
  bool timersStopped_ = false;

  std::array<float, kVariables> vars_{};
  // Timers in their own units, with the microseconds not yet counted.
  std::array<float, kTimers> tim_{}, tima_{}, timb_{};
  std::int64_t timUs_ = 0, timaUs_ = 0, timbUs_ = 0;
  std::int64_t timerClockUs_ = 0;  // runs with the timers
  std::int64_t runUs_ = 0;         // runs only while the program runs

  bool delaying_ = false;
  std::int64_t delayEndUs_ = 0;

  // Interrupts: configuration, pending sources, the interrupted place.
  std::array<std::uint8_t, 32> cfgIn_{};  // by input 1..31
  bool cfgModbus_ = false, cfgTick_ = false, cfgTick100_ = false, cfgTick1000_ = false;
  std::array<std::int32_t, 4> cfgUserReg_{};  // watched address + 1, 0 = off
  std::int64_t tickUs_ = 0, tick100Us_ = 0, tick1000Us_ = 0;
  std::uint64_t pending_ = 0;  // bit per interrupt source
  std::uint32_t lastInputs_ = 0;
  bool inHandler_ = false;
  Frame interrupted_{};

  struct Pulse {
    int output;
    std::int64_t dueUs;
  };
  std::vector<Pulse> pulses_;
  std::uint64_t executed_ = 0;
  bool watching_ = false;
  bool watchFailed_ = false;
};

}  // namespace ktr
