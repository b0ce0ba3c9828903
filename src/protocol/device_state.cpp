/*
 * Both versions are decoded from the stored identity block each time they are asked for.
 */
#include "protocol/device_state.h"

#include "protocol/replies.h"

namespace ktr {

float DeviceState::firmwareVersion() const { return IdentityFirmwareVersion(identity); }
float DeviceState::hardwareVersion() const { return IdentityHardwareVersion(identity); }

}  // namespace ktr
