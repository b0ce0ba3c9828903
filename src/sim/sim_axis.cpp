/*
 * Simulates one axis in time: commands pick a mode and its targets, and step(dt) moves the speed
 * and travel under the ramps until the mode ends in an idle drive state. Travel is kept in
 * revolutions, and user units are divided or multiplied by gear() wherever they cross. Commands
 * are dropped while the drive is disabled or faulted. state() reports the enable flag, then the
 * fault, then the mode.
 */
#include "sim/sim_axis.h"

#include <algorithm>
#include <cmath>

namespace ktr {

namespace {
// Precise homing leaves or passes the sensor at a tenth of the search speed.
constexpr double kHomeCreepFactor = 0.1;
}  // namespace

SimAxis::SimAxis() = default;

void SimAxis::configure(const SimAxisConfig& config) { config_ = config; }

// The gear's sign is dropped, and zero, NaN or infinite values fall back to 1, so every division
// by gear() is defined; a gear of -1000 acts as 1000.
double SimAxis::gear() const {
  const double g = std::abs(config_.gear);
  return (g > 0.0 && std::isfinite(g)) ? g : 1.0;
}

double SimAxis::maxVelocity() const { return config_.maxRevPerS * gear(); }

void SimAxis::setMotionParams(double velocity, double acceleration, double deceleration) {
  vel_ = std::abs(velocity);
  acc_ = acceleration;
  dec_ = deceleration;
}

// Turns user units per second into rev/s and clips to plus or minus maxRevPerS, keeping the sign.
// Example with gear 1000 and max 10: 25000 gives 25 rev/s, clipped to 10 with *limited set. A
// non-finite result becomes 0 without being flagged.
double SimAxis::limitRev(double userSpeed, bool* limited) const {
  double rev = userSpeed / gear();
  *limited = false;
  if (!std::isfinite(rev)) rev = 0.0;
  if (std::abs(rev) > config_.maxRevPerS) {
    rev = std::copysign(config_.maxRevPerS, rev);
    *limited = true;
  }
  return rev;
}

bool SimAxis::velocity(double v) {
  bool limited = false;
  const double rev = limitRev(v, &limited);
  // The limit flag is still returned when the command is dropped because the drive is off or
  // faulted.
  if (!enabled_ || fault_) return limited;
  targetV_ = rev;
  mode_ = Mode::Velocity;
  return limited;
}

bool SimAxis::velocityChange(double dv) {
  // While a speed command runs, the change adds to its target, otherwise to the actual speed. The
  // base goes back to user units so velocity() limits the sum.
  const double base = (mode_ == Mode::Velocity || mode_ == Mode::Jog) ? targetV_ : v_;
  return velocity(base * gear() + dv);
}

void SimAxis::moveAbsolute(double position) {
  if (!enabled_ || fault_ || !std::isfinite(position)) return;
  // The target is absolute travel: the user position shifted by the origin.
  targetRev_ = originRev_ + position / gear();
  mode_ = Mode::Position;
}

void SimAxis::moveRelative(double distance) {
  if (!enabled_ || fault_ || !std::isfinite(distance)) return;
  // A relative move while already positioning extends the current target.
  const double from = mode_ == Mode::Position ? targetRev_ : rev_;
  targetRev_ = from + distance / gear();
  mode_ = Mode::Position;
}

bool SimAxis::home(double speed) {
  bool limited = false;
  const double rev = limitRev(speed, &limited);
  // A speed that limits to 0, non-finite input included, starts no homing. The sign of rev picks
  // the direction and so the switch that is sought.
  if (!enabled_ || fault_ || rev == 0.0) return limited;
  homeV_ = rev;
  homePhase_ = HomePhase::Seek;
  mode_ = Mode::Homing;
  return limited;
}

bool SimAxis::jog(double v) {
  // Jog 0 ramps down only a running jog; any other mode is left alone.
  if (v == 0.0) {
    if (mode_ == Mode::Jog) mode_ = Mode::Stopping;
    return false;
  }
  bool limited = false;
  const double rev = limitRev(v, &limited);
  if (!enabled_ || fault_) return limited;
  targetV_ = rev;
  mode_ = Mode::Jog;
  return limited;
}

void SimAxis::stop() {
  if (mode_ != Mode::Idle) mode_ = Mode::Stopping;
}

void SimAxis::halt(SimDriveState state) { finish(state); }

// Any change of the fault flag, set or cleared, stops the axis at once with idle state On;
// repeating the current value does nothing.
void SimAxis::setFault(bool fault) {
  if (fault == fault_) return;
  fault_ = fault;
  finish(SimDriveState::On);
}

// Shifts the origin so the current travel reads as position; rev_ 3, gear 1000 and position 500
// give originRev_ 2.5.
void SimAxis::setPosition(double position) {
  if (std::isfinite(position)) originRev_ = rev_ - position / gear();
}

void SimAxis::startCorrection(double speed) {
  const double rev = std::abs(speed) / gear();
  // Nothing to correct when shaft and travel agree. A zero or non-finite speed corrects at the
  // maximum.
  if (!enabled_ || fault_ || shaftRev_ == rev_) return;
  correctionV_ = (rev > 0.0 && std::isfinite(rev)) ? std::min(rev, config_.maxRevPerS) : config_.maxRevPerS;
  v_ = 0.0;
  mode_ = Mode::Correction;
}

// Either change stops the axis at once, without a ramp, and resets the idle state to On.
void SimAxis::enable(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  v_ = 0.0;
  mode_ = Mode::Idle;
  idleState_ = SimDriveState::On;
}

// The current travel becomes position 0; a running positioning move turns into a ramped stop.
void SimAxis::resetPosition() {
  originRev_ = rev_;
  if (mode_ == Mode::Position) mode_ = Mode::Stopping;
}

double SimAxis::position() const { return (rev_ - originRev_) * gear(); }
double SimAxis::velocityUnits() const { return v_ * gear(); }

bool SimAxis::leftSensor() const {
  return shaftRev_ <= config_.leftSensorRev && shaftRev_ >= config_.leftSensorRev - config_.sensorWidthRev;
}
bool SimAxis::rightSensor() const {
  return shaftRev_ >= config_.rightSensorRev && shaftRev_ <= config_.rightSensorRev + config_.sensorWidthRev;
}

// A disconnected wire reads off. Otherwise the sensor or the extra signal is inverted if
// configured, and force turns it on.
bool SimAxis::leftSwitch() const {
  return wireL_.connected && (((leftSensor() || wireL_.extra) != wireL_.invert) || wireL_.force);
}
bool SimAxis::rightSwitch() const {
  return wireR_.connected && (((rightSensor() || wireR_.extra) != wireR_.invert) || wireR_.force);
}

// Input numbers outside 0..8 set no bit; input 0 sets bit 0.
std::uint32_t SimAxis::sensorInputs() const {
  std::uint32_t bits = 0;
  if (config_.inKL >= 0 && config_.inKL <= 8 && leftSensor()) bits |= 1u << config_.inKL;
  if (config_.inKR >= 0 && config_.inKR <= 8 && rightSensor()) bits |= 1u << config_.inKR;
  return bits;
}

SimDriveState SimAxis::state() const {
  if (!enabled_) return SimDriveState::Off;
  if (fault_) return SimDriveState::Overload;
  switch (mode_) {
    case Mode::Idle:
      return idleState_;
    case Mode::Velocity:
    case Mode::Jog:
    case Mode::Stopping:
      return SimDriveState::Velocity;
    case Mode::Position:
      return SimDriveState::Position;
    case Mode::Homing:
      return SimDriveState::Homing;
    case Mode::Correction:
      return SimDriveState::Correction;
  }
  return idleState_;
}

void SimAxis::approach(double target, double dt) {
  // Speeding up means a larger magnitude in the same direction or a start from standstill; a
  // reversal counts as braking and uses the deceleration.
  const bool speedingUp = std::abs(target) > std::abs(v_) && (v_ == 0.0 || (target > 0.0) == (v_ > 0.0));
  const double rate = (speedingUp ? acc_ : dec_) / gear();
  // A zero, negative or non-finite rate sets the target speed at once.
  if (rate <= 0.0 || !std::isfinite(rate)) {
    v_ = target;
    return;
  }
  const double dv = target - v_;
  // acc 1000 units/s², gear 1000 and dt 0.01 give rate 1 rev/s², so the speed moves at most 0.01
  // rev/s per step.
  v_ += std::clamp(dv, -rate * dt, rate * dt);
}

void SimAxis::finish(SimDriveState idleState) {
  v_ = 0.0;
  mode_ = Mode::Idle;
  idleState_ = idleState;
}

void SimAxis::step(double dt) {
  if (!enabled_ || fault_) return;
  if (mode_ == Mode::Idle) return;

  switch (mode_) {
    case Mode::Idle:
      break;
    case Mode::Correction: {
      const double d = rev_ - shaftRev_;
      const double stepRev = correctionV_ * dt;
      // While blocked the shaft stays put and the axis remains in Correction.
      if (blocked_) return;
      // The last step lands exactly on the travel instead of passing it.
      if (std::abs(d) <= stepRev) {
        shaftRev_ = rev_;
        finish(SimDriveState::PositionReached);
      } else {
        shaftRev_ += std::copysign(stepRev, d);
      }
      return;
    }
    case Mode::Velocity:
    case Mode::Jog:
      approach(targetV_, dt);
      break;
    case Mode::Stopping:
      approach(0.0, dt);
      if (v_ == 0.0) {
        finish(SimDriveState::On);
        return;
      }
      break;
    case Mode::Position: {
      const double r = targetRev_ - rev_;
      // The move's speed is capped by the configured velocity and by the hardware maximum.
      const double vmax = std::min(vel_ / gear(), config_.maxRevPerS);
      const double dec = dec_ / gear();
      // sqrt(2·dec·|r|) is the highest speed from which dec still stops on target; dec 2 rev/s²
      // and r 1 rev give 2 rev/s. A zero or non-finite dec leaves only vmax.
      double vDes = (dec > 0.0 && std::isfinite(dec)) ? std::min(vmax, std::sqrt(2.0 * dec * std::abs(r))) : vmax;
      vDes = std::copysign(vDes, r);
      // Along the braking curve the speed follows it exactly, which keeps the
      // stop on the target instead of oscillating around it.
      if (std::abs(vDes) < std::abs(v_) && (vDes >= 0.0) == (v_ >= 0.0))
        v_ = vDes;
      else
        approach(vDes, dt);
      // With no speed allowed (VMAX 0) the move stands still and stays a
      // positioning move: only the target itself counts as reached.
      const double next = rev_ + v_ * dt;
      // Arrival is when the next step would reach or pass the target; travel then snaps to it
      // exactly.
      if (r == 0.0 || (r > 0.0 && next >= targetRev_) || (r < 0.0 && next <= targetRev_)) {
        // A blocked shaft does not follow the snap, so the gap between shaft and travel remains
        // for a correction.
        if (!blocked_) shaftRev_ += targetRev_ - rev_;
        rev_ = targetRev_;
        finish(SimDriveState::PositionReached);
        return;
      }
      break;
    }
    case Mode::Homing: {
      const bool toLeft = homeV_ < 0.0;
      const bool sensor = toLeft ? leftSwitch() : rightSwitch();
      if (homePhase_ == HomePhase::Seek) {
        if (sensor) {
          // Mode 1 reverses at a tenth of the seek speed to leave the sensor, mode 2 goes on
          // through it at a tenth; both set the creep speed at once, without a ramp. Any other
          // mode takes the origin at first contact.
          if (config_.homeMode == 1) {
            homePhase_ = HomePhase::Leave;
            v_ = -homeV_ * kHomeCreepFactor;
          } else if (config_.homeMode == 2) {
            homePhase_ = HomePhase::Pass;
            v_ = homeV_ * kHomeCreepFactor;
          } else {
            originRev_ = rev_;
            finish(SimDriveState::PositionReached);
            return;
          }
        } else {
          approach(homeV_, dt);
        }
      } else if (!sensor) {
        originRev_ = rev_;
        finish(SimDriveState::PositionReached);
        return;
      }
      break;
    }
  }

  // The direction flag keeps the last nonzero direction through standstill.
  if (v_ != 0.0) dirNegative_ = v_ < 0.0;
  rev_ += v_ * dt;
  // While blocked the travel advances but the shaft does not, opening the gap a correction later
  // closes.
  if (!blocked_) shaftRev_ += v_ * dt;

  // Limit switches end every move into them except homing, which looks for them.
  if (mode_ != Mode::Homing) {
    // Checked after moving, so the step that enters an enabled sensor ends the move at once with
    // zero speed.
    if ((config_.limitMode & 1) && v_ < 0.0 && leftSwitch())
      finish(SimDriveState::LimitLeft);
    else if ((config_.limitMode & 2) && v_ > 0.0 && rightSwitch())
      finish(SimDriveState::LimitRight);
  }
}

}  // namespace ktr
