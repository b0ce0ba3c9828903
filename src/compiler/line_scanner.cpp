#include "compiler/line_scanner.h"

#include <array>

#include "compiler/compile_codes.h"
#include "compiler/operands.h"
#include "compiler/vocabulary.h"

namespace ktr {

namespace {

// Character classes of the scanner, one table lookup per character.
enum : std::uint8_t {
  kDigit = 1,
  kLetter = 2,     // ASCII letters only
  kHex = 4,        // 0-9, a-f, A-F
  kNameStart = 8,  // a letter, "#", "$", "@" or "_"
  kNamePart = 16,  // a letter, a digit or "_"
};

constexpr std::array<std::uint8_t, 256> MakeClasses() {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool hex = digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    std::uint8_t k = 0;
    if (digit) k |= kDigit;
    if (letter) k |= kLetter;
    if (hex) k |= kHex;
    if (letter || c == '#' || c == '$' || c == '@' || c == '_') k |= kNameStart;
    if (letter || digit || c == '_') k |= kNamePart;
    t[std::size_t(c)] = k;
  }
  return t;
}
constexpr std::array<std::uint8_t, 256> kClasses = MakeClasses();

bool Is(char c, std::uint8_t cls) { return (kClasses[static_cast<unsigned char>(c)] & cls) != 0; }
bool IsDigit(char c) { return Is(c, kDigit); }
bool IsHexDigit(char c) { return Is(c, kHex); }
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Position of the two-character text ab in s from `from` on, or npos. Lines
// are short; a plain loop beats the general substring search here.
std::size_t FindPair(std::string_view s, char a, char b, std::size_t from = 0) {
  for (std::size_t i = from; i + 1 < s.size(); ++i)
    if (s[i] == a && s[i + 1] == b) return i;
  return std::string_view::npos;
}

// Strips comments and updates the block-comment state. Returns false when
// nothing of the line is left to compile. The rules: a "//" ends the line;
// in what is left, a "/*" at the start opens a block comment, one further on
// cuts the line there and opens a block comment from the next line unless
// a "*/" follows it; a line holding "*/" (before any cut) closes the block
// comment and is ignored as a whole. One scan finds the first "//" and the
// first "/*" and "*/" before it.
bool StripComments(BlockCommentState& state, std::string_view& line) {
  constexpr std::size_t npos = std::string_view::npos;
  line = TrimBlanks(line);
  if (line.empty()) return false;
  std::size_t slashes = npos, open = npos, close = npos;
  const std::size_t n = line.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const char c = line[i];
    if (c == '/') {
      const char d = line[i + 1];
      if (d == '/') {
        slashes = i;
        break;
      }
      if (d == '*' && open == npos) open = i;
    } else if (c == '*' && line[i + 1] == '/' && close == npos) {
      close = i;
    }
  }
  if (slashes == 0) return false;
  if (slashes != npos) {
    // A "*/" whose "/" begins the "//" is cut away with it.
    if (close != npos && close + 1 >= slashes) close = npos;
    line = TrimBlanks(line.substr(0, slashes));
  }
  if (open == 0) {
    state.inBlockComment = true;
  } else if (open != npos) {
    const std::size_t closeBehind = (close != npos && close >= open + 2) ? close : FindPair(line, '*', '/', open + 2);
    if (closeBehind == npos) state.blockCommentPending = true;
    // Only a "*/" wholly before the "/*" stays on the line.
    if (close != npos && close + 2 > open) close = npos;
    line = TrimBlanks(line.substr(0, open));
  }
  if (close != npos) {
    state.inBlockComment = false;
    return false;
  }
  return !state.inBlockComment;
}

}  // namespace

int TokenizeLine(std::string_view s, TokenList& out) {
  out.clear();
  // Operators and call names wait here; kept between lines for its storage.
  thread_local TokenList stack;
  stack.clear();
  int error = 0;
  bool parenSeen = false;
  const std::size_t n = s.size();
  std::size_t i = 0;
  auto popUntilParen = [&] {
    while (!stack.empty() && stack.back() != "(") {
      out.push_back(stack.back());
      stack.pop_back();
    }
  };

  while (i < n) {
    const char c = s[i];
    const bool hasNext = i + 1 < n;
    const char next = hasNext ? s[i + 1] : '\0';
    if (c == ' ') {
      ++i;
      continue;
    }
    if (IsDigit(c) || (c == '-' && hasNext && IsDigit(next))) {
      std::size_t end = i + 1;
      if (c == '0' && hasNext && next == 'x') {
        end = i + 2;
        while (end < n && IsHexDigit(s[end])) ++end;
      } else {
        while (end < n && (IsDigit(s[end]) || s[end] == '.')) ++end;
      }
      if (end < n && s[end] == ',' && !parenSeen) {
        error = kErrDecimalSeparator;
        break;
      }
      out.push_back(s.substr(i, end - i));
      i = end;
      continue;
    }
    if (Is(c, kNameStart)) {
      std::size_t end = i + 1;
      while (end < n && Is(s[end], kNamePart)) ++end;
      if (end < n && s[end] == '(')
        stack.push_back(s.substr(i, end - i));
      else
        out.push_back(s.substr(i, end - i));
      i = end;
      continue;
    }
    if (hasNext && ((c == '>' && next == '=') || (c == '<' && next == '=') || (c == '!' && next == '='))) {
      out.push_back(s.substr(i, 2));
      i += 2;
      continue;
    }
    if ((c == '<' && next != '<') || (c == '>' && next != '>') || c == '=') {
      out.push_back(s.substr(i, 1));
      ++i;
      continue;
    }
    if (hasNext && ((c == '&' && next == '&') || (c == '|' && next == '|')) && out.size() == 2) {
      out.push_back(s.substr(i, 2));
      i += 2;
      continue;
    }
    if (c == ',') {
      popUntilParen();
      ++i;
      continue;
    }
    if (c == '(') {
      parenSeen = true;
      stack.push_back(s.substr(i, 1));
      ++i;
      continue;
    }
    if (c == ')') {
      popUntilParen();
      if (!stack.empty()) stack.pop_back();
      ++i;
      continue;
    }
    if (hasNext && (next == '&' || next == '>' || next == '<' || next == '|')) {
      stack.push_back(s.substr(i, 2));
      i += 2;
    } else {
      stack.push_back(s.substr(i, 1));
      ++i;
    }
  }
  while (!stack.empty()) {
    out.push_back(stack.back());
    stack.pop_back();
  }

  // Operators wait on the stack until the line ends, so "A * 2" comes out as
  // A, 2, *; swapping items 4 and 5 restores operand, operator, operand.
  if (out.size() >= 6) std::swap(out[4], out[5]);

  for (std::string_view t : out)
    if (t.size() > std::size_t(kMaxTokenLength)) return kErrTokenTooLong;
  return error;
}

