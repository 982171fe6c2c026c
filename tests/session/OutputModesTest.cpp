// The memory of the output the program set, from the blocks it sends: which blocks count and
// which change nothing.
#include <gtest/gtest.h>

#include "OpCodes.h"
#include "OutputModes.h"

using namespace tiltlink;

namespace {

// Takes the first block by value, so the bytes are appended to a copy and the caller's block stays
// as it was. The result is one block holding both frames back to back.
Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(OutputModes, BlocksSentSetOrLeaveTheMode) {
    Bytes badSum = CommandFrame(2, OpContinuousOutput);
    // Flipping one bit always changes the byte, so the sum is wrong whatever its right value is,
    // while the rest of the frame stays a valid command.
    badSum.back() ^= 1;
    const std::uint8_t payload[] = {1, 2, 3};
    struct Case {
        const char* name;
        // Each element is handed over in its own NoteSent call, in order. Two frames as two
        // elements are two commands; the same two joined into one element are a single block,
        // which sets nothing.
        std::vector<Bytes> sent;
        std::uint8_t address;
        // An empty value is itself an expectation: the mode must be unknown, not merely unchecked.
        std::optional<Delivery> delivery;
        std::optional<OutputFormat> format;
    };
    const Case cases[] = {
        {"nothing sent: unknown", {}, 2, std::nullopt, std::nullopt},
        {"single output", {CommandFrame(2, OpSingleOutput)}, 2, Delivery::Single, std::nullopt},
        {"the last word counts",
         {CommandFrame(2, OpSingleOutput), CommandFrame(2, OpContinuousOutput)},
         2,
         Delivery::Continuous,
         std::nullopt},
        {"another address untouched",
         {CommandFrame(3, OpSingleOutput)},
         2,
         std::nullopt,
         std::nullopt},
        {"a wrong sum is not a command", {badSum}, 2, std::nullopt, std::nullopt},
        {"HEX pair",
         {CommandPair(2, EnableOutputMode, OpHexOutput)},
         2,
         std::nullopt,
         OutputFormat::Hex},
        {"a pair behind another enabling code",
         {CommandPair(2, EnableBaud, OpAsciiOutput)},
         2,
         std::nullopt,
         std::nullopt},
        {"two frames in one block are not a pair's delivery",
         {Join(CommandFrame(2, OpSingleOutput), CommandFrame(2, OpSingleOutput))},
         2,
         std::nullopt,
         std::nullopt},
        {"a download block changes nothing",
         {BuildDownloadBlock(2, EnableOutputMode, OpAccelOutput, payload)},
         2,
         std::nullopt,
         std::nullopt},
        {"an address write takes the mode along (new address)",
         {CommandFrame(2, OpSingleOutput), CommandPair(2, EnableOutputMode, OpAsciiOutput),
          AddressWrite(2, 7)},
         7,
         Delivery::Single,
         OutputFormat::Ascii},
        {"an address write takes the mode along (old address)",
         {CommandFrame(2, OpSingleOutput), AddressWrite(2, 7)},
         2,
         std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh memory for each case, so no mode carries over from the case before.
        OutputModeMemory m;
        for (const Bytes& b : c.sent) m.NoteSent(b);
        // The address asked about need not be the one written to: after AddressWrite(2, 7),
        // address 7 has the modes and 2 has none.
        EXPECT_EQ(m.Of(c.address).delivery, c.delivery) << c.name;
        EXPECT_EQ(m.Of(c.address).format, c.format) << c.name;
    }
}

}  // namespace
