#pragma once
// The link as the command-line tool drives it: the workbench's connection
// manager, reply dispatcher, status poll and configuration exchange over Qt's
// serial port and timers, with the windows replaced by callbacks that a
// command sets. One session serves one command; Run() returns its exit code.
//
//   Connect(port, baud) --probe answered--> link up --> onLinkUp
//                       \--4 probes unanswered--> "Nie znaleziono urządzenia", exit 1
//   Search(ports)       --any answer--> onFound
//                       \--nothing anywhere--> onNotFound
//   a confirmed request retransmitted without answer --> onNoReply
//   an up link falls silent (31 poll ticks) --> onLinkLost

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/connection_manager.h"
#include "link/hid_device.h"
#include "link/null_ports.h"
#include "link/qt/qt_serial_port.h"
#include "params/config_exchange.h"
#include "params/config_page.h"
#include "protocol/device_state.h"
#include "protocol/dispatcher.h"
#include "protocol/poller.h"
#include "protocol/status_line.h"
#include "util/qt/qt_timer.h"

namespace ktr::cli {

inline constexpr BiText kReadingConfigStep{"odczyt ustawień", "reading the settings"};

// Exit codes of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNoDevice = 1;  // nothing answered, a reply was missing or the controller refused
inline constexpr int kExitUsage = 2;     // bad arguments or an unusable file

class Session : public DispatchHooks, public PollSource, public MessageSink {
 public:
  Session();
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // --- events a command reacts to ---
  std::function<void()> onLinkUp;    // the link came up (identity already stored)
  std::function<void()> onFound;     // a search found a controller
  std::function<void()> onNotFound;  // a search or connect check got no answer
  std::function<void()> onNoReply;   // a request stayed unanswered
  std::function<void()> onLinkLost;  // the link fell silent after coming up
  // Every message after the dispatcher has handled it.
  std::function<void(const std::uint8_t* m, std::size_t length)> onReply;
  std::function<void(const UserRegValues&)> onUserRegs;
  // The program transfer's reply handler (before the dispatcher acknowledges).
  std::function<void(const std::uint8_t* m, std::size_t length)> onTransferReply;

  // --- what the poll and the dispatcher ask of the "windows" ---
  MainPage page = MainPage::Other;
  std::array<std::string, kUserRegSlots> userRegAddressTexts{};
  ConfigPage configPage;
  int startModeIndex = -1;  // from the last start-mode reply
  // The watch request in the poll cycle, as while the program window is shown.
  bool watchPolling = false;
  WatchTable watchTable{};
  // Exit code after Ctrl+C or SIGTERM.
  int interruptExitCode = 130;

  // --record FILE: every session of the command records into one file.
  // False (nothing recorded) when the file cannot be written.
  static bool RecordTo(const std::string& path);

  // Opens one port at one baud rate and probes it. False (with the reason on
  // stderr) when the port cannot be opened.
  bool Connect(const std::string& port, int baud);
  // Connect() with the usual failure handling: no answer, a missing reply
  // and a lost link end the command with exit code 1; `whenUp` runs once the
  // link is up and the controller's configuration has been read. False when
  // the port could not be opened.
  bool ConnectThen(const std::string& port, int baud, std::function<void()> whenUp);
  // Searches the ports in the given order, every baud rate of each; no ports
  // means the machine's own list.
  void Search(const std::vector<std::string>& ports);

  // Runs the event loop until Finish(); returns the exit code.
  int Run();
  void Finish(int code);
  bool finished() const { return finished_; }
  // Prints `message` on stderr and finishes with `code`.
  void Fail(const std::string& message, int code = kExitNoDevice);
  // Ends the command with a failure when it has not finished within `ms`.
  void SetDeadline(int ms, std::string message);
  void ClearDeadline() { deadline_.stop(); }
  // A deadline for one exchange of at least `atLeastMs` that a slow line's
  // reply time does not overrun.
  int ReplyDeadlineMs(int atLeastMs) const;
  // Sends r and calls `answered` with its reply; a refusal, a missing reply
  // or a lost link ends the command with exit code 1 and the reason (for a
  // request sent only once, "brak potwierdzenia — sprawdź pozycję", after the
  // controller's status has been read).
  void Request(const ktr::Request& r, std::function<void(const std::vector<std::uint8_t>& reply)> answered);

  ConnectionManager& link() { return *link_; }
  Dispatcher& dispatcher() { return *dispatcher_; }
  DeviceState& state() { return state_; }
  ConfigExchange& exchange() { return *exchange_; }
  StatusLine& statusLine() { return *statusLine_; }
  LinkSender& sender() { return *link_; }
  Clock& clock() { return clock_; }
  TimerFactory& timers() { return timers_; }
  // Called on every poll tick before the poll step (benchmarks measure it).
  std::function<void()> onPollTick;

  // --- DispatchHooks ---
  MainPage CurrentPage() const override { return page; }
  void ShowMessageBox(const std::string& text, const std::string& caption, MessageIcon icon) override;
  void SetUpForModel(const std::string& modelName) override;
  void SetStartModeIndex(int index) override;
  void RefreshConfigPage() override;
  void ShowUserRegisters(const UserRegValues& values) override;
  void TransferReply(const std::uint8_t* m, std::size_t length) override {
    if (onTransferReply) onTransferReply(m, length);
  }

  // --- PollSource ---
  std::string UserRegAddressText(int field) const override;
  bool ProgramWindowVisible() const override { return watchPolling; }
  WatchTable CurrentWatchTable() const override { return watchTable; }

  // --- MessageSink ---
  void onMessage(const std::uint8_t* message, std::size_t length) override;

 private:
  void OnViewChanged();
  void OnStatusText(const std::string& text);

  QtTimerFactory timers_;
  QtClock clock_;
  QtSerialPort serial_;
  NullHidBackend hid_;
  std::unique_ptr<ConnectionManager> link_;
  std::unique_ptr<StatusLine> statusLine_;
  DeviceState state_;
  std::unique_ptr<Dispatcher> dispatcher_;
  std::unique_ptr<Poller> poller_;
  std::unique_ptr<ConfigExchange> exchange_;
  QTimer deadline_;
  QTimer signalWatch_;
  std::string deadlineMessage_;
  bool searching_ = false;
  bool linkUpSeen_ = false;
  bool unconfirmed_ = false;
  bool finished_ = false;
  int exitCode_ = kExitOk;
};

}  // namespace ktr::cli
