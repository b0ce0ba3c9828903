#include "link/connection_manager.h"

#include <algorithm>

#include "link/link_frame.h"
#include "link/short_message.h"

namespace ktr {

const std::vector<int>& ConnectionManager::BaudRates() {
  static const std::vector<int> rates{9600, 19200, 38400, 57600, 115200};
  return rates;
}

const std::vector<std::string>& ConnectionManager::AcceptedProductNames() {
  static const std::vector<std::string> names{"KTR320", "KTR310", "PRX-KTR"};
  return names;
}

ConnectionManager::ConnectionManager(SerialPort& serial, HidBackend& hid, TimerFactory& timers, Clock& clock)
    : serial_(serial),
      hidBackend_(hid),
      clock_(clock),
      hid_(std::make_unique<CComHID>(hid)),
      timerCom_(timers.createTimer()),
      timerCheck_(timers.createTimer()),
      timerReadData_(timers.createTimer()),
      timerTimeout_(timers.createTimer()) {
  timerCom_->setInterval(kProbeIntervalMs);
  timerCom_->setCallback([this] { SearchTick(); });
  timerCheck_->setInterval(kCheckIntervalMs);
  timerCheck_->setCallback([this] { CheckConnection(); });
  timerReadData_->setInterval(kPollIntervalMs);
  timerReadData_->setCallback([this] { PollTick(); });
  timerTimeout_->setInterval(kRetransmitIntervalMs);
  timerTimeout_->setCallback([this] { RetransmitTick(); });

  for (int baud : BaudRates()) view_.baudRates.push_back(std::to_string(baud));
  view_.baudIndex = kDefaultBaudIndex;
  view_.statusText = Tr(LookOf(LinkState::Disconnected).text);
}

ConnectionManager::~ConnectionManager() {
  serial_.setChunkHandler({});
  hidBackend_.setDeviceChangeHandler({});
  hid_->SetReceiveHandler({});
}

void ConnectionManager::AddViewListener(std::function<void()> listener) {
  viewListeners_.push_back(std::move(listener));
}

void ConnectionManager::Start(const LinkSettings& settings) {
  serial_.setChunkHandler([this](const std::uint8_t* data, std::size_t length) { OnChunk(data, length); });
  finder_.SetFrameHandler([this](const std::uint8_t* frame, std::size_t length) { OnFrame(frame, length); });
  finder_.SetRejectHandler(
      [this](const std::uint8_t*, std::size_t length, bool badFrame) { health_.BytesRejected(length, badFrame); });
  serial_.setReadSize(67);
  FillPortList();

  if (hid_->AcceptedProductNames().empty()) {
    for (const auto& name : AcceptedProductNames()) hid_->AddAcceptedProductName(name);
  }
  hid_->SetReceiveHandler([this](const std::uint8_t* data, std::size_t length) { FrameReceived(data, length); });
  hid_->SetDeviceNumber(settings.hidDeviceNumber);
  hidBackend_.setDeviceChangeHandler([this] { OnHidDevicesChanged(); });

  timerCom_->setInterval(kSearchStepMs);
  view_.progress = 0;
  view_.progressMax = 64;

  view_.serialSelected = settings.serialEnable;
  // The stored name wins over the stored index while the system still lists
  // it: port numbering changes when adapters come and go.
  // A stored name the system does not list now (a typed /dev/serial/by-id
  // path, an adapter not yet plugged in) is chosen again all the same: the
  // stored index could be another adapter with another controller.
  const auto& ports = view_.ports;
  if (!settings.serialComPath.empty()) {
    SelectPortName(settings.serialComPath);
  } else if (settings.serialComIndex >= 0 && settings.serialComIndex < int(ports.size())) {
    view_.portIndex = settings.serialComIndex;
  } else {
    // An index the list no longer has selects nothing: "Połącz" then asks
    // for a port rather than opening whichever port is first.
    view_.portIndex = -1;
  }
  ChangeComType();

  timerCom_->start();
  timerCheck_->start();

  // Devices present at start-up raise no change notification: look once so a
  // plugged-in USB controller connects by itself.
  hid_->Search();
  view_.hidDevices = hid_->DeviceList();
  NotifyView();
}

LinkSettings ConnectionManager::CurrentSettings() const {
  LinkSettings s;
  s.serialEnable = view_.serialSelected;
  s.serialComIndex = std::max(view_.portIndex, 0);
  s.serialComPath = SelectedPortName();
  s.hidDeviceNumber = hid_->DeviceNumber();
  return s;
}

void ConnectionManager::SetSerialSelected(bool serial) {
  view_.serialSelected = serial;
  ChangeComType();
  NotifyView();
}

void ConnectionManager::ChangeComType() {
  transport_ = view_.serialSelected ? Transport::Serial : Transport::Hid;
  if (!view_.serialSelected) CloseSerialForUsb();
  view_.controls.portList = view_.controls.searchButton = view_.serialSelected;
  view_.controls.baudList = view_.serialSelected;
}

void ConnectionManager::CloseWindow() {
  if (!view_.serialSelected) transport_ = Transport::Hid;
}

void ConnectionManager::Connect() {
  // The health figures and the reply time describe this connection, not the
  // previous ones.
  health_.Reset();
  replyClock_.Reset();
  if (view_.serialSelected) {
    if (serial_.isOpen()) serial_.close();
    ResetReceiver();
    transport_ = Transport::Serial;
    const bool opened = serial_.open(SelectedPortName(), SelectedBaud());
    if (opened) searchState_ = SearchState::ConnectCheck;
    linkState_ = opened ? LinkState::PortOpen : LinkState::PortClosed;
  } else {
    transport_ = Transport::Hid;
    CloseSerialForUsb();
    const bool found = hid_->Search();
    view_.hidDevices = hid_->DeviceList();
    if (found) SendIdentify();
    linkState_ = found ? LinkState::PortOpen : LinkState::PortClosed;
  }
  CheckConnection();
  // A failed connect is shown even when the state was already PortClosed,
  // so the user sees that the attempt was made.
  if (linkState_ == LinkState::PortClosed) ShowState(LinkState::PortClosed);
}

void ConnectionManager::Disconnect() {
  StopPollTimer();
  if (serial_.isOpen()) serial_.close();
  ResetReceiver();
  searchState_ = SearchState::Idle;
  // Requests left waiting end as cut off by the link, not as unanswered.
  SetLinkUp(false);
  // Shown at once, but the state itself changes only when the connection
  // check sees the port closed; in USB mode it stays as it is, so the next
  // check does not bring the link back up.
  const LinkStateLook& look = LookOf(LinkState::Disconnected);
  SetStatus(Tr(look.text), look.colour);
  ShowControls(true);
  view_.firmwareLabel = view_.hardwareLabel = kNoVersion;
  if (caption_) caption_(false);
  NotifyView();
}

void ConnectionManager::Search() {
  if (linkUp_) return;
  searchState_ = SearchState::Start;
}

void ConnectionManager::SetHidDeviceNumber(int number) {
  hid_->SetDeviceNumber(number);
  Disconnect();
  Connect();
}

void ConnectionManager::OnHidDevicesChanged() {
  hid_->Search();
  view_.hidDevices = hid_->DeviceList();
  NotifyView();
}

void ConnectionManager::CloseSerialForUsb() {
  // A serial port left open behind USB would never be seen closed again and
  // would keep the device busy for other programs.
  if (!serial_.isOpen()) return;
  serial_.close();
  searchState_ = SearchState::Idle;
}

void ConnectionManager::ResetReceiver() {
  finder_.Reset();
  received_ = 0;
  probeMark_.reset();
  awaitingIdentity_ = false;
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
  // A frame that was on its way before the attempt's first probe went out
  // (a late reply to the previous user of the line) says nothing about what
  // answers here: it neither ends the search nor brings the link up.
  const bool probing = searchState_ == SearchState::Probe || searchState_ == SearchState::ConnectCheck;
  if (position && probing && (!probeMark_ || *position < *probeMark_)) {
    health_.ReplyUnmatched();
    return;
  }
  if (transport_ == Transport::Serial) {
    searchState_ = SearchState::ReplySeen;
    if (length > 0) replyClock_.Received(message[0], now);
  }
  const bool probeAnswer = awaitingIdentity_ && length > 0 && message[0] == ProbeFrame()[2];
  if (probeAnswer) awaitingIdentity_ = false;
  silenceCount_ = 0;
  linkState_ = LinkState::Connected;

  // Only a frame that began arriving after the request first went out can
  // be its reply; one already on its way (a late copy of an earlier reply,
  // a stray frame in the same burst as the previous reply) answers nothing.
  const bool onWire = inFlight_ && (!position || (inFlight_->wireMark && *position >= *inFlight_->wireMark));
  std::optional<Pending> answered;
  if (onWire && ReplyAnswers(inFlight_->message.data(), inFlight_->message.size(), message, length)) {
    answered = std::move(inFlight_);
    inFlight_.reset();
    timerTimeout_->stop();
    if (WaitsForReply(answered->kind)) replyWait_ = ReplyWait::None;
  } else if (length > 0 && !probeAnswer) {
    health_.ReplyUnmatched();
  }

  // Copied: the sink or the completion may send, and a transport may reuse
  // its buffer.
  const std::vector<std::uint8_t> reply(message, message + length);
  // Kept across a nested message (a handler that runs an event loop).
  const bool outer = answering_;
  answering_ = answered.has_value() || probeAnswer;
  if (sink_) sink_->onMessage(reply.data(), reply.size());
  answering_ = outer;
  if (!answered) return;
  if (answered->done) {
    RequestOutcome outcome;
    outcome.result = RequestOutcome::Result::Answered;
    outcome.reply = reply;
    answered->done(outcome);
  }
  PumpQueue();
}

void ConnectionManager::CheckConnection() {
  const bool flag = transport_ == Transport::Hid ? hid_->Found() : serial_.isOpen();
  if (!flag && lastTransportFlag_) {
    linkState_ = LinkState::Disconnected;
    StopPollTimer();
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
  if (Busy()) {
    health_.PollSkipped();
  } else if (pollStep_) {
    pollStep_();
  }
  if (++silenceCount_ > kSilentTicksAllowed) {
    silenceCount_ = 0;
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

std::optional<std::uint8_t> ConnectionManager::InFlightCode() const {
  if (!inFlight_ || inFlight_->message.empty()) return std::nullopt;
  return inFlight_->message[0];
}

SendStatus ConnectionManager::Refuse(SendStatus status, RequestKind kind) {
  if (status == SendStatus::Busy) {
    health_.PollSkipped();
    return status;
  }
  health_.RequestRefused();
  // Polls run on their own; a refused command is the user's business.
  if (kind != RequestKind::Poll && statusText_) statusText_(Tr(RefusalText(status)));
  return status;
}

SendStatus ConnectionManager::Submit(const std::uint8_t* bytes, std::size_t n, RequestKind kind, RequestDone done) {
  if (bytes == nullptr || n == 0 || n > MaxMessageLength()) return Refuse(SendStatus::TooLong, kind);
  // USB identifies the controller before the link counts as up; the serial
  // link has its own probes for that.
  const bool canSend = transport_ == Transport::Hid ? hid_->Found() : linkUp_ && serial_.isOpen();
  if (!canSend) return Refuse(SendStatus::LinkDown, kind);
  if (kind == RequestKind::Poll && Busy()) return Refuse(SendStatus::Busy, kind);

  Pending p;
  p.message.assign(bytes, bytes + n);
  p.kind = kind;
  p.done = std::move(done);
  if (Busy()) {
    if (queue_.size() >= kQueueCapacity) return Refuse(SendStatus::QueueFull, kind);
    queue_.push_back(std::move(p));
    return SendStatus::Queued;
  }
  StartRequest(std::move(p));
  return SendStatus::Sent;
}

void ConnectionManager::StartRequest(Pending p) {
  const std::int64_t now = clock_.nowUs();
  // Confirmed requests are sent up to five times one wait apart and given up
  // one wait after the last; a request sent once waits as long; polls and
  // unconfirmed codes get one wait.
  p.ticksLeft = WaitsForReply(p.kind) ? kRetransmissions : 0;
  inFlight_ = std::move(p);
  Pending& r = *inFlight_;
  if (WaitsForReply(r.kind)) replyWait_ = ReplyWait::Waiting;
  if (transport_ == Transport::Hid) {
    hid_->Send(r.message.data(), r.message.size());
    r.wireMark = 0;
  } else {
    transmitStore_ = BuildFrame(r.message.data(), r.message.size());
    if (WaitsForReply(r.kind)) searchState_ = SearchState::AwaitingReply;
    r.wireMark = Transmit(transmitStore_);
    replyClock_.Started(r.message[0], now);
  }
  r.kind == RequestKind::Poll ? health_.PollSent(now) : health_.FrameSent(now);
  timerTimeout_->stop();
  timerTimeout_->setInterval(ReplyWaitMs());
  timerTimeout_->start();
}

void ConnectionManager::PumpQueue() {
  while (!inFlight_ && !queue_.empty()) {
    Pending next = std::move(queue_.front());
    queue_.pop_front();
    StartRequest(std::move(next));
  }
}

void ConnectionManager::CancelAll() {
  timerTimeout_->stop();
  replyWait_ = ReplyWait::None;
  std::vector<Pending> ended;
  if (inFlight_) ended.push_back(std::move(*inFlight_));
  inFlight_.reset();
  for (auto& p : queue_) ended.push_back(std::move(p));
  queue_.clear();
  RequestOutcome outcome;
  outcome.result = RequestOutcome::Result::LinkLost;
  for (auto& p : ended) {
    if (p.done) p.done(outcome);
  }
}

void ConnectionManager::SetLinkUp(bool up) {
  const bool was = linkUp_;
  linkUp_ = up;
  if (!up) CancelAll();
  if (up == was) return;
  for (const auto& listener : linkListeners_) listener(up);
}

void ConnectionManager::AddLinkListener(std::function<void(bool up)> listener) {
  linkListeners_.push_back(std::move(listener));
}

void ConnectionManager::RetransmitTick() {
  if (!inFlight_) {
    timerTimeout_->stop();
    return;
  }
  Pending& r = *inFlight_;
  if (r.ticksLeft > 0) {
    --r.ticksLeft;
    // USB reports are not lost on the way: they are waited for, not resent.
    // A request whose effect adds up goes out again only if it never left.
    if (transport_ == Transport::Serial && (r.kind != RequestKind::Once || !r.wireMark)) {
      const std::int64_t now = clock_.nowUs();
      if (serial_.isOpen()) health_.Retransmitted(now);
      const std::optional<std::uint64_t> mark = Transmit(transmitStore_);
      // A reply to the first transmission that went out answers it.
      if (!r.wireMark) r.wireMark = mark;
      replyClock_.Repeated(now);
    }
    return;
  }
  timerTimeout_->stop();
  Pending lost = std::move(*inFlight_);
  inFlight_.reset();
  RequestOutcome outcome;
  outcome.result = RequestOutcome::Result::NoReply;
  if (lost.kind == RequestKind::Once) {
    replyWait_ = ReplyWait::TimedOut;
    health_.RequestTimedOut();
    outcome.result = RequestOutcome::Result::Unconfirmed;
    // Whoever asked, the user must know that it may have been carried out.
    if (statusText_) statusText_(Tr(kUnconfirmedText));
  } else if (lost.kind == RequestKind::Confirmed) {
    replyWait_ = ReplyWait::TimedOut;
    health_.RequestTimedOut();
    // A caller with its own completion reports the failure itself.
    if (!lost.done && statusText_) statusText_(Tr(kNoReplyText));
  } else {
    health_.PollUnanswered();
  }
  if (lost.done) lost.done(outcome);
  PumpQueue();
}

void ConnectionManager::SendIdentify() {
  const std::vector<std::uint8_t> identify = CodeMessage(0);
  Submit(identify.data(), identify.size(), RequestKind::Confirmed, {});
}

}  // namespace ktr
