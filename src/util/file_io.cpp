#include "util/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "util/language.h"

namespace ktr {

namespace {

constexpr BiText kCannotRead{"Nie można odczytać pliku ", "Cannot read the file "};
constexpr BiText kCannotWrite{"Nie można zapisać pliku ", "Cannot write the file "};

std::string ErrorText(const BiText& what, const std::string& path, std::string_view reason) {
  return std::string(Tr(what)) + path + ": " + std::string(reason);
}

std::string SystemReason(int error) { return std::strerror(error); }

WriteStepHook stepHook = nullptr;

void Step(WriteStep step) {
  if (stepHook) stepHook(step);
}

std::string Folder(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a chain of symbolic links ends at (the path itself when it is no
// link). A link whose target does not exist yet gives that target, so the
// write creates it and the link stays. nullopt with errno set for a loop.
std::optional<std::string> FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::vector<char> buffer(std::size_t(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return std::nullopt;
    std::string target(buffer.data(), std::size_t(n));
    path = (!target.empty() && target.front() == '/') ? target : Folder(path) + "/" + target;
  }
  errno = ELOOP;
  return std::nullopt;
}

// In pieces of kWriteChunkBytes, so a test can stop the write between them.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), std::min(bytes.size(), kWriteChunkBytes));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(std::size_t(n));
    Step(WriteStep::ChunkWritten);
  }
  return true;
}

// A device or a pipe takes the bytes as it stands.
std::optional<std::string> WriteInPlace(const std::string& target, std::string_view bytes) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return SystemReason(errno);
  const bool written = WriteAll(fd, bytes);
  const int error = errno;
  if (::close(fd) != 0 && written) return SystemReason(errno);
  if (!written) return SystemReason(error);
  return std::nullopt;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Flushes the folder's entry of the renamed file; some file systems cannot,
// which does not undo the write.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
  Step(WriteStep::FolderSynced);
}

// The reason the file could not be replaced, or nullopt.
std::optional<std::string> Replace(const std::string& path, std::string_view bytes) {
  const std::optional<std::string> followed = FollowLinks(path);
  if (!followed) return SystemReason(errno);
  const std::string& target = *followed;

  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return SystemReason(errno);
  if (exists && S_ISDIR(old.st_mode)) return SystemReason(EISDIR);
  if (exists && !S_ISREG(old.st_mode)) return WriteInPlace(target, bytes);
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return SystemReason(errno);

  const std::string folder = Folder(target);
  // A short name of its own, so a long target name cannot make it too long;
  // mkstemp picks one no other file has.
  std::string temp = folder + "/.ktr-save-XXXXXX";
  Step(WriteStep::Begin);
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return SystemReason(errno);
  Step(WriteStep::TempCreated);
  auto fail = [&](int error) {
    ::close(fd);
    ::unlink(temp.c_str());
    return SystemReason(error);
  };
  if (exists) {
    if (::fchmod(fd, old.st_mode & 07777) != 0) return fail(errno);
    // Only the superuser may give a file away; an ordinary user's file keeps
    // its group where the user belongs to it.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, uid_t(-1), old.st_gid);
  } else if (::fchmod(fd, NewFileMode()) != 0) {
    return fail(errno);
  }
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) return fail(errno);
  Step(WriteStep::TempSynced);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return SystemReason(error);
  }
  Step(WriteStep::TempClosed);
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return SystemReason(error);
  }
  Step(WriteStep::Renamed);
  SyncFolder(folder);
  return std::nullopt;
}

}  // namespace

FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  FileRead out;
  auto failed = [&](FileReadStatus status, std::string_view reason) {
    out.status = status;
    out.bytes.clear();
    out.error = ErrorText(kCannotRead, path, reason);
    return out;
  };
  struct stat st {};
  if (path.empty()) return failed(FileReadStatus::Missing, SystemReason(ENOENT));
  if (::stat(path.c_str(), &st) != 0) {
    const int error = errno;
    return failed(error == ENOENT || error == ENOTDIR ? FileReadStatus::Missing : FileReadStatus::Unreadable,
                  SystemReason(error));
  }
  if (S_ISDIR(st.st_mode)) return failed(FileReadStatus::NotAFile, SystemReason(EISDIR));
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failed(FileReadStatus::Unreadable, SystemReason(errno));
  char buffer[65536];
  while (out.bytes.size() < maxBytes) {
    const std::size_t want = std::min(sizeof buffer, maxBytes - out.bytes.size());
    const ssize_t n = ::read(fd, buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return failed(FileReadStatus::Unreadable, SystemReason(error));
    }
    if (n == 0) break;
    out.bytes.append(buffer, std::size_t(n));
  }
  ::close(fd);
  out.status = FileReadStatus::Ok;
  return out;
}

void SetWriteStepHook(WriteStepHook hook) { stepHook = hook; }

std::string CannotWriteFileText(const std::string& path, std::string_view reason) {
  return ErrorText(kCannotWrite, path, reason);
}

std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes) {
  if (auto reason = Replace(path, bytes)) return CannotWriteFileText(path, *reason);
  return std::nullopt;
}

std::optional<std::string> WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace ktr
