/*
 * Turns the polled device status into the texts, colours and lamp states of the live display. Tick
 * runs once per timer call. Without a connected link it only marks the view stale and resets the
 * program status; otherwise it updates the fields of the current page and leaves all others at
 * their last values. DriveStateText, VelocityText and PositionText map codes and values to display
 * strings. The blink of drive states without a fixed colour comes from a counter kept across
 * ticks, so its speed follows the tick rate.
 */
#include "protocol/status_display.h"

#include <cmath>

#include "protocol/number_format.h"
#include "protocol/protocol_texts.h"

namespace ktr {

std::optional<DriveStateLook> DriveStateText(std::uint8_t code) {
  const BiText* text = nullptr;
  std::optional<Rgb> colour;
  switch (code) {
    case 0:
      text = &texts::kDriveOff;
      colour = colors::kLightGrey;
      break;
    case 1:
      text = &texts::kDriveOn;
      colour = colors::kOrange;
      break;
    case 2:
      text = &texts::kDriveVelocityMode;
      colour = colors::kGreenYellow;
      break;
    case 3:
      text = &texts::kDrivePositionMode;
      colour = colors::kGreenYellow;
      break;
    case 4:
      text = &texts::kDrivePositionReached;
      colour = colors::kLightBlue;
      break;
    case 5:
      text = &texts::kDrivePositionError;
      break;
    case 6:
      text = &texts::kDriveHoming;
      colour = colors::kGreenYellow;
      break;
    case 7:
      text = &texts::kDriveOverload;
      break;
    case 8:
      text = &texts::kDriveCorrection;
      colour = colors::kOrange;
      break;
    case 9:
      text = &texts::kDriveLimitL;
      colour = colors::kOrange;
      break;
    case 10:
      text = &texts::kDriveLimitR;
      colour = colors::kOrange;
      break;
    default:
      return std::nullopt;
  }
  // The returned text carries a leading blank before the translated state text.
  return DriveStateLook{std::string(" ") + Tr(*text), colour};
}

std::optional<std::string> VelocityText(float v, int dd, char sep) {
  // The middle test is on v itself: a fast backward velocity keeps all
  // decimals, as the controller family has always shown it.
  if (std::fabs(v) >= 10000) return FormatFixed(v, 7, 0, sep);
  if (v >= 1000) return FormatFixed(v, 6, 1, sep);
  return FormatFixed(v, 6, dd, sep);
}

std::optional<std::string> PositionText(float p, int dd, char sep) {
  // Unlike velocity, position tests the magnitude both times, so -1500 shows one decimal, and
  // values from 10000 up get width 8.
  if (std::fabs(p) >= 10000) return FormatFixed(p, 8, 0, sep);
  if (std::fabs(p) >= 1000) return FormatFixed(p, 6, 1, sep);
  return FormatFixed(p, 6, dd, sep);
}

void StatusDisplay::Tick(const DeviceState& state, const DisplayInputs& in) {
  // Stale is recomputed on each tick, so it clears on the first tick after the link is Connected
  // again.
  view_.stale = in.link != LinkState::Connected;
  if (view_.stale) {
    view_.programStatusText = "----";
    view_.programStatusColour = colors::kLightGrey;
    return;
  }
  // Pages other than Control and Program leave the view unchanged apart from stale.
  if (in.page == MainPage::Control)
    TickManualPage(state.status, in);
  else if (in.page == MainPage::Program)
    TickProgramPage(state.status);
}

void StatusDisplay::TickManualPage(const StatusRecord& s, const DisplayInputs& in) {
  // An unknown drive code leaves the previous text and colour in place.
  if (auto look = DriveStateText(s.driveState())) {
    view_.driveStateText = look->text;
    if (look->colour) {
      view_.driveStateColour = *look->colour;
    } else if (++blinkCounter_ >= 2) {
      blinkCounter_ = 0;
      view_.driveStateColour = view_.driveStateColour == colors::kRed ? colors::kWindow : colors::kRed;
    }
  }

  // The numeric texts stop at the first one that cannot be formatted.
  [&] {
    auto speed = VelocityText(s.velocity(), in.displayDecimals, in.decimalSeparator);
    if (!speed) return;
    view_.speedText = *speed;
    auto pos = PositionText(s.position(), in.displayDecimals, in.decimalSeparator);
    if (!pos) return;
    view_.positionText = *pos;
    // Encoder position always uses width 6 with the chosen decimals, without the magnitude steps
    // of velocity and position.
    auto enc = FormatFixed(s.encoderPosition(), 6, in.displayDecimals, in.decimalSeparator);
    if (!enc) return;
    view_.encoderPositionText = *enc;
    view_.encoderCountText = std::to_string(s.encoderCount());
  }();

  // Bits 0..7 of the first input byte light IN1..IN8. Only bit 0 of the second byte is shown, as
  // IN9.
  for (int k = 0; k < 8; ++k) view_.inputLamps[k] = (s.inputs1to8() >> k) & 1;
  view_.inputLamps[8] = s.inputs9to16() & 1;
  view_.outputLamps[0] = s.outputs() & 1;
  view_.outputLamps[1] = (s.outputs() >> 1) & 1;
  view_.lampEn = s.outputEn();
  view_.lampDir = s.outputDir();
  view_.lampClk = s.outputClk();

  // The current value comes from the configuration page's texts, not from the record; the record
  // only selects which text and colour to use.
  if (s.currentReductionActive()) {
    view_.currentText = "Prąd: " + in.reducedCurrentText + " [A]";
    view_.currentColour = colors::kLightGreen;
  } else {
    view_.currentText = "Prąd: " + in.currentText + " [A]";
    view_.currentColour = colors::kLightRed;
  }

  // Millivolts become volts with three decimals, for example 2345 gives 2.345. A value that cannot
  // be formatted shows as empty text.
  view_.analogText = FormatFixed(s.analogMillivolts() * 0.001, 5, 3, in.decimalSeparator).value_or("");

  switch (s.modbusActivity()) {
    case 1:
      view_.modbusText = "WRITE";
      view_.modbusColour = colors::kOrange;
      break;
    case 2:
      view_.modbusText = "READ";
      view_.modbusColour = colors::kGreenYellow;
      break;
    default:
      view_.modbusText = "...";
      view_.modbusColour = colors::kLightGrey;
      break;
  }

  // While the program runs, the manual command buttons are disabled and the blocked label is
  // shown.
  bool running = s.programState() == static_cast<std::uint8_t>(ProgramState::Running);
  view_.manualButtonsEnabled = !running;
  view_.manualControlBlockedVisible = running;
}

void StatusDisplay::TickProgramPage(const StatusRecord& s) {
  // Unknown program states leave the last text and colour unchanged.
  switch (s.programState()) {
    case 0:
      view_.programStatusText = Tr(texts::kProgramStop);
      view_.programStatusColour = colors::kLightGrey;
      break;
    case 1:
      view_.programStatusText = Tr(texts::kProgramRun);
      view_.programStatusColour = colors::kYellowGreen;
      break;
    case 2:
      view_.programStatusText = Tr(texts::kProgramPause);
      view_.programStatusColour = colors::kOrange;
      break;
    case 3:
      view_.programStatusText = Tr(texts::kProgramFailed);
      view_.programStatusColour = colors::kRed;
      break;
    default:
      break;
  }
}

}  // namespace ktr
