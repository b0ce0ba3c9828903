/*
 * Converts program sources between Windows-1250 file bytes and the editor's UTF-8 lines, and names
 * sibling files by cutting the last three characters off the program path. ReadProgramFile reads
 * at most one byte past the source limit, refuses oversized or non-single-byte text, and only then
 * decodes. Program writes and compiled-file writes both go through WriteFileAtomically.
 */
#include "workbench/program_file.h"

#include <filesystem>
#include <system_error>

#include "compiler/source_limits.h"
#include "util/cp1250.h"
#include "util/file_io.h"
#include "util/language.h"
#include "util/text_lines.h"
#include "workbench/editor_texts.h"

namespace ktr {

namespace {

// Start of the UTF-8 sequence that ends at `end` (exclusive).
std::size_t PreviousCharStart(const std::string& s, std::size_t end) {
  // end must be above 0. Walks back over UTF-8 continuation bytes (10xxxxxx) to the lead byte,
  // stopping at index 0.
  std::size_t i = end - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}

}  // namespace

std::string ProjectBase(const std::string& programPath) {
  std::size_t end = programPath.size();
  // Counts characters, not bytes: "robot.prg" loses "prg" and gives "robot.". A path of three
  // characters or fewer gives "".
  for (int n = 0; n < 3 && end > 0; ++n) end = PreviousCharStart(programPath, end);
  return programPath.substr(0, end);
}

std::string SiblingPath(const std::string& programPath, std::string_view ext) {
  return ProjectBase(programPath) + std::string(ext);
}

std::string ProjectDisplayName(const std::string& programPath) {
  std::string base = ProjectBase(programPath);
  const std::size_t slash = base.find_last_of("/\\");
  if (slash != std::string::npos) base.erase(0, slash + 1);
  // The dot left before the removed extension is dropped, so "/p/robot." shows as "robot".
  if (!base.empty() && base.back() == '.') base.pop_back();
  return base;
}

std::vector<std::string> DecodeProgramText(std::string_view bytes) {
  std::vector<std::string> lines;
  for (std::string_view line : SplitTextLines(bytes)) lines.push_back(Cp1250ToUtf8(line));
  return lines;
}

std::string EncodeProgramText(const std::vector<std::string>& utf8Lines) {
  std::string out;
  for (std::size_t i = 0; i < utf8Lines.size(); ++i) {
    // CR LF goes only between lines, so nothing follows the last line, and an empty list gives an
    // empty string.
    if (i > 0) out += "\r\n";
    out += Utf8ToCp1250(utf8Lines[i]);
  }
  return out;
}

bool IsExistingFile(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

ProgramFileRead ReadProgramFile(const std::string& path) {
  ProgramFileRead result;
  // One byte more than a program may hold tells a larger file without reading it all.
  FileRead file = ReadWholeFile(path, kMaxSourceBytes + 1);
  // A missing file is not an error: exists stays false and error stays empty.
  if (!file.exists()) return result;
  result.exists = true;
  if (!file.ok()) {
    result.error = std::move(file.error);
    return result;
  }
  const std::string& bytes = file.bytes;
  const auto refuse = [&](const BiText& why) { result.error = Tr(editor_texts::kFile) + path + " " + Tr(why); };
  if (!SourceWithinLimits(bytes)) {
    refuse(editor_texts::kSourceTooLarge);
    return result;
  }
  if (!IsSingleByteText(bytes)) {
    refuse(editor_texts::kNotProgramText);
    return result;
  }
  result.lines = DecodeProgramText(bytes);
  return result;
}

bool IsSingleByteText(std::string_view bytes) {
  // One zero byte anywhere refuses the file; a UTF-16 byte-order mark in either byte order is also
  // refused.
  if (bytes.find('\0') != std::string_view::npos) return false;
  const bool utf16Mark =
      bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
  return !utf16Mark;
}

std::optional<std::string> WriteProgramFile(const std::string& path, const std::vector<std::string>& utf8Lines) {
  return WriteFileAtomically(path, EncodeProgramText(utf8Lines));
}

CompiledFileWriter CompiledFileBeside(const std::string& programPath) {
  // A program that is not a regular file on disk gets an empty writer, so no compiled file is
  // written.
  if (!IsExistingFile(programPath)) return {};
  return [target = CompiledFileName(programPath), programPath](std::span<const std::uint8_t> bytes) {
    // The compiled name equals the source path when the program already ends in "voz", so writing
    // it would overwrite the source.
    if (target == programPath)
      return std::optional<std::string>(CannotWriteFileText(target, Tr(editor_texts::kIsProgramSource)));
    return WriteFileAtomically(target, bytes);
  };
}

}  // namespace ktr
