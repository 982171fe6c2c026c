// The protocol monitor's lines for the sensor port: each case is a short conversation (what
// was sent and received before matters for a reply) and the line its last block decodes to.
#include <gtest/gtest.h>

#include <QString>
#include <array>
#include <vector>

#include "FrameDecode.h"
#include "Frames.h"
#include "OpCodes.h"

using namespace tiltlink;

namespace {

// The size is passed along because frames hold zero bytes, which would end a plain C string early.
QByteArray Q(const Bytes& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<int>(b.size()));
}

// Takes ints so that values above 0x7F can be written in the braces without a narrowing error;
// each is cut to one byte.
QByteArray Raw(std::initializer_list<int> v) {
    QByteArray b;
    for (int x : v) b.append(static_cast<char>(x));
    return b;
}

// Works on its own copy, so shared frames such as Hex123 stay as they are. The sums are left
// alone, which is how the wrong-sum cases are made. The position must lie inside the frame.
QByteArray WithByte(QByteArray b, int at, int value) {
    b[at] = static_cast<char>(value);
    return b;
}

// A download block of 26 values 0, 0.5, 1 ... 12.5 for address 2.
// The frame with a new sum over its first ten bytes.
QByteArray WithSum(QByteArray f) {
    unsigned sum = 0;
    // Without the unsigned cast, a byte above 0x7F would count as negative where char is signed,
    // and the sum would come out 256 too low for each.
    for (int i = 0; i < 10; ++i) sum += static_cast<unsigned char>(f[i]);
    // The sum goes in high byte first. Hex123 carries 03 60; with the header 55 AA 01 the same
    // reading carries 03 EC. The frame must already have its twelve bytes.
    f[10] = static_cast<char>(sum >> 8);
    f[11] = static_cast<char>(sum & 0xFF);
    return f;
}

// A HEX frame with other bytes 0-2 and its sum made right for them.
QByteArray Reheaded(QByteArray f, std::array<int, 3> header) {
    for (int i = 0; i < 3; ++i) f[i] = static_cast<char>(header[i]);
    return WithSum(f);
}

// Each value takes four bytes, so 26 values give the 104 data bytes the decoded line reports. The
// seven-byte enabling command comes first in the same block of bytes, so offsets into the data
// block itself start at 7.
QByteArray PrecisionBlock() {
    std::vector<double> v;
    for (int i = 0; i < 26; ++i) v.push_back(i * 0.5);
    return Q(BuildDownloadBlock(2, EnablePrecision, OpWritePrecision, FloatPayload(v)));
}

// The same block with a wrong guard byte, its sum and XOR made right again by hand.
QByteArray BadGuardBlock() {
    QByteArray b = PrecisionBlock();
    // Byte 5 of the data block is the guard. Left at that, the sum and XOR would be reported wrong
    // as well, and the case would no longer show that a bad guard alone is a fault.
    b[7 + 5] = 0x00;
    unsigned sum = 0, x = 0;
    // Both checks run from the start of the data block, after the enabling command, up to the
    // three check bytes at its end. Clearing the guard takes 0x4B out of each: the sum goes from
    // 13 5F to 13 14 and the XOR from C3 to 88.
    for (int i = 7; i < b.size() - 3; ++i) {
        sum += static_cast<unsigned char>(b[i]);
        x ^= static_cast<unsigned char>(b[i]);
    }
    // The last three bytes are the sum, high byte first, and then the XOR.
    b[b.size() - 3] = static_cast<char>((sum >> 8) & 0xFF);
    b[b.size() - 2] = static_cast<char>(sum & 0xFF);
    b[b.size() - 1] = static_cast<char>(x);
    return b;
}

// A block handed to the decoder in one call; it may hold several frames, or only part of one.
struct Step {
    bool sent;
    QByteArray bytes;
};

struct Case {
    const char* name;
    std::vector<Step> steps;  // the last one is checked
    // Null skips the comparison of the text, for a case whose line is looked at in a test of its
    // own.
    const char* text;
    bool fault;
};

