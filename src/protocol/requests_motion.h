#pragma once
// Requests of manual drive control, input/output simulation and the encoder
// test.

#include <cstdint>

#include "protocol/request.h"

namespace ktr {

// 148, 149, 150, 151, 158: the axis mask at 1; n = 2.
Request BuildEnableOn(std::uint8_t axisMask = kAxisMaskFirst);
Request BuildEnableOff(std::uint8_t axisMask = kAxisMaskFirst);
Request BuildStopMotion(std::uint8_t axisMask = kAxisMaskFirst);
Request BuildPositionReset(std::uint8_t axisMask = kAxisMaskFirst);
Request BuildEncoderReset(std::uint8_t axisMask = kAxisMaskFirst);

// 152: mask at 1, f32 velocity at 2, acceleration at 6, deceleration at 10;
// n = 63.
Request BuildMotionParams(float velocity, float acceleration, float deceleration,
                          std::uint8_t axisMask = kAxisMaskFirst);
// 153, 154, 155, 156, 157: mask at 1, one f32 at 2; n = 63.
Request BuildRelativePosition(float distance, std::uint8_t axisMask = kAxisMaskFirst);
Request BuildAbsolutePosition(float target, std::uint8_t axisMask = kAxisMaskFirst);
Request BuildAbsoluteVelocity(float velocity, std::uint8_t axisMask = kAxisMaskFirst);
Request BuildRelativeVelocity(float change, std::uint8_t axisMask = kAxisMaskFirst);
Request BuildHoming(float value, std::uint8_t axisMask = kAxisMaskFirst);
// Any of 153 .. 157 by code (the set-value rows choose the code).
Request BuildSetValue(MessageCode code, float value, std::uint8_t axisMask = kAxisMaskFirst);

// 140, 141: u32 mask at 1, bit k = input/output k+1; n = 5.
Request BuildInputSimulation(std::uint32_t mask);
Request BuildOutputSimulation(std::uint32_t mask);

// 144 with byte 0; n = 2. Answered by 144 at once and by 16
// when the test ends.
Request BuildEncoderTestStart();

}  // namespace ktr
