#pragma once
// The serial side of the virtual controller: request frames in, reply frames
// out, with the link faults a test can switch on. The transport (an in-process
// port or a pseudo-terminal) decides how the outgoing bytes reach the master;
// this class says which bursts go out and how long the line stays quiet
// between them.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/sim_frame.h"
#include "sim/virtual_controller.h"
#include "util/timer.h"

namespace ktr {

// Named misbehaviours of the line. They combine; all off is a healthy link.
struct LinkFaults {
  bool noReply = false;         // requests are carried out, replies never leave
  bool dropFirstReply = false;  // the first reply after the link is set up is lost
  bool corruptChecksum = false; // every reply carries a wrong last check byte
  bool splitReply = false;      // every reply goes out in two halves, kSplitPauseMs apart
  int silentAfter = -1;         // after this many replies, no more (-1: never)
  int onlyBaud = 0;             // requests are understood only at this baud (0: any)

  static constexpr int kSplitPauseMs = 25;

  // "none", "no-reply", "drop-first", "bad-checksum", "split",
  // "silent-after=N", "baud=B"; adds to *this, false for an unknown name.
  bool add(const std::string& text);
  bool any() const {
    return noReply || dropFirstReply || corruptChecksum || splitReply || silentAfter >= 0 || onlyBaud != 0;
  }
};

class SimLink {
 public:
  // One burst of bytes that leaves the controller without a pause.
  using Writer = std::function<void(const std::vector<std::uint8_t>& bytes)>;

  SimLink(VirtualController& controller, TimerFactory& timers, const Clock& clock, LinkFaults faults = {});
  ~SimLink();
  SimLink(const SimLink&) = delete;
  SimLink& operator=(const SimLink&) = delete;

  void setWriter(Writer writer) { writer_ = std::move(writer); }
  // The baud the master opened the line with (0: unknown, always understood).
  void setLineBaud(int baud) { lineBaud_ = baud; }
  const LinkFaults& faults() const { return faults_; }
  void setFaults(const LinkFaults& faults);

  // Bytes from the master, as they arrive.
  void receive(const std::uint8_t* data, std::size_t length);

  std::size_t requestsHandled() const { return requests_; }
  std::size_t repliesSent() const { return sent_; }
  std::size_t framesRejected() const { return assembler_.rejected(); }

 private:
  void sendReply(const std::vector<std::uint8_t>& message);
  void enqueue(std::vector<std::uint8_t> bytes, int pauseBeforeMs);
  void pump();

  VirtualController& controller_;
  const Clock& clock_;
  LinkFaults faults_;
  Writer writer_;
  int lineBaud_ = 0;
  SimFrameAssembler assembler_;
  std::size_t requests_ = 0;
  std::size_t sent_ = 0;
  bool firstDropped_ = false;

  struct Burst {
    std::vector<std::uint8_t> bytes;
    int pauseBeforeMs;
  };
  std::deque<Burst> queue_;
  std::unique_ptr<Timer> pauseTimer_;
};

}  // namespace ktr
