/*
 * Runs one temperature compensation, from the unprepared sensor to the downloaded coefficients.
 * Compensate notes the reader and delivery state, calls Run and puts that state back, so Run can
 * return early at any step. Run prepares the sensor, reads its two present values in single output
 * and hands them with the record files to the calculation. A result with status "ok" becomes a
 * coefficient block, which goes out when the plausibility test allows it; other statuses end in a
 * failure text. The outcome is filled along the way, so its fields tell how far the run came.
 */
#include "TemperatureFlow.h"

#include <QCoreApplication>
#include <QFile>
#include <cmath>

#include "Calc.h"
#include "CalcFailureText.h"
#include "CalibrationLog.h"
#include "Downloads.h"
#include "OpCodes.h"
#include "StationLog.h"
#include "Status.h"
#include "Verdicts.h"

namespace tiltlink {

// These are source texts marked for translation; TemperaturePathCaption looks up the translation
// at each call, so the table itself does not depend on the language.
const std::array<const char*, 5> TemperaturePathCaptions = {
    QT_TRANSLATE_NOOP("TemperatureFlow", "X轴 Y轴零点数据"),
    QT_TRANSLATE_NOOP("TemperatureFlow", "X轴+30°面数据"),
    QT_TRANSLATE_NOOP("TemperatureFlow", "X轴-30°面数据"),
    QT_TRANSLATE_NOOP("TemperatureFlow", "Y轴+30°面数据"),
    QT_TRANSLATE_NOOP("TemperatureFlow", "Y轴-30°面数据")};

QString TemperaturePathCaption(int i) {
    return QCoreApplication::translate("TemperatureFlow",
                                       TemperaturePathCaptions[static_cast<std::size_t>(i)]);
}

std::optional<std::pair<double, double>> DecodeReadValues(const QByteArray& reply) {
    // A reply of another length is refused whole, so the fixed positions below, up to index 12,
    // lie inside it.
    if (reply.size() != ReplyLength(OpReadValues)) return std::nullopt;
    const auto word = [&](int first) {
        std::uint32_t v = 0;
        // The cast keeps bytes from 0x80 up from counting as negative where char is signed.
        // Example: 00 04 93 E0 gives 300000, returned as 30.0.
        for (int i = first; i < first + 4; ++i) v = v * 256u + static_cast<std::uint8_t>(reply[i]);
        return v / 10000.0;
    };
    return std::pair{word(5), word(9)};
}

Plausibility TemperaturePlausibility(const std::vector<double>& rows) {
    // The values as the sensor will hold them: single precision.
    const auto sum = [&](std::size_t first) {
        float s = 0.0f;
        // Rows 0 to 3 are summed for X and rows 4 to 7 for Y. Rows missing from a short result add
        // nothing, so an empty result gives zero on both axes and is held back.
        for (std::size_t i = first; i < first + 4 && i < rows.size(); ++i)
            s += static_cast<float>(rows[i]);
        return s;
    };
    const bool x = sum(0) == 0.0f, y = sum(4) == 0.0f;
    if (x && y) return {QCoreApplication::translate("TemperatureFlow", "温度补偿数据无效"), false};
    // One axis at zero gives a warning text but still lets the block go out; only both at zero
    // stop it.
    if (x) return {QCoreApplication::translate("TemperatureFlow", "X轴补偿数据无效"), true};
    if (y) return {QCoreApplication::translate("TemperatureFlow", "Y轴补偿数据无效"), true};
    return {};
}

void TemperatureFlow::Cancel() {
    CancelTemperature(host_.Sensor().commands, host_.Address().Address());
}

TemperatureOutcome TemperatureFlow::Compensate(const TemperatureInputs& in) {
    const std::uint8_t address = host_.Address().Address();
    // Both states are taken before Run, because the preparation puts the sensor in single output
    // and Run switches the HEX reader.
    const std::optional<Delivery> found = host_.Readers().DeliveryOf(address);
    const bool hexReader = host_.Readers().Hex().IsEnabled();
    TemperatureOutcome o = Run(in);
    // Whichever way the run went: the HEX reader as it was (a failed calculation used to leave
    // it off), continuous output unless the program had left this sensor in single output,
    // and the address follower again.
    host_.Readers().Hex().SetEnabled(hexReader);
    host_.Readers().RestoreDelivery(address, found, Delivery::Continuous);
    // The preparation leaves the address timer stopped whatever its outcome, so this is needed
    // after an early return as well.
    host_.Address().Follow(true);
    return o;
}

TemperatureOutcome TemperatureFlow::Run(const TemperatureInputs& in) {
    TemperatureOutcome o;
    auto& s = host_.Sensor();
    CalibrationPort port{s.link,         s.waits, s.commands, host_.Op(), host_.Address().Timer(),
                         host_.Readers()};
    const std::uint8_t address = host_.Address().Address();
    if (const FlowEnd prepared = PrepareCalibration(port, address, TemperaturePrepareSettings());
        !prepared.IsDone()) {
        // The kind of ending is kept while the reason becomes a general one; the preparation has
        // already told the operator the particular reason.
        o.end = {prepared.kind, QCoreApplication::translate("TemperatureFlow", "传感器没有准备好")};
        return o;
    }
    // No reader may take the reply of the value read.
    host_.Readers().Hex().SetEnabled(false);
    // The order matters: single output first, then a pause for bytes still on their way, then
    // ReadAll to empty the input. Leftover bytes would count towards the 15 awaited and shift the
    // positions at which the values are decoded.
    s.commands.SendCommand(address, OpSingleOutput);
    s.waits.WaitMs(200);
    s.link.ReadAll();
    s.commands.SendCommand(address, OpReadValues);
    const auto r = s.waits.ReplyWait([&] { return s.link.BytesWaiting(); },
                                     ReplyLength(OpReadValues), ReadValuesTimeoutMs);
    // A timeout and a reply of the wrong length both leave this empty and take the same failure
    // path.
    const auto values =
        r == ReplyResult::Complete ? DecodeReadValues(s.link.ReadAll()) : std::nullopt;
    if (!values) {
        o.end = FlowEnd::Failed(
            QCoreApplication::translate("TemperatureFlow", "读传感器数值错误,没有温度补偿!"));
        host_.Op().Message(QCoreApplication::translate("TemperatureFlow", "%1号地址倾角%2")
                               .arg(address)
                               .arg(o.end.reason));
        host_.Readers().Hex().SetEnabled(true);
        return o;
    }
    // Both values are in hand, so the sensor goes back to continuous output before the calculation
    // starts.
    s.commands.SendCommand(address, OpContinuousOutput);

    std::array<std::string, 5> paths;
    // The calculation takes byte strings, so each path is converted to the encoding the system
    // uses for file names.
    for (std::size_t i = 0; i < 5; ++i) paths[i] = QFile::encodeName(in.paths[i]).toStdString();
    const calc::Result result =
        calc::Temperature(paths, in.startC, in.endC, values->first, values->second, in.mode);
    // Set whatever status the calculation returned; the returns above leave it false.
    o.reachedComponent = true;
    const QString status = QString::fromStdString(result.status);
    if (status == QLatin1String("ok")) {
        QString invalid;
        // The block is built before anything is recorded or sent, so a result that cannot form one
        // ends the run without a station record.
        const auto block = CoefficientBlock(address, EnableTemperature, OpWriteTemperature,
                                            result.rows, 1, TemperatureValues, &invalid);
        if (!block) {
            o.end = FlowEnd::Failed(
                QCoreApplication::translate("TemperatureFlow", "温度补偿结果无效,没有下载系数: %1")
                    .arg(invalid));
            host_.Op().Message(o.end.reason);
            return o;
        }
        const Plausibility p = TemperaturePlausibility(result.rows);
        o.plausibility = p.text;
        const std::optional<Verdict> verdict = Judge(JudgedCalibration::Temperature, result);
        // Written before the sending, so a result held back by the plausibility test is on record
        // too. The download record below is added only when a sending was tried, and carries its
        // success or failure.
        if (auto* log = host_.StationLog()) {
            QJsonObject figures = rows::MeritsOf(result, verdict);
            figures.insert(QStringLiteral("mode"), in.mode);
            figures.insert(QStringLiteral("start C"), in.startC);
            figures.insert(QStringLiteral("end C"), in.endC);
            figures.insert(QStringLiteral("plausibility"), p.text);
            log->Write(rows::Calibration(QStringLiteral("temperature"), address, in.paths[0],
                                         figures, verdict));
        }
        if (p.send) {
            o.downloaded = s.commands.SendBytes(*block);
            if (auto* log = host_.StationLog())
                log->Write(rows::Download(QStringLiteral("temperature"), address, in.paths[0],
                                          *block, o.downloaded));
        }
        if (o.downloaded)
            if (auto* log = host_.Log())
                log->Add(
                    address,
                    in.mode == 0 ? QStringLiteral("温度补偿(零点)") : QStringLiteral("温度补偿"),
                    result, 1, TemperatureValues, {}, verdict);
        if (!o.downloaded) {
            // Held back by the plausibility test, or the block did not go out.
            const bool open = s.link.IsOpen();
            // The plausibility text takes precedence, even with the port closed. After that, an
            // open port means the sending itself failed, and a closed one makes the run refused
            // rather than failed.
            o.end = !p.send ? FlowEnd::Failed(p.text)
                    : open  ? FlowEnd::Failed(QCoreApplication::translate(
                                  "TemperatureFlow", "温度补偿系数发送失败,没有下载"))
                            : FlowEnd::Refused(
                                  QCoreApplication::translate("TemperatureFlow", "串口未打开"));
        }
        host_.Readers().Hex().SetEnabled(true);
        if (o.downloaded) {
            // What the compensation did, as the other calibrations show it: the figures
            // before and after, the verdict and the figure window.
            double before = 0.0, after = 0.0;
            // The merits are matched by their exact names, and a missing one is shown as 0.0000.
            // Example: 0.08123 before and 0.0312 after appear as 0.0812° and 0.0312°.
            for (const calc::Merit& m : result.merits) {
                if (m.name == "largest angle change before (deg)") before = m.value;
                if (m.name == "largest angle change after (deg)") after = m.value;
            }
            o.result = QCoreApplication::translate("TemperatureFlow", "补偿前%1° 补偿后%2°")
                           .arg(QString::number(before, 'f', 4), QString::number(after, 'f', 4));
            // Without a verdict both texts stay empty and passed stays false, so passed means a
            // failed mark only when there is a verdict text.
            if (verdict) {
                o.verdict = verdict->WordShown();
                o.verdictRule = verdict->Label();
                o.passed = verdict->pass;
            }
            host_.Status(QCoreApplication::translate("TemperatureFlow",
                                                     "%1号地址倾角温度补偿系数已下载: %2 %3")
                             .arg(address)
                             .arg(o.result, o.verdict));
            host_.ShowFigure(QCoreApplication::translate("TemperatureFlow", "温度补偿结果"),
                             result);
        }
        return o;
    }
    // The status counts files from 1 and the captions from 0: "str3 error" sets file 3 and, when
    // the failure has no kind, shows caption 2, the X -30° records.
    for (int i = 1; i <= 5; ++i)
        if (status == QStringLiteral("str%1 error").arg(i)) {
            // "检查" and the path's caption, then what is wrong with it (the caption comes
            // with the reason).
            calc::Failure f = result.failure;
            f.file = i;
            const QString reason = CalcFailureText(f);
            o.end = FlowEnd::Failed(QCoreApplication::translate("TemperatureFlow", "检查%1")
                                        .arg(f.kind == calc::FailureKind::None
                                                 ? TemperaturePathCaption(i - 1)
                                                 : reason));
            host_.Op().Message(o.end.reason);
            host_.Status(o.end.reason, QString::fromStdString(result.error));
            return o;
        }
    // Any other status: nothing downloaded. A component that failed for a reason of its own
    // says so; the reason text stays for support.
    o.end = FlowEnd::Failed(
        QCoreApplication::translate("TemperatureFlow", "温度补偿计算失败,没有下载系数"));
    if (const QString reason = CalcFailureText(result.failure); !reason.isEmpty())
        o.end.reason += QStringLiteral(": ") + reason;
    if (!result.ok) {
        host_.Op().Message(o.end.reason);
        host_.Status(o.end.reason, QString::fromStdString(result.error));
    }
    return o;
}

}  // namespace tiltlink
