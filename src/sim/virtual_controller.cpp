/*
 * Simulates the controller at the far end of the serial line: it holds the settings blocks, a
 * simulated axis (axis_), a program machine (machine_) and the user and retentive registers, and
 * answers request messages with reply messages. Requests enter through handle(), which calls
 * dispatch() to pick an action by the first byte and then keepTime() to run or stop the 10 ms
 * time-keeping timer. Before any action, update() brings simulated time up to the clock in 1 ms
 * steps, advancing the program, the axis and the drive supervision in that order each step. Inputs
 * seen by the program and the drive are always formed by logicalInputs() from sensors, external
 * levels, negation and the simulation mask, and rewire() must follow any change to those sources.
 */
#include "sim/virtual_controller.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "protocol/message_code.h"
#include "util/le_bytes.h"
#include "util/link_checksum.h"

namespace ktr {

namespace {

using C = MessageCode;

// The axis is integrated in steps of this length; long idle gaps beyond
// kMaxCatchUpUs are skipped rather than replayed.
constexpr std::int64_t kStepUs = 1000;
// 600 s: after a longer silence update() drops the excess instead of stepping through it
// millisecond by millisecond.
constexpr std::int64_t kMaxCatchUpUs = 600'000'000;
// A running program is caught up for at most this long after a silence (a
// suspended simulator); beyond it the program sees time jump.
constexpr std::int64_t kMaxProgramCatchUpUs = 2'000'000;
// While a program runs or the axis moves, time is brought up to date this
// often without waiting for a request.
constexpr int kTimeKeepingMs = 10;

// Zero-filled reply of the given length with the code in byte 0; every caller passes a length of
// at least 1, which m[0] needs.
std::vector<std::uint8_t> Reply(std::uint8_t code, std::size_t length) {
  std::vector<std::uint8_t> m(length, 0);
  m[0] = code;
  return m;
}

// The caller sizes m so that offset + N fits; nothing here checks it.
template <std::size_t N>
void Put(std::vector<std::uint8_t>& m, std::size_t offset, const std::array<std::uint8_t, N>& bytes) {
  std::copy(bytes.begin(), bytes.end(), m.begin() + std::ptrdiff_t(offset));
}

}  // namespace

// The return after the switch covers a value outside the three enumerators, which falls back to
// the default model's name.
const char* SimModelName(SimModel model) {
  switch (model) {
    case SimModel::KTR320:
      return "KTR320";
    case SimModel::KTR310:
      return "KTR310";
    case SimModel::PRX_KTR:
      return "PRX-KTR";
  }
  return "KTR320";
}

// Exact, case-sensitive match against the names SimModelName() gives, so "PRX-KTR" parses but
// "prx-ktr" does not.
std::optional<SimModel> ParseSimModel(const std::string& name) {
  for (SimModel m : {SimModel::KTR320, SimModel::KTR310, SimModel::PRX_KTR})
    if (name == SimModelName(m)) return m;
  return std::nullopt;
}

// The compiled file holds kMaxInstructions fixed-size instruction slots, then a 16-bit count and a
// 16-bit checksum at kCountAt. A file too short for those four bytes returns false with options
// untouched; a count above kMaxInstructions is clamped so only real slots are copied.
bool LoadStoredProgram(const std::vector<std::uint8_t>& compiledFile, VirtualControllerOptions& options) {
  constexpr std::size_t kCountAt = VirtualController::kMaxInstructions * VirtualController::kInstructionSize;
  if (compiledFile.size() < kCountAt + 4) return false;
  const std::size_t count =
      std::min<std::size_t>(ReadU16(&compiledFile[kCountAt]), VirtualController::kMaxInstructions);
  options.storedProgram.assign(compiledFile.begin(),
                               compiledFile.begin() + std::ptrdiff_t(count * VirtualController::kInstructionSize));
  options.storedChecksum = ReadU16(&compiledFile[kCountAt + 2]);
  return true;
}

// The three models differ only in their first limit; every other limit is the same for all of
// them.
SimModelLimits LimitsOf(SimModel model) {
  switch (model) {
    case SimModel::KTR310:
      return {25, 200, 9, 2, 1, 2000, 128};
    case SimModel::PRX_KTR:
      return {42, 200, 9, 2, 1, 2000, 128};
    case SimModel::KTR320:
      break;
  }
  return {32, 200, 9, 2, 1, 2000, 128};
}

// The order matters: simUs_ starts at the current clock so the first update() steps nothing, the
// startMode override is applied before the stored-program check reads it, and lastInputs_ is taken
// after the axis is configured so an input already high at power-on is not seen as a rising IN1
// edge.
VirtualController::VirtualController(TimerFactory& timers, const Clock& clock, VirtualControllerOptions options)
    : timers_(timers), clock_(clock), options_(std::move(options)), blocks_(SettingsFileDefaults()) {
  simUs_ = clock_.nowUs();
  lastPollUs_ = simUs_;
  SimAxisConfig ac;
  ac.leftSensorRev = options_.leftSensorRev;
  ac.rightSensorRev = options_.rightSensorRev;
  axis_.configure(ac);
  axis_.enable(options_.startEnabled);
  axis_.setBlocked(options_.motorBlocked);
  axis_.setFault(options_.driveOverload);
  if (options_.startMode >= 0) blocks_.startMode.Activate = std::uint8_t(options_.startMode);
  applyAxisBlock(true);
  encoderTimer_ = timers_.createTimer();
  // One-shot: the callback stops its own timer, then reports the line count once through
  // unsolicited_ if a listener is set. Without an override the count is EncResol / 4, e.g. 4000
  // gives 1000, clamped to the signed 16-bit range of the reply.
  encoderTimer_->setCallback([this] {
    encoderTimer_->stop();
    update();
    const int res = blocks_.axis.EncResol;
    int lines = options_.encoderLines != 0 ? options_.encoderLines : res / 4;
    lines = std::clamp(lines, -32768, 32767);
    auto m = Reply(Code(C::EncoderTestResult), 3);
    WriteI16(&m[1], std::int16_t(lines));
    if (unsolicited_) unsolicited_(m);
  });
  timeKeeper_ = timers_.createTimer();
  timeKeeper_->setInterval(kTimeKeepingMs);
  // Runs every kTimeKeepingMs; keepTime() stops this timer once neither the program nor the axis
  // is active, so an idle controller does no periodic work.
  timeKeeper_->setCallback([this] {
    update();
    keepTime();
  });
  lastInputs_ = logicalInputs();
  if (!options_.storedProgram.empty()) {
    const std::size_t n = std::min<std::size_t>(options_.storedProgram.size() / kInstructionSize, kMaxInstructions);
    program_.assign(n, {});
    for (std::size_t k = 0; k < n; ++k)
      std::copy_n(options_.storedProgram.begin() + std::ptrdiff_t(k * kInstructionSize), kInstructionSize,
                  program_[k].begin());
    programChecksum_ = options_.storedChecksum;
    // The machine gets the raw bytes and the stored checksum, the same way a finished upload is
    // loaded.
    machine_.load({options_.storedProgram.data(), n * kInstructionSize}, std::uint16_t(n), programChecksum_);
    // Start at power-on: the program held in memory runs at once.
    if (blocks_.startMode.Activate == 1) machine_.start();
  }
  // Starts the time-keeping timer at once if the power-on program is running.
  keepTime();
}

VirtualController::~VirtualController() = default;

// Maximum speed follows from the model's step frequency limit: for example a 200 kHz limit with
// 200 motor steps and 64 driver divisions gives 200000 / 12800 = 15.625 rev/s. Zero step counts
// fall back to 200 and 64 so the division never uses zero. With takeRamps false the current
// velocity and ramps are kept. rewire() runs last because InKL and InKR may have moved.
void VirtualController::applyAxisBlock(bool takeRamps) {
  const AxisParams& a = blocks_.axis;
  SimAxisConfig c = axis_.config();
  c.gear = a.Gear;
  const double motorSteps = a.MotorSteps ? a.MotorSteps : 200;
  const double div = a.DriverDivSteps ? a.DriverDivSteps : 64;
  c.maxRevPerS = LimitsOf(options_.model).maxFreqKHz * 1000.0 / (motorSteps * div);
  c.homeMode = a.HomeMode;
  c.limitMode = a.LimitMode;
  c.inKL = a.InKL;
  c.inKR = a.InKR;
  axis_.configure(c);
  if (takeRamps) axis_.setMotionParams(a.Vel, a.Acc, a.Dec);
  rewire();
}

// Bit k is set when input k is configured with a nonzero Level; the shift needs at most 32 inputs.
std::uint32_t VirtualController::negatedInputs() const {
  std::uint32_t mask = 0;
  for (std::size_t k = 0; k < blocks_.inputs.In.size(); ++k)
    if (blocks_.inputs.In[k].Level != 0) mask |= 1u << k;
  return mask;
}

// Sensors and external levels are ORed, then negated bits are flipped, then simulated bits are
// forced on after negation. Example: sensor bit 0 high with input 1 negated reads 0, unless bit 0
// of inputSimMask_ is set.
std::uint32_t VirtualController::logicalInputs() const {
  return ((axis_.sensorInputs() | inputLevels_) ^ negatedInputs()) | inputSimMask_;
}

// The drive sees its limit and homing switches through the inputs chosen for
// them, with the same negation and simulation as the program.
void VirtualController::rewire() {
  // An index outside the configured inputs, such as -1, leaves that switch unconnected.
  auto wiring = [&](int in) {
    SimSwitchWiring w;
    if (in < 0 || in >= int(blocks_.inputs.In.size())) {
      w.connected = false;
      return w;
    }
    w.extra = ((inputLevels_ >> in) & 1u) != 0;
    w.invert = blocks_.inputs.In[std::size_t(in)].Level != 0;
    w.force = ((inputSimMask_ >> in) & 1u) != 0;
    return w;
  };
  axis_.wireSwitches(wiring(blocks_.axis.InKL), wiring(blocks_.axis.InKR));
}

// update() runs first so the time that already passed is simulated with the old levels before the
// new ones take effect.
void VirtualController::setInputLevels(std::uint32_t levels) {
  update();
  inputLevels_ = levels;
  rewire();
  inputsChanged();
  keepTime();
}

void VirtualController::setDriveOverload(bool overload) {
  update();
  axis_.setFault(overload);
}

// Supervised at once, so a stall is counted from this moment rather than from the next step.
void VirtualController::setMotorBlocked(bool blocked) {
  update();
  axis_.setBlocked(blocked);
  superviseDrive();
}

// Input changes that act at once: the start of the program by IN1.
void VirtualController::inputsChanged() {
  // Only a rising edge of bit 0 counts, and lastInputs_ is stored on every call, so an input held
  // high does not restart a program that stops later.
  const std::uint32_t in = logicalInputs();
  const bool in1Rose = (in & 1u) && !(lastInputs_ & 1u);
  lastInputs_ = in;
  const auto state = machine_.state();
  if (in1Rose && blocks_.startMode.Activate == 2 && (state == ProgramState::Stopped || state == ProgramState::Error))
    machine_.start();
}

// Supervision the drive does on its own every millisecond: software limits,
// stall detection with encoder position control, position correction.
void VirtualController::superviseDrive() {
  const AxisParams& a = blocks_.axis;
  // Software limits are active only when left < right; equal limits, such as both 0, switch them
  // off. The axis halts only while moving toward the crossed limit, so it can still move away from
  // it.
  if (softLimitLeft_ < softLimitRight_) {
    const double pos = axis_.position();
    if (axis_.revPerS() < 0.0 && pos <= softLimitLeft_)
      axis_.halt(SimDriveState::LimitLeft);
    else if (axis_.revPerS() > 0.0 && pos >= softLimitRight_)
      axis_.halt(SimDriveState::LimitRight);
  }
  if (a.PosCtrlMode != 1) {
    stallUs_ = 0;
    return;
  }
  // Adds one step each call while the motor is blocked yet commanded to turn; any free or stopped
  // call resets the count.
  if (axis_.blocked() && axis_.revPerS() != 0.0)
    stallUs_ += kStepUs;
  else
    stallUs_ = 0;
  // The lock time is in milliseconds with a minimum of 1; e.g. 50 halts after 50 blocked steps.
  // ErrCtrlMode escalates: 1 halts the drive, 2 also stops the program, 3 also sets the first
  // output bit.
  if (a.ErrCtrlMode >= 1 && stallUs_ >= std::int64_t(std::max<int>(a.MotorLockTimeToError, 1)) * 1000) {
    stallUs_ = 0;
    axis_.halt(SimDriveState::PositionError);
    if (a.ErrCtrlMode >= 2) machine_.stop();
    if (a.ErrCtrlMode >= 3) programOutputs_ |= 1u;
    return;
  }
  // Correction starts only at rest and once the commanded and shaft revolutions differ by at least
  // one encoder count: with EncResol 1000, a loss of 0.002 rev gives 2 counts and a correction at
  // CorrectionVMAXpercent of the motion velocity.
  const double lostRev = std::abs(axis_.revolutions() - axis_.shaftRevolutions());
  if (!axis_.moving() && axis_.state() != SimDriveState::PositionError &&
      lostRev * std::max<double>(a.EncResol, 1) >= 1.0)
    axis_.startCorrection(axis_.motionVelocity() * a.CorrectionVMAXpercent / 100.0);
}

void VirtualController::update() {
  const std::int64_t now = clock_.nowUs();
  if (now - simUs_ > kMaxCatchUpUs) simUs_ = now - kMaxCatchUpUs;
  if (machine_.busy() && now - simUs_ > kMaxProgramCatchUpUs) simUs_ = now - kMaxProgramCatchUpUs;
  while (simUs_ + kStepUs <= now) {
    const bool program = machine_.busy();
    if (!axis_.moving() && !program) {
      simUs_ = now;
      break;
    }
    simUs_ += kStepUs;
    // Without polls the workbench cannot end a jog; the drive ends it itself.
    if (axis_.jogging() && simUs_ - lastPollUs_ > std::int64_t(options_.jogWatchdogMs) * 1000) axis_.jog(0.0);
    if (program) machine_.advance(kStepUs);
    axis_.step(double(kStepUs) / 1e6);
    superviseDrive();
    // Checked every step, so a sensor edge during motion can start the program at the millisecond
    // it happens.
    if (lastInputs_ != logicalInputs()) inputsChanged();
  }
}

// Called after each request and each tick so the timer runs exactly while something changes with
// time.
void VirtualController::keepTime() {
  if (machine_.busy() || axis_.moving())
    timeKeeper_->start();
  else
    timeKeeper_->stop();
}

DeviceIdentity VirtualController::identity() const {
  DeviceIdentity id;
  const SimModelLimits lim = LimitsOf(options_.model);
  id.firmwareVersion = options_.firmware;
  id.hardwareVersion = options_.hardware;
  id.SetModelName(SimModelName(options_.model));
  id.SetVersionText(options_.versionText);
  id.maxCurrentDeciAmps = lim.maxCurrentDeciAmp;
  id.maxStepFrequencyKHz = lim.maxFreqKHz;
  id.digitalInputs = lim.inputs;
  id.digitalOutputs = lim.outputs;
  id.programBanks = lim.banks;
  id.programMemory = lim.programMemory;
  id.programVariables = lim.variables;
  return id;
}

std::int32_t VirtualController::encoderCount() const {
  const double counts = (axis_.shaftRevolutions() - encoderZeroRev_) * blocks_.axis.EncResol;
  return std::int32_t(blocks_.axis.EncOffset) + std::int32_t(std::lround(counts));
}

// Bytes not written here stay zero. The inputs fill 20 bits across bytes 13 to 15, and byte 17
// carries only the low eight outputs.
std::array<std::uint8_t, 39> VirtualController::statusRecord() {
  update();
  std::array<std::uint8_t, 39> r{};
  std::uint8_t drive = 0;
  if (axis_.enabled()) drive |= 0x01;
  if (axis_.directionNegative()) drive |= 0x02;
  if (axis_.revPerS() != 0.0) drive |= 0x04;
  // Reported when the drive is enabled, at rest, and a reduced current is configured.
  if (axis_.enabled() && !axis_.moving() && blocks_.axis.DriverCurrentRed != 0) drive |= 0x08;
  r[3] = drive;
  const std::int32_t count = encoderCount();
  WriteI32(&r[5], count);
  const double res = blocks_.axis.EncResol;
  // Position in user units from the encoder count; zero when no resolution is set, to avoid
  // dividing by it.
  WriteF32(&r[9], res > 0 ? float(double(count) / res * blocks_.axis.Gear) : 0.0f);
  const std::uint32_t inputs = logicalInputs();
  r[13] = std::uint8_t(inputs);
  r[14] = std::uint8_t(inputs >> 8);
  r[15] = std::uint8_t((inputs >> 16) & 0x0F);
  r[17] = std::uint8_t(outputs());
  WriteU16(&r[21], options_.analogInputMv);
  WriteU16(&r[23], machine_.errorKind());
  r[25] = std::uint8_t(machine_.state());
  r[26] = machine_.failingCommand();
  WriteU16(&r[27], machine_.recordIndex());
  r[30] = std::uint8_t(axis_.state());
  WriteF32(&r[31], float(axis_.velocityUnits()));
  WriteF32(&r[35], float(axis_.position()));
  return r;
}

// Addresses outside the user registers read 0 instead of failing.
std::uint16_t VirtualController::userWord(int address) const {
  return (address >= 0 && address < kUserRegisters) ? words_[std::size_t(address)] : 0;
}

// Only the retentive range, kRetentiveFirst up to kUserRegisters, is readable; other addresses
// read 0.
std::uint16_t VirtualController::retentiveWord(int address) const {
  return (address >= kRetentiveFirst && address < kUserRegisters) ? nvWords_[std::size_t(address)] : 0;
}

void VirtualController::setWord(int address, std::uint16_t value) {
  if (address >= 0 && address < kUserRegisters) words_[std::size_t(address)] = value;
}

// Counts requests with exactly this byte sequence, including their trailing bytes.
std::size_t VirtualController::timesExecuted(const Message& request) const {
  const auto it = executed_.find(request);
  return it == executed_.end() ? 0 : it->second;
}

// keepTime() runs after the request so a command that started motion or a program also starts the
// time-keeping timer.
std::vector<VirtualController::Message> VirtualController::handle(const std::uint8_t* message, std::size_t length) {
  std::vector<Message> replies = dispatch(message, length);
  keepTime();
  return replies;
}

// The request is counted before it is decoded, so unknown codes are counted too, and update() runs
// before the action so the command applies at the current simulated time.
std::vector<VirtualController::Message> VirtualController::dispatch(const std::uint8_t* message, std::size_t length) {
  if (length == 0) return {};
  ++executed_[Message(message, message + length)];
  ++executedByCode_[message[0]];
  // The firmware reads its fixed layouts from a zeroed receive buffer, so a
  // short request reads zeros where its bytes are missing.
  Payload p{};
  std::copy_n(message, std::min(length, p.size()), p.begin());
  const std::uint8_t code = p[0];
  update();

  switch (code) {
    case Code(C::Identify):
      return {identify()};
    case Code(C::StatusPoll): {
      lastPollUs_ = clock_.nowUs();
      // A jog value of 100 drives at the full motion velocity and -50 at half of it backwards; 0
      // ends a running jog.
      const std::int16_t jog = ReadI16(&p[2]);
      if (jog != 0)
        axis_.jog(double(jog) / 100.0 * axis_.motionVelocity());
      else if (axis_.jogging())
        axis_.jog(0.0);
      return {status()};
    }
    case Code(C::UserRegRead):
      return {userRegRead(p)};
    case Code(C::WatchRead):
      return {watch(p)};
    case Code(C::ReadAxisParams): {
      auto m = Reply(code, 2 + AxisParams::kSize);
      m[1] = length >= 2 ? p[1] : 0;
      Put(m, 2, blocks_.axis.ToBytes());
      return {m};
    }
    case Code(C::ReadInputParams): {
      auto m = Reply(code, 1 + InputParams::kSize);
      Put(m, 1, blocks_.inputs.ToBytes());
      return {m};
    }
    case Code(C::ReadAnalogParams): {
      auto m = Reply(code, 1 + AnalogInputParams::kSize);
      Put(m, 1, blocks_.analog.ToBytes());
      return {m};
    }
    case Code(C::ReadRs485Params): {
      auto m = Reply(code, 1 + Rs485Params::kSize);
      Put(m, 1, blocks_.rs485.ToBytes());
      return {m};
    }
    case Code(C::ReadStartMode): {
      auto m = Reply(code, 2);
      m[1] = blocks_.startMode.Activate;
      return {m};
    }
    case Code(C::WriteAxisParams):
      // The axis block starts at byte 2; the ramps of the new block replace the current ones, and
      // the inputs are re-read because the switch inputs may have changed.
      blocks_.axis = *AxisParams::FromBytes({&p[2], AxisParams::kSize});
      applyAxisBlock(true);
      inputsChanged();
      break;
    case Code(C::WriteInputParams):
      blocks_.inputs = *InputParams::FromBytes({&p[1], InputParams::kSize});
      rewire();
      inputsChanged();
      break;
    case Code(C::WriteAnalogParams):
      blocks_.analog = *AnalogInputParams::FromBytes({&p[1], AnalogInputParams::kSize});
      break;
    case Code(C::WriteRs485Params):
      blocks_.rs485 = *Rs485Params::FromBytes({&p[1], Rs485Params::kSize});
      break;
    case Code(C::WriteStartMode):
      blocks_.startMode.Activate = p[1];
      break;
    case Code(C::FactoryRestore):
      // Only the settings blocks return to defaults; registers, the stored program and the
      // simulation masks keep their values.
      blocks_ = SettingsFileDefaults();
      applyAxisBlock(true);
      inputsChanged();
      break;
    case Code(C::InputSimulation):
      // Set bits force those inputs on in logicalInputs() and in the drive's switch wiring alike.
      inputSimMask_ = ReadU32(&p[1]);
      rewire();
      inputsChanged();
      break;
    case Code(C::OutputSimulation):
      outputSimMask_ = ReadU32(&p[1]);
      break;
    case Code(C::UserRegWrite):
      return {userRegWrite(p)};
    case Code(C::RetentiveRegs):
      return {retentive(p)};
    case Code(C::EncoderTestStart):
      startEncoderTest();
      break;
    case Code(C::EnableOn):
      axis_.enable(true);
      break;
    case Code(C::EnableOff):
      axis_.enable(false);
      break;
    case Code(C::StopMotion):
      axis_.stop();
      break;
    case Code(C::PositionReset):
      axis_.resetPosition();
      break;
    case Code(C::EncoderReset):
      // The encoder count now reads exactly EncOffset.
      encoderZeroRev_ = axis_.shaftRevolutions();
      break;
    case Code(C::MotionParams):
    case Code(C::RelativePosition):
    case Code(C::AbsolutePosition):
    case Code(C::AbsoluteVelocity):
    case Code(C::RelativeVelocity):
    case Code(C::Homing):
      return {motion(code, p)};
    case Code(C::ProgramUpload):
      return {programUpload(p)};
    case Code(C::PositionUpload):
      return {positionUpload(p)};
    case Code(C::ProgramDownload):
      return {programDownload(p)};
    case Code(C::ProgramRun): {
      machine_.start();
      // The reply carries the checksum of the program that was started.
      auto m = Reply(code, 3);
      WriteU16(&m[1], programChecksum_);
      return {m};
    }
    case Code(C::ProgramStop):
      machine_.stop();
      break;
    case Code(C::ProgramPause):
      machine_.pause(p[1] != 0);
      break;
    case Code(C::ProgramStepForward):
      machine_.stepForward();
      break;
    case Code(C::ProgramStepBack):
      machine_.stepBack();
      break;
    case Code(C::Breakpoint):
      machine_.setBreakpoint(ReadU32(&p[1]));
      break;
    default:
      break;
  }
  // Every request without its own reply, including unknown codes, gets a one-byte acknowledgement
  // carrying its code.
  return {Reply(code, 1)};
}

VirtualController::Message VirtualController::identify() const {
  auto m = Reply(Code(C::Identify), 1 + DeviceIdentity::kSize);
  Put(m, 1, identity().ToBytes());
  return m;
}

VirtualController::Message VirtualController::status() {
  auto m = Reply(Code(C::StatusPoll), 1 + 39);
  Put(m, 1, statusRecord());
  return m;
}

// Fourteen 16-bit addresses from byte 1; each answer holds the word at the address and the one
// after it, 4 bytes per entry, 57 bytes in all.
VirtualController::Message VirtualController::userRegRead(const Payload& p) const {
  auto m = Reply(Code(C::UserRegRead), 1 + 14 * 4);
  for (int k = 0; k < 14; ++k) {
    const int a = ReadU16(&p[1 + 2 * std::size_t(k)]);
    WriteU16(&m[1 + 4 * std::size_t(k)], userWord(a));
    WriteU16(&m[3 + 4 * std::size_t(k)], userWord(a + 1));
  }
  return m;
}

// Types 0 and 1 write one word, 2 and 3 two words, low word first; any higher type writes nothing
// and does not notify the program. Out-of-range addresses, including a + 1 past the end, are
// dropped by setWord().
VirtualController::Message VirtualController::userRegWrite(const Payload& p) {
  const std::uint8_t type = p[1];
  const int a = ReadU16(&p[2]);
  // 32-bit values take two consecutive registers, low word first.
  if (type <= 1) {
    setWord(a, ReadU16(&p[4]));
  } else if (type <= 3) {
    setWord(a, ReadU16(&p[4]));
    setWord(a + 1, ReadU16(&p[6]));
  }
  if (type <= 3 && a < kUserRegisters) machine_.modbusWrite(a);
  return Reply(Code(C::UserRegWrite), 1);
}

VirtualController::Message VirtualController::retentive(const Payload& p) {
  auto m = Reply(Code(C::RetentiveRegs), 2);
  m[1] = std::uint8_t(retentiveAction(ReadU16(&p[1])));
  return m;
}

// Results: read -1, reset -3; save gives -2 within 1 s of the last accepted save, 2 when nothing
// changed, 0 when the write fails, 1 when stored. lastSaveUs_ is set even for the unchanged and
// failing cases, so they also start the 1 s spacing. Reset clears the live and the stored copies
// both.
std::int8_t VirtualController::retentiveAction(std::uint16_t action) {
  const auto first = words_.begin() + kRetentiveFirst;
  const auto nvFirst = nvWords_.begin() + kRetentiveFirst;
  const std::int64_t now = clock_.nowUs();
  std::int8_t result = 0;
  if (action == options_.retentive.read) {
    std::copy(nvFirst, nvWords_.end(), first);
    result = -1;
  } else if (action == options_.retentive.reset) {
    std::fill(first, words_.end(), std::uint16_t(0));
    std::fill(nvFirst, nvWords_.end(), std::uint16_t(0));
    result = -3;
  } else if (action == options_.retentive.save) {
    if (lastSaveUs_ && now - *lastSaveUs_ < 1'000'000) {
      result = -2;
    } else {
      lastSaveUs_ = now;
      if (std::equal(first, words_.end(), nvFirst)) {
        result = 2;
      } else if (options_.nvWriteFails) {
        result = 0;
      } else {
        std::copy(first, words_.end(), nvFirst);
        result = 1;
      }
    }
  } else {
    // An unknown action code touches nothing; the firmware reports it as a
    // failed write.
    result = 0;
  }
  return result;
}

// Twelve 3-byte entries from byte 1, a kind byte then a 16-bit index, answered as twelve floats.
VirtualController::Message VirtualController::watch(const Payload& p) {
  auto m = Reply(Code(C::WatchRead), 1 + 48);
  for (std::size_t k = 0; k < 12; ++k) {
    const WatchRequestEntry e{p[1 + 3 * k], ReadU16(&p[2 + 3 * k])};
    WriteF32(&m[1 + 4 * k], machine_.watch(e));
  }
  return m;
}

// Outputs are numbered from 1; 0 or a number past the model's outputs changes nothing and returns
// false.
bool VirtualController::toggleOutput(int output) {
  if (output < 1 || output > outputCount()) return false;
  programOutputs_ ^= 1u << (output - 1);
  return true;
}

// Disables the drive and clears every output the program had set.
void VirtualController::programEnded() {
  axis_.enable(false);
  programOutputs_ = 0;
}

bool VirtualController::readRegister(std::uint8_t code, std::uint16_t i, float& v) {
  const AxisParams& a = blocks_.axis;
  switch (code) {
    case 0:
      if (i < 1 || i > outputCount()) return false;
      v = float((outputs() >> (i - 1)) & 1u);
      return true;
    case 1:
      v = float(outputs() & 0xFFFFu);
      return true;
    case 2:
      if (i < 1 || i > inputCount()) return false;
      v = float((logicalInputs() >> (i - 1)) & 1u);
      return true;
    case 3:
      v = float(logicalInputs() & 0xFFFFFFu);
      return true;
    case 4:
      if (i != 1) return false;
      v = blocks_.analog.LoVal +
          float(options_.analogInputMv) / 10000.0f * (blocks_.analog.HiVal - blocks_.analog.LoVal);
      return true;
    case 5:
      v = float(axis_.state());
      return true;
    case 6:
      v = axis_.inMotion() ? 1.0f : 0.0f;
      return true;
    case 7:
      v = float(axis_.acceleration());
      return true;
    case 8:
      v = float(axis_.deceleration());
      return true;
    case 9:
    case 19:
      v = float(axis_.position());
      return true;
    case 10:
      v = float(axis_.motionVelocity());
      return true;
    case 11:
      v = float(axis_.velocityUnits());
      return true;
    case 13:
      v = float(encoderCount());
      return true;
    case 14:
      v = a.EncResol ? float(double(encoderCount()) / a.EncResol) : 0.0f;
      return true;
    case 15:
      v = softLimitLeft_;
      return true;
    case 16:
      v = softLimitRight_;
      return true;
    case 17:
      v = a.DriverCurrent;
      return true;
    case 18:
      v = a.DriverCurrentRed;
      return true;
    case 20: {
      // The difference between commanded and shaft revolutions scaled by the gear magnitude, with
      // a zero gear counted as 1.
      const double g = a.Gear != 0.0f ? std::abs(double(a.Gear)) : 1.0;
      v = float((axis_.revolutions() - axis_.shaftRevolutions()) * g);
      return true;
    }
    case 21:
      v = axis_.blocked() ? float(axis_.velocityUnits()) : 0.0f;
      return true;
    case 130:
      v = lastRetentive_;
      return true;
    default:
      return false;
  }
}

bool VirtualController::writeRegister(std::uint8_t code, std::uint16_t i, float v) {
  // Non-finite values are refused; whole truncates toward zero, so 3.9 becomes 3 and -3.9 becomes
  // -3.
  if (!std::isfinite(v)) return false;
  const double whole = std::trunc(double(v));
  switch (code) {
    case 0:
      if (i < 1 || i > outputCount()) return false;
      if (v != 0.0f)
        programOutputs_ |= 1u << (i - 1);
      else
        programOutputs_ &= ~(1u << (i - 1));
      return true;
    case 1:
      // Bits of outputs the model does not have switch nothing on.
      programOutputs_ = std::uint32_t(std::clamp(whole, 0.0, 65535.0)) & ((1u << std::min(outputCount(), 16)) - 1u);
      return true;
    case 6:
      axis_.enable(v != 0.0f);
      return true;
    case 7:
      axis_.setMotionParams(axis_.motionVelocity(), v, axis_.deceleration());
      return true;
    case 8:
      axis_.setMotionParams(axis_.motionVelocity(), axis_.acceleration(), v);
      return true;
    case 9:
      axis_.setPosition(v);
      return true;
    case 10:
      // Sign is dropped and the magnitude is capped at the axis maximum.
      axis_.setMotionParams(std::min(double(std::abs(v)), axis_.maxVelocity()), axis_.acceleration(),
                            axis_.deceleration());
      return true;
    case 13: {
      const double res = blocks_.axis.EncResol ? blocks_.axis.EncResol : 1;
      // Picks the zero so that encoderCount() returns whole: with resolution 1000, offset 0 and
      // whole 500, the zero lies 0.5 rev behind the current shaft position.
      encoderZeroRev_ = axis_.shaftRevolutions() - (whole - double(blocks_.axis.EncOffset)) / res;
      return true;
    }
    case 15:
      softLimitLeft_ = v;
      return true;
    case 16:
      softLimitRight_ = v;
      return true;
    case 17:
      blocks_.axis.DriverCurrent = std::uint8_t(std::clamp(whole, 0.0, 100.0));
      return true;
    case 18:
      blocks_.axis.DriverCurrentRed = std::uint8_t(std::clamp(whole, 0.0, 100.0));
      return true;
    case 130: {
      const auto action = std::uint16_t(std::clamp(whole, 0.0, 65535.0));
      const RetentiveCodes& c = options_.retentive;
      // Only the three configured action codes are accepted; the result is kept for reading back
      // through kind 130.
      if (action != c.read && action != c.save && action != c.reset) return false;
      lastRetentive_ = retentiveAction(action);
      return true;
    }
    default:
      return false;
  }
}

VirtualController::Message VirtualController::motion(std::uint8_t code, const Payload& p) {
  // Position commands get a one-byte acknowledgement; the others carry a second byte flagging a
  // limited value.
  auto m = Reply(code, code == Code(C::RelativePosition) || code == Code(C::AbsolutePosition) ? 1 : 2);
  const std::uint8_t mask = p[1];
  // This controller drives a single axis: commands for other axes are
  // acknowledged and ignored.
  const bool mine = (mask & 0x01) != 0;
  const float value = ReadF32(&p[2]);
  bool limited = false;
  switch (code) {
    case Code(C::MotionParams): {
      double vel = ReadF32(&p[2]);
      const double max = axis_.maxVelocity();
      // A velocity above the maximum in magnitude is replaced by the positive maximum and flagged,
      // even when bit 0 of the mask is clear.
      if (std::abs(vel) > max) {
        vel = max;
        limited = true;
      }
      if (mine) axis_.setMotionParams(vel, ReadF32(&p[6]), ReadF32(&p[10]));
      break;
    }
    case Code(C::RelativePosition):
      if (mine) axis_.moveRelative(value);
      break;
    case Code(C::AbsolutePosition):
      if (mine) axis_.moveAbsolute(value);
      break;
    case Code(C::AbsoluteVelocity):
      if (mine) limited = axis_.velocity(value);
      break;
    case Code(C::RelativeVelocity):
      if (mine) limited = axis_.velocityChange(value);
      break;
    case Code(C::Homing):
      if (mine) limited = axis_.home(value);
      break;
    default:
      break;
  }
  if (m.size() > 1) m[1] = (limited && mine) ? 0x01 : 0x00;
  return m;
}

// One step of a record-by-record upload: the header starts it, each record is
// stored; the answer is the index of the first record still missing, 0xFFFF
// once all are in with the right checksum, 0xFFFE for a refused header, a
// record without a header or a wrong checksum. Done is set on 0xFFFF.
std::uint16_t VirtualController::UploadStep(Transfer& t, const Payload& p, std::size_t recordSize, std::size_t maxCount,
                                            int repeatIndex, bool& done) {
  done = false;
  // A header (byte 1 zero) discards any transfer in progress. A count above maxCount is refused
  // and leaves the transfer inactive, so following records are refused as well.
  if (p[1] == 0) {
    t = Transfer{};
    t.count = ReadU16(&p[2]);
    t.checksum = ReadU16(&p[4]);
    if (t.count > maxCount) return 0xFFFE;
    t.active = true;
    t.data.assign(std::size_t(t.count) * recordSize, 0);
    t.received.assign(t.count, false);
  } else {
    if (!t.active) return 0xFFFE;
    const std::uint16_t i = ReadU16(&p[2]);
    // A record index past the count is ignored but still answered with the first missing index.
    if (i < t.count) {
      std::copy_n(&p[4], recordSize, t.data.begin() + std::ptrdiff_t(i * recordSize));
      // The record at repeatIndex is stored but not marked received the first time, and its own
      // index is answered, so the master must send it again once.
      if (int(i) == repeatIndex && !t.repeated) {
        t.repeated = true;
        return i;
      }
      t.received[i] = true;
    }
  }
  // A header with count 0 has nothing missing and goes straight to the checksum check over empty
  // data.
  const auto missing = std::find(t.received.begin(), t.received.end(), false);
  if (missing != t.received.end()) return std::uint16_t(missing - t.received.begin());
  // The transfer ends here whether or not the checksum matches; after a mismatch, records are
  // refused until a new header.
  t.active = false;
  if (LinkChecksum(t.data.data(), t.data.size()) != t.checksum) return 0xFFFE;
  done = true;
  return 0xFFFF;
}

VirtualController::Message VirtualController::programUpload(const Payload& p) {
  auto m = Reply(Code(C::ProgramUpload), 3);
  Transfer& t = programIn_;
  bool done = false;
  WriteU16(&m[1], UploadStep(t, p, kInstructionSize, kMaxInstructions, options_.repeatRecordIndex, done));
  if (!done) return m;
  // The program is replaced only when the whole upload has passed its checksum; until then the old
  // program stays loaded.
  program_.assign(t.count, {});
  for (std::size_t k = 0; k < t.count; ++k)
    std::copy_n(t.data.begin() + std::ptrdiff_t(k * kInstructionSize), kInstructionSize, program_[k].begin());
  programChecksum_ = t.checksum;
  machine_.load(t.data, t.count, t.checksum);
  return m;
}

VirtualController::Message VirtualController::positionUpload(const Payload& p) {
  auto m = Reply(Code(C::PositionUpload), 3);
  Transfer& t = positionsIn_;
  bool done = false;
  // Positions have no repeated record, hence -1.
  WriteU16(&m[1], UploadStep(t, p, kPositionSize, kMaxPositions, -1, done));
  if (!done) return m;
  positions_.assign(t.count, {});
  for (std::size_t k = 0; k < t.count; ++k)
    std::copy_n(t.data.begin() + std::ptrdiff_t(k * kPositionSize), kPositionSize, positions_[k].begin());
  return m;
}

VirtualController::Message VirtualController::programDownload(const Payload& p) const {
  // A header request answers 0xFFFF, the instruction count and the checksum; a record request
  // echoes the index with that instruction, or zeros past the end of the program.
  if (p[1] == 0) {
    auto m = Reply(Code(C::ProgramDownload), 7);
    WriteU16(&m[1], 0xFFFF);
    WriteU16(&m[3], std::uint16_t(program_.size()));
    WriteU16(&m[5], programChecksum_);
    return m;
  }
  const std::uint16_t i = ReadU16(&p[2]);
  auto m = Reply(Code(C::ProgramDownload), 3 + kInstructionSize);
  WriteU16(&m[1], i);
  if (i < program_.size()) std::copy(program_[i].begin(), program_[i].end(), m.begin() + 3);
  return m;
}

// Restarting the timer means a second start before the result postpones it rather than giving two
// results.
void VirtualController::startEncoderTest() {
  encoderTimer_->stop();
  encoderTimer_->setInterval(options_.encoderTestMs);
  encoderTimer_->start();
}

}  // namespace ktr
