/*
 * Puts the blocks on the sensor port into words: Sent reads frames that start AA AA, Received
 * reads HEX readings, replies that start 68, status bytes and plain text. Both walk the block from
 * front to back and add one part per frame or run of bytes; a bad sum or unknown bytes set the
 * fault flag while the rest is still described. They share lastCode_, which Sent sets and Received
 * uses to recognise a status or factory reply, so blocks must come in the order they went. Codes
 * are named from two tables, operations and enablings.
 */
#include "FrameDecode.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <array>
#include <bit>
#include <span>

#include "Frames.h"
#include "OpCodes.h"

namespace tiltlink {

namespace {

struct CodeName {
    std::uint8_t code;
    const char* name;
};

constexpr CodeName Operations[] = {
    {OpSpeed1, QT_TRANSLATE_NOOP("FrameDecode", "速度1")},
    {OpSpeed2, QT_TRANSLATE_NOOP("FrameDecode", "速度2")},
    {OpSpeed3, QT_TRANSLATE_NOOP("FrameDecode", "速度3")},
    {OpSpeed4, QT_TRANSLATE_NOOP("FrameDecode", "速度4")},
    {OpSpeed5, QT_TRANSLATE_NOOP("FrameDecode", "速度5")},
    {OpFilter1, QT_TRANSLATE_NOOP("FrameDecode", "滤波1")},
    {OpFilter2, QT_TRANSLATE_NOOP("FrameDecode", "滤波2")},
    {OpFilter3, QT_TRANSLATE_NOOP("FrameDecode", "滤波3")},
    {OpFilter4, QT_TRANSLATE_NOOP("FrameDecode", "滤波4")},
    {OpFilter5, QT_TRANSLATE_NOOP("FrameDecode", "滤波5")},
    {OpFilter6, QT_TRANSLATE_NOOP("FrameDecode", "滤波6")},
    {OpFilter7, QT_TRANSLATE_NOOP("FrameDecode", "滤波7")},
    {OpFilter8, QT_TRANSLATE_NOOP("FrameDecode", "滤波8")},
    {OpFilterOff, QT_TRANSLATE_NOOP("FrameDecode", "取消滤波")},
    {OpPowerOnDelay1s, QT_TRANSLATE_NOOP("FrameDecode", "上电延时1秒")},
    {OpPowerOnDelay3s, QT_TRANSLATE_NOOP("FrameDecode", "上电延时3秒")},
    {OpPowerOnDelay5s, QT_TRANSLATE_NOOP("FrameDecode", "上电延时5秒")},
    {OpPowerOnDelayOff, QT_TRANSLATE_NOOP("FrameDecode", "取消上电延时")},
    {OpSingleOutput, QT_TRANSLATE_NOOP("FrameDecode", "单次输出")},
    {OpContinuousOutput, QT_TRANSLATE_NOOP("FrameDecode", "连续输出")},
    {OpX0Plus, QT_TRANSLATE_NOOP("FrameDecode", "X0+")},
    {OpX0Minus, QT_TRANSLATE_NOOP("FrameDecode", "X0-")},
    {OpY0Plus, QT_TRANSLATE_NOOP("FrameDecode", "Y0+")},
    {OpY0Minus, QT_TRANSLATE_NOOP("FrameDecode", "Y0-")},
    {OpZeroX, QT_TRANSLATE_NOOP("FrameDecode", "X角度置零")},
    {OpZeroY, QT_TRANSLATE_NOOP("FrameDecode", "Y角度置零")},
    {OpFactoryZero, QT_TRANSLATE_NOOP("FrameDecode", "恢复工厂零点")},
    {OpXReverseOn, QT_TRANSLATE_NOOP("FrameDecode", "设置X反向")},
    {OpYReverseOn, QT_TRANSLATE_NOOP("FrameDecode", "设置Y反向")},
    {OpXReverseOff, QT_TRANSLATE_NOOP("FrameDecode", "取消X反向")},
    {OpYReverseOff, QT_TRANSLATE_NOOP("FrameDecode", "取消Y反向")},
    {OpAsciiOutput, QT_TRANSLATE_NOOP("FrameDecode", "ASCII输出")},
    {OpHexOutput, QT_TRANSLATE_NOOP("FrameDecode", "HEX输出")},
    {OpAccelOutput, QT_TRANSLATE_NOOP("FrameDecode", "加速度输出")},
    {OpBaud38400, QT_TRANSLATE_NOOP("FrameDecode", "波特率38400")},
    {OpBaud4800, QT_TRANSLATE_NOOP("FrameDecode", "波特率4800")},
    {OpBaud9600, QT_TRANSLATE_NOOP("FrameDecode", "波特率9600")},
    {OpBaud19200, QT_TRANSLATE_NOOP("FrameDecode", "波特率19200")},
    {OpWriteAddress, QT_TRANSLATE_NOOP("FrameDecode", "写地址")},
    {OpStatusQuery, QT_TRANSLATE_NOOP("FrameDecode", "读状态")},
    {OpCancelZero, QT_TRANSLATE_NOOP("FrameDecode", "取消零点标定")},
    {OpCancelOrthogonal, QT_TRANSLATE_NOOP("FrameDecode", "取消正交补偿")},
    {OpCancelTemperature, QT_TRANSLATE_NOOP("FrameDecode", "取消温度补偿")},
    {OpReadValues, QT_TRANSLATE_NOOP("FrameDecode", "读数值")},
    {OpWritePrecision, QT_TRANSLATE_NOOP("FrameDecode", "写精度系数")},
    {OpWriteOrthogonal, QT_TRANSLATE_NOOP("FrameDecode", "写正交系数")},
    {OpWriteTemperature, QT_TRANSLATE_NOOP("FrameDecode", "写温度系数")},
    {OpReadFactoryInfo, QT_TRANSLATE_NOOP("FrameDecode", "读出厂信息")},
    {OpWriteFactoryInfo, QT_TRANSLATE_NOOP("FrameDecode", "写出厂信息")},
    {OpLoopDataX, QT_TRANSLATE_NOOP("FrameDecode", "4-20mA X数据")},
    {OpLoop4mAX, QT_TRANSLATE_NOOP("FrameDecode", "4-20mA X 4mA点")},
    {OpLoop20mAX, QT_TRANSLATE_NOOP("FrameDecode", "4-20mA X 20mA点")},
    {OpLoopDataY, QT_TRANSLATE_NOOP("FrameDecode", "4-20mA Y数据")},
    {OpLoop4mAY, QT_TRANSLATE_NOOP("FrameDecode", "4-20mA Y 4mA点")},
    {OpLoop20mAY, QT_TRANSLATE_NOOP("FrameDecode", "4-20mA Y 20mA点")},
    {OpLoopRange, QT_TRANSLATE_NOOP("FrameDecode", "4-20mA量程")},
    {OpAntennaAdjust, QT_TRANSLATE_NOOP("FrameDecode", "天线调整")},
    {OpAntennaCancel, QT_TRANSLATE_NOOP("FrameDecode", "取消天线调整")},
};

constexpr CodeName Enablings[] = {
    {EnableBaud, QT_TRANSLATE_NOOP("FrameDecode", "使能波特率")},
    {EnableOutputMode, QT_TRANSLATE_NOOP("FrameDecode", "使能输出方式")},
    {EnableAddress, QT_TRANSLATE_NOOP("FrameDecode", "使能写地址")},
    {EnableXReverseOn, QT_TRANSLATE_NOOP("FrameDecode", "使能设置X反向")},
    {EnableYReverseOn, QT_TRANSLATE_NOOP("FrameDecode", "使能设置Y反向")},
    {EnableXReverseOff, QT_TRANSLATE_NOOP("FrameDecode", "使能取消X反向")},
    {EnableYReverseOff, QT_TRANSLATE_NOOP("FrameDecode", "使能取消Y反向")},
    {EnablePrecision, QT_TRANSLATE_NOOP("FrameDecode", "使能精度标定")},
    {EnableTemperature, QT_TRANSLATE_NOOP("FrameDecode", "使能温度补偿")},
    {EnableOrthogonal, QT_TRANSLATE_NOOP("FrameDecode", "使能正交补偿")},
    {EnableFactoryInfo, QT_TRANSLATE_NOOP("FrameDecode", "使能出厂信息")},
    {EnableCurrentLoop, QT_TRANSLATE_NOOP("FrameDecode", "使能4-20mA")},
    {EnableAntennaAdjust, QT_TRANSLATE_NOOP("FrameDecode", "使能天线调整")},
};

// Codes whose data block carries single-precision values.
constexpr std::uint8_t FloatBlocks[] = {OpWritePrecision, OpWriteOrthogonal, OpWriteTemperature,
                                        OpAntennaAdjust};

// Taking the table by reference keeps its size N, so both tables go through one search. An unknown
// code gives an empty string, which CodeText relies on to try the other table.
template <std::size_t N>
QString Lookup(const CodeName (&table)[N], std::uint8_t code) {
    for (const auto& c : table)
        if (c.code == code) return QCoreApplication::translate("FrameDecode", c.name);
    return {};
}

// Only the low byte counts, so callers may pass a whole sum: 0x15F gives "5F", and shifted right
// by 8 it gives "01".
QString Hex2(unsigned v) {
    return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

// "速度5(05)"; an unknown code as "未知代码(5A)". In the first frame of a pair the enabling
// name is tried first, elsewhere the operation name.
QString CodeText(std::uint8_t code, bool enablingFirst) {
    QString name = enablingFirst ? EnablingName(code) : OperationName(code);
    // The other table is tried before giving up, so an enabling command sent alone still gets its
    // name. The order matters only for a code that is in both tables.
    if (name.isEmpty()) name = enablingFirst ? OperationName(code) : EnablingName(code);
    if (name.isEmpty()) name = QCoreApplication::translate("FrameDecode", "未知代码");
    return name + QLatin1Char('(') + Hex2(code) + QLatin1Char(')');
}

// The 16-bit sum of frame[0..n) compared with the two bytes that follow it.
QString SumCheck(std::span<const std::uint8_t> frame, std::size_t n, bool& fault) {
    // The frame must reach at least two bytes past n. The high byte comes first: AA AA 05 01 05
    // adds up to 0x15F, so 01 5F has to follow. Anything above 16 bits is dropped.
    const std::uint32_t sum = ByteSum(frame.first(n));
    const unsigned hi = (sum >> 8) & 0xFF, lo = sum & 0xFF;
    if (frame[n] == hi && frame[n + 1] == lo)
        return QCoreApplication::translate("FrameDecode", "和校验正确");
    // The flag is only set here, never cleared, so one flag can collect over all the frames of a
    // block.
    fault = true;
    return QCoreApplication::translate("FrameDecode", "和校验错误(应为%1 %2)")
        .arg(Hex2(hi), Hex2(lo));
}

// DEL and bytes from 0x80 up do not count as text. The line ends and the tab do, since ShownText
// has escapes for them.
bool Printable(std::uint8_t b) {
    return (b >= 0x20 && b < 0x7F) || b == '\r' || b == '\n' || b == '\t';
}

// Text as shown in a line: control characters as escapes, so the line stays one line.
QString ShownText(std::span<const std::uint8_t> bytes) {
    QString out;
    for (auto b : bytes) {
        if (b == '\r')
            out += QStringLiteral("\\r");
        else if (b == '\n')
            out += QStringLiteral("\\n");
        else if (b == '\t')
            out += QStringLiteral("\\t");
        else
            out += QChar(b);
    }
    return out;
}

// 1234 gives "12.34" and -5 gives "-0.05".
QString Degrees(int hundredths) { return QString::number(hundredths / 100.0, 'f', 2); }

// A reply frame of the simulator's firmware starts 68 L 00 with L its whole length (at least
// 7); its last two bytes are the sum of the bytes before them.
bool ReplyFrameAt(std::span<const std::uint8_t> b, std::size_t at) {
    // A true result does not say that the frame is all there; LongerReplyAt and Received compare
    // its length with the bytes left.
    return at <= b.size() && ReplyFrameLength(b.subspan(at)).has_value();
}

// A reply frame of another length than a HEX frame that is all there and carries its sum.
bool LongerReplyAt(std::span<const std::uint8_t> b, std::size_t at) {
    // Any length but 12 counts, shorter ones too. The header test comes first because b[at + 1]
    // can be read only when there is a header.
    if (!ReplyFrameAt(b, at)) return false;
    const std::size_t length = b[at + 1];
    if (length == static_cast<std::size_t>(HexFrameSize) || at + length > b.size()) return false;
    return IsReplyFrame(b.subspan(at, length));
}

// A HEX output frame at the position: 12 bytes with a correct sum, whatever their header (the
// reader's own rule). A whole reply frame of another length that starts there comes first.
bool HexFrameAt(std::span<const std::uint8_t> b, std::size_t at) {
    // The order of the tests matters: the size check keeps subspan within the block, and the reply
    // check keeps the first twelve bytes of a longer reply, whose sum may fit by chance, from
    // being taken as a reading.
    return at + HexFrameSize <= b.size() && !LongerReplyAt(b, at) &&
           IsHexFrame(b.subspan(at, HexFrameSize));
}

QString HexDataText(std::span<const std::uint8_t> f, const QString& sum) {
    const auto r = DecodeHexFrame(f);
    return QCoreApplication::translate("FrameDecode", "HEX数据 地址%1 X=%2° Y=%3° 温度%4℃ %5")
        .arg(r->address)
        .arg(Degrees(r->x100), Degrees(r->y100))
        .arg(r->temperature)
        .arg(sum);
}

// A frame on the sensor's output side starts AA AA L with L the bytes from L to the end.
bool CommandFrameAt(std::span<const std::uint8_t> b, std::size_t at) {
    return at + 3 <= b.size() && b[at] == 0xAA && b[at + 1] == 0xAA;
}

}  // namespace

QString OperationName(std::uint8_t code) { return Lookup(Operations, code); }
QString EnablingName(std::uint8_t code) { return Lookup(Enablings, code); }

QString HexBytes(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size() * 3);
    for (char c : bytes) {
        if (!out.isEmpty()) out += QLatin1Char(' ');
        out += Hex2(static_cast<unsigned char>(c));
    }
    return out;
}

// Walks the block frame by frame and tells the kinds apart by length: 7 is a command, 8 with
// OpWriteAddress an address frame, 13 or more a data block. lastCode_ ends up as the code of the
// last frame of these kinds, whether or not its checks passed.
DecodedBlock SensorBlockDecoder::Sent(const QByteArray& bytes) {
    const auto b = std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                             static_cast<std::size_t>(bytes.size()));
    DecodedBlock out;
    QStringList parts;
    struct Command {
        std::uint8_t address, code;
    };
    std::vector<Command> commands;
    std::size_t at = 0;
    while (at < b.size()) {
        if (!CommandFrameAt(b, at)) {
            // Starting at at + 1 makes each round take at least one byte. The run ends at the next
            // frame start or with the block, so a good frame after stray bytes is still decoded.
            std::size_t end = at + 1;
            while (end < b.size() && !CommandFrameAt(b, end)) ++end;
            parts << QCoreApplication::translate("FrameDecode", "未识别的%1字节").arg(end - at);
            out.fault = true;
            at = end;
            continue;
        }
        // The length byte does not count the two AA, so 05 stands for a frame of 7 bytes: AA AA,
        // length, address, code and two sum bytes.
        const std::size_t length = b[at + 2] + 2u;
        // Nothing below 7 has room for those fields. A wrong length leaves no way to tell where
        // the next frame starts, so the remaining bytes are counted and the walk ends.
        if (length < 7 || at + length > b.size()) {
            parts << QCoreApplication::translate("FrameDecode", "不完整的帧(长度字节%1,只有%2字节)")
                         .arg(Hex2(b[at + 2]))
                         .arg(b.size() - at);
            out.fault = true;
            break;
        }
        const auto f = b.subspan(at, length);
        // Only the frame at the start of the block, with another header right behind it, is read
        // as the enabling half of a pair.
        const bool firstOfPair = length == 7 && at == 0 && b.size() > 7 && CommandFrameAt(b, 7);
        if (length == 7) {
            commands.push_back({f[3], f[4]});
            lastCode_ = f[4];
            parts << QCoreApplication::translate("FrameDecode", "命令 地址%1 %2 %3")
                         .arg(f[3])
                         .arg(CodeText(f[4], firstOfPair), SumCheck(f, 5, out.fault));
        } else if (length == 8 && f[4] == OpWriteAddress) {
            // The new address stands twice, at 3 and 5, with the code between; the sum covers the
            // first 6 bytes.
            QString text = QCoreApplication::translate("FrameDecode", "地址帧 新地址%1 %2")
                               .arg(f[3])
                               .arg(SumCheck(f, 6, out.fault));
            if (f[3] != f[5]) {
                text += QCoreApplication::translate("FrameDecode", " 两处新地址不同(%1/%2)")
                            .arg(f[3])
                            .arg(f[5]);
                out.fault = true;
            }
            parts << text;
            lastCode_ = OpWriteAddress;
        } else if (length >= 13) {
            // address, code, the five guard bytes, the data, 16-bit sum and XOR of all before.
            const std::size_t data = length - 13;
            QString text =
                QCoreApplication::translate("FrameDecode", "数据块 地址%1 %2 共%3字节 数据%4字节")
                    .arg(f[3])
                    .arg(CodeText(f[4], false))
                    .arg(length)
                    .arg(data);
            const bool floats = std::find(std::begin(FloatBlocks), std::end(FloatBlocks), f[4]) !=
                                std::end(FloatBlocks);
            const auto payload = f.subspan(10, data);
            // Float data that is a whole number of 4-byte values is shown as a count: 24 bytes
            // give 6 values. Any other payload is shown as text if all of it is printable. The
            // test for an empty payload is needed because all_of holds for one.
            if (floats && data % 4 == 0) {
                text += QCoreApplication::translate("FrameDecode", "(%1个值)").arg(data / 4);
            } else if (!payload.empty() && std::all_of(payload.begin(), payload.end(), Printable)) {
                text += QCoreApplication::translate("FrameDecode", " 内容\"%1\"")
                            .arg(ShownText(payload));
            }
            // The guard fills bytes 5 to 9, between the code and the data; that is why the payload
            // starts at 10.
            const bool guardOk = std::equal(WriteGuard.begin(), WriteGuard.end(), f.begin() + 5);
            text += guardOk ? QCoreApplication::translate("FrameDecode", " 保护码正确")
                            : QCoreApplication::translate("FrameDecode", " 保护码错误");
            out.fault |= !guardOk;
            // Sum and XOR both cover the bytes before the last three. The XOR leaves out the two
            // sum bytes.
            const std::size_t body = length - 3;
            const std::uint32_t sum = ByteSum(f.first(body));
            const unsigned x = ByteXor(f.first(body));
            const bool sumOk = f[body] == ((sum >> 8) & 0xFF) && f[body + 1] == (sum & 0xFF);
            text += sumOk ? QCoreApplication::translate("FrameDecode", " 和校验%1 %2正确")
                                .arg(Hex2(sum >> 8), Hex2(sum))
                          : QCoreApplication::translate("FrameDecode", " 和校验错误(应为%1 %2)")
                                .arg(Hex2(sum >> 8), Hex2(sum));
            text +=
                f[body + 2] == x
                    ? QCoreApplication::translate("FrameDecode", " 异或%1正确").arg(Hex2(x))
                    : QCoreApplication::translate("FrameDecode", " 异或错误(应为%1)").arg(Hex2(x));
            out.fault |= !sumOk || f[body + 2] != x;
            parts << text;
            lastCode_ = f[4];
        } else {
            // Length 8 with another code, or 9 to 12. lastCode_ keeps its value, and the walk goes
            // on because the length is known.
            parts << QCoreApplication::translate("FrameDecode", "未知帧 长度字节%1 共%2字节")
                         .arg(Hex2(b[at + 2]))
                         .arg(length);
            out.fault = true;
        }
        at += length;
    }
    // A pair of one address, enabling code first, reads as one command.
    if (commands.size() == 2 && parts.size() == 2 && b.size() == 14 &&
        commands[0].address == commands[1].address && !EnablingName(commands[0].code).isEmpty()) {
        const auto f = b.subspan(0, 7), g = b.subspan(7, 7);
        bool fault = false;
        // The loop has already checked both sums and set out.fault; this local flag only decides
        // the wording: one text when both are right, both texts when either is wrong.
        const QString s1 = SumCheck(f, 5, fault), s2 = SumCheck(g, 5, fault);
        out.text = QCoreApplication::translate("FrameDecode", "命令对 地址%1 %2 → %3 %4")
                       .arg(commands[0].address)
                       .arg(CodeText(commands[0].code, true), CodeText(commands[1].code, false),
                            fault ? s1 + QLatin1Char('/') + s2 : s1);
        return out;
    }
    if (parts.isEmpty()) return {QCoreApplication::translate("FrameDecode", "空"), true};
    out.text = parts.join(QStringLiteral(" | "));
    return out;
}

