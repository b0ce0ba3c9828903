#pragma once
// Serves the virtual controller on a pseudo-terminal, so that a program opening
// the terminal's device path as a serial port talks to it as to a controller.
// Linux (POSIX pseudo-terminals).

#include <cstdint>
#include <string>
#include <vector>

#include "sim/sim_event_loop.h"
#include "sim/sim_link.h"

namespace ktr {

class PtyServer {
 public:
  PtyServer(SimLink& link, SimEventLoop& loop);
  ~PtyServer();
  PtyServer(const PtyServer&) = delete;
  PtyServer& operator=(const PtyServer&) = delete;

  // Creates the terminal in raw mode; false (with errorText) on failure.
  bool open();
  const std::string& devicePath() const { return path_; }
  const std::string& errorText() const { return error_; }

  // Waits at most maxWaitMs for bytes or a due timer and handles them.
  // Returns false when the terminal failed.
  bool pollOnce(int maxWaitMs);

  // The baud the other end set on its side of the terminal (0 if unknown).
  int lineBaud() const;

 private:
  void write(const std::vector<std::uint8_t>& bytes);

  SimLink& link_;
  SimEventLoop& loop_;
  int master_ = -1;
  int slaveKeep_ = -1;
  std::string path_;
  std::string error_;
};

}  // namespace ktr
