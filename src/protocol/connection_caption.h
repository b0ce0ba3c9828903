#pragma once
// The main window's connection caption (panel ConnectionStatus, white text).

#include <string>

#include "protocol/device_state.h"
#include "protocol/rgb.h"

namespace ktr {

struct CaptionView {
  std::string text;
  Rgb background;
  Rgb textColour = colors::kWindow;
  bool operator==(const CaptionView&) const = default;
};

// "Połączono z " + model + " ver.: " + firmware (3 significant digits, 2
// decimals) + "  (" + version text + ")", in the active language.
std::string ConnectedCaptionText(const DeviceState& state, char decimalSeparator = '.');
// The connected text on blue (0, 102, 153).
CaptionView ConnectedCaption(const DeviceState& state, char decimalSeparator = '.');
// "Brak połączenia" on grey (128, 128, 128).
CaptionView NotConnectedCaption();

}  // namespace ktr
