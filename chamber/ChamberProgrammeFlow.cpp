#include "ChamberProgrammeFlow.h"

#include "ChamberFrames.h"

namespace tiltlink {

ProgrammeOutcome ChamberProgrammeFlow::SetUp(const ChamberProgrammeInput& input) {
    ProgrammeOutcome o;
    auto& c = host_.Chamber();
    if (!c.IsOpen()) {
        o.stopped = QStringLiteral("温箱串口未打开,请先打开温箱串口!");
        host_.Op().Message(o.stopped);
        return o;
    }
    const ChamberProgrammeResult r = BuildChamberProgramme(input);
    if (!r.Ok()) {
        o.stopped = QString::fromStdString(r.reason);
        host_.Op().Message(QStringLiteral("温箱没有设置: ") + o.stopped);
        return o;
    }
    emit Progress(QStringLiteral("请稍后！"));
    auto& waits = c.WaitsRef();
    const auto& bodies = r.programme.bodies;
    for (std::size_t i = 0; i + 1 < bodies.size(); ++i) {
        c.Send(ChamberFrame(bodies[i]));
        waits.WaitMs(201);
    }
    waits.WaitMs(301);
    c.Send(ChamberFrame(bodies.back()));
    waits.WaitMs(10001);
    emit Progress(QString());
    o.written = true;
    o.hours = r.programme.hours;
    host_.Op().Message(QStringLiteral("温箱设置成功，请检查！预计总时间") +
                       QString::number(o.hours) + QStringLiteral("小时."));
    return o;
}

}  // namespace tiltlink
