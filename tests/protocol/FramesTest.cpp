/*
 * Pins the byte layouts and number rules of the protocol code to fixed answers. Commands, address
 * frames and download blocks are built and compared with literal bytes or with sums recomputed
 * here, while HEX and reply frames are built, altered and handed to the decoders. The 16-bit sums
 * in these formats go out high byte first. The remaining tests cover number parsing, rounding and
 * the column layout of record lines. The tests share no state; Hex and ReplyFrame just build their
 * input.
 */
#include <gtest/gtest.h>

#include "Frames.h"
#include "NumberRule.h"
#include "OpCodes.h"
#include "RecordFormats.h"

using namespace tiltlink;

// Keeps the low 8 bits of each value, so a number above 255 would be cut without a word.
static Bytes Hex(std::initializer_list<int> v) {
    Bytes b;
    for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
    return b;
}

// The last two bytes are the sum of the five before them: for address 2, code 1 that is 170 + 170
// + 5 + 2 + 1 = 348 = 0x15C, sent as 01 5C.
TEST(CommandFrame, KnownAnswers) {
    struct Case {
        int address, code;
        Bytes expected;
    } cases[] = {
        {2, 1, Hex({0xAA, 0xAA, 0x05, 0x02, 0x01, 0x01, 0x5C})},
        {2, 160, Hex({0xAA, 0xAA, 0x05, 0x02, 0xA0, 0x01, 0xFB})},
        {0, 0, Hex({0xAA, 0xAA, 0x05, 0x00, 0x00, 0x01, 0x59})},      // smallest sum 345
        {255, 255, Hex({0xAA, 0xAA, 0x05, 0xFF, 0xFF, 0x03, 0x57})},  // largest sum 855
        {2, OpSpeed3, Hex({0xAA, 0xAA, 0x05, 0x02, 0x03, 0x01, 0x5E})},
        {2, OpFilter1, Hex({0xAA, 0xAA, 0x05, 0x02, 0x11, 0x01, 0x6C})},
        {2, OpFilterOff, Hex({0xAA, 0xAA, 0x05, 0x02, 0x20, 0x01, 0x7B})},
        {2, OpPowerOnDelay1s, Hex({0xAA, 0xAA, 0x05, 0x02, 0x47, 0x01, 0xA2})},
        {2, OpPowerOnDelayOff, Hex({0xAA, 0xAA, 0x05, 0x02, 0x4A, 0x01, 0xA5})},
        {2, OpFactoryZero, Hex({0xAA, 0xAA, 0x05, 0x02, 0xD2, 0x02, 0x2D})},
        {5, OpSingleOutput, Hex({0xAA, 0xAA, 0x05, 0x05, 0xA0, 0x01, 0xFE})},
        {2, OpHexOutput, Hex({0xAA, 0xAA, 0x05, 0x02, 0xF1, 0x02, 0x4C})},
        {2, OpAsciiOutput, Hex({0xAA, 0xAA, 0x05, 0x02, 0xF0, 0x02, 0x4B})},
        {2, OpBaud38400, Hex({0xAA, 0xAA, 0x05, 0x02, 0x3F, 0x01, 0x9A})},
        {2, OpXReverseOn, Hex({0xAA, 0xAA, 0x05, 0x02, 0x43, 0x01, 0x9E})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            CommandFrame(static_cast<std::uint8_t>(c.address), static_cast<std::uint8_t>(c.code)),
            c.expected)
            << "address " << c.address << " code " << c.code;
}

TEST(CommandFrame, PairIsTwoFramesBackToBack) {
    // The enabling command comes first and the setting itself second, both to the same address;
    // the order is part of what is checked.
    const Bytes pair = CommandPair(7, EnableBaud, OpBaud9600);
    Bytes expected = CommandFrame(7, EnableBaud);
    const Bytes second = CommandFrame(7, OpBaud9600);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(pair, expected);
    EXPECT_EQ(pair.size(), 14u);
}

TEST(AddressFrame, KnownAnswersAndWrite) {
    // The new address stands twice, on either side of FF, and both copies count in the sum: 170 +
    // 170 + 6 + 3 + 255 + 3 = 607 = 0x25F.
    EXPECT_EQ(AddressFrame(3), Hex({0xAA, 0xAA, 0x06, 0x03, 0xFF, 0x03, 0x02, 0x5F}));
    EXPECT_EQ(AddressFrame(0), Hex({0xAA, 0xAA, 0x06, 0x00, 0xFF, 0x00, 0x02, 0x59}));
    // The two halves carry different addresses: the enabling command goes to the present address
    // 2, the 8-byte frame after it carries the new address 3.
    const Bytes w = AddressWrite(2, 3);
    ASSERT_EQ(w.size(), 15u);
    EXPECT_EQ(Bytes(w.begin(), w.begin() + 7), CommandFrame(2, EnableAddress));
    EXPECT_EQ(Bytes(w.begin() + 7, w.end()), AddressFrame(3));
}

TEST(DownloadBlock, LayoutSumAndXor) {
    // 26 values of four bytes make a payload of 104. With the 7-byte enabling command, 10 bytes
    // before the payload and 3 check bytes after it, the block has 124.
    std::vector<double> values(26, 0.0);
    values[0] = 0.1;
    const Bytes payload = FloatPayload(values);
    const Bytes b = BuildDownloadBlock(2, EnablePrecision, OpWritePrecision, payload);
    ASSERT_EQ(b.size(), 124u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 7), CommandFrame(2, EnablePrecision));
    EXPECT_EQ(b[9], 0x73);  // 11 + 104
    EXPECT_EQ(b[10], 2);
    EXPECT_EQ(b[11], OpWritePrecision);
    EXPECT_TRUE(std::equal(WriteGuard.begin(), WriteGuard.end(), b.begin() + 12));
    // Floats go out low byte first: 0.1f is 0x3DCCCCCD.
    EXPECT_EQ(Bytes(b.begin() + 17, b.begin() + 21), Hex({0xCD, 0xCC, 0xCC, 0x3D}));  // 0.1f
    // The checked part starts after the enabling command and ends with the payload, 10 + 104 = 114
    // bytes. Neither the sum nor the XOR covers the check bytes themselves.
    const auto body = std::span(b).subspan(7, 114);
    const std::uint32_t sum = ByteSum(body);
    EXPECT_EQ(b[121], sum >> 8);
    EXPECT_EQ(b[122], sum & 0xFF);
    EXPECT_EQ(b[123], ByteXor(body));
    // Other block sizes keep the same rule: length byte 11 + n, 20 + n bytes in all.
    EXPECT_EQ(BuildDownloadBlock(2, EnableOrthogonal, OpWriteOrthogonal, Bytes(40)).size(), 60u);
    // The length byte follows the payload: 11 + 2 = 13 = 0x0D.
    EXPECT_EQ(BuildDownloadBlock(2, EnableCurrentLoop, OpLoopDataX, Bytes(2))[9], 0x0D);
}

