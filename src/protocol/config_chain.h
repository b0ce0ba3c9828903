#pragma once
// The configuration exchanges that take several requests: each step goes
// out when the one before it was answered, and only the reply to the step's
// own request moves the chain on (a late duplicate or an unasked reply ends
// nothing). A step left unanswered, a refused send or a lost link ends the
// chain with a failure text in the status line and in the caller's result;
// success is reported only after the controller answered the last step.
//
//   read:     50 (axis 0, or short) -> 51 -> 52 -> 53 -> 54 -> blocks stored, page refreshed
//   drive:    178 -> "saved"
//   I/O:      179 -> 180 -> 181 -> "saved"      (blocks taken when the chain starts)
//   start:    182 -> "saved"
//   factory:  228 -> read (short form of 50)
//
// The blocks of a write are taken when the chain starts, so nothing that
// arrives meanwhile changes what is written. What was read becomes the
// device state's copy only when the whole read has succeeded.
//
// Writing blocks is allowed only once the configuration of the connected
// controller is known: read from it since the link came up, or loaded from a
// settings file since then.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "link/link_api.h"
#include "protocol/config_blocks.h"
#include "protocol/device_state.h"
#include "protocol/dispatcher.h"
#include "protocol/status_line.h"
#include "util/language.h"

namespace ktr {

// "Zapisz" and the like before the configuration is known.
inline constexpr BiText kConfigNotReadText{
    "Najpierw odczytaj ustawienia ze sterownika (lub wczytaj plik ustawień) - zapis zablokowany",
    "Read the settings from the device first (or load a settings file) - writing is blocked"};
inline constexpr BiText kConfigReadingText{"Trwa odczyt ustawień ze sterownika - zapis zablokowany",
                                           "Reading the settings from the device - writing is blocked"};
inline constexpr BiText kNoLinkWriteText{"Brak połączenia ze sterownikiem - zapis niemożliwy",
                                         "Not connected to the controller - nothing can be written"};

struct ChainResult {
  bool ok = false;
  std::string text;  // what the status line shows
};
using ChainDone = std::function<void(const ChainResult&)>;

enum class ConfigSource {
  Unknown,  // nothing read since the link came up
  Device,   // read from the connected controller
  File,     // loaded from a settings file while connected
};

class ConfigChains {
 public:
  ConfigChains(LinkSender& link, StatusLine& statusLine, DeviceState& state, DispatchHooks& hooks)
      : link_(link), statusLine_(statusLine), state_(state), hooks_(&hooks) {}
  ConfigChains(const ConfigChains&) = delete;
  ConfigChains& operator=(const ConfigChains&) = delete;
  ~ConfigChains();

  void setHooks(DispatchHooks& hooks) { hooks_ = &hooks; }

  // The read chain. `shortForm` sends 50 without the axis byte (after a
  // factory restore). A read already running is not started twice; `done`
  // then runs when that one ends.
  void Read(ChainDone done = {}, bool shortForm = false);
  void WriteDrive(const AxisBlock& axis, ChainDone done = {});
  void WriteIo(const InputBlock& inputs, const AnalogBlock& analog, const Rs485Block& rs485, ChainDone done = {});
  void WriteStartMode(std::uint8_t mode, ChainDone done = {});
  void FactoryRestore(ChainDone done = {});

  bool Reading() const { return readRunning_; }
  ConfigSource Source() const { return source_; }
  // Whether a configuration was ever read from a controller or loaded from a
  // settings file (connected or not) since the start; it stays so after the
  // link goes down. Until then the pages hold nothing worth a settings file.
  bool KnownSinceStart() const { return knownSinceStart_; }
  // Why blocks may not be written now; nullopt when they may.
  std::optional<BiText> WriteRefusal() const;
  // False when writing is refused: the reason then goes to the status line
  // and to `done`.
  bool CheckWritable(const ChainDone& done = {});
  // A settings file was loaded onto the pages (while connected, they may be
  // written then).
  void MarkLoadedFromFile();
  // The link came up (read the connected controller's configuration) or
  // went down (what the pages show is no longer known to be its).
  void LinkChanged(bool up);
  // Called with every change of Source() or Reading(), so windows can
  // enable or disable their write buttons.
  void setOnStateChanged(std::function<void()> f) { onStateChanged_ = std::move(f); }

 private:
  struct Step;
  struct Run;
  void Start(std::shared_ptr<Run> run);
  void Next(std::shared_ptr<Run> run);
  void Fail(const std::shared_ptr<Run>& run, const std::string& text);
  void Succeed(const std::shared_ptr<Run>& run, const std::string& text);
  void Changed();

  LinkSender& link_;
  StatusLine& statusLine_;
  DeviceState& state_;
  DispatchHooks* hooks_;
  ConfigSource source_ = ConfigSource::Unknown;
  bool knownSinceStart_ = false;
  bool readRunning_ = false;
  std::vector<ChainDone> readWaiters_;
  std::function<void()> onStateChanged_;
  // Completions of requests still at the link hold this; it turns false when
  // the chains are destroyed so a late completion does nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ktr
