/*
 * Turns link states into the connection window's look and keeps that look as plain data in a
 * ConnectionView. Each LinkState picks a row of a table giving its text, colour and control flags,
 * and ShowState and ShowDisconnected copy a row into the view. The port list is the system's list
 * or an override, plus names the user typed, and the selection is kept by name across refreshes.
 * Most calls that change the view end with Notify so listeners redraw; FillPortList leaves that to
 * RefreshPorts.
 */
#include "link/connection_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ktr {

namespace {
constexpr Rgb kLightRed{253, 124, 102};
constexpr Rgb kOrange{255, 165, 0};
constexpr Rgb kLightGreen{175, 216, 135};

// The rows are indexed by the LinkState's numeric value in LookOf, so their order must follow the
// enumeration.
const LinkStateLook kLooks[] = {
    /* PortClosed */ {{"Port zamknięty", "Port closed"}, kLightRed, true, true, false},
    /* PortOpen */ {{"Port otwarty", "Port open"}, kOrange, false, false, false},
    /* Disconnected */ {{"Rozłączony", "Disconnected"}, kLightRed, true, true, false},
    /* Connected */ {{"Połączony", "Connected"}, kLightGreen, false, false, true},
    /* DeviceNotFound */ {{"Nie znaleziono urządzenia", "Device not found"}, kLightRed, true, false, false},
};
}  // namespace

// Any status not listed here has no refusal text and gets an empty pair.
BiText RefusalText(SendStatus status) {
  switch (status) {
    case SendStatus::LinkDown:
      return kNotConnectedText;
    case SendStatus::QueueFull:
      return kQueueFullText;
    case SendStatus::TooLong:
      return kTooLongText;
    default:
      return {"", ""};
  }
}

// Every result other than LinkLost and Unconfirmed reads as no reply.
BiText OutcomeText(const RequestOutcome& outcome) {
  switch (outcome.result) {
    case RequestOutcome::Result::LinkLost:
      return kLinkLostText;
    case RequestOutcome::Result::Unconfirmed:
      return kUnconfirmedText;
    default:
      return kNoReplyText;
  }
}

// ControllerSilent breaks out of the switch to the last return, as does any cause not listed
// there.
std::string LinkLostText(LinkLossCause cause, const std::string& where, const std::string& time) {
  const bool pl = CurrentLanguage() == Language::Polish;
  switch (cause) {
    case LinkLossCause::PortGone:
      return pl ? "Połączenie przerwane o " + time + ": port " + where + " zniknął (odłączony kabel lub adapter)"
                : "Link lost at " + time + ": port " + where + " disappeared (cable or adapter unplugged)";
    case LinkLossCause::DeviceGone:
      return pl ? "Połączenie przerwane o " + time + ": urządzenie USB " + where + " odłączone"
                : "Link lost at " + time + ": USB device " + where + " unplugged";
    case LinkLossCause::ControllerSilent:
      break;
  }
  return pl ? "Sterownik nie odpowiada od " + time + " (" + where + " otwarty, brak odpowiedzi)"
            : "Controller silent since " + time + " (" + where + " open, no reply)";
}

std::string LinkRestoredText(const std::string& where, const std::string& time) {
  return CurrentLanguage() == Language::Polish ? "Połączenie przywrócone o " + time + " (" + where + ")"
                                               : "Link restored at " + time + " (" + where + ")";
}

const LinkStateLook& LookOf(LinkState state) {
  const auto i = std::size_t(state);
  // A state outside the table gets the first row, the PortClosed look.
  return kLooks[i < std::size(kLooks) ? i : 0];
}

std::string FormatVersion(float v) {
  // A non-finite version shows kNoVersion rather than "nan" or "inf".
  if (!std::isfinite(v)) return kNoVersion;
  char text[64];
  // The float's nearest two-decimal text: 3.27f (3.2699999...) reads "3.27".
  std::snprintf(text, sizeof text, "%.2f", double(v));
  return text;
}

const std::vector<int>& ConnectionDisplay::BaudRates() {
  static const std::vector<int> rates{9600, 19200, 38400, 57600, 115200};
  return rates;
}

ConnectionDisplay::ConnectionDisplay(SerialPort& serial) : serial_(serial) {
  // The baud texts follow BaudRates in order, so an index into view_.baudRates is also an index
  // into BaudRates.
  for (int baud : BaudRates()) view_.baudRates.push_back(std::to_string(baud));
  view_.baudIndex = kDefaultBaudIndex;
  view_.statusText = Tr(LookOf(LinkState::Disconnected).text);
}

void ConnectionDisplay::Notify() {
  for (const auto& listener : listeners_) listener();
}

void ConnectionDisplay::SetStatus(const std::string& text, Rgb colour) {
  view_.statusText = text;
  view_.statusColour = colour;
}

