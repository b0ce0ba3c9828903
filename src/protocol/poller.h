#pragma once
// The status poll: one request per TimerReadData tick, each a RequestKind::Poll.
//
//   step 0 StatusPoll (jog speed) --> 1 if the user-register page is current
//                                 \-> 2 else if the program window is visible
//                                  \> 0 otherwise
//   step 1 UserRegRead            --> 2 if the program window is visible, else 0
//   step 2 WatchRead              --> 0
//
// So the controller sees 10,10,...; 10,14,...; 10,15,...; or 10,14,15,...

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/link_api.h"
#include "protocol/main_page.h"
#include "protocol/watch_table.h"

namespace ktr {

// What the poll reads from the windows; defaults describe a workbench with
// no user-register page and no program window.
class PollSource {
 public:
  virtual ~PollSource() = default;
  virtual MainPage CurrentPage() const { return MainPage::Other; }
  virtual bool ProgramWindowVisible() const { return false; }
  // The jog speed in percent held by the manual page (0 when no jog).
  virtual std::int16_t JogSpeed() const { return 0; }
  // Text of the address field Edit_AddrUserReg<field+1>, field 0..13.
  virtual std::string UserRegAddressText(int /*field*/) const { return "0"; }
  // Paints the address field: valid = button face, invalid = light red.
  virtual void MarkUserRegAddress(int /*field*/, bool /*valid*/) {}
  // The program window's watch table.
  virtual WatchTable CurrentWatchTable() const { return {}; }
};

// A register address typed by the user: a decimal integer 0..65535,
// surrounding blanks allowed. Anything else is invalid.
std::optional<std::uint16_t> ParseUserRegAddress(std::string_view text);

class Poller {
 public:
  Poller(LinkSender& link, PollSource& source) : link_(link), source_(&source) {}

  // One poll tick: sends the request of the current step and moves on.
  void Step();
  int step() const { return step_; }
  void Reset() { step_ = 0; }
  void setSource(PollSource& source) { source_ = &source; }

 private:
  LinkSender& link_;
  PollSource* source_;
  int step_ = 0;
};

}  // namespace ktr
