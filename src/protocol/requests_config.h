#pragma once
// Identification, the configuration read and write requests and the factory
// restore.

#include <cstdint>

#include "protocol/config_blocks.h"
#include "protocol/request.h"

namespace ktr {

// 0, n = 1.
Request BuildIdentify();
// 50 with the axis byte, n = 2.
Request BuildReadAxisParams(std::uint8_t axis = 0);
// 50 alone, n = 1: the form sent after a factory restore.
Request BuildReadAxisParamsShort();
// 51 .. 54, n = 1.
Request BuildReadInputParams();
Request BuildReadAnalogParams();
Request BuildReadRs485Params();
Request BuildReadStartMode();

// 178: axis byte at 1, the 38-byte block at 2; n = 63.
Request BuildWriteAxisParams(const AxisBlock& block, std::uint8_t axis = 0);
// 179 .. 182: the block at 1; n = 63.
Request BuildWriteInputParams(const InputBlock& block);
Request BuildWriteAnalogParams(const AnalogBlock& block);
Request BuildWriteRs485Params(const Rs485Block& block);
Request BuildWriteStartMode(std::uint8_t mode);

// 228, n = 1.
Request BuildFactoryRestore();

}  // namespace ktr
