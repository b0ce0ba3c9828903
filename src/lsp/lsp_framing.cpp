/*
 * Splits an incoming byte stream into message bodies and frames outgoing bodies. Feed appends to a
 * buffer, and Next parses the header block anew on each call. It consumes the header and the body
 * only once the whole body is buffered. A header that is too long, or that has no acceptable
 * length, sets a failure flag that stays set.
 */
#include "lsp/lsp_framing.h"

#include <algorithm>
#include <cctype>

#include "util/text_parse.h"

namespace ktr {

namespace {

// Bodies larger than this are refused: a garbled header must not make the
// server wait for gigabytes.
constexpr std::size_t kMaxBody = 64u << 20;

// Matches the name case-insensitively, followed directly by a colon; "Content-Length :" with a
// space does not match.
bool HeaderNameIs(std::string_view line, std::string_view name) {
  if (line.size() < name.size() + 1 || line[name.size()] != ':') return false;
  return std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

std::optional<std::string> LspFrameReader::Next() {
  if (failed_) return std::nullopt;
  const std::size_t headerEnd = buffer_.find("\r\n\r\n");
  if (headerEnd == std::string::npos) {
    if (buffer_.size() > 8192) failed_ = true;  // no header is this long
    return std::nullopt;
  }
  std::optional<std::size_t> length;
  std::string_view headers(buffer_.data(), headerEnd);
  while (!headers.empty()) {
    const std::size_t eol = headers.find("\r\n");
    const std::string_view line = headers.substr(0, eol);
    if (HeaderNameIs(line, "Content-Length")) {
      // Offset 15 skips "Content-Length:". A later Content-Length line overrides an earlier one.
      length = ParseInteger<std::size_t>(TrimBlanks(line.substr(15)), IntSyntax{.sign = false});
    }
    headers = eol == std::string_view::npos ? std::string_view() : headers.substr(eol + 2);
  }
  if (!length || *length > kMaxBody) {
    failed_ = true;
    return std::nullopt;
  }
  const std::size_t bodyStart = headerEnd + 4;
  // An incomplete body leaves the buffer untouched, and the header is parsed again on the next
  // call.
  if (buffer_.size() - bodyStart < *length) return std::nullopt;
  std::string body = buffer_.substr(bodyStart, *length);
  buffer_.erase(0, bodyStart + *length);
  return body;
}

std::string FrameLspMessage(std::string_view body) {
  std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  out += body;
  return out;
}

}  // namespace ktr
