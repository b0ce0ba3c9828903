#pragma once
// The axis calculator: a step-by-step dialog that asks how the motor is built
// into the machine and from the answers computes the drive tab's scaling,
// unit, motor steps, encoder settings, limit inputs and homing mode. The model
// holds the picture buttons' states, decides what the dialog shows, and
// computes what OK writes into the drive tab; it sends nothing.

#include <array>
#include <optional>
#include <string>

namespace ktr {

// The picture toggle buttons.
enum class AxisCalcButton {
  GearOff,     // Btn_GearOFF
  GearOn,      // Btn_GearON
  Linear,      // Btn_Linear
  Rotary,      // Btn_Rotary
  Belt,        // Btn_LinearBelt
  Screw,       // Btn_LinearScrew
  EncoderOff,  // Btn_EncoderOFF
  EncoderOn,   // Btn_EncoderON
  LimitL,      // Btn_LimitL
  LimitR,      // Btn_LimitR
};
inline constexpr int kAxisCalcButtonCount = 10;

// The four unit radio buttons, by position: RB_UnitImp, RB_UnitMM_Obr,
// RB_UnitCM_St, RB_UnitM. Their captions depend on the motion type.
enum class AxisCalcUnitRadio { First = 0, Second = 1, Third = 2, Fourth = 3 };

// The dialog's typed and chosen values (everything but the toggle buttons).
struct AxisCalculatorFields {
  int motorResolIndex = 2;  // ComboBox_MotorResol; -1 = none
  std::string gearMul = "1";
  std::string gearDiv = "1";
  AxisCalcUnitRadio unit = AxisCalcUnitRadio::Second;
  std::string linearData = "5";         // wheel diameter or screw pitch [mm]
  std::string encoderResolution = "1";  // encoder lines, without quadrature
  int inputL = 0;                       // Cb_InputL: "IN1"
  int inputR = 1;                       // Cb_InputR: "IN2"
  int homeMode = 0;                     // Cb_HomeMode: "HOME0"
};

// What the dialog shows.
struct AxisCalculatorView {
  bool motionTypeGroup = false;    // GroupBox_MotionType
  bool transmissionGroup = false;  // GroupBox_LinMotionType
  bool encoderGroup = false;       // GroupBox_Encoder
  bool limitGroup = false;         // GroupBox_LimitSwith
  bool homingGroup = false;        // GroupBox_HomeMode
  bool okButton = false;           // Btn_OK
  bool ratioFields = false;        // Edit_gearMul, Edit_gearDiv and their labels
  std::array<bool, 4> unitRadioVisible{true, true, true, true};
  std::array<std::string, 4> unitRadioCaption{"imp", "mm", "cm", "m"};
  bool linearData = false;              // Edit_LinearData with Label_LinearData and "[mm]"
  std::string linearDataLabel;          // "Średnica koła: " or "Skok śruby: "
  bool encoderResolutionField = false;  // Edit_EncoderResolution and its label
  bool inputLField = false;             // Cb_InputL with "KL: "
  bool inputRField = false;             // Cb_InputR with "KR: "
  bool operator==(const AxisCalculatorView&) const = default;
};

// What OK hands to the drive tab.
struct AxisCalculatorResult {
  enum class Status {
    Filled,        // everything filled; the dialog closes
    NotFilled,     // a ratio or transmission value is wrong: nothing filled
    PartlyFilled,  // the encoder resolution is wrong: the scaling, unit,
                   // motor steps, inputs and homing are filled, the encoder
                   // fields are not
  };
  Status status = Status::NotFilled;
  std::string error;  // the error box text when not Filled

  float gear = 0;            // Gear, single precision
  std::string revCoefText;   // Edit_RevCoef
  int unitIndex = 0;         // Cb_Units
  int motorResolIndex = -1;  // ComboBox_MotorResol
  int inputL = 0;            // Cb_InputL
  int inputR = 0;            // Cb_InputR
  int homeMode = 0;          // Cb_HomeMode

  // Only when Filled:
  std::optional<std::string> encoderResolutionText;  // Edit_EncoderResolution, set with the encoder only
  int posCtrlMode = 0;                               // Edit_CotrolPosMode: 0 "OFF", 1 "ENCODER"

  bool FillsDriveFields() const { return status != Status::NotFilled; }
  bool Closes() const { return status == Status::Filled; }
};

// Description and picture of a homing mode.
struct HomeModeInfo {
  std::string description;  // lines separated by '\n'
  std::string picture;      // bitmap resource name, "ID_HOME0" ..
};
// nullopt for a mode outside 0..4.
std::optional<HomeModeInfo> HomeModeDescription(int mode);
// Label_HomeMode before a mode has been chosen.
inline constexpr const char* kHomeModeLabelStart = "Opis:";

// Steps per revolution of ComboBox_MotorResol's entries 0..5; 1 for none.
int CalculatorMotorSteps(int motorResolIndex);

class AxisCalculator {
 public:
  AxisCalculator() { Recompute(); }

  // A toggle button clicked: it goes down, or up if it was down; within the
  // pairs gearbox, motion type, transmission and encoder the partner goes up.
  // The view is recomputed.
  void Toggle(AxisCalcButton button);
  bool IsDown(AxisCalcButton button) const { return down_[Index(button)]; }

  const AxisCalculatorView& View() const { return view_; }

  // OK. stepDivision is the number of the entry selected in the drive tab's
  // step-division list, nullopt when none is selected. The typed numbers may
  // use either decimal separator; the scaling is written with the given one.
  AxisCalculatorResult Ok(const AxisCalculatorFields& fields, std::optional<int> stepDivision,
                          char decimalSeparator = '.') const;

 private:
  static int Index(AxisCalcButton b) { return static_cast<int>(b); }
  void Recompute();

  std::array<bool, kAxisCalcButtonCount> down_{};
  AxisCalculatorView view_;
};

}  // namespace ktr
