/*
 * Turns the shared status record into the preview panel's lamp colours, load gauge and value
 * texts, and keeps the panel's own simulation masks. PreviewPanel owns a timer that, every 50 ms,
 * caps the record's load byte in place, rebuilds the whole PreviewView through MakePreviewView and
 * passes it to the refresh callback. Simulation buttons reach PreviewSimulation by object name.
 * Each press changes one bit of a 32-bit mask and sends the whole mask over the link.
 */
#include "tools/preview_panel.h"

#include <algorithm>

#include "link/link_api.h"
#include "protocol/number_format.h"
#include "protocol/request.h"
#include "protocol/requests_motion.h"
#include "protocol/status_display.h"
#include "util/text_parse.h"

namespace ktr {

namespace {

constexpr Rgb kBlack{0, 0, 0};

bool Bit(std::uint32_t value, int bit) { return (value >> bit) & 1u; }

Rgb Lit(bool on, Rgb onColour, Rgb offColour) { return on ? onColour : offColour; }

// IN1..IN20 are the bits of the bytes from 13 on, eight to a byte.
void AddInputLamps(std::vector<PreviewLamp>& lamps, const StatusRecord& s) {
  // Input k sits in byte 13 + k/8, bit k%8. IN12 is k = 11, so byte 14, bit 3, and the 20 inputs
  // span bytes 13 to 15.
  for (int k = 0; k < 20; ++k) {
    const std::uint8_t byte = s.byte(13 + k / 8);
    lamps.push_back({"IN" + std::to_string(k + 1), Lit(Bit(byte, k % 8), colors::kGreenYellow, colors::kRed)});
  }
  for (int k = 0; k < 8; ++k) {
    // The eight output lamps come from the record's output value, with bit k lighting OUT(k+1).
    lamps.push_back({"OUT" + std::to_string(k + 1), Lit(Bit(s.outputs(), k), colors::kGreenYellow, colors::kRed)});
  }
}

void AddMotorLamps(std::vector<PreviewLamp>& lamps, const StatusRecord& s) {
  // Each motor takes four bits of this word, with its three signals in the lowest three, so M3_CLK
  // is bit 4*2+2 = 10.
  const std::uint16_t word = ReadU16(&s.raw[3]);
  static constexpr const char* kSignals[3] = {"EN", "DIR", "CLK"};
  for (int m = 0; m < 4; ++m) {
    for (int sig = 0; sig < 3; ++sig) {
      lamps.push_back({"M" + std::to_string(m + 1) + "_" + kSignals[sig],
                       Lit(Bit(word, 4 * m + sig), colors::kGreenYellow, colors::kRed)});
    }
  }
}

void AddStatusLamps(std::vector<PreviewLamp>& lamps, const StatusRecord& s, bool linkUp) {
  const std::uint8_t state = s.byte(0);
  // The power lamp follows the link state, not a record bit; unlit lamps here take the window
  // colour rather than the red of the input lamps.
  lamps.push_back({"LED_PWR", Lit(linkUp, colors::kYellowGreen, colors::kWindow)});
  lamps.push_back({"LED_RUN", Lit(Bit(state, 0), colors::kGreenYellow, colors::kWindow)});
  lamps.push_back({"LED_ERR", Lit(Bit(state, 1), colors::kRed, colors::kWindow)});
  lamps.push_back({"LED_COM", Lit(Bit(state, 2), colors::kOrange, colors::kWindow)});
  // Bit 3 is the run switch: exactly one of the two shapes is drawn black and the other in the
  // window colour.
  const bool runSwitch = Bit(state, 3);
  lamps.push_back({"Shape_RunON", runSwitch ? kBlack : colors::kWindow});
  lamps.push_back({"Shape_RunOFF", runSwitch ? colors::kWindow : kBlack});
  const std::uint8_t com = s.byte(2);
  lamps.push_back({"Com0_Rx", Lit(Bit(com, 0), colors::kGreenYellow, colors::kWindow)});
  lamps.push_back({"Com0_Tx", Lit(Bit(com, 1), colors::kRed, colors::kWindow)});
  lamps.push_back({"Com1_Rx", Lit(Bit(com, 2), colors::kGreenYellow, colors::kWindow)});
  lamps.push_back({"Com1_Tx", Lit(Bit(com, 3), colors::kRed, colors::kWindow)});
}

// k from "Btn_IN<k>" / "Btn_OUT<k>": digits only, a bit of a 32-bit mask.
std::optional<int> BitOfName(std::string_view name, std::string_view prefix) {
  // A name with another prefix gives nullopt; the rest must parse as digits within 0..31, so
  // "Btn_IN3" gives 3.
  if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view digits = name.substr(prefix.size());
  return ParseInteger<int>(digits, kDigitsOnly, 0, 31);
}

void SetBit(std::uint32_t& mask, int k, bool on) {
  // Shifting a 32-bit value by 32 or more is undefined, so an out-of-range k leaves the mask as it
  // was.
  if (k < 0 || k > 31) return;
  if (on) {
    mask |= 1u << k;
  } else {
    mask &= ~(1u << k);
  }
}

}  // namespace

const PreviewLamp* PreviewView::Lamp(std::string_view name) const {
  // Linear search for the first match; the pointer is into this view's vector, so it stays valid
  // only while that view is neither replaced nor changed.
  auto it = std::find_if(lamps.begin(), lamps.end(), [&](const PreviewLamp& l) { return l.name == name; });
  return it == lamps.end() ? nullptr : &*it;
}

const PreviewValue* PreviewView::Value(std::string_view name) const {
  auto it = std::find_if(values.begin(), values.end(), [&](const PreviewValue& v) { return v.name == name; });
  return it == values.end() ? nullptr : &*it;
}

PreviewView MakePreviewView(const StatusRecord& s, bool linkUp, int dd, char sep) {
  PreviewView view;
  AddInputLamps(view.lamps, s);
  AddMotorLamps(view.lamps, s);
  AddStatusLamps(view.lamps, s, linkUp);
  // The gauge never shows more than 100, even for a record that was not clamped.
  view.systemLoad = std::min<int>(s.byte(1), 100);
  // Millivolts become volts with three decimals; every text uses the separator the caller passes.
  view.values = {
      {"Label_AIn1", FormatFixed(s.analogMillivolts() * 0.001, 3, 1, sep)},
      {"Label_Enc1Val", std::to_string(s.encoderCount())},
      {"Label_XEnc1Val", FormatFixed(s.encoderPosition(), 6, dd, sep)},
      {"Label_VEL1", VelocityText(s.velocity(), dd, sep)},
      {"Label_POS1", PositionText(s.position(), dd, sep)},
  };
  return view;
}

bool ClampSystemLoad(StatusRecord& s) {
  // Changes the shared record itself, so every later reader of the status sees the capped value.
  if (s.raw[1] <= 100) return false;
  s.raw[1] = 100;
  return true;
}

void PreviewSimulation::ToggleInput(int k, bool down, LinkSender& link) {
  // The whole mask is sent, so bits from earlier presses stay set: pressing 0 and then 2 sends 1
  // and then 5.
  SetBit(inputMask_, k, down);
  Send(link, BuildInputSimulation(inputMask_));
}

void PreviewSimulation::ToggleOutput(int k, bool down, LinkSender& link) {
  SetBit(outputMask_, k, down);
  Send(link, BuildOutputSimulation(outputMask_));
}

bool PreviewSimulation::ToggleByName(std::string_view name, bool down, LinkSender& link) {
  // Btn_IN is tried first; a Btn_OUT name fails that prefix test and falls through to the second.
  if (auto k = BitOfName(name, "Btn_IN")) {
    ToggleInput(*k, down, link);
    return true;
  }
  if (auto k = BitOfName(name, "Btn_OUT")) {
    ToggleOutput(*k, down, link);
    return true;
  }
  return false;
}

PreviewPanel::PreviewPanel(TimerFactory& timers, DeviceState& state, LinkSender& link,
                           std::function<Settings()> settings)
    : state_(state), link_(link), settings_(std::move(settings)), timer_(timers.createTimer()) {
  // A first view exists before the first tick, drawn as if the link were down and with default
  // decimals, so View() has lamps from the start.
  view_ = MakePreviewView(state_.status, false, Settings{}.displayDecimals);
  timer_->setInterval(kRefreshMs);
  timer_->setCallback([this] { Refresh(); });
  timer_->start();
}

void PreviewPanel::Refresh() {
  // Without a settings source the defaults apply: two decimals and a point.
  const Settings s = settings_ ? settings_() : Settings{};
  // Capping before the view is built keeps the stored record and the gauge in step.
  ClampSystemLoad(state_.status);
  view_ = MakePreviewView(state_.status, link_.LinkUp(), s.displayDecimals, s.decimalSeparator);
  if (onRefresh_) onRefresh_(view_);
}

}  // namespace ktr
