#pragma once
// The text of one open document as the language server keeps it: UTF-8
// lines, addressed the way the client addresses them (line and UTF-16 code
// unit), so that incremental edits land where the client made them.

#include <string>
#include <string_view>
#include <vector>

namespace ktr {

struct TextPosition {
  int line = 0;
  int character = 0;  // UTF-16 code units into the line
};

struct TextRange {
  TextPosition start;
  TextPosition end;
};

class LspText {
 public:
  LspText() = default;
  explicit LspText(std::string_view text) { Set(text); }

  // The whole text; lines end in LF, CR LF or CR.
  void Set(std::string_view text);
  // Replaces range with text. Positions past the end of a line or of the
  // text are clamped, as the protocol asks.
  void Replace(const TextRange& range, std::string_view text);

  const std::vector<std::string>& lines() const { return lines_; }
  // The lines joined with LF.
  std::string Joined() const;

  // The name under or right before position (letters, digits, "_" and a
  // leading "#", "$" or "@"), with its range; empty when there is none.
  std::string WordAt(const TextPosition& position, TextRange* range = nullptr) const;
  // The part of that name before position, for completion.
  std::string PrefixAt(const TextPosition& position) const;

  // Byte offset in line of a UTF-16 column, clamped to the line.
  static std::size_t ByteColumn(std::string_view line, int utf16Column);
  // UTF-16 column of a byte offset in line.
  static int Utf16Column(std::string_view line, std::size_t byteColumn);

 private:
  std::vector<std::string> lines_{std::string()};
};

}  // namespace ktr
