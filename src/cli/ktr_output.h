#pragma once
// What a ktr command tells its user. For people: lines on standard output
// and complaints on standard error, as always. With --json: standard output
// carries JSON only — one object per line for the items of a stream
// (monitor, watch), then one result object:
//   {"command": "identify", "ok": true, "exit_code": 0, ...fields, "error": "...", "warnings": [...]}
// Complaints still go to standard error in both modes.

#include <nlohmann/json.hpp>
#include <string>

namespace ktr::cli {

class Output {
 public:
  // Switches to JSON for command (the result object names it).
  static void UseJson(const std::string& command);
  static bool Json();

  // A line for people; nothing in JSON mode.
  static void Line(const std::string& text);
  // A field of the result object.
  static void Set(const std::string& key, nlohmann::json value);
  // One item of a stream: the line for people, or the object as one JSON line.
  static void StreamItem(const std::string& text, const nlohmann::json& item);
  // A complaint: to standard error, and the result's "error" (the first one
  // wins: it is the cause, later ones are consequences).
  static void Error(const std::string& message);
  // A printf-style Error().
  [[gnu::format(printf, 1, 2)]] static void Complain(const char* format, ...);
  // A note that does not fail the command: standard error, and "warnings".
  static void Warning(const std::string& message);
  // The result object in JSON mode (once; later calls do nothing).
  static void Finish(int exitCode);
};

}  // namespace ktr::cli
