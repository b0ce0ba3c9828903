#pragma once
// The link as the workbench assembles it: the machine's serial port and the
// built-in simulator behind one switch, the USB HID backend, and the
// connection manager over them. The shell talks to the link through this
// class only, in plain types.

#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "link/hid_device.h"
#include "link/link_api.h"
#include "link/serial_port.h"
#include "link/ui/link_start.h"
#include "util/timer.h"

class QWidget;

namespace ktr {

class ConnectionManager;
class SerialPortSwitch;
class SimSerialPort;
class TFormCom;

// The link choice kept between runs.
struct StoredLinkChoice {
  bool simulator = false;    // the built-in simulator was chosen
  bool serialEnable = false; // RS485 chosen (comSerial)
  int serialComIndex = 0;    // index in the port list
  std::string serialComPath; // the port's name
};

class LinkStack {
 public:
  LinkStack(SerialPort& realSerial, HidBackend& hid, TimerFactory& timers, Clock& clock);
  ~LinkStack();
  LinkStack(const LinkStack&) = delete;
  LinkStack& operator=(const LinkStack&) = delete;

  // Wiring, before CreateWindow.
  void SetMessageSink(MessageSink* sink);
  void SetPollStep(std::function<void()> step);
  void SetStatusText(std::function<void(const std::string&)> show);
  // Firmware and hardware version of the identified controller.
  void SetVersionSource(std::function<std::pair<float, float>()> source);
  void SetConnectionCaption(std::function<void(bool connected)> show);
  // Called by Connect when RS485 is chosen but no port is selected.
  void SetAskForPort(std::function<void()> ask) { askForPort_ = std::move(ask); }

  // Creates the connection window and brings the link up as the window's
  // creation does, with the stored choice and the USB device number.
  TFormCom* CreateWindow(QWidget* parent, const StoredLinkChoice& choice, int hidDeviceNumber);
  TFormCom* window() const { return window_; }

  // What to store at exit. With the simulator chosen, the last real port is
  // kept so the next run still offers it.
  StoredLinkChoice CurrentChoice() const;

  // Connects with the window's choice; without a port to open it asks for
  // one instead.
  void Connect();
  // Chooses the simulator or the named port (and baud rate), then connects.
  // False when the baud rate is not one the window offers.
  bool ConnectTo(const LinkStartRequest& request);
  // RS485 is chosen and no port is selected.
  bool PortMissing() const;
  void Disconnect();
  void SetHidDeviceNumber(int number);
  LinkState State() const;
  bool LinkUp() const;
  LinkSender& Sender();
  ConnectionManager& Manager() { return *manager_; }
  SimSerialPort& Simulator() { return *sim_; }
  SerialPortSwitch& Ports() { return *switch_; }

 private:
  std::unique_ptr<SimSerialPort> sim_;
  std::unique_ptr<SerialPortSwitch> switch_;
  std::unique_ptr<ConnectionManager> manager_;
  TimerFactory& timers_;
  QPointer<TFormCom> window_;
  std::function<void()> askForPort_;
};

}  // namespace ktr
