// voz_config.ini from arbitrary bytes, read as the program editor reads it
// when shown and written back as it writes it when hidden. Checked:
// - a stored "minimized" never comes back, and the recent list holds at most
//   eight programs, none of them empty;
// - the write of what was read succeeds, and reading again gives the same
//   sizes, state and programs (paths as the platform's rule reads a written
//   value back);
// - a program opened next goes to the front of the recent list once, the
//   list stays bounded, and it is what the file then gives back;
// - writing the same options again leaves the file byte for byte as it was.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ini_read_back.h"
#include "scratch_folder.h"
#include "util/file_io.h"
#include "workbench/workbench_config.h"

namespace {

using namespace ktr;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Same(const WorkbenchOptions& a, const WorkbenchOptions& b) {
  return a.windowWidth == b.windowWidth && a.windowHeight == b.windowHeight && a.windowState == b.windowState &&
         a.consoleHeight == b.consoleHeight && a.lastProgramPath == b.lastProgramPath &&
         a.recentPrograms == b.recentPrograms;
}

// What reading back options written from o gives.
WorkbenchOptions ReadBack(WorkbenchOptions o) {
  o.lastProgramPath = fuzz::IniReadBack(o.lastProgramPath.empty() ? kNoProgramPath : o.lastProgramPath);
  for (std::string& p : o.recentPrograms) p = fuzz::IniReadBack(p);
  std::erase(o.recentPrograms, std::string());
  return o;
}

void CheckShape(const WorkbenchOptions& o) {
  Check(o.windowState == EditorWindowState::Normal || o.windowState == EditorWindowState::Maximized);
  Check(o.recentPrograms.size() <= std::size_t(kMaxRecentPrograms));
  Check(std::none_of(o.recentPrograms.begin(), o.recentPrograms.end(), [](const auto& p) { return p.empty(); }));
}

std::string FileText(const std::string& path) {
  const FileRead file = ReadWholeFile(path);
  Check(file.ok());
  return file.bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = fuzz::ScratchFolder() + "/voz_config.ini";
  fuzz::PutFile(path, bytes);
  WorkbenchConfig config(path);

  const WorkbenchOptions first = config.Read();
  CheckShape(first);
  Check(config.Write(first));
  const std::string written = FileText(path);
  const WorkbenchOptions second = config.Read();
  CheckShape(second);
  Check(Same(second, ReadBack(first)));
  Check(config.Write(second));
  if (Same(second, first)) Check(FileText(path) == written);

  // The program opened next: mostly one the list already holds, for every
  // third input size a new one.
  WorkbenchOptions next = second;
  std::string opened =
      next.recentPrograms.empty() ? std::string("/prg/a.prg") : next.recentPrograms[size % next.recentPrograms.size()];
  if (size % 3 == 0) opened = "/prg/" + std::to_string(size) + ".prg";
  RememberRecentProgram(next.recentPrograms, opened);
  next.lastProgramPath = opened;
  CheckShape(next);
  Check(next.recentPrograms.front() == opened);
  Check(std::count(next.recentPrograms.begin(), next.recentPrograms.end(), opened) == 1);
  Check(config.Write(next));
  Check(Same(config.Read(), ReadBack(next)));
  return 0;
}
