// The virtual controller honours its inputs: simulated and negated inputs,
// the limit switches and the homing sensor chosen in the drive block, and a
// blocked motor provoking the position error and the position correction.

#include <gtest/gtest.h>

#include "params/blocks.h"
#include "sim/zml_program.h"

namespace ktr::test {
namespace {

// Drive state codes as the status record reports them; the display test maps the same numbers to
// its state texts.
constexpr std::uint8_t kOn = 1, kVelocity = 2, kPosition = 3, kReached = 4, kPositionError = 5, kHoming = 6,
                       kOverload = 7, kCorrection = 8, kLimitL = 9, kLimitR = 10;

class DriveInputsTest : public ::testing::Test, public MachineHarness {
 protected:
  // The axis message carries a zero byte between the code and the block, unlike the input message
  // below, and both are sent whole.
  void writeAxis(const AxisParams& a) {
    std::vector<std::uint8_t> m(2 + AxisParams::kSize, 0);
    m[0] = 178;
    const auto b = a.ToBytes();
    std::copy(b.begin(), b.end(), m.begin() + 2);
    send(m);
  }
  void writeInputs(const InputParams& in) {
    std::vector<std::uint8_t> m(1 + InputParams::kSize, 0);
    m[0] = 179;
    const auto b = in.ToBytes();
    std::copy(b.begin(), b.end(), m.begin() + 1);
    send(m);
  }
  // Builds a motion request: the code, a 1 in the second byte, then the float target or speed.
  void motion(std::uint8_t code, float value) {
    std::vector<std::uint8_t> m(6, 0);
    m[0] = code;
    m[1] = 1;
    WriteF32(&m[2], value);
    send(m);
  }
  // Ramps of 100000 let each move reach its speed almost at once, so the run lengths below can
  // stay short. Vel 2000 is the speed the correction test times against.
  AxisParams fast() {
    AxisParams a = SettingsFileDefaults().axis;
    a.Acc = 100000;
    a.Dec = 100000;
    a.Vel = 2000;
    return a;
  }
  // A failing ASSERT here only leaves this helper, so the calling test carries on and fails at its
  // own checks.
  void runProgram(const std::string& text) {
    program = CompileZml(text);
    ASSERT_TRUE(program.ok);
    ASSERT_TRUE(upload(program));
    start();
  }
  // Reads a program variable through a watch request for its index. at throws when the compiled
  // program has no variable by that name.
  float var(const std::string& name) { return watch({{0xFD, std::uint16_t(program.variables.at(name))}}).at(0); }
  CompiledProgram program;
};

TEST_F(DriveInputsTest, ASimulatedLimitInputStopsMotionTowardsItOnly) {
  AxisParams a = fast();
  a.LimitMode = 3;  // KL on IN1, KR on IN2
  writeAxis(a);
  // Only IN1 is active, so with LimitMode 3 the left switch is hit and a negative velocity stops
  // at once.
  forceInputs(0x01);
  motion(155, -100);
  run(20);
  EXPECT_EQ(status().drive, kLimitL);
  EXPECT_EQ(status().velocity, 0.0f);
  motion(155, 100);  // away from the active switch: moves
  run(20);
  EXPECT_EQ(status().drive, kVelocity);
  EXPECT_GT(status().velocity, 0.0f);
  // IN2 is now active as well, and the positive motion already running stops with limit right.
  forceInputs(0x03);
  run(10);
  EXPECT_EQ(status().drive, kLimitR);
  EXPECT_EQ(status().velocity, 0.0f);
}

TEST_F(DriveInputsTest, WithoutLimitModeTheSwitchesDoNotStopMotion) {
  writeAxis(fast());
  forceInputs(0x03);
  motion(155, -100);
  run(50);
  EXPECT_EQ(status().drive, kVelocity);
}

TEST_F(DriveInputsTest, ANegatedInputReadsHighWithoutSignalAndActsAsAnActiveSwitch) {
  AxisParams a = fast();
  a.LimitMode = 2;
  writeAxis(a);
  InputParams in = SettingsFileDefaults().inputs;
  in.In[1].Level = 1;  // IN2 (the KR input) negated: a normally closed switch
  writeInputs(in);
  // Negated and with no signal, IN2 already reads high before any motion.
  EXPECT_EQ(status().inputs & 0x02, 0x02u);
  motion(155, 100);
  run(20);
  EXPECT_EQ(status().drive, kLimitR);
  vc.setInputLevels(0x02);  // the switch's contact closed: the input reads low
  EXPECT_EQ(status().inputs & 0x02, 0u);
  motion(155, 100);
  run(20);
  EXPECT_EQ(status().drive, kVelocity);
}

TEST_F(DriveInputsTest, TheProgramMeetsTheLeftSensorAndReadsLimitLeft) {
  AxisParams a = fast();
  a.LimitMode = 1;
  writeAxis(a);
  runProgram(
      "VABS -5000\n"
      "WAIT MOT = 0\n"
      "SET S = STATUS\n"
      "SET P = POS\n"
      "SET I = IN1\n"
      "WAIT IN9 = 1\n");
  // The last program line waits on an input nothing sets, which keeps the program alive so its
  // variables can still be read.
  run(3000);
  EXPECT_EQ(var("S"), float(kLimitL));
  EXPECT_NEAR(var("P"), -5000.0f, 10.0f);
  EXPECT_EQ(var("I"), 1.0f);
  EXPECT_EQ(status().drive, kLimitL);
}

TEST_F(DriveInputsTest, HomingEndsWhenItsSensorInputIsSimulated) {
  writeAxis(fast());
  motion(157, 100);  // towards KR (IN2), far away
  run(300);
  EXPECT_EQ(status().drive, kHoming);
  const float before = status().position;
  EXPECT_GT(before, 20.0f);
  // Forcing IN2 ends homing within ten run steps, and the drive reports position reached.
  forceInputs(0x02);
  run(10);
  EXPECT_EQ(status().drive, kReached);
  EXPECT_NEAR(status().position, 0.0f, 0.5f);  // the origin is where the sensor answered
}

TEST_F(DriveInputsTest, ABlockedMotorGivesAPositionErrorWithEncoderControl) {
  AxisParams a = fast();
  a.PosCtrlMode = 1;
  a.ErrCtrlMode = 1;
  a.MotorLockTimeToError = 50;
  writeAxis(a);
  vc.setMotorBlocked(true);
  motion(154, 1000);
  // With MotorLockTimeToError 50, the drive is still in position mode after 30 steps and in
  // position error after 70.
  run(30);
  EXPECT_EQ(status().drive, kPosition);
  run(40);
  EXPECT_EQ(status().drive, kPositionError);
  EXPECT_EQ(status().velocity, 0.0f);
  EXPECT_EQ(vc.encoderCount(), 0);  // the shaft never turned
}

TEST_F(DriveInputsTest, WithoutEncoderControlABlockedMotorGoesUnnoticed) {
  writeAxis(fast());
  vc.setMotorBlocked(true);
  motion(154, 500);
  run(1000);
  EXPECT_EQ(status().drive, kReached);
  EXPECT_NEAR(status().position, 500.0f, 0.5f);
  EXPECT_EQ(vc.encoderCount(), 0);
}

TEST_F(DriveInputsTest, StallModeTwoStopsTheProgramAndModeThreeAlsoSwitchesOutOneOn) {
  AxisParams a = fast();
  a.PosCtrlMode = 1;
  a.ErrCtrlMode = 3;
  a.MotorLockTimeToError = 20;
  writeAxis(a);
  vc.setMotorBlocked(true);
  runProgram("PABS 1000\nWAITPOS\nSET DONE = 1\nWAIT IN9 = 1\n");
  // ErrCtrlMode 3 stops the program (state 0) and switches OUT1 on, so WAITPOS never finishes and
  // DONE stays 0.
  run(100);
  EXPECT_EQ(status().drive, kPositionError);
  EXPECT_EQ(status().state, 0);
  EXPECT_EQ(status().outputs & 1, 1);
  EXPECT_EQ(var("DONE"), 0.0f);
}

// Encoder control with no stall reaction: the steps finish while the blocked shaft stays at 0,
// which leaves the drive in correction. Once freed, the shaft catches up at half of Vel.
TEST_F(DriveInputsTest, ShaftThatFellBehindIsCorrectedOnceFree) {
  AxisParams a = fast();
  a.PosCtrlMode = 1;
  a.ErrCtrlMode = 0;  // no stall reaction: the move ends on its steps
  a.CorrectionVMAXpercent = 50;
  writeAxis(a);
  vc.setMotorBlocked(true);
  motion(154, 400);
  run(1000);
  EXPECT_EQ(status().drive, kCorrection);  // steps done, shaft still behind and blocked
  vc.setMotorBlocked(false);
  run(100);
  EXPECT_EQ(status().drive, kCorrection);
  run(1000);  // 400 units at 50 % of 2000 units/s
  EXPECT_EQ(status().drive, kReached);
  EXPECT_EQ(vc.encoderCount(), 640);  // 0.4 revolutions of 1600 counts
}

TEST_F(DriveInputsTest, AnOverloadStopsTheDriveAndRefusesMotionUntilCleared) {
  writeAxis(fast());
  runProgram("VABS 500\nWAIT STATUS = M_FAULT\nSET SEEN = 1\nWAIT IN9 = 1\n");
  run(100);
  EXPECT_EQ(status().drive, kVelocity);
  vc.setDriveOverload(true);
  run(10);
  EXPECT_EQ(status().drive, kOverload);
  EXPECT_EQ(status().velocity, 0.0f);
  EXPECT_EQ(var("SEEN"), 1.0f);
  motion(155, 100);
  run(50);
  EXPECT_EQ(status().drive, kOverload);
  EXPECT_EQ(status().velocity, 0.0f);
  vc.setDriveOverload(false);
  // Clearing the overload returns the drive to On at once, before any run.
  EXPECT_EQ(status().drive, kOn);
  motion(155, 100);
  run(50);
  EXPECT_EQ(status().drive, kVelocity);
}

TEST_F(DriveInputsTest, StatesOnAndOffAreReachedThroughTheProgram) {
  writeAxis(fast());
  runProgram("SET MOT = 0\nSET A = STATUS\nSET MOT = 1\nSET B = STATUS\nWAIT IN9 = 1\n");
  run(10);
  EXPECT_EQ(var("A"), 0.0f);
  EXPECT_EQ(var("B"), float(kOn));
}

TEST_F(DriveInputsTest, SoftwareLimitsStopTheProgramsMotionAtTheirPosition) {
  writeAxis(fast());
  // LIMR 200 stops VABS 500 with limit right, and then LIML -100 stops VABS -500 with limit left,
  // where the axis stays.
  runProgram(
      "SET LIML = -100\nSET LIMR = 200\nVABS 500\nWAIT MOT = 0\nSET S = STATUS\nVABS -500\nWAIT MOT = 0\nSET T = "
      "STATUS\nWAIT IN9 = 1\n");
  run(2000);
  EXPECT_EQ(var("S"), float(kLimitR));
  EXPECT_EQ(var("T"), float(kLimitL));
  EXPECT_NEAR(status().position, -100.0f, 2.0f);
}

}  // namespace
}  // namespace ktr::test