// Angles are given in hundredths of a degree and the temperature in whole degrees, so this reads
// X=1.23°, Y=-0.45°, 25℃. These frames stand before Cases because the table copies them while it
// is being initialized, in the order of definition.
const QByteArray Hex123 = Q(BuildHexFrame(2, 123, -45, 25));
const QByteArray Status = Q(CommandFrame(2, OpStatusQuery));
const QByteArray FactoryRead = Q(CommandPair(2, EnableFactoryInfo, OpReadFactoryInfo));

// Frames found in one block are joined with " | ", and a fault in one part marks the whole line.
// In the changed-value case the byte 0x80 becomes 0x7F: the sum due drops by one, from 13 5F to 13
// 5E, and the XOR due flips every bit, from C3 to 3C. A status reply has its own mark for each
// position, AA, BB, CC and DD, with 00 for absent; another value there is a fault. Four bytes are
// read this way only after the status query.
const std::vector<Case> Cases = {
    // commands
    {"single command",
     {{true, Q(CommandFrame(2, OpSpeed5))}},
     "命令 地址2 速度5(05) 和校验正确",
     false},
    {"command with a wrong sum",
     {{true, WithByte(Q(CommandFrame(2, OpSpeed5)), 6, 0)}},
     "命令 地址2 速度5(05) 和校验错误(应为01 60)",
     true},
    {"unknown code",
     {{true, Q(CommandFrame(7, 0x5A))}},
     "命令 地址7 未知代码(5A) 和校验正确",
     false},
    {"pair of one address",
     {{true, Q(CommandPair(2, EnableOutputMode, OpHexOutput))}},
     "命令对 地址2 使能输出方式(91) → HEX输出(F1) 和校验正确",
     false},
    {"address write",
     {{true, Q(AddressWrite(2, 5))}},
     "命令 地址2 使能写地址(92) 和校验正确 | 地址帧 新地址5 和校验正确",
     false},
    {"address frame whose two addresses differ",
     {{true, WithByte(WithByte(Q(AddressFrame(5)), 5, 6), 7, 0x64)}},
     "地址帧 新地址5 和校验正确 两处新地址不同(5/6)",
     true},
    {"download block",
     {{true, PrecisionBlock()}},
     "命令 地址2 使能精度标定(97) 和校验正确 | 数据块 地址2 写精度系数(FE) 共117字节 "
     "数据104字节(26个值) 保护码正确 和校验13 5F正确 异或C3正确",
     false},
    {"download block with a changed value",
     {{true, WithByte(PrecisionBlock(), 7 + 20, 0x7F)}},
     "命令 地址2 使能精度标定(97) 和校验正确 | 数据块 地址2 写精度系数(FE) 共117字节 "
     "数据104字节(26个值) 保护码正确 和校验错误(应为13 5E) 异或错误(应为3C)",
     true},
    {"download block with a wrong guard",
     {{true, BadGuardBlock()}},
     "命令 地址2 使能精度标定(97) 和校验正确 | 数据块 地址2 写精度系数(FE) 共117字节 "
     "数据104字节(26个值) 保护码错误 和校验13 14正确 异或88正确",
     true},
    {"text data block",
     {{true, Q(BuildDownloadBlock(2, EnableFactoryInfo, OpWriteFactoryInfo,
                                  Bytes{'V', 'X', '-', '2', '0'}))}},
     nullptr,  // checked below for its content
     false},
    {"cut frame",
     {{true, Q(CommandFrame(2, OpSpeed5)).left(5)}},
     "不完整的帧(长度字节05,只有5字节)",
     true},
    {"bytes before a frame",
     {{true, Raw({0x01, 0x02}) + Q(CommandFrame(2, OpSpeed1))}},
     "未识别的2字节 | 命令 地址2 速度1(01) 和校验正确",
     true},

    // readings and replies
    {"HEX reading", {{false, Hex123}}, "HEX数据 地址2 X=1.23° Y=-0.45° 温度25℃ 和校验正确", false},
    {"HEX reading with a wrong sum",
     {{false, WithByte(Hex123, 11, 0x61)}},
     "HEX数据 地址2 X=1.23° Y=-0.45° 温度25℃ 和校验错误(应为03 60)",
     true},
    {"negative temperature and large angles",
     {{false, Q(BuildHexFrame(9, -9000, 8999, -40))}},
     "HEX数据 地址9 X=-90.00° Y=89.99° 温度-40℃ 和校验正确",
     false},
    {"two readings in one read",
     {{false, Hex123 + Hex123}},
     "HEX数据 地址2 X=1.23° Y=-0.45° 温度25℃ 和校验正确 | HEX数据 地址2 X=1.23° Y=-0.45° "
     "温度25℃ 和校验正确",
     false},
    {"cut reading", {{false, Hex123.left(8)}}, "不完整的帧(应为12字节,只有8字节)", true},
    // Another firmware's header: only the sum tells a frame, as in the reader.
    {"reading with the header 68 0B 00",
     {{false, Reheaded(Hex123, {0x68, 0x0B, 0x00})}},
     "HEX数据 地址2 X=1.23° Y=-0.45° 温度25℃ 和校验正确",
     false},
    {"reading with the header 55 AA 01",
     {{false, Reheaded(Hex123, {0x55, 0xAA, 0x01})}},
     "HEX数据 地址2 X=1.23° Y=-0.45° 温度25℃ 和校验正确",
     false},
    {"reading with a zero header and another byte 4",
     {{false, WithSum(WithByte(Reheaded(Hex123, {0, 0, 0}), 4, 0x11))}},
     "HEX数据 地址2 X=1.23° Y=-0.45° 温度25℃ 和校验正确",
     false},
    {"reading with another header and a wrong sum",
     {{false, WithByte(Reheaded(Hex123, {0x55, 0xAA, 0x01}), 11, 0x00)}},
     "HEX数据 地址2 X=1.23° Y=-0.45° 温度25℃ 和校验错误(应为03 EC)",
     true},
    {"text, then two readings of another header",
     {{false, QByteArray("OK") + Reheaded(Hex123, {0x55, 0xAA, 0x01}).repeated(2)}},
     "文本 \"OK\" | HEX数据 地址2 X=1.23° Y=-0.45° 温度25℃ 和校验正确 | HEX数据 地址2 X=1.23° "
     "Y=-0.45° 温度25℃ 和校验正确",
     false},

    {"status reply after the query",
     {{true, Status}, {false, Raw({0xAA, 0x00, 0xCC, 0x00})}},
     "状态回复 精度标定有 温度补偿无 正交补偿有 零点标定无",
     false},
    {"odd status bytes after the query",
     {{true, Status}, {false, Raw({0x01, 0xBB, 0x00, 0xDD})}},
     "状态回复 精度标定异常值01 温度补偿有 正交补偿无 零点标定有",
     true},
    {"four odd bytes without a query",
     {{true, Q(CommandFrame(2, OpSpeed1))}, {false, Raw({0x01, 0x02, 0x03, 0x04})}},
     "未识别的4字节",
     true},
    {"ASCII output",
     {{false, "ADR=002 +01.23 -00.45 T=+25.0\r\n"}},
     "文本 \"ADR=002 +01.23 -00.45 T=+25.0\\r\\n\"",
     false},
    {"factory information after its read",
     {{true, FactoryRead}, {false, "$VX20-1234$\r\n"}},
     "出厂信息 \"$VX20-1234$\\r\\n\"",
     false},
    {"values reply",
     {{false, Raw({0x68, 0x0F, 0x00, 0x02, 0xDF, 0x12, 0x34, 0x56, 0x78, 0, 0, 0, 1, 0x02, 0x6D})}},
     "数值回复 地址2 值1=12345678 值2=00000001 和校验正确",
     false},
    {"noise between text and a reading",
     {{false, QByteArray("OK") + Raw({0xFE, 0x00}) + Hex123}},
     "文本 \"OK\" | 未识别的2字节 | HEX数据 地址2 X=1.23° Y=-0.45° 温度25℃ 和校验正确",
     true},
};

}  // namespace

