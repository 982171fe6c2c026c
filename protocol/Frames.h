// Byte layouts of the sensor protocol: command frames, pairs, the address frame, download
// blocks, the HEX output frame. Pure functions, shared by the program and the simulated sensor.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "OpCodes.h"

namespace tiltlink {

using Bytes = std::vector<std::uint8_t>;

// Arithmetic sum of the bytes as unsigned values.
std::uint32_t ByteSum(std::span<const std::uint8_t> bytes);
// Exclusive-or of the bytes.
std::uint8_t ByteXor(std::span<const std::uint8_t> bytes);

// AA AA 05 address code sumHi sumLo
Bytes CommandFrame(std::uint8_t address, std::uint8_t code);
// Two command frames with the same address, first the enabling code, then the operation.
Bytes CommandPair(std::uint8_t address, std::uint8_t enableCode, std::uint8_t opCode);
// AA AA 06 new FF new sumHi sumLo
Bytes AddressFrame(std::uint8_t newAddress);
// The 15-byte address write: a frame (old address, EnableAddress) then the address frame.
Bytes AddressWrite(std::uint8_t oldAddress, std::uint8_t newAddress);

// CommandFrame(address, enable) followed by the coefficient frame
// AA AA (11+n) address op WriteGuard[5] payload[n] sumHi sumLo xor.
Bytes BuildDownloadBlock(std::uint8_t address, std::uint8_t enableCode, std::uint8_t opCode,
                         std::span<const std::uint8_t> payload);
// Each value as IEEE 754 binary32, least significant byte first.
Bytes FloatPayload(std::span<const double> values);

inline constexpr int HexFrameSize = 12;
// What the simulated sensor and this firmware put in bytes 0-2 and 4. Other firmware sends
// other bytes there; nothing that reads a frame relies on them (see IsHexFrame).
inline constexpr std::uint8_t HexHeader0 = 0x68, HexHeader1 = 0x0C, HexHeader2 = 0x00,
                              HexByte4 = 0x84;

// True when the last two bytes (high byte first) are the sum of the bytes before them: the
// check of HEX frames and reply frames. False for fewer than three bytes.
bool SumAtEnd(std::span<const std::uint8_t> bytes);

// A HEX output frame: exactly 12 bytes whose bytes 10-11 (high byte first) are the sum of
// bytes 0-9. The header (bytes 0-2) and byte 4 are not looked at, only counted in the sum.
// Every place that recognises a frame (the reader joining pieces, the protocol monitor, the
// bus scan) uses this one test.
bool IsHexFrame(std::span<const std::uint8_t> bytes);

// The replies of this firmware to its queries are frames 68 L 00 ... with L their whole length
// (at least 7) and SumAtEnd. The length the reply frame at the front of the bytes announces;
// nullopt when they do not begin with that header (the whole frame need not be there yet).
std::optional<std::size_t> ReplyFrameLength(std::span<const std::uint8_t> bytes);
// Exactly one whole reply frame of that header with a correct sum.
bool IsReplyFrame(std::span<const std::uint8_t> bytes);

// How many bytes the sensor answers to a command with a fixed-length reply: the status query
// 4, the value read one 15-byte reply frame, the single-output command one HEX frame (in HEX
// output). 0 for every other command: no reply, or one whose length varies (the factory
// information, text output).
constexpr int ReplyLength(std::uint8_t op) {
    switch (op) {
        case OpStatusQuery:
            return 4;
        case OpReadValues:
            return 15;
        case OpSingleOutput:
            return HexFrameSize;
        default:
            return 0;
    }
}

struct HexReading {
    std::uint8_t address = 0;
    std::int16_t x100 = 0;  // X angle in hundredths of a degree
    std::int16_t y100 = 0;
    std::int8_t temperature = 0;  // whole degrees Celsius
    bool sumOk = false;
};

// The 12-byte output frame with a correct sum.
Bytes BuildHexFrame(std::uint8_t address, std::int16_t x100, std::int16_t y100,
                    std::int8_t temperature);
// Decodes any 12 bytes (the sum result is reported, not enforced); nullopt for other sizes.
std::optional<HexReading> DecodeHexFrame(std::span<const std::uint8_t> bytes);

}  // namespace tiltlink
