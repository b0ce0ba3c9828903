#pragma once
// voz_config.ini: what the program editor remembers between runs (window
// size and state, console height, the current program, recent programs).
// It stands in the folder of config.ini; all keys of a save go out in one
// atomic replace of the INI file.

#include <string>
#include <vector>

#include "app/ini_file.h"

namespace ktr {

inline constexpr int kDefaultEditorWidth = 1024;
inline constexpr int kDefaultEditorHeight = 787;
inline constexpr int kDefaultConsoleHeight = 150;
inline constexpr int kMaxRecentPrograms = 8;
// "No program": the stored value names no file.
inline constexpr const char* kNoProgramPath = " ";

enum class EditorWindowState { Normal = 0, Minimized = 1, Maximized = 2 };

struct WorkbenchOptions {
  int windowWidth = kDefaultEditorWidth;    // client width
  int windowHeight = kDefaultEditorHeight;  // client height
  EditorWindowState windowState = EditorWindowState::Normal;
  int consoleHeight = kDefaultConsoleHeight;
  std::string lastProgramPath = kNoProgramPath;
  std::vector<std::string> recentPrograms;  // newest first
};

// voz_config.ini in the folder that holds config.ini.
std::string WorkbenchConfigPath(const std::string& configIniPath);

class WorkbenchConfig {
 public:
  explicit WorkbenchConfig(std::string path);
  const std::string& path() const { return ini_.path(); }
  IniFile& ini() { return ini_; }

  // Missing keys give the defaults; a stored "minimized" opens normal.
  WorkbenchOptions Read() const;
  // Writes WindowWidth, WindowHeight, WindowMaximize, ConsoleHeight and
  // LastProgramPath in that order, then the recent list, all in one replace
  // of the file; false when it could not be written.
  bool Write(const WorkbenchOptions& options);

 private:
  IniFile ini_;
};

// Puts path at the front of the list, dropping an earlier copy and anything
// beyond kMaxRecentPrograms.
void RememberRecentProgram(std::vector<std::string>& recent, const std::string& path);

}  // namespace ktr
