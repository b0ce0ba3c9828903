#pragma once
// Splitting a program or data text into lines.

#include <cstddef>
#include <string_view>
#include <vector>

namespace ktr {

// Lines separated by CR LF, LF or CR; a final line end leaves an empty last
// line. The lines are views of text.
inline void SplitTextLines(std::string_view text, std::vector<std::string_view>& lines) {
  lines.clear();
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back(text.substr(start));
}

inline std::vector<std::string_view> SplitTextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  lines.reserve(text.size() / 16 + 1);
  SplitTextLines(text, lines);
  return lines;
}

}  // namespace ktr
