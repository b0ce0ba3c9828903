#pragma once
// Colours as red, green, blue, and the ones the windows use.

#include <cstdint>

namespace ktr {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

namespace colors {
inline constexpr Rgb kWindow{255, 255, 255};      // untouched field
inline constexpr Rgb kOrange{255, 165, 0};        // clamped, attention
inline constexpr Rgb kLightRed{253, 124, 102};    // invalid, failed
inline constexpr Rgb kLightGreen{175, 216, 135};  // good
inline constexpr Rgb kGreenYellow{165, 255, 0};   // good, lit lamp
inline constexpr Rgb kLightGrey{211, 211, 211};   // off, no data
inline constexpr Rgb kRed{255, 0, 0};             // dark lamp, blinking alarm
inline constexpr Rgb kLightBlue{173, 216, 230};   // position reached
inline constexpr Rgb kYellowGreen{154, 205, 50};  // program running
inline constexpr Rgb kCaptionConnected{0, 102, 153};
inline constexpr Rgb kCaptionDisconnected{128, 128, 128};
}  // namespace colors

}  // namespace ktr
