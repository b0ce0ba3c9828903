#include "workbench/program_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "compiler/source_limits.h"
#include "util/cp1250.h"
#include "util/language.h"
#include "util/text_lines.h"
#include "workbench/editor_texts.h"

namespace ktr {

namespace {

// Start of the UTF-8 sequence that ends at `end` (exclusive).
std::size_t PreviousCharStart(const std::string& s, std::size_t end) {
  std::size_t i = end - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}

}  // namespace

std::string ProjectBase(const std::string& programPath) {
  std::size_t end = programPath.size();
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
  if (!IsExistingFile(path)) return result;
  result.exists = true;
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  if (!in) {
    result.error = std::string("Nie można otworzyć pliku ") + path + ": " + std::strerror(errno);
    return result;
  }
  // One byte more than a program may hold tells a larger file without reading it all.
  std::string bytes(kMaxSourceBytes + 1, '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(std::size_t(in.gcount()));
  if (in.bad()) {
    result.error = std::string("Błąd odczytu pliku ") + path;
    return result;
  }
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
  if (bytes.find('\0') != std::string_view::npos) return false;
  const bool utf16Mark =
      bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
  return !utf16Mark;
}

std::optional<std::string> WriteFileReplacing(const std::string& path, std::string_view bytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target = fs::path(path);
  // Writing through a symbolic link replaces the file it names, not the link.
  if (fs::is_symlink(target, ec)) {
    const fs::path resolved = fs::canonical(target, ec);
    if (!ec) target = resolved;
  }
  if (fs::is_directory(target, ec)) return "Nie można zapisać pliku " + path + ": to jest folder";
  std::random_device rd;
  const fs::path temp = target.parent_path() / (target.filename().string() + ".tmp" + std::to_string(rd() % 1000000));
  {
    std::FILE* f = std::fopen(temp.string().c_str(), "wb");
    if (!f) return "Nie można zapisać pliku " + path + ": " + std::strerror(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const int savedErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
      fs::remove(temp, ec);
      return "Nie można zapisać pliku " + path + ": " + std::strerror(written ? errno : savedErrno);
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return "Nie można zapisać pliku " + path + ": " + ec.message();
  }
  return std::nullopt;
}

std::optional<std::string> WriteProgramFile(const std::string& path, const std::vector<std::string>& utf8Lines) {
  return WriteFileReplacing(path, EncodeProgramText(utf8Lines));
}

}  // namespace ktr
