#pragma once
// The configuration pages as plain data: every control's text, item index or
// tick, keyed by the control's name. The window copies these to and from its
// widgets; filling the blocks from the page and showing the blocks on the
// page work on this model, so their order, validation and stop rule are the
// same for a write to the controller and a settings-file save.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "params/blocks.h"
#include "params/validators.h"

namespace ktr {

struct EditField {
  std::string text;
  FieldColour colour = FieldColour::Window;
  bool operator==(const EditField&) const = default;
};

struct ConfigPage {
  static constexpr int kInputs = 9;

  // Drive sub-tab. Lists hold the 0-based item index, -1 for no selection.
  int Cb_Units = 0;
  int ScrollBar_Current = 5;
  int ScrollBar_RedCurrent = 5;
  bool ScrollBar_RedCurrent_Enabled = false;
  bool cb_AutoRed = false;
  std::string Text_Current = "0";
  std::string Text_RedCurrent = "0";
  EditField Edit_RevCoef;
  EditField Edit_Vmax;
  EditField Edit_Acc;
  EditField Edit_Dec;
  EditField Edit_EncoderResolution;
  EditField Edit_EncOffset;
  int Edit_CotrolPosMode = 0;
  int Cb_ErrorMode = 0;
  EditField Edit_Kp;
  int Cb_HomeMode = 0;
  int Cb_InputL = 0;
  int Cb_InputR = 0;
  bool Cb_LimiitPosL = false;
  bool Cb_LimiitPosR = false;
  // The step-division entries follow the connected model (see AdaptToModel).
  std::vector<std::string> ComboBox_StepDiv_Items;
  int ComboBox_StepDiv = -1;
  int ComboBox_MotorResol = 2;
  EditField Edit_CorrectionVMAXpercent;
  EditField Edit_TimeToError;

  // Inputs and communication sub-tab.
  EditField Edit_AinMin{"0"};
  EditField Edit_AinMax{"10"};
  int ComboBox_MBusRate = 2;  // "38400"
  int ComboBox_ModbusAdr = 0;
  bool CB_ModbusAckDelay = false;
  std::array<int, kInputs> Cb_Filter_IN{};  // Cb_Filter_IN1 .. Cb_Filter_IN9
  std::array<bool, kInputs> Cb_Neg_IN{};    // Cb_Neg_IN1 .. Cb_Neg_IN9

  // Program tab.
  int Rb_RunProgramMode = 0;

