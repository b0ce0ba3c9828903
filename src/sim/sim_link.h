#pragma once
// The serial side of the virtual controller: request frames in, reply frames
// out, with the link faults a test can switch on. The transport (an in-process
// port or a pseudo-terminal) decides how the outgoing bytes reach the master;
// this class says which bursts go out and when.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "sim/sim_frame.h"
#include "sim/virtual_controller.h"
#include "util/timer.h"

namespace ktr {

// Named misbehaviours of the line. They combine; all off is a healthy link.
// Random faults draw from one generator seeded with `seed`, in a fixed order
// per reply, so a run with the same seed and the same requests misbehaves the
// same way again.
struct LinkFaults {
  bool noReply = false;          // requests are carried out, replies never leave
  bool dropFirstReply = false;   // the first reply after the link is set up is lost
  bool corruptChecksum = false;  // every reply carries a wrong last check byte
  bool splitReply = false;       // every reply goes out in two halves, kSplitPauseMs apart
  int silentAfter = -1;          // after this many replies, no more (-1: never)
  int onlyBaud = 0;              // requests are understood only at this baud (0: any)

  int delayMs = 0;        // every reply leaves this long after its request
  double dropP = 0.0;     // a reply is lost
  double corruptP = 0.0;  // one random byte of a reply is flipped
  double splitP = 0.0;    // a reply is cut at a random offset, the parts 0..kMaxSplitPauseMs apart
  double dupP = 0.0;      // a reply goes out twice, the copy 0..kMaxDupPauseMs later
  // A reply is followed in the same burst by a frame of its code that answers
  // nothing: its fields inverted (another device on an RS485 bus, a stale copy).
  double strayP = 0.0;
  std::uint64_t seed = 1;

  static constexpr int kSplitPauseMs = 25;
  static constexpr int kMaxSplitPauseMs = 40;
  static constexpr int kMaxDupPauseMs = 100;

  // "none", "no-reply", "drop-first", "bad-checksum", "split",
  // "silent-after=N", "baud=B", "delay=MS", "drop=P", "corrupt=P", "split=P",
  // "dup=P", "stray=P", "seed=N" (P a probability 0..1); adds to *this, false for an
  // unknown name or a bad value.
  bool add(const std::string& text);
  // A comma-separated list of the names above, added item by item; stops at
  // the first bad item, which goes to *badItem.
  bool addList(const std::string& list, std::string* badItem = nullptr);
  // A comma-separated list of the names above, e.g. "delay=30,drop=0.1,seed=7".
  static std::optional<LinkFaults> Parse(const std::string& list);
  bool any() const {
    return noReply || dropFirstReply || corruptChecksum || splitReply || silentAfter >= 0 || onlyBaud != 0 ||
           delayMs > 0 || dropP > 0 || corruptP > 0 || splitP > 0 || dupP > 0 || strayP > 0;
  }
};
using SimFaults = LinkFaults;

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
  // Also restarts the random faults from the new seed.
  void setFaults(const LinkFaults& faults);
  // One JSON line per frame in and out (and per line event), or none.
  void setLog(std::ostream* log) { log_ = log; }
  // A line event for the log ("unplugged", "replugged").
  void logEvent(const std::string& note);

  // Answers the requests instead of the controller (a replayed recording);
  // none: the controller answers.
  using Responder = std::function<std::vector<std::vector<std::uint8_t>>(const std::uint8_t*, std::size_t)>;
  void setResponder(Responder responder) { responder_ = std::move(responder); }

  // Bytes from the master, as they arrive.
  void receive(const std::uint8_t* data, std::size_t length);
  // Replies not yet on the line are lost (the cable was pulled).
  void dropPending();

  std::size_t requestsHandled() const { return requests_; }
  std::size_t repliesSent() const { return sent_; }
  std::size_t framesRejected() const { return assembler_.rejected(); }
  // Replies lost, corrupted, split or duplicated by the random faults.
  struct FaultCounts {
    std::size_t dropped = 0, corrupted = 0, split = 0, duplicated = 0, strays = 0;
  };
  const FaultCounts& faultCounts() const { return counts_; }

 private:
  void sendReply(const std::vector<std::uint8_t>& message);
  // logBytes: the whole frame, logged when this burst leaves; empty for the
  // later pieces of a split frame.
  void enqueue(std::vector<std::uint8_t> bytes, std::int64_t dueUs, std::string logNote,
               std::vector<std::uint8_t> logBytes);
  void pump();
  void armTimer();
  void writeLog(const char* dir, const std::uint8_t* bytes, std::size_t n, const std::string& note);
  // Uniform in [0, 1), from the generator's bits alone so every standard
  // library gives the same sequence.
  double chance();
  int below(int n);  // uniform in [0, n)

  VirtualController& controller_;
  Responder responder_;
  const Clock& clock_;
  LinkFaults faults_;
  Writer writer_;
  std::ostream* log_ = nullptr;
  int lineBaud_ = 0;
  SimFrameAssembler assembler_;
  std::size_t requests_ = 0;
  std::size_t sent_ = 0;
  bool firstDropped_ = false;
  std::mt19937_64 rng_;
  FaultCounts counts_;

  struct Burst {
    std::vector<std::uint8_t> bytes;
    std::int64_t dueUs;
    std::vector<std::uint8_t> logBytes;  // first burst of a frame: the whole frame, logged when it leaves
    std::string logNote;
  };
  std::deque<Burst> queue_;
  std::unique_ptr<Timer> pauseTimer_;
};

}  // namespace ktr
