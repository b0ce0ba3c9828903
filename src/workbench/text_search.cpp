/*
 * Search and replace over UTF-8 lines. Lines and the search text are decoded to code points,
 * case-folded when the search is case-blind, with the byte offset of each code point kept so that
 * a match maps back to byte columns. FindInLine does the matching. FindForward walks lines from a
 * position, and FindAll collects the matches line by line without overlap. ReplaceAllInRange calls
 * FindForward repeatedly and shifts the range end as replacements change a line's length.
 * NextMatch picks the index to step to in a sorted match list, and the text helpers fill
 * translated templates.
 */
#include "workbench/text_search.h"

#include <algorithm>
#include <cctype>

#include "workbench/editor_texts.h"

namespace ktr {

namespace {

// offsets has one more entry than text, so offsets[i + n] is the end byte even for a match that
// ends at the line end.
struct Folded {
  std::u32string text;
  std::vector<int> offsets;  // byte offset of each code point, plus the end
};

// Adds 32 to A..Z and to 0xC0..0xDE except 0xD7, and adds one to each of the eight listed code
// points; all others are unchanged. Both sides are folded, so their comparison ignores case.
char32_t FoldCase(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  switch (c) {
    case 0x104:
    case 0x106:
    case 0x118:
    case 0x15A:
    case 0x179:
    case 0x17B:
    case 0x141:
    case 0x143:
      return c + 1;
    default:
      return c;
  }
}

// The lead byte picks the length. Continuation bytes are only masked to six bits and not checked,
// and a stray byte 0x80..0xBF decodes as itself. For example, C5 82 gives (0x05 << 6) | 0x02 =
// 0x142, with offsets 0 and end 2.
Folded Decode(const std::string& s, bool fold) {
  Folded out;
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    int len = 1;
    char32_t cp = b;
    if (b >= 0xF0) {
      len = 4;
      cp = b & 0x07;
    } else if (b >= 0xE0) {
      len = 3;
      cp = b & 0x0F;
    } else if (b >= 0xC0) {
      len = 2;
      cp = b & 0x1F;
    }
    // A sequence cut short by the string end becomes one code point equal to its lead byte.
    if (i + std::size_t(len) > s.size()) len = 1, cp = b;
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + std::size_t(k)]) & 0x3F);
    out.offsets.push_back(int(i));
    out.text.push_back(fold ? FoldCase(cp) : cp);
    i += std::size_t(len);
  }
  out.offsets.push_back(int(s.size()));
  return out;
}

bool IsWordChar(char32_t c) {
  // Every code point from 0xC0 up counts as a word character.
  return c == U'_' || (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c >= 0xC0;
}

// The first match in one line at a byte offset >= fromByte.
std::optional<TextMatch> FindInLine(const std::string& line, int lineIndex, const std::u32string& needle, int fromByte,
                                    const SearchOptions& options) {
  // fromByte is compared with code point starts, so a fromByte inside a multibyte character skips
  // that character.
  const Folded hay = Decode(line, !options.caseSensitive);
  const std::size_t n = needle.size();
  // An empty needle never matches.
  if (n == 0 || hay.text.size() < n) return std::nullopt;
  for (std::size_t i = 0; i + n <= hay.text.size(); ++i) {
    if (hay.offsets[i] < fromByte) continue;
    if (hay.text.compare(i, n, needle) != 0) continue;
    if (options.wholeWords) {
      // The neighbours are checked in the folded text, so case does not change word boundaries.
      const bool before = i > 0 && IsWordChar(hay.text[i - 1]);
      const bool after = i + n < hay.text.size() && IsWordChar(hay.text[i + n]);
      if (before || after) continue;
    }
    // The length is in bytes: needle "ł" in "ał" gives start 1, length 2.
    return TextMatch{TextPos{lineIndex, hay.offsets[i]}, hay.offsets[i + n] - hay.offsets[i]};
  }
  return std::nullopt;
}

}  // namespace

