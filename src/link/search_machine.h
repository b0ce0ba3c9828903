#pragma once
// The port search and the connect check, stepped by TimerCom: which port and
// baud rate is probed, how many probes an attempt sends and how long it
// listens after them, and whether a frame that arrives answers the probes.
// The line itself is the connection manager's (see SearchHost); the state
// diagram is in connection_manager.h.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "link/connection_display.h"
#include "util/timer.h"

namespace ktr {

enum class SearchState {
  Idle = 0,           // nothing to do
  Start = 1,          // a search was asked for
  NextPort = 2,       // open the next port at the first baud rate
  Probe = 3,          // send the attempt's probes, one per tick
  ConnectCheck = 4,   // Connect opened a port: probe it
  ReplySeen = 5,      // an accepted frame arrived
  NotFound = 6,       // no reply anywhere: report and close the port
  AwaitingReply = 7,  // a request waits for its reply
  NextBaud = 8,       // reopen the current port at the next baud rate
};

enum class SearchPhase {
  PortScan = 2,      // first baud rate of a port
  ConnectCheck = 4,  // the single attempt of Connect
  BaudScan = 8,      // further baud rates of a port
};

// What the search needs of the line it probes.
class SearchHost {
 public:
  virtual ~SearchHost() = default;
  // A search begins: what was learnt of the last line is forgotten.
  virtual void SearchStarted() = 0;
  // Opens the serial port afresh at the baud rate; false when it did not open.
  virtual bool Reopen(const std::string& port, int baud) = 0;
  virtual bool LineOpen() const = 0;
  // Sends one probe (`first` of its attempt). Returns the bytes received
  // before it went out; nothing when it did not go out.
  virtual std::optional<std::uint64_t> SendProbe(bool first) = 0;
  // No controller answered: report it and close the port.
  virtual void NotFound() = 0;
};

class SearchMachine {
 public:
  static constexpr int kStepMs = 20;
  static constexpr int kProbeIntervalMs = 50;
  static constexpr int kProbesPerAttempt = 4;
  // After its last probe an attempt listens this long for a reply (a slow
  // line, an RS485 gateway or a radio modem, answers after 250 ms and more).
  static constexpr int kProbeReplyWaitMs = 300;
  static constexpr int kProbeListenTicks = kProbeReplyWaitMs / kProbeIntervalMs - 1;

  SearchMachine(SearchHost& host, ConnectionDisplay& display, TimerFactory& timers);
  SearchMachine(const SearchMachine&) = delete;
  SearchMachine& operator=(const SearchMachine&) = delete;

  // Starts stepping (TimerCom).
  void Run();
  // "Wyszukaj": search every port at every baud rate.
  void Search() { state_ = SearchState::Start; }
  // Connect opened a port: probe it once.
  void CheckConnect() { state_ = SearchState::ConnectCheck; }
  void Stop() { state_ = SearchState::Idle; }
  // An accepted frame arrived on the serial line.
  void ReplySeen() { state_ = SearchState::ReplySeen; }
  // A request waits for its reply on the serial line.
  void AwaitReply() { state_ = SearchState::AwaitingReply; }

  // Probes are going out (a search attempt or the connect check).
  bool Probing() const { return state_ == SearchState::Probe || state_ == SearchState::ConnectCheck; }
  // A frame whose first byte stands at `position` in the received stream was
  // already on its way before the attempt's first probe went out.
  bool BeforeProbes(std::uint64_t position) const { return !probeMark_ || position < *probeMark_; }
  // Whether the message is the first identification since the attempt's
  // probes went out: that one answers them, later copies do not.
  bool TakeProbeAnswer(const std::uint8_t* message, std::size_t length);
  // The port was opened afresh: nothing has been probed on it yet.
  void ForgetProbes();

  SearchState State() const { return state_; }
  SearchPhase Phase() const { return phase_; }

 private:
  void Tick();
  void NextPort();
  void Probe();
  void NextBaud();

  SearchHost& host_;
  ConnectionDisplay& display_;
  std::unique_ptr<Timer> timer_;  // TimerCom
  SearchState state_ = SearchState::Idle;
  SearchPhase phase_ = SearchPhase::PortScan;
  int probesLeft_ = 0;
  int listenTicksLeft_ = 0;
  // Bytes received before the current attempt's first probe went out.
  std::optional<std::uint64_t> probeMark_;
  // The attempt's probes went out and no identification has answered them.
  bool awaitingIdentity_ = false;
  int portCounter_ = 0;
  int baudCounter_ = 0;
  int portCount_ = 0;
};

}  // namespace ktr
