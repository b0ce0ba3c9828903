/*
 * Moves configuration values between the ConfigPage model and the controller blocks in both
 * directions. FillDriveFromPage and FillIoFromPage read the page into AxisParams and the I/O
 * blocks, passing each edit field through its validator with the range taken from the descriptor
 * table. They stop at the first rejected field or at a number list with no selection, and the
 * FillResult names that control. ShowBlocksOnPage does the reverse, turning block bytes back into
 * list indexes, ticks and freshly formatted texts. AdaptPageToModel swaps in the connected model's
 * step-division entries, and StepDivIndex uses the same model name to place a block's division
 * among them.
 */
#include "params/config_page.h"

#include <algorithm>

#include "params/param_descriptors.h"

namespace ktr {

namespace {

// Index 5 of the step-division list: the selection a new page starts with, and the one
// AdaptPageToModel falls back to.
constexpr int kListSelectedAfterAdapt = 5;

// A list index as the uint8 block field stores it: no selection (-1) is 255.
std::uint8_t IndexByte(int index) { return static_cast<std::uint8_t>(index); }

// An index read from a block or file: outside the list means no selection.
int IndexInList(int value, int count) { return value >= 0 && value < count ? value : -1; }

// Number of list entries for a vocabulary key, read from the descriptor table; 0 for an unknown
// key, which makes IndexInList map every value to -1.
int OptionCount(std::string_view key) {
  const ParamDescriptor* d = FindParamByKey(key);
  return d ? d->optionCount : 0;
}

// The page control's descriptor; the table holds every edit field's range.
const ParamDescriptor& Param(std::string_view control) { return *FindParamByControl(control); }

// One validated decimal field; false when it failed (the fill stops there).
bool TakeDecimal(EditField& field, const ParamDescriptor& d, char sep, float& out) {
  // The validator returns a colour for both outcomes, so the field is marked even when it is
  // rejected; the rewritten text and the value are taken only on success, and out keeps its old
  // value on failure.
  FieldCheck<float> r = ValidateDecimal(field.text, d.min, d.max, d.decimals, sep);
  field.colour = r.colour;
  if (!r.ok) return false;
  field.text = r.text;
  out = r.value;
  return true;
}

template <typename T>
bool TakeInteger(EditField& field, const ParamDescriptor& d, T& out) {
  // Integer limits are stored in the same table columns as the decimal ones and are cast to uint32
  // for ValidateInteger; the checked value is then narrowed to the block field's type T.
  FieldCheck<std::uint32_t> r =
      ValidateInteger(field.text, static_cast<std::uint32_t>(d.min), static_cast<std::uint32_t>(d.max));
  field.colour = r.colour;
  if (!r.ok) return false;
  field.text = r.text;
  out = static_cast<T>(r.value);
  return true;
}

// A rejected field carries the shared parameter-error box as its warning; refusal stays empty.
FillResult Rejected(std::string_view control) {
  return FillResult{FillStatus::FieldRejected, control, kParamErrorBox, {}};
}

// No warning box here: the caller builds its error text with NoSelectionErrorText.
FillResult NoSelection(std::string_view control) { return FillResult{FillStatus::NoSelection, control, {}, {}}; }

// The number written in the selected entry of a list.
std::optional<std::int32_t> SelectedNumber(int index, std::span<const std::string> items) {
  // An index of -1 or past the end gives nullopt; otherwise the entry's text goes through
  // ParseInt32Text.
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return std::nullopt;
  return ParseInt32Text(items[static_cast<std::size_t>(index)]);
}

// Copies the views into owning strings, so the page can hold the list and later replace it.
std::vector<std::string> ToStrings(std::span<const std::string_view> items) {
  return std::vector<std::string>(items.begin(), items.end());
}

}  // namespace

// A new page lists the KTR320 step divisions with index 5 selected, before any model is known.
ConfigPage::ConfigPage()
    : ComboBox_StepDiv_Items(ToStrings(kStepDivItemsKtr320)), ComboBox_StepDiv(kListSelectedAfterAdapt) {}

// Linear search of kConfigEditFields; the member pointer is applied to this page, so the result
// points into it and lives as long as the page does. An unknown name gives nullptr.
EditField* FindEditField(ConfigPage& page, std::string_view control) {
  for (const EditFieldRef& ref : kConfigEditFields)
    if (ref.control == control) return &(page.*ref.field);
  return nullptr;
}

// The same for list indexes; the per-input filter lists and inversion boxes are not in
// kConfigListFields, so their names give nullptr.
int* FindListIndex(ConfigPage& page, std::string_view control) {
  for (const ListFieldRef& ref : kConfigListFields)
    if (ref.control == control) return &(page.*ref.index);
  return nullptr;
}

FillResult FillDriveFromPage(ConfigPage& page, AxisParams& a, char sep) {
  // Lists, scroll bars and the auto-reduction tick are copied first without checks, so they reach
  // the block even when a later edit field is rejected; an unselected list is stored as 255.
  a.Unit = IndexByte(page.Cb_Units);
  a.DriverCurrent = static_cast<std::uint8_t>(page.ScrollBar_Current);
  // With automatic reduction off, the reduced current is written as 0, which ShowBlocksOnPage
  // reads back as off.
  a.DriverCurrentRed = page.cb_AutoRed ? static_cast<std::uint8_t>(page.ScrollBar_RedCurrent) : 0;
  // From here each edit field is validated in a fixed order; the first rejection returns at once,
  // and that block field and every one after it keep their old values.
  if (!TakeDecimal(page.Edit_RevCoef, Param("Edit_RevCoef"), sep, a.Gear)) return Rejected("Edit_RevCoef");
  if (!TakeDecimal(page.Edit_Vmax, Param("Edit_Vmax"), sep, a.Vel)) return Rejected("Edit_Vmax");
  if (!TakeDecimal(page.Edit_Acc, Param("Edit_Acc"), sep, a.Acc)) return Rejected("Edit_Acc");
  if (!TakeDecimal(page.Edit_Dec, Param("Edit_Dec"), sep, a.Dec)) return Rejected("Edit_Dec");
  if (!TakeInteger(page.Edit_EncoderResolution, Param("Edit_EncoderResolution"), a.EncResol))
    return Rejected("Edit_EncoderResolution");
  if (!TakeInteger(page.Edit_EncOffset, Param("Edit_EncOffset"), a.EncOffset)) return Rejected("Edit_EncOffset");
  // These list indexes sit between validated fields, so they are written only when every field
  // before them has passed.
  a.PosCtrlMode = IndexByte(page.Edit_CotrolPosMode);
  a.ErrCtrlMode = IndexByte(page.Cb_ErrorMode);
  if (!TakeInteger(page.Edit_Kp, Param("Edit_Kp"), a.Kp)) return Rejected("Edit_Kp");
  a.HomeMode = IndexByte(page.Cb_HomeMode);
  a.InKL = IndexByte(page.Cb_InputL);
  a.InKR = IndexByte(page.Cb_InputR);
  // The right limit is value 2 and the left is value 1: both ticked gives 3, left only gives 1.
  a.LimitMode = static_cast<std::uint8_t>((page.Cb_LimiitPosR ? 2 : 0) + (page.Cb_LimiitPosL ? 1 : 0));
  std::optional<std::int32_t> div = SelectedNumber(page.ComboBox_StepDiv, page.ComboBox_StepDiv_Items);
  // A step-division list without a selection ends the fill with NoSelection, which stops the whole
  // write or save.
  if (!div) return NoSelection("ComboBox_StepDiv");
  a.DriverDivSteps = static_cast<std::uint16_t>(*div);
  // An out-of-range motor-resolution index leaves MotorSteps as it was instead of stopping the
  // fill.
  if (page.ComboBox_MotorResol >= 0 && page.ComboBox_MotorResol < static_cast<int>(kMotorStepsByIndex.size()))
    a.MotorSteps = static_cast<std::uint16_t>(kMotorStepsByIndex[static_cast<std::size_t>(page.ComboBox_MotorResol)]);
  if (!TakeInteger(page.Edit_CorrectionVMAXpercent, Param("Edit_CorrectionVMAXpercent"), a.CorrectionVMAXpercent))
    return Rejected("Edit_CorrectionVMAXpercent");
  if (!TakeInteger(page.Edit_TimeToError, Param("Edit_TimeToError"), a.MotorLockTimeToError))
    return Rejected("Edit_TimeToError");
  return {};
}

FillResult FillIoFromPage(ConfigPage& page, AnalogInputParams& analog, Rs485Params& rs485, InputParams& inputs,
                          char sep) {
  // Analog limits are validated first; a rejection returns before the RS485 and input blocks are
  // touched.
  if (!TakeDecimal(page.Edit_AinMin, Param("Edit_AinMin"), sep, analog.LoVal)) return Rejected("Edit_AinMin");
  if (!TakeDecimal(page.Edit_AinMax, Param("Edit_AinMax"), sep, analog.HiVal)) return Rejected("Edit_AinMax");
  // The entry texts of the baud list are the rates themselves, so the selected entry's number is
  // the baud.
  std::vector<std::string> rates = ToStrings(kBaudRateItems);
  std::optional<std::int32_t> baud = SelectedNumber(page.ComboBox_MBusRate, rates);
  if (!baud) return NoSelection("ComboBox_MBusRate");
  rs485.Baud = static_cast<std::uint32_t>(*baud);
  // List index 0 is Modbus address 1, and index 31 gives 32.
  rs485.ID = static_cast<std::uint8_t>(page.ComboBox_ModbusAdr + 1);
  rs485.AckDelay = page.CB_ModbusAckDelay ? 1 : 0;
  // Filter indexes are stored unchecked, with -1 becoming 255; inversion ticks become 1 or 0.
  for (int k = 0; k < ConfigPage::kInputs; ++k) inputs.In[k].Filter = IndexByte(page.Cb_Filter_IN[k]);
  for (int k = 0; k < ConfigPage::kInputs; ++k) inputs.In[k].Level = page.Cb_Neg_IN[k] ? 1 : 0;
  return {};
}

std::string NoSelectionErrorText(std::string_view control) {
  // Builds a fixed Polish sentence followed by the control's name and a full stop.
  std::string text = "Brak wybranej pozycji na liście ";
  text += control;
  text += ".";
  return text;
}

PageDevice PageDeviceOf(const DeviceIdentity& id) { return PageDevice{id.ModelName(), id.maxCurrentDeciAmps}; }

std::string CurrentText(int percent, std::uint8_t maxCurrentDeciAmps, char sep) {
  // Percent times the maximum in amperes: 50 % of a byte of 30 (3.0 A) gives 50 × 3.0 × 0.01 = 1.5
  // A. Before identification the maximum is 0, so every position computes to 0 A.
  double amps = percent * (maxCurrentDeciAmps * 0.1) * 0.01;
  return FormatGeneral(amps, 2, sep);
}

std::optional<std::vector<std::string>> StepDivItemsForModel(std::string_view model) {
  // PRX-KTR uses the KTR320 divisions; any other unlisted model gets nullopt.
  if (model == "KTR320" || model == "PRX-KTR") return ToStrings(kStepDivItemsKtr320);
  if (model == "KTR310") return ToStrings(kStepDivItemsKtr310);
  return std::nullopt;
}

bool AdaptPageToModel(ConfigPage& page, std::string_view model) {
  std::optional<std::vector<std::string>> items = StepDivItemsForModel(model);
  if (!items) return false;
  // A step division already shown (read from the controller or a file)
  // stays chosen when the new model offers it; only a page without one gets
  // the usual "32".
  std::string shown;
  // The old list's text must be read before the move below replaces the list this index refers to.
  const int at = page.ComboBox_StepDiv;
  if (at >= 0 && std::size_t(at) < page.ComboBox_StepDiv_Items.size())
    shown = page.ComboBox_StepDiv_Items[std::size_t(at)];
  page.ComboBox_StepDiv_Items = std::move(*items);
  page.ComboBox_StepDiv = kListSelectedAfterAdapt;
  // When the new list holds the same text, that position is chosen; otherwise index 5 stays. An
  // empty text skips the search.
  for (std::size_t i = 0; !shown.empty() && i < page.ComboBox_StepDiv_Items.size(); ++i) {
    if (page.ComboBox_StepDiv_Items[i] == shown) page.ComboBox_StepDiv = int(i);
  }
  return true;
}

namespace {

// Block step count to motor-resolution index. Any count not listed, 200 included, lands on index
// 2. The MOTOR_RESOL entries of the descriptor table follow this order.
int MotorResolIndex(std::uint16_t steps) {
  switch (steps) {
    case 400:
      return 0;
    case 300:
      return 1;
    case 100:
      return 3;
    case 48:
      return 4;
    case 24:
      return 5;
    default:
      return 2;
  }
}

// The place of a block's step division in the model's list. For either known model list, 16 and
// any unlisted division give index 3. An unknown model gives nullopt, and ShowBlocksOnPage then
// keeps the current selection.
std::optional<int> StepDivIndex(std::uint16_t div, std::string_view model) {
  if (model == "KTR320" || model == "PRX-KTR") {
    switch (div) {
      case 2:
        return 0;
      case 8:
        return 1;
      case 10:
        return 2;
      case 20:
        return 4;
      case 32:
        return 5;
      case 40:
        return 6;
      case 64:
        return 7;
      default:
        return 3;
    }
  }
  if (model == "KTR310") {
    switch (div) {
      case 2:
        return 0;
      case 8:
        return 1;
      case 10:
        return 2;
      case 16:
        return 3;
      case 20:
        return 4;
      case 32:
        return 5;
      case 64:
        return 6;
      case 128:
        return 7;
      default:
        return 3;
    }
  }
  return std::nullopt;
}

// Block rate to list index in the MBUS_RATE entry order; 9600 and any unlisted rate give 0.
int BaudIndex(std::uint32_t baud) {
  switch (baud) {
    case 19200:
      return 1;
    case 38400:
      return 2;
    case 57600:
      return 3;
    case 115200:
      return 4;
    case 230400:
      return 5;
    case 460800:
      return 6;
    case 921600:
      return 7;
    default:
      return 0;
  }
}

// A fresh value replaces whatever the last validation marked on the field.
void ShowNumber(EditField& field, double value, int precision, int decimals, char sep) {
  field.text = FormatFieldNumber(value, precision, decimals, sep);
  field.colour = FieldColour::Window;
}

// A plain decimal without separators, with the colour reset as in ShowNumber.
void ShowInteger(EditField& field, unsigned value) {
  field.text = std::to_string(value);
  field.colour = FieldColour::Window;
}

}  // namespace

void ShowBlocksKeepingAckDelay(const ControllerConfig& c, const PageDevice& device, ConfigPage& page, char sep) {
  // The tick is saved before the call and restored after it, because ShowBlocksOnPage always
  // overwrites it from the block.
  const bool ackDelay = page.CB_ModbusAckDelay;
  ShowBlocksOnPage(c, device, page, sep);
  page.CB_ModbusAckDelay = ackDelay;
}

void ShowBlocksOnPage(const ControllerConfig& c, const PageDevice& device, ConfigPage& page, char sep) {
  const AxisParams& a = c.axis;
  // A vocabulary byte becomes a list index only when it is below the key's option count; 255 or
  // any larger byte shows no selection.
  page.Cb_Units = IndexInList(a.Unit, OptionCount("UNIT"));
  ShowNumber(page.Edit_Vmax, a.Vel, 6, 3, sep);
  ShowNumber(page.Edit_Acc, a.Acc, 6, 3, sep);
  ShowNumber(page.Edit_Dec, a.Dec, 6, 3, sep);
  ShowNumber(page.Edit_RevCoef, a.Gear, 6, 5, sep);
  page.Cb_HomeMode = IndexInList(a.HomeMode, OptionCount("HOME"));
  page.Cb_InputL = IndexInList(a.InKL, OptionCount("HOME_KL"));
  page.Cb_InputR = IndexInList(a.InKR, OptionCount("HOME_KR"));
  // Value 1 ticks the left limit box and value 2 the right, the reverse of the packing in
  // FillDriveFromPage.
  page.Cb_LimiitPosL = (a.LimitMode & 1) != 0;
  page.Cb_LimiitPosR = (a.LimitMode & 2) != 0;
  ShowInteger(page.Edit_EncoderResolution, a.EncResol);
  ShowInteger(page.Edit_EncOffset, a.EncOffset);
  ShowInteger(page.Edit_Kp, a.Kp);
  ShowInteger(page.Edit_CorrectionVMAXpercent, a.CorrectionVMAXpercent);
  ShowInteger(page.Edit_TimeToError, a.MotorLockTimeToError);
  page.Edit_CotrolPosMode = IndexInList(a.PosCtrlMode, OptionCount("POSCTR"));
  page.Cb_ErrorMode = IndexInList(a.ErrCtrlMode, OptionCount("ERRCTR"));
  page.ComboBox_MotorResol = MotorResolIndex(a.MotorSteps);
  if (std::optional<int> div = StepDivIndex(a.DriverDivSteps, device.modelName)) page.ComboBox_StepDiv = *div;
  // A current byte above 100 shows as 100, and the ampere text follows the clamped value.
  page.ScrollBar_Current = std::min<int>(a.DriverCurrent, 100);
  page.Text_Current = CurrentText(page.ScrollBar_Current, device.maxCurrentDeciAmps, sep);
  // Only 1 to 99 counts as automatic reduction. A 0 (which FillDriveFromPage writes when reduction
  // is off) and 100 or above both untick it, and the reduced bar then keeps its previous position
  // and text.
  if (a.DriverCurrentRed >= 1 && a.DriverCurrentRed <= 99) {
    page.ScrollBar_RedCurrent_Enabled = true;
    page.ScrollBar_RedCurrent = a.DriverCurrentRed;
    page.Text_RedCurrent = CurrentText(page.ScrollBar_RedCurrent, device.maxCurrentDeciAmps, sep);
    page.cb_AutoRed = true;
  } else {
    page.ScrollBar_RedCurrent_Enabled = false;
    page.cb_AutoRed = false;
  }

  ShowNumber(page.Edit_AinMin, c.analog.LoVal, 6, 3, sep);
  ShowNumber(page.Edit_AinMax, c.analog.HiVal, 6, 3, sep);
  page.ComboBox_MBusRate = BaudIndex(c.rs485.Baud);
  // A stored address n becomes index n-1, and a stored 0 also shows as index 0 (address 1); an
  // address beyond kModbusAddressCount shows no selection.
  page.ComboBox_ModbusAdr = IndexInList(c.rs485.ID == 0 ? 0 : c.rs485.ID - 1, kModbusAddressCount);
  page.CB_ModbusAckDelay = c.rs485.AckDelay != 0;
  for (int k = 0; k < ConfigPage::kInputs; ++k) {
    const InputSetting& in = c.inputs.In[k];
    // Filter bytes of 7 or more have no entry among the seven IO_FILTER options, so they show as
    // the first entry.
    page.Cb_Filter_IN[k] = in.Filter >= 7 ? 0 : in.Filter;
    page.Cb_Neg_IN[k] = in.Level != 0;
  }
}

}  // namespace ktr
