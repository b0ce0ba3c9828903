#pragma once
// The connection manager: owns the transport choice, opens and closes the
// link, searches the serial ports and baud rates for a controller, decides
// whether the link is up, retransmits unanswered serial requests, drives the
// status poll and passes every received message to the dispatcher.
//
// Link state (shown by the 200 ms connection check):
//
//   PortClosed --Connect: port opened / HID device found--> PortOpen
//   PortOpen / Disconnected / DeviceNotFound --any received message--> Connected
//   Connected --31 silent poll ticks, port closed, device gone--> Disconnected
//   search or connect check without any reply --> DeviceNotFound
//
//   LinkUp turns true at the first connection check that finds Connected not
//   yet shown, and starts the poll; Disconnect and a lost port or device turn
//   it false and stop the poll. Silence leaves the poll running, so a
//   controller that answers again is Connected again.
//
// Search and connect-check machine (TimerCom: 20 ms between steps, 50 ms
// between probes, 4 probes per port and baud rate):
//
//                    +------------------(no baud rate left)-------------------+
//                    v                                                        |
//   Search -> Start -> NextPort --(opened at 1st baud)--> Probe <--(opened)-- NextBaud
//                        |                                 |   |                  ^
//                        | (no port left)                  |   +--(4 probes, no --+
//                        v                                 |       reply: scan)
//   Idle <----------- NotFound <--(4 probes, no reply:     |
//                                  connect check)----------+
//                                                          ^
//   Connect (port opened) -> ConnectCheck -----------------+
//
//   any accepted frame -> ReplySeen;  request waiting for its reply -> AwaitingReply
//   Disconnect -> Idle
//
// Requests: one in flight, the others queued behind it in order.
//
//   Submit --link down / too long / queue full--> refused (status line text, result to the caller)
//     |
//     +--poll while busy--> skipped (the poll tick is not queued)
//     |
//     +--busy--> queue (at most kQueueCapacity) --+
//     |                                           | when the one in flight ends
//     v                                           v
//   in flight: sent --wait--> resent (serial, confirmed, 4 times) --wait--> NoReply
//     |          \--wait x 5 (sent once: its effect adds up)--> Unconfirmed
//     |                                                                          |
//     | a message with the request's code whose first byte arrived after         |
//     | the request's first transmission went out (its reply)                    |
//     v                                                                          v
//   dispatcher (answering = true) --> done(Answered)        done(NoReply) / "Brak odpowiedzi sterownika"
//     |                                                     done(Unconfirmed) / "brak potwierdzenia — sprawdź pozycję"
//     +--> next queued request goes out
//
//   The wait is the reply time the link has measured on this line, with a
//   margin, never less than 100 ms (ReplyClock): on a slow line a request is
//   not sent again while its reply is still on the way. The search and the
//   connect check listen kProbeReplyWaitMs after their last probe.
//
//   Any other message (a late duplicate, an unasked one, a frame that was
//   already on its way before the request left) is dispatched with
//   answering = false: it ends no wait and acknowledges nothing. A lost link
//   ends the request in flight and every queued one with LinkLost.
//
//   Controller            link                     caller
//       |   <-- 178 ---------  (in flight)  <--------  write drive block
//       |                    |  queue: [179]  <-----  write I/O blocks
//       |  --- 178 reply --> |  done(178) -----------> next step
//       |   <-- 179 ---------|
//       |  --- 178 dup ----> |  not an answer: dispatched, ends nothing
//       |  --- 179 reply --> |  done(179)

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/com_hid.h"
#include "link/connection_view.h"
#include "link/frame_finder.h"
#include "link/hid_device.h"
#include "link/link_api.h"
#include "link/link_health.h"
#include "link/reply_clock.h"
#include "link/serial_port.h"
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

enum class ReplyWait {
  None = 0,      // no request outstanding
  Waiting = 1,   // retransmitting until acknowledged
  TimedOut = 2,  // sent five times without acknowledgement
};

// What the workbench stores about the link between runs.
struct LinkSettings {
  bool serialEnable = false;   // Communication/SerialEnable
  int serialComIndex = 0;      // Communication/SerialComName: index into the port list
  std::string serialComPath;   // Communication/SerialComPath: the port's name, wins when listed
  int hidDeviceNumber = 0;     // Settings/HidDevNum
};

