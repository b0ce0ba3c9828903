#pragma once
// config.ini: what the workbench remembers between runs (user-register rows,
// display precision, USB device choice, serial port choice, the action codes
// of the controller's non-volatile register memory). Every getter reads the
// file afresh and every setter writes one key.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/ini_file.h"
#include "util/retentive_codes.h"

namespace ktr {

inline constexpr const char* kProgramTitle = "KTR-KONFIGURATOR";
inline constexpr const char* kProgramVersion = "3.27";
// The main window's caption (two blanks before "ver.").
std::string MainWindowCaption();

inline constexpr int kUserRegisterRows = 14;
inline constexpr int kDefaultDecimalPoint = 2;
inline constexpr int kMaxDecimalPoint = 4;

class AppConfig {
 public:
  explicit AppConfig(std::string path);

  const std::string& path() const { return ini_.path(); }
  bool exists() const { return ini_.exists(); }
  IniFile& ini() { return ini_; }

  // Settings/DecimalPoint, limited to 0..4 so a hand-edited file cannot ask
  // the number formatting for a negative or absurd precision.
  int DecimalPoint() const;
  bool SetDecimalPoint(int value);
  int HidDevNum() const;
  bool SetHidDevNum(int value);

  bool SerialEnable() const;
  bool SetSerialEnable(bool value);
  // Index into the connection window's port list.
  int SerialComName() const;
  bool SetSerialComName(int value);
  // The port's own name; it wins over the index when still listed.
  std::string SerialComPath() const;
  bool SetSerialComPath(const std::string& value);

  // n is the number in the key (Edit<n>_name etc.), 1..14.
  std::string UserRegName(int n) const;
  std::string UserRegAddr(int n) const;
  int UserRegType(int n) const;
  bool SetUserRegName(int n, const std::string& value);
  bool SetUserRegAddr(int n, const std::string& value);
  bool SetUserRegType(int n, int value);

  // Action codes of the non-volatile register memory (read, save, reset).
  int RetentiveReadCode() const;
  int RetentiveSaveCode() const;
  int RetentiveResetCode() const;
  // The three as the wire carries them; a code outside 0..65535 keeps its default.
  RetentiveCodes ValidRetentiveCodes() const;

  static std::string DefaultUserRegName(int n);  // "Rejestr A" for n = 1 ...
  static std::string DefaultUserRegAddr(int n);  // "0", "2", ... "26"

 private:
  IniFile ini_;
};

// What the main window holds at close-down.
struct UserRegisterRowConfig {
  std::string name;  // text of the name field Edit<n>
  std::string addr;  // text of Edit_AddrUserReg<n>
  int type = 0;      // item index of Cb_Type_UserReg<n>, -1 without selection
};

struct CloseDownState {
  std::array<UserRegisterRowConfig, kUserRegisterRows> rows;  // index n - 1
  bool serialEnable = false;
  int serialComName = 0;
  std::string serialComPath;
  int hidDevNum = 0;
};

// Writes the close-down keys in their order: the rows' names, addresses and
// types for n = 1..14, then the serial choice, port index and name, then the
// USB device number. DecimalPoint is not written. False if any write failed.
bool WriteCloseDown(AppConfig& config, const CloseDownState& state);

// An existing config.ini as the workbench finds it, for the command-line
// tools: beside the running executable (portable use), else in the per-user
// configuration folder ($XDG_CONFIG_HOME or ~/.config, "ktr-konfigurator").
std::optional<std::string> FindExistingConfigIni();
// The retentive codes of that config.ini, the defaults without one.
RetentiveCodes ConfiguredRetentiveCodes();

}  // namespace ktr
