#pragma once
// The connection manager: owns the transport choice, opens and closes the
// link, decides whether the link is up, drives the status poll and passes
// every received message to the dispatcher. Three parts it composes:
//   SearchMachine (search_machine.h)     the port search and the connect check
//   RequestQueue (request_queue.h)       requests in flight and queued, retransmission
//   ConnectionDisplay (connection_display.h)  what the connection window shows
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
// Search and connect-check machine, SearchMachine (TimerCom: 20 ms between
// steps, 50 ms between probes, 4 probes per port and baud rate):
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
// Requests, RequestQueue: one in flight, the others queued behind it in order.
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
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/com_hid.h"
#include "link/connection_display.h"
#include "link/connection_view.h"
#include "link/frame_finder.h"
#include "link/frame_recorder.h"
#include "link/hid_device.h"
#include "link/link_api.h"
#include "link/link_health.h"
#include "link/reply_clock.h"
#include "link/request_queue.h"
#include "link/search_machine.h"
#include "link/serial_port.h"
#include "util/timer.h"

namespace ktr {

// What the workbench stores about the link between runs.
struct LinkSettings {
  bool serialEnable = false;  // Communication/SerialEnable
  int serialComIndex = 0;     // Communication/SerialComName: index into the port list
  std::string serialComPath;  // Communication/SerialComPath: the port's name, wins when listed
  int hidDeviceNumber = 0;    // Settings/HidDevNum
};

class ConnectionManager : public LinkSender, private RequestLine, private SearchHost {
 public:
  static constexpr int kSearchStepMs = SearchMachine::kStepMs;
  static constexpr int kProbeIntervalMs = SearchMachine::kProbeIntervalMs;
  static constexpr int kCheckIntervalMs = 200;
  static constexpr int kPollIntervalMs = 50;
  static constexpr int kRetransmitIntervalMs = RequestQueue::kFirstWaitMs;
  static constexpr int kProbesPerAttempt = SearchMachine::kProbesPerAttempt;
  static constexpr int kProbeReplyWaitMs = SearchMachine::kProbeReplyWaitMs;
  static constexpr int kRetransmissions = RequestQueue::kRetransmissions;
  static constexpr int kSilentTicksAllowed = 30;
  static constexpr int kDefaultBaudIndex = ConnectionDisplay::kDefaultBaudIndex;
  // Requests that may wait behind the one in flight.
  static constexpr std::size_t kQueueCapacity = RequestQueue::kCapacity;
  // An incomplete frame is given up after this long without further bytes.
  static constexpr std::int64_t kGapUs = 20'000;
  static const std::vector<int>& BaudRates() { return ConnectionDisplay::BaudRates(); }  // 9600 .. 115200
  static const std::vector<std::string>& AcceptedProductNames();

  ConnectionManager(SerialPort& serial, HidBackend& hid, TimerFactory& timers, Clock& clock);
  ~ConnectionManager() override;
  ConnectionManager(const ConnectionManager&) = delete;
  ConnectionManager& operator=(const ConnectionManager&) = delete;

  // --- wiring (before Start) ---
  void SetMessageSink(MessageSink* sink) { sink_ = sink; }
  // One status poll step, run on every poll tick before the silence count.
  void SetPollStep(std::function<void()> step) { pollStep_ = std::move(step); }
  // Every message out and in goes to the recorder too; nullptr stops it.
  void SetRecorder(FrameRecorder* recorder) { recorder_ = recorder; }
  bool Recording() const { return recorder_ != nullptr; }
  // Texts for the main window's status line.
  void SetStatusText(std::function<void(const std::string&)> show) {
    statusText_ = show;
    requests_.SetStatusText(std::move(show));
  }
  // The wall-clock time ("HH:MM:SS") of a moment msAgo before now, for the
  // texts that say when the link was lost; local time by default.
  void SetTimeText(std::function<std::string(std::int64_t msAgo)> timeText) { timeText_ = std::move(timeText); }
  // The connected controller's versions for the window's version labels.
  void SetVersionSource(std::function<DeviceVersions()> source) { display_.SetVersionSource(std::move(source)); }
  // The main window's connection caption: connected or not.
  void SetConnectionCaption(std::function<void(bool connected)> show) {
    display_.SetConnectionCaption(std::move(show));
  }
  // Called after every change of View().
  void AddViewListener(std::function<void()> listener) { display_.AddViewListener(std::move(listener)); }
  // Called when LinkUp() turns true (requests may go out) or false, and with
  // false then true when a controller that fell silent answers again.
  void AddLinkListener(std::function<void(bool up)> listener);

  // Creates the link as the window's creation does: port list, HID transport,
  // stored settings, timers running, and a first look for a USB controller.
  void Start(const LinkSettings& settings = {});
  // The settings to store at exit.
  LinkSettings CurrentSettings() const;

  // --- the connection window's operations ---
  void SetSerialSelected(bool serial);              // radio click, then ChangeComType
  void RefreshPorts() { display_.RefreshPorts(); }  // port list drop-down
  void SelectPort(int index) { display_.SelectPort(index); }
  // Selects a port by name; a name the system does not list (a typed device
  // path) is added to the list and kept across refreshes.
  void SelectPortName(const std::string& name) { display_.SelectPortName(name); }
  // Replaces the system's port list (e.g. ports named on a command line); an
  // empty list goes back to the system's list.
  void SetPortListOverride(std::vector<std::string> ports) { display_.SetPortListOverride(std::move(ports)); }
  void SelectBaudIndex(int index) { display_.SelectBaudIndex(index); }
  bool SelectBaud(int baud) { return display_.SelectBaud(baud); }  // false when the rate is not in the list
  void Connect();
  void Disconnect();
  void Search();
  void CloseWindow();  // "Ok"
  // The main window's Cb_HidDevNum: reconnects with the new number.
  void SetHidDeviceNumber(int number);

