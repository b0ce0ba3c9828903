/*
 * Reads and writes the program editor's remembered options in the "Options" section through one
 * IniFile, and keeps the recent-program list in order. Read builds a WorkbenchOptions from the
 * stored keys and falls back to its defaults. Write gathers every key into one list and hands it
 * to a single writeStrings call. RememberRecentProgram changes the list in memory only, so a Write
 * must follow for the change to reach the file.
 */
#include "workbench/workbench_config.h"

#include <algorithm>

namespace ktr {

namespace {
constexpr const char* kSection = "Options";
// Recent keys are numbered from 1: RecentKey(3) gives "RecentProgram3".
std::string RecentKey(int n) { return "RecentProgram" + std::to_string(n); }
}  // namespace

std::string WorkbenchConfigPath(const std::string& configIniPath) {
  // Both slash kinds count as separators, so "C:\app\config.ini" gives "C:\app\voz_config.ini",
  // while a bare "config.ini" with no separator gives "voz_config.ini" with no folder.
  const std::size_t slash = configIniPath.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? std::string() : configIniPath.substr(0, slash + 1);
  return folder + "voz_config.ini";
}

WorkbenchConfig::WorkbenchConfig(std::string path) : ini_(std::move(path)) {}

WorkbenchOptions WorkbenchConfig::Read() const {
  WorkbenchOptions o;
  o.windowWidth = ini_.readInt(kSection, "WindowWidth", kDefaultEditorWidth);
  o.windowHeight = ini_.readInt(kSection, "WindowHeight", kDefaultEditorHeight);
  const int state = ini_.readInt(kSection, "WindowMaximize", 0);
  // Only a stored 2 opens maximized; 0, 1 or any other number opens normal.
  o.windowState = state == 2 ? EditorWindowState::Maximized : EditorWindowState::Normal;
  o.consoleHeight = ini_.readInt(kSection, "ConsoleHeight", kDefaultConsoleHeight);
  o.lastProgramPath = ini_.readString(kSection, "LastProgramPath", kNoProgramPath);
  for (int n = 1; n <= kMaxRecentPrograms; ++n) {
    const std::string p = ini_.readString(kSection, RecentKey(n), "");
    // Empty slots are skipped, so with RecentProgram2 blank, RecentProgram3 becomes element 1 of
    // the list.
    if (!p.empty()) o.recentPrograms.push_back(p);
  }
  return o;
}

bool WorkbenchConfig::Write(const WorkbenchOptions& o) {
  // An empty lastProgramPath is written as kNoProgramPath, the same value Read falls back to.
  std::vector<std::pair<std::string, std::string>> keys{
      {"WindowWidth", std::to_string(o.windowWidth)},
      {"WindowHeight", std::to_string(o.windowHeight)},
      {"WindowMaximize", std::to_string(static_cast<int>(o.windowState))},
      {"ConsoleHeight", std::to_string(o.consoleHeight)},
      {"LastProgramPath", o.lastProgramPath.empty() ? kNoProgramPath : o.lastProgramPath},
  };
  for (int n = 1; n <= kMaxRecentPrograms; ++n) {
    const std::size_t i = std::size_t(n - 1);
    const std::string value = i < o.recentPrograms.size() ? o.recentPrograms[i] : std::string();
    // A slot past the end of the list is written blank only when the file already has that key.
    // With two recent paths and keys 1 to 5 in the file, slots 3 to 5 are cleared, and slots 6 to
    // 8 are not added.
    if (value.empty() && !ini_.hasKey(kSection, RecentKey(n))) continue;
    keys.emplace_back(RecentKey(n), value);
  }
  return ini_.writeStrings(kSection, keys);
}

void RememberRecentProgram(std::vector<std::string>& recent, const std::string& path) {
  // Removing any copy before inserting at the front moves an existing path to the top instead of
  // duplicating it; the resize then drops the oldest entries past eight.
  recent.erase(std::remove(recent.begin(), recent.end(), path), recent.end());
  recent.insert(recent.begin(), path);
  if (recent.size() > std::size_t(kMaxRecentPrograms)) recent.resize(std::size_t(kMaxRecentPrograms));
}

}  // namespace ktr
