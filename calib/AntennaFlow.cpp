/*
 * Takes the antenna pitch adjustment from its data file to the block sent to the sensor.
 * CreateFile registers the file path with the host's records, RecordPitch arms one pitch line for
 * it, and FirstAdjustment computes three values from the file, asks the operator and sends them.
 * It keeps values 1 and 3 in adjustParam1_ and adjustParam3_, which SecondAdjustment puts around a
 * typed angle; until a first adjustment has been confirmed both are 0. Both adjustments validate
 * through AdjustmentBlock and then log and transmit through Send.
 */
#include "AntennaFlow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "Calc.h"
#include "CalcFailureText.h"
#include "Downloads.h"
#include "NumberRule.h"
#include "OpCodes.h"
#include "StationLog.h"

namespace tiltlink {

namespace {

QString Native(const QString& file) { return QDir::toNativeSeparators(file); }

QString Degrees(double v) { return QString::number(v, 'f', 3); }

}  // namespace

std::optional<Bytes> AntennaFlow::AdjustmentBlock(std::uint8_t address,
                                                  const std::array<double, 3>& values,
                                                  QString* error) {
    // Rows count from 1 here, so first = 1 with AntennaValues = 3 takes the whole array. On
    // failure the reason is written through error, so it must point to a string.
    return CoefficientBlock(address, EnableAntennaAdjust, OpAntennaAdjust,
                            {values.begin(), values.end()}, 1, AntennaValues, error);
}

// The outcome is taken and returned by value, so a version or values filled in before the failure
// still reach the caller.
AntennaOutcome AntennaFlow::Stop(AntennaOutcome o, FlowEnd end) {
    o.end = std::move(end);
    host_.Op().Message(o.end.reason);
    return o;
}

// o.values must be filled before the call, because the calibration row reads them. That row is
// written before the bytes go out and the download row after, so a failed send still leaves both.
// On success o.end is not touched and keeps its default, Done.
bool AntennaFlow::Send(AntennaOutcome& o, const Bytes& block, const QString& recordFile) {
    auto& s = host_.Sensor();
    const std::uint8_t address = host_.Address().Address();
    if (auto* log = host_.StationLog()) {
        QJsonObject f;
        f.insert(QStringLiteral("pitch axis elevation (deg)"), o.values[0]);
        f.insert(QStringLiteral("mounting deviation (deg)"), o.values[1]);
        f.insert(QStringLiteral("pitch zero (deg)"), o.values[2]);
        f.insert(QStringLiteral("step"),
                 recordFile.isEmpty() ? QStringLiteral("second") : QStringLiteral("first"));
        log->Write(rows::Calibration(QStringLiteral("antenna"), address, recordFile, f, {}));
    }
    const bool sent = s.commands.SendBytes(block);
    if (auto* log = host_.StationLog())
        log->Write(rows::Download(QStringLiteral("antenna"), address, recordFile, block, sent));
    if (sent) return o.downloaded = true;
    // The port state matters only after a failed send: a closed port ends as Refused, an open one
    // as Failed.
    const bool open = s.link.IsOpen();
    o.end = FlowEnd::NotSent(
        open, open ? QCoreApplication::translate("AntennaFlow", "调整值发送失败,没有下载")
                   : QCoreApplication::translate("AntennaFlow", "串口未打开,调整值没有下载"));
    host_.Op().Message(o.end.reason);
    return false;
}

bool AntennaFlow::CreateFile(const QString& pitchPath) {
    auto& records = host_.Records();
    // Until a file is really made, no pitch line may go anywhere.
    records.SetAntennaRecordPath({});
    const QString folder = UserPaths::FolderPart(pitchPath);
    // Trimming makes a folder of blanks count as missing; the file name below is tested the same
    // way.
    if (folder.trimmed().isEmpty()) {
        host_.Op().Message(
            QCoreApplication::translate("AntennaFlow",
                                        "保存数据的路径没有文件夹,请写完整的路径,例如 "
                                        "C:\\天线调整数据\\俯仰数据.txt"));
        return false;
    }
    if (UserPaths::FileNamePart(pitchPath).trimmed().isEmpty()) {
        host_.Op().Message(QCoreApplication::translate("AntennaFlow", "请在路径后写上文件名"));
        return false;
    }
    const UserPaths& paths = records.Paths();
    if (!paths.EnsureWorkingFolder(folder)) {
        // Both texts go into one arg call, which fills %1 and %2 in a single pass. With two
        // chained calls, a folder whose name contains "%2" would have that part replaced too.
        host_.Op().Message(
            QCoreApplication::translate("AntennaFlow", "无法创建文件夹 %1: %2")
                .arg(Native(paths.Resolve(folder)), EnsureFolder(paths.Resolve(folder))));
        return false;
    }
    const QString file = paths.Resolve(pitchPath);
    // Leaving here keeps the record path empty, as it was cleared at the top.
    if (!flow::CreateRecordFile(host_, file)) return false;
    // The records get the path as typed, while the file itself is made at the resolved one.
    records.SetAntennaRecordPath(pitchPath);
    host_.Status(QCoreApplication::translate("AntennaFlow", "俯仰数据文件: %1").arg(Native(file)));
    return true;
}

bool AntennaFlow::RecordPitch() {
    if (host_.Records().ArmAntennaRecord()) return true;
    host_.Op().Message(
        QCoreApplication::translate("AntennaFlow", "还没有俯仰数据文件,请先按\"创建文件\""));
    return false;
}

AntennaOutcome AntennaFlow::FirstAdjustment(const QString& pitchPath) {
    AntennaOutcome o;
    // The path given now replaces the one from CreateFile, and it stays in force even when the
    // calculation below fails.
    host_.Records().SetAntennaRecordPath(pitchPath);
    const QString file = host_.Records().Paths().Resolve(pitchPath);
    // The calculation takes a narrow string, so the name is first turned into the encoding the
    // platform uses for file names.
    const calc::Result result = calc::Rotation(QFile::encodeName(file).toStdString());
    if (!result.ok) {
        const QString reason = CalcFailureText(result.failure);
        host_.Status(QCoreApplication::translate("AntennaFlow", "转动计算失败: %1").arg(reason),
                     QString::fromStdString(result.error));
        return Stop(o, FlowEnd::Failed(QCoreApplication::translate(
                                           "AntennaFlow",
                                           "转动计算失败,没有下载调整值: %1\n请检查俯仰数据文件 %2")
                                           .arg(reason, Native(file))));
    }
    // Set before the rows are checked, so the version is returned even when the adjustment stops
    // further down.
    o.version = QCoreApplication::translate("AntennaFlow", "转动控件版本号:") +
                QString::fromStdString(result.version);
    QString invalid;
    const std::uint8_t address = host_.Address().Address();
    std::optional<Bytes> block;
    // Fewer than three rows leave both block and invalid empty, which is how the status line below
    // tells missing rows from a bad value. Rows after the third are ignored.
    if (result.rows.size() >= AntennaValues)
        block =
            AdjustmentBlock(address, {result.rows[0], result.rows[1], result.rows[2]}, &invalid);
    if (!block) {
        host_.Status(QCoreApplication::translate("AntennaFlow", "转动计算结果: %1")
                         .arg(invalid.isEmpty()
                                  ? QCoreApplication::translate("AntennaFlow", "不足3行")
                                  : invalid));
        return Stop(o, FlowEnd::Failed(QCoreApplication::translate(
                           "AntennaFlow", "转动计算结果无效,没有下载调整值")));
    }
    // AdjustmentBlock has already refused what single precision cannot hold, so this narrowing
    // stays in range. The question and the log then show the narrowed values.
    for (std::size_t i = 0; i < 3; ++i) o.values[i] = static_cast<float>(result.rows[i]);
    // The readings cannot show which way the antenna was swept; the calculation reads the
    // sweep upwards. A sweep taken downwards gives a deviation 180 degrees off, so the
    // operator confirms the direction before anything is downloaded.
    const bool go = host_.Op().Question(
        QCoreApplication::translate(
            "AntennaFlow",
            "俯仰数据按由低到高的扫描计算: 第一条记录是最低俯仰, 最后一条是最高俯仰。\n"
            "安装偏差角 %1°, 俯仰轴仰角 %2°, 俯仰零点 %3°。\n"
            "如果数据是由高到低记录的, 安装偏差角相差180°: 请按\"取消\", "
            "由低到高重新记录。\n按\"确定\"下载调整值。")
            .arg(Degrees(o.values[1]), Degrees(o.values[0]), Degrees(o.values[2])));
    // A cancel skips Stop, so no further message follows the operator's own answer, and the
    // parameters of an earlier adjustment stay as they were.
    if (!go) {
        o.end = FlowEnd::Cancelled(QCoreApplication::translate("AntennaFlow", "没有下载调整值"));
        return o;
    }
    // Stored after the confirmation but before the send, so a second adjustment uses these values
    // even if this download fails.
    adjustParam1_ = o.values[0];
    adjustParam3_ = o.values[2];
    Send(o, *block, file);
    return o;
}

AntennaOutcome AntennaFlow::SecondAdjustment(const QString& angleText) {
    AntennaOutcome o;
    const double angle = NumberValue(angleText.toStdString());
    QString invalid;
    // An angle beyond single precision (or not finite) would reach the sensor as infinity.
    const auto block =
        AdjustmentBlock(host_.Address().Address(), {adjustParam1_, angle, adjustParam3_}, &invalid);
    // The row reason in invalid is not passed on; a bad typed angle is unusable input and so ends
    // as Refused.
    if (!block)
        return Stop(o, FlowEnd::Refused(QCoreApplication::translate(
                           "AntennaFlow", "安装偏差角无效,没有下载调整值")));
    // Send logs these values, so they are set first. The empty file name in the call marks the
    // logged step as "second".
    o.values = {adjustParam1_, static_cast<float>(angle), adjustParam3_};
    Send(o, *block, {});
    return o;
}

// The stored parameters are not cleared, so a second adjustment after a cancel still builds on the
// last confirmed first one.
void AntennaFlow::CancelAdjustment() {
    host_.Sensor().commands.SendCommandPair(host_.Address().Address(), EnableAntennaAdjust,
                                            OpAntennaCancel);
}

}  // namespace tiltlink
