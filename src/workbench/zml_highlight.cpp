/*
 * Turns ZML text into colour runs and fold levels for the editor. HighlightZmlLine scans one line
 * from left to right and carries the block-comment state across lines through its bool reference.
 * ClassifyZmlWord maps each whole word to a style using the word lists here, and the first list
 * that holds the word wins. FoldZmlLine calls the highlighter only to move that comment state on,
 * then reads the line's first word to change the nesting depth. Lines must be fed in order from
 * the top of the text for the comment state and the depth to be right.
 */
#include "workbench/zml_highlight.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "util/text_parse.h"

namespace ktr {

namespace {

// All lists are matched against whole words and are case-sensitive, so "end" or "ENDX" stays in
// the default style.
constexpr std::array<std::string_view, 18> kKeywordWords = {
    "END",   "PROGEND",  "PROGRESET", "DELAY",   "SET",  "WAIT",   "IF",   "ELSE",      "ENDIF",
    "WHILE", "ENDWHILE", "RETURN",    "WAITPOS", "JUMP", "SWITCH", "CASE", "ENDSWITCH", "PULSE"};
constexpr std::array<std::string_view, 14> kMotionWordsStyled = {
    "MOVEPTP", "MOVETOCIRC", "MOVELIN", "MOVELIN_REL", "MOVETOWERLIN", "MOVETOWERLIN_REL", "DOCIRC", "PABS", "PREL",
    "VABS",    "VREL",       "HOME",    "BRAKE",       "STOP"};
constexpr std::array<std::string_view, 11> kFunctionWords = {"sin",  "cos", "tg",  "ctg",      "asin",   "acos",
                                                             "sqrt", "min", "max", "MEM_COPY", "MEM_SET"};
constexpr std::array<std::string_view, 23> kPlainRegisters = {"INPUTS",
                                                              "OUTPUTS",
                                                              "MOT",
                                                              "VACT",
                                                              "VMAX",
                                                              "ACC",
                                                              "DEC",
                                                              "POS",
                                                              "LIML",
                                                              "LIMR",
                                                              "POWER",
                                                              "POWRED",
                                                              "POSGEN",
                                                              "XERROR",
                                                              "VERROR",
                                                              "STATUS",
                                                              "ENC",
                                                              "XENC",
                                                              "CFGINT_MODBUS",
                                                              "CFGINT_TICK",
                                                              "CFGINT_TICK_100MS",
                                                              "CFGINT_TICK_1000MS",
                                                              "MEM_RETENT_CTRL"};
// These names take a one- or two-digit number, checked in IsRegisterWord: "IN7" and "OUT12" are
// registers.
constexpr std::array<std::string_view, 6> kIndexedRegisters = {"IN", "OUT", "TIM", "TIMA", "TIMB", "CFGINT_IN"};
constexpr std::array<std::string_view, 21> kOnConstants = {
    "XYO_LEFT",  "XYO_RIGHT",        "XYO_AUTO", "OPEN",         "CLOSE",    "ON",          "HIGH",
    "M_DISABLE", "M_ENABLE",         "M_SPEED",  "M_POS_SEARCH", "M_POS_OK", "M_POS_ERROR", "M_HOMING",
    "M_FAULT",   "M_POS_CORRECTION", "RIS",      "FALL",         "RIS_FALL", "MEM_READ",    "MEM_SAVE"};
constexpr std::array<std::string_view, 3> kOffConstants = {"OFF", "LOW", "MEM_RESET"};

template <std::size_t N>
bool In(const std::array<std::string_view, N>& list, std::string_view w) {
  // An empty word never matches any list.
  return !w.empty() && std::find(list.begin(), list.end(), w) != list.end();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordStart(char c) { return c == '_' || std::isalpha(static_cast<unsigned char>(c)); }
bool IsWordChar(char c) { return IsWordStart(c) || IsDigit(c); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsRegisterWord(std::string_view w) {
  if (In(kPlainRegisters, w)) return true;
  // AIN takes one digit, the others one or two.
  if (w.size() == 4 && w.substr(0, 3) == "AIN" && IsDigit(w[3])) return true;
  // Trailing digits are counted up to three, so that three or more digits fail: "TIM123" counts 3
  // and fails, and "IN" counts 0 and fails.
  std::size_t digits = 0;
  while (digits < w.size() && digits < 3 && IsDigit(w[w.size() - 1 - digits])) ++digits;
  if (digits < 1 || digits > 2) return false;
  return In(kIndexedRegisters, w.substr(0, w.size() - digits));
}

// Length of a number starting at s[0], 0 when s does not start one.
std::size_t NumberLength(std::string_view s) {
  std::size_t i = 0;
  // A hex number needs at least one hex digit after "0x"; "0x" alone falls through to the decimal
  // path and gives length 1, the "0".
  if (s.size() >= 3 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && std::isxdigit(static_cast<unsigned char>(s[2]))) {
    i = 2;
    while (i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i < s.size() && (s[i] == 'l' || s[i] == 'L')) ++i;
    return i;
  }
  while (i < s.size() && IsDigit(s[i])) ++i;
  if (i == 0) return 0;
  // A fraction needs a digit after the point, so "3." gives length 1 and leaves the point
  // uncoloured.
  if (i + 1 < s.size() && s[i] == '.' && IsDigit(s[i + 1])) {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  // The exponent is taken only when digits follow it: "2e" and "2e+" give 1, while "1.5e-3f" gives
  // 7 once the f suffix is counted.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      i = j;
    }
  }
  if (i < s.size() && std::string_view("lLdDfF").find(s[i]) != std::string_view::npos) ++i;
  return i;
}

}  // namespace

ZmlStyle ClassifyZmlWord(std::string_view w) {
  if (In(kKeywordWords, w)) return ZmlStyle::Keyword;
  if (In(kMotionWordsStyled, w)) return ZmlStyle::Motion;
  if (In(kFunctionWords, w)) return ZmlStyle::Function;
  if (IsRegisterWord(w)) return ZmlStyle::Register;
  if (In(kOnConstants, w)) return ZmlStyle::OnConstant;
  if (In(kOffConstants, w)) return ZmlStyle::OffConstant;
  return ZmlStyle::Default;
}

std::vector<StyleRun> HighlightZmlLine(std::string_view line, bool& inBlockComment) {
  std::vector<StyleRun> runs;
  // Returns before scanning, with inBlockComment left as it came in.
  if (line.size() > kMaxColouredLineLength) return runs;
  auto add = [&](std::size_t start, std::size_t len, ZmlStyle style) {
    // Zero-length runs are never stored, so a caller never sees an empty run.
    if (len > 0) runs.push_back(StyleRun{int(start), int(len), style});
  };
  const std::size_t n = line.size();
  std::size_t i = 0;
  // The whole-line Definition and Label checks apply only when the line does not start inside a
  // block comment.
  if (!inBlockComment) {
    const std::size_t first = line.find_first_not_of(" \t");
    // A line whose first non-blank character is '#' is all Definition, comments included.
    if (first != std::string_view::npos && line[first] == '#') {
      add(0, n, ZmlStyle::Definition);
      return runs;
    }
    const std::string_view trimmed = TrimRightBlanks(line);
    // A line ending in ':' is a label only when it has no comment opener, so "SET X 1 // note:" is
    // scanned normally.
    if (!trimmed.empty() && trimmed.back() == ':' && trimmed.find("//") == std::string_view::npos &&
        trimmed.find("/*") == std::string_view::npos) {
      add(0, n, ZmlStyle::Label);
      return runs;
    }
  }
  while (i < n) {
    if (inBlockComment) {
      const std::size_t close = line.find("*/", i);
      const std::size_t end = close == std::string_view::npos ? n : close + 2;
      add(i, end - i, ZmlStyle::Comment);
      if (close != std::string_view::npos) inBlockComment = false;
      i = end;
      continue;
    }
    const char c = line[i];
    // A line comment colours the rest of the line and ends the scan.
    if (c == '/' && i + 1 < n && line[i + 1] == '/') {
      add(i, n - i, ZmlStyle::Comment);
      break;
    }
    if (c == '/' && i + 1 < n && line[i + 1] == '*') {
      inBlockComment = true;
      const std::size_t close = line.find("*/", i + 2);
      const std::size_t end = close == std::string_view::npos ? n : close + 2;
      add(i, end - i, ZmlStyle::Comment);
      if (close != std::string_view::npos) inBlockComment = false;
      i = end;
      continue;
    }
    // The '$' and '@' forms need a blank just before them; at column 0 or after '(' they are not
    // coloured this way.
    const bool afterBlank = i > 0 && IsBlank(line[i - 1]);
    if (c == '$' && afterBlank && i + 2 < n && (line[i + 1] == 'I' || line[i + 1] == 'D' || line[i + 1] == 'R') &&
        IsDigit(line[i + 2])) {
      std::size_t j = i + 2;
      while (j < n && IsDigit(line[j]) && j - (i + 2) < 5) ++j;
      add(i, j - i, ZmlStyle::ModbusRegister);
      i = j;
      continue;
    }
    // '@' followed by name characters colours the whole name as a Position.
    if (c == '@' && afterBlank && i + 1 < n && IsWordChar(line[i + 1])) {
      std::size_t j = i + 1;
      while (j < n && IsWordChar(line[j])) ++j;
      add(i, j - i, ZmlStyle::Position);
      i = j;
      continue;
    }
    if (IsWordStart(c)) {
      std::size_t j = i;
      while (j < n && IsWordChar(line[j])) ++j;
      add(i, j - i, ClassifyZmlWord(line.substr(i, j - i)));
      // Every word is added and then dropped when it is Default, so only classified words leave
      // runs; either way the whole word is skipped, so the "12" in "X12" never becomes a Number.
      if (!runs.empty() && runs.back().style == ZmlStyle::Default) runs.pop_back();
      i = j;
      continue;
    }
    if (IsDigit(c)) {
      const std::size_t len = NumberLength(line.substr(i));
      std::size_t j = i + len;
      if (j < n && IsWordChar(line[j])) {
        // "12abc" is no number: skip the whole word uncoloured.
        while (j < n && IsWordChar(line[j])) ++j;
      } else {
        add(i, len, ZmlStyle::Number);
      }
      i = j;
      continue;
    }
    // Operators, blanks and other punctuation stay uncoloured.
    ++i;
  }
  return runs;
}

FoldLine FoldZmlLine(std::string_view line, int& depth, bool& inBlockComment) {
  // The state at the start is saved because the highlight call overwrites it; a line that begins
  // inside a comment neither opens nor closes a block.
  const bool commentAtStart = inBlockComment;
  // The block-comment state follows the same rules as the colouring.
  HighlightZmlLine(line, inBlockComment);
  // The level is the depth before the line, so a header sits at the outer level and its body one
  // level deeper.
  FoldLine out{depth, false};
  if (commentAtStart) return out;
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos) return out;
  std::size_t j = i;
  while (j < line.size() && IsWordChar(line[j])) ++j;
  // Only the first word counts, so "// IF" gives an empty word and does not fold.
  const std::string_view word = line.substr(i, j - i);
  if (word == "IF" || word == "WHILE" || word == "SWITCH") {
    out.header = true;
    ++depth;
  } else if (word == "ELSE") {
    // ELSE is put one level out and marked as a header, so the else part folds on its own; the
    // depth itself is unchanged. At depth 0 it stays level 0 and is not a header.
    if (depth > 0) out = FoldLine{depth - 1, true};
  } else if (word == "ENDIF" || word == "ENDWHILE" || word == "ENDSWITCH") {
    // A closer keeps the inner level and lowers the depth after it. IF at depth 0 gives level 0
    // and depth 1, its body gets level 1, and ENDIF gets level 1 and leaves depth 0. An unmatched
    // closer never takes the depth below zero.
    if (depth > 0) --depth;
  }
  return out;
}

}  // namespace ktr
