/*
 * Records acceleration lines for the precision calibration and turns a finished record file into
 * coefficients for the sensor. CreateFile, AccelOutput and RecordAccel gather the data, with the
 * file path kept in the host's dialog memory and recorder state. AngleCompensation works from
 * whichever file the operator opens and goes through calculation, coefficient block, station log,
 * download and figure in that order. A step that fails ends the run through Stop, so nothing is
 * sent unless a valid block was built.
 */
#include "PrecisionFlow.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include "Calc.h"
#include "CalcFailureText.h"
#include "CalibrationLog.h"
#include "Downloads.h"
#include "OpCodes.h"
#include "Readers.h"
#include "StationLog.h"
#include "Verdicts.h"

namespace tiltlink {

void PrecisionFlow::CreateFile() {
    // Replacing an existing record file asks first: a finished calibration's data is precious.
    const auto file =
        host_.Op().SaveFile(QCoreApplication::translate("PrecisionFlow", "KB417精度标定文件保存为"),
                            flow::TextFilter(), true);
    if (!file) return;
    host_.Dialogs().Remember(CommonDialog::Precision, *file);
    host_.Records().State().AccelRecordPath = *file;
    // When creation fails the line count is left as it was; it goes back to zero only with a new
    // file in place.
    if (!flow::CreateRecordFile(host_, *file)) return;
    accelRecordCount_ = 0;
    host_.Status(QCoreApplication::translate("PrecisionFlow", "精度标定文件: %1").arg(*file));
}

void PrecisionFlow::AccelOutput() {
    host_.Readers().SwitchToCalibOutput(host_.Address().Address());
}

QString PrecisionFlow::RecordAccel() {
    // The path comes from the dialog memory, so lines go to the file last chosen in CreateFile or
    // AngleCompensation.
    host_.Records().ArmAccelRecord(host_.Dialogs().File(CommonDialog::Precision));
    // Counts presses, not lines written: the number rises as soon as the read is armed. The first
    // press after a new file returns caption 1.
    ++accelRecordCount_;
    return QCoreApplication::translate("PrecisionFlow", "记录加速度%1").arg(accelRecordCount_);
}

// Sets the end and hands the outcome back without emitting Shown, so how a stopped run ended
// reaches the caller through the return value alone.
PrecisionOutcome PrecisionFlow::Stop(PrecisionOutcome o, FlowEnd end) {
    o.end = std::move(end);
    return o;
}

PrecisionOutcome PrecisionFlow::AngleCompensation(const PrecisionRange& range) {
    PrecisionOutcome o;
    // A fresh outcome has a blank version and no errors or verdict, so emitting it first takes the
    // figures of an earlier run off the screen.
    emit Shown(o);
    const auto file = host_.Op().OpenFile(
        QCoreApplication::translate("PrecisionFlow", "KB417精度标定文件为"), flow::TextFilter());
    if (!file)
        return Stop(
            o, FlowEnd::Cancelled(QCoreApplication::translate("PrecisionFlow", "没有选择文件")));
    host_.Dialogs().Remember(CommonDialog::Precision, *file);
    host_.Records().State().AccelRecordPath = *file;
    const std::uint8_t address = host_.Address().Address();
    host_.Readers().SwitchToHex(address);
    // A short pause without events, so the sensor has switched before anything else runs.
    QThread::msleep(100);
    const calc::Result result = calc::Precision(QFile::encodeName(*file).toStdString(), range.start,
                                                range.end, range.interval);
    if (!result.ok) {
        // The sensor is already back in HEX output: without a message the operator would
        // believe the calibration was downloaded.
        // The reason in the operator's words; the component's own text stays for support.
        const QString reason = CalcFailureText(result.failure);
        // A failure kind without a text of its own would leave the message ending in a bare colon,
        // so a hint to check the record file takes its place.
        const QString why =
            QCoreApplication::translate("PrecisionFlow", "精度标定计算失败,没有下载系数: %1")
                .arg(reason.isEmpty()
                         ? QCoreApplication::translate("PrecisionFlow", "请检查记录文件")
                         : reason);
        host_.Op().Message(why);
        host_.Status(why, QString::fromStdString(result.error));
        return Stop(o, FlowEnd::Failed(why));
    }
    o.version = QCoreApplication::translate("PrecisionFlow", "精度控件版本号:") +
                QString::fromStdString(result.version);
    emit Shown(o);
    QString invalid;
    const auto block = CoefficientBlock(address, EnablePrecision, OpWritePrecision, result.rows, 1,
                                        PrecisionValues, &invalid);
    // The calculation can succeed and still give rows that do not make a block; invalid then
    // carries the reason into the message.
    if (!block) {
        const QString why =
            QCoreApplication::translate("PrecisionFlow", "精度标定结果无效,没有下载系数: %1")
                .arg(invalid);
        host_.Op().Message(why);
        return Stop(o, FlowEnd::Failed(why));
    }
    const std::optional<Verdict> verdict = Judge(JudgedCalibration::Precision, result);
    // The sweep is stored beside the merits because the result depends on it as well as on the
    // file. The row precedes the send, so a failed download still leaves the calculation on
    // record.
    if (auto* log = host_.StationLog()) {
        QJsonObject figures = rows::MeritsOf(result, verdict);
        figures.insert(QStringLiteral("start"), range.start);
        figures.insert(QStringLiteral("end"), range.end);
        figures.insert(QStringLiteral("interval"), range.interval);
        log->Write(
            rows::Calibration(QStringLiteral("precision"), address, *file, figures, verdict));
    }
    const bool sent = host_.Sensor().commands.SendBytes(*block);
    if (auto* log = host_.StationLog())
        log->Write(rows::Download(QStringLiteral("precision"), address, *file, *block, sent));
    if (!sent) {
        const bool open = host_.Sensor().link.IsOpen();
        const QString why =
            open ? QCoreApplication::translate("PrecisionFlow", "精度标定系数发送失败,没有下载")
                 : QCoreApplication::translate("PrecisionFlow", "串口未打开,精度标定系数没有下载");
        host_.Op().Message(why);
        return Stop(o, FlowEnd::NotSent(open, why));
    }
    o.downloaded = true;
    if (auto* log = host_.Log())
        log->Add(address, QStringLiteral("精度标定"), result, 1, PrecisionValues, {}, verdict);
    // The error figures are rows[26] and rows[27], hence at least 28 rows. This is checked after
    // the send, so a shorter result, say 27 rows, returns downloaded as true together with a
    // failed end.
    if (result.rows.size() < 28)
        return Stop(
            o, FlowEnd::Failed(QCoreApplication::translate("PrecisionFlow", "计算结果没有误差值")));
    o.errors = {GeneralNumber(result.rows[26]), GeneralNumber(result.rows[27])};
    if (verdict) {
        o.verdict = verdict->Label();
        o.passed = verdict->pass;
    }
    // Emitted before the wait, which can last as long as the operator leaves the figure open.
    emit Shown(o);
    host_.Figures().Open();
    host_.ShowFigure(QCoreApplication::translate("PrecisionFlow", "精度标定结果"), result);
    host_.Figures().WaitUntilClosed();
    return o;
}

}  // namespace tiltlink
