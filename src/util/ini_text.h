#pragma once
// A Windows-style INI text edited key by key. Every line the editor does not
// change stays byte for byte as it was (comments, blank lines, unknown
// sections and keys, odd lines, line endings), so a file written by another
// tool keeps everything this program does not own.
//
// Lookups follow the platform's rules: section and key names compare without
// regard to ASCII case and surrounding blanks, the first matching section and
// key win, values lose surrounding blanks and one pair of enclosing quotes,
// and lines starting with ';' or '#' are comments.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ktr {

class IniText {
 public:
  IniText() = default;
  explicit IniText(std::string_view bytes);

  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Replaces the key's line in place, or adds the key after the last key of
  // its section, or adds the section at the end of the text.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  std::string Text() const;

 private:
  enum class Kind { Other, Section, Key };
  struct Line {
    std::string content;  // without the line ending
    std::string eol;      // "\r\n", "\n" or "" for a last line without one
    // What the content holds, worked out once when the line is set.
    Kind kind = Kind::Other;
    std::string name;   // section or key name, trimmed
    std::string value;  // key value, trimmed, quotes removed
  };

  static Line NewLine(std::string content, std::string eol);
  // Sets kind, name and value of line `index` from its content.
  void Classify(std::size_t index);
  // Index of the header line of the first section with that name.
  std::optional<std::size_t> FindSection(std::string_view section) const;
  // One past the last line of the section whose header is at `header`.
  std::size_t SectionEnd(std::size_t header) const;

  std::vector<Line> lines_;
  std::string eol_ = "\r\n";  // for lines this editor adds
};

}  // namespace ktr