class ConnectionManager : public LinkSender {
 public:
  static constexpr int kSearchStepMs = 20;
  static constexpr int kProbeIntervalMs = 50;
  static constexpr int kCheckIntervalMs = 200;
  static constexpr int kPollIntervalMs = 50;
  static constexpr int kRetransmitIntervalMs = 100;
  static constexpr int kProbesPerAttempt = 4;
  // After its last probe an attempt listens this long for a reply (a slow
  // line, an RS485 gateway or a radio modem, answers after 250 ms and more).
  static constexpr int kProbeReplyWaitMs = 300;
  static constexpr int kProbeListenTicks = kProbeReplyWaitMs / kProbeIntervalMs - 1;
  static constexpr int kRetransmissions = 4;
  static constexpr int kSilentTicksAllowed = 30;
  static constexpr int kDefaultBaudIndex = 2;
  // Requests that may wait behind the one in flight.
  static constexpr std::size_t kQueueCapacity = 32;
  // An incomplete frame is given up after this long without further bytes.
  static constexpr std::int64_t kGapUs = 20'000;
  static const std::vector<int>& BaudRates();  // 9600 .. 115200
  static const std::vector<std::string>& AcceptedProductNames();

  ConnectionManager(SerialPort& serial, HidBackend& hid, TimerFactory& timers, Clock& clock);
  ~ConnectionManager() override;
  ConnectionManager(const ConnectionManager&) = delete;
  ConnectionManager& operator=(const ConnectionManager&) = delete;

  // --- wiring (before Start) ---
  void SetMessageSink(MessageSink* sink) { sink_ = sink; }
  // One status poll step, run on every poll tick before the silence count.
  void SetPollStep(std::function<void()> step) { pollStep_ = std::move(step); }
  // Texts for the main window's status line.
  void SetStatusText(std::function<void(const std::string&)> show) { statusText_ = std::move(show); }
  // The connected controller's versions for the window's version labels.
  void SetVersionSource(std::function<DeviceVersions()> source) { versions_ = std::move(source); }
  // The main window's connection caption: connected or not.
  void SetConnectionCaption(std::function<void(bool connected)> show) { caption_ = std::move(show); }
  // Called after every change of View().
  void AddViewListener(std::function<void()> listener);
  // Called when LinkUp() turns true (requests may go out) or false, and with
  // false then true when a controller that fell silent answers again.
  void AddLinkListener(std::function<void(bool up)> listener);

  // Creates the link as the window's creation does: port list, HID transport,
  // stored settings, timers running, and a first look for a USB controller.
  void Start(const LinkSettings& settings = {});
  // The settings to store at exit.
  LinkSettings CurrentSettings() const;

  // --- the connection window's operations ---
  void SetSerialSelected(bool serial);  // radio click, then ChangeComType
  void RefreshPorts();                  // port list drop-down
  void SelectPort(int index);
  // Selects a port by name; a name the system does not list (a typed device
  // path) is added to the list and kept across refreshes.
  void SelectPortName(const std::string& name);
  // Replaces the system's port list (e.g. ports named on a command line); an
  // empty list goes back to the system's list.
  void SetPortListOverride(std::vector<std::string> ports);
  void SelectBaudIndex(int index);
  bool SelectBaud(int baud);  // false when the rate is not in the list
  void Connect();
  void Disconnect();
  void Search();
  void CloseWindow();  // "Ok"
  // The main window's Cb_HidDevNum: reconnects with the new number.
  void SetHidDeviceNumber(int number);

  const ConnectionView& View() const { return view_; }
  std::string SelectedPortName() const;
  int SelectedBaud() const;

  // --- link health ---
  LinkHealth Health() const { return health_.Snapshot(); }
  void ResetHealth() { health_.Reset(); }
  // How long a request waits for its reply before it goes out again: the
  // reply time measured on the serial line (see ReplyClock).
  int ReplyWaitMs() const;

  // --- received messages (accepted frames and HID reports) ---
  void FrameReceived(const std::uint8_t* message, std::size_t length);

  // --- LinkSender ---
  SendStatus Submit(const std::uint8_t* bytes, std::size_t n, RequestKind kind, RequestDone done) override;
  bool MessageAnswersRequest() const override { return answering_; }
  bool LinkUp() const override { return linkUp_; }

  LinkState State() const { return linkState_; }
  Transport CurrentTransport() const { return transport_; }
  // A request is in flight or waiting.
  bool Busy() const { return inFlight_.has_value() || !queue_.empty(); }
  // The status poll timer (TimerReadData) runs while the link is up; tests
  // and benchmarks stop it to have the line to themselves.
  bool PollTimerActive() const;
  void StopPollTimer();
  // Read size of the serial port (the program transfer lowers it to the
  // length of its short replies); back to 67 at every open.
  void SetReadSize(int size);

