#pragma once
// Search and replace over the editor's lines (UTF-8). Positions are byte
// offsets into a line, as the edit control counts them. The case-blind
// search folds ASCII and the Polish letters.

#include <optional>
#include <string>
#include <vector>

namespace ktr {

struct TextPos {
  int line = 0;
  int column = 0;  // byte offset in the line
  bool operator==(const TextPos&) const = default;
  bool operator<(const TextPos& o) const { return line != o.line ? line < o.line : column < o.column; }
  bool operator<=(const TextPos& o) const { return !(o < *this); }
};

struct SearchOptions {
  bool caseSensitive = false;
  bool wholeWords = false;
};

struct TextMatch {
  TextPos start;
  int length = 0;  // bytes; a match never spans a line end
};

// The first match at or after `from`, searching forwards to the end of the text.
std::optional<TextMatch> FindForward(const std::vector<std::string>& lines, const std::string& what, TextPos from,
                                     const SearchOptions& options);

// Every match in the text, in order; matches do not overlap.
std::vector<TextMatch> FindAll(const std::vector<std::string>& lines, const std::string& what,
                               const SearchOptions& options);

// The match to go to from the caret: forward, the first that starts at or
// after from (the one at from itself when atFromToo, else the next); backward,
// the last that starts before from. Both wrap around the text's ends. Indexes
// into matches; nothing when there are none.
std::optional<std::size_t> NextMatch(const std::vector<TextMatch>& matches, TextPos from, bool forward, bool atFromToo);

// "3 z 12" / "3 of 12" (current is 1-based), "Brak wyników" / "No results"
// when total is 0, in the active language.
std::string MatchCountText(int current, int total);

// Replaces every match that lies wholly between begin and end (end exclusive)
// and returns how many were replaced.
int ReplaceAllInRange(std::vector<std::string>& lines, const std::string& what, const std::string& with, TextPos begin,
                      TextPos end, const SearchOptions& options);

// The word around a byte offset of a line (letters, digits, '_'), empty when
// the offset is not in or at the end of a word.
std::string WordAt(const std::string& line, int column);

// "Szukany tekst ''x'' nie został znaleziony" and "Ok. Ilość zamian: 3", in
// the active language.
std::string NotFoundText(const std::string& what);
std::string ReplacedCountText(int count);

}  // namespace ktr
