/*
 * Builds the link from a simulator port, a switch between it and the real serial port, and a
 * connection manager over the switch, then forwards the shell's calls to them. Members are built
 * in declaration order. The switch takes the simulator by reference and the manager takes the
 * switch, so each one exists before the next. CreateWindow turns a stored choice into LinkSettings
 * and starts the manager, and CurrentChoice reads the same shape back for storing. Connect and
 * ConnectTo go through PortMissing: when it reports true, the ask-for-port callback runs instead
 * of a connect.
 */
#include "app/ui/link_stack.h"

#include "link/connection_manager.h"
#include "link/ui/serial_port_switch.h"
#include "link/ui/tform_com.h"
#include "sim/sim_serial_port.h"

namespace ktr {

LinkStack::LinkStack(SerialPort& realSerial, HidBackend& hid, TimerFactory& timers, Clock& clock)
    : sim_(std::make_unique<SimSerialPort>(timers, clock)),
      switch_(std::make_unique<SerialPortSwitch>(realSerial, *sim_)),
      manager_(std::make_unique<ConnectionManager>(*switch_, hid, timers, clock)),
      timers_(timers) {}

// After the explicit reset, the remaining members are destroyed in reverse declaration order, so
// switch_ goes before sim_.
LinkStack::~LinkStack() {
  // The manager goes first: its timers and port must not outlive the ports.
  manager_.reset();
}

void LinkStack::SetMessageSink(MessageSink* sink) { manager_->SetMessageSink(sink); }
void LinkStack::SetPollStep(std::function<void()> step) { manager_->SetPollStep(std::move(step)); }
void LinkStack::SetStatusText(std::function<void(const std::string&)> show) {
  manager_->SetStatusText(std::move(show));
}
void LinkStack::SetVersionSource(std::function<std::pair<float, float>()> source) {
  // The caller's pair is unpacked as firmware first and hardware second. With an empty source, the
  // lambda still returns a default-constructed DeviceVersions.
  manager_->SetVersionSource([source = std::move(source)] {
    DeviceVersions v;
    if (source) std::tie(v.firmware, v.hardware) = source();
    return v;
  });
}
void LinkStack::SetConnectionCaption(std::function<void(bool)> show) { manager_->SetConnectionCaption(std::move(show)); }

// A simulator choice overrides the stored serial fields: serial is enabled with index 0 and an
// empty path, whatever was stored. The switch is set before Start, so the manager starts with it
// already on the chosen side. After Render, the stored real port is handed to the window so
// CurrentChoice can return it later.
TFormCom* LinkStack::CreateWindow(QWidget* parent, const StoredLinkChoice& choice, int hidDeviceNumber) {
  switch_->setSimulated(choice.simulator);
  LinkSettings settings;
  settings.serialEnable = choice.simulator || choice.serialEnable;
  settings.serialComIndex = choice.simulator ? 0 : choice.serialComIndex;
  settings.serialComPath = choice.simulator ? std::string() : choice.serialComPath;
  settings.hidDeviceNumber = hidDeviceNumber;
  window_ = new TFormCom(*manager_, *switch_, timers_, parent);
  manager_->Start(settings);
  window_->Render();
  if (choice.simulator) window_->RememberChoice(choice.serialComPath, choice.serialComIndex);
  return window_;
}

// Mirror of CreateWindow. With the simulator on, serialEnable is false and the port fields come
// from the window's remembered real port (empty path and 0 without a window), so a simulator run
// keeps the stored real port.
StoredLinkChoice LinkStack::CurrentChoice() const {
  StoredLinkChoice c;
  const LinkSettings s = manager_->CurrentSettings();
  c.simulator = switch_->simulated();
  c.serialEnable = s.serialEnable && !c.simulator;
  if (c.simulator) {
    c.serialComPath = window_ ? window_->lastRealPortName() : std::string();
    c.serialComIndex = window_ ? window_->lastRealPortIndex() : 0;
  } else {
    c.serialComPath = s.serialComPath;
    c.serialComIndex = s.serialComIndex;
  }
  return c;
}

bool LinkStack::PortMissing() const {
  return SerialWithoutPort(*manager_, *switch_);
}

void LinkStack::Connect() {
  if (PortMissing()) {
    if (askForPort_) askForPort_();
    return;
  }
  manager_->Connect();
}

bool LinkStack::ConnectTo(const LinkStartRequest& request) {
  // A baud of 0 means none was given. A nonzero baud the manager refuses ends the call with false
  // before any choice is changed.
  if (request.baud != 0 && !manager_->SelectBaud(request.baud)) return false;
  // With a window, the choice goes through it so its controls match. Without one, the switch and
  // the manager are set directly.
  if (window_) {
    if (request.simulator) {
      window_->ChooseSimulator();
    } else {
      window_->ChooseSerial();
    }
  } else {
    switch_->setSimulated(request.simulator);
    manager_->SetSerialSelected(true);
  }
  // The port name is applied only for a real port. Connect then asks for a port if none is
  // selected.
  if (!request.simulator) manager_->SelectPortName(request.port);
  Connect();
  return true;
}
void LinkStack::Disconnect() { manager_->Disconnect(); }
void LinkStack::SetHidDeviceNumber(int number) { manager_->SetHidDeviceNumber(number); }
LinkState LinkStack::State() const { return manager_->State(); }
bool LinkStack::LinkUp() const { return manager_->LinkUp(); }
LinkSender& LinkStack::Sender() { return *manager_; }

}  // namespace ktr
