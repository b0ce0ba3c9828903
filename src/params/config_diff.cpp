/*
 * Compares two configurations through their settings-file key lists and turns one difference back
 * into a change, or into text for people. Diffing and taking both go through the settings-file
 * code, so a difference names a key the file writes, and taking it acts as loading that file
 * would. ShowDifference takes a parameter's title, else a fixed name table, else the bare key, and
 * renders known codes as words.
 */
#include "params/config_diff.h"

#include <algorithm>

#include "params/param_descriptors.h"
#include "params/settings_file.h"
#include "util/ini_text.h"
#include "util/text_parse.h"

namespace ktr {

namespace {

// Names of the keys whose controls carry no help title.
struct ExtraName {
  std::string_view key;
  std::string_view pl;
  std::string_view en;
};
constexpr ExtraName kExtraNames[] = {
    {"DriverCurrent", "Prąd silnika [%]", "Motor current [%]"},
    {"DriverCurrentRed", "Redukcja prądu [%]", "Current reduction [%]"},
    {"MotorSteps", "Kroki silnika na obrót", "Motor steps per revolution"},
    {"HiVal", "Wartość dla sygnału wejściowego 10V", "Value for a 10V input signal"},
    {"Activate", "Uruchamianie programu ruchu", "Motion program start"},
};

const ParamDescriptor* DescriptorOf(std::string_view key) {
  for (const ParamDescriptor& d : ParamDescriptors())
    if (d.field == key) return &d;
  return nullptr;
}

// Values that do not parse as integers are returned as they are. For LimitMode, 3 gives "KL+KR", 2
// "KR" and 0 "none". List parameters show the option at the value's index, except ID, which stays
// a number.
std::string ShownValue(const ParamDescriptor* d, std::string_view key, const std::string& value, Language lang) {
  const bool en = lang == Language::English;
  const std::optional<int> v = ParseInteger<int>(value);
  if (!v) return value;
  if (key == "LimitMode") {
    const bool kl = *v & 1, kr = *v & 2;
    return kl && kr ? "KL+KR" : kl ? "KL" : kr ? "KR" : (en ? "none" : "brak");
  }
  if (key == "Level") return *v ? (en ? "negated" : "zanegowane") : (en ? "normal" : "normalne");
  if (key == "Activate" && *v >= 0 && *v < int(kStartModeItems.size())) {
    static constexpr std::string_view kEn[] = {"Do not start the motion program automatically",
                                               "Start the motion program at power-on",
                                               "Start the motion program by input IN1 (high level)"};
    return std::string(en ? kEn[*v] : kStartModeItems[std::size_t(*v)]);
  }
  if (d && d->kind == ParamKind::List && key != "ID" && *v >= 0 && *v < d->optionCount)
    return std::string(d->options[std::size_t(*v)]);
  return value;
}

}  // namespace

// Pairs the two key lists by position, so both lists must hold the same keys in the same order;
// each config passes its own start mode.
std::vector<ConfigDifference> DiffConfigs(const ControllerConfig& a, const ControllerConfig& b) {
  const auto av = SettingsKeyValues(a, a.startMode.Activate);
  const auto bv = SettingsKeyValues(b, b.startMode.Activate);
  std::vector<ConfigDifference> out;
  for (std::size_t i = 0; i < av.size() && i < bv.size(); ++i)
    if (av[i].value != bv[i].value) out.push_back({av[i].section, av[i].key, av[i].value, bv[i].value});
  return out;
}

std::string DifferenceLine(const ConfigDifference& d) {
  return std::string(d.section) + "." + std::string(d.key) + ": " + d.a + " -> " + d.b;
}

// Writes config as settings text, changes only d's key and loads the text back, so every other key
// the file carries reloads as it was.
void TakeDifference(ControllerConfig& config, const ConfigDifference& d) {
  IniText ini(SaveSettingsText({}, config, config.startMode.Activate));
  ini.Set(d.section, d.key, d.b);
  const Rs485Params keep = config.rs485;  // the reply delay is not in the file
  LoadSettingsText(ini.Text(), config);
  config.rs485.AckDelay = keep.AckDelay;
}

ShownDifference ShowDifference(const ConfigDifference& d, Language lang) {
  const bool en = lang == Language::English;
  const ParamDescriptor* desc = DescriptorOf(d.key);
  std::string name;
  if (desc && !desc->title.empty()) name = std::string(en ? desc->titleEn : desc->title);
  for (const ExtraName& x : kExtraNames)
    if (name.empty() && x.key == d.key) name = std::string(en ? x.en : x.pl);
  // The trimming after this strips trailing spaces and dots from whichever name was chosen.
  if (name.empty()) name = std::string(d.key);
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  // The inputs' sections count from IN0; the pages say IN1.
  if (d.section.size() == 3 && d.section.starts_with("IN")) name += " IN" + std::to_string(d.section[2] - '0' + 1);
  return {name, ShownValue(desc, d.key, d.a, lang), ShownValue(desc, d.key, d.b, lang)};
}

}  // namespace ktr
