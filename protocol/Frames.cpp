/*
 * Builds the frames sent to the sensor, and checks and decodes the ones that come back. A builder
 * lays down header and fields first and only then appends the 16-bit sum over them; the longer
 * writes join an enabling command frame and a second frame with its own sum. On the receiving side
 * IsHexFrame and IsReplyFrame both rest on SumAtEnd, which recomputes that same sum. No state is
 * kept between calls.
 */
#include "Frames.h"

#include <bit>
#include <cstring>

#include "OpCodes.h"

namespace tiltlink {

std::uint32_t ByteSum(std::span<const std::uint8_t> bytes) {
    std::uint32_t sum = 0;
    for (auto b : bytes) sum += b;
    return sum;
}

std::uint8_t ByteXor(std::span<const std::uint8_t> bytes) {
    std::uint8_t x = 0;
    for (auto b : bytes) x ^= b;
    return x;
}

// Sums up to the current end of out, so the last field must be in place before the call. Only the
// low 16 bits go out: AA AA 05 01 A0 adds up to 0x1FA and gets 01 FA.
static void AppendSum16(Bytes& out, std::size_t from) {
    const auto sum = ByteSum(std::span(out).subspan(from));
    out.push_back(static_cast<std::uint8_t>((sum >> 8) & 0xFF));
    out.push_back(static_cast<std::uint8_t>(sum & 0xFF));
}

Bytes CommandFrame(std::uint8_t address, std::uint8_t code) {
    // The length byte counts what follows the two AA bytes: itself, address, code and the two sum
    // bytes make 5.
    Bytes f{0xAA, 0xAA, 0x05, address, code};
    AppendSum16(f, 0);
    return f;
}

Bytes CommandPair(std::uint8_t address, std::uint8_t enableCode, std::uint8_t opCode) {
    Bytes f = CommandFrame(address, enableCode);
    const Bytes second = CommandFrame(address, opCode);
    f.insert(f.end(), second.begin(), second.end());
    return f;
}

Bytes AddressFrame(std::uint8_t newAddress) {
    Bytes f{0xAA, 0xAA, 0x06, newAddress, OpWriteAddress, newAddress};
    AppendSum16(f, 0);
    return f;
}

Bytes AddressWrite(std::uint8_t oldAddress, std::uint8_t newAddress) {
    Bytes f = CommandFrame(oldAddress, EnableAddress);
    const Bytes a = AddressFrame(newAddress);
    f.insert(f.end(), a.begin(), a.end());
    return f;
}

Bytes BuildDownloadBlock(std::uint8_t address, std::uint8_t enableCode, std::uint8_t opCode,
                         std::span<const std::uint8_t> payload) {
    Bytes b = CommandFrame(address, enableCode);
    // The enabling frame already ends with its own sum; start (7) keeps it out of the second
    // frame's sum and xor.
    const std::size_t start = b.size();
    // 11 covers the length byte, address, opCode, five guard bytes and three check bytes, so the
    // length byte has room for a payload of up to 244 bytes.
    b.insert(b.end(),
             {0xAA, 0xAA, static_cast<std::uint8_t>(11 + payload.size()), address, opCode});
    b.insert(b.end(), WriteGuard.begin(), WriteGuard.end());
    b.insert(b.end(), payload.begin(), payload.end());
    const auto body = std::span(b).subspan(start);
    // body views the storage of b, so both checks are taken before push_back can reallocate it.
    const auto sum = ByteSum(body);
    const auto x = ByteXor(body);
    b.push_back(static_cast<std::uint8_t>((sum >> 8) & 0xFF));
    b.push_back(static_cast<std::uint8_t>(sum & 0xFF));
    b.push_back(x);
    return b;
}

Bytes FloatPayload(std::span<const double> values) {
    Bytes out;
    out.reserve(values.size() * 4);
    for (double v : values) {
        // Narrowed to float first, then shifted out from the low end, which gives the same order
        // on any host: 1.0 is 0x3F800000 and goes out as 00 00 80 3F.
        const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(v));
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>((bits >> (8 * i)) & 0xFF));
    }
    return out;
}

Bytes BuildHexFrame(std::uint8_t address, std::int16_t x100, std::int16_t y100,
                    std::int8_t temperature) {
    const auto ux = static_cast<std::uint16_t>(x100);
    const auto uy = static_cast<std::uint16_t>(y100);
    Bytes f{HexHeader0,
            HexHeader1,
            HexHeader2,
            address,
            HexByte4,
            static_cast<std::uint8_t>(ux >> 8),
            static_cast<std::uint8_t>(ux & 0xFF),
            static_cast<std::uint8_t>(uy >> 8),
            static_cast<std::uint8_t>(uy & 0xFF),
            static_cast<std::uint8_t>(temperature)};
    AppendSum16(f, 0);
    return f;
}

bool SumAtEnd(std::span<const std::uint8_t> b) {
    if (b.size() < 3) return false;
    const std::size_t n = b.size() - 2;
    return (ByteSum(b.first(n)) & 0xFFFF) == static_cast<std::uint32_t>(b[n] << 8 | b[n + 1]);
}

bool IsHexFrame(std::span<const std::uint8_t> b) {
    return b.size() == static_cast<std::size_t>(HexFrameSize) && SumAtEnd(b);
}

std::optional<std::size_t> ReplyFrameLength(std::span<const std::uint8_t> b) {
    // A frame from BuildHexFrame passes too, with length 12, so this header alone does not tell
    // the two kinds apart.
    if (b.size() < 3 || b[0] != HexHeader0 || b[2] != HexHeader2 || b[1] < 7) return std::nullopt;
    return b[1];
}

bool IsReplyFrame(std::span<const std::uint8_t> b) {
    const auto length = ReplyFrameLength(b);
    return length && *length == b.size() && SumAtEnd(b);
}

std::optional<HexReading> DecodeHexFrame(std::span<const std::uint8_t> b) {
    if (b.size() != HexFrameSize) return std::nullopt;
    HexReading r;
    r.address = b[3];
    // Joined as unsigned, then taken as signed: FF FB is 0xFFFB, which reads as -5, or -0.05
    // degrees.
    r.x100 = static_cast<std::int16_t>(static_cast<std::uint16_t>(b[5] << 8 | b[6]));
    r.y100 = static_cast<std::int16_t>(static_cast<std::uint16_t>(b[7] << 8 | b[8]));
    r.temperature = static_cast<std::int8_t>(b[9]);
    r.sumOk = IsHexFrame(b);
    return r;
}

}  // namespace tiltlink
