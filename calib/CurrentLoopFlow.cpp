/*
 * Turns the texts of the current loop boxes into command blocks and sends them at once. Data
 * values and ranges share the rounding in Rounded, then pass a range check before a block is
 * built, so unusable text sends nothing. The 4 mA and 20 mA methods send only a command pair for
 * the chosen axis. No state is kept between calls.
 */
#include "CurrentLoopFlow.h"

#include <QCoreApplication>

#include "NumberRule.h"
#include "OpCodes.h"
#include "StationLog.h"

namespace tiltlink {

namespace {

// A box's number rounded halves to even; nullopt when the text has no number at all.
std::optional<double> Rounded(const QString& text) {
    const ParsedNumber n = ParseNumber(text.toStdString());
    if (!n.found) return std::nullopt;
    return RoundHalfEven(n.value);
}

}  // namespace

std::optional<std::uint16_t> CurrentLoopFlow::DataValue(const QString& text) {
    const auto v = Rounded(text);
    // Written as a negated range so that NaN, which fails every comparison, is refused too. The
    // check follows the rounding: 65535.4 becomes 65535 and passes, 65535.6 becomes 65536 and does
    // not.
    if (!v || !(*v >= 0.0 && *v <= 65535.0)) return std::nullopt;
    return static_cast<std::uint16_t>(*v);
}

Bytes CurrentLoopFlow::DataBlock(std::uint8_t address, LoopAxis axis, std::uint16_t value) {
    // High byte first: 1000 is sent as 3, 232.
    const std::uint8_t payload[] = {static_cast<std::uint8_t>(value / 256),
                                    static_cast<std::uint8_t>(value % 256)};
    return BuildDownloadBlock(address, EnableCurrentLoop,
                              axis == LoopAxis::X ? OpLoopDataX : OpLoopDataY, payload);
}

Bytes CurrentLoopFlow::RangeBlock(std::uint8_t address, std::uint8_t rangeX, std::uint8_t rangeY) {
    const std::uint8_t payload[] = {rangeX, rangeY};
    return BuildDownloadBlock(address, EnableCurrentLoop, OpLoopRange, payload);
}

// The single space means success. A refused text and a failed send return the same error, so the
// caller cannot tell them apart.
QString CurrentLoopFlow::SendData(LoopAxis axis, const QString& text) {
    const auto value = DataValue(text);
    if (!value) return LoopDataError();
    const Bytes block = DataBlock(host_.Address().Address(), axis, *value);
    return host_.Sensor().commands.SendBytes(block) ? QStringLiteral(" ") : LoopDataError();
}

void CurrentLoopFlow::Record4mA(LoopAxis axis) {
    host_.Sensor().commands.SendCommandPair(host_.Address().Address(), EnableCurrentLoop,
                                            axis == LoopAxis::X ? OpLoop4mAX : OpLoop4mAY);
}

void CurrentLoopFlow::Record20mA(LoopAxis axis) {
    host_.Sensor().commands.SendCommandPair(host_.Address().Address(), EnableCurrentLoop,
                                            axis == LoopAxis::X ? OpLoop20mAX : OpLoop20mAY);
}

bool CurrentLoopFlow::WriteRanges(const QString& textX, const QString& textY) {
    // Both boxes are checked before anything is sent, because one block carries both ranges.
    // Halves go to the even number: 30.5 becomes 30 and 31.5 becomes 32.
    const auto x = Rounded(textX), y = Rounded(textY);
    const auto rangeX = x ? ToByte(*x) : std::nullopt;
    const auto rangeY = y ? ToByte(*y) : std::nullopt;
    if (!rangeX || !rangeY) {
        // Label42 belongs to the data buttons; the operator still learns why nothing went out.
        host_.Status(QCoreApplication::translate("CurrentLoopFlow",
                                                 "角度量程必须是0到255的整数,没有写量程"));
        return false;
    }
    // Read once, so the block and both log rows name the same sensor.
    const std::uint8_t address = host_.Address().Address();
    const Bytes block = RangeBlock(address, *rangeX, *rangeY);
    // The ranges are the procedure's last step: its row, then the block's.
    if (auto* log = host_.StationLog()) {
        QJsonObject f;
        f.insert(QStringLiteral("range X (deg)"), *rangeX);
        f.insert(QStringLiteral("range Y (deg)"), *rangeY);
        log->Write(rows::Calibration(QStringLiteral("current_loop"), address, {}, f, {}));
    }
    // The result goes into the download row as well as to the caller, so a failed send is logged
    // too.
    const bool sent = host_.Sensor().commands.SendBytes(block);
    if (auto* log = host_.StationLog())
        log->Write(rows::Download(QStringLiteral("current_loop"), address, {}, block, sent));
    return sent;
}

}  // namespace tiltlink
