/*
 * Collects everything a ktr command reports in one process-wide State, reached through S(), and
 * prints it for people or as JSON. Line and StreamItem print at once, while Set, Error and Warning
 * record fields, the first error and the warnings for later. Finish assembles these into one
 * object: command, ok and exit_code first, then the fields that were set, the error and the
 * warnings. UseJson has to come before the other calls, because in text mode Finish prints nothing
 * and the recorded fields are dropped.
 */
#include "cli/ktr_output.h"

#include <cstdarg>
#include <cstdio>

namespace ktr::cli {

namespace {

struct State {
  bool json = false;
  bool finished = false;
  nlohmann::json result = nlohmann::json::object();
  nlohmann::json warnings = nlohmann::json::array();
  std::string error;
};

State& S() {
  // Built on first use and shared by every Output call for the rest of the process.
  static State state;
  return state;
}

void PrintJsonLine(const nlohmann::json& j) {
  // Replace, not throw, on text that is not UTF-8 (a port name, say).
  const std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

void Output::UseJson(const std::string& command) {
  S().json = true;
  S().result["command"] = command;
}

bool Output::Json() { return S().json; }

void Output::Line(const std::string& text) {
  if (S().json) return;
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

void Output::Set(const std::string& key, nlohmann::json value) { S().result[key] = std::move(value); }

void Output::StreamItem(const std::string& text, const nlohmann::json& item) {
  if (S().json)
    PrintJsonLine(item);
  else
    Line(text);
}

void Output::Error(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  if (S().error.empty()) S().error = message;
}

void Output::Complain(const char* format, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, format);
  // Text longer than 1023 characters is cut short, not overflowed.
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  std::string text(buf);
  // Callers end formats with "\n", and Error adds its own, so one trailing newline is dropped.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  Error(text);
}

void Output::Warning(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  S().warnings.push_back(message);
}

void Output::Finish(int exitCode) {
  State& s = S();
  // The finished flag makes a second call print nothing, even with a different exit code.
  if (!s.json || s.finished) return;
  s.finished = true;
  nlohmann::json out = nlohmann::json::object();
  out["command"] = s.result.value("command", "");
  out["ok"] = exitCode == 0;
  out["exit_code"] = exitCode;
  // "command" was already placed first.
  for (auto& [key, value] : s.result.items())
    if (key != "command") out[key] = value;
  // An "error" field that the command set itself wins over the first recorded complaint.
  if (!s.error.empty() && !out.contains("error")) out["error"] = s.error;
  if (!s.warnings.empty()) out["warnings"] = s.warnings;
  PrintJsonLine(out);
}

}  // namespace ktr::cli
