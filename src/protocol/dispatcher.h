#pragma once
// The reply dispatcher: every message from the controller enters here once
// (through MessageSink::onMessage). It keeps DeviceState, shows a result
// text in the status line, drives the configuration read and write chains,
// hands each message to the program transfer and asks for the message boxes
// some replies bring. Which request a reply answers is the link's business
// (LinkSender::MessageAnswersRequest); polling is the connection manager's.
//
// DispatchReply(m):
//   1. arm the status-line clear timer
//   2. act on m[0] (store, text, hooks): live values (status, registers,
//      watch values, encoder test result, identification) always; result
//      texts only when m answers the request in flight. The configuration
//      chains' replies act through ConfigChains, on their own requests only.
//   3. pass m to the transfer handler
//   4. the message box of m[0], if step 2 acted
// A message shorter than the layout of its code runs step 1 only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "link/link_api.h"
#include "protocol/device_state.h"
#include "protocol/main_page.h"
#include "protocol/replies.h"
#include "protocol/rgb.h"
#include "protocol/status_line.h"

namespace ktr {

enum class MessageIcon { Information, Warning };

// What the dispatcher needs of the windows and of later subsystems. Every
// hook does nothing by default, so each window fills only its own part.
class DispatchHooks {
 public:
  virtual ~DispatchHooks() = default;

  // The main window's current page.
  virtual MainPage CurrentPage() const { return MainPage::Other; }
  // A modal message box (text, caption, icon).
  virtual void ShowMessageBox(const std::string& /*text*/, const std::string& /*caption*/, MessageIcon) {}
  // Sets the connection caption's text, keeping its colour.
  virtual void SetConnectedCaptionText(const std::string& /*text*/) {}
  // Adapts the pages to the identified model.
  virtual void SetUpForModel(const std::string& /*modelName*/) {}
  // Rb_RunProgramMode item index from the start-mode reply.
  virtual void SetStartModeIndex(int /*index*/) {}
  // Shows the configuration blocks and unit labels on the configuration page.
  virtual void RefreshConfigPage() {}
  // Shows the values of the user-register page.
  virtual void ShowUserRegisters(const UserRegValues& /*values*/) {}
  // Evaluates the encoder test result.
  virtual void EvaluateEncoderTest(std::int16_t /*result*/) {}
  // Compiles the program editor's document again and returns the checksum
  // of the current program; nullopt when there is none to compare.
  virtual std::optional<std::uint16_t> RecompileProgram() { return std::nullopt; }
  // The program transfer's reply handler; sees every complete message.
  virtual void TransferReply(const std::uint8_t* /*m*/, std::size_t /*length*/) {}
  // Edit_currVdest turns light red until the manual page next reads it.
  virtual void MarkVelocityFieldExceeded() {}
  // Background of the speed display Disp_M1speed.
  virtual void SetSpeedDisplayBackground(Rgb) {}
};

class ConfigChains;

class Dispatcher : public MessageSink {
 public:
  Dispatcher(LinkSender& link, StatusLine& statusLine, DeviceState& state, DispatchHooks& hooks);
  ~Dispatcher() override;

  void onMessage(const std::uint8_t* message, std::size_t length) override { DispatchReply(message, length); }
  void DispatchReply(const std::uint8_t* m, std::size_t length);

  void setHooks(DispatchHooks& hooks);
  // The configuration read and write chains.
  ConfigChains& chains() { return *chains_; }
  // Decimal separator of the numbers in the connection caption.
  void setDecimalSeparator(char sep) { decimalSeparator_ = sep; }

  const DeviceState& state() const { return state_; }

 private:
  // Step 2.
  void Act(const std::uint8_t* m, std::size_t length);
  void ShowBox(const std::uint8_t* m, std::size_t length);
  void ShowSpeedLimitReply(std::uint8_t code, std::uint8_t mask);

  LinkSender& link_;
  StatusLine& statusLine_;
  DeviceState& state_;
  DispatchHooks* hooks_;
  char decimalSeparator_ = '.';
  // Set by reply 190 for the box that follows.
  std::optional<std::uint16_t> currentProgramChecksum_;
  std::unique_ptr<ConfigChains> chains_;
};

}  // namespace ktr
