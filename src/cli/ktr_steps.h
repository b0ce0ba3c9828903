#pragma once
// Steps that more than one ktr command takes on a connected session: the
// settings file written with read-back, and a program compiled for the
// connected controller. A step that fails ends the session with the reason.

#include <functional>
#include <optional>
#include <string>

#include "cli/ktr_session.h"
#include "params/blocks.h"
#include "protocol/device_state.h"
#include "transfer/program_source.h"

namespace ktr::cli {

// Loads the settings file over the controller's current configuration (the
// reply delay, which the file does not hold, stays as the controller has it),
// writes the drive block, the I/O blocks and the start mode, each after the
// previous one was confirmed, and reads the configuration back. `done` gets
// what the controller was checked to hold. With `startMode`, that start mode
// is written instead of the file's.
void WriteSettingsThen(Session& s, const std::string& path, std::optional<int> startMode,
                       std::function<void(const ControllerConfig& written)> done);

// Whether two configurations hold the same blocks and start mode.
bool SameConfig(const ControllerConfig& a, const ControllerConfig& b);

// The connected controller's program limits, and the retentive codes of config.ini.
SourceLimits LimitsOf(const DeviceState& state);

// Compiles path; on failure prints why and returns nothing.
std::optional<CompiledProgram> CompileOrSay(const std::string& path, const SourceLimits& limits);

// "0x1A2B".
std::string Hex16(unsigned value);

}  // namespace ktr::cli
