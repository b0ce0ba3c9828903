/*
 * Builds the manual drive, input/output simulation and encoder test requests. Commands taking only
 * an axis mask are short code-plus-byte messages built through RequestOf. The ramp and set-value
 * commands are long requests from Motion, which writes the code and mask and sets repeatable by
 * MayRepeat; the builders then store floats with WriteF32 from byte 2. Simulation masks go as code
 * plus a 32-bit value.
 */
#include "protocol/requests_motion.h"

#include "link/short_message.h"
#include "util/le_bytes.h"

namespace ktr {

namespace {
Request CodeByte(MessageCode c, std::uint8_t value) { return RequestOf(CodeByteMessage(Code(c), value)); }

Request Motion(MessageCode c, std::uint8_t axisMask) {
  Request r;
  r.length = kLongRequestLength;
  r.bytes[0] = Code(c);
  r.bytes[1] = axisMask;
  // RelativePosition and RelativeVelocity come out non-repeatable here, so Send sends them as Once
  // and reads the status when their reply is missing.
  r.repeatable = MayRepeat(c);
  return r;
}

Request CodeInt32(MessageCode c, std::uint32_t value) {
  // The conversion to int32 keeps the bit pattern, so a mask with bit 31 set becomes negative but
  // still sets the same 32 bits in the message.
  return RequestOf(CodeInt32Message(Code(c), std::int32_t(value)));
}
}  // namespace

Request BuildEnableOn(std::uint8_t m) { return CodeByte(MessageCode::EnableOn, m); }
Request BuildEnableOff(std::uint8_t m) { return CodeByte(MessageCode::EnableOff, m); }
Request BuildStopMotion(std::uint8_t m) { return CodeByte(MessageCode::StopMotion, m); }
Request BuildPositionReset(std::uint8_t m) { return CodeByte(MessageCode::PositionReset, m); }
Request BuildEncoderReset(std::uint8_t m) { return CodeByte(MessageCode::EncoderReset, m); }

Request BuildMotionParams(float velocity, float acceleration, float deceleration, std::uint8_t m) {
  Request r = Motion(MessageCode::MotionParams, m);
  // Each float takes four bytes: velocity 2–5, acceleration 6–9, deceleration 10–13.
  WriteF32(&r.bytes[2], velocity);
  WriteF32(&r.bytes[6], acceleration);
  WriteF32(&r.bytes[10], deceleration);
  return r;
}

Request BuildSetValue(MessageCode code, float value, std::uint8_t m) {
  Request r = Motion(code, m);
  // The single value occupies bytes 2–5, and the rest of the 63 bytes stays zero.
  WriteF32(&r.bytes[2], value);
  return r;
}

Request BuildRelativePosition(float v, std::uint8_t m) { return BuildSetValue(MessageCode::RelativePosition, v, m); }
Request BuildAbsolutePosition(float v, std::uint8_t m) { return BuildSetValue(MessageCode::AbsolutePosition, v, m); }
Request BuildAbsoluteVelocity(float v, std::uint8_t m) { return BuildSetValue(MessageCode::AbsoluteVelocity, v, m); }
Request BuildRelativeVelocity(float v, std::uint8_t m) { return BuildSetValue(MessageCode::RelativeVelocity, v, m); }
Request BuildHoming(float v, std::uint8_t m) { return BuildSetValue(MessageCode::Homing, v, m); }

Request BuildInputSimulation(std::uint32_t mask) { return CodeInt32(MessageCode::InputSimulation, mask); }
Request BuildOutputSimulation(std::uint32_t mask) { return CodeInt32(MessageCode::OutputSimulation, mask); }

Request BuildEncoderTestStart() { return CodeByte(MessageCode::EncoderTestStart, 0); }

}  // namespace ktr
