#include "tools/axis_calculator.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "protocol/number_format.h"
#include "util/language.h"

namespace ktr {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A whole decimal number in the signed 32-bit range.
std::optional<std::int32_t> ParseInt(std::string_view text) {
  std::string_view s = Trim(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  std::int32_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// A decimal number typed with either decimal separator.
std::optional<double> ParseDecimal(std::string_view text) {
  std::string s(Trim(text));
  for (char& c : s) {
    if (c == ',') c = '.';
  }
  std::string_view sv = s;
  if (!sv.empty() && sv.front() == '+') sv.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(sv.data(), sv.data() + sv.size(), v, std::chars_format::fixed);
  if (sv.empty() || ec != std::errc() || end != sv.data() + sv.size()) return std::nullopt;
  return v;
}

constexpr BiText kNotAnInteger{"nie jest poprawną liczbą całkowitą", "is not a valid integer value"};
constexpr BiText kNotANumber{"nie jest poprawną liczbą", "is not a valid floating point value"};
constexpr BiText kDivisionByZero{"Dzielenie przez zero", "Division by zero"};

std::string NotValid(const std::string& text, const BiText& what) {
  return "'" + text + "' " + Tr(what);
}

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

constexpr std::array<int, 6> kCalculatorMotorSteps{400, 300, 200, 100, 48, 24};

}  // namespace

std::optional<HomeModeInfo> HomeModeDescription(int mode) {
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
  if (!gearOff && !gearOn) {
    v.motionTypeGroup = v.transmissionGroup = v.encoderGroup = false;
    v.limitGroup = v.homingGroup = v.okButton = false;
    return;
  }
  v.motionTypeGroup = true;

  if (rotary) {
    v.encoderGroup = true;
    v.unitRadioCaption = {"imp", "obr", "st", v.unitRadioCaption[3]};
    // The three rotary units show again after a state that hid all four.
    v.unitRadioVisible = {true, true, true, false};
  } else {
    v.encoderGroup = false;
  }

  if (linear) {
    v.transmissionGroup = true;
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
  v.limitGroup = v.encoderGroup && encoderAnswered;
  v.homingGroup = v.limitGroup;
  v.okButton = v.homingGroup;

  v.encoderResolutionField = IsDown(AxisCalcButton::EncoderOn);
  v.inputLField = IsDown(AxisCalcButton::LimitL);
  v.inputRField = IsDown(AxisCalcButton::LimitR);
}

AxisCalculatorResult AxisCalculator::Ok(const AxisCalculatorFields& fields, std::optional<int> stepDivision) const {
  AxisCalculatorResult r;
  const bool linear = IsDown(AxisCalcButton::Linear);

  const int a = stepDivision.value_or(1);
  const int s = CalculatorMotorSteps(fields.motorResolIndex);

  float g = 1;
  if (IsDown(AxisCalcButton::GearOn)) {
    const auto mul = ParseInt(fields.gearMul);
    if (!mul) return r.error = NotValid(fields.gearMul, kNotAnInteger), r;
    const auto div = ParseInt(fields.gearDiv);
    if (!div) return r.error = NotValid(fields.gearDiv, kNotAnInteger), r;
    if (*div == 0) return r.error = Tr(kDivisionByZero), r;
    g = float(*mul) / float(*div);
  }

  float f = 1;
  int u = 0;
  const int radio = static_cast<int>(fields.unit);
  if (IsDown(AxisCalcButton::Rotary)) {
    switch (radio) {
      case 0: f = float(a * s); u = 0; break;
      case 1: f = 1; u = 1; break;
      case 2: f = 360; u = 2; break;
      default: break;
    }
  } else if (linear) {
    switch (radio) {
      case 0: f = float(a * s); u = 0; break;
      case 1: f = 1; u = 3; break;
      case 2: f = 0.1f; u = 4; break;
      case 3: f = 0.001f; u = 5; break;
      default: break;
    }
  }

  float G = 0;
  if (linear) {
    const auto data = ParseDecimal(fields.linearData);
    if (!data) return r.error = NotValid(fields.linearData, kNotANumber), r;
    if (*data == 0) return r.error = Tr(kDivisionByZero), r;
    const float d = float(*data);
    const float k = IsDown(AxisCalcButton::Belt) ? 1.0f / (d * std::numbers::pi_v<float>) : 1.0f / d;
    G = g / k * f;
  } else {
    G = g * f;
  }

  auto text = FormatFixed(G, 8, 5);
  // Only absurd transmission values overflow single precision.
  if (!std::isfinite(G) || !text) return r.error = NotValid(fields.linearData, kNotANumber), r;

  r.status = AxisCalculatorResult::Status::PartlyFilled;
  r.gear = G;
  r.revCoefText = *text;
  r.unitIndex = u;
  r.motorResolIndex = fields.motorResolIndex;
  r.inputL = fields.inputL;
  r.inputR = fields.inputR;
  r.homeMode = fields.homeMode;

  if (IsDown(AxisCalcButton::EncoderOn)) {
    const auto lines = ParseInt(fields.encoderResolution);
    if (!lines) return r.error = NotValid(fields.encoderResolution, kNotAnInteger), r;
    r.encoderResolutionText = std::to_string(4LL * *lines);
    r.posCtrlMode = 1;
  } else {
    r.posCtrlMode = 0;
  }
  r.status = AxisCalculatorResult::Status::Filled;
  return r;
}

}  // namespace ktr
