/*
 * Maps the configuration blocks to and from the INI text of the settings file through one table of
 * key specs, each holding a section, a key, how the value is stored, a default and a function that
 * returns the field's address in a ControllerConfig. ForEachKey walks the axis, input and AIN0
 * tables in a fixed order. Saving turns each field into text with ValueText and sets it in an
 * IniText built from the old contents, with VOZ_PROGRAM.Activate last. Loading runs StoreValue per
 * key, so a missing or unreadable key takes its default. The page functions fill the blocks from
 * the page before writing, or show the loaded blocks on the page.
 */
#include "params/settings_file.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "util/file_io.h"
#include "util/ini_text.h"
#include "util/text_parse.h"

namespace ktr {

namespace {

// The Gear default that ReadGear returns. The table's def for Gear is never read, because
// StoreValue sends GearFloat to ReadGear.
constexpr float kGearDefault = 1000;

// How a key's value is held in the blocks.
enum class Store {
  U8,         // integer cut to 8 bits
  U16,        // integer cut to 16 bits
  U32,        // integer cut to 32 bits
  // A fraction is lost on the round trip: 10.7 is written as "10" and read back as 10.0f.
  FloatInt,   // float written truncated toward zero, read as an integer
  GearFloat,  // float written and read as a decimal number
};

struct KeySpec {
  std::string_view section;
  std::string_view key;
  Store store;
  // Used when the key is missing or its text does not parse. For U32 it is cast to unsigned, and
  // it is ignored for GearFloat.
  int def;
  // Returns the address of this key's field in the given config. The Store value decides the type
  // it is cast to, so the two must agree or the field is misread.
  void* (*field)(ControllerConfig&);
};

// Turns a pointer to an AxisParams member into a plain function, so each table entry is a constant
// initialised without state.
template <auto Member>
void* AxisField(ControllerConfig& c) {
  return &(c.axis.*Member);
}

// The keys in the order a new file gets them; input sections are added below.
const KeySpec kAxisKeys[] = {
    {"Axis0", "Unit", Store::U8, 0, AxisField<&AxisParams::Unit>},
    {"Axis0", "Gear", Store::GearFloat, 1000, AxisField<&AxisParams::Gear>},
    {"Axis0", "Acc", Store::FloatInt, 10, AxisField<&AxisParams::Acc>},
    {"Axis0", "Dec", Store::FloatInt, 10, AxisField<&AxisParams::Dec>},
    {"Axis0", "Vel", Store::FloatInt, 10, AxisField<&AxisParams::Vel>},
    {"Axis0", "EncResol", Store::U16, 1600, AxisField<&AxisParams::EncResol>},
    {"Axis0", "EncOffset", Store::U16, 0, AxisField<&AxisParams::EncOffset>},
    {"Axis0", "HomeMode", Store::U8, 0, AxisField<&AxisParams::HomeMode>},
    {"Axis0", "LimitMode", Store::U8, 0, AxisField<&AxisParams::LimitMode>},
    {"Axis0", "InKL", Store::U8, 0, AxisField<&AxisParams::InKL>},
    {"Axis0", "InKR", Store::U8, 1, AxisField<&AxisParams::InKR>},
    {"Axis0", "PosCtrlMode", Store::U8, 0, AxisField<&AxisParams::PosCtrlMode>},
    {"Axis0", "ErrCtrlMode", Store::U8, 0, AxisField<&AxisParams::ErrCtrlMode>},
    {"Axis0", "Kp", Store::U16, 1, AxisField<&AxisParams::Kp>},
    {"Axis0", "MotorSteps", Store::U16, 200, AxisField<&AxisParams::MotorSteps>},
    {"Axis0", "DriverDivSteps", Store::U16, 64, AxisField<&AxisParams::DriverDivSteps>},
    {"Axis0", "DriverCurrent", Store::U8, 50, AxisField<&AxisParams::DriverCurrent>},
    {"Axis0", "DriverCurrentRed", Store::U8, 0, AxisField<&AxisParams::DriverCurrentRed>},
    {"Axis0", "CorrectionVMAXpercent", Store::U8, 50, AxisField<&AxisParams::CorrectionVMAXpercent>},
    {"Axis0", "MotorLockTimeToError", Store::U16, 50, AxisField<&AxisParams::MotorLockTimeToError>},
};

// K is both the 0-based slot in In and the number in the section name, so IN0 .. IN8 map to In[0]
// .. In[8].
template <int K>
void* InputFilter(ControllerConfig& c) {
  return &c.inputs.In[K].Filter;
}
template <int K>
void* InputLevel(ControllerConfig& c) {
  return &c.inputs.In[K].Level;
}

// Expands to two entries per input, Filter then Level, and stringizes k into the section name:
// KTR_INPUT_KEYS(3) gives IN3.Filter and IN3.Level.
#define KTR_INPUT_KEYS(k) \
  {"IN" #k, "Filter", Store::U8, 0, InputFilter<k>}, { "IN" #k, "Level", Store::U8, 0, InputLevel<k> }
const KeySpec kInputKeys[] = {KTR_INPUT_KEYS(0), KTR_INPUT_KEYS(1), KTR_INPUT_KEYS(2),
                              KTR_INPUT_KEYS(3), KTR_INPUT_KEYS(4), KTR_INPUT_KEYS(5),
                              KTR_INPUT_KEYS(6), KTR_INPUT_KEYS(7), KTR_INPUT_KEYS(8)};
#undef KTR_INPUT_KEYS

// The AIN0 section also holds the RS-485 Baud and ID, which live in c.rs485 and not in c.analog.
// The captureless lambdas convert to the field function pointer.
const KeySpec kAinKeys[] = {
    {"AIN0", "LoVal", Store::FloatInt, 0, [](ControllerConfig& c) -> void* { return &c.analog.LoVal; }},
    {"AIN0", "HiVal", Store::FloatInt, 10, [](ControllerConfig& c) -> void* { return &c.analog.HiVal; }},
    {"AIN0", "Baud", Store::U32, 2, [](ControllerConfig& c) -> void* { return &c.rs485.Baud; }},
    {"AIN0", "ID", Store::U8, 1, [](ControllerConfig& c) -> void* { return &c.rs485.ID; }},
};

constexpr std::string_view kProgramSection = "VOZ_PROGRAM";
constexpr std::string_view kActivateKey = "Activate";

// The order axis, inputs, AIN0 is the key order of a new file and of SettingsKeyValues.
template <typename F>
void ForEachKey(F&& f) {
  for (const KeySpec& k : kAxisKeys) f(k);
  for (const KeySpec& k : kInputKeys) f(k);
  for (const KeySpec& k : kAinKeys) f(k);
}

// Truncation toward zero as the file stores floats; values no 32-bit integer
// holds are kept at the nearest one, and a value that is not a number as 0.
std::int32_t TruncatedInt(float v) {
  if (std::isnan(v)) return 0;
  // The comparison is done in double so a large float checks cleanly against the 32-bit limits:
  // 3.0e9f gives 2147483647, and -2.9f gives -2.
  double t = std::trunc(static_cast<double>(v));
  if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(t);
}

// Takes a non-const config only because the field functions do, so the save paths pass a copy.
std::string ValueText(const KeySpec& k, ControllerConfig& c) {
  void* f = k.field(c);
  switch (k.store) {
    case Store::U8:
      return std::to_string(*static_cast<std::uint8_t*>(f));
    case Store::U16:
      return std::to_string(*static_cast<std::uint16_t*>(f));
    case Store::U32:
      return std::to_string(*static_cast<std::uint32_t*>(f));
    case Store::FloatInt:
      return std::to_string(TruncatedInt(*static_cast<float*>(f)));
    case Store::GearFloat:
      return GearText(*static_cast<float*>(f));
  }
  // Reached only for a Store value outside the enumerators.
  return {};
}

// A missing key or text that does not parse as a whole gives def.
int ReadInt(const IniText& ini, std::string_view section, std::string_view key, int def) {
  std::optional<std::string> text = ini.Get(section, key);
  if (!text) return def;
  // As the platform's integer reader takes it: decimal with an optional
  // sign, or hexadecimal after "0x" or "$".
  return ParseInteger<std::int32_t>(*text, kSettingsIntSyntax).value_or(def);
}

// A 32-bit key is written unsigned (a baud rate), so it reads the whole
// unsigned range as well as the signed one the platform's reader takes.
std::uint32_t ReadU32(const IniText& ini, std::string_view section, std::string_view key, std::uint32_t def) {
  std::optional<std::string> text = ini.Get(section, key);
  if (!text) return def;
  // Accepts the range from the signed 32-bit minimum to the unsigned maximum. A negative value
  // wraps in the cast, so "-1" becomes 4294967295.
  const std::optional<std::int64_t> v = ParseInteger<std::int64_t>(
      *text, kSettingsIntSyntax, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::uint32_t>::max());
  return v ? static_cast<std::uint32_t>(*v) : def;
}

// Always reads Axis0.Gear, the only GearFloat key. A value beyond the float range, such as 1e40,
// would turn into infinity on the cast, so it gives the default instead.
float ReadGear(const IniText& ini) {
  std::optional<std::string> text = ini.Get("Axis0", "Gear");
  if (!text) return kGearDefault;
  std::optional<double> v = ParseDecimalText(*text);
  if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) return kGearDefault;
  return static_cast<float>(*v);
}

// Gear and U32 are taken first because their syntax or range differs. Every other kind is read as
// a 32-bit integer and cut to its field, so 300 in a U8 field becomes 44 and 70000 in a U16 field
// becomes 4464.
void StoreValue(const KeySpec& k, ControllerConfig& c, const IniText& ini) {
  void* f = k.field(c);
  if (k.store == Store::GearFloat) {
    *static_cast<float*>(f) = ReadGear(ini);
    return;
  }
  if (k.store == Store::U32) {
    *static_cast<std::uint32_t*>(f) = ReadU32(ini, k.section, k.key, static_cast<std::uint32_t>(k.def));
    return;
  }
  std::int32_t v = ReadInt(ini, k.section, k.key, k.def);
  switch (k.store) {
    case Store::U8:
      *static_cast<std::uint8_t*>(f) = static_cast<std::uint8_t>(v);
      break;
    case Store::U16:
      *static_cast<std::uint16_t*>(f) = static_cast<std::uint16_t>(v);
      break;
    case Store::FloatInt:
      *static_cast<float*>(f) = static_cast<float>(v);
      break;
    // Both were handled above and are listed here so the switch names every enumerator.
    case Store::U32:
    case Store::GearFloat:
      break;
  }
}

}  // namespace

// std::to_chars writes "." whatever the locale. With 15 significant digits the float 0.1f becomes
// "0.100000001490116". Non-finite values get fixed words, and "0" is returned if to_chars fails.
std::string GearText(float gear) {
  double v = gear;
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  if (ec != std::errc()) return "0";
  return std::string(buf, ptr);
}

// The IniText keeps the lines of the old contents that the key table does not name. The config is
// copied because ValueText needs a non-const one.
std::string SaveSettingsText(std::string_view existing, const ControllerConfig& config, int activate) {
  IniText ini(existing);
  ControllerConfig c = config;
  ForEachKey([&](const KeySpec& k) { ini.Set(k.section, k.key, ValueText(k, c)); });
  ini.Set(kProgramSection, kActivateKey, std::to_string(activate));
  return ini.Text();
}

// Gives the same keys and texts as a save, without building an INI text.
std::vector<SettingsKeyValue> SettingsKeyValues(const ControllerConfig& config, int activate) {
  std::vector<SettingsKeyValue> out;
  ControllerConfig c = config;
  ForEachKey([&](const KeySpec& k) { out.push_back({k.section, k.key, ValueText(k, c)}); });
  out.push_back({kProgramSection, kActivateKey, std::to_string(activate)});
  return out;
}

// Activate is cut to 8 bits in startMode, but the whole value read is returned: 258 is stored as 2
// and returned as 258.
int LoadSettingsText(std::string_view text, ControllerConfig& config) {
  IniText ini(text);
  ForEachKey([&](const KeySpec& k) { StoreValue(k, config, ini); });
  int activate = ReadInt(ini, kProgramSection, kActivateKey, 0);
  config.startMode.Activate = static_cast<std::uint8_t>(activate);
  return activate;
}

// A file that does not exist is not an error here. It is written as a new file.
std::optional<std::string> SaveSettingsFile(const std::string& path, const ControllerConfig& config, int activate) {
  const FileRead existing = ReadWholeFile(path);
  // Without the old contents their foreign lines would be lost.
  if (existing.exists() && !existing.ok()) return existing.error;
  return WriteFileAtomically(path, SaveSettingsText(existing.bytes, config, activate));
}

// Read errors are not reported: the bytes returned are parsed, and any key they lack takes its
// default.
int LoadSettingsFile(const std::string& path, ControllerConfig& config) {
  return LoadSettingsText(ReadWholeFile(path).bytes, config);
}

// The drive fill runs first. If it stops, the I/O fill and the write are skipped. Warnings are
// collected even from a fill that lets the save go on.
SettingsSaveOutcome SaveSettingsFromPage(const std::string& path, ConfigPage& page, ControllerConfig& config,
                                         char systemSeparator) {
  SettingsSaveOutcome out;
  FillResult drive = FillDriveFromPage(page, config.axis, systemSeparator);
  if (drive.warning) out.fieldWarnings.push_back(*drive.warning);
  if (!drive.proceed()) {
    out.pageError = true;
    return out;
  }
  FillResult io = FillIoFromPage(page, config.analog, config.rs485, config.inputs, systemSeparator);
  if (io.warning) out.fieldWarnings.push_back(*io.warning);
  if (!io.proceed()) {
    out.pageError = true;
    return out;
  }
  // The radio group's index goes into the blocks and, unchanged, into the file's Activate key.
  config.startMode.Activate = static_cast<std::uint8_t>(page.Rb_RunProgramMode);
  out.fileError = SaveSettingsFile(path, config, page.Rb_RunProgramMode);
  return out;
}

std::optional<std::string> LoadSettingsToPage(const std::string& path, ConfigPage& page, ControllerConfig& config,
                                              const PageDevice& device, char systemSeparator) {
  const FileRead file = ReadWholeFile(path);
  // Returns before config is touched, so a file that cannot be read changes nothing.
  if (file.exists() && !file.ok()) return file.error;
  int activate = LoadSettingsText(file.bytes, config);
  // Only 0 .. 2 match the three start-mode items. Any other value, such as 5, leaves the group
  // with no selection (-1).
  page.Rb_RunProgramMode = activate >= 0 && activate < 3 ? activate : -1;
  ShowBlocksKeepingAckDelay(config, device, page, systemSeparator);
  return std::nullopt;
}

}  // namespace ktr