  // --- inspection ---
  SearchState GetSearchState() const { return searchState_; }
  SearchPhase GetSearchPhase() const { return searchPhase_; }
  ReplyWait GetReplyWait() const { return replyWait_; }
  int SilenceCount() const { return silenceCount_; }
  std::size_t QueuedRequests() const { return queue_.size(); }
  // Code of the request in flight, if any.
  std::optional<std::uint8_t> InFlightCode() const;
  // The longest message one frame (serial) or report (HID) carries.
  std::size_t MaxMessageLength() const;
  const CComHID& Hid() const { return *hid_; }

 private:
  struct Pending {
    std::vector<std::uint8_t> message;
    RequestKind kind = RequestKind::Confirmed;
    RequestDone done;
    int ticksLeft = 0;  // timeout ticks before it counts as unanswered
    // Bytes received before its first transmission went out: a frame that
    // starts earlier in the stream cannot be its reply. Empty while nothing
    // has gone out (the port dropped the send).
    std::optional<std::uint64_t> wireMark;
  };

  // connection_manager.cpp
  void OnChunk(const std::uint8_t* data, std::size_t length);
  void OnFrame(const std::uint8_t* frame, std::size_t length);
  // A message; `position` is where its first byte stands in the received
  // stream (serial), none for a message that arrived whole just now (HID).
  void Receive(const std::uint8_t* message, std::size_t length, std::optional<std::uint64_t> position);
  SendStatus Refuse(SendStatus status, RequestKind kind);
  void StartRequest(Pending p);
  void PumpQueue();
  // Ends the request in flight and every queued one (the link went down).
  void CancelAll();
  void SetLinkUp(bool up);
  void StartPollTimer();
  // Asks the controller who it is (a USB controller that just appeared).
  void SendIdentify();
  void ResetReceiver();
  void CloseSerialForUsb();
  // Sends a frame; returns the bytes received before it went out, nothing
  // when it did not go out.
  std::optional<std::uint64_t> Transmit(const std::vector<std::uint8_t>& frame);
  void ChangeComType();
  void CheckConnection();
  void PollTick();
  void RetransmitTick();
  void OnHidDevicesChanged();
  // search_machine.cpp
  void SearchTick();
  void SearchNextPort();
  void SearchProbe();
  void SearchNextBaud();
  bool ReopenSerial(const std::string& port, int baud);
  // connection_display.cpp
  void ShowState(LinkState state);
  void ShowControls(bool enabled);
  void SetStatus(const std::string& text, Rgb colour);
  void FillPortList();
  void NotifyView();

  SerialPort& serial_;
  HidBackend& hidBackend_;
  Clock& clock_;
  std::unique_ptr<CComHID> hid_;
  std::unique_ptr<Timer> timerCom_;
  std::unique_ptr<Timer> timerCheck_;
  std::unique_ptr<Timer> timerReadData_;
  std::unique_ptr<Timer> timerTimeout_;

  MessageSink* sink_ = nullptr;
  std::function<void()> pollStep_;
  std::function<void(const std::string&)> statusText_;
  std::function<DeviceVersions()> versions_;
  std::function<void(bool)> caption_;
  std::vector<std::function<void()>> viewListeners_;
  std::vector<std::function<void(bool)>> linkListeners_;

  Transport transport_ = Transport::Hid;
  LinkState linkState_ = LinkState::PortClosed;
  LinkState lastShown_ = LinkState::PortClosed;
  bool linkUp_ = false;
  SearchState searchState_ = SearchState::Idle;
  SearchPhase searchPhase_ = SearchPhase::PortScan;
  int probesLeft_ = 0;
  int listenTicksLeft_ = 0;
  // Bytes received before the current attempt's first probe went out.
  std::optional<std::uint64_t> probeMark_;
  // The attempt's probes went out and no identification has answered them:
  // the first one that comes is their answer, later copies are not.
  bool awaitingIdentity_ = false;
  int portCounter_ = 0;
  int baudCounter_ = 0;
  int portCount_ = 0;
  bool lastTransportFlag_ = false;
  int silenceCount_ = 0;
  std::vector<std::uint8_t> transmitStore_;
  ReplyWait replyWait_ = ReplyWait::None;
  std::optional<Pending> inFlight_;
  std::deque<Pending> queue_;
  bool answering_ = false;
  FrameFinder finder_;
  std::int64_t lastChunkUs_ = 0;
  // Bytes received since the port was opened, for a port that does not count
  // them itself.
  std::uint64_t received_ = 0;
  ReplyClock replyClock_;

  std::vector<std::string> typedPorts_;
  std::vector<std::string> portOverride_;
  ConnectionView view_;
  LinkHealthMeter health_;
};

}  // namespace ktr
