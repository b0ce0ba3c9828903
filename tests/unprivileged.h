#pragma once
// Runs a check with the rights of an ordinary user. Under root (a CI
// container) file permissions are not enforced, so the check runs in a child
// process that has given its rights up to the user "nobody".

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace ktr::testing {

inline constexpr uid_t kNobody = 65534;

// True when `check` returned true. Everything the check touches must be open
// to other users, since under root it runs as nobody.
inline bool AsOrdinaryUser(const std::function<bool()>& check) {
  if (geteuid() != 0) return check();
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const bool dropped = setgid(kNobody) == 0 && setuid(kNobody) == 0;
    _exit(dropped && check() ? 0 : 1);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace ktr::testing
