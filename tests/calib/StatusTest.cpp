// The status query and the preparation of a calibration against a scripted sensor.
#include <QtTest>

#include "ByteText.h"
#include "Frames.h"
#include "OpCodes.h"
#include "ReaderSwitch.h"
#include "Readers.h"
#include "Status.h"

using namespace tiltlink;

using testing::Q;

// Answers status queries from a list of replies (one per query) and records the codes it got.
struct ScriptedSensor {
    QList<QByteArray> replies;
    QByteArray streaming;  // sent with every reply, as a sensor still streaming would
    QList<QByteArray> received;
    QByteArray operator()(const QByteArray& w) {
        received.append(w);
        if (w == Q(CommandFrame(2, OpStatusQuery)) && !replies.isEmpty())
            return streaming + replies.takeFirst();
        return {};
    }
};

struct Rig {
    // The readers are there as in the window, but none runs unless a test starts them.
    Rig()
        : waits(clock),
          commands(link),
          timer(2, [] { return false; }),
          hex(link),
          readers(link, commands,
                  {[this] {
                       hexFrames += static_cast<int>(hex.Tick().size());
                       return !hex.Idle();
                   },
                   [] { return false; }, [] { return false; }},
                  [](int) {}) {
        link.Open(1);
        QObject::connect(&link, &SerialLink::BytesArrived, &waits, &Waits::Wake);
        timer.SetEnabled(true);
        link.responder = [this](const QByteArray& w) { return sensor(w); };
    }
    CalibrationPort Port() { return {link, waits, commands, op, timer, readers}; }
    MemorySerialLink link;
    WallClock clock;
    Waits waits;
    Commands commands;
    ScriptedOperator op;
    TickTimer timer;
    ScriptedSensor sensor;
    HexReader hex;
    int hexFrames = 0;
    ReaderSwitch readers;
};

class StatusTest : public QObject {
    Q_OBJECT
  private slots:
    void readinessTextJoinsBytesWithoutLeadingZeros() {
        StatusReply r{{0xAA, 0x00, 0x00, 0xDD}};
        QCOMPARE(ReadinessText(r, {0, 2, 3}), QString("AA0DD"));
        QCOMPARE(ReadinessText(StatusReply{{0x0A, 0xBB, 0xA0, 0x00}}, {0, 2, 3}), QString("AA00"));
        QCOMPARE(ReadinessText(StatusReply{{0xAA, 0, 0, 0}}, {0, 1, 2, 3}), QString("AA000"));
    }

    void prepareOutcomes_data() {
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("end");  // how the preparation ended (FlowEnd::Kind)
        QTest::addColumn<QList<QByteArray>>("cancels");
        const QByteArray clean = QByteArray::fromHex("aa000000");
        QTest::newRow("clean sensor") << QList<QByteArray>{clean, clean} << QList<bool>{}
                                      << QStringList{"message:2号倾角可以正交标定!"}
                                      << QString("Done") << QList<QByteArray>{};
        QTest::newRow("zero mark cancelled")
            << QList<QByteArray>{QByteArray::fromHex("aa0000dd"), clean} << QList<bool>{true}
            << QStringList{"question:2号地址倾角已做过零点标定,是否取消?",
                           "message:2号倾角可以正交标定!"}
            << QString("Done")
            << QList<QByteArray>{Q(CommandPair(2, EnablePrecision, OpCancelZero))};
        QTest::newRow("both marks, temperature not offered") << QList<QByteArray>{QByteArray::fromHex("aabbccdd"), QByteArray::fromHex("aabb0000")}
            << QList<bool>{true, true}
            << QStringList{"question:2号地址倾角已做过正交标定,是否取消?警告:取消后需有原始数据才能恢复!",
                           "question:2号地址倾角已做过零点标定,是否取消?", "message:2号倾角可以正交标定!"} << QString("Done") << QList<QByteArray>{Q(CommandPair(2, EnableOrthogonal, OpCancelOrthogonal)), Q(CommandPair(2, EnablePrecision, OpCancelZero))};
        QTest::newRow("cancel in a prompt") << QList<QByteArray>{QByteArray::fromHex("aa00cc00")} << QList<bool>{false}
            << QStringList{"question:2号地址倾角已做过正交标定,是否取消?警告:取消后需有原始数据才能恢复!"} << QString("Cancelled") << QList<QByteArray>{};
        QTest::newRow("no precision")
            << QList<QByteArray>{QByteArray::fromHex("00000000")} << QList<bool>{}
            << QStringList{"message:2号地址倾角请先做精度标定!"} << QString("Refused")
            << QList<QByteArray>{};
        QTest::newRow("first query silent")
            << QList<QByteArray>{} << QList<bool>{} << QStringList{"message:读状态错误!"}
            << QString("Failed") << QList<QByteArray>{};
        QTest::newRow("second query silent") << QList<QByteArray>{clean} << QList<bool>{}
                                             << QStringList{"message:2号地址倾角读状态错误!"}
                                             << QString("Failed") << QList<QByteArray>{};
        QTest::newRow("mark not cleared")
            << QList<QByteArray>{QByteArray::fromHex("aa0000dd"), QByteArray::fromHex("aa0000dd")}
            << QList<bool>{true}
            << QStringList{"question:2号地址倾角已做过零点标定,是否取消?",
                           "message:开始正交标定失败,请重试!"}
            << QString("Failed")
            << QList<QByteArray>{Q(CommandPair(2, EnablePrecision, OpCancelZero))};
    }

