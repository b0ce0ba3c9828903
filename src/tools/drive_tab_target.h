#pragma once
// What the diagnostic windows need of the configuration page's drive tab,
// in plain types: neither side includes the other's window headers.
// The page implements it and is plugged into the tools with
// ToolsWindows::SetDriveTab; until then the tools work without it.

#include <cstdint>
#include <optional>

#include "tools/axis_calculator.h"
#include "util/rgb.h"

namespace ktr {

class DriveTabTarget {
 public:
  virtual ~DriveTabTarget() = default;
  // The number of the entry selected in the step-division list; nullopt when
  // none is selected.
  virtual std::optional<int> StepDivision() const = 0;
  // The axis calculator's OK: fill the drive tab's fields from the result
  // (only those result.FillsDriveFields() and its optional members name) and
  // refresh the unit labels.
  virtual void ApplyAxisCalculator(const AxisCalculatorResult& result) = 0;
  // The encoder resolution the encoder test compares with: the drive block
  // as last read, filled or loaded, not an unsaved edit.
  virtual std::uint16_t DriveBlockEncoderResolution() const = 0;
  // The encoder test found a resolution that does not match: colour the
  // resolution field.
  virtual void MarkEncoderResolution(Rgb colour) = 0;
};

}  // namespace ktr
