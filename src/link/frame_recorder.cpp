/*
 * Writes each message sent or received as one JSON line with a sequence number, the time since
 * construction and its bytes in hex, and reads such lines back. Sent remembers, for each first
 * message byte, the seq of the last line it wrote, and Received uses that to fill "answers". Both
 * go through Line, which numbers and flushes each line. ReadRecording parses the text back into
 * RecordedMessage values and stops at the first line it cannot read.
 */
#include "link/frame_recorder.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

namespace ktr {

namespace {

// Uppercase, high digit first: byte 0xEA becomes "EA", so n bytes give 2n characters.
std::string Hex(const std::uint8_t* bytes, std::size_t n) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string s;
  s.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    s += kDigits[bytes[i] >> 4];
    s += kDigits[bytes[i] & 15];
  }
  return s;
}

int Nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// An odd length or any non-hex character gives nullopt, and an empty string gives an empty vector;
// "0aFF" gives {0x0A, 0xFF}.
std::optional<std::vector<std::uint8_t>> FromHex(const std::string& s) {
  if (s.size() % 2) return std::nullopt;
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < s.size(); i += 2) {
    const int hi = Nibble(s[i]), lo = Nibble(s[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(std::uint8_t(hi << 4 | lo));
  }
  return out;
}

}  // namespace

FrameRecorder::FrameRecorder(std::ostream& out, const Clock& clock)
    : out_(out), clock_(clock), startUs_(clock.nowUs()) {}

void FrameRecorder::Sent(const std::uint8_t* message, std::size_t n, bool repeat) {
  Line("out", message, n, repeat ? ",\"repeat\":true" : "");
  // Line has already bumped seq_, so this stores the seq of the line just written, keyed by the
  // message's first byte. An empty message records nothing.
  if (n > 0) lastSentOfCode_[message[0]] = seq_;
}

void FrameRecorder::Received(const std::uint8_t* message, std::size_t n, bool answered) {
  // 0 means no request of that code has been logged yet, since seq starts at 1. It is written as
  // null.
  const std::uint64_t request = n > 0 && answered ? lastSentOfCode_[message[0]] : 0;
  Line("in", message, n, ",\"answers\":" + (request ? std::to_string(request) : std::string("null")));
}

void FrameRecorder::Line(const char* dir, const std::uint8_t* message, std::size_t n, const std::string& extra) {
  // Microseconds since construction are split into milliseconds and a three-digit fraction: 11520
  // us prints as 11.520.
  const std::int64_t us = clock_.nowUs() - startUs_;
  char head[96];
  std::snprintf(head, sizeof head, "{\"seq\":%llu,\"t_ms\":%lld.%03lld,\"dir\":\"%s\",\"code\":%d,\"hex\":\"",
                static_cast<unsigned long long>(++seq_), static_cast<long long>(us / 1000),
                static_cast<long long>(us % 1000), dir, n > 0 ? int(message[0]) : -1);
  out_ << head << Hex(message, n) << '"' << extra << "}\n";
  // Flushed per line, so each line leaves the stream's buffer as soon as it is written.
  out_.flush();
}

std::optional<std::vector<RecordedMessage>> ReadRecording(const std::string& text, std::string* error) {
  std::vector<RecordedMessage> out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) -> std::optional<std::vector<RecordedMessage>> {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    // Counted before blank lines are skipped, so the number in *error matches the line in the
    // text, counting from 1.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    // Parsing without exceptions gives a discarded value on bad JSON, which the object check then
    // reports.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return fail("not a JSON object");
    const auto dir = j.find("dir");
    const auto hex = j.find("hex");
    if (dir == j.end() || !dir->is_string() || hex == j.end() || !hex->is_string())
      return fail("no \"dir\" or \"hex\"");
    if (*dir != "out" && *dir != "in") continue;  // other events a log may hold
    RecordedMessage m;
    m.out = *dir == "out";
    const auto bytes = FromHex(hex->get<std::string>());
    if (!bytes) return fail("\"hex\" is not hexadecimal bytes");
    m.message = *bytes;
    // Optional fields are taken only when they have the expected JSON type; otherwise they keep
    // their defaults.
    if (const auto s = j.find("seq"); s != j.end() && s->is_number_unsigned()) m.seq = s->get<std::uint64_t>();
    if (const auto t = j.find("t_ms"); t != j.end() && t->is_number()) m.tMs = t->get<double>();
    if (const auto a = j.find("answers"); a != j.end() && a->is_number_unsigned()) m.answers = a->get<std::uint64_t>();
    if (const auto r = j.find("repeat"); r != j.end() && r->is_boolean()) m.repeat = r->get<bool>();
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace ktr
