// The temperature compensation flow on the host double: both modes on record files of a
// sensor with a known drift, the failure paths as a table, and its two small decoders.
#include <QtTest>

#include "FlowTestHost.h"
#include "TemperatureFixtures.h"
#include "TemperatureFlow.h"
#include "UserPaths.h"

using namespace tiltlink;
using testing::FlowTestHost;
using testing::Q;

// Drives the temperature compensation against a host double and checks what the operator is told,
// what goes to the sensor and what state is left behind. A table function fills rows and the test
// of the same name fetches them, so a new case is a new row. In a compensation row the sensor's
// replies are scripted first, then the record files are written, then the flow runs once and its
// outcome is compared with the double's log. The decoders are checked without a host.
static const QByteArray Ready = QByteArray::fromHex("aa000000");

// The 15-byte reply carrying the two values (each times 10000, most significant byte first).
static QByteArray ValuesReply(double first, double second) {
    QByteArray r(15, '\0');
    const auto put = [&](int at, double v) {
        // Rounds to the nearest ten-thousandth and wraps a negative number to two's complement:
        // 1.0 becomes 10000, 0x2710, and -1.0 becomes 0xFFFFD8F0.
        const auto n = static_cast<std::uint32_t>(std::lround(v * 10000));
        // The shift goes from 24 down to 0, so 0x2710 is stored as 00 00 27 10.
        for (int i = 0; i < 4; ++i) r[at + i] = static_cast<char>((n >> (24 - 8 * i)) & 0xFF);
    };
    // The values fill bytes 5 to 8 and 9 to 12; the other seven bytes stay zero.
    put(5, first);
    put(9, second);
    return r;
}

class TemperatureFlowTest : public QObject {
    Q_OBJECT
  private slots:
    void decodesTheTwoValues() {
        // Bytes 5 to 8 hold 0x000186A0, 100000, which is 10.0; bytes 9 to 12 hold 0x00002710,
        // which is 1.0.
        QCOMPARE(DecodeReadValues(QByteArray::fromHex("0000000000000186a0000027100000")),
                 (std::optional<std::pair<double, double>>{{10.0, 1.0}}));
        // One byte too few and one too many are both refused, so a cut reply gives no values.
        QVERIFY(!DecodeReadValues(QByteArray(14, '\0')));
        QVERIFY(!DecodeReadValues(QByteArray(16, '\0')));
    }

    // The rows place X values at indexes 0 to 2 and Y values at 4 to 6. One axis with a zero sum
    // gives a warning text but still sends; both axes at zero stop the sending.
    void plausibility_data() {
        QTest::addColumn<std::vector<double>>("rows");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("send");
        QTest::newRow("both sums") << std::vector<double>{1, 0, 0, 0, 0, 2, 0, 0} << "" << true;
        QTest::newRow("X sum zero")
            << std::vector<double>{0, 0, 0, 0, 0, 2, 0, 0} << "X轴补偿数据无效" << true;
        // The sum decides, not the single values: 1 and -1 add up to 0 for X, while the 3 at index
        // 4 keeps Y valid.
        QTest::newRow("values that cancel")
            << std::vector<double>{1, -1, 0, 0, 3, 0, 0, 0} << "X轴补偿数据无效" << true;
        QTest::newRow("Y sum zero")
            << std::vector<double>{0, 0, 2, 0, 1, 0, -1, 0} << "Y轴补偿数据无效" << true;
        QTest::newRow("both zero") << std::vector<double>(18, 0.0) << "温度补偿数据无效" << false;
    }
    void plausibility() {
        QFETCH(std::vector<double>, rows);
        QFETCH(QString, text);
        QFETCH(bool, send);
        const Plausibility p = TemperaturePlausibility(rows);
        QCOMPARE(p.text, text);
        QCOMPARE(p.send, send);
    }

