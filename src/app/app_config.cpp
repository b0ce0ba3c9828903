/*
 * Maps each workbench setting to a section and key of config.ini through IniFile, which reopens
 * the file on every call, so a getter always sees the latest write. Getters fall back to defaults,
 * and DecimalPoint and the retentive codes also reject values out of range. WriteCloseDown saves
 * the main window's state at exit, and FindExistingConfigIni locates the file for the command-line
 * tools.
 */
#include "app/app_config.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace ktr {

namespace {
constexpr const char* kSettings = "Settings";
constexpr const char* kCommunication = "Communication";
constexpr const char* kUserRegister = "UserRegister";
constexpr const char* kRetentive = "Retentive";

// Builds a user-register key: n = 3 with "addr" gives "Edit3_addr".
std::string regKey(int n, const char* suffix) { return "Edit" + std::to_string(n) + "_" + suffix; }
}  // namespace

std::string MainWindowCaption() { return std::string(kProgramTitle) + "  ver.: " + kProgramVersion; }

AppConfig::AppConfig(std::string path) : ini_(std::move(path)) {}

int AppConfig::DecimalPoint() const {
  // A stored 7 reads as 4 and -1 as 0; a missing or unparsable key gives 2.
  return std::clamp(ini_.readInt(kSettings, "DecimalPoint", kDefaultDecimalPoint), 0, kMaxDecimalPoint);
}
bool AppConfig::SetDecimalPoint(int value) { return ini_.writeInt(kSettings, "DecimalPoint", value); }

int AppConfig::HidDevNum() const { return ini_.readInt(kSettings, "HidDevNum", 0); }
bool AppConfig::SetHidDevNum(int value) { return ini_.writeInt(kSettings, "HidDevNum", value); }

bool AppConfig::SerialEnable() const { return ini_.readBool(kCommunication, "SerialEnable", false); }
bool AppConfig::SetSerialEnable(bool value) { return ini_.writeBool(kCommunication, "SerialEnable", value); }

int AppConfig::SerialComName() const { return ini_.readInt(kCommunication, "SerialComName", 0); }
bool AppConfig::SetSerialComName(int value) { return ini_.writeInt(kCommunication, "SerialComName", value); }

std::string AppConfig::SerialComPath() const { return ini_.readString(kCommunication, "SerialComPath", ""); }
bool AppConfig::SetSerialComPath(const std::string& value) {
  return ini_.writeString(kCommunication, "SerialComPath", value);
}

// n = 2 gives "Rejestr B", and DefaultUserRegAddr gives "2" for it, two addresses per row.
std::string AppConfig::DefaultUserRegName(int n) { return std::string("Rejestr ") + static_cast<char>('A' + n - 1); }
std::string AppConfig::DefaultUserRegAddr(int n) { return std::to_string(2 * (n - 1)); }

std::string AppConfig::UserRegName(int n) const {
  return ini_.readString(kUserRegister, regKey(n, "name"), DefaultUserRegName(n));
}
std::string AppConfig::UserRegAddr(int n) const {
  return ini_.readString(kUserRegister, regKey(n, "addr"), DefaultUserRegAddr(n));
}
int AppConfig::UserRegType(int n) const { return ini_.readInt(kUserRegister, regKey(n, "type"), 0); }

bool AppConfig::SetUserRegName(int n, const std::string& value) {
  return ini_.writeString(kUserRegister, regKey(n, "name"), value);
}
bool AppConfig::SetUserRegAddr(int n, const std::string& value) {
  return ini_.writeString(kUserRegister, regKey(n, "addr"), value);
}
bool AppConfig::SetUserRegType(int n, int value) { return ini_.writeInt(kUserRegister, regKey(n, "type"), value); }

int AppConfig::RetentiveReadCode() const { return ini_.readInt(kRetentive, "ReadCode", 5501); }
int AppConfig::RetentiveSaveCode() const { return ini_.readInt(kRetentive, "SaveCode", 5502); }
int AppConfig::RetentiveResetCode() const { return ini_.readInt(kRetentive, "ResetCode", 5503); }

RetentiveCodes AppConfig::ValidRetentiveCodes() const {
  RetentiveCodes codes;
  // Checks the int from the file before narrowing it to 16 bits, so 70000 or -1 keep the
  // RetentiveCodes default instead of wrapping.
  auto take = [](int value, std::uint16_t def) { return value >= 0 && value <= 0xFFFF ? std::uint16_t(value) : def; };
  codes.read = take(RetentiveReadCode(), codes.read);
  codes.save = take(RetentiveSaveCode(), codes.save);
  codes.reset = take(RetentiveResetCode(), codes.reset);
  return codes;
}

bool WriteCloseDown(AppConfig& config, const CloseDownState& state) {
  // Each setter is called before "&& ok", so a failed write never skips the keys after it; ok only
  // records that some write failed.
  bool ok = true;
  for (int n = 1; n <= kUserRegisterRows; ++n) {
    // The array is indexed from 0 while the keys count from 1.
    const UserRegisterRowConfig& row = state.rows[static_cast<std::size_t>(n - 1)];
    ok = config.SetUserRegName(n, row.name) && ok;
    ok = config.SetUserRegAddr(n, row.addr) && ok;
    ok = config.SetUserRegType(n, row.type) && ok;
  }
  ok = config.SetSerialEnable(state.serialEnable) && ok;
  ok = config.SetSerialComName(state.serialComName) && ok;
  ok = config.SetSerialComPath(state.serialComPath) && ok;
  ok = config.SetHidDevNum(state.hidDevNum) && ok;
  return ok;
}

RetentiveCodes ConfiguredRetentiveCodes() {
  const auto path = FindExistingConfigIni();
  // Without a found file the default-constructed codes are used; with one, each invalid code still
  // falls back on its own.
  return path ? AppConfig(*path).ValidRetentiveCodes() : RetentiveCodes{};
}

std::optional<std::string> FindExistingConfigIni() {
  namespace fs = std::filesystem;
  std::error_code ec;
  // /proc/self/exe links to the running binary; if it cannot be read, only the per-user folder is
  // tried.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path beside = exe.parent_path() / "config.ini";
    if (fs::is_regular_file(beside, ec)) return beside.string();
  }
  fs::path base;
  // An unset or empty XDG_CONFIG_HOME falls back to $HOME/.config; with neither set there is
  // nowhere to look.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = fs::path(home) / ".config";
  else
    return std::nullopt;
  const fs::path user = base / "ktr-konfigurator" / "config.ini";
  // Only an existing regular file counts, so a missing one gives nullopt rather than a path to
  // create.
  if (fs::is_regular_file(user, ec)) return user.string();
  return std::nullopt;
}

}  // namespace ktr
