#pragma once
// A Windows-style INI file read and written key by key. Every call opens the
// file by its path, so there is no cached copy to flush and two windows that
// share a file always see each other's writes. A write keeps every line it
// does not change byte for byte (IniText) and replaces the file atomically
// (WriteFileAtomically), so a failed write never leaves a half-written file
// behind.

#include <string>
#include <utility>
#include <vector>

namespace ktr {

class IniFile {
 public:
  explicit IniFile(std::string path);

  const std::string& path() const { return path_; }
  bool exists() const;

  // A missing file, section or key gives the default. Integers follow the
  // platform's rule (kProfileIntSyntax): optional sign, then decimal digits,
  // anything after them ignored; text without leading digits gives the
  // default. Strings lose one pair of enclosing quotes.
  std::string readString(const std::string& section, const std::string& key, const std::string& def) const;
  int readInt(const std::string& section, const std::string& key, int def) const;
  // Any non-zero integer is true.
  bool readBool(const std::string& section, const std::string& key, bool def) const;
  bool hasKey(const std::string& section, const std::string& key) const;

  // Each returns false when the file could not be written; the old file is
  // then left as it was and lastError() says why.
  bool writeString(const std::string& section, const std::string& key, const std::string& value);
  bool writeInt(const std::string& section, const std::string& key, int value);
  bool writeBool(const std::string& section, const std::string& key, bool value);
  // Several keys of one section in a single replace, so a save that is cut
  // short never leaves some of them new and the others old.
  bool writeStrings(const std::string& section, const std::vector<std::pair<std::string, std::string>>& keyValues);
  // The error text of the last failed write, naming the path.
  const std::string& lastError() const { return lastError_; }

 private:
  std::string path_;
  std::string lastError_;
};

}  // namespace ktr
