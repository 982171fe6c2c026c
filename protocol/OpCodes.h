// Operation codes of the sensor protocol and the enabling codes of the build.
#pragma once
#include <cstdint>

#include "tiltlink/FirmwareConstants.h"

namespace tiltlink {
using namespace tiltlink::fw;  // Enable* codes and WriteGuard

// Settings (single frames)
inline constexpr std::uint8_t OpSpeed1 = 0x01, OpSpeed2 = 0x02, OpSpeed3 = 0x03, OpSpeed4 = 0x04,
                              OpSpeed5 = 0x05;
// The eight filter codes run without a gap from 0x11 to 0x18, but OpFilterOff lies outside that
// run and cannot be reached by counting on from it.
inline constexpr std::uint8_t OpFilter1 = 0x11, OpFilter2 = 0x12, OpFilter3 = 0x13,
                              OpFilter4 = 0x14, OpFilter5 = 0x15, OpFilter6 = 0x16,
                              OpFilter7 = 0x17, OpFilter8 = 0x18, OpFilterOff = 0x20;
inline constexpr std::uint8_t OpPowerOnDelay1s = 0x47, OpPowerOnDelay3s = 0x48,
                              OpPowerOnDelay5s = 0x49, OpPowerOnDelayOff = 0x4A;
// ReplyLength knows a fixed reply only for the first of these two; the second falls to its default
// of 0.
inline constexpr std::uint8_t OpSingleOutput = 0xA0, OpContinuousOutput = 0xA1;
// Each Y code is the matching X code plus 4, not plus 2.
inline constexpr std::uint8_t OpX0Plus = 0xB6, OpX0Minus = 0xB7, OpY0Plus = 0xBA, OpY0Minus = 0xBB;
inline constexpr std::uint8_t OpZeroX = 0xD0, OpZeroY = 0xD1, OpFactoryZero = 0xD2;
// Pairs behind an enabling code
inline constexpr std::uint8_t OpXReverseOn = 0x43, OpYReverseOn = 0x44, OpXReverseOff = 0x45,
                              OpYReverseOff = 0x46;
inline constexpr std::uint8_t OpAsciiOutput = 0xF0, OpHexOutput = 0xF1, OpAccelOutput = 0xF2;
// The codes do not rise with the speed: 38400 has the lowest one, so take them by name and do not
// compute them from an index.
inline constexpr std::uint8_t OpBaud38400 = 0x3F, OpBaud4800 = 0x40, OpBaud9600 = 0x41,
                              OpBaud19200 = 0x42;
// AddressFrame puts this code between two copies of the new address, so it does not go out in a
// plain CommandFrame.
inline constexpr std::uint8_t OpWriteAddress = 0xFF;
// Calibration
inline constexpr std::uint8_t OpStatusQuery = 0x4B, OpCancelZero = 0xBF, OpCancelOrthogonal = 0xFB,
                              OpCancelTemperature = 0xDE, OpReadValues = 0xDF;
inline constexpr std::uint8_t OpWritePrecision = 0xFE, OpWriteOrthogonal = 0xFC,
                              OpWriteTemperature = 0xFD;
// ReplyLength returns 0 for the read, because the length of its answer varies.
inline constexpr std::uint8_t OpReadFactoryInfo = 0xCD, OpWriteFactoryInfo = 0xCE;
// X and Y have three codes each, Y being X plus 3; OpLoopRange is a single code without an axis.
inline constexpr std::uint8_t OpLoopDataX = 0x70, OpLoop4mAX = 0x71, OpLoop20mAX = 0x72,
                              OpLoopDataY = 0x73, OpLoop4mAY = 0x74, OpLoop20mAY = 0x75,
                              OpLoopRange = 0x80;
inline constexpr std::uint8_t OpAntennaAdjust = 0x22, OpAntennaCancel = 0x23;
}  // namespace tiltlink
