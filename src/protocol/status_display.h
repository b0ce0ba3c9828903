#pragma once
// The main window's live display as a model. The window's DisplayData timer
// (50 ms, always running) calls Tick(); the window then renders view().
// Fields keep their last value when a tick does not touch them:
//   - link not Connected: only Disp_ProgramStatus changes ("----", grey),
//     and the view is marked stale;
//   - manual page current: drive state (blinking for 5 and 7), velocity,
//     position, encoder, lamps, current, analog input, Modbus activity and
//     the manual buttons' enabled state;
//   - program page current: Disp_ProgramStatus by the program state.

#include <array>
#include <optional>
#include <string>

#include "link/link_api.h"
#include "protocol/device_state.h"
#include "protocol/main_page.h"
#include "protocol/rgb.h"

namespace ktr {

struct DisplayInputs {
  LinkState link = LinkState::PortClosed;
  MainPage page = MainPage::Other;
  int displayDecimals = 3;  // DisplayDecimals of the settings
  char decimalSeparator = '.';
  std::string currentText;         // Text_Current of the configuration page
  std::string reducedCurrentText;  // Text_RedCurrent of the configuration page
};

struct LiveDisplayView {
  // No connection: the values below are the last ones received, no longer
  // the drive's; the window shows them as such and disables the commands.
  bool stale = true;
  std::string driveStateText;  // Disp_M1status
  Rgb driveStateColour = colors::kWindow;
  std::string speedText;            // Disp_M1speed
  std::string positionText;         // Disp_M1pos
  std::string encoderPositionText;  // Disp_Xenc1
  std::string encoderCountText;     // Disp_Enc1Val
  // Lamps, lit or dark: IN1..IN9, OUT1, OUT2, OUT_EN, OUT_DIR, OUT_CLK.
  std::array<bool, 9> inputLamps{};
  std::array<bool, 2> outputLamps{};
  bool lampEn = false, lampDir = false, lampClk = false;
  std::string currentText;  // Disp_PowerRedStatus
  Rgb currentColour = colors::kWindow;
  std::string analogText;                 // Label_AIn1
  std::string modbusText = "...";         // Label_ModbusStatus
  Rgb modbusColour = colors::kLightGrey;  // ComStatusBackground
  // Btn_MSTOP, Btn_EnableON, Btn_EnableOFF, Btn_PosReset, Btn_SetValue1,
  // Btn_SetValue2, Btn_SetRampParam; Label_ManualControlBlocked.
  bool manualButtonsEnabled = true;
  bool manualControlBlockedVisible = false;
  std::string programStatusText = "----";  // Disp_ProgramStatus
  Rgb programStatusColour = colors::kLightGrey;
};

// Lit lamps are green-yellow (165, 255, 0), dark ones red.
inline Rgb LampColour(bool lit) { return lit ? colors::kGreenYellow : colors::kRed; }

// The drive state text (with its leading blank) and colour; nullopt for
// codes without one. Codes 5 and 7 blink: their colour comes from the tick.
struct DriveStateLook {
  std::string text;
  std::optional<Rgb> colour;  // none for the blinking states
};
std::optional<DriveStateLook> DriveStateText(std::uint8_t code);

// Live value texts, nullopt when the value cannot be formatted.
std::optional<std::string> VelocityText(float v, int displayDecimals, char sep = '.');
std::optional<std::string> PositionText(float p, int displayDecimals, char sep = '.');

class StatusDisplay {
 public:
  void Tick(const DeviceState& state, const DisplayInputs& in);
  const LiveDisplayView& view() const { return view_; }

 private:
  void TickManualPage(const StatusRecord& s, const DisplayInputs& in);
  void TickProgramPage(const StatusRecord& s);

  LiveDisplayView view_;
  int blinkCounter_ = 0;
};

}  // namespace ktr
