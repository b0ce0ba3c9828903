/*
 * Drives the axis calculator through its public surface. Buttons are toggled to choose gearbox,
 * motion type, transmission, encoder and limits. Ok then turns those answers, the typed field text
 * and a step division into a result whose status says whether the drive fields were filled.
 * Parameterised tables check the scaling text and unit index for each path, and check that bad
 * input keeps the dialog open with an error in the current language. Other tests cover the button
 * pairs, the staged reveal of dialog groups through View, and the home-mode descriptions. Expected
 * error and label texts are Polish, so the global language must be Polish when those tests run.
 */
#include "tools/axis_calculator.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "param_names.h"
#include "util/language.h"

namespace ktr {
namespace {

using B = AxisCalcButton;
using U = AxisCalcUnitRadio;
using Status = AxisCalculatorResult::Status;

// Builds a calculator with the given buttons toggled in order. Toggling a down button releases it
// and paired buttons exclude each other, so both order and repetition change the outcome.
AxisCalculator Pressed(std::initializer_list<B> buttons) {
  AxisCalculator calc;
  for (B b : buttons) calc.Toggle(b);
  return calc;
}

// One row of the scaling table: the buttons pressed, the unit radio chosen, the step division
// passed to Ok (nullopt counts as one), the motor resolution index, the three text fields, and the
// expected scaling text and unit index.
struct FormulaCase {
  const char* name;
  std::vector<B> buttons;
  U unit;
  std::optional<int> stepDivision;
  int motorResolIndex;
  const char* gearMul;
  const char* gearDiv;
  const char* linearData;
  const char* expectedText;
  int expectedUnit;
};

// Lets gtest print a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const FormulaCase& c, std::ostream* os) { *os << c.name; }

class AxisCalculatorFormula : public ::testing::TestWithParam<FormulaCase> {};

// Every row must reach Filled, and the error text is printed if it does not. The motor resolution
// index must come back unchanged in the result.
TEST_P(AxisCalculatorFormula, FillsScalingAndUnit) {
  const auto& c = GetParam();
  AxisCalculator calc;
  for (B b : c.buttons) calc.Toggle(b);
  AxisCalculatorFields fields;
  fields.unit = c.unit;
  fields.motorResolIndex = c.motorResolIndex;
  fields.gearMul = c.gearMul;
  fields.gearDiv = c.gearDiv;
  fields.linearData = c.linearData;
  const auto r = calc.Ok(fields, c.stepDivision);
  ASSERT_EQ(r.status, Status::Filled) << r.error;
  EXPECT_EQ(r.revCoefText, c.expectedText);
  EXPECT_EQ(r.unitIndex, c.expectedUnit);
  EXPECT_EQ(r.motorResolIndex, c.motorResolIndex);
}

// The expected values trace the formula. Pulses are 6400 at division 32 and 25600 at division 128,
// so index 2 yields 200 steps per turn. Index -1 counts as one step, leaving only the division of
// 16. Degrees give 360 per turn, scaled by the gear ratio: 1:3 gives 120 and 3:1 gives 3
// revolutions. A belt multiplies by pi times the diameter, so 5 gives 15.70796 mm. A screw uses
// the pitch: 5 halved by 1:2 is 0.25 cm, and 5 without gear is 0.005 m.
INSTANTIATE_TEST_SUITE_P(
    Cases, AxisCalculatorFormula,
    ::testing::Values(
        FormulaCase{"RotaryDegrees", {B::GearOff, B::Rotary}, U::Third, 32, 2, "1", "1", "5", "360.00000", 2},
        FormulaCase{"RotaryPulses", {B::GearOff, B::Rotary}, U::First, 32, 2, "1", "1", "5", "6400.00000", 0},
        FormulaCase{"RotaryRevolutionsGear3to1", {B::GearOn, B::Rotary}, U::Second, 32, 2, "3", "1", "5", "3.00000", 1},
        FormulaCase{"RotaryDegreesGear1to3", {B::GearOn, B::Rotary}, U::Third, 32, 2, "1", "3", "5", "120.00000", 2},
        FormulaCase{
            "BeltMillimetres", {B::GearOff, B::Linear, B::Belt}, U::Second, 32, 2, "1", "1", "5", "15.70796", 3},
        FormulaCase{
            "ScrewCentimetresGear1to2", {B::GearOn, B::Linear, B::Screw}, U::Third, 32, 2, "1", "2", "5", "0.25000", 4},
        FormulaCase{"ScrewMetres", {B::GearOff, B::Linear, B::Screw}, U::Fourth, 32, 2, "1", "1", "5", "0.00500", 5},
        FormulaCase{
            "ScrewPitchWithComma", {B::GearOff, B::Linear, B::Screw}, U::Second, 32, 2, "1", "1", "2,5", "2.50000", 3},
        FormulaCase{
            "ScrewPitchWithPoint", {B::GearOff, B::Linear, B::Screw}, U::Second, 32, 2, "1", "1", "2.5", "2.50000", 3},
        FormulaCase{"LinearPulses", {B::GearOn, B::Linear, B::Screw}, U::First, 8, 0, "2", "1", "4", "25600.00000", 0},
        FormulaCase{"StepDivision128", {B::GearOff, B::Rotary}, U::First, 128, 2, "1", "1", "5", "25600.00000", 0},
        FormulaCase{"NoStepDivisionCountsAsOne",
                    {B::GearOff, B::Rotary},
                    U::First,
                    std::nullopt,
                    3,
                    "1",
                    "1",
                    "5",
                    "100.00000",
                    0},
        FormulaCase{"NoMotorStepsCountAsOne", {B::GearOff, B::Rotary}, U::First, 16, -1, "1", "1", "5", "16.00000", 0},
        FormulaCase{
            "RatioIgnoredWithoutGearbox", {B::GearOff, B::Rotary}, U::Second, 32, 2, "x", "0", "5", "1.00000", 1},
        FormulaCase{
            "TransmissionIgnoredWhenRotary", {B::GearOff, B::Rotary}, U::Third, 32, 2, "1", "1", "abc", "360.00000", 2},
        FormulaCase{
            "NineDigitsTurnScientific", {B::GearOn, B::Rotary}, U::First, 128, 0, "20000", "1", "5", "1.024E9", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// With the encoder on, the typed 500 lines is multiplied by four for quadrature, giving 2000. The
// position control mode becomes 1, the limit inputs and home mode are copied from the fields, and
// Closes says the dialog may close.
TEST(AxisCalculatorOk, EncoderFillsQuadratureResolutionAndEncoderMode) {
  auto calc = Pressed({B::GearOff, B::Rotary, B::EncoderOn});
  AxisCalculatorFields fields;
  fields.encoderResolution = "500";
  fields.inputL = 3;
  fields.inputR = 9;
  fields.homeMode = 4;
  const auto r = calc.Ok(fields, 32);
  ASSERT_EQ(r.status, Status::Filled);
  EXPECT_EQ(r.encoderResolutionText, "2000");
  EXPECT_EQ(r.posCtrlMode, 1);
  EXPECT_EQ(r.inputL, 3);
  EXPECT_EQ(r.inputR, 9);
  EXPECT_EQ(r.homeMode, 4);
  EXPECT_TRUE(r.Closes());
}

// Without the encoder the resolution text is never parsed, so even unreadable text still gives
// Filled, with no resolution and mode 0.
TEST(AxisCalculatorOk, WithoutEncoderTheModeIsOffAndTheResolutionUntouched) {
  auto calc = Pressed({B::GearOff, B::Rotary, B::EncoderOff});
  AxisCalculatorFields fields;
  fields.encoderResolution = "not read";
  const auto r = calc.Ok(fields, 32);
  ASSERT_EQ(r.status, Status::Filled);
  EXPECT_FALSE(r.encoderResolutionText.has_value());
  EXPECT_EQ(r.posCtrlMode, 0);
}

// One row of the failure table: the button path, the text fields that may fail to parse, and the
// expected status and exact Polish error.
struct FailureCase {
  const char* name;
  std::vector<B> buttons;
  const char* gearMul;
  const char* gearDiv;
  const char* linearData;
  const char* encoderResolution;
  Status status;
  const char* error;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class AxisCalculatorFailure : public ::testing::TestWithParam<FailureCase> {};

// Polish is set so the expected strings match. A PartlyFilled result still carries the drive
// scaling (360 degrees at unit index 2, from the fixed Third radio) and the home mode; only the
// encoder resolution is missing. NotFilled fills no drive fields, and neither status closes the
// dialog.
TEST_P(AxisCalculatorFailure, StopsWithAnErrorAndKeepsTheDialogOpen) {
  SetCurrentLanguage(Language::Polish);
  const auto& c = GetParam();
  AxisCalculator calc;
  for (B b : c.buttons) calc.Toggle(b);
  AxisCalculatorFields fields;
  fields.gearMul = c.gearMul;
  fields.gearDiv = c.gearDiv;
  fields.linearData = c.linearData;
  fields.encoderResolution = c.encoderResolution;
  fields.unit = U::Third;
  fields.homeMode = 2;
  const auto r = calc.Ok(fields, 32);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.error, c.error);
  EXPECT_FALSE(r.Closes());
  if (c.status == Status::PartlyFilled) {
    EXPECT_TRUE(r.FillsDriveFields());
    EXPECT_EQ(r.revCoefText, "360.00000");
    EXPECT_EQ(r.unitIndex, 2);
    EXPECT_EQ(r.homeMode, 2);
    EXPECT_FALSE(r.encoderResolutionText.has_value());
  } else {
    EXPECT_FALSE(r.FillsDriveFields());
  }
}

// Ratio text is checked only when the gearbox is on, and it must be whole, so 1.5 fails. A zero
// divisor, diameter or pitch is reported as division by zero, even when written as 0,0, and text
// with a unit such as 5 mm is rejected. The empty encoder resolution is the only PartlyFilled row,
// because the scaling was already computed before the encoder field is read.
INSTANTIATE_TEST_SUITE_P(Cases, AxisCalculatorFailure,
                         ::testing::Values(FailureCase{"RatioNotANumber",
                                                       {B::GearOn, B::Rotary},
                                                       "abc",
                                                       "1",
                                                       "5",
                                                       "1",
                                                       Status::NotFilled,
                                                       "'abc' nie jest poprawną liczbą całkowitą"},
                                           FailureCase{"RatioNotWhole",
                                                       {B::GearOn, B::Rotary},
                                                       "1",
                                                       "1.5",
                                                       "5",
                                                       "1",
                                                       Status::NotFilled,
                                                       "'1.5' nie jest poprawną liczbą całkowitą"},
                                           FailureCase{
                                               "RatioDivisorZero",
                                               {B::GearOn, B::Rotary},
                                               "1",
                                               "0",
                                               "5",
                                               "1",
                                               Status::NotFilled,
                                               "Dzielenie przez zero: drugi człon przełożenia nie może wynosić 0"},
                                           FailureCase{"DiameterZero",
                                                       {B::GearOff, B::Linear, B::Belt},
                                                       "1",
                                                       "1",
                                                       "0,0",
                                                       "1",
                                                       Status::NotFilled,
                                                       "Dzielenie przez zero: średnica koła nie może wynosić 0"},
                                           FailureCase{"PitchZero",
                                                       {B::GearOff, B::Linear, B::Screw},
                                                       "1",
                                                       "1",
                                                       "0",
                                                       "1",
                                                       Status::NotFilled,
                                                       "Dzielenie przez zero: skok śruby nie może wynosić 0"},
                                           FailureCase{"DiameterNotANumber",
                                                       {B::GearOff, B::Linear, B::Belt},
                                                       "1",
                                                       "1",
                                                       "5 mm",
                                                       "1",
                                                       Status::NotFilled,
                                                       "'5 mm' nie jest poprawną liczbą"},
                                           FailureCase{"EncoderResolutionNotANumber",
                                                       {B::GearOff, B::Rotary, B::EncoderOn},
                                                       "1",
                                                       "1",
                                                       "5",
                                                       "",
                                                       Status::PartlyFilled,
                                                       "'' nie jest poprawną liczbą całkowitą"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The optional third argument of Ok sets the decimal separator of the scaling text. Default fields
// give the same 15.70796 as the belt row, here written with a comma.
TEST(AxisCalculatorOk, ScalingUsesTheSystemSeparator) {
  auto calc = Pressed({B::GearOff, B::Linear, B::Belt});
  EXPECT_EQ(calc.Ok(AxisCalculatorFields{}, 32, ',').revCoefText, "15,70796");
}

// The language is global state. It is set back to Polish at the end because the other tests
// compare Polish texts.
TEST(AxisCalculatorOk, ErrorTextFollowsTheLanguage) {
  SetCurrentLanguage(Language::English);
  auto calc = Pressed({B::GearOn, B::Rotary});
  AxisCalculatorFields fields;
  fields.gearDiv = "0";
  EXPECT_EQ(calc.Ok(fields, 32).error, "Division by zero: the second number of the gear ratio cannot be 0");
  SetCurrentLanguage(Language::Polish);
}

// Gear, motion type, transmission and encoder each form a pair where pressing one releases the
// other, and toggling a down button releases it. The two limit buttons are independent and can
// both be down.
TEST(AxisCalculatorButtons, PairsAreExclusiveAndLimitsIndependent) {
  AxisCalculator calc;
  calc.Toggle(B::GearOff);
  calc.Toggle(B::GearOn);
  EXPECT_TRUE(calc.IsDown(B::GearOn));
  EXPECT_FALSE(calc.IsDown(B::GearOff));
  calc.Toggle(B::GearOn);  // a down button can be released
  EXPECT_FALSE(calc.IsDown(B::GearOn));
  EXPECT_FALSE(calc.IsDown(B::GearOff));

  calc.Toggle(B::Linear);
  calc.Toggle(B::Rotary);
  EXPECT_FALSE(calc.IsDown(B::Linear));
  calc.Toggle(B::Belt);
  calc.Toggle(B::Screw);
  EXPECT_FALSE(calc.IsDown(B::Belt));
  calc.Toggle(B::EncoderOn);
  calc.Toggle(B::EncoderOff);
  EXPECT_FALSE(calc.IsDown(B::EncoderOn));

  calc.Toggle(B::LimitL);
  calc.Toggle(B::LimitR);
  EXPECT_TRUE(calc.IsDown(B::LimitL));
  EXPECT_TRUE(calc.IsDown(B::LimitR));
}

// A fresh calculator shows only the gearbox question; every later group, the ratio fields and the
// OK button stay hidden.
TEST(AxisCalculatorView, AtTheStartOnlyTheGearboxQuestionShows) {
  AxisCalculator calc;
  const auto& v = calc.View();
  EXPECT_FALSE(v.motionTypeGroup);
  EXPECT_FALSE(v.transmissionGroup);
  EXPECT_FALSE(v.encoderGroup);
  EXPECT_FALSE(v.limitGroup);
  EXPECT_FALSE(v.homingGroup);
  EXPECT_FALSE(v.okButton);
  EXPECT_FALSE(v.ratioFields);
}

// Each answer reveals the next question. The gearbox answer shows the motion type, plus the ratio
// fields when the gearbox is on. No unit radio shows until the motion type is known; rotary then
// shows three units and the encoder group at once. The encoder answer opens limits, homing and OK,
// and a limit's input field appears only while that limit is down.
TEST(AxisCalculatorView, RotaryPathRevealsTheQuestionsOneByOne) {
  AxisCalculator calc;
  calc.Toggle(B::GearOn);
  EXPECT_TRUE(calc.View().motionTypeGroup);
  EXPECT_TRUE(calc.View().ratioFields);
  EXPECT_EQ(calc.View().unitRadioVisible, (std::array<bool, 4>{false, false, false, false}));
  EXPECT_FALSE(calc.View().encoderGroup);

  calc.Toggle(B::Rotary);
  EXPECT_TRUE(calc.View().encoderGroup);
  EXPECT_FALSE(calc.View().transmissionGroup);
  EXPECT_EQ(calc.View().unitRadioVisible, (std::array<bool, 4>{true, true, true, false}));
  EXPECT_EQ(calc.View().unitRadioCaption[0], "imp");
  EXPECT_EQ(calc.View().unitRadioCaption[1], "obr");
  EXPECT_EQ(calc.View().unitRadioCaption[2], "st");
  EXPECT_FALSE(calc.View().limitGroup);

  calc.Toggle(B::EncoderOn);
  EXPECT_TRUE(calc.View().encoderResolutionField);
  EXPECT_TRUE(calc.View().limitGroup);
  EXPECT_TRUE(calc.View().homingGroup);
  EXPECT_TRUE(calc.View().okButton);
  EXPECT_FALSE(calc.View().inputLField);

  calc.Toggle(B::LimitR);
  EXPECT_FALSE(calc.View().inputLField);
  EXPECT_TRUE(calc.View().inputRField);

  calc.Toggle(B::EncoderOn);  // released again: limits and OK go away
  EXPECT_FALSE(calc.View().encoderResolutionField);
  EXPECT_FALSE(calc.View().limitGroup);
  EXPECT_FALSE(calc.View().okButton);
}

// A linear axis shows the transmission choice and all four units, and the encoder question waits
// until belt or screw is chosen. The transmission label follows that choice. Switching to rotary
// hides the transmission and the fourth unit but keeps an OK button that was already reached.
TEST(AxisCalculatorView, LinearPathNeedsTheTransmissionBeforeTheEncoder) {
  AxisCalculator calc;
  calc.Toggle(B::GearOff);
  calc.Toggle(B::Linear);
  EXPECT_TRUE(calc.View().transmissionGroup);
  EXPECT_FALSE(calc.View().encoderGroup);
  EXPECT_FALSE(calc.View().linearData);
  EXPECT_EQ(calc.View().unitRadioVisible, (std::array<bool, 4>{true, true, true, true}));
  EXPECT_EQ(calc.View().unitRadioCaption, (std::array<std::string, 4>{"imp", "mm", "cm", "m"}));

  calc.Toggle(B::Belt);
  EXPECT_TRUE(calc.View().encoderGroup);
  EXPECT_TRUE(calc.View().linearData);
  EXPECT_EQ(calc.View().linearDataLabel, "Średnica koła: ");

  calc.Toggle(B::Screw);
  EXPECT_EQ(calc.View().linearDataLabel, "Skok śruby: ");

  calc.Toggle(B::EncoderOff);
  EXPECT_TRUE(calc.View().okButton);
  EXPECT_FALSE(calc.View().encoderResolutionField);

  calc.Toggle(B::Rotary);  // switching to rotary drops the transmission
  EXPECT_FALSE(calc.View().transmissionGroup);
  EXPECT_TRUE(calc.View().encoderGroup);
  EXPECT_FALSE(calc.View().unitRadioVisible[3]);
  EXPECT_TRUE(calc.View().okButton);
}

// Releasing the first answer collapses every group below it, even from a complete path with OK
// showing.
TEST(AxisCalculatorView, ReleasingTheGearboxAnswerHidesEverythingBelowIt) {
  AxisCalculator calc;
  for (B b : {B::GearOn, B::Rotary, B::EncoderOn, B::LimitL}) calc.Toggle(b);
  ASSERT_TRUE(calc.View().okButton);
  calc.Toggle(B::GearOn);
  const auto& v = calc.View();
  EXPECT_FALSE(v.motionTypeGroup);
  EXPECT_FALSE(v.encoderGroup);
  EXPECT_FALSE(v.limitGroup);
  EXPECT_FALSE(v.homingGroup);
  EXPECT_FALSE(v.okButton);
  EXPECT_FALSE(v.ratioFields);
}

// Modes 0, 2 and 4 each return a description and a picture resource name, while 5 and -1 return
// nothing.
TEST(HomeModeDescription, FiveModesWithTheirPictures) {
  const auto m0 = HomeModeDescription(0);
  ASSERT_TRUE(m0);
  EXPECT_EQ(m0->description, "Bazowanie proste.\nZatrzymanie po dojeździe do czujnika.");
  EXPECT_EQ(m0->picture, "ID_HOME0");
  const auto m2 = HomeModeDescription(2);
  ASSERT_TRUE(m2);
  EXPECT_EQ(m2->description, "Bazowanie precyzyjne tryb 2\nDojazd do czujnika\ni powolny przejazd za czujnik.");
  const auto m4 = HomeModeDescription(4);
  ASSERT_TRUE(m4);
  EXPECT_EQ(m4->description, "Bazowanie enkoder tryb 2\nDojazd do krańcówki\ni powrót do kanału C.");
  EXPECT_EQ(m4->picture, "ID_HOME4");
  EXPECT_FALSE(HomeModeDescription(5));
  EXPECT_FALSE(HomeModeDescription(-1));
}

}  // namespace
}  // namespace ktr