  ConfigPage();
  bool operator==(const ConfigPage&) const = default;
};

// The edit fields by control name, for windows that copy them in a loop.
struct EditFieldRef {
  std::string_view control;
  EditField ConfigPage::*field;
};
inline constexpr std::array<EditFieldRef, 11> kConfigEditFields = {{
    {"Edit_RevCoef", &ConfigPage::Edit_RevCoef},
    {"Edit_Vmax", &ConfigPage::Edit_Vmax},
    {"Edit_Acc", &ConfigPage::Edit_Acc},
    {"Edit_Dec", &ConfigPage::Edit_Dec},
    {"Edit_EncoderResolution", &ConfigPage::Edit_EncoderResolution},
    {"Edit_EncOffset", &ConfigPage::Edit_EncOffset},
    {"Edit_Kp", &ConfigPage::Edit_Kp},
    {"Edit_CorrectionVMAXpercent", &ConfigPage::Edit_CorrectionVMAXpercent},
    {"Edit_TimeToError", &ConfigPage::Edit_TimeToError},
    {"Edit_AinMin", &ConfigPage::Edit_AinMin},
    {"Edit_AinMax", &ConfigPage::Edit_AinMax},
}};

// The list-index controls by name (the per-input filter lists are in
// ConfigPage::Cb_Filter_IN).
struct ListFieldRef {
  std::string_view control;
  int ConfigPage::*index;
};
inline constexpr std::array<ListFieldRef, 11> kConfigListFields = {{
    {"Cb_Units", &ConfigPage::Cb_Units},
    {"Edit_CotrolPosMode", &ConfigPage::Edit_CotrolPosMode},
    {"Cb_ErrorMode", &ConfigPage::Cb_ErrorMode},
    {"Cb_HomeMode", &ConfigPage::Cb_HomeMode},
    {"Cb_InputL", &ConfigPage::Cb_InputL},
    {"Cb_InputR", &ConfigPage::Cb_InputR},
    {"ComboBox_StepDiv", &ConfigPage::ComboBox_StepDiv},
    {"ComboBox_MotorResol", &ConfigPage::ComboBox_MotorResol},
    {"ComboBox_MBusRate", &ConfigPage::ComboBox_MBusRate},
    {"ComboBox_ModbusAdr", &ConfigPage::ComboBox_ModbusAdr},
    {"Rb_RunProgramMode", &ConfigPage::Rb_RunProgramMode},
}};

EditField* FindEditField(ConfigPage& page, std::string_view control);
int* FindListIndex(ConfigPage& page, std::string_view control);

enum class FillStatus {
  Refused,        // writing is not allowed now (see FillResult::refusal): nothing filled, nothing sent
  Done,           // every field taken into the block
  FieldRejected,  // a field did not convert: it and all after it kept their values
  NoSelection,    // a list whose entry text is a number had no selection: end the operation, send nothing
};

struct FillResult {
  FillStatus status = FillStatus::Done;
  std::string_view control;               // the field that stopped the fill
  std::optional<MessageBoxText> warning;  // the "Błąd parametru" box for FieldRejected
  std::string refusal;                    // why, for Refused
  bool ok() const { return status == FillStatus::Done; }
  // Whether the operation that started the fill goes on (a write sends, a
  // save stores): a rejected field does not stop it, a missing selection does.
  bool proceed() const { return status != FillStatus::NoSelection && status != FillStatus::Refused; }
};

// The drive block from the page, field by field in the fixed order, each
// through its validator; the page's fields get their rewritten texts and
// colours. Stops at the first field that fails; the fields before it are
// already updated.
FillResult FillDriveFromPage(ConfigPage& page, AxisParams& axis, char systemSeparator);
// The analog, RS485 and input blocks from the page, in that order, same rule.
FillResult FillIoFromPage(ConfigPage& page, AnalogInputParams& analog, Rs485Params& rs485, InputParams& inputs,
                          char systemSeparator);

// Text for the error box when FillStatus::NoSelection ends an operation.
std::string NoSelectionErrorText(std::string_view control);

// What the page needs to know about the connected controller.
struct PageDevice {
  std::string modelName;                // decides the step-division mapping
  std::uint8_t maxCurrentDeciAmps = 0;  // 0 before the first identification
};
PageDevice PageDeviceOf(const DeviceIdentity& id);

// Every block on the page (the program start mode excepted: the reply of a
// read and a file load set Rb_RunProgramMode themselves).
void ShowBlocksOnPage(const ControllerConfig& config, const PageDevice& device, ConfigPage& page, char systemSeparator);
// The same for a configuration from a file or a comparison, which says nothing
// of the reply-delay box: the box keeps what the user set.
void ShowBlocksKeepingAckDelay(const ControllerConfig& config, const PageDevice& device, ConfigPage& page,
                               char systemSeparator);

// Amperes for a scroll-bar position in percent of the controller's maximum
// current (byte in units of 0.1 A), two significant digits.
std::string CurrentText(int percent, std::uint8_t maxCurrentDeciAmps, char systemSeparator);

// The step-division entries of a model; nullopt for an unknown model, which
// leaves the page as it is.
std::optional<std::vector<std::string>> StepDivItemsForModel(std::string_view modelName);
// Puts the model's step-division entries into the page. The number shown
// before stays selected when the model offers it; otherwise entry 5 ("32")
// is selected. An unknown model changes nothing and gives false.
bool AdaptPageToModel(ConfigPage& page, std::string_view modelName);

}  // namespace ktr