    void prepareOutcomes() {
        QFETCH(QList<QByteArray>, replies);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, asked);
        QFETCH(QString, end);
        QFETCH(QList<QByteArray>, cancels);
        Rig r;
        r.sensor.replies = replies;
        for (bool a : answers) r.op.answers.push_back(a);
        auto port = r.Port();
        const auto result = PrepareCalibration(port, 2, OrthogonalPrepareSettings());
        QCOMPARE(QString(FlowEndKindName(result.kind)), end);
        QCOMPARE(result.reason.isEmpty(), result.IsDone());
        QCOMPARE(r.op.asked, asked);
        QVERIFY(!r.timer.IsEnabled());
        QVERIFY(r.sensor.received.size() >= 3);
        QCOMPARE(r.sensor.received[0], Q(CommandFrame(2, OpSingleOutput)));
        QCOMPARE(r.sensor.received[1], Q(CommandFrame(2, OpFactoryZero)));
        QCOMPARE(r.sensor.received[2], Q(CommandFrame(2, OpStatusQuery)));
        QList<QByteArray> sentPairs;
        for (const auto& w : r.sensor.received)
            if (w.size() == 14) sentPairs.append(w);
        QCOMPARE(sentPairs, cancels);
    }

    void streamingSensorTimesOut() {
        Rig r;
        r.sensor.streaming = Q(BuildHexFrame(2, 0, 0, 25));
        r.sensor.replies = {QByteArray::fromHex("aa000000")};
        auto port = r.Port();
        QElapsedTimer t;
        t.start();
        QCOMPARE(PrepareCalibration(port, 2, OrthogonalPrepareSettings()),
                 FlowEnd::Failed("读状态错误!"));
        QCOMPARE(r.op.Messages(), QStringList{"读状态错误!"});
        // Two 200 ms pauses and the time-out (the wall clock and the timer may differ by 1 ms).
        QVERIFY(t.elapsed() >= 595 && t.elapsed() < 2000);
    }

    // A USB adapter hands the bytes over each time its latency timer runs out (16 ms), so the
    // four bytes of a reply may come in two pieces. The HEX reader, running at the window's
    // pace, would take the first piece as soon as it has held for a tick, and the query would
    // never see its four bytes. The query keeps every reader off the reply, and the readers
    // run again afterwards as they did.
    void replyInTwoPiecesWithTheHexReaderRunning_data() {
        QTest::addColumn<int>("firstPiece");
        QTest::newRow("1 + 3") << 1;
        QTest::newRow("2 + 2") << 2;
        QTest::newRow("3 + 1") << 3;
    }
    void replyInTwoPiecesWithTheHexReaderRunning() {
        QFETCH(int, firstPiece);
        Rig r;
        r.readers.StartUp();
        r.sensor.replies = {QByteArray::fromHex("aa000000"), QByteArray::fromHex("aa000000")};
        r.link.responder = [&](const QByteArray& w) {
            const QByteArray reply = r.sensor(w);
            if (reply.size() != 4) return reply;
            QTimer::singleShot(1 + 16, &r.link,
                               [&r, rest = reply.mid(firstPiece)] { r.link.Inject(rest); });
            return reply.left(firstPiece);
        };
        auto port = r.Port();
        const FlowEnd end = PrepareCalibration(port, 2, OrthogonalPrepareSettings());
        QCOMPARE(r.op.Messages(), QStringList{"2号倾角可以正交标定!"});
        QVERIFY(end.IsDone());
        QVERIFY(r.readers.Hex().IsEnabled());
        QVERIFY(!r.readers.Ascii().IsEnabled() && !r.readers.Calib().IsEnabled());
        // After the query the HEX reader takes frames again.
        r.link.Inject(Q(BuildHexFrame(2, 100, -200, 25)));
        QVERIFY(QTest::qWaitFor([&] { return r.hexFrames == 1; }, 1000));
    }
};

QTEST_GUILESS_MAIN(StatusTest)
#include "StatusTest.moc"
