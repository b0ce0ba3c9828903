#pragma once
// The diagnostic preview panel's model: lamps, gauge and values drawn from the
// live status record, and the panel's own input/output simulation masks.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/device_state.h"
#include "protocol/rgb.h"
#include "protocol/status_record.h"
#include "util/timer.h"

namespace ktr {

class LinkSender;

struct PreviewLamp {
  std::string name;  // object name of the shape: "IN1", "M2_DIR", "LED_PWR", "Com1_Rx"
  Rgb colour;
};

struct PreviewValue {
  std::string name;                 // object name of the label: "Label_VEL1"
  std::optional<std::string> text;  // nullopt: cannot be shown now, keep the old text
};

struct PreviewView {
  std::vector<PreviewLamp> lamps;
  std::vector<PreviewValue> values;
  int systemLoad = 0;  // Progress_SystemLoad, 0..100

  // nullptr when there is no lamp or value of that name.
  const PreviewLamp* Lamp(std::string_view name) const;
  const PreviewValue* Value(std::string_view name) const;
};

// One refresh of the panel. linkUp is the connection manager's LinkUp flag;
// displayDecimals the decimals of small live values.
PreviewView MakePreviewView(const StatusRecord& status, bool linkUp, int displayDecimals, char decimalSeparator = '.');

// The controller's load byte is a percentage; a larger value is stored back
// as 100 so that every reader of the status sees a sane load. Returns true
// when the record was changed.
bool ClampSystemLoad(StatusRecord& status);

// The panel's simulation masks. They are its own: the main window's
// simulation buttons keep separate masks.
class PreviewSimulation {
 public:
  static constexpr int kInputButtons = 20;  // Btn_IN0 .. Btn_IN19
  static constexpr int kOutputButtons = 8;  // Btn_OUT0 .. Btn_OUT7

  // Button k now down or up: sets or clears bit k and sends the whole mask.
  void ToggleInput(int k, bool down, LinkSender& link);
  void ToggleOutput(int k, bool down, LinkSender& link);
  // The same by the button's object name ("Btn_IN3", "Btn_OUT0"); false and
  // nothing sent for a name that names no bit.
  bool ToggleByName(std::string_view buttonName, bool down, LinkSender& link);

  std::uint32_t InputMask() const { return inputMask_; }
  std::uint32_t OutputMask() const { return outputMask_; }

 private:
  std::uint32_t inputMask_ = 0;
  std::uint32_t outputMask_ = 0;
};

// The panel as the window uses it: a 50 ms refresh that runs from creation
// to exit, visible or not, reading the live state and capping its load byte.
class PreviewPanel {
 public:
  static constexpr int kRefreshMs = 50;

  struct Settings {
    int displayDecimals = 2;
    char decimalSeparator = '.';
  };

  // state and link must outlive the panel; settings is asked on every
  // refresh so a changed DisplayDecimals shows at the next tick.
  PreviewPanel(TimerFactory& timers, DeviceState& state, LinkSender& link, std::function<Settings()> settings);

  // Called after every refresh with the new view.
  void SetOnRefresh(std::function<void(const PreviewView&)> onRefresh) { onRefresh_ = std::move(onRefresh); }

  void Refresh();
  const PreviewView& View() const { return view_; }

  // A simulation button toggled in the window.
  bool ToggleButton(std::string_view buttonName, bool down) {
    return simulation_.ToggleByName(buttonName, down, link_);
  }
  const PreviewSimulation& Simulation() const { return simulation_; }

 private:
  DeviceState& state_;
  LinkSender& link_;
  std::function<Settings()> settings_;
  std::function<void(const PreviewView&)> onRefresh_;
  std::unique_ptr<Timer> timer_;
  PreviewSimulation simulation_;
  PreviewView view_;
};

inline constexpr const char* kPreviewCaption = "Podgląd i symulacja wejść/wyjść";

}  // namespace ktr
