/*
 * Backs an axis setup dialog in which pairs of toggle buttons decide which field groups are shown
 * and how the filled fields become a transmission coefficient. Toggle flips one button, releases
 * its pair partner, then calls Recompute, which derives every visibility flag in view_ from the
 * button states. Ok reads the same button states, parses the text fields and computes G from the
 * gear ratio, the unit factor and, for a linear axis, the travel per motor turn. It also returns
 * the unit code, the encoder resolution and the copied input and homing choices. Two free
 * functions look up the homing mode texts and the motor steps by index.
 */
#include "tools/axis_calculator.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "params/validators.h"
#include "protocol/number_format.h"
#include "util/language.h"

namespace ktr {

namespace {

// NotValid appends these after the quoted input, so an entry of 1,5 reads as '1,5' followed by the
// translated text.
constexpr BiText kNotAnInteger{"nie jest poprawną liczbą całkowitą", "is not a valid integer value"};
constexpr BiText kNotANumber{"nie jest poprawną liczbą", "is not a valid floating point value"};
// Division by zero, naming the field that holds the zero.
constexpr BiText kZeroRatioDivisor{"Dzielenie przez zero: drugi człon przełożenia nie może wynosić 0",
                                   "Division by zero: the second number of the gear ratio cannot be 0"};
constexpr BiText kZeroScrewPitch{"Dzielenie przez zero: skok śruby nie może wynosić 0",
                                 "Division by zero: the screw pitch cannot be 0"};
constexpr BiText kZeroWheelDiameter{"Dzielenie przez zero: średnica koła nie może wynosić 0",
                                    "Division by zero: the wheel diameter cannot be 0"};

std::string NotValid(const std::string& text, const BiText& what) { return "'" + text + "' " + Tr(what); }

struct HomeModeRow {
  const char* description;
  const char* picture;
};

constexpr std::array<HomeModeRow, 5> kHomeModes{{
    {"Bazowanie proste.\nZatrzymanie po dojeździe do czujnika.", "ID_HOME0"},
    {"Bazowanie precyzyjne tryb 1\nDojazd do czujnika\ni powolny odjazd do zaniku sygnału.", "ID_HOME1"},
    {"Bazowanie precyzyjne tryb 2\nDojazd do czujnika\ni powolny przejazd za czujnik.", "ID_HOME2"},
    {"Bazowanie enkoder tryb 1\nDojazd do mechanicznej blokady\ni powrót do kanału C.", "ID_HOME3"},
    {"Bazowanie enkoder tryb 2\nDojazd do krańcówki\ni powrót do kanału C.", "ID_HOME4"},
}};

// Indexed by the motor resolution combo index; CalculatorMotorSteps returns 1 for any index
// outside the table.
constexpr std::array<int, 6> kCalculatorMotorSteps{400, 300, 200, 100, 48, 24};

}  // namespace

std::optional<HomeModeInfo> HomeModeDescription(int mode) {
  // Negative or too large modes yield no description rather than an error.
  if (mode < 0 || mode >= int(kHomeModes.size())) return std::nullopt;
  return HomeModeInfo{kHomeModes[mode].description, kHomeModes[mode].picture};
}

int CalculatorMotorSteps(int motorResolIndex) {
  if (motorResolIndex < 0 || motorResolIndex >= int(kCalculatorMotorSteps.size())) return 1;
  return kCalculatorMotorSteps[motorResolIndex];
}

void AxisCalculator::Toggle(AxisCalcButton button) {
  const int i = Index(button);
  const bool nowDown = !down_[i];
  down_[i] = nowDown;
  // The buttons come in pairs in enum order; the limit buttons are independent.
  if (nowDown && button != AxisCalcButton::LimitL && button != AxisCalcButton::LimitR) {
    // The partner is index i ^ 1, so index 2 releases 3 and index 3 releases 2; only pressing down
    // releases the partner, while releasing a button leaves the other untouched.
    down_[i ^ 1] = false;
  }
  Recompute();
}

void AxisCalculator::Recompute() {
  AxisCalculatorView& v = view_;
  const bool gearOff = IsDown(AxisCalcButton::GearOff);
  const bool gearOn = IsDown(AxisCalcButton::GearOn);
  const bool linear = IsDown(AxisCalcButton::Linear);
  const bool rotary = IsDown(AxisCalcButton::Rotary);
  const bool belt = IsDown(AxisCalcButton::Belt);
  const bool screw = IsDown(AxisCalcButton::Screw);

  // The ratio fields and OK follow their buttons in every state, so that a
  // released gearbox answer never leaves them showing.
  v.ratioFields = gearOn;
  // Until the gearbox question is answered, every later group, including OK, is hidden and the
  // unit and encoder logic is skipped.
  if (!gearOff && !gearOn) {
    v.motionTypeGroup = v.transmissionGroup = v.encoderGroup = false;
    v.limitGroup = v.homingGroup = v.okButton = false;
    return;
  }
  v.motionTypeGroup = true;

  if (rotary) {
    v.encoderGroup = true;
    // The fourth caption is kept as it was, because its radio is hidden for a rotary axis.
    v.unitRadioCaption = {"imp", "obr", "st", v.unitRadioCaption[3]};
    // The three rotary units show again after a state that hid all four.
    v.unitRadioVisible = {true, true, true, false};
  } else {
    v.encoderGroup = false;
  }

  if (linear) {
    v.transmissionGroup = true;
    // A linear axis shows the encoder group only once belt or screw is chosen.
    if (belt || screw) {
      v.encoderGroup = true;
      v.linearData = true;
      v.linearDataLabel = belt ? "Średnica koła: " : "Skok śruby: ";
    } else {
      v.linearData = false;
      v.encoderGroup = false;
    }
    v.unitRadioCaption = {"imp", "mm", "cm", "m"};
    v.unitRadioVisible = {true, true, true, true};
  } else {
    v.transmissionGroup = false;
  }

  if (!linear && !rotary) v.unitRadioVisible = {false, false, false, false};

  const bool encoderAnswered = IsDown(AxisCalcButton::EncoderOff) || IsDown(AxisCalcButton::EncoderOn);
  // Limit, homing and OK appear together, and only after the encoder question has been answered in
  // a visible encoder group.
  v.limitGroup = v.encoderGroup && encoderAnswered;
  v.homingGroup = v.limitGroup;
  v.okButton = v.homingGroup;

  v.encoderResolutionField = IsDown(AxisCalcButton::EncoderOn);
  v.inputLField = IsDown(AxisCalcButton::LimitL);
  v.inputRField = IsDown(AxisCalcButton::LimitR);
}

AxisCalculatorResult AxisCalculator::Ok(const AxisCalculatorFields& fields, std::optional<int> stepDivision,
                                        char decimalSeparator) const {
  AxisCalculatorResult r;
  // The lambda returns a copy of r, so a failure before the first status assignment keeps the
  // default status, while the encoder failure below returns PartlyFilled with gear and unit
  // already set.
  auto fail = [&r](std::string error) {
    r.error = std::move(error);
    return r;
  };
  const bool linear = IsDown(AxisCalcButton::Linear);

  // With no step division a is 1; for the impulse unit f = a·s, e.g. division 8 with 200 steps
  // gives 1600.
  const int a = stepDivision.value_or(1);
  const int s = CalculatorMotorSteps(fields.motorResolIndex);

  float g = 1;
  if (IsDown(AxisCalcButton::GearOn)) {
    const auto mul = ParseInt32Text(fields.gearMul);
    if (!mul) return fail(NotValid(fields.gearMul, kNotAnInteger));
    const auto div = ParseInt32Text(fields.gearDiv);
    if (!div) return fail(NotValid(fields.gearDiv, kNotAnInteger));
    if (*div == 0) return fail(Tr(kZeroRatioDivisor));
    g = float(*mul) / float(*div);
  }

  float f = 1;
  int u = 0;
  // A radio index not handled below leaves f = 1 and u = 0; u is 0 to 2 for rotary units and 0 or
  // 3 to 5 for linear ones.
  const int radio = static_cast<int>(fields.unit);
  if (IsDown(AxisCalcButton::Rotary)) {
    switch (radio) {
      case 0:
        f = float(a * s);
        u = 0;
        break;
      case 1:
        f = 1;
        u = 1;
        break;
      case 2:
        f = 360;
        u = 2;
        break;
      default:
        break;
    }
  } else if (linear) {
    switch (radio) {
      case 0:
        f = float(a * s);
        u = 0;
        break;
      case 1:
        f = 1;
        u = 3;
        break;
      case 2:
        f = 0.1f;
        u = 4;
        break;
      case 3:
        f = 0.001f;
        u = 5;
        break;
      default:
        break;
    }
  }

  float G = 0;
  if (linear) {
    const auto data = ParseDecimalText(fields.linearData);
    if (!data) return fail(NotValid(fields.linearData, kNotANumber));
    if (*data == 0) return fail(Tr(IsDown(AxisCalcButton::Belt) ? kZeroWheelDiameter : kZeroScrewPitch));
    const float d = float(*data);
    // k is turns per unit of travel, so G = g·d·π·f for a belt and g·d·f for a screw: pitch 5 with
    // gear 1/1 gives 5 in mm and 0.5 in cm, and a wheel of diameter 10 in mm gives about 31.41593.
    const float k = IsDown(AxisCalcButton::Belt) ? 1.0f / (d * std::numbers::pi_v<float>) : 1.0f / d;
    G = g / k * f;
  } else {
    G = g * f;
  }

  auto text = FormatFixed(G, 8, 5, decimalSeparator);
  // Only absurd transmission values overflow single precision.
  if (!std::isfinite(G) || !text) return fail(NotValid(fields.linearData, kNotANumber));

  r.status = AxisCalculatorResult::Status::PartlyFilled;
  r.gear = G;
  r.revCoefText = *text;
  r.unitIndex = u;
  r.motorResolIndex = fields.motorResolIndex;
  r.inputL = fields.inputL;
  r.inputR = fields.inputR;
  r.homeMode = fields.homeMode;

  if (IsDown(AxisCalcButton::EncoderOn)) {
    const auto lines = ParseInt32Text(fields.encoderResolution);
    if (!lines) return fail(NotValid(fields.encoderResolution, kNotAnInteger));
    // Lines are multiplied by 4 in 64-bit arithmetic, e.g. 1000 lines give "4000", without int
    // overflow.
    r.encoderResolutionText = std::to_string(4LL * *lines);
    // Mode 1 is reported only when the encoder button is down; otherwise mode 0.
    r.posCtrlMode = 1;
  } else {
    r.posCtrlMode = 0;
  }
  r.status = AxisCalculatorResult::Status::Filled;
  return r;
}

}  // namespace ktr