TEST(SensorBlockDecoder, Conversations) {
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.name);
        // The decoder keeps what was sent before, so sharing one between cases would let a status
        // query or factory read change how a later case's reply is read.
        SensorBlockDecoder d;
        DecodedBlock last;
        // Only the last block's line survives the loop; the earlier ones are there for the context
        // they leave.
        for (const auto& s : c.steps) last = s.sent ? d.Sent(s.bytes) : d.Received(s.bytes);
        if (c.text) EXPECT_EQ(last.text.toStdString(), c.text);
        // The decoded text is printed on failure, which matters most for a case with a null text,
        // where no other check would show it.
        EXPECT_EQ(last.fault, c.fault) << last.text.toStdString();
    }
}

// The block has 13 bytes around its data, so five characters give 18 in all, just as 104 data
// bytes give 117. Only this part of the line is matched, leaving the enabling command and the
// checks out of it.
TEST(SensorBlockDecoder, TextDataBlockShowsItsContent) {
    SensorBlockDecoder d;
    const auto line = d.Sent(Q(BuildDownloadBlock(2, EnableFactoryInfo, OpWriteFactoryInfo,
                                                  Bytes{'V', 'X', '-', '2', '0'})));
    EXPECT_TRUE(
        line.text.contains(QStringLiteral("写出厂信息(CE) 共18字节 数据5字节 内容\"VX-20\"")))
        << line.text.toStdString();
}

