#pragma once
// The workbench's picture of the connected controller, filled by the reply
// dispatcher. It is never cleared: after a disconnect it keeps the last
// controller's values, and views check the link state before showing them.

#include <cstdint>
#include <string>

#include "protocol/config_blocks.h"
#include "protocol/status_record.h"
#include "protocol/watch_table.h"

namespace ktr {

// The oldest firmware the workbench is made for; older versions get a
// warning on connection. Compared as single-precision floats.
inline constexpr float kFirmwareMinimum = 3.27f;

struct DeviceState {
  IdentityBlock identity{};   // reply 0
  std::string modelName;      // identity bytes 8.. up to the first zero
  std::string versionText;    // identity bytes 24.. up to the first zero
  StatusRecord status;        // reply 10
  RawConfigBlocks config;     // replies 50 .. 53
  WatchValues watchValues{};  // reply 15
  // Checksum of the program the controller holds, from reply 190.
  std::uint16_t controllerProgramChecksum = 0;

  float firmwareVersion() const;
  float hardwareVersion() const;
};

}  // namespace ktr
