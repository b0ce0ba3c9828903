/*
 * Steps a port search and a connect check, one state per timer tick: Start fills the port list,
 * NextPort and NextBaud reopen the selected port at each rate in turn, and Probe sends an
 * attempt's probes, then listens before moving on. SearchHost opens and sends; ConnectionDisplay
 * holds the selection and progress shown.
 */
#include "link/search_machine.h"

#include "link/link_frame.h"

namespace ktr {

SearchMachine::SearchMachine(SearchHost& host, ConnectionDisplay& display, TimerFactory& timers)
    : host_(host), display_(display), timer_(timers.createTimer()) {
  timer_->setInterval(kProbeIntervalMs);
  timer_->setCallback([this] { Tick(); });
}

void SearchMachine::Run() {
  timer_->setInterval(kStepMs);
  timer_->start();
}

bool SearchMachine::TakeProbeAnswer(const std::uint8_t* message, std::size_t length) {
  // Clearing the flag lets only the first matching message count; later copies answer nothing.
  const bool answer = awaitingIdentity_ && length > 0 && message[0] == ProbeFrame()[2];
  if (answer) awaitingIdentity_ = false;
  return answer;
}

void SearchMachine::ForgetProbes() {
  probeMark_.reset();
  awaitingIdentity_ = false;
}

void SearchMachine::Tick() {
  switch (state_) {
    case SearchState::Idle:
    case SearchState::AwaitingReply:
      break;
    case SearchState::Start: {
      // A search runs on the serial line: the serial controls are the ones locked.
      display_.SetStatus(Tr(kSearchingText), LookOf(LinkState::PortOpen).colour);
      display_.ShowControls(false, Transport::Serial);
      ConnectionView& view = display_.Edit();
      view.progress = 0;
      // Another line may be found: what was learnt of the last one is forgotten.
      host_.SearchStarted();
      display_.FillPortList();
      // The count is fixed here: with three ports progressMax is 4, and the first port tried shows
      // progress 1.
      portCount_ = int(view.ports.size());
      view.portIndex = portCount_ > 0 ? 0 : -1;
      view.progressMax = portCount_ + 1;
      timer_->setInterval(kStepMs);
      portCounter_ = 0;
      view.baudIndex = 0;
      baudCounter_ = 0;
      state_ = SearchState::NextPort;
      display_.Notify();
      break;
    }
    case SearchState::NextPort:
      NextPort();
      break;
    case SearchState::Probe:
      Probe();
      break;
    case SearchState::ConnectCheck:
      // This tick only arms the attempt on the port Connect opened; the next tick sends the first
      // probe.
      probesLeft_ = kProbesPerAttempt;
      listenTicksLeft_ = kProbeListenTicks;
      timer_->setInterval(kProbeIntervalMs);
      phase_ = SearchPhase::ConnectCheck;
      state_ = SearchState::Probe;
      break;
    case SearchState::ReplySeen:
      if (display_.View().progress != 0) {
        display_.Edit().progress = 0;
        display_.Notify();
      }
      break;
    case SearchState::NotFound:
      host_.NotFound();
      state_ = SearchState::Idle;
      break;
    case SearchState::NextBaud:
      NextBaud();
      break;
  }
}

void SearchMachine::NextPort() {
  phase_ = SearchPhase::PortScan;
  baudCounter_ = 0;
  ConnectionView& view = display_.Edit();
  if (portCounter_ >= portCount_ || portCounter_ >= int(view.ports.size())) {
    state_ = SearchState::NotFound;
    return;
  }
  view.portIndex = portCounter_;
  ++portCounter_;
  probesLeft_ = kProbesPerAttempt;
  listenTicksLeft_ = kProbeListenTicks;
  view.progress = portCounter_;
  // The list shows the rate actually tried, so a controller found at the
  // first rate of a later port is not shown with the previous port's last.
  view.baudIndex = 0;
  // If the port does not open, the state stays NextPort, and with portCounter_ already advanced
  // the next tick tries the following port.
  if (host_.Reopen(display_.SelectedPortName(), ConnectionDisplay::BaudRates().front())) {
    timer_->setInterval(kProbeIntervalMs);
    state_ = SearchState::Probe;
  }
  display_.Notify();
}

void SearchMachine::Probe() {
  if (probesLeft_ > 0) {
    // A probe is used up even while the line is closed; the mark comes from the first probe that
    // went out.
    const bool first = probesLeft_ == kProbesPerAttempt;
    --probesLeft_;
    if (host_.LineOpen()) {
      const std::optional<std::uint64_t> mark = host_.SendProbe(first);
      if (!probeMark_) probeMark_ = mark;
      if (first) awaitingIdentity_ = true;
    }
    return;
  }
  // A slow line's reply may still be on its way.
  if (listenTicksLeft_ > 0) {
    --listenTicksLeft_;
    return;
  }
  // Four probes one tick apart, then five listening ticks: this decision comes six ticks, 300 ms,
  // after the last probe.
  if (phase_ == SearchPhase::ConnectCheck) {
    state_ = SearchState::NotFound;
  } else {
    timer_->setInterval(kStepMs);
    state_ = SearchState::NextBaud;
  }
}

void SearchMachine::NextBaud() {
  phase_ = SearchPhase::BaudScan;
  const auto& rates = ConnectionDisplay::BaudRates();
  // NextPort tried the first rate, so with four rates the counter runs from 1 to 3 before the port
  // ends.
  if (baudCounter_ >= int(rates.size()) - 1) {
    state_ = SearchState::NextPort;
    return;
  }
  ++baudCounter_;
  display_.Edit().baudIndex = baudCounter_;
  probesLeft_ = kProbesPerAttempt;
  listenTicksLeft_ = kProbeListenTicks;
  // A rate that fails to open leaves the state NextBaud, so the next tick tries the rate after it.
  if (host_.Reopen(display_.SelectedPortName(), rates[std::size_t(baudCounter_)])) {
    timer_->setInterval(kProbeIntervalMs);
    state_ = SearchState::Probe;
  }
  display_.Notify();
}

}  // namespace ktr
