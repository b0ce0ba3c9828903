#include "protocol/poller.h"

#include "protocol/request.h"
#include "protocol/requests_poll.h"
#include "util/text_parse.h"

namespace ktr {

std::optional<std::uint16_t> ParseUserRegAddress(std::string_view text) {
  // An address outside the register space would silently read a different
  // register once cut to 16 bits, so it is no address.
  return ParseInteger<std::uint16_t>(text, IntSyntax{.blanks = true});
}

void Poller::Step() {
  switch (step_) {
    case 0:
      Send(link_, BuildStatusPoll(source_->JogSpeed()));
      if (source_->CurrentPage() == MainPage::UserRegs)
        step_ = 1;
      else if (source_->ProgramWindowVisible())
        step_ = 2;
      else
        step_ = 0;
      break;
    case 1: {
      std::array<std::uint16_t, kUserRegSlots> addresses{};
      for (int k = 0; k < kUserRegSlots; ++k) {
        auto a = ParseUserRegAddress(source_->UserRegAddressText(k));
        source_->MarkUserRegAddress(k, a.has_value());
        addresses[k] = a.value_or(0);
      }
      Send(link_, BuildUserRegRead(addresses));
      step_ = source_->ProgramWindowVisible() ? 2 : 0;
      break;
    }
    default:
      Send(link_, BuildWatchRead(source_->CurrentWatchTable()));
      step_ = 0;
      break;
  }
}

}  // namespace ktr
