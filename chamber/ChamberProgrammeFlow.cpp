/*
 * Sends a built programme to the chamber one frame at a time and reports how it went. The port and
 * the input are checked first, so a refusal leaves the controller untouched. Each frame is then
 * sent, waited for and judged by its answer before the next one goes out, with the regular poll
 * paused throughout. Success and failure both end in a message to the operator and an outcome for
 * the caller.
 */
#include "ChamberProgrammeFlow.h"

#include <QCoreApplication>
#include <QJsonArray>

#include "ChamberFrames.h"

namespace tiltlink {

// An empty text means success, which is what callers test for. A reply that is neither OK nor a
// refusal counts as no answer.
QString ChamberWriteFailure(const std::string& answer, const std::string& body, int number) {
    const ChamberWriteReply r = DecodeChamberWriteReply(answer);
    if (r.kind == ChamberWriteReply::Kind::Ok) return {};
    // The frame is named by its number and its first register ("01WSD,31,1100,...").
    QString reg = QString::fromStdString(body).section(QLatin1Char(','), 2, 2);
    if (r.kind == ChamberWriteReply::Kind::Refused)
        return QCoreApplication::translate("ChamberProgrammeFlow",
                                           "第%1帧(寄存器%2)被温箱拒绝,错误码%3")
            .arg(number)
            .arg(reg, QString::fromStdString(r.code));
    return QCoreApplication::translate("ChamberProgrammeFlow", "第%1帧(寄存器%2)温箱没有回答")
        .arg(number)
        .arg(reg);
}

ProgrammeOutcome ChamberProgrammeFlow::SetUp(const ChamberProgrammeInput& input) {
    ProgrammeOutcome o;
    auto& c = host_.Chamber();
    if (!c.IsOpen()) {
        o.end = FlowEnd::Refused(QCoreApplication::translate("ChamberProgrammeFlow",
                                                             "温箱串口未打开,请先打开温箱串口!"));
        host_.Op().Message(o.end.reason);
        return o;
    }
    const ChamberProgrammeResult r = BuildChamberProgramme(input);
    if (!r.Ok()) {
        // Looked up under the scope the reason was marked with, which differs from the one used
        // for this flow's own texts.
        o.end = FlowEnd::Refused(QCoreApplication::translate("ChamberProgramme", r.reason.c_str()));
        host_.Op().Message(QCoreApplication::translate("ChamberProgrammeFlow", "温箱没有设置: %1")
                               .arg(o.end.reason));
        return o;
    }
    emit Progress(QCoreApplication::translate("ChamberProgrammeFlow", "请稍后！"));
    // The poll would read the answers of these frames as its own: it pauses meanwhile.
    const bool polling = c.Poll().IsEnabled();
    c.Poll().SetEnabled(false);
    auto& waits = c.WaitsRef();
    const auto& bodies = r.programme.bodies;
    QString failure;
    // The first failure ends the loop. As the header is the last body, it is never sent after a
    // block that failed.
    for (std::size_t i = 0; i < bodies.size() && failure.isEmpty(); ++i) {
        const bool header = i + 1 == bodies.size();
        if (header) waits.WaitMs(301);
        c.ReadAll();  // whatever came before belongs to nobody
        c.Send(ChamberFrame(bodies[i]));
        waits.WaitMs(header ? 10001 : 201);
        failure = ChamberWriteFailure(c.ReadAll(), bodies[i], static_cast<int>(i) + 1);
    }
    // Reached after a failure too, and puts back the earlier state, so a poll that was off stays
    // off.
    c.Poll().SetEnabled(polling);
    emit Progress(QString());
    if (!failure.isEmpty()) {
        o.end = FlowEnd::Failed(failure);
        host_.Op().Message(
            QCoreApplication::translate("ChamberProgrammeFlow", "温箱设置失败: %1").arg(failure));
        return o;
    }
    // The end keeps its default value, which counts as done.
    o.written = true;
    o.hours = r.programme.hours;
    QJsonArray staircase;
    for (const int t : r.programme.temperatures) staircase.append(t);
    o.programme = {{QStringLiteral("start"), input.start},
                   {QStringLiteral("end"), input.end},
                   {QStringLiteral("step"), input.step},
                   {QStringLiteral("ramp time"), input.rampTime},
                   {QStringLiteral("soak time"), input.soakTime},
                   {QStringLiteral("temperatures"), staircase},
                   {QStringLiteral("segments"), r.programme.segments}};
    host_.Op().Message(QCoreApplication::translate("ChamberProgrammeFlow",
                                                   "温箱设置成功，请检查！预计总时间%1小时.")
                           .arg(o.hours));
    return o;
}

}  // namespace tiltlink
