#include "params/settings_file.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <system_error>

#include "params/ini_text.h"

namespace ktr {

namespace {

namespace fs = std::filesystem;

constexpr float kGearDefault = 1000;

// How a key's value is held in the blocks.
enum class Store {
  U8,         // integer cut to 8 bits
  U16,        // integer cut to 16 bits
  U32,        // integer cut to 32 bits
  FloatInt,   // float written truncated toward zero, read as an integer
  GearFloat,  // float written and read as a decimal number
};

struct KeySpec {
  std::string_view section;
  std::string_view key;
  Store store;
  int def;
  void* (*field)(ControllerConfig&);
};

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

template <int K>
void* InputFilter(ControllerConfig& c) {
  return &c.inputs.In[K].Filter;
}
template <int K>
void* InputLevel(ControllerConfig& c) {
  return &c.inputs.In[K].Level;
}

#define KTR_INPUT_KEYS(k) \
  {"IN" #k, "Filter", Store::U8, 0, InputFilter<k>}, { "IN" #k, "Level", Store::U8, 0, InputLevel<k> }
const KeySpec kInputKeys[] = {KTR_INPUT_KEYS(0), KTR_INPUT_KEYS(1), KTR_INPUT_KEYS(2),
                              KTR_INPUT_KEYS(3), KTR_INPUT_KEYS(4), KTR_INPUT_KEYS(5),
                              KTR_INPUT_KEYS(6), KTR_INPUT_KEYS(7), KTR_INPUT_KEYS(8)};
#undef KTR_INPUT_KEYS

const KeySpec kAinKeys[] = {
    {"AIN0", "LoVal", Store::FloatInt, 0, [](ControllerConfig& c) -> void* { return &c.analog.LoVal; }},
    {"AIN0", "HiVal", Store::FloatInt, 10, [](ControllerConfig& c) -> void* { return &c.analog.HiVal; }},
    {"AIN0", "Baud", Store::U32, 2, [](ControllerConfig& c) -> void* { return &c.rs485.Baud; }},
    {"AIN0", "ID", Store::U8, 1, [](ControllerConfig& c) -> void* { return &c.rs485.ID; }},
};

constexpr std::string_view kProgramSection = "VOZ_PROGRAM";
constexpr std::string_view kActivateKey = "Activate";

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
  double t = std::trunc(static_cast<double>(v));
  if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(t);
}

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
  return {};
}

// An integer as the platform's integer reader takes it: decimal with an
// optional sign, or hexadecimal after "0x" or "$".
std::optional<std::int32_t> ParseIniInteger(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (s.starts_with("0x") || s.starts_with("0X")) {
    base = 16;
    s.remove_prefix(2);
  } else if (s.starts_with("$")) {
    base = 16;
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  if (base == 16) {
    // Hexadecimal covers the 32 bits, so 0xFFFFFFFF reads as -1.
    if (v > 0xFFFFFFFFull) return std::nullopt;
    std::int64_t signedValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    return static_cast<std::int32_t>(negative ? -signedValue : signedValue);
  }
  std::int64_t sv = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
  if (v > 0x80000000ull || sv > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(sv);
}

int ReadInt(const IniText& ini, std::string_view section, std::string_view key, int def) {
  std::optional<std::string> text = ini.Get(section, key);
  if (!text) return def;
  return ParseIniInteger(*text).value_or(def);
}

float ReadGear(const IniText& ini) {
  std::optional<std::string> text = ini.Get("Axis0", "Gear");
  if (!text) return kGearDefault;
  std::optional<double> v = ParseDecimalText(*text);
  if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) return kGearDefault;
  return static_cast<float>(*v);
}

void StoreValue(const KeySpec& k, ControllerConfig& c, const IniText& ini) {
  void* f = k.field(c);
  if (k.store == Store::GearFloat) {
    *static_cast<float*>(f) = ReadGear(ini);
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
    case Store::U32:
      *static_cast<std::uint32_t*>(f) = static_cast<std::uint32_t>(v);
      break;
    case Store::FloatInt:
      *static_cast<float*>(f) = static_cast<float>(v);
      break;
    case Store::GearFloat:
      break;
  }
}

std::string UniqueSuffix() {
  static std::mt19937_64 rng{std::random_device{}()};
  std::ostringstream s;
  s << std::hex << rng();
  return s.str();
}

}  // namespace

std::string GearText(float gear) {
  double v = gear;
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  if (ec != std::errc()) return "0";
  return std::string(buf, ptr);
}

std::string SaveSettingsText(std::string_view existing, const ControllerConfig& config, int activate) {
  IniText ini(existing);
  ControllerConfig c = config;
  ForEachKey([&](const KeySpec& k) { ini.Set(k.section, k.key, ValueText(k, c)); });
  ini.Set(kProgramSection, kActivateKey, std::to_string(activate));
  return ini.Text();
}

int LoadSettingsText(std::string_view text, ControllerConfig& config) {
  IniText ini(text);
  ForEachKey([&](const KeySpec& k) { StoreValue(k, config, ini); });
  int activate = ReadInt(ini, kProgramSection, kActivateKey, 0);
  config.startMode.Activate = static_cast<std::uint8_t>(activate);
  return activate;
}

FileBytes ReadWholeFile(const std::string& path) {
  FileBytes out;
  std::error_code ec;
  if (!fs::exists(path, ec)) return out;
  out.exists = true;
  std::ifstream in(path, std::ios::binary);
  if (!in || !fs::is_regular_file(path, ec)) {
    out.error = "Nie można odczytać pliku " + path;
    return out;
  }
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) {
    out.error = "Nie można odczytać pliku " + path;
    return out;
  }
  out.bytes = s.str();
  return out;
}