// Tries the forms that fill the whole block first, four status bytes and then twelve bytes with a
// wrong sum, and only then walks it. At each position a HEX reading is tried before a reply, and
// what is neither becomes a run of text or of unknown bytes.
DecodedBlock SensorBlockDecoder::Received(const QByteArray& bytes) {
    const auto b = std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                             static_cast<std::size_t>(bytes.size()));
    DecodedBlock out;
    if (b.empty()) return {QCoreApplication::translate("FrameDecode", "空"), true};

    // The status reply: four bytes, each 00 or its mark; named so only after a status query
    // or when every byte is one of the two.
    static constexpr std::array<std::uint8_t, 4> marks = {0xAA, 0xBB, 0xCC, 0xDD};
    static const char* const markNames[] = {
        QT_TRANSLATE_NOOP("FrameDecode", "精度标定"), QT_TRANSLATE_NOOP("FrameDecode", "温度补偿"),
        QT_TRANSLATE_NOOP("FrameDecode", "正交补偿"), QT_TRANSLATE_NOOP("FrameDecode", "零点标定")};
    if (b.size() == 4) {
        bool plain = true;
        // AA 00 CC 00 is plain: the first and third marks are set, the others are not. AA in
        // second place is not plain, since each mark belongs to its position.
        for (int i = 0; i < 4; ++i) plain &= b[i] == 0 || b[i] == marks[i];
        // Without a status query before it, a block with an odd value goes on to the tests below;
        // after one it is listed, with the odd value in hex and a fault.
        if (plain || lastCode_ == OpStatusQuery) {
            QStringList items;
            for (int i = 0; i < 4; ++i) {
                const QString name = QCoreApplication::translate("FrameDecode", markNames[i]);
                if (b[i] == marks[i])
                    items << QCoreApplication::translate("FrameDecode", "%1有").arg(name);
                else if (b[i] == 0)
                    items << QCoreApplication::translate("FrameDecode", "%1无").arg(name);
                else
                    items << QCoreApplication::translate("FrameDecode", "%1异常值%2")
                                 .arg(name, Hex2(b[i]));
            }
            out.fault = !plain;
            out.text = QCoreApplication::translate("FrameDecode", "状态回复 %1")
                           .arg(items.join(QLatin1Char(' ')));
            return out;
        }
    }

    // Twelve bytes that are neither a frame nor text are what the HEX reader shows as a
    // reading with "数据校验错误": shown the same way, with the sum they should have had.
    if (b.size() == static_cast<std::size_t>(HexFrameSize) && !IsHexFrame(b) &&
        !ReplyFrameAt(b, 0) && !std::all_of(b.begin(), b.end(), Printable))
        return {HexDataText(b, SumCheck(b, 10, out.fault)), true};

    QStringList parts;
    std::size_t at = 0;
    while (at < b.size()) {
        // A reading whose first bytes are also a reply header of length 12 ends here when its sum
        // is right; only one with a wrong sum reaches the reply branch.
        if (HexFrameAt(b, at)) {
            const auto f = b.subspan(at, HexFrameSize);
            parts << HexDataText(f, SumCheck(f, 10, out.fault));
            at += HexFrameSize;
            continue;
        }
        if (ReplyFrameAt(b, at)) {
            const std::size_t length = b[at + 1];
            // The header promises more than the block holds: 68 0F 00 with 10 bytes left is a
            // frame of 15 cut short. Nothing after it is looked at.
            if (at + length > b.size()) {
                parts << QCoreApplication::translate("FrameDecode",
                                                     "不完整的帧(应为%1字节,只有%2字节)")
                             .arg(length)
                             .arg(b.size() - at);
                out.fault = true;
                break;
            }
            const auto f = b.subspan(at, length);
            const QString sum = SumCheck(f, length - 2, out.fault);
            if (length == static_cast<std::size_t>(HexFrameSize) && f[4] == HexByte4) {
                // The simulator's header with a wrong sum: still shown as the reading it was
                // meant to be, with the sum it should have had.
                parts << HexDataText(f, sum);
            } else if (length == static_cast<std::size_t>(ReplyLength(OpReadValues)) &&
                       f[4] == OpReadValues) {
                // Four bytes, high byte first, as eight hex digits: 41 20 00 00 gives 41200000.
                // The words start at 5 and 9, behind address and code, and are shown raw.
                auto word = [&](std::size_t i) {
                    return QStringLiteral("%1")
                        .arg(static_cast<std::uint32_t>(f[i] << 24 | f[i + 1] << 16 |
                                                        f[i + 2] << 8 | f[i + 3]),
                             8, 16, QLatin1Char('0'))
                        .toUpper();
                };
                parts << QCoreApplication::translate("FrameDecode",
                                                     "数值回复 地址%1 值1=%2 值2=%3 %4")
                             .arg(f[3])
                             .arg(word(5), word(9), sum);
            } else {
                parts << QCoreApplication::translate("FrameDecode",
                                                     "数据帧 地址%1 代码%2 共%3字节 %4")
                             .arg(f[3])
                             .arg(Hex2(f[4]))
                             .arg(length)
                             .arg(sum);
            }
            at += length;
            continue;
        }
        // No frame starts here, so the loop below takes at least this byte and the walk moves on.
        // The run ends where a frame starts or where printable changes to unprintable or back.
        std::size_t end = at;
        const bool text = Printable(b[at]);
        while (end < b.size() && !ReplyFrameAt(b, end) && !HexFrameAt(b, end) &&
               Printable(b[end]) == text)
            ++end;
        const auto run = b.subspan(at, end - at);
        if (text) {
            // A leading $ counts only after a factory-info request; the same bytes at another time
            // are shown as plain text, which is no fault either.
            const bool factory =
                lastCode_ == OpReadFactoryInfo && run.size() >= 2 && run.front() == '$';
            parts << (factory ? QCoreApplication::translate("FrameDecode", "出厂信息 \"%1\"")
                              : QCoreApplication::translate("FrameDecode", "文本 \"%1\""))
                         .arg(ShownText(run));
        } else {
            parts << QCoreApplication::translate("FrameDecode", "未识别的%1字节").arg(run.size());
            out.fault = true;
        }
        at = end;
    }
    out.text = parts.join(QStringLiteral(" | "));
    return out;
}

}  // namespace tiltlink
