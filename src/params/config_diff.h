#pragma once
// The difference of two configurations, key by key as a settings file holds
// them: what `ktr config diff` prints and what the comparison window lists.
// A configuration can come from the controller, a settings file, the factory
// defaults or the pages as edited; all of them are ControllerConfig here.

#include <string>
#include <string_view>
#include <vector>

#include "params/blocks.h"
#include "util/language.h"

namespace ktr {

struct ConfigDifference {
  std::string_view section;  // "Axis0", "IN3", "AIN0", "VOZ_PROGRAM"
  std::string_view key;      // "Vel"
  std::string a;             // the values as the settings file writes them
  std::string b;
};

// The keys whose file values differ, in the file's order.
std::vector<ConfigDifference> DiffConfigs(const ControllerConfig& a, const ControllerConfig& b);

// "Axis0.Vel: 10 -> 20".
std::string DifferenceLine(const ConfigDifference& d);

// Sets d's key in config to d.b, as loading a settings file with that value
// would.
void TakeDifference(ControllerConfig& config, const ConfigDifference& d);

// A difference for people: the parameter's name with its unit and both
// values as the pages show them ("Tryb bazowania", "HOME0", "HOME2").
struct ShownDifference {
  std::string name;
  std::string a;
  std::string b;
};
ShownDifference ShowDifference(const ConfigDifference& d, Language lang);

}  // namespace ktr
