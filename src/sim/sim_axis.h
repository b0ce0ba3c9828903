#pragma once
// The simulated axis: a motor that follows the manual commands with
// trapezoidal ramps, two sensors on the travel and a drive state as the
// controller reports it. Distances are kept in motor revolutions (the physical
// travel, where the sensors sit); commands and reports use user units, which
// the configured gear turns into revolutions.

#include <cstdint>

namespace ktr {

enum class SimDriveState : std::uint8_t {
  Off = 0,
  On = 1,
  Velocity = 2,
  Position = 3,
  PositionReached = 4,
  PositionError = 5,
  Homing = 6,
  Overload = 7,
  Correction = 8,
  LimitLeft = 9,
  LimitRight = 10,
};

struct SimAxisConfig {
  double gear = 1000.0;        // user units per motor revolution; 0 is treated as 1
  double maxRevPerS = 10.0;    // what the step generator can reach
  int homeMode = 0;            // 0 stop at the sensor, 1 back off it, 2 pass it; 3, 4 as 0
  int limitMode = 0;           // bit 0 left sensor limits - moves, bit 1 right sensor + moves
  int inKL = 0;                // input (0 = IN1 .. 8 = IN9) wired to the left sensor, other = none
  int inKR = 1;                // input wired to the right sensor
  double leftSensorRev = -5.0; // the left sensor is active on [left - width, left]
  double rightSensorRev = 5.0; // the right sensor is active on [right, right + width]
  double sensorWidthRev = 0.5;
};

class SimAxis {
 public:
  SimAxis();

  void configure(const SimAxisConfig& config);
  const SimAxisConfig& config() const { return config_; }

  // Ramps for the following commands, user units. A non-positive acceleration
  // or deceleration changes speed at once.
  void setMotionParams(double velocity, double acceleration, double deceleration);
  double motionVelocity() const { return vel_; }
  double maxVelocity() const;  // user units per second

  // Commands. Those taking a speed return true when it was limited to the
  // maximum. A disabled drive accepts them but does not move.
  bool velocity(double v);
  bool velocityChange(double dv);
  void moveAbsolute(double position);
  void moveRelative(double distance);
  bool home(double speed);
  bool jog(double v);  // 0 ends a jog with the deceleration ramp
  bool jogging() const { return mode_ == Mode::Jog; }
  void stop();
  void enable(bool on);
  void resetPosition();

  // Advances the physics by dt seconds.
  void step(double dt);
  bool moving() const { return mode_ != Mode::Idle || v_ != 0.0; }

  double position() const;       // user units from the origin
  double velocityUnits() const;  // user units per second
  double revolutions() const { return rev_; }
  double revPerS() const { return v_; }
  bool enabled() const { return enabled_; }
  bool directionNegative() const { return dirNegative_; }
  SimDriveState state() const;
  // Inputs the two sensors raise (bit k = input k+1).
  std::uint32_t sensorInputs() const;
  bool leftSensor() const;
  bool rightSensor() const;

 private:
  enum class Mode { Idle, Velocity, Position, Stopping, Homing, Jog };
  enum class HomePhase { Seek, Leave, Pass };

  double gear() const;
  double limitRev(double userSpeed, bool* limited) const;
  void approach(double target, double dt);
  void finish(SimDriveState idleState);

  SimAxisConfig config_;
  double vel_ = 10.0, acc_ = 10.0, dec_ = 10.0;  // user units
  double rev_ = 0.0;                              // physical travel
  double originRev_ = 0.0;                        // where user position 0 is
  double v_ = 0.0;                                // rev/s
  double targetV_ = 0.0;                          // rev/s
  double targetRev_ = 0.0;
  double homeV_ = 0.0;
  HomePhase homePhase_ = HomePhase::Seek;
  bool enabled_ = true;
  bool dirNegative_ = false;
  Mode mode_ = Mode::Idle;
  SimDriveState idleState_ = SimDriveState::On;
};

}  // namespace ktr
