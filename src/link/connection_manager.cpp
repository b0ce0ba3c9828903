#include "link/connection_manager.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "link/link_frame.h"
#include "link/short_message.h"

namespace ktr {

namespace {

std::string LocalTimeText(std::int64_t msAgo) {
  const std::time_t at = std::time(nullptr) - std::time_t(msAgo / 1000);
  std::tm tm{};
  localtime_r(&at, &tm);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

}  // namespace

const std::vector<std::string>& ConnectionManager::AcceptedProductNames() {
  static const std::vector<std::string> names{"KTR320", "KTR310", "PRX-KTR"};
  return names;
}

ConnectionManager::ConnectionManager(SerialPort& serial, HidBackend& hid, TimerFactory& timers, Clock& clock)
    : serial_(serial),
      hidBackend_(hid),
      clock_(clock),
      hid_(std::make_unique<CComHID>(hid)),
      display_(serial),
      search_(*this, display_, timers),
      timerCheck_(timers.createTimer()),
      timerReadData_(timers.createTimer()),
      requests_(*this, timers, clock, health_) {
  timerCheck_->setInterval(kCheckIntervalMs);
  timerCheck_->setCallback([this] { CheckConnection(); });
  timerReadData_->setInterval(kPollIntervalMs);
  timerReadData_->setCallback([this] { PollTick(); });
  timeText_ = LocalTimeText;
}

ConnectionManager::~ConnectionManager() {
  serial_.setChunkHandler({});
  hidBackend_.setDeviceChangeHandler({});
  hid_->SetReceiveHandler({});
}

void ConnectionManager::Start(const LinkSettings& settings) {
  serial_.setChunkHandler([this](const std::uint8_t* data, std::size_t length) { OnChunk(data, length); });
  finder_.SetFrameHandler([this](const std::uint8_t* frame, std::size_t length) { OnFrame(frame, length); });
  finder_.SetRejectHandler(
      [this](const std::uint8_t*, std::size_t length, bool badFrame) { health_.BytesRejected(length, badFrame); });
  serial_.setReadSize(67);
  display_.FillPortList();

  if (hid_->AcceptedProductNames().empty()) {
    for (const auto& name : AcceptedProductNames()) hid_->AddAcceptedProductName(name);
  }
  hid_->SetReceiveHandler([this](const std::uint8_t* data, std::size_t length) { FrameReceived(data, length); });
  hid_->SetDeviceNumber(settings.hidDeviceNumber);
  hidBackend_.setDeviceChangeHandler([this] { OnHidDevicesChanged(); });

  ConnectionView& view = display_.Edit();
  view.progress = 0;
  view.progressMax = 64;

  view.serialSelected = settings.serialEnable;
  // The stored name wins over the stored index while the system still lists
  // it: port numbering changes when adapters come and go.
  // A stored name the system does not list now (a typed /dev/serial/by-id
  // path, an adapter not yet plugged in) is chosen again all the same: the
  // stored index could be another adapter with another controller.
  const auto& ports = view.ports;
  if (!settings.serialComPath.empty()) {
    display_.SelectPortName(settings.serialComPath);
  } else if (settings.serialComIndex >= 0 && settings.serialComIndex < int(ports.size())) {
    view.portIndex = settings.serialComIndex;
  } else {
    // An index the list no longer has selects nothing: "Połącz" then asks
    // for a port rather than opening whichever port is first.
    view.portIndex = -1;
  }
  ChangeComType();

  search_.Run();
  timerCheck_->start();

  // Devices present at start-up raise no change notification: look once so a
  // plugged-in USB controller connects by itself.
  hid_->Search();
  view.hidDevices = hid_->DeviceList();
  display_.Notify();
}

LinkSettings ConnectionManager::CurrentSettings() const {
  LinkSettings s;
  s.serialEnable = View().serialSelected;
  s.serialComIndex = std::max(View().portIndex, 0);
  s.serialComPath = SelectedPortName();
  s.hidDeviceNumber = hid_->DeviceNumber();
  return s;
}

void ConnectionManager::SetSerialSelected(bool serial) {
  reopen_.reset();
  display_.Edit().serialSelected = serial;
  ChangeComType();
  display_.Notify();
}

void ConnectionManager::ChangeComType() {
  ConnectionView& view = display_.Edit();
  transport_ = view.serialSelected ? Transport::Serial : Transport::Hid;
  if (!view.serialSelected) CloseSerialForUsb();
  view.controls.portList = view.controls.searchButton = view.serialSelected;
  view.controls.baudList = view.serialSelected;
}

void ConnectionManager::CloseWindow() {
  if (!View().serialSelected) transport_ = Transport::Hid;
}

void ConnectionManager::Connect() {
  // The health figures and the reply time describe this connection, not the
  // previous ones.
  health_.Reset();
  replyClock_.Reset();
  reopen_.reset();
  if (View().serialSelected) {
    if (serial_.isOpen()) serial_.close();
    ResetReceiver();
    transport_ = Transport::Serial;
    const bool opened = serial_.open(SelectedPortName(), SelectedBaud());
    if (opened) search_.CheckConnect();
    linkState_ = opened ? LinkState::PortOpen : LinkState::PortClosed;
  } else {
    transport_ = Transport::Hid;
    CloseSerialForUsb();
    const bool found = hid_->Search();
    display_.Edit().hidDevices = hid_->DeviceList();
    if (found) SendIdentify();
    linkState_ = found ? LinkState::PortOpen : LinkState::PortClosed;
  }
  CheckConnection();
  // A failed connect is shown even when the state was already PortClosed,
  // so the user sees that the attempt was made.
  if (linkState_ == LinkState::PortClosed) ShowState(LinkState::PortClosed);
}

void ConnectionManager::Disconnect() {
  // The user ended the link: a port that comes back is not reopened.
  reopen_.reset();
  lossReported_.reset();
  StopPollTimer();
  if (serial_.isOpen()) serial_.close();
  ResetReceiver();
  search_.Stop();
  // Requests left waiting end as cut off by the link, not as unanswered.
  SetLinkUp(false);
  // Shown at once, but the state itself changes only when the connection
  // check sees the port closed; in USB mode it stays as it is, so the next
  // check does not bring the link back up.
  display_.ShowDisconnected(transport_);
}

void ConnectionManager::Search() {
  if (linkUp_) return;
  reopen_.reset();
  search_.Search();
}

void ConnectionManager::SetHidDeviceNumber(int number) {
  hid_->SetDeviceNumber(number);
  Disconnect();
  Connect();
}

void ConnectionManager::OnHidDevicesChanged() {
  const bool had = hid_->Found();
  const std::string path = hid_->SelectedPath();
  hid_->Search();
  display_.Edit().hidDevices = hid_->DeviceList();
  // The controller the link talked to is gone, or was replaced by the one
  // now found, possibly plugged back before the next connection check: the
  // requests it had can never be answered, and a controller found now is a
  // new connection, identified and read anew at the next check.
  if (transport_ == Transport::Hid && had && (!hid_->Found() || hid_->SelectedPath() != path)) {
    linkState_ = LinkState::Disconnected;
    StopPollTimer();
    if (linkUp_) ReportLoss(LinkLossCause::DeviceGone, 0, path);
    SetLinkUp(false);
    lastTransportFlag_ = false;
    if (lastShown_ != linkState_) {
      lastShown_ = linkState_;
      ShowState(linkState_);
    }
  }
  display_.Notify();
}

void ConnectionManager::CloseSerialForUsb() {
  // A serial port left open behind USB would never be seen closed again and
  // would keep the device busy for other programs.
  if (!serial_.isOpen()) return;
  serial_.close();
  search_.Stop();
}

void ConnectionManager::ResetReceiver() {
  finder_.Reset();
  received_ = 0;
  search_.ForgetProbes();
  lastChunkUs_ = clock_.nowUs();
}

void ConnectionManager::OnChunk(const std::uint8_t* data, std::size_t length) {
  // The port's reader already hands whole frames; a port that hands raw
  // pieces gets them joined here, and an incomplete frame that waited longer
  // than the gap is given up before new bytes are looked at.
  const std::int64_t now = clock_.nowUs();
  if (finder_.Pending() > 0 && now - lastChunkUs_ >= kGapUs) finder_.DropPartial();
  lastChunkUs_ = now;
  // The whole chunk counts as received before any frame in it is handed on:
  // a request sent from the completion of the first frame comes after all
  // of it.
  const std::optional<std::uint64_t> at = serial_.chunkPosition();
  finder_.Rebase(at.value_or(received_));
  received_ = std::max(received_, at.value_or(received_) + length);
  finder_.Push(data, length);
}

void ConnectionManager::OnFrame(const std::uint8_t* frame, std::size_t length) {
  const std::uint64_t at = finder_.HandedPosition();
  if (const auto message = CheckChunk(frame, length)) Receive(message->data(), message->size(), at);
}

void ConnectionManager::FrameReceived(const std::uint8_t* message, std::size_t length) {
  Receive(message, length, std::nullopt);
}

void ConnectionManager::Receive(const std::uint8_t* message, std::size_t length,
                                std::optional<std::uint64_t> position) {
  const std::int64_t now = clock_.nowUs();
  health_.MessageReceived(now);
  lastMessageUs_ = now;
  // A frame that was on its way before the attempt's first probe went out
  // (a late reply to the previous user of the line) says nothing about what
  // answers here: it neither ends the search nor brings the link up.
  if (position && search_.Probing() && search_.BeforeProbes(*position)) {
    health_.ReplyUnmatched();
    if (recorder_) recorder_->Received(message, length, false);
    return;
  }
  if (transport_ == Transport::Serial) {
    search_.ReplySeen();
    if (length > 0) replyClock_.Received(message[0], now);
  }
  const bool probeAnswer = search_.TakeProbeAnswer(message, length);
  silenceCount_ = 0;
  linkState_ = LinkState::Connected;

  std::optional<RequestQueue::Request> answered = requests_.TakeAnswered(message, length, position);
  if (!answered && length > 0 && !probeAnswer) health_.ReplyUnmatched();
  if (recorder_) recorder_->Received(message, length, answered.has_value() || probeAnswer);

  // Copied: the sink or the completion may send, and a transport may reuse
  // its buffer.
  const std::vector<std::uint8_t> reply(message, message + length);
  // Kept across a nested message (a handler that runs an event loop).
  const bool outer = answering_;
  answering_ = answered.has_value() || probeAnswer;
  if (sink_) sink_->onMessage(reply.data(), reply.size());
  answering_ = outer;
  if (answered) requests_.Finish(std::move(*answered), reply);
}

void ConnectionManager::CheckConnection() {
  TryReopen();
  const bool flag = transport_ == Transport::Hid ? hid_->Found() : serial_.isOpen();
  if (!flag && lastTransportFlag_) {
    linkState_ = LinkState::Disconnected;
    StopPollTimer();
    // Closed under a working link, not by Disconnect: the port went away.
    if (linkUp_ && transport_ == Transport::Serial) {
      reopen_ = LostPort{SelectedPortName(), SelectedBaud()};
      ReportLoss(LinkLossCause::PortGone, 0, reopen_->name);
    }
    SetLinkUp(false);
  } else {
    // A USB controller that just appeared is asked who it is; a serial port
    // that just opened is being probed by the search or connect check.
    if (flag && !lastTransportFlag_ && transport_ == Transport::Hid) SendIdentify();
    // A reply may already have come in before this check first saw the port
    // open (a controller on the first port searched answers within 200 ms):
    // the link comes up here too, or it would never come up at all.
    if (linkState_ == LinkState::Connected && lastShown_ != LinkState::Connected) {
      StartPollTimer();
      // A controller that answers again after falling silent may have been
      // restarted or replaced: listeners see the link go down and up again,
      // so its configuration is read anew.
      if (linkUp_ && lastShown_ == LinkState::Disconnected) {
        for (const auto& listener : linkListeners_) listener(false);
        for (const auto& listener : linkListeners_) listener(true);
      }
      SetLinkUp(true);
      reopen_.reset();
      ReportRestored();
    }
  }
  lastTransportFlag_ = flag;

  if (linkState_ != lastShown_) {
    lastShown_ = linkState_;
    ShowState(linkState_);
  }
}

void ConnectionManager::PollTick() {
  // A tick that finds a request in flight or waiting is skipped: polls never
  // queue up behind commands, and the next tick polls again.
  if (requests_.Busy()) {
    health_.PollSkipped();
  } else if (pollStep_) {
    pollStep_();
  }
  if (++silenceCount_ > kSilentTicksAllowed) {
    silenceCount_ = 0;
    // Said once, when the connected controller fell silent, dated by its
    // last message.
    if (linkState_ == LinkState::Connected)
      ReportLoss(LinkLossCause::ControllerSilent, (clock_.nowUs() - lastMessageUs_) / 1000, Where());
    linkState_ = LinkState::Disconnected;
  }
}

bool ConnectionManager::PollTimerActive() const { return timerReadData_->isActive(); }

void ConnectionManager::StartPollTimer() { timerReadData_->start(); }

void ConnectionManager::StopPollTimer() {
  timerReadData_->stop();
  health_.PollPaused();
}

void ConnectionManager::SetReadSize(int size) { serial_.setReadSize(size); }

std::optional<std::uint64_t> ConnectionManager::Transmit(const std::vector<std::uint8_t>& frame) {
  if (!serial_.isOpen()) return std::nullopt;
  const std::optional<SerialPort::WriteMark> before = serial_.lastWrite();
  serial_.send(frame.data(), frame.size());
  const std::optional<SerialPort::WriteMark> after = serial_.lastWrite();
  // A port that does not count hands on what it receives at once: the bytes
  // counted here are all that came before.
  if (!after) return received_;
  if (before && after->writes == before->writes) return std::nullopt;
  return after->received;
}

int ConnectionManager::ReplyWaitMs() const {
  // USB reports are not lost and not resent: the wait stays as it was.
  return transport_ == Transport::Serial ? replyClock_.WaitMs() : kRetransmitIntervalMs;
}

std::size_t ConnectionManager::MaxMessageLength() const {
  return transport_ == Transport::Hid ? hid_->MaxMessageLength() : kMaxFrameMessage;
}

SendStatus ConnectionManager::Submit(const std::uint8_t* bytes, std::size_t n, RequestKind kind, RequestDone done) {
  if (bytes == nullptr || n == 0 || n > MaxMessageLength()) return requests_.Refuse(SendStatus::TooLong, kind);
  // USB identifies the controller before the link counts as up; the serial
  // link has its own probes for that.
  const bool canSend = transport_ == Transport::Hid ? hid_->Found() : linkUp_ && serial_.isOpen();
  if (!canSend) return requests_.Refuse(SendStatus::LinkDown, kind);
  return requests_.Submit(bytes, n, kind, std::move(done));
}

std::optional<std::uint64_t> ConnectionManager::Put(const std::vector<std::uint8_t>& message, RequestKind kind,
                                                    bool first) {
  const std::int64_t now = clock_.nowUs();
  if (recorder_) recorder_->Sent(message.data(), message.size(), !first);
  if (transport_ == Transport::Hid) {
    hid_->Send(message.data(), message.size());
    return 0;
  }
  if (first) {
    transmitStore_ = BuildFrame(message.data(), message.size());
    if (WaitsForReply(kind)) search_.AwaitReply();
    const std::optional<std::uint64_t> mark = Transmit(transmitStore_);
    replyClock_.Started(message[0], now);
    return mark;
  }
  if (serial_.isOpen()) health_.Retransmitted(now);
  const std::optional<std::uint64_t> mark = Transmit(transmitStore_);
  replyClock_.Repeated(now);
  return mark;
}

void ConnectionManager::SetLinkUp(bool up) {
  const bool was = linkUp_;
  linkUp_ = up;
  if (!up) requests_.CancelAll();
  if (up == was) return;
  for (const auto& listener : linkListeners_) listener(up);
}

void ConnectionManager::AddLinkListener(std::function<void(bool up)> listener) {
  linkListeners_.push_back(std::move(listener));
}

bool ConnectionManager::Reopen(const std::string& port, int baud) {
  if (serial_.isOpen()) serial_.close();
  ResetReceiver();
  return serial_.open(port, baud);
}

std::optional<std::uint64_t> ConnectionManager::SendProbe(bool first) {
  const std::int64_t now = clock_.nowUs();
  health_.ProbeSent(now);
  if (recorder_) recorder_->Sent(ProbeFrame().data() + 2, ProbeFrame()[1], !first);
  const std::optional<std::uint64_t> mark = Transmit(ProbeFrame());
  // The probes of one attempt are one exchange: the first reply is timed
  // from the first probe.
  first ? replyClock_.Started(0, now, true) : replyClock_.Repeated(now);
  return mark;
}

void ConnectionManager::NotFound() {
  // A port that came back without a controller answering on it is left
  // closed; "Połącz" tries again.
  reopen_.reset();
  linkState_ = lastShown_ = LinkState::DeviceNotFound;
  ShowState(LinkState::DeviceNotFound);
  if (serial_.isOpen()) serial_.close();
  // This close is the search's own and has just been reported; the
  // connection check must not turn it into "Rozłączony".
  lastTransportFlag_ = transport_ == Transport::Hid ? hid_->Found() : false;
}

void ConnectionManager::SendIdentify() {
  const std::vector<std::uint8_t> identify = CodeMessage(0);
  Submit(identify.data(), identify.size(), RequestKind::Confirmed, {});
}

}  // namespace ktr

namespace ktr {

std::string ConnectionManager::Where() const {
  return transport_ == Transport::Serial ? SelectedPortName() : hid_->SelectedPath();
}

void ConnectionManager::ReportLoss(LinkLossCause cause, std::int64_t msAgo, const std::string& where) {
  if (lossReported_ == cause) return;
  lossReported_ = cause;
  if (statusText_) statusText_(LinkLostText(cause, where, timeText_ ? timeText_(msAgo) : std::string()));
}

void ConnectionManager::ReportRestored() {
  if (!lossReported_) return;
  lossReported_.reset();
  if (statusText_) statusText_(LinkRestoredText(Where(), timeText_ ? timeText_(0) : std::string()));
}

void ConnectionManager::TryReopen() {
  if (!reopen_ || transport_ != Transport::Serial || serial_.isOpen()) return;
  // Not while a search or a connect check has the line.
  const SearchState st = search_.State();
  if (st != SearchState::Idle && st != SearchState::ReplySeen && st != SearchState::AwaitingReply) return;
  if (!Reopen(reopen_->name, reopen_->baud)) return;
  replyClock_.Reset();
  search_.CheckConnect();
  linkState_ = LinkState::PortOpen;
}

}  // namespace ktr
