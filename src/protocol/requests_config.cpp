/*
 * Builds the identification, configuration read and write, and factory restore requests. Reads and
 * the restore are short messages passed through RequestOf. Writes go through BlockWrite, which
 * sets the long length and copies a fixed-size block after the code, or after the code and axis
 * byte for axis parameters. All keep the default Confirmed kind and stay repeatable.
 */
#include "protocol/requests_config.h"

#include <algorithm>

#include "link/short_message.h"

namespace ktr {

namespace {
Request CodeOnly(MessageCode c) { return RequestOf(CodeMessage(Code(c))); }

// The block must fit, because copy has no bound check: at + N may not exceed kCapacity. For
// example, the 38-byte axis block at 2 ends at byte 40 of 63.
template <std::size_t N>
Request BlockWrite(MessageCode c, const std::array<std::uint8_t, N>& block, std::size_t at) {
  Request r;
  r.length = kLongRequestLength;
  r.bytes[0] = Code(c);
  std::copy(block.begin(), block.end(), r.bytes.begin() + at);
  return r;
}
}  // namespace

Request BuildIdentify() { return CodeOnly(MessageCode::Identify); }

Request BuildReadAxisParams(std::uint8_t axis) {
  return RequestOf(CodeByteMessage(Code(MessageCode::ReadAxisParams), axis));
}

Request BuildReadAxisParamsShort() { return CodeOnly(MessageCode::ReadAxisParams); }
Request BuildReadInputParams() { return CodeOnly(MessageCode::ReadInputParams); }
Request BuildReadAnalogParams() { return CodeOnly(MessageCode::ReadAnalogParams); }
Request BuildReadRs485Params() { return CodeOnly(MessageCode::ReadRs485Params); }
Request BuildReadStartMode() { return CodeOnly(MessageCode::ReadStartMode); }

Request BuildWriteAxisParams(const AxisBlock& block, std::uint8_t axis) {
  Request r = BlockWrite(MessageCode::WriteAxisParams, block, 2);
  r.bytes[1] = axis;
  return r;
}

Request BuildWriteInputParams(const InputBlock& block) { return BlockWrite(MessageCode::WriteInputParams, block, 1); }
Request BuildWriteAnalogParams(const AnalogBlock& block) {
  return BlockWrite(MessageCode::WriteAnalogParams, block, 1);
}
Request BuildWriteRs485Params(const Rs485Block& block) { return BlockWrite(MessageCode::WriteRs485Params, block, 1); }
Request BuildWriteStartMode(std::uint8_t mode) {
  // The start mode is written as a one-byte block, so it still goes as a full long request with
  // zeros after byte 1.
  return BlockWrite(MessageCode::WriteStartMode, std::array<std::uint8_t, 1>{mode}, 1);
}

Request BuildFactoryRestore() { return CodeOnly(MessageCode::FactoryRestore); }

}  // namespace ktr