TokenizeResult TokenizeLine(std::string_view s) {
  TokenizeResult result;
  result.error = TokenizeLine(s, result.tokens);
  return result;
}

bool HasInterruptPrefix(std::string_view name) {
  return StartsWith(name, kSoftInterruptPrefix) || StartsWith(name, kHardInterruptPrefix);
}

bool ParseInterruptLabel(std::string_view name, InterruptLabel& out) {
  for (std::size_t i = 0; i < kInterruptSources.size(); ++i) {
    const std::string_view src = kInterruptSources[i];
    if (name.size() == kSoftInterruptPrefix.size() + src.size() && StartsWith(name, kSoftInterruptPrefix) &&
        name.substr(kSoftInterruptPrefix.size()) == src) {
      out = InterruptLabel{int(i), false};
      return true;
    }
    if (name.size() == kHardInterruptPrefix.size() + src.size() && StartsWith(name, kHardInterruptPrefix) &&
        name.substr(kHardInterruptPrefix.size()) == src) {
      out = InterruptLabel{int(i), true};
      return true;
    }
  }
  return false;
}

ClassifiedLine ClassifyLine(CompilerContext& ctx, std::string_view text) {
  ClassifiedLine r;
  ClassifyLine(ctx, text, r);
  return r;
}

void ClassifyLine(CompilerContext& ctx, std::string_view text, ClassifiedLine& r) {
  r.lineClass = kLineNothing;
  r.opcode = 0;
  r.labelName.clear();
  r.tokens.clear();
  BlockCommentState& state = ctx.comments;
  const bool compile = StripComments(state, text);
  // A block comment opened behind code starts with the next line.
  struct PendingToOpen {
    BlockCommentState& s;
    ~PendingToOpen() {
      if (s.blockCommentPending) {
        s.blockCommentPending = false;
        s.inBlockComment = true;
      }
    }
  } finish{state};
  if (!compile) return;

  TokenList& tokens = r.tokens;
  if (const int error = TokenizeLine(text, tokens); error != 0) {
    tokens.clear();
    r.lineClass = AsLineError(error);
    return;
  }

  // Definition line: "#NAME value".
  if (tokens.size() == 2 && !tokens[0].empty() && tokens[0][0] == '#') {
    const std::string_view name = tokens[0].substr(1);
    const std::string_view value = tokens[1];
    tokens.clear();
    if (ctx.definitions.Contains(name) || IsKeyword(name) || IsRegisterName(name) || ContainsForbiddenPart(name) ||
        ctx.labels.Find(name).has_value()) {
      r.lineClass = AsLineError(kErrBadDefinition);
      return;
    }
    ctx.definitions.Append(std::string(name), std::string(value));
    return;
  }

  bool command = false;
  // A line of separators alone (",", "()") leaves no token at all. The first
  // keyword in table order that is the first token, or the last of two or
  // more, wins; at equal rank the first token does.
  if (!tokens.empty()) {
    const int first = KeywordIndex(tokens.front());
    const int last = tokens.size() >= 2 ? KeywordIndex(tokens.back()) : -1;
    if (first >= 0 && (last < 0 || first <= last)) {
      command = true;
      r.opcode = kKeywords[std::size_t(first)].opcode;
    } else if (last >= 0) {
      const std::string_view kw = tokens.back();
      tokens.pop_back();
      tokens.insert(tokens.begin(), kw);
      command = true;
      r.opcode = kKeywords[std::size_t(last)].opcode;
    }
  }

  if (!command) {
    // Without keyword a line is a SET when it encodes as one without creating
    // a variable; a first assignment to a new variable needs the word SET.
    InstructionRecord scratch;
    if (EncodeSetOperands(ctx, tokens, scratch) == 0) {
      tokens.insert(tokens.begin(), kKeywords[0].name);
      command = true;
      r.opcode = kOpSet;
    }
  }

  const bool label = tokens.size() == 2 && tokens[1] == ":";
  if (command) {
    r.lineClass = label ? AsLineError(kErrBadLabelName) : kLineCommand;
    return;
  }
  if (label) {
    r.labelName.assign(tokens[0]);
    if (IsNumericText(r.labelName))
      r.lineClass = AsLineError(kErrNumericLabel);
    else
      r.lineClass = HasInterruptPrefix(r.labelName) ? kLineInterruptLabel : kLineLabel;
    return;
  }
  r.lineClass = AsLineError(kErrUnknownCommand);
}

}  // namespace ktr