  const ConnectionView& View() const { return display_.View(); }
  std::string SelectedPortName() const { return display_.SelectedPortName(); }
  int SelectedBaud() const { return display_.SelectedBaud(); }

  // --- link health ---
  LinkHealth Health() const { return health_.Snapshot(); }
  void ResetHealth() { health_.Reset(); }
  // How long a request waits for its reply before it goes out again: the
  // reply time measured on the serial line (see ReplyClock).
  int ReplyWaitMs() const override;

  // --- received messages (accepted frames and HID reports) ---
  void FrameReceived(const std::uint8_t* message, std::size_t length);

  // --- LinkSender ---
  SendStatus Submit(const std::uint8_t* bytes, std::size_t n, RequestKind kind, RequestDone done) override;
  bool MessageAnswersRequest() const override { return answering_; }
  bool LinkUp() const override { return linkUp_; }

  LinkState State() const { return linkState_; }
  Transport CurrentTransport() const { return transport_; }
  // A request is in flight or waiting.
  bool Busy() const { return requests_.Busy(); }
  // The status poll timer (TimerReadData) runs while the link is up; tests
  // and benchmarks stop it to have the line to themselves.
  bool PollTimerActive() const;
  void StopPollTimer();
  // Read size of the serial port (the program transfer lowers it to the
  // length of its short replies); back to 67 at every open.
  void SetReadSize(int size);

  // --- inspection ---
  SearchState GetSearchState() const { return search_.State(); }
  SearchPhase GetSearchPhase() const { return search_.Phase(); }
  ReplyWait GetReplyWait() const { return requests_.Wait(); }
  int SilenceCount() const { return silenceCount_; }
  std::size_t QueuedRequests() const { return requests_.Queued(); }
  // Code of the request in flight, if any.
  std::optional<std::uint8_t> InFlightCode() const { return requests_.InFlightCode(); }
  // The longest message one frame (serial) or report (HID) carries.
  std::size_t MaxMessageLength() const;
  const CComHID& Hid() const { return *hid_; }

 private:
  void OnChunk(const std::uint8_t* data, std::size_t length);
  void OnFrame(const std::uint8_t* frame, std::size_t length);
  // A message; `position` is where its first byte stands in the received
  // stream (serial), none for a message that arrived whole just now (HID).
  void Receive(const std::uint8_t* message, std::size_t length, std::optional<std::uint64_t> position);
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
  void OnHidDevicesChanged();
  void ShowState(LinkState state) { display_.ShowState(state, transport_); }
  // The port or device the link runs on, as the user knows it.
  std::string Where() const;
  // Says once why and when the link was lost, and once that it is back.
  void ReportLoss(LinkLossCause cause, std::int64_t msAgo, const std::string& where);
  void ReportRestored();
  // Opens the serial port lost with a pulled cable again once it is back,
  // and checks that the controller answers there.
  void TryReopen();

  // RequestLine
  std::optional<std::uint64_t> Put(const std::vector<std::uint8_t>& message, RequestKind kind, bool first) override;
  bool Resends() const override { return transport_ == Transport::Serial; }
  // SearchHost
  void SearchStarted() override { replyClock_.Reset(); }
  bool Reopen(const std::string& port, int baud) override;
  bool LineOpen() const override { return serial_.isOpen(); }
  std::optional<std::uint64_t> SendProbe(bool first) override;
  void NotFound() override;

  SerialPort& serial_;
  HidBackend& hidBackend_;
  Clock& clock_;
  std::unique_ptr<CComHID> hid_;
  ConnectionDisplay display_;
  LinkHealthMeter health_;
  // The timers are made in this order: TimerCom (the search's), TimerCheck,
  // TimerReadData, TimerTimeout (the request queue's).
  SearchMachine search_;
  std::unique_ptr<Timer> timerCheck_;
  std::unique_ptr<Timer> timerReadData_;
  RequestQueue requests_;

  MessageSink* sink_ = nullptr;
  std::function<void()> pollStep_;
  FrameRecorder* recorder_ = nullptr;
  std::vector<std::function<void(bool)>> linkListeners_;

  Transport transport_ = Transport::Hid;
  LinkState linkState_ = LinkState::PortClosed;
  LinkState lastShown_ = LinkState::PortClosed;
  bool linkUp_ = false;
  bool lastTransportFlag_ = false;
  int silenceCount_ = 0;
  // The frame of the request in flight, sent again as it was.
  std::vector<std::uint8_t> transmitStore_;
  bool answering_ = false;
  FrameFinder finder_;
  std::int64_t lastChunkUs_ = 0;
  // Bytes received since the port was opened, for a port that does not count
  // them itself.
  std::uint64_t received_ = 0;
  ReplyClock replyClock_;

  std::function<void(const std::string&)> statusText_;
  std::function<std::string(std::int64_t)> timeText_;
  // The loss reported last, while the link has not come back since.
  std::optional<LinkLossCause> lossReported_;
  std::int64_t lastMessageUs_ = 0;
  // The serial port (name, baud rate) that disappeared under a working link.
  struct LostPort {
    std::string name;
    int baud = 0;
  };
  std::optional<LostPort> reopen_;
};

}  // namespace ktr
