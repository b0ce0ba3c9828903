#pragma once
// A Windows-style INI file read and written key by key. Every call opens the
// file by its path, so there is no cached copy to flush and two windows that
// share a file always see each other's writes. A write keeps comments, the
// order of keys and every line it does not change, and replaces the file
// atomically (a temporary file renamed over it), so a failed write never
// leaves a half-written file behind.

#include <string>

namespace ktr {

class IniFile {
 public:
  explicit IniFile(std::string path);

  const std::string& path() const { return path_; }
  bool exists() const;

  // A missing file, section or key gives the default. Integers follow the
  // platform's rule: optional blanks and sign, then decimal digits; text
  // without leading digits gives the default.
  std::string readString(const std::string& section, const std::string& key, const std::string& def) const;
  int readInt(const std::string& section, const std::string& key, int def) const;
  // Any non-zero integer is true.
  bool readBool(const std::string& section, const std::string& key, bool def) const;
  bool hasKey(const std::string& section, const std::string& key) const;

  // Each returns false when the file could not be written; the old file is
  // then left as it was.
  bool writeString(const std::string& section, const std::string& key, const std::string& value);
  bool writeInt(const std::string& section, const std::string& key, int value);
  bool writeBool(const std::string& section, const std::string& key, bool value);

 private:
  std::string path_;
};

// The leading integer of text as described for readInt, or nothing.
bool ParseIniInt(const std::string& text, int& out);

}  // namespace ktr
