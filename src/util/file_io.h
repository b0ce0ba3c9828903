#pragma once
// Whole files read and written one way for the whole program.
//
// A write never leaves a half-written file: the bytes go to a temporary file
// of a unique name in the target's folder, are flushed to the disk, and the
// temporary is renamed over the target (the folder is flushed too). A target
// that is a symbolic link is followed, so the file it names is replaced and
// the link stays; an existing file keeps its mode and, where the system
// allows, its owner and group; a new file gets the usual mode for the user's
// umask. On any failure the old file is untouched, the temporary is removed
// and the error text names the path in the current language.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ktr {

enum class FileReadStatus {
  Ok,
  Missing,     // nothing stands at the path (or a folder on the way is missing)
  NotAFile,    // a folder stands at the path
  Unreadable,  // it exists but could not be opened or read
};

struct FileRead {
  FileReadStatus status = FileReadStatus::Missing;
  std::string bytes;  // empty unless the read succeeded
  // Why there are no bytes: "Nie można odczytać pliku <path>: <reason>" in the
  // current language; empty after a successful read.
  std::string error;

  bool ok() const { return status == FileReadStatus::Ok; }
  bool exists() const { return status != FileReadStatus::Missing; }
};

// Reads the file at path, at most maxBytes bytes from its start (a caller
// that refuses larger files asks for one byte more than it takes).
FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Replaces (or creates) the file at path with bytes as described above.
// A target that is neither a regular file nor a folder (a device, a pipe) is
// written in place, since a rename would replace the device node itself; a
// regular file without write permission is left alone, as a direct write
// would. nullopt on success, else "Nie można zapisać pliku <path>: <reason>"
// in the current language.
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes);
std::optional<std::string> WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// "Nie można zapisać pliku <path>: <reason>" in the current language, for a
// write a caller refuses itself.
std::string CannotWriteFileText(const std::string& path, std::string_view reason);

// The points of a replacing write, in the order they are passed: Begin before
// anything is touched, then after each system call. The bytes go out in
// kWriteChunkBytes pieces, one ChunkWritten each.
enum class WriteStep { Begin, TempCreated, ChunkWritten, TempSynced, TempClosed, Renamed, FolderSynced };
inline constexpr std::size_t kWriteChunkBytes = 4096;
// For tests that stop a process in the middle of a write: called at every
// step of every replacing write of this process; nullptr (the default) for none.
using WriteStepHook = void (*)(WriteStep step);
void SetWriteStepHook(WriteStepHook hook);

}  // namespace ktr