    // A row scripts the sensor and the files, then states how far the flow gets. reachedComponent
    // is false when the status or the values stop it; it is true with downloaded false when a file
    // or the range does.
    void compensation_data() {
        QTest::addColumn<QString>("files");  // "full", "zero", "missing2"
        QTest::addColumn<QList<QByteArray>>("status");
        QTest::addColumn<bool>("valuesAnswered");
        QTest::addColumn<double>("startC");
        QTest::addColumn<QString>("message");  // start of the last message; "" for none
        QTest::addColumn<bool>("downloaded");
        QTest::addColumn<bool>("reachedComponent");
        using B = QList<QByteArray>;
        QTest::newRow("full mode")
            << "full" << B{Ready, Ready} << true << -40.0 << "" << true << true;
        QTest::newRow("zero-point mode")
            << "zero" << B{Ready, Ready} << true << -40.0 << "" << true << true;
        // A first status byte of 00 instead of aa ends the flow at the first status reply, so one
        // reply is enough here.
        QTest::newRow("not precision calibrated")
            << "full" << B{QByteArray::fromHex("00000000")} << true << -40.0
            << "2号地址倾角请先做精度标定!" << false << false;
        QTest::newRow("no value reply") << "full" << B{Ready, Ready} << false << -40.0
                                        << "2号地址倾角读传感器数值错误,没有温度补偿!" << false << false;
        // The path is filled in but no file is written for it. The next row clears the path
        // instead, and the two get different messages.
        QTest::newRow("second file missing") << "missing2" << B{Ready, Ready} << true << -40.0
                                             << "检查X轴+30°面数据: 文件不存在" << false << true;
        QTest::newRow("second path empty") << "empty2" << B{Ready, Ready} << true << -40.0
                                           << "检查X轴+30°面数据: 没有填写文件路径" << false
                                           << true;
        // The record files are complete here, so the refusal comes from the calculation and not
        // from reading them.
        QTest::newRow("start above end")
            << "full" << B{Ready, Ready} << true << 90.0
            << "温度补偿计算失败,没有下载系数: 输入的角度或温度范围不对" << false << true;
    }
    void compensation() {
        QFETCH(QString, files);
        QFETCH(QList<QByteArray>, status);
        QFETCH(bool, valuesAnswered);
        QFETCH(double, startC);
        QFETCH(QString, message);
        QFETCH(bool, downloaded);
        QFETCH(bool, reachedComponent);
        using namespace testing::drift;
        FlowTestHost h;
        TemperatureFlow flow(h);
        h.sensor.statusReplies = status;
        // Left out when the row wants a sensor that does not answer the value query.
        if (valuesAnswered) h.sensor.valuesReply = ValuesReply(RefC, 1.0);
        TemperatureInputs in;
        in.mode = files == "zero" ? 0 : 1;
        in.startC = startC;
        in.endC = EndC;
        // Zero-point mode takes one record file, full mode five, each written from its own pose.
        for (int f = 0; f < (files == "zero" ? 1 : 5); ++f) {
            in.paths[f] = h.File(QStringLiteral("run%1").arg(f + 1));
            if (files == "empty2" && f == 1) in.paths[f].clear();
            // The path in slot 1 has been set or cleared by now, so this skip leaves the file
            // absent in both cases.
            if ((files == "missing2" || files == "empty2") && f == 1) continue;
            QVERIFY(CreateFileWith(in.paths[f], QByteArray::fromStdString(RunFile(Poses[f])))
                        .isEmpty());
        }

        const TemperatureOutcome o = flow.Compensate(in);

        QCOMPARE(o.downloaded, downloaded);
        // The block must go out exactly when the outcome says downloaded; a failure row that sent
        // it would fail here.
        QCOMPARE(h.SentBlockOfSize(92), downloaded);
        QCOMPARE(o.reachedComponent, reachedComponent);
        const QStringList m = h.op.Messages();
        // A success leaves the single ready message and nothing after it. A failure is matched on
        // its whole last message, and the list is printed when it differs.
        if (message.isEmpty())
            QCOMPARE(m, QStringList{"2号地址倾角可做温度标定!"});
        else
            QVERIFY2(!m.isEmpty() && m.last() == message, qPrintable(m.join('|')));
        // The rows with two status replies get past the status check, so these rows and no others
        // must ask for the values.
        QCOMPARE(h.Sent(Q(CommandFrame(2, OpReadValues))), status.size() == 2);
        // Every way out ends with continuous output (the program had not set the sensor's
        // output before), the address follower and the HEX reader running, a component
        // report included.
        QVERIFY(h.sensor.received.last() == Q(CommandFrame(2, OpContinuousOutput)));
        QVERIFY(h.address.Following());
        QVERIFY(h.readers.Hex().IsEnabled());
        if (downloaded) QVERIFY(o.plausibility.isEmpty());
        // After a download the operator sees what it did: before and after, the verdict and
        // the figure; otherwise nothing of a result.
        QCOMPARE(!o.result.isEmpty(), downloaded);
        QCOMPARE(h.figureTitles, downloaded ? QStringList{"温度补偿结果"} : QStringList{});
        if (downloaded) {
            QVERIFY2(o.result.startsWith("补偿前") && o.result.contains(" 补偿后"),
                     qPrintable(o.result));
            QCOMPARE(o.verdict, QString("合格"));
            QVERIFY(o.passed);
        } else {
            QVERIFY(o.verdict.isEmpty());
        }
    }

    // The list must equal this one pair, so a further frame, even one that sets the output mode,
    // would fail the test.
    void cancelSendsThePairWithoutQuestions() {
        FlowTestHost h;
        TemperatureFlow(h).Cancel();
        QCOMPARE(h.sensor.received,
                 QList<QByteArray>{Q(CommandPair(2, EnableTemperature, OpCancelTemperature))});
        QVERIFY(h.op.asked.isEmpty());
    }
};

// A core application without a window system is enough here. The generated moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TemperatureFlowTest)
#include "TemperatureFlowTest.moc"
