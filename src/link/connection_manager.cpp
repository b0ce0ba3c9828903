#include "link/connection_manager.h"

#include <algorithm>

#include "link/link_frame.h"
#include "util/le_bytes.h"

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
    view_.portIndex = ports.empty() ? -1 : 0;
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
  // A serial port left open behind USB would never be seen closed again and
  // would keep the device busy for other programs.
  if (!view_.serialSelected && serial_.isOpen()) {
    serial_.close();
    searchState_ = SearchState::Idle;
  }
  view_.controls.portList = view_.controls.searchButton = view_.serialSelected;
  view_.controls.baudList = view_.serialSelected;
}

void ConnectionManager::CloseWindow() {
  if (!view_.serialSelected) transport_ = Transport::Hid;
}

void ConnectionManager::Connect() {
  if (view_.serialSelected) {
    if (serial_.isOpen()) serial_.close();
    transport_ = Transport::Serial;
    const bool opened = serial_.open(SelectedPortName(), SelectedBaud());
    if (opened) searchState_ = SearchState::ConnectCheck;
    linkState_ = opened ? LinkState::PortOpen : LinkState::PortClosed;
  } else {
    transport_ = Transport::Hid;
    if (serial_.isOpen()) {
      serial_.close();
      searchState_ = SearchState::Idle;
    }
    const bool found = hid_->Search();
    view_.hidDevices = hid_->DeviceList();
    if (found) SendCode(0);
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
  searchState_ = SearchState::Idle;
  linkUp_ = false;
  // A request left waiting would otherwise be retransmitted into the closed
  // link and end in a "no reply" warning the user did not cause.
  replyWait_ = ReplyWait::None;
  timerTimeout_->stop();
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

void ConnectionManager::OnChunk(const std::uint8_t* data, std::size_t length) {
  if (const auto message = CheckChunk(data, length)) {
    FrameReceived(message->data(), message->size());
  } else {
    health_.ChunkRejected();
  }
}

void ConnectionManager::FrameReceived(const std::uint8_t* message, std::size_t length) {
  health_.MessageReceived(clock_.nowUs());
  if (transport_ == Transport::Serial) searchState_ = SearchState::ReplySeen;
  silenceCount_ = 0;
  linkState_ = LinkState::Connected;
  if (sink_) sink_->onMessage(message, length);
}

void ConnectionManager::CheckConnection() {
  const bool flag = transport_ == Transport::Hid ? hid_->Found() : serial_.isOpen();
  if (!flag && lastTransportFlag_) {
    linkState_ = LinkState::Disconnected;
    linkUp_ = false;
    StopPollTimer();
  } else {
    // A USB controller that just appeared is asked who it is; a serial port
    // that just opened is being probed by the search or connect check.
    if (flag && !lastTransportFlag_ && transport_ == Transport::Hid) SendCode(0);
    // A reply may already have come in before this check first saw the port
    // open (a controller on the first port searched answers within 200 ms):
    // the link comes up here too, or it would never come up at all.
    if (linkState_ == LinkState::Connected && lastShown_ != LinkState::Connected) {
      linkUp_ = true;
      StartPollTimer();
    }
  }
  lastTransportFlag_ = flag;

  if (linkState_ != lastShown_) {
    lastShown_ = linkState_;
    ShowState(linkState_);
  }
}

void ConnectionManager::PollTick() {
  if (pollStep_) pollStep_();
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

void ConnectionManager::ReplyAcknowledged() {
  replyWait_ = ReplyWait::None;
  timerTimeout_->stop();
}

void ConnectionManager::SetReadSize(int size) { serial_.setReadSize(size); }

void ConnectionManager::Transmit(const std::vector<std::uint8_t>& frame) {
  if (!serial_.isOpen()) return;
  serial_.send(frame.data(), frame.size());
}

void ConnectionManager::Send(const std::uint8_t* message, std::size_t n, SendKind kind) {
  if (kind != SendKind::Poll) StopPollTimer();
  const std::int64_t now = clock_.nowUs();
  if (transport_ == Transport::Hid) {
    if (!hid_->Found()) return;
    hid_->Send(message, n);
    kind == SendKind::Poll ? health_.PollSent(now) : health_.FrameSent(now);
    return;
  }
  if (!linkUp_) return;
  transmitStore_ = BuildFrame(message, n);
  if (kind == SendKind::Confirmed) {
    retriesLeft_ = kRetransmissions;
    replyWait_ = ReplyWait::Waiting;
    searchState_ = SearchState::AwaitingReply;
  }
  if (serial_.isOpen()) kind == SendKind::Poll ? health_.PollSent(now) : health_.FrameSent(now);
  Transmit(transmitStore_);
  if (kind == SendKind::Confirmed) {
    // A full period for every new request, also when one was still waiting.
    timerTimeout_->stop();
    timerTimeout_->start();
  }
}

void ConnectionManager::RetransmitTick() {
  if (retriesLeft_ > 0 && replyWait_ == ReplyWait::Waiting) {
    --retriesLeft_;
    if (serial_.isOpen()) health_.Retransmitted(clock_.nowUs());
    Transmit(transmitStore_);
    return;
  }
  timerTimeout_->stop();
  if (replyWait_ != ReplyWait::Waiting) return;
  replyWait_ = ReplyWait::TimedOut;
  health_.RequestTimedOut();
  // The request is lost; resume the live display rather than leave it
  // frozen, and tell the user why the command had no effect.
  if (linkUp_) StartPollTimer();
  if (statusText_) statusText_(Tr(kNoReplyText));
}

void ConnectionManager::SendPoll(const std::uint8_t* bytes, std::size_t n) { Send(bytes, n, SendKind::Poll); }

void ConnectionManager::SendRequest(const std::uint8_t* bytes, std::size_t n) {
  Send(bytes, n, SendKind::Confirmed);
}

void ConnectionManager::SendCode(std::uint8_t code) { Send(&code, 1, SendKind::Confirmed); }

void ConnectionManager::SendCodeUnconfirmed(std::uint8_t code) { Send(&code, 1, SendKind::Unconfirmed); }

void ConnectionManager::SendCodeByte(std::uint8_t code, std::uint8_t value) {
  const std::uint8_t message[2] = {code, value};
  Send(message, sizeof message, SendKind::Confirmed);
}

void ConnectionManager::SendCodeInt32(std::uint8_t code, std::int32_t value) {
  std::uint8_t message[5] = {code};
  WriteI32(message + 1, value);
  Send(message, sizeof message, SendKind::Confirmed);
}

}  // namespace ktr