std::optional<TextMatch> FindForward(const std::vector<std::string>& lines, const std::string& what, TextPos from,
                                     const SearchOptions& options) {
  // The needle is folded the same way as the lines, so the two compare alike.
  const std::u32string needle = Decode(what, !options.caseSensitive).text;
  if (needle.empty()) return std::nullopt;
  for (int li = std::max(0, from.line); li < int(lines.size()); ++li) {
    // The column applies only on from.line; with a negative from.line, every line is searched from
    // 0.
    const int fromByte = li == from.line ? from.column : 0;
    if (auto m = FindInLine(lines[std::size_t(li)], li, needle, fromByte, options)) return m;
  }
  return std::nullopt;
}

std::vector<TextMatch> FindAll(const std::vector<std::string>& lines, const std::string& what,
                               const SearchOptions& options) {
  std::vector<TextMatch> all;
  const std::u32string needle = Decode(what, !options.caseSensitive).text;
  if (needle.empty()) return all;
  for (int li = 0; li < int(lines.size()); ++li) {
    int from = 0;
    while (auto m = FindInLine(lines[std::size_t(li)], li, needle, from, options)) {
      all.push_back(*m);
      // The search resumes at the match end, so "aa" in "aaaa" gives columns 0 and 2; max(1, ...)
      // always moves forward.
      from = m->start.column + std::max(1, m->length);
    }
  }
  return all;
}

// Assumes matches are sorted, as FindAll returns them. Forward wraps to index 0 and backward wraps
// to the last index when nothing lies on that side.
std::optional<std::size_t> NextMatch(const std::vector<TextMatch>& matches, TextPos from, bool forward,
                                     bool atFromToo) {
  if (matches.empty()) return std::nullopt;
  if (forward) {
    for (std::size_t i = 0; i < matches.size(); ++i)
      if (from < matches[i].start || (atFromToo && matches[i].start == from)) return i;
    return 0;
  }
  for (std::size_t i = matches.size(); i-- > 0;)
    if (matches[i].start < from) return i;
  return matches.size() - 1;
}

std::string MatchCountText(int current, int total) {
  if (total <= 0) return Tr(editor_texts::kNoMatches);
  std::string text = Tr(editor_texts::kMatchOf);
  text.replace(text.find("%1"), 2, std::to_string(current));
  text.replace(text.find("%2"), 2, std::to_string(total));
  return text;
}

// After each replacement the search restarts behind the inserted text, so text that contains what
// is not matched again. Replacing "ab" with "xyz" on the end line moves end.column by +1 so the
// range still covers the same text.
int ReplaceAllInRange(std::vector<std::string>& lines, const std::string& what, const std::string& with, TextPos begin,
                      TextPos end, const SearchOptions& options) {
  int count = 0;
  TextPos pos = begin;
  while (auto m = FindForward(lines, what, pos, options)) {
    const TextPos matchEnd{m->start.line, m->start.column + m->length};
    // Matches come in order, so once one passes end all later ones do too.
    if (end < matchEnd) break;
    std::string& line = lines[std::size_t(m->start.line)];
    line.replace(std::size_t(m->start.column), std::size_t(m->length), with);
    ++count;
    const int delta = int(with.size()) - m->length;
    if (end.line == m->start.line) end.column += delta;
    pos = TextPos{m->start.line, m->start.column + int(with.size())};
  }
  return count;
}

std::string WordAt(const std::string& line, int column) {
  // Bytes are tested one at a time, and every byte from 0x80 up counts as a word byte, so
  // multibyte letters stay whole.
  auto isWord = [](unsigned char c) { return c == '_' || std::isalnum(c) || c >= 0x80; };
  if (column < 0 || column > int(line.size())) return {};
  int b = column;
  while (b > 0 && isWord(static_cast<unsigned char>(line[std::size_t(b - 1)]))) --b;
  int e = column;
  while (e < int(line.size()) && isWord(static_cast<unsigned char>(line[std::size_t(e)]))) ++e;
  return line.substr(std::size_t(b), std::size_t(e - b));
}

std::string NotFoundText(const std::string& what) {
  std::string text = Tr(editor_texts::kNotFound);
  // Only the first %s is replaced, and what is inserted as is.
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, what);
  return text;
}

std::string ReplacedCountText(int count) {
  std::string text = Tr(editor_texts::kReplacedCount);
  const std::size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(count));
  return text;
}

}  // namespace ktr
