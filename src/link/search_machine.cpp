// The port search and connect check, stepped by TimerCom.

#include "link/connection_manager.h"
#include "link/link_frame.h"

namespace ktr {

void ConnectionManager::SearchTick() {
  switch (searchState_) {
    case SearchState::Idle:
    case SearchState::AwaitingReply:
      break;
    case SearchState::Start: {
      SetStatus(Tr(kSearchingText), LookOf(LinkState::PortOpen).colour);
      ShowControls(false);
      view_.progress = 0;
      // Another line may be found: what was learnt of the last one is forgotten.
      replyClock_.Reset();
      FillPortList();
      portCount_ = int(view_.ports.size());
      view_.portIndex = portCount_ > 0 ? 0 : -1;
      view_.progressMax = portCount_ + 1;
      timerCom_->setInterval(kSearchStepMs);
      portCounter_ = 0;
      view_.baudIndex = 0;
      baudCounter_ = 0;
      searchState_ = SearchState::NextPort;
      NotifyView();
      break;
    }
    case SearchState::NextPort:
      SearchNextPort();
      break;
    case SearchState::Probe:
      SearchProbe();
      break;
    case SearchState::ConnectCheck:
      probesLeft_ = kProbesPerAttempt;
      listenTicksLeft_ = kProbeListenTicks;
      timerCom_->setInterval(kProbeIntervalMs);
      searchPhase_ = SearchPhase::ConnectCheck;
      searchState_ = SearchState::Probe;
      break;
    case SearchState::ReplySeen:
      if (view_.progress != 0) {
        view_.progress = 0;
        NotifyView();
      }
      break;
    case SearchState::NotFound:
      linkState_ = lastShown_ = LinkState::DeviceNotFound;
      ShowState(LinkState::DeviceNotFound);
      if (serial_.isOpen()) serial_.close();
      // This close is the search's own and has just been reported; the
      // connection check must not turn it into "Rozłączony".
      lastTransportFlag_ = transport_ == Transport::Hid ? hid_->Found() : false;
      searchState_ = SearchState::Idle;
      break;
    case SearchState::NextBaud:
      SearchNextBaud();
      break;
  }
}

bool ConnectionManager::ReopenSerial(const std::string& port, int baud) {
  if (serial_.isOpen()) serial_.close();
  ResetReceiver();
  return serial_.open(port, baud);
}

void ConnectionManager::SearchNextPort() {
  searchPhase_ = SearchPhase::PortScan;
  baudCounter_ = 0;
  if (portCounter_ >= portCount_ || portCounter_ >= int(view_.ports.size())) {
    searchState_ = SearchState::NotFound;
    return;
  }
  view_.portIndex = portCounter_;
  ++portCounter_;
  probesLeft_ = kProbesPerAttempt;
  listenTicksLeft_ = kProbeListenTicks;
  view_.progress = portCounter_;
  // The list shows the rate actually tried, so a controller found at the
  // first rate of a later port is not shown with the previous port's last.
  view_.baudIndex = 0;
  if (ReopenSerial(SelectedPortName(), BaudRates().front())) {
    timerCom_->setInterval(kProbeIntervalMs);
    searchState_ = SearchState::Probe;
  }
  NotifyView();
}

void ConnectionManager::SearchProbe() {
  if (probesLeft_ > 0) {
    const bool first = probesLeft_ == kProbesPerAttempt;
    --probesLeft_;
    if (serial_.isOpen()) {
      const std::int64_t now = clock_.nowUs();
      health_.ProbeSent(now);
      const std::optional<std::uint64_t> mark = Transmit(ProbeFrame());
      if (!probeMark_) probeMark_ = mark;
      if (first) awaitingIdentity_ = true;
      // The probes of one attempt are one exchange: the first reply is timed
      // from the first probe.
      first ? replyClock_.Started(0, now, true) : replyClock_.Repeated(now);
    }
    return;
  }
  // A slow line's reply may still be on its way.
  if (listenTicksLeft_ > 0) {
    --listenTicksLeft_;
    return;
  }
  if (searchPhase_ == SearchPhase::ConnectCheck) {
    searchState_ = SearchState::NotFound;
  } else {
    timerCom_->setInterval(kSearchStepMs);
    searchState_ = SearchState::NextBaud;
  }
}

void ConnectionManager::SearchNextBaud() {
  searchPhase_ = SearchPhase::BaudScan;
  const int baudCount = int(BaudRates().size());
  if (baudCounter_ >= baudCount - 1) {
    searchState_ = SearchState::NextPort;
    return;
  }
  ++baudCounter_;
  view_.baudIndex = baudCounter_;
  probesLeft_ = kProbesPerAttempt;
  listenTicksLeft_ = kProbeListenTicks;
  if (ReopenSerial(SelectedPortName(), BaudRates()[std::size_t(baudCounter_)])) {
    timerCom_->setInterval(kProbeIntervalMs);
    searchState_ = SearchState::Probe;
  }
  NotifyView();
}

}  // namespace ktr
