/*
 * Edits INI text as a list of Line records, each keeping its content and ending verbatim alongside
 * the kind, name and value that Classify derives. Get and Set locate the first header whose name
 * matches without regard to case, then scan up to the next header. Set changes only the line it
 * touches and reclassifies just that line, while Text joins content and ending of every line, so
 * untouched lines come back unchanged. Any change to a line's content must be followed by
 * Classify, or lookups read stale names.
 */
#include "util/ini_text.h"

#include "util/text_parse.h"

namespace ktr {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) { return TrimBlanks(s); }

// ASCII only: bytes above 0x7F compare exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

}  // namespace

// Splits at '\n' and moves a trailing '\r' into the ending. "a\nb" gives two lines, the second
// with an empty ending; a text ending in '\n' gives no empty last line, and empty input gives no
// lines. Added lines use "\n" only when the file has LF endings and no CRLF; otherwise they use
// "\r\n".
IniText::IniText(std::string_view bytes) {
  bool sawCrLf = false;
  bool sawLf = false;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t nl = bytes.find('\n', start);
    Line line;
    if (nl == std::string_view::npos) {
      line.content = std::string(bytes.substr(start));
      start = bytes.size();
    } else {
      std::string_view content = bytes.substr(start, nl - start);
      if (!content.empty() && content.back() == '\r') {
        content.remove_suffix(1);
        line.eol = "\r\n";
        sawCrLf = true;
      } else {
        line.eol = "\n";
        sawLf = true;
      }
      line.content = std::string(content);
      start = nl + 1;
    }
    lines_.push_back(std::move(line));
    Classify(lines_.size() - 1);
  }
  // Lines this editor adds follow the file's own convention.
  if (sawLf && !sawCrLf) eol_ = "\n";
}

IniText::Line IniText::NewLine(std::string content, std::string eol) {
  Line line;
  line.content = std::move(content);
  line.eol = std::move(eol);
  return line;
}

void IniText::Classify(std::size_t index) {
  Line& line = lines_[index];
  line.kind = Kind::Other;
  line.name.clear();
  line.value.clear();
  std::string_view s = line.content;
  // The BOM is skipped only for classification; content keeps it, so Text writes it back.
  if (index == 0 && s.starts_with(kUtf8Bom)) s.remove_prefix(kUtf8Bom.size());
  s = Trim(s);
  if (s.empty() || s.front() == ';' || s.front() == '#') return;
  // Text after ']' is ignored, e.g. "[Opcje] ; x" names the section "Opcje"; a line without ']'
  // stays Other.
  if (s.front() == '[') {
    std::size_t close = s.find(']');
    if (close == std::string_view::npos) return;
    line.kind = Kind::Section;
    line.name = std::string(Trim(s.substr(1, close - 1)));
    return;
  }
  // The first '=' splits, so "a=b=c" gives key "a" with value "b=c".
  std::size_t eq = s.find('=');
  if (eq == std::string_view::npos) return;
  line.kind = Kind::Key;
  line.name = std::string(Trim(s.substr(0, eq)));
  std::string_view value = Trim(s.substr(eq + 1));
  // Quotes are stripped only when the same quote closes the value, e.g. "'x'" gives x while a lone
  // quote stays.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  line.value = std::string(value);
}

std::optional<std::size_t> IniText::FindSection(std::string_view section) const {
  std::string_view wanted = Trim(section);
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Kind::Section && SameName(lines_[i].name, wanted)) return i;
  return std::nullopt;
}

// A later section of the same name is never reached, since FindSection stops at the first.
std::size_t IniText::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
  return i;
}

std::optional<std::string> IniText::Get(std::string_view section, std::string_view key) const {
  std::optional<std::size_t> header = FindSection(section);
  if (!header) return std::nullopt;
  std::string_view wanted = Trim(key);
  std::size_t end = SectionEnd(*header);
  for (std::size_t i = *header + 1; i < end; ++i)
    if (lines_[i].kind == Kind::Key && SameName(lines_[i].name, wanted)) return lines_[i].value;
  return std::nullopt;
}

void IniText::Set(std::string_view section, std::string_view key, std::string_view value) {
  // Key and value go in untouched, so Get later returns the value trimmed and with one pair of
  // enclosing quotes removed.
  std::string keyLine = std::string(key) + "=" + std::string(value);
  std::optional<std::size_t> header = FindSection(section);
  if (!header) {
    if (!lines_.empty() && lines_.back().eol.empty()) {
      // A last line without an ending gets one, or it would merge with the header.
      if (lines_.back().content.empty())
        lines_.pop_back();
      else
        lines_.back().eol = eol_;
    }
    // The header takes the section name exactly as passed, without trimming.
    lines_.push_back(NewLine("[" + std::string(section) + "]", eol_));
    Classify(lines_.size() - 1);
    lines_.push_back(NewLine(keyLine, eol_));
    Classify(lines_.size() - 1);
    return;
  }
  std::size_t end = SectionEnd(*header);
  std::size_t insertAt = *header + 1;
  // insertAt follows the last key line, so a new key lands before the section's trailing comments
  // and blanks, or straight after the header when the section has no keys. Header at 2, keys at 3
  // and 4 and a comment at 5 give insertAt 5.
  for (std::size_t i = *header + 1; i < end; ++i) {
    if (lines_[i].kind != Kind::Key) continue;
    if (SameName(lines_[i].name, Trim(key))) {
      // The whole line is rewritten, so its spacing around '=' and any quotes are lost.
      lines_[i].content = keyLine;
      Classify(i);
      return;
    }
    insertAt = i + 1;
  }
  // The line before the new one may be the file's last, without an ending.
  if (insertAt > 0 && lines_[insertAt - 1].eol.empty()) lines_[insertAt - 1].eol = eol_;
  // The insert shifts later indices, which is why Classify takes insertAt itself.
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), NewLine(keyLine, eol_));
  Classify(insertAt);
}

std::string IniText::Text() const {
  std::string out;
  for (const Line& l : lines_) {
    out += l.content;
    out += l.eol;
  }
  return out;
}

}  // namespace ktr
