#include "app/ini_file.h"

// Narrow strings only: the file is UTF-8 and needs no wide conversion.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace ktr {

namespace {

// Section and key names are matched without regard to case, as the Windows
// profile functions do.
using Ini = CSimpleIniA;

void configure(Ini& ini) {
  ini.SetUnicode(true);
  ini.SetMultiKey(false);
  ini.SetMultiLine(false);
  ini.SetSpaces(false);  // "key=value", as Windows writes it
}

// Loads path into ini; a missing file is an empty file.
bool load(Ini& ini, const std::string& path) {
  configure(ini);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  return ini.LoadFile(path.c_str()) >= 0;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

bool IniFile::exists() const {
  std::error_code ec;
  return std::filesystem::is_regular_file(path_, ec);
}

bool ParseIniInt(const std::string& text, int& out) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  out = static_cast<int>(value);
  return true;
}

std::string IniFile::readString(const std::string& section, const std::string& key, const std::string& def) const {
  Ini ini;
  if (!load(ini, path_)) return def;
  const char* v = ini.GetValue(section.c_str(), key.c_str(), nullptr);
  return v ? std::string(v) : def;
}

int IniFile::readInt(const std::string& section, const std::string& key, int def) const {
  Ini ini;
  if (!load(ini, path_)) return def;
  const char* v = ini.GetValue(section.c_str(), key.c_str(), nullptr);
  int out = def;
  if (v && ParseIniInt(v, out)) return out;
  return def;
}

bool IniFile::readBool(const std::string& section, const std::string& key, bool def) const {
  return readInt(section, key, def ? 1 : 0) != 0;
}

bool IniFile::hasKey(const std::string& section, const std::string& key) const {
  Ini ini;
  if (!load(ini, path_)) return false;
  return ini.GetValue(section.c_str(), key.c_str(), nullptr) != nullptr;
}

bool IniFile::writeString(const std::string& section, const std::string& key, const std::string& value) {
  Ini ini;
  // An unreadable file is not replaced: its other keys would be lost.
  if (!load(ini, path_)) return false;
  if (ini.SetValue(section.c_str(), key.c_str(), value.c_str()) < 0) return false;

  std::error_code ec;
  const std::filesystem::path target(path_);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  const std::string temp = path_ + ".tmp";
  std::FILE* fp = std::fopen(temp.c_str(), "wb");
  if (!fp) return false;
  const bool saved = ini.SaveFile(fp, false) >= 0;
  const bool flushed = std::fflush(fp) == 0;
  const bool closed = std::fclose(fp) == 0;
  if (!saved || !flushed || !closed) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

bool IniFile::writeInt(const std::string& section, const std::string& key, int value) {
  return writeString(section, key, std::to_string(value));
}

bool IniFile::writeBool(const std::string& section, const std::string& key, bool value) {
  return writeString(section, key, value ? "1" : "0");
}

}  // namespace ktr
