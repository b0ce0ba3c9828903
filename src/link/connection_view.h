#pragma once
// What the connection window shows, as plain data: the window renders it and
// never decides anything itself.

#include <cstdint>
#include <string>
#include <vector>

#include "link/link_api.h"
#include "util/language.h"
#include "util/rgb.h"

namespace ktr {

// Which of the window's controls accept input.
struct ConnectionControls {
  bool serialRadio = true;       // comSerial
  bool usbRadio = true;          // comUSBHID
  bool portList = true;          // ComboBox_ComName
  bool baudList = true;          // ComboBox_Baudrate
  bool searchButton = true;      // Btn_ComSearch
  bool connectButton = true;     // Btn_ComConnect
  bool disconnectButton = true;  // Btn_Disconnect
  friend bool operator==(const ConnectionControls&, const ConnectionControls&) = default;
};

// How one link state is shown in Edit_ConnectStatus.
struct LinkStateLook {
  BiText text;
  Rgb colour{255, 255, 255};
  bool controlsEnabled;  // false: only Btn_Disconnect accepts input
  bool clearsVersions;   // version labels go back to "---"
  bool showsVersions;    // version labels show the connected controller's versions
};
const LinkStateLook& LookOf(LinkState state);

inline constexpr BiText kSearchingText{"Wyszukiwanie portu", "Searching for port"};
inline constexpr BiText kNoReplyText{"Brak odpowiedzi sterownika", "No reply from controller"};
inline constexpr BiText kNotConnectedText{"Brak połączenia ze sterownikiem - polecenie nie zostało wysłane",
                                          "Not connected to the controller - the command was not sent"};
inline constexpr BiText kQueueFullText{"Zbyt wiele poleceń czeka na wysłanie - polecenie odrzucone",
                                       "Too many commands waiting to be sent - the command was refused"};
inline constexpr BiText kTooLongText{"Wiadomość nie mieści się w jednej ramce - nie została wysłana",
                                     "The message does not fit one frame - it was not sent"};
inline constexpr BiText kLinkLostText{"Połączenie przerwane - polecenie nie zostało potwierdzone",
                                      "Link lost - the command was not confirmed"};
// Why the link went down, and that it came back: said once in the status
// line with the time it happened.
enum class LinkLossCause {
  PortGone,          // the serial port disappeared (cable or adapter pulled)
  DeviceGone,        // the USB device was unplugged
  ControllerSilent,  // the line is open but the controller stopped answering
};
// `where` names the port or device, `time` is "HH:MM:SS".
std::string LinkLostText(LinkLossCause cause, const std::string& where, const std::string& time);
std::string LinkRestoredText(const std::string& where, const std::string& time);
// A request whose effect adds up went out once and its reply never came: it
// may or may not have been carried out.
inline constexpr BiText kUnconfirmedText{"brak potwierdzenia — sprawdź pozycję",
                                         "no confirmation — check the position"};
// The status-line text of a refused request; empty for accepted ones.
BiText RefusalText(SendStatus status);
// What the user is told of an accepted request that was not answered.
BiText OutcomeText(const RequestOutcome& outcome);
inline constexpr const char* kNoVersion = "---";

// The controller's version numbers as the window labels show them.
struct DeviceVersions {
  float firmware = 0;
  float hardware = 0;
};

// A version number as the window shows it: two decimals, 3.27 reads "3.27".
std::string FormatVersion(float v);

struct ConnectionView {
  bool serialSelected = false;         // comSerial checked, else comUSBHID
  std::vector<std::string> ports;      // ComboBox_ComName items
  int portIndex = -1;                  // selected item, -1 none
  std::vector<std::string> baudRates;  // ComboBox_Baudrate items
  int baudIndex = 2;
  std::string statusText;  // Edit_ConnectStatus
  Rgb statusColour{255, 255, 255};
  ConnectionControls controls;
  std::string firmwareLabel = kNoVersion;  // Label_FirmwareInfo
  std::string hardwareLabel = kNoVersion;  // Label_HardwareInfo
  int progress = 0;                        // ProgressBar_ComSearch
  int progressMax = 64;
  std::vector<std::string> hidDevices;  // display names of the last HID enumeration
};

}  // namespace ktr