TEST(HexFrame, DecodesSignedValuesAndSum) {
    struct Case {
        int hi, lo;
        int expected;
    } xs[] = {
        {0x12, 0x34, 4660}, {0xFF, 0xFB, -5}, {0x80, 0x00, -32768}, {0x7F, 0xFF, 32767}, {0, 0, 0}};
    for (const auto& c : xs) {
        // X sits in bytes 5 and 6, high byte first, as a signed 16-bit number: FF FB is 65531 -
        // 65536 = -5. Patching the bytes leaves the old sum in place, which shows that a wrong sum
        // is reported in sumOk while the values are still decoded.
        Bytes f = BuildHexFrame(2, 0, 0, 25);
        f[5] = static_cast<std::uint8_t>(c.hi);
        f[6] = static_cast<std::uint8_t>(c.lo);
        const auto r = DecodeHexFrame(f);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->x100, c.expected);
        EXPECT_EQ(r->sumOk, c.expected == 0);  // the sum was computed before the bytes changed
    }
    Bytes f = BuildHexFrame(9, -200, 150, -25);
    // The temperature is one signed byte: 256 - 25 = 231 = 0xE7.
    EXPECT_EQ(f[9], 0xE7);
    auto r = DecodeHexFrame(f);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->sumOk);
    EXPECT_EQ(r->address, 9);
    EXPECT_EQ(r->temperature, -25);
    EXPECT_EQ(r->y100, 150);
    // One byte short or one too many gives no result at all, unlike a wrong sum.
    EXPECT_FALSE(DecodeHexFrame(Bytes(11)));
    EXPECT_FALSE(DecodeHexFrame(Bytes(13)));
}