std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes) {
  std::error_code ec;
  fs::path target(path);
  // Writing through a link replaces the file it points to, not the link.
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::read_symlink(target, ec);
    if (!ec) target = resolved.is_absolute() ? resolved : target.parent_path() / resolved;
  }
  fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  // A short name of its own, so a long target name cannot make it too long.
  fs::path temp = dir / (".ktr-save-" + UniqueSuffix() + ".tmp");

  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return "Nie można zapisać pliku " + path + ": " + why;
  };
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return fail("nie można utworzyć pliku tymczasowego");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) return fail("błąd zapisu");
    out.close();
    if (out.fail()) return fail("błąd zapisu");
  }
  fs::file_status old = fs::status(target, ec);
  if (!ec && fs::exists(old)) fs::permissions(temp, old.permissions(), ec);
  ec.clear();
  fs::rename(temp, target, ec);
  if (ec) return fail(ec.message());
  return std::nullopt;
}

std::optional<std::string> SaveSettingsFile(const std::string& path, const ControllerConfig& config, int activate) {
  FileBytes existing = ReadWholeFile(path);
  // Without the old contents their foreign lines would be lost.
  if (existing.error) return existing.error;
  return WriteFileAtomically(path, SaveSettingsText(existing.bytes, config, activate));
}

int LoadSettingsFile(const std::string& path, ControllerConfig& config) {
  FileBytes file = ReadWholeFile(path);
  return LoadSettingsText(file.bytes, config);
}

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
  config.startMode.Activate = static_cast<std::uint8_t>(page.Rb_RunProgramMode);
  out.fileError = SaveSettingsFile(path, config, page.Rb_RunProgramMode);
  return out;
}

std::optional<std::string> LoadSettingsToPage(const std::string& path, ConfigPage& page, ControllerConfig& config,
                                              const PageDevice& device, char systemSeparator) {
  FileBytes file = ReadWholeFile(path);
  if (file.error) return file.error;
  int activate = LoadSettingsText(file.bytes, config);
  page.Rb_RunProgramMode = activate >= 0 && activate < 3 ? activate : -1;
  bool ackDelay = page.CB_ModbusAckDelay;
  ShowBlocksOnPage(config, device, page, systemSeparator);
  page.CB_ModbusAckDelay = ackDelay;
  return std::nullopt;
}

}  // namespace ktr
