/*
 * Recognises output mode commands in blocks that were sent and remembers delivery and format per
 * address, with translated names for both. NoteSent tells blocks apart by length: 7 bytes for one
 * command, 14 for an enable and operation pair, 15 for an address write. Blocks that fit none of
 * these leave the memory as it was.
 */
#include "OutputModes.h"

#include <QCoreApplication>

#include "OpCodes.h"

namespace tiltlink {

namespace {

constexpr std::size_t FrameBytes = 7;

// The address and code of a well-formed command frame at `at`.
std::optional<std::pair<std::uint8_t, std::uint8_t>> FrameAt(const Bytes& b, std::size_t at) {
    if (b.size() < at + FrameBytes) return std::nullopt;
    const std::uint8_t address = b[at + 3], code = b[at + 4];
    // Comparing with a rebuilt frame checks the other bytes too, so only the address and code need
    // a known position here.
    const Bytes expected = CommandFrame(address, code);
    if (!std::equal(expected.begin(), expected.end(), b.begin() + static_cast<long>(at)))
        return std::nullopt;
    return std::pair{address, code};
}

}  // namespace

QString DeliveryText(Delivery d) {
    return d == Delivery::Single ? QCoreApplication::translate("OutputModes", "单次输出")
                                 : QCoreApplication::translate("OutputModes", "连续输出");
}

QString FormatText(OutputFormat f) {
    switch (f) {
        case OutputFormat::Hex:
            return QCoreApplication::translate("OutputModes", "HEX输出");
        case OutputFormat::Ascii:
            return QCoreApplication::translate("OutputModes", "ASCII输出");
        case OutputFormat::Accel:
            break;
    }
    return QCoreApplication::translate("OutputModes", "加速度输出");
}

void OutputModeMemory::NoteSent(const Bytes& block) {
    const auto first = FrameAt(block, 0);
    if (!first) return;
    const auto [address, code] = *first;
    if (block.size() == FrameBytes) {
        if (code == OpSingleOutput) modes_[address].delivery = Delivery::Single;
        if (code == OpContinuousOutput) modes_[address].delivery = Delivery::Continuous;
        return;
    }
    if (block.size() == 2 * FrameBytes && code == EnableOutputMode) {
        const auto second = FrameAt(block, FrameBytes);
        // Both frames must name the same address; otherwise the format could be noted for the
        // wrong sensor.
        if (!second || second->first != address) return;
        if (second->second == OpHexOutput) modes_[address].format = OutputFormat::Hex;
        if (second->second == OpAsciiOutput) modes_[address].format = OutputFormat::Ascii;
        if (second->second == OpAccelOutput) modes_[address].format = OutputFormat::Accel;
        return;
    }
    // An address write: the sensor keeps its output under its new address.
    if (block.size() == 2 * FrameBytes + 1 && block == AddressWrite(address, block[10]) &&
        block[10] != address) {
        // Copied before the reset: a change from 1 to 5 moves the modes to 5 and clears 1. An
        // unchanged address is excluded above, since the reset would then erase the modes just
        // kept.
        modes_[block[10]] = modes_[address];
        modes_[address] = {};
    }
}

}  // namespace tiltlink
