/*
 * Runs the orthogonal calibration in operator steps that share the host's recorder and dialog
 * memory. CreateFile prepares the sensor and makes the record file, RecordFace arms the recorder
 * for one face, and Compensate reads a chosen file, calculates, downloads the coefficients and
 * shows the result. Compensate repeats the preparation itself, so it does not depend on CreateFile
 * having run in this session. Its outcome is filled step by step and emitted through Shown on the
 * way, while the returned copy also tells how the run ended.
 */
#include "OrthogonalFlow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "Calc.h"
#include "CalcFailureText.h"
#include "CalibrationLog.h"
#include "Downloads.h"
#include "NumberRule.h"
#include "OpCodes.h"
#include "Readers.h"
#include "StationLog.h"
#include "Status.h"
#include "Verdicts.h"

namespace tiltlink {

static QString ComponentError() {
    return QCoreApplication::translate("OrthogonalFlow", "调用控件错误,请检查数据!");
}

static CalibrationPort PortOf(FlowHost& host) {
    auto& s = host.Sensor();
    return {s.link, s.waits, s.commands, host.Op(), host.Address().Timer(), host.Readers()};
}

// The index is the value ArmOrthoRecord hands back. From 4 on the slope captions count from one: 4
// gives slope 1, 7 gives slope 4.
QString OrthogonalFlow::FaceCaption(int i) {
    switch (i) {
        case 1:
            return QCoreApplication::translate("OrthogonalFlow", "记录零面数据2");
        case 2:
            return QCoreApplication::translate("OrthogonalFlow", "记录左侧面数据1");
        case 3:
            return QCoreApplication::translate("OrthogonalFlow", "记录左侧面数据2");
        default:
            return QCoreApplication::translate("OrthogonalFlow", "记录斜面数据%1").arg(i - 3);
    }
}

bool OrthogonalFlow::CreateFile() {
    auto port = PortOf(host_);
    const std::uint8_t address = host_.Address().Address();
    // Preparation comes before the dialog, so a sensor that is not ready never leads to a record
    // file being created or replaced.
    if (!PrepareCalibration(port, address, OrthogonalPrepareSettings()).IsDone()) return false;
    const auto file = host_.Op().SaveFile(
        QCoreApplication::translate("OrthogonalFlow", "KB417正交标定文件保存为"),
        flow::TextFilter(), true);
    if (!file) return false;
    host_.Dialogs().Remember(CommonDialog::Orthogonal, *file);
    auto& rec = host_.Records();
    rec.State().OrthoRecordPath = *file;
    rec.ResetOrthoFaces();
    if (!flow::CreateRecordFile(host_, *file)) return false;
    host_.Op().Message(QCoreApplication::translate("OrthogonalFlow", " 正交文件%1创建成功!")
                           .arg(QDir::toNativeSeparators(*file)));
    // PrepareCalibration put the sensor in single output and stopped the address timer; continuous
    // output and following are asked for again once the file exists.
    host_.Sensor().commands.SendCommand(address, OpContinuousOutput);
    host_.Address().Follow(true);
    return true;
}

QString OrthogonalFlow::RecordFace() { return FaceCaption(host_.Records().ArmOrthoRecord()); }

void OrthogonalFlow::CancelOrthogonal() {
    tiltlink::CancelOrthogonal(host_.Sensor().commands, host_.Address().Address());
}

void OrthogonalFlow::CancelZero() {
    tiltlink::CancelZero(host_.Sensor().commands, host_.Address().Address());
}

// Works on its own copy of the outcome: fields already set are kept, the version text is replaced
// by the component error, and the same state is both emitted and returned. A cancelled file choice
// takes this path too.
OrthogonalOutcome OrthogonalFlow::Fail(OrthogonalOutcome o, FlowEnd end, const QString& tip) {
    o.version = ComponentError();
    o.versionTip = tip;
    o.end = std::move(end);
    emit Shown(o);
    return o;
}

OrthogonalOutcome OrthogonalFlow::Compensate() {
    OrthogonalOutcome o;
    emit Shown(o);
    auto port = PortOf(host_);
    // Read once, so the preparation, coefficient block, log rows and final restore all concern the
    // same sensor even if the address in use changes during a wait.
    const std::uint8_t address = host_.Address().Address();
    // The output the program last set for the sensor, given back at the end.
    const std::optional<Delivery> found = host_.Readers().DeliveryOf(address);
    if (const FlowEnd prepared = PrepareCalibration(port, address, OrthogonalPrepareSettings());
        !prepared.IsDone())
        return Fail(
            o, {prepared.kind, QCoreApplication::translate("OrthogonalFlow", "传感器没有准备好")});
    o.version = QStringLiteral(" ");
    emit Shown(o);
    // The dialog only picks the file to read: no question about replacing it.
    const auto file =
        host_.Op().SaveFile(QCoreApplication::translate("OrthogonalFlow", "KB417正交标定文件为"),
                            flow::TextFilter(), false);
    if (!file)
        return Fail(
            o, FlowEnd::Cancelled(QCoreApplication::translate("OrthogonalFlow", "没有选择文件")));
    // The file chosen here is the tab's dialog file: later record lines go to it too.
    host_.Dialogs().Remember(CommonDialog::Orthogonal, *file);
    host_.Records().State().OrthoRecordPath = *file;
    const calc::Result result = calc::Orthogonal(QFile::encodeName(*file).toStdString());
    QString invalid;
    std::optional<Bytes> block;
    // The merits below read rows[10] to rows[13], so 14 rows are the least that will do. With 13
    // the block stays empty and the failure branch runs, although the calculation itself reported
    // success.
    if (result.ok && result.rows.size() >= 14)
        block = CoefficientBlock(address, EnableOrthogonal, OpWriteOrthogonal, result.rows, 1,
                                 OrthogonalValues, &invalid);
    if (!block) {
        // Label36 keeps its fixed text; the reason in the operator's words goes into the status
        // line and the tooltip, the component's own text after it for support.
        const QString english = result.ok ? invalid : QString::fromStdString(result.error);
        const QString reason = result.ok
                                   ? QCoreApplication::translate("OrthogonalFlow", "计算结果无效")
                                   : CalcFailureText(result.failure);
        const QString why =
            QCoreApplication::translate("OrthogonalFlow", "正交标定计算失败,没有下载系数: %1")
                .arg(reason);
        host_.Status(why, english);
        return Fail(o, FlowEnd::Failed(why), reason + QLatin1Char('\n') + english);
    }
    o.version = QCoreApplication::translate("OrthogonalFlow", "正交控件版本号") +
                QString::fromStdString(result.version);
    // The macro just marks the literals for the translation tools; the lookup happens in the loop,
    // where entry 0 goes with rows[10] and entry 3 with rows[13].
    const char* names[] = {QT_TRANSLATE_NOOP("OrthogonalFlow", "补偿前最大值"),
                           QT_TRANSLATE_NOOP("OrthogonalFlow", "补偿前最小值"),
                           QT_TRANSLATE_NOOP("OrthogonalFlow", "补偿后最大值"),
                           QT_TRANSLATE_NOOP("OrthogonalFlow", "补偿后最小值")};
    for (std::size_t i = 0; i < 4; ++i)
        o.merits[i] = QCoreApplication::translate("OrthogonalFlow", names[i]) +
                      FormatFixed(result.rows[10 + i], 3);
    const std::optional<Verdict> verdict = Judge(JudgedCalibration::Orthogonal, result);
    // Without a verdict the label stays empty and passed stays false, so passed means something
    // only together with a label.
    if (verdict) {
        o.verdict = verdict->Label();
        o.passed = verdict->pass;
    }
    emit Shown(o);
    // Written before the download, so the calculation is on record even when the coefficients
    // cannot be sent.
    if (auto* log = host_.StationLog())
        log->Write(rows::Calibration(QStringLiteral("orthogonal"), address, *file,
                                     rows::MeritsOf(result, verdict), verdict));
    o.downloaded = host_.Sensor().commands.SendBytes(*block);
    if (auto* log = host_.StationLog())
        log->Write(
            rows::Download(QStringLiteral("orthogonal"), address, *file, *block, o.downloaded));
    // The commands' notice has told the status line why; the result stays on show.
    if (!o.downloaded) {
        const bool open = host_.Sensor().link.IsOpen();
        o.end = FlowEnd::NotSent(
            open,
            open
                ? QCoreApplication::translate("OrthogonalFlow", "正交标定系数发送失败,没有下载")
                : QCoreApplication::translate("OrthogonalFlow", "串口未打开,正交标定系数没有下载"));
    }
    // A success replaces the note an earlier failure left in the status line.
    if (o.downloaded) {
        host_.Status(QCoreApplication::translate("OrthogonalFlow", "%1号地址倾角正交标定系数已下载")
                         .arg(address));
        // This log takes downloaded results only, whereas the station log above also gets a row
        // for a failed send.
        if (auto* log = host_.Log())
            log->Add(address, QStringLiteral("正交标定"), result, 1, OrthogonalValues, {}, verdict);
    }
    // The gate must be open before the figure appears: opened afterwards, it would undo a close
    // made meanwhile and the wait would not end. Left unopened, WaitUntilClosed would return at
    // once.
    host_.Figures().Open();
    host_.ShowFigure(QCoreApplication::translate("OrthogonalFlow", "正交标定结果"), result);
    host_.Figures().WaitUntilClosed();
    host_.Address().Follow(true);
    host_.Sensor().waits.WaitMs(1600);
    // Continuous output again, unless the program had left this sensor in single output.
    host_.Readers().RestoreDelivery(address, found, Delivery::Continuous);
    // After a successful download the end still has its default value, which counts as done; a
    // failed send keeps NotSent although the figure was shown.
    return o;
}

}  // namespace tiltlink