void ConnectionDisplay::ShowControls(bool enabled, Transport transport) {
  ConnectionControls& c = view_.controls;
  c.serialRadio = c.usbRadio = enabled;
  c.connectButton = enabled;
  c.disconnectButton = !enabled;
  // The port list, baud list and search button respond only while the controls are enabled and the
  // transport is serial.
  const bool serialParts = enabled && transport == Transport::Serial;
  c.portList = c.baudList = c.searchButton = serialParts;
}

void ConnectionDisplay::ShowState(LinkState state, Transport transport) {
  const LinkStateLook& look = LookOf(state);
  SetStatus(Tr(look.text), look.colour);
  ShowControls(look.controlsEnabled, transport);
  // Clearing comes before filling, so a look with both flags set still ends with the versions
  // shown.
  if (look.clearsVersions) {
    view_.firmwareLabel = view_.hardwareLabel = kNoVersion;
  }
  if (look.showsVersions) {
    const DeviceVersions v = versions_ ? versions_() : DeviceVersions{};
    view_.hardwareLabel = FormatVersion(v.hardware);
    view_.firmwareLabel = FormatVersion(v.firmware);
  }
  // Only Connected, PortClosed and Disconnected change the caption; PortOpen and DeviceNotFound
  // leave it as it was.
  if (caption_) {
    if (state == LinkState::Connected) caption_(true);
    if (state == LinkState::PortClosed || state == LinkState::Disconnected) caption_(false);
  }
  Notify();
}

void ConnectionDisplay::ShowDisconnected(Transport transport) {
  // Unlike ShowState, this always enables the controls and always clears the caption, whatever the
  // table row says.
  const LinkStateLook& look = LookOf(LinkState::Disconnected);
  SetStatus(Tr(look.text), look.colour);
  ShowControls(true, transport);
  view_.firmwareLabel = view_.hardwareLabel = kNoVersion;
  if (caption_) caption_(false);
  Notify();
}

void ConnectionDisplay::FillPortList() {
  // The name is taken before the list is replaced. If the selection was COM3 and the new list is
  // [COM1, COM3], the index becomes 1. If COM3 is gone, it becomes 0, and an empty list gives -1.
  const std::string previous = SelectedPortName();
  std::vector<std::string> ports = portOverride_.empty() ? serial_.listPorts() : portOverride_;
  // Typed names go after the system's ports, and a name already in the list is skipped.
  for (const auto& typed : typedPorts_) {
    if (std::find(ports.begin(), ports.end(), typed) == ports.end()) ports.push_back(typed);
  }
  view_.ports = std::move(ports);
  const auto it = std::find(view_.ports.begin(), view_.ports.end(), previous);
  if (!previous.empty() && it != view_.ports.end()) {
    view_.portIndex = int(it - view_.ports.begin());
  } else {
    view_.portIndex = view_.ports.empty() ? -1 : 0;
  }
}

void ConnectionDisplay::RefreshPorts() {
  FillPortList();
  Notify();
}

void ConnectionDisplay::SelectPort(int index) {
  // An out-of-range index selects nothing instead of being clamped.
  view_.portIndex = (index >= 0 && index < int(view_.ports.size())) ? index : -1;
  Notify();
}

void ConnectionDisplay::SelectPortName(const std::string& name) {
  if (name.empty()) return;
  auto it = std::find(view_.ports.begin(), view_.ports.end(), name);
  if (it == view_.ports.end()) {
    // A typed name is remembered only once, so each FillPortList appends it again exactly once.
    if (std::find(typedPorts_.begin(), typedPorts_.end(), name) == typedPorts_.end()) typedPorts_.push_back(name);
    view_.ports.push_back(name);
    it = view_.ports.end() - 1;
  }
  view_.portIndex = int(it - view_.ports.begin());
  Notify();
}

void ConnectionDisplay::SetPortListOverride(std::vector<std::string> ports) {
  portOverride_ = std::move(ports);
  RefreshPorts();
}

void ConnectionDisplay::SelectBaudIndex(int index) {
  // An invalid index falls back to kDefaultBaudIndex, which is 38400 in BaudRates.
  view_.baudIndex = (index >= 0 && index < int(view_.baudRates.size())) ? index : kDefaultBaudIndex;
  Notify();
}

bool ConnectionDisplay::SelectBaud(int baud) {
  const auto& rates = BaudRates();
  const auto it = std::find(rates.begin(), rates.end(), baud);
  if (it == rates.end()) return false;
  SelectBaudIndex(int(it - rates.begin()));
  return true;
}

std::string ConnectionDisplay::SelectedPortName() const {
  if (view_.portIndex < 0 || view_.portIndex >= int(view_.ports.size())) return {};
  return view_.ports[std::size_t(view_.portIndex)];
}

int ConnectionDisplay::SelectedBaud() const {
  const auto& rates = BaudRates();
  // The rate comes from BaudRates rather than the view's strings, and an out-of-range index gives
  // the default rate.
  if (view_.baudIndex < 0 || view_.baudIndex >= int(rates.size())) return rates[kDefaultBaudIndex];
  return rates[std::size_t(view_.baudIndex)];
}

}  // namespace ktr