// Blanks, tabs and line feeds are skipped even between digits, so "- 4\n2" reads as -42. Parsing
// stops at the first character that cannot continue the number, and an exponent without digits is
// dropped, so "1e+" is 1. D works like E, &H starts hexadecimal and &O octal. When nothing can be
// read, the value is 0 and found is false, which tells "abc" from a real zero.
TEST(NumberRule, LeadingNumber) {
    struct Case {
        const char* text;
        double value;
        bool found;
    } cases[] = {
        {"2", 2, true},       {" 1 2 ", 12, true}, {"-3.5abc", -3.5, true}, {"\t+.5", 0.5, true},
        {"1.2.3", 1.2, true}, {"1e3", 1000, true}, {"2D2", 200, true},      {"1E", 1, true},
        {"1e+", 1, true},     {"&H1F", 31, true},  {"&hff", 255, true},     {"&O17", 15, true},
        {"&O9", 0, false},    {"", 0, false},      {"abc", 0, false},       {"-", 0, false},
        {".", 0, false},      {"1,5", 1, true},    {"- 4\n2", -42, true},   {"3 . 2 5", 3.25, true},
    };
    for (const auto& c : cases) {
        const auto p = ParseNumber(c.text);
        EXPECT_DOUBLE_EQ(p.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(p.found, c.found) << '"' << c.text << '"';
    }
}

// A tie goes to the even neighbour: 2.5 becomes 2 but 3.5 becomes 4.
TEST(NumberRule, HalfToEvenAndRanges) {
    struct Case {
        double v;
        double r;
    } cases[] = {{2.5, 2}, {3.5, 4},     {-2.5, -2},   {0.5, 0},
                 {1.5, 2}, {255.5, 256}, {254.5, 254}, {2.4999, 2}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.v), c.r) << c.v;
    // The range is checked after rounding, so -0.5 passes as 0 while -0.6 becomes -1 and is
    // refused.
    EXPECT_EQ(ToByte(255.4), 255);
    EXPECT_FALSE(ToByte(255.5));  // 256 does not fit a byte
    EXPECT_FALSE(ToByte(-0.6));
    EXPECT_EQ(ToByte(-0.5), 0);
    // The tie rounds to the even 32768, one above the largest 16-bit value.
    EXPECT_FALSE(ToInt16(32767.5));
    EXPECT_EQ(ToInt16(-32768), -32768);
    // The text is beyond the range of a double; the conversion must still end in no value rather
    // than in some byte.
    EXPECT_FALSE(ToByte(NumberValue("1e400")));
}

TEST(PadTo4, FillsOrKeeps) {
    // The object remembers its last result and returns it again for empty or too long text, so
    // these calls depend on their order.
    PadTo4 pad;
    EXPECT_EQ(pad("7"), "0007");
    EXPECT_EQ(pad("1234"), "1234");
    EXPECT_EQ(pad(""), "1234");       // unchanged
    EXPECT_EQ(pad("12345"), "1234");  // unchanged
    EXPECT_EQ(pad("ab"), "00ab");
}

TEST(RecordFormats, LinesAndZones) {
    // Fields start at multiples of 14 columns: "1.23" is followed by 10 blanks, "-0.50" by 9.
    EXPECT_EQ(ContinuousRecordLine("1.23", "-0.50", "25"), "1.23          -0.50         25\r\n");
    // The index counts from 0 but is printed from 1.
    EXPECT_EQ(OrthoRecordLine(1, "1.23", "-0.50"), "2  X  1.23  Y  -0.50\r\n");
    EXPECT_EQ(AntennaRecordLine("1.23", "-0.50"),
              "X             1.23          Y             -0.50\r\n");
    // The first column is kept for the sign, a blank for positive numbers. Text that already ends
    // in a line break keeps it and gets another, as the next case shows.
    EXPECT_EQ(AccelRecordLine(1, "abc"), " 1            abc\r\n");
    EXPECT_EQ(AccelRecordLine(-12, "a\r\n"), "-12           a\r\n\r\n");
    EXPECT_EQ(PadToZone("X", 15), "X             ");         // zone from column 15 to 28
    EXPECT_EQ(PadToZone(std::string(14, 'a')).size(), 28u);  // a full zone moves to the next
}