// Both lists are kept by hand: a code added to OpCodes.h is checked here only once it is entered
// in one of them.
TEST(SensorBlockDecoder, EveryOperationAndEnablingCodeHasAName) {
    const std::uint8_t operations[] = {
        OpSpeed1,           OpSpeed5,          OpFilter8,          OpFilterOff,
        OpPowerOnDelayOff,  OpSingleOutput,    OpContinuousOutput, OpY0Minus,
        OpFactoryZero,      OpYReverseOff,     OpAccelOutput,      OpBaud19200,
        OpWriteAddress,     OpStatusQuery,     OpCancelZero,       OpReadValues,
        OpWriteTemperature, OpReadFactoryInfo, OpWriteFactoryInfo, OpLoopRange,
        OpLoop20mAY,        OpAntennaAdjust,   OpAntennaCancel};
    // The code is printed as an int because a std::uint8_t would be streamed as a character.
    for (auto code : operations) EXPECT_FALSE(OperationName(code).isEmpty()) << int(code);
    const std::uint8_t enablings[] = {EnableBaud,         EnableOutputMode,  EnableAddress,
                                      EnableXReverseOn,   EnableYReverseOn,  EnableXReverseOff,
                                      EnableYReverseOff,  EnablePrecision,   EnableTemperature,
                                      EnableOrthogonal,   EnableFactoryInfo, EnableCurrentLoop,
                                      EnableAntennaAdjust};
    for (auto code : enablings) EXPECT_FALSE(EnablingName(code).isEmpty()) << int(code);
    // A code without a name gives an empty string rather than a placeholder; the "unknown code"
    // case uses the same 5A and expects 未知代码(5A) in the line.
    EXPECT_TRUE(OperationName(0x5A).isEmpty());
}

// Digits are upper case, small values keep their leading zero, and the space stands only between
// bytes, so no bytes give an empty string.
TEST(HexBytes, TwoDigitsEachSpaced) {
    EXPECT_EQ(HexBytes(Raw({0xAA, 0x05, 0x00})).toStdString(), "AA 05 00");
    EXPECT_EQ(HexBytes({}).toStdString(), "");
}
