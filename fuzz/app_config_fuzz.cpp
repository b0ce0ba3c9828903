// config.ini from arbitrary bytes, read as the workbench reads it at start-up
// and written back as it writes it at close-down. Checked:
// - the INI text gives back every byte of a file it has not changed;
// - the display precision stays within 0..4, and the retentive codes are the
//   file's where they fit 16 bits and the defaults where not;
// - the close-down write of what was read succeeds, and reading again gives
//   the same rows, serial choice, port and USB device (strings as the
//   platform's rule reads a written value back), while the keys it does not
//   write (precision, retentive codes) read as before.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/app_config.h"
#include "ini_read_back.h"
#include "scratch_folder.h"
#include "util/ini_text.h"

namespace {

using namespace ktr;

void Check(bool ok) {
  if (!ok) std::abort();
}

struct Read {
  CloseDownState closeDown;
  int decimalPoint = 0;
  int retentive[3] = {};
  RetentiveCodes codes;
};

Read ReadAll(const AppConfig& config) {
  Read r;
  for (int n = 1; n <= kUserRegisterRows; ++n) {
    UserRegisterRowConfig& row = r.closeDown.rows[std::size_t(n - 1)];
    row.name = config.UserRegName(n);
    row.addr = config.UserRegAddr(n);
    row.type = config.UserRegType(n);
  }
  r.closeDown.serialEnable = config.SerialEnable();
  r.closeDown.serialComName = config.SerialComName();
  r.closeDown.serialComPath = config.SerialComPath();
  r.closeDown.hidDevNum = config.HidDevNum();
  r.decimalPoint = config.DecimalPoint();
  r.retentive[0] = config.RetentiveReadCode();
  r.retentive[1] = config.RetentiveSaveCode();
  r.retentive[2] = config.RetentiveResetCode();
  r.codes = config.ValidRetentiveCodes();
  return r;
}

bool SameRows(const CloseDownState& a, const CloseDownState& b) {
  for (std::size_t i = 0; i < a.rows.size(); ++i)
    if (a.rows[i].name != b.rows[i].name || a.rows[i].addr != b.rows[i].addr || a.rows[i].type != b.rows[i].type)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Check(IniText(bytes).Text() == bytes);

  const std::string path = fuzz::ScratchFolder() + "/config.ini";
  fuzz::PutFile(path, bytes);
  AppConfig config(path);
  const Read first = ReadAll(config);
  Check(first.decimalPoint >= 0 && first.decimalPoint <= kMaxDecimalPoint);
  const std::uint16_t defaults[3] = {RetentiveCodes{}.read, RetentiveCodes{}.save, RetentiveCodes{}.reset};
  const std::uint16_t valid[3] = {first.codes.read, first.codes.save, first.codes.reset};
  for (int k = 0; k < 3; ++k) {
    const int stored = first.retentive[k];
    Check(valid[k] == (stored >= 0 && stored <= 0xFFFF ? std::uint16_t(stored) : defaults[k]));
  }

  Check(WriteCloseDown(config, first.closeDown));
  const Read second = ReadAll(config);
  CloseDownState expected = first.closeDown;
  for (UserRegisterRowConfig& row : expected.rows) {
    row.name = fuzz::IniReadBack(row.name);
    row.addr = fuzz::IniReadBack(row.addr);
  }
  expected.serialComPath = fuzz::IniReadBack(expected.serialComPath);
  Check(SameRows(second.closeDown, expected));
  Check(second.closeDown.serialEnable == expected.serialEnable);
  Check(second.closeDown.serialComName == expected.serialComName);
  Check(second.closeDown.serialComPath == expected.serialComPath);
  Check(second.closeDown.hidDevNum == expected.hidDevNum);
  Check(second.decimalPoint == first.decimalPoint);
  for (int k = 0; k < 3; ++k) Check(second.retentive[k] == first.retentive[k]);
  return 0;
}