// A reply frame 68 L 00 ... of length L with its 16-bit sum at the end.
static Bytes ReplyFrame(std::uint8_t length, std::uint8_t fill) {
    // Fills up to two bytes short of the length, leaving room for the sum. The header and the sum
    // take five bytes, so a smaller length would not match the frame that comes out.
    Bytes f{HexHeader0, length, HexHeader2};
    while (f.size() + 2 < length) f.push_back(fill);
    const auto sum = ByteSum(f);
    f.push_back(static_cast<std::uint8_t>((sum >> 8) & 0xFF));
    f.push_back(static_cast<std::uint8_t>(sum & 0xFF));
    return f;
}

TEST(ReplyFrame, HeaderLengthAndSum) {
    const Bytes values = ReplyFrame(static_cast<std::uint8_t>(ReplyLength(OpReadValues)), 0x11);
    EXPECT_EQ(ReplyFrameLength(values), std::optional<std::size_t>(15));
    EXPECT_TRUE(IsReplyFrame(values));
    // The longest a length byte can announce, with a sum that needs both bytes.
    const Bytes longest = ReplyFrame(255, 0xFF);
    // 3 header bytes and 250 of FF add up to 104 + 255 + 63750 = 64109 = 0xFA6D, still within 16
    // bits.
    EXPECT_TRUE(IsReplyFrame(longest));
    EXPECT_TRUE(SumAtEnd(longest));

    struct Case {
        const char* name;
        Bytes bytes;
        // What the header alone announces, even if the frame is damaged or incomplete; whole also
        // needs exactly that many bytes and a right sum.
        std::optional<std::size_t> length;
        bool whole;
    };
    Bytes wrongSum = values;
    wrongSum.back() ^= 1;
    Bytes otherHeader = values;
    otherHeader[0] = 0x69;
    Bytes nonZeroThird = values;
    nonZeroThird[2] = 0x01;
    const Case cases[] = {
        {"wrong sum", wrongSum, 15, false},
        {"not all there yet", Bytes(values.begin(), values.begin() + 9), 15, false},
        {"a byte too many",
         [&] {
             // The surplus byte leaves the announced length at 15, but the frame no longer counts
             // as whole.
             Bytes b = values;
             b.push_back(0);
             return b;
         }(),
         15, false},
        {"other first byte", otherHeader, std::nullopt, false},
        {"third byte not 00", nonZeroThird, std::nullopt, false},
        {"length below 7", Bytes{HexHeader0, 6, HexHeader2, 0, 0, 0}, std::nullopt, false},
        {"only two bytes", Bytes{HexHeader0, 15}, std::nullopt, false},
        {"empty", Bytes{}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplyFrameLength(c.bytes), c.length) << c.name;
        EXPECT_EQ(IsReplyFrame(c.bytes), c.whole) << c.name;
    }
    // The sum of no bytes is 0 and would match, yet a buffer holding nothing but a sum is refused.
    EXPECT_FALSE(SumAtEnd(Bytes{0, 0}));
}

TEST(ReplyFrame, HexFramesAreTheTwelveByteReplies) {
    // A HEX frame of this firmware is also a reply frame of its length; IsHexFrame does not
    // look at the header, so a frame of other firmware is a HEX frame but no reply frame.
    const Bytes hex = BuildHexFrame(3, 1234, -567, 25);
    EXPECT_EQ(hex.size(), static_cast<std::size_t>(ReplyLength(OpSingleOutput)));
    EXPECT_TRUE(IsHexFrame(hex));
    EXPECT_TRUE(IsReplyFrame(hex));
    Bytes other = hex;
    other[0] = 0x55;
    // The sum is made right again so that the changed header is the only reason left for
    // IsReplyFrame to refuse the frame.
    const auto sum = ByteSum(std::span(other).first(10));
    other[10] = static_cast<std::uint8_t>(sum >> 8);
    other[11] = static_cast<std::uint8_t>(sum & 0xFF);
    EXPECT_TRUE(IsHexFrame(other));
    EXPECT_FALSE(IsReplyFrame(other));
}

TEST(ReplyLength, FixedRepliesOnly) {
    EXPECT_EQ(ReplyLength(OpStatusQuery), 4);
    EXPECT_EQ(ReplyLength(OpReadValues), 15);
    EXPECT_EQ(ReplyLength(OpSingleOutput), HexFrameSize);
    // 0 stands for no fixed length, so a caller cannot take it as a number of bytes to wait for.
    for (std::uint8_t op : {OpContinuousOutput, OpReadFactoryInfo, OpZeroX, OpWriteAddress})
        EXPECT_EQ(ReplyLength(op), 0) << int(op);
}
