#pragma once
// The connection window's display, kept as data: how each link state looks,
// the status text, which controls accept input, the version labels, the port
// and baud rate lists and their selection, and who is told of a change. The
// connection manager and its search decide; this only shows.

#include <functional>
#include <string>
#include <vector>

#include "link/connection_view.h"
#include "link/link_api.h"
#include "link/serial_port.h"

namespace ktr {

class ConnectionDisplay {
 public:
  static constexpr int kDefaultBaudIndex = 2;
  static const std::vector<int>& BaudRates();  // 9600 .. 115200

  // The system's port list comes from `serial`.
  explicit ConnectionDisplay(SerialPort& serial);

  // The connected controller's versions for the window's version labels.
  void SetVersionSource(std::function<DeviceVersions()> source) { versions_ = std::move(source); }
  // The main window's connection caption: connected or not.
  void SetConnectionCaption(std::function<void(bool connected)> show) { caption_ = std::move(show); }
  // Called after every change of View().
  void AddViewListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

  const ConnectionView& View() const { return view_; }
  // The view to change; Notify() tells the listeners.
  ConnectionView& Edit() { return view_; }
  void Notify();

  // The state's text, colour, controls and version labels.
  void ShowState(LinkState state, Transport transport);
  // Disconnect's look: shown at once, whatever the state is.
  void ShowDisconnected(Transport transport);
  void SetStatus(const std::string& text, Rgb colour);
  void ShowControls(bool enabled, Transport transport);

  // Lists the ports again, keeping the selected one when it is still listed.
  void FillPortList();
  void RefreshPorts();
  void SelectPort(int index);
  // Selects a port by name; a name the system does not list (a typed device
  // path) is added to the list and kept across refreshes.
  void SelectPortName(const std::string& name);
  // Replaces the system's port list; an empty list goes back to it.
  void SetPortListOverride(std::vector<std::string> ports);
  void SelectBaudIndex(int index);
  bool SelectBaud(int baud);  // false when the rate is not in the list
  std::string SelectedPortName() const;
  int SelectedBaud() const;

 private:
  SerialPort& serial_;
  ConnectionView view_;
  std::function<DeviceVersions()> versions_;
  std::function<void(bool)> caption_;
  std::vector<std::function<void()>> listeners_;
  std::vector<std::string> typedPorts_;
  std::vector<std::string> portOverride_;
};

}  // namespace ktr
