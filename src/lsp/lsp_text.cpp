/*
 * Keeps a document as a vector of UTF-8 lines that always holds at least one line, and converts
 * between the client's UTF-16 columns and byte offsets. Set splits text on any line ending.
 * Replace splices in an edit by splitting the inserted text the same way. WordAt and PrefixAt scan
 * the bytes around a position for a name.
 */
#include "lsp/lsp_text.h"

#include <algorithm>
#include <cctype>

namespace ktr {

namespace {

// Any byte with the high bit set counts as a name character, so the bytes of non-ASCII letters
// stay inside a name.
bool IsNameChar(char c) { return c == '_' || std::isalnum(static_cast<unsigned char>(c)) || (c & 0x80) != 0; }
bool IsNameLead(char c) { return c == '#' || c == '$' || c == '@'; }

// Bytes of the UTF-8 sequence that starts with c (1 for a stray byte).
std::size_t SequenceLength(unsigned char c) {
  // The length is read from the lead byte alone; a continuation byte counts as a 1-byte sequence.
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

}  // namespace

void LspText::Set(std::string_view text) {
  lines_.clear();
  std::string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines_.push_back(std::move(current));
      current.clear();
      // CR LF ends one line, not two. For example, "a\r\nb\n" gives "a", "b" and a final empty
      // line, and empty text gives one empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current += c;
    }
  }
  lines_.push_back(std::move(current));
}

std::string LspText::Joined() const {
  std::string out;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i) out += '\n';
    out += lines_[i];
  }
  return out;
}

std::size_t LspText::ByteColumn(std::string_view line, int utf16Column) {
  std::size_t at = 0;
  int units = 0;
  while (at < line.size() && units < utf16Column) {
    // A 4-byte character adds two units, so a column that falls between its two surrogates lands
    // after the whole character. The min keeps a truncated sequence at the end of the line from
    // stepping past it.
    const std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(line[at])), line.size() - at);
    units += n == 4 ? 2 : 1;  // a character beyond the BMP is a surrogate pair
    at += n;
  }
  return at;
}

int LspText::Utf16Column(std::string_view line, std::size_t byteColumn) {
  int units = 0;
  for (std::size_t at = 0; at < std::min(byteColumn, line.size());) {
    const std::size_t n = SequenceLength(static_cast<unsigned char>(line[at]));
    units += n == 4 ? 2 : 1;
    at += n;
  }
  return units;
}

void LspText::Replace(const TextRange& range, std::string_view text) {
  auto clamp = [this](TextPosition p) {
    if (p.line < 0) return std::pair<std::size_t, std::size_t>{0, 0};
    // A line past the last one clamps to the end of the text, and a negative line clamps to its
    // start.
    if (std::size_t(p.line) >= lines_.size()) return std::pair{lines_.size() - 1, lines_.back().size()};
    const std::string& line = lines_[std::size_t(p.line)];
    return std::pair{std::size_t(p.line), ByteColumn(line, std::max(p.character, 0))};
  };
  auto [startLine, startByte] = clamp(range.start);
  auto [endLine, endByte] = clamp(range.end);
  // A reversed range is swapped into order before splicing.
  if (std::pair(endLine, endByte) < std::pair(startLine, startByte)) {
    std::swap(startLine, endLine);
    std::swap(startByte, endByte);
  }
  const std::string before = lines_[startLine].substr(0, startByte);
  const std::string after = lines_[endLine].substr(endByte);
  LspText inserted(text);
  std::vector<std::string> middle = std::move(inserted.lines_);
  // For example, with lines "abc" and "def", range (0,1)–(1,2) and text "X\nY": before is "a" and
  // after is "f", so the two lines become "aX" and "Yf".
  middle.front().insert(0, before);
  middle.back() += after;
  // Lines startLine through endLine are erased and at least one line is inserted, which keeps
  // lines_ non-empty.
  lines_.erase(lines_.begin() + std::ptrdiff_t(startLine), lines_.begin() + std::ptrdiff_t(endLine) + 1);
  lines_.insert(lines_.begin() + std::ptrdiff_t(startLine), std::make_move_iterator(middle.begin()),
                std::make_move_iterator(middle.end()));
}

std::string LspText::WordAt(const TextPosition& position, TextRange* range) const {
  if (position.line < 0 || std::size_t(position.line) >= lines_.size()) return {};
  const std::string& line = lines_[std::size_t(position.line)];
  const std::size_t at = ByteColumn(line, position.character);
  // For example, in "x = $R100" at column 5, b passes no name characters, then takes the "$". e
  // runs to the end of the line, giving "$R100".
  std::size_t b = at;
  while (b > 0 && IsNameChar(line[b - 1])) --b;
  if (b > 0 && IsNameLead(line[b - 1])) --b;
  std::size_t e = at;
  // A lead character at the position starts the name only when no name characters come before it.
  if (e < line.size() && IsNameLead(line[e]) && e == b) ++e;
  while (e < line.size() && IsNameChar(line[e])) ++e;
  // Nothing at all, or a lone lead character with no name after it, is not a word.
  if (e == b || (e == b + 1 && IsNameLead(line[b]))) return {};
  if (range) {
    range->start = {position.line, Utf16Column(line, b)};
    range->end = {position.line, Utf16Column(line, e)};
  }
  return line.substr(b, e - b);
}

std::string LspText::PrefixAt(const TextPosition& position) const {
  if (position.line < 0 || std::size_t(position.line) >= lines_.size()) return {};
  const std::string& line = lines_[std::size_t(position.line)];
  const std::size_t at = ByteColumn(line, position.character);
  // Uses the same backward scan as WordAt but cuts the name at the position; with the cursor after
  // the "1" in "$R100" the prefix is "$R1".
  std::size_t b = at;
  while (b > 0 && IsNameChar(line[b - 1])) --b;
  if (b > 0 && IsNameLead(line[b - 1])) --b;
  return line.substr(b, at - b);
}

}  // namespace ktr
