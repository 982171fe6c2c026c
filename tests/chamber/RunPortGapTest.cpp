// A temperature run whose sensor or chamber port goes away in the middle of a sampling pass:
// the pass is not counted, nothing is written while the port is away, and once it is back the
// records are cut back to whole passes and the interrupted pass is written again, once, for
// every address (the rules of a run taken up after a restart).
#include <QtTest>

#include "ChamberFrames.h"
#include "ChamberRun.h"
#include "ChamberRunRig.h"
#include "FlowTestHost.h"

using namespace tiltlink;
using testing::FlowTestHost;
using testing::Q;

namespace {

using testing::Frame;
using testing::ReadAll;
using testing::ReadReply;

QList<int> Passes(const QByteArray& all) {
    QList<int> passes;
    for (const QByteArray& l : all.split('\n'))
        if (!l.isEmpty()) passes.append(l.left(l.indexOf(' ')).toInt());
    return passes;
}

}  // namespace

class RunPortGapTest : public QObject {
    Q_OBJECT
  private slots:
    void passCutByALostPortIsRedoneOnce_data() {
        QTest::addColumn<bool>("sensorPort");  // which port goes: the sensor's or the chamber's
        QTest::addColumn<int>("lostAtRead");   // during the chamber read of this address (1st, 2nd)
        QTest::newRow("chamber port, second address") << false << 2;
        QTest::newRow("chamber port, first address") << false << 1;
        QTest::newRow("sensor port, second address") << true << 2;
        QTest::newRow("sensor port, first address") << true << 1;
    }
    void passCutByALostPortIsRedoneOnce() {
        QFETCH(bool, sensorPort);
        QFETCH(int, lostAtRead);
        testing::ChamberRunRig r;
        FlowTestHost& h = r.h;
        ChamberRun& run = r.run;
        const QString base = h.File("t.txt");
        // Passes 1 to 4 are in the files already; pass 5 is the one the loss cuts.
        for (int a : {2, 3}) {
            QFile f(ChamberRun::RecordPathFor(base, a));
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (int p = 1; p <= 4; ++p) f.write(QByteArray::number(p) + "  X:0.00\r\n");
        }
        for (int a : {2, 3})
            h.sensor.answers[Q(CommandPair(a, EnableOutputMode, OpHexOutput))] =
                Q(BuildHexFrame(a, 100, -100, 20));
        MemorySerialLink& lost = sensorPort ? h.link : h.chamberLink;
        int reads = 0;
        bool unplug = true;
        h.chamberResponder = [&](const QByteArray& w) {
            if (w == Frame(ChamberPollBody)) return ReadReply({250, 2, 0, 1, 99});  // soak end
            if (w != Frame(ChamberRecordReadBody)) return QByteArray();
            if (++reads == lostAtRead && unplug) {
                unplug = false;
                lost.Unplug(QStringLiteral("device hung up"));
                return QByteArray();
            }
            return ReadReply({250});
        };
        QStringList progress;
        connect(&run, &ChamberRun::Progress, [&](const QString& t) { progress.append(t); });
        // The run stands at pass 5 of the soak of segment 2.
        run.ResumeAfterRestart({RunState::Sampling, 5, base, {2, 3}}, 2);
        run.PollTick();
        QCOMPARE(run.State(), RunState::Sampling);
        progress.clear();

        run.SamplingTick();  // pass 5, cut by the loss
        QCOMPARE(run.SampleCount(), 5);
        QCOMPARE(run.State(), RunState::Sampling);
        const QByteArray cut2 = ReadAll(ChamberRun::RecordPathFor(base, 2));
        const QByteArray cut3 = ReadAll(ChamberRun::RecordPathFor(base, 3));
        // While the port is away the ticks write nothing and count nothing.
        for (int i = 0; i < 3; ++i) run.SamplingTick();
        QCOMPARE(run.SampleCount(), 5);
        QCOMPARE(ReadAll(ChamberRun::RecordPathFor(base, 2)), cut2);
        QCOMPARE(ReadAll(ChamberRun::RecordPathFor(base, 3)), cut3);
        QCOMPARE(progress.filter("等待重新连接").size(), 1);

        // Back (the watcher reopens it in the window).
        lost.Replug();
        QCOMPARE(lost.Open(sensorPort ? 1 : 3), OpenResult::Ok);
        run.SamplingTick();  // takes the run up: the poll looks where the chamber stands
        QCOMPARE(run.State(), RunState::Polling);
        run.PollTick();  // still at the soak's end: the passes go on with pass 5
        QCOMPARE(run.State(), RunState::Sampling);
        QCOMPARE(run.SampleCount(), 5);
        run.SamplingTick();
        QCOMPARE(run.SampleCount(), 6);
        for (int a : {2, 3}) {
            const QByteArray all = ReadAll(ChamberRun::RecordPathFor(base, a));
            QCOMPARE(Passes(all), (QList<int>{1, 2, 3, 4, 5}));
            QVERIFY(all.endsWith("\r\n"));
            QVERIFY2(all.split('\n').at(4).contains("X:1.00  Y:-1.00  T:20  TSP:25"),
                     all.constData());
        }
    }
};

QTEST_GUILESS_MAIN(RunPortGapTest)
#include "RunPortGapTest.moc"
