#pragma once
// Every configuration parameter described as data: which page control shows
// it, which block field holds it, its range, decimals, option texts, title and
// help text. The option lists of the configuration pages, the validators, the
// hover help and the axis calculator all read this one table.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "util/language.h"

namespace ktr {

enum class ParamKind {
  List,       // a drop-down list; the block holds the 0-based item index
  Decimal,    // a float edit field
  Integer,    // an integer edit field
  Check,      // a check box
  Scroll,     // a scroll bar in percent
  NumberList  // a drop-down list whose entry text is the stored number
};

struct ParamDescriptor {
  static constexpr std::size_t kMaxOptions = 32;

  std::string_view key;      // vocabulary key, e.g. "UNIT"
  std::string_view control;  // page control; "Cb_Filter_IN" and "Cb_Neg_IN" name the nine-row families
  std::string_view field;    // block field
  ParamKind kind;
  double min;
  double max;
  int decimals;  // decimals the validator writes back (Decimal only)
  int optionCount;
  std::array<std::string_view, kMaxOptions> options;
  std::string_view title;  // Polish, as the controller tools have it
  std::string_view help;
  std::string_view titleEn;
  std::string_view helpEn;

  std::span<const std::string_view> Options() const { return {options.data(), static_cast<std::size_t>(optionCount)}; }
};

// The whole table.
std::span<const ParamDescriptor> ParamDescriptors();
// By vocabulary key ("HOME") or by page control ("Cb_HomeMode"; "Cb_Filter_IN3"
// finds the filter family). nullptr when unknown.
const ParamDescriptor* FindParamByKey(std::string_view key);
const ParamDescriptor* FindParamByControl(std::string_view control);

// The option texts of the lists whose items are not in a vocabulary key.
inline constexpr std::array<std::string_view, 6> kMotorResolItems = {"400   (0,9°)", "300   (1,2°)",  "200   (1,8°)",
                                                                     "100   (3,6°)", "48     (7,5°)", "24     (15°)"};
// Steps per revolution by item index of the motor-steps list; the two extra
// entries past the list's six items are kept for controllers that report them.
inline constexpr std::array<int, 8> kMotorStepsByIndex = {400, 300, 200, 100, 48, 24, 40, 64};

inline constexpr std::array<std::string_view, 8> kStepDivItemsKtr320 = {"2", "8", "10", "16", "20", "32", "40", "64"};
inline constexpr std::array<std::string_view, 8> kStepDivItemsKtr310 = {"2", "8", "10", "16", "20", "32", "64", "128"};

inline constexpr std::array<std::string_view, 8> kBaudRateItems = {"9600",   "19200",  "38400",  "57600",
                                                                   "115200", "230400", "460800", "921600"};
// The list's selection on a page that has not been filled yet ("38400").
inline constexpr int kBaudRateDefaultIndex = 2;
inline constexpr int kModbusAddressCount = 32;  // items "1" .. "32"

inline constexpr std::array<std::string_view, 3> kStartModeItems = {
    "Nie aktywuj automatycznie programu ruchu", "Aktywuj program ruchu po włączeniu zasilania",
    "Aktywuj program ruchu wejściem IN1 (stanem wysokim)"};

// What the help pane shows when the pointer rests on a configuration control:
// "title: help" in the given language. nullopt for controls without help,
// which leave the pane as it is.
std::optional<std::string> ParamHoverHelp(std::string_view control, Language lang = Language::Polish);

}  // namespace ktr
