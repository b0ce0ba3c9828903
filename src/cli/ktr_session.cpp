#include "cli/ktr_session.h"

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cli/ktr_output.h"
#include "link/connection_view.h"
#include "protocol/replies.h"

namespace ktr::cli {
namespace {

volatile sig_atomic_t g_interrupted = 0;
void OnSignal(int) { g_interrupted = 1; }

// The --record file, shared by the sessions of one command, with the clock
// its times count on.
struct Recording {
  std::ofstream file;
  QtClock clock;
  std::unique_ptr<FrameRecorder> recorder;
};
Recording* g_recording = nullptr;

}  // namespace

Session::Session() {
  link_ = std::make_unique<ConnectionManager>(serial_, hid_, timers_, clock_);
  statusLine_ = std::make_unique<StatusLine>(timers_);
  dispatcher_ = std::make_unique<Dispatcher>(*link_, *statusLine_, state_, *this);
  poller_ = std::make_unique<Poller>(*link_, *this);
  exchange_ = std::make_unique<ConfigExchange>(state_, dispatcher_->chains());
  // Every connection starts with a read of the controller's configuration.
  link_->AddLinkListener([this](bool up) { dispatcher_->chains().LinkChanged(up); });

  link_->SetMessageSink(this);
  link_->SetPollStep([this] {
    if (onPollTick) onPollTick();
    poller_->Step();
  });
  link_->SetStatusText([this](const std::string& text) { OnStatusText(text); });
  link_->AddViewListener([this] { OnViewChanged(); });
  for (auto& text : userRegAddressTexts) text = "0";

  deadline_.setSingleShot(true);
  QObject::connect(&deadline_, &QTimer::timeout, [this] { Fail(deadlineMessage_); });
  signalWatch_.setInterval(100);
  QObject::connect(&signalWatch_, &QTimer::timeout, [this] {
    if (g_interrupted) Finish(interruptExitCode);
  });

  LinkSettings settings;
  settings.serialEnable = true;
  link_->Start(settings);
  if (g_recording) link_->SetRecorder(g_recording->recorder.get());
}

bool Session::RecordTo(const std::string& path) {
  static Recording recording;
  recording.file.open(path, std::ios::out | std::ios::trunc);
  if (!recording.file) return false;
  recording.recorder = std::make_unique<FrameRecorder>(recording.file, recording.clock);
  g_recording = &recording;
  return true;
}

Session::~Session() {
  // The manager's timers must not fire into a half-destroyed session.
  link_->SetMessageSink(nullptr);
  link_->SetPollStep({});
}

bool Session::Connect(const std::string& port, int baud) {
  searching_ = false;
  link_->SetPortListOverride({port});
  link_->SelectPort(0);
  if (!link_->SelectBaud(baud)) {
    Fail("ktr: baud rate " + std::to_string(baud) + " is not one of 9600, 19200, 38400, 57600, 115200", kExitUsage);
    return false;
  }
  link_->Connect();
  if (link_->State() == LinkState::PortClosed) {
    Fail("ktr: cannot open serial port " + port);
    return false;
  }
  return true;
}

bool Session::ConnectThen(const std::string& port, int baud, std::function<void()> whenUp) {
  const std::string noDevice = Tr(LookOf(LinkState::DeviceNotFound).text);
  const std::string noReply = Tr(kNoReplyText);
  onNotFound = [this, noDevice] { Fail(noDevice); };
  onNoReply = [this, noReply] { Fail(noReply); };
  onLinkLost = [this, noReply] { Fail(noReply); };
  // The link reads the controller's configuration as soon as it is up; the
  // command starts once that read has ended, so what it writes is checked
  // against a known configuration and its requests queue behind nothing.
  onLinkUp = [this, whenUp = std::move(whenUp)]() mutable {
    exchange_->ReadFromDevice([this, whenUp](const ChainResult& r) {
      if (finished_) return;
      if (!r.ok) return Fail(r.text + " (" + Tr(kReadingConfigStep) + ")");
      ClearDeadline();
      whenUp();
    });
  };
  // The connect check gives up after four probes; this only guards against
  // a port that swallows everything without ever closing.
  SetDeadline(5000, noDevice);
  return Connect(port, baud);
}

void Session::Search(const std::vector<std::string>& ports) {
  searching_ = true;
  link_->SetPortListOverride(ports);
  link_->Search();
}

int Session::Run() {
  if (finished_) return exitCode_;
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
  signalWatch_.start();
  const int code = QCoreApplication::exec();
  return finished_ ? exitCode_ : code;
}

void Session::Finish(int code) {
  if (finished_) return;
  finished_ = true;
  exitCode_ = code;
  deadline_.stop();
  signalWatch_.stop();
  link_->Disconnect();
  QCoreApplication::exit(code);
}

void Session::Fail(const std::string& message, int code) {
  if (finished_) return;
  Output::Error(message);
  Finish(code);
}

void Session::SetDeadline(int ms, std::string message) {
  deadlineMessage_ = std::move(message);
  deadline_.start(ms);
}

void Session::OnViewChanged() {
  if (finished_) return;
  const LinkState state = link_->State();
  if (state == LinkState::DeviceNotFound) {
    if (onNotFound) onNotFound();
    return;
  }
  if (searching_ && state == LinkState::Connected) {
    searching_ = false;
    if (onFound) onFound();
    return;
  }
  if (!linkUpSeen_ && link_->LinkUp()) {
    linkUpSeen_ = true;
    if (onLinkUp) onLinkUp();
    return;
  }
  if (linkUpSeen_ && state == LinkState::Disconnected) {
    if (onLinkLost) onLinkLost();
  }
}

void Session::OnStatusText(const std::string& text) {
  if (finished_) return;
  if (link_->GetReplyWait() == ReplyWait::TimedOut && text == Tr(kNoReplyText)) {
    if (onNoReply) onNoReply();
  }
  // A request sent once went unanswered: the link reads the status next, and
  // the command ends with the warning once it is in.
  if (text == Tr(kUnconfirmedText)) unconfirmed_ = true;
}

int Session::ReplyDeadlineMs(int atLeastMs) const {
  // A request may wait five reply times, and one more for the status read
  // that follows a request sent only once.
  return std::max(atLeastMs, (ConnectionManager::kRetransmissions + 3) * link_->ReplyWaitMs());
}

void Session::Request(const ktr::Request& r, std::function<void(const std::vector<std::uint8_t>&)> answered) {
  const SendStatus status = Send(*link_, r, [this, answered = std::move(answered)](const RequestOutcome& o) {
    if (finished_) return;
    if (!o.answered()) return Fail(Tr(OutcomeText(o)));
    answered(o.reply);
  });
  if (!Accepted(status)) Fail(Tr(RefusalText(status)));
}

void Session::onMessage(const std::uint8_t* message, std::size_t length) {
  dispatcher_->DispatchReply(message, length);
  if (!finished_ && onReply) onReply(message, length);
  if (!finished_ && unconfirmed_ && length > 0 && message[0] == Code(MessageCode::StatusPoll)) {
    Fail(Tr(kUnconfirmedText));
  }
}

void Session::ShowMessageBox(const std::string& text, const std::string& caption, MessageIcon icon) {
  // Information boxes repeat what the command prints itself; warnings (an old
  // firmware) are worth a line.
  if (icon == MessageIcon::Warning) Output::Warning(caption + ": " + text);
}

void Session::SetUpForModel(const std::string& modelName) { ConfigExchange::AdaptToModel(configPage, modelName); }

void Session::SetStartModeIndex(int index) {
  startModeIndex = index;
  ConfigExchange::SetStartMode(configPage, index);
}

void Session::RefreshConfigPage() { exchange_->ShowOnPage(configPage, '.'); }

void Session::ShowUserRegisters(const UserRegValues& values) {
  if (!finished_ && onUserRegs) onUserRegs(values);
}

std::string Session::UserRegAddressText(int field) const {
  return field >= 0 && field < kUserRegSlots ? userRegAddressTexts[std::size_t(field)] : std::string("0");
}

}  // namespace ktr::cli
