// The simulated axis seen through the controller's replies, on virtual time.
#include <gtest/gtest.h>

#include <cmath>

#include "params/blocks.h"
#include "protocol/replies.h"
#include "protocol/requests_config.h"
#include "protocol/requests_motion.h"
#include "protocol/requests_poll.h"
#include "sim/sim_fixture.h"

namespace ktr {
namespace {

// Helpers that speak to the virtual controller in requests and decode its replies; ask, clock and
// vc come from the fixture.
class AxisTest : public SimFixture {
 protected:
  // A reply that does not decode fails the test and yields a default record, so the caller's
  // checks still run, against zeros.
  StatusRecord poll(std::int16_t jog = 0) {
    const auto m = ask(BuildStatusPoll(jog));
    auto s = ReadStatusReply(m.data(), m.size());
    EXPECT_TRUE(s);
    return s.value_or(StatusRecord{});
  }
  // Motion commands answer with two bytes, the second a mask of cut values; a reply of any other
  // length fails and returns 0xFF, which matches none of the expected masks.
  std::uint8_t limitedMask(const Request& r) {
    const auto m = ask(r);
    EXPECT_EQ(m.size(), 2u);
    return m.size() == 2 ? m[1] : 0xFF;
  }
  void writeAxis(const AxisParams& a) { ask(BuildWriteAxisParams(a.ToBytes())); }
  // Runs the clock in 50 ms polls until pred holds or maxMs passes; returns the
  // time taken, or -1.
  template <class Pred>
  int runUntil(Pred pred, int maxMs, float* peakSpeed = nullptr) {
    // The predicate is checked before each 50 ms advance, so the returned time is a multiple of
    // 50: the virtual time of the first poll that saw it hold.
    for (int t = 0; t <= maxMs; t += 50) {
      const StatusRecord s = poll();
      // The absolute value lets an overshoot in either direction show in the peak.
      if (peakSpeed) *peakSpeed = std::max(*peakSpeed, std::abs(s.velocity()));
      if (pred(s)) return t;
      clock.advance(50);
    }
    return -1;
  }
};

TEST_F(AxisTest, AbsoluteMoveFollowsATrapezoidAndStopsOnTheTarget) {
  EXPECT_EQ(limitedMask(BuildMotionParams(100, 50, 50)), 0);
  // An accepted move is answered by the single byte 154.
  EXPECT_EQ(ask(BuildAbsolutePosition(500)), (VirtualController::Message{154}));
  clock.advance(1000);
  StatusRecord s = poll();
  EXPECT_EQ(s.driveState(), 3);
  // One second at acceleration 50 gives speed 50.
  EXPECT_NEAR(s.velocity(), 50.0f, 1.0f);  // half-way up the ramp
  EXPECT_TRUE(s.outputClk());
  EXPECT_FALSE(s.outputDir());
  float peak = 0;
  // 2 s up, 3 s at 100, 2 s down.
  const int t = runUntil([](const StatusRecord& r) { return r.driveState() == 4; }, 20000, &peak);
  EXPECT_GE(t, 5900);
  EXPECT_LE(t, 6200);
  EXPECT_LE(peak, 100.0f + 1e-3f);
  s = poll();
  EXPECT_FLOAT_EQ(s.position(), 500.0f);
  EXPECT_EQ(s.velocity(), 0.0f);
  EXPECT_FALSE(s.outputClk());
  // Gear 1000 units per revolution, 1600 counts per revolution.
  EXPECT_EQ(s.encoderCount(), 800);
  // 800 counts / 1600 per revolution x 1000 units = 500 units.
  EXPECT_FLOAT_EQ(s.encoderPosition(), 500.0f);
}

TEST_F(AxisTest, RelativeMovesAddUpAndGoBackwards) {
  ask(BuildMotionParams(1000, 0, 0));  // no ramps: speed changes at once
  ask(BuildRelativePosition(-300));
  // At 1000 units/s the 300 units take 300 ms, so 400 ms leaves room for the stop.
  clock.advance(400);
  StatusRecord s = poll();
  EXPECT_EQ(s.driveState(), 4);
  EXPECT_FLOAT_EQ(s.position(), -300.0f);
  // The direction output is set for negative travel, where the forward move in the trapezoid test
  // left it clear.
  EXPECT_TRUE(s.outputDir());
  ask(BuildRelativePosition(-200));
  clock.advance(300);
  // A relative move counts from where the axis stands: -300 - 200 = -500.
  EXPECT_FLOAT_EQ(poll().position(), -500.0f);
}

TEST_F(AxisTest, PositionAndEncoderResetsSetNewZeros) {
  ask(BuildMotionParams(1000, 0, 0));
  ask(BuildAbsolutePosition(250));
  clock.advance(500);
  ASSERT_FLOAT_EQ(poll().position(), 250.0f);
  EXPECT_EQ(ask(BuildPositionReset()), (VirtualController::Message{151}));
  EXPECT_FLOAT_EQ(poll().position(), 0.0f);
  // The position reset leaves the encoder alone: 250 units is 0.25 revolution, 400 counts.
  EXPECT_EQ(poll().encoderCount(), 400);
  AxisParams a = SettingsFileDefaults().axis;
  a.EncOffset = 1000;
  writeAxis(a);
  ask(BuildEncoderReset());
  // The encoder reset loads EncOffset rather than zero.
  EXPECT_EQ(poll().encoderCount(), 1000);
}

TEST_F(AxisTest, VelocityModeRampsUpAndStopRampsDown) {
  ask(BuildMotionParams(10, 100, 200));
  EXPECT_EQ(limitedMask(BuildAbsoluteVelocity(200)), 0);
  // One second at acceleration 100 reaches 100 of the 200 asked for.
  clock.advance(1000);
  StatusRecord s = poll();
  EXPECT_EQ(s.driveState(), 2);
  EXPECT_NEAR(s.velocity(), 100.0f, 0.5f);
  clock.advance(2000);
  EXPECT_NEAR(poll().velocity(), 200.0f, 1e-3f);
  // The relative command lowers the 200 target by 50; the drop ends well inside the following
  // second.
  EXPECT_EQ(limitedMask(BuildRelativeVelocity(-50)), 0);
  clock.advance(1000);
  EXPECT_NEAR(poll().velocity(), 150.0f, 1e-3f);
  ask(BuildStopMotion());
  // Stopping slows 150 at 200 per second: 50 left after 0.5 s, none after 0.75 s.
  clock.advance(500);
  s = poll();
  EXPECT_NEAR(s.velocity(), 50.0f, 0.5f);
  clock.advance(500);
  s = poll();
  EXPECT_EQ(s.velocity(), 0.0f);
  // Standing still after a stop reports state 1, the state a freshly enabled drive reports below.
  EXPECT_EQ(s.driveState(), 1);
}

TEST_F(AxisTest, SpeedsAboveTheStepGeneratorLimitAreCutAndReported) {
  // 200 kHz over 200 steps x 64 microsteps = 15.625 rev/s, x gear 1000.
  const float max = 15625.0f;
  // One unit over the step generator's limit sets the mask; one under does not.
  EXPECT_EQ(limitedMask(BuildMotionParams(max + 1, 1e6f, 1e6f)), 1);
  EXPECT_EQ(limitedMask(BuildMotionParams(max - 1, 1e6f, 1e6f)), 0);
  EXPECT_EQ(limitedMask(BuildAbsoluteVelocity(-2 * max)), 1);
  clock.advance(100);
  // The cut speed is reached within 100 ms because the ramps are 1e6.
  EXPECT_NEAR(poll().velocity(), -max, 1.0f);
  // From -max, 10 more in the same direction would pass the limit, so it is cut and flagged.
  EXPECT_EQ(limitedMask(BuildRelativeVelocity(-10)), 1);
  EXPECT_EQ(limitedMask(BuildAbsoluteVelocity(100)), 0);
  EXPECT_EQ(limitedMask(BuildHoming(max * 3)), 1);
  EXPECT_EQ(limitedMask(BuildHoming(-50)), 0);
  // Another axis only: acknowledged, nothing limited, nothing moves.
  EXPECT_EQ(limitedMask(BuildAbsoluteVelocity(2 * max, 0x02)), 0);
}

TEST_F(AxisTest, HomingRunsToTheSensorAndMakesItTheOrigin) {
  ask(BuildMotionParams(10, 0, 0));
  // The left sensor sits 5 revolutions (5000 units) below the power-on point.
  EXPECT_EQ(limitedMask(BuildHoming(-2000)), 0);
  clock.advance(1000);
  StatusRecord s = poll();
  EXPECT_EQ(s.driveState(), 6);
  // Without ramps the axis runs at 2000 units/s, so after one second it has gone 2000 of the 5000
  // units to the sensor.
  EXPECT_NEAR(s.position(), -2000.0f, 5.0f);
  EXPECT_EQ(s.inputs1to8() & 0x01, 0);
  const int t = runUntil([](const StatusRecord& r) { return r.driveState() == 4; }, 5000);
  // The remaining 3000 units at 2000 units/s take about 1500 ms.
  EXPECT_GE(t, 1400);
  EXPECT_LE(t, 1600);
  s = poll();
  EXPECT_EQ(s.position(), 0.0f);
  EXPECT_EQ(s.inputs1to8() & 0x01, 0x01);  // IN1 is the left sensor, still on
  EXPECT_NEAR(vc.axis().revolutions(), -5.0, 0.01);
}

TEST_F(AxisTest, PreciseHomingLeavesTheSensorAgain) {
  AxisParams a = SettingsFileDefaults().axis;
  // HomeMode 1 makes the drive back off the sensor after finding it.
  a.HomeMode = 1;
  writeAxis(a);
  ask(BuildMotionParams(10, 0, 0));
  ask(BuildHoming(3000));  // towards the right sensor on IN2
  const int t = runUntil([](const StatusRecord& r) { return r.driveState() == 4; }, 10000);
  ASSERT_GT(t, 0);
  const StatusRecord s = poll();
  EXPECT_EQ(s.inputs1to8() & 0x02, 0);
  EXPECT_EQ(s.position(), 0.0f);
  EXPECT_LT(vc.axis().revolutions(), 5.0);
  // Together with the line above: the axis ends just short of the sensor's 5 revolutions, having
  // left it again.
  EXPECT_NEAR(vc.axis().revolutions(), 5.0, 0.01);
}

TEST_F(AxisTest, LimitSwitchStopsAMoveIntoIt) {
  AxisParams a = SettingsFileDefaults().axis;
  // LimitMode 1 turns the homing sensors into limit switches; the move at -5000 units/s reaches
  // the left one after about one second.
  a.LimitMode = 1;
  writeAxis(a);
  ask(BuildMotionParams(10, 0, 0));
  ask(BuildAbsoluteVelocity(-5000));
  clock.advance(1500);
  const StatusRecord s = poll();
  EXPECT_EQ(s.driveState(), 9);
  EXPECT_EQ(s.velocity(), 0.0f);
  EXPECT_NEAR(s.position(), -5000.0f, 10.0f);
}

TEST_F(AxisTest, DisabledDriveIgnoresMotionAndReportsOff) {
  // With the drive off, state 0 is reported and motion commands do not move the axis.
  ask(BuildEnableOff());
  StatusRecord s = poll();
  EXPECT_EQ(s.driveState(), 0);
  EXPECT_FALSE(s.outputEn());
  ask(BuildAbsoluteVelocity(100));
  clock.advance(500);
  EXPECT_EQ(poll().position(), 0.0f);
  ask(BuildEnableOn());
  s = poll();
  EXPECT_EQ(s.driveState(), 1);
  EXPECT_TRUE(s.outputEn());
  ask(BuildAbsoluteVelocity(100));
  clock.advance(500);
  EXPECT_GT(poll().position(), 0.0f);
  ask(BuildEnableOff());  // drops the drive at once
  // Switching the drive off drops the speed at once, without a ramp.
  EXPECT_EQ(poll().velocity(), 0.0f);
}

TEST_F(AxisTest, JogRunsWhilePollsCarryItAndStopsWhenTheyStop) {
  // No ramps, so each jog poll sets its speed at once; here a jog of -50 gives -100 and 30 gives
  // 60, 2 units/s per jog unit.
  ask(BuildMotionParams(200, 0, 0));
  StatusRecord s;
  for (int i = 0; i < 10; ++i) {
    s = poll(-50);
    clock.advance(50);
  }
  s = poll(-50);
  EXPECT_EQ(s.driveState(), 2);
  EXPECT_NEAR(s.velocity(), -100.0f, 1e-3f);
  // A jog of zero ends the jog; one 50 ms step later the axis stands.
  s = poll(0);
  clock.advance(50);
  EXPECT_EQ(poll().velocity(), 0.0f);

  poll(30);
  clock.advance(400);
  // The controller is updated directly, because a poll() would carry jog 0 and end the jog itself.
  vc.update();
  EXPECT_NEAR(vc.axis().velocityUnits(), 60.0, 1e-6);
  clock.advance(200);  // no poll for 600 ms: the drive ends the jog itself
  EXPECT_EQ(poll().velocity(), 0.0f);
}

TEST_F(AxisTest, CurrentReductionShowsWhileStandingWhenConfigured) {
  // With the defaults, standing still shows no current reduction.
  EXPECT_FALSE(poll().currentReductionActive());
  AxisParams a = SettingsFileDefaults().axis;
  a.DriverCurrentRed = 30;
  writeAxis(a);
  EXPECT_TRUE(poll().currentReductionActive());
  ask(BuildAbsoluteVelocity(10));
  clock.advance(100);
  // Moving clears the reduction.
  EXPECT_FALSE(poll().currentReductionActive());
}

}  // namespace
}  // namespace ktr
