#pragma once
// The three requests of the status poll cycle, all 63 bytes, sent as
// RequestKind::Poll (skipped while the link is busy, never queued).

#include <array>
#include <cstdint>

#include "protocol/request.h"
#include "protocol/watch_table.h"

namespace ktr {

inline constexpr int kUserRegSlots = 14;

// 10: byte 1 unused, i16 jog speed in percent at 2 (positive forward,
// negative backward, 0 no jog).
Request BuildStatusPoll(std::int16_t jogSpeed);
// 14: the 14 register addresses of the user-register page as u16 from 1.
Request BuildUserRegRead(const std::array<std::uint16_t, kUserRegSlots>& addresses);
// 15: the watch table as 12 x (byte kind, u16 index) from 1.
Request BuildWatchRead(const WatchTable& table);

}  // namespace ktr
