#pragma once
// A folder of the fuzz process's own for the files a target writes and reads
// back: in memory (/dev/shm) where the system has one, so that millions of
// writes neither wear a disk nor wait for it; removed when the process exits.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace ktr::fuzz {

inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    std::error_code ec;
    const std::string base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string name = base + "/ktr-fuzz-XXXXXX";
    if (::mkdtemp(name.data()) == nullptr) std::abort();
    return name;
  }();
  static const bool cleanup = [] {
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchFolder(), ec);
    });
    return true;
  }();
  (void)cleanup;
  return folder;
}

// Puts bytes into the file at path plainly: the target's own writer is what
// is under test, not this.
inline void PutFile(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !written) std::abort();
}

}  // namespace ktr::fuzz
