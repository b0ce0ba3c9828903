#pragma once
// Program sources (*.prg) on disk and the names of their sibling files.
//
// A source is Windows-1250 text, lines joined by CR LF, nothing after the last
// line. The editor holds UTF-8 lines; the conversion happens here, at the file
// boundary, so that opening and saving an untouched program gives back the
// same bytes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/program_image.h"

namespace ktr {

// The program path with its last three characters removed ("C:\x\robot.prg"
// gives "C:\x\robot."); the sibling files are named from it.
std::string ProjectBase(const std::string& programPath);
// ProjectBase + ext, e.g. SiblingPath("/p/robot.prg", "cfg") is "/p/robot.cfg".
std::string SiblingPath(const std::string& programPath, std::string_view ext);
// The file name of ProjectBase without its folder and without a trailing dot
// ("robot" for "/p/robot.prg").
std::string ProjectDisplayName(const std::string& programPath);

// File bytes to editor lines. CR LF separates lines; a lone LF or CR is taken
// as a separator too, so a file from another editor still opens line by line.
std::vector<std::string> DecodeProgramText(std::string_view bytes);
// Editor lines to file bytes (characters outside the code page become '?').
std::string EncodeProgramText(const std::vector<std::string>& utf8Lines);

// Whether bytes can be Windows-1250 program text: no zero byte, no UTF-16
// byte-order mark. Such a file would lose everything from its first zero on.
bool IsSingleByteText(std::string_view bytes);

struct ProgramFileRead {
  bool exists = false;
  std::vector<std::string> lines;
  // The file exists but could not be read, is not single-byte text, or is
  // larger than any program: nothing of it is taken.
  std::optional<std::string> error;
};
ProgramFileRead ReadProgramFile(const std::string& path);

// Writes the lines as a program source (WriteFileAtomically); nullopt on
// success, else the error text.
std::optional<std::string> WriteProgramFile(const std::string& path, const std::vector<std::string>& utf8Lines);

bool IsExistingFile(const std::string& path);

// Where a compile of the program at programPath puts its compiled file:
// CompiledFileName beside the program when the program is a file on disk,
// none otherwise. A program whose name already ends in "voz" is never
// replaced by its compiled form.
CompiledFileWriter CompiledFileBeside(const std::string& programPath);

}  // namespace ktr
