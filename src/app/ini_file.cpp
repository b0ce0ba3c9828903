/*
 * Implements IniFile by loading and parsing the whole file with IniText on every call. Reads fall
 * back to the caller's default; writes change the parsed text in memory and then replace the file
 * atomically. lastError_ is set by a failed write and cleared by a successful one.
 */
#include "app/ini_file.h"

#include <filesystem>
#include <system_error>

#include "util/file_io.h"
#include "util/ini_text.h"
#include "util/text_parse.h"

namespace ktr {

namespace {

// The file's text; a missing file is an empty one, an unreadable one nothing.
std::optional<IniText> Load(const std::string& path) {
  const FileRead file = ReadWholeFile(path);
  // A missing file parses as empty, so the first write creates it; an existing file that cannot be
  // read gives nullopt.
  if (file.exists() && !file.ok()) return std::nullopt;
  return IniText(file.bytes);
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

bool IniFile::exists() const {
  std::error_code ec;
  return std::filesystem::is_regular_file(path_, ec);
}

std::string IniFile::readString(const std::string& section, const std::string& key, const std::string& def) const {
  const std::optional<IniText> ini = Load(path_);
  if (!ini) return def;
  return ini->Get(section, key).value_or(def);
}

int IniFile::readInt(const std::string& section, const std::string& key, int def) const {
  const std::optional<IniText> ini = Load(path_);
  if (!ini) return def;
  const std::optional<std::string> text = ini->Get(section, key);
  if (!text) return def;
  return ParseInteger<int>(*text, kProfileIntSyntax).value_or(def);
}

bool IniFile::readBool(const std::string& section, const std::string& key, bool def) const {
  // The default goes through readInt as 1 or 0, so a missing key returns def unchanged.
  return readInt(section, key, def ? 1 : 0) != 0;
}

bool IniFile::hasKey(const std::string& section, const std::string& key) const {
  const std::optional<IniText> ini = Load(path_);
  return ini && ini->Get(section, key).has_value();
}

bool IniFile::writeString(const std::string& section, const std::string& key, const std::string& value) {
  return writeStrings(section, {{key, value}});
}

bool IniFile::writeStrings(const std::string& section,
                           const std::vector<std::pair<std::string, std::string>>& keyValues) {
  std::optional<IniText> ini = Load(path_);
  // An unreadable file is not replaced: its other keys would be lost.
  if (!ini) {
    // Reads again only to get the error text for lastError.
    lastError_ = ReadWholeFile(path_).error;
    return false;
  }
  for (const auto& [key, value] : keyValues) ini->Set(section, key, value);
  std::error_code ec;
  const std::filesystem::path target(path_);
  // Creates a missing parent folder, such as the per-user config folder on first save; its error
  // is ignored because the write below reports any failure.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  if (auto error = WriteFileAtomically(path_, ini->Text())) {
    lastError_ = std::move(*error);
    return false;
  }
  lastError_.clear();
  return true;
}

bool IniFile::writeInt(const std::string& section, const std::string& key, int value) {
  return writeString(section, key, std::to_string(value));
}

bool IniFile::writeBool(const std::string& section, const std::string& key, bool value) {
  return writeString(section, key, value ? "1" : "0");
}

}  // namespace ktr
