#pragma once
// Serves the virtual controller on a pseudo-terminal, so that a program opening
// the terminal's device path as a serial port talks to it as to a controller.
// Linux (POSIX pseudo-terminals).

#include <cstdint>
#include <string>
#include <vector>

#include "sim/sim_event_loop.h"
#include "sim/sim_link.h"
#include "sim/wire_pacer.h"

namespace ktr {

class PtyServer {
 public:
  PtyServer(SimLink& link, SimEventLoop& loop);
  ~PtyServer();
  PtyServer(const PtyServer&) = delete;
  PtyServer& operator=(const PtyServer&) = delete;

  // Creates the terminal in raw mode; false (with errorText) on failure.
  bool open();

  // Bytes take their wire time both ways: 10 bit times each at `baud`, or at
  // the baud the other end set on its side when baud is 0.
  void setWireTime(bool on, int baud = 0);
  bool wireTime() const { return wireTime_; }

  // The cable is pulled: the terminal goes away (the other end sees a
  // hang-up), replies on their way are lost; the controller keeps running.
  void unplug();
  // A new terminal (a new device path) takes its place.
  bool replug();
  bool plugged() const { return master_ >= 0; }
  const std::string& devicePath() const { return path_; }
  const std::string& errorText() const { return error_; }

  // Waits at most maxWaitMs for bytes or a due timer and handles them.
  // Returns false when the terminal failed.
  bool pollOnce(int maxWaitMs);

  // The baud the other end set on its side of the terminal (0 if unknown).
  int lineBaud() const;

 private:
  void write(const std::vector<std::uint8_t>& bytes);
  void closeTerminal();
  int pacingBaud() const;
  std::int64_t nowNs() const { return loop_.nowUs() * 1000; }
  void flushPaced();

  SimLink& link_;
  SimEventLoop& loop_;
  int master_ = -1;
  int slaveKeep_ = -1;
  std::string path_;
  std::string error_;
  bool wireTime_ = false;
  int wireBaud_ = 0;
  WirePacer toController_;
  WirePacer toMaster_;
};

}  // namespace ktr
