// The factory information: the read request and the write block byte for byte, the reply
// decoding, the refusals of codes that cannot be carried, and the read and write flows on the
// host double (a scripted sensor behind an in-memory port, a scripted operator).
#include <QtTest>

#include "FactoryInfo.h"
#include "FactoryInfoFlow.h"
#include "FlowTestHost.h"

using namespace tiltlink;
using testing::FlowTestHost;
using testing::Q;

namespace {

const QDate Today(2024, 6, 1);
const QByteArray ReadRequest2 = QByteArray::fromHex("aaaa05029a01f5aaaa0502cd0228");

// Makes the code to write through the composer as an operator would: model box, confirm.
void Compose(FactoryInfoFlow& flow, const QString& model, const QString& number = "7") {
    flow.OpenComposer();
    flow.Composer().SetModelBox(model);
    flow.Composer().SetNumberBox(number);
    flow.ConfirmComposer();
}

}  // namespace

class FactoryInfoTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // The literals below were worked out by hand for the default build constants.
        if (EnableFactoryInfo != 0x9A || WriteGuard[0] != 0x4B)
            QSKIP("built with other firmware constants");
    }

    void frames_data() {
        QTest::addColumn<QByteArray>("actual");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("read request, address 2") << Q(FactoryReadRequest(2)) << ReadRequest2;
        QTest::newRow("read request, address 255")
            << Q(FactoryReadRequest(255)) << QByteArray::fromHex("aaaa05ff9a02f2aaaa05ffcd0325");
        QTest::newRow("write block of a 4-character code")
            << Q(*FactoryWriteBlock(2, "AB-1"))
            << QByteArray::fromHex("aaaa05029a01f5aaaa0f02ce4b4234313741422d31043de7");
        QTest::newRow("write block of a 30-character code")
            << Q(*FactoryWriteBlock(2, "qv386-NEBOTTSKSS12-03-05007 F1"))
            << QByteArray::fromHex(
                   "aaaa05029a01f5aaaa2902ce4b4234313771763338362d4e45424f5454534b535331322d30332d"
                   "30353030372046310aeeb2");
        QTest::newRow("a character of the upper half is its own byte")
            << Q(*FactoryWriteBlock(0, QString(QChar(0xE9))))
            << QByteArray::fromHex("aaaa05009a01f3aaaa0c00ce4b42343137e9044010");
    }
    void frames() {
        QFETCH(QByteArray, actual);
        QFETCH(QByteArray, expected);
        QCOMPARE(actual.toHex(' '), expected.toHex(' '));
    }

    void writeBlockLayout_data() {
        QTest::addColumn<int>("n");
        QTest::newRow("1") << 1;
        QTest::newRow("30") << 30;
        QTest::newRow("244, the longest") << 244;
    }
    void writeBlockLayout() {
        QFETCH(int, n);
        QString code;
        for (int i = 0; i < n; ++i) code += QChar('A' + i % 26);
        const QByteArray b = Q(*FactoryWriteBlock(7, code));
        QCOMPARE(b.size(), n + 20);
        QCOMPARE(int(static_cast<std::uint8_t>(b[9])), n + 11);
        QCOMPARE(b.mid(17, n), code.toLatin1());
        QCOMPARE(b.left(7), Q(CommandFrame(7, EnableFactoryInfo)));
        QCOMPARE(static_cast<std::uint8_t>(b[11]), OpWriteFactoryInfo);
    }

    void refusals_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("why");  // start of the refusal, "" when accepted
        QTest::newRow("244 characters") << QString(244, 'A') << "";
        QTest::newRow("245 characters")
            << QString(245, 'A') << "工厂信息太长(245个字符),最多244个字符";
        QTest::newRow("Chinese in the model") << "倾角-NEBOTTSKSS12-03-05007 "
                                              << "工厂信息含有字符\"倾\",只能写入单字节字符";
        QTest::newRow("character beyond U+FFFF")
            << QString::fromUtf8("A-\xF0\x9F\x98\x80") << "工厂信息含有字符";
        QTest::newRow("the reply's end mark") << "A$B-"
                                              << "工厂信息不能含有字符\"$\"";
        QTest::newRow("Latin-1 letters") << QString::fromLatin1("\xC5-1") << "";
    }
    void refusals() {
        QFETCH(QString, code);
        QFETCH(QString, why);
        const QString refusal = ProductCodeRefusal(code);
        QVERIFY2(why.isEmpty() ? refusal.isEmpty() : refusal.startsWith(why), qPrintable(refusal));
        if (!why.isEmpty()) QVERIFY(refusal.endsWith("没有写入"));
        QCOMPARE(FactoryWriteBlock(2, code).has_value(), why.isEmpty());
    }

    void replies_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("noInfo");
        QTest::addColumn<QString>("text");
        QTest::newRow("code and line end")
            << QByteArray("$qv386-NE$\r\n") << true << false << "qv386-NE";
        QTest::newRow("bytes after the second $ are ignored")
            << QByteArray("$AB$CD$") << true << false << "AB";
        QTest::newRow("$$") << QByteArray("$$") << true << false << "";
        QTest::newRow("no closing $") << QByteArray("$qv386") << false << false << "";
        QTest::newRow("nothing") << QByteArray() << false << false << "";
        QTest::newRow("a HEX frame first")
            << Q(BuildHexFrame(2, 0, 0, 25)) + "$AB$" << true << true << "";
        QTest::newRow("upper-half byte")
            << QByteArray("$\xE9$") << true << false << QString(QChar(0xE9));
    }
    void replies() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, complete);
        QFETCH(bool, noInfo);
        QFETCH(QString, text);
        QCOMPARE(FactoryReplyComplete(bytes), complete);
        const FactoryReply r = ParseFactoryReply(bytes);
        QCOMPARE(r.noInfo, noInfo);
        QCOMPARE(r.text, text);
    }

    void read_data() {
        QTest::addColumn<QByteArray>("waiting");  // bytes in the buffer before the press
        QTest::addColumn<QByteArray>("reply");    // the sensor's answer; empty: silent
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("model");  // model box of the composer when opened
        QTest::addColumn<QString>("end");    // how the read ended (FlowEnd::Kind)
        QTest::newRow("a code") << QByteArray() << QByteArray("$qv386-NEBOTTSKSS12-03-05007 $\r\n")
                                << "qv386-NEBOTTSKSS12-03-05007 " << true << "qv386-"
                                << "Done";
        QTest::newRow("$$: empty composer")
            << QByteArray() << QByteArray("$$\r\n") << "" << true << ""
            << "Done";
        // What came is opened, but the read did not get its whole answer.
        QTest::newRow("no closing $") << QByteArray() << QByteArray("$qv386-NE") << "" << true << ""
                                      << "Failed";
        QTest::newRow("silent sensor") << QByteArray() << QByteArray() << "" << true << ""
                                       << "Failed";
        QTest::newRow("first byte not $")
            << QByteArray() << QByteArray("qv386-$") << "没有工厂信息" << false << ""
            << "Failed";
        QTest::newRow("bytes already waiting come first")
            << QByteArray("\x68\x0C") << QByteArray("$qv386-N$") << "没有工厂信息" << false << ""
            << "Failed";
    }
    void read() {
        QFETCH(QByteArray, waiting);
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        QFETCH(bool, opened);
        QFETCH(QString, model);
        QFETCH(QString, end);
        FlowTestHost h;
        FactoryInfoFlow flow(h, [] { return Today; });
        h.sensor.answers[ReadRequest2] = reply;
        QStringList labels;
        connect(&flow, &FactoryInfoFlow::CodeShownChanged, [&](const QString& t) { labels << t; });
        int composerChanges = 0;
        connect(&flow, &FactoryInfoFlow::ComposerChanged, [&] { ++composerChanges; });
        h.link.Inject(waiting);

        const FactoryReadOutcome o = flow.ReadFactoryInfo();

        QCOMPARE(h.sensor.received, QList<QByteArray>{ReadRequest2});
        QVERIFY(o.sent);
        QCOMPARE(labels.first(), QString());  // cleared first
        QCOMPARE(flow.CodeShown(), shown);
        QCOMPARE(labels.last(), shown);
        QCOMPARE(o.opened, opened);
        QCOMPARE(QString(FlowEndKindName(o.end.kind)), end);
        QCOMPARE(flow.Composer().Loaded(), opened);
        QCOMPARE(composerChanges, opened ? 1 : 0);
        QVERIFY(flow.CodeToWrite().isEmpty());  // a read never changes what a write sends
        // The readers as they were: the ASCII reader never runs beside the HEX reader.
        QVERIFY(h.readers.Hex().IsEnabled());
        QVERIFY(!h.readers.Ascii().IsEnabled());
        QVERIFY(!h.readers.Calib().IsEnabled());
        QVERIFY(h.op.asked.isEmpty());
        if (opened) {
            QCOMPARE(flow.Composer().ConfirmCaption(), QString("关闭"));
            QVERIFY(!flow.Composer().PanelEnabled());
            QCOMPARE(flow.Composer().ModelBox(), model);
            QCOMPARE(flow.Composer().Display(), shown);
        }
        const bool timedOut = !FactoryReplyComplete(waiting + reply);
        QCOMPARE(h.statuses.size(), timedOut ? 1 : 0);
        if (timedOut) QVERIFY(h.statuses[0].contains("没有收到完整的回复"));
        // The station record keeps the read: the reply and the code only when it gave one.
        const auto rows = h.StationRows();
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(rows[0].kind, QString("factory_read"));
        QCOMPARE(rows[0].productCode, opened && !timedOut ? shown : QString());
        if (waiting.isEmpty()) QCOMPARE(rows[0].payload, QString(reply.toHex()));
    }

    // A reply that trickles in over a slow line is gathered until its closing "$"; the wait
    // ends there, well before its bound.
    void readGathersAReplyInPieces() {
        FlowTestHost h;
        FactoryInfoFlow flow(h, [] { return Today; });
        h.sensor.onReceive = [&](const QByteArray&) {
            QTimer::singleShot(5, [&] { h.link.Inject("$qv3"); });
            QTimer::singleShot(40, [&] { h.link.Inject("86-NE$\r\n"); });
        };
        QElapsedTimer t;
        t.start();
        const FactoryReadOutcome o = flow.ReadFactoryInfo();
        QCOMPARE(o.text, QString("qv386-NE"));
        QVERIFY2(t.elapsed() < FactoryReadTimeoutMs / FlowTestHost::TimeScale,
                 qPrintable(QString::number(t.elapsed())));
        QVERIFY(h.statuses.isEmpty());
    }

    // The window serves its buttons while the read waits: a second press then sends nothing.
    void secondPressDuringTheWait() {
        FlowTestHost h;
        FactoryInfoFlow flow(h, [] { return Today; });
        FactoryReadOutcome inner;
        h.sensor.onReceive = [&](const QByteArray&) {
            QTimer::singleShot(5, [&] {
                inner = flow.ReadFactoryInfo();
                h.link.Inject("$AB-$");
            });
        };
        const FactoryReadOutcome o = flow.ReadFactoryInfo();
        QCOMPARE(inner.end.reason, QString("正在读工厂信息"));
        QVERIFY(!inner.sent);
        QCOMPARE(o.text, QString("AB-"));
        QCOMPARE(h.sensor.received.size(), 1);
        // Once it is over, the button works again.
        h.sensor.onReceive = nullptr;
        h.sensor.answers[ReadRequest2] = "$CD-$";
        QCOMPARE(flow.ReadFactoryInfo().text, QString("CD-"));
    }

    void readWithThePortClosed() {
        FlowTestHost h;
        FactoryInfoFlow flow(h, [] { return Today; });
        h.link.Close();
        const FactoryReadOutcome o = flow.ReadFactoryInfo();
        QVERIFY(!o.sent && !o.opened);
        QCOMPARE(o.end, FlowEnd::Refused("串口未打开,没有读工厂信息"));
        QCOMPARE(flow.CodeShown(), QString("串口未打开,没有读工厂信息"));
        QVERIFY(!flow.Composer().Loaded());
        QVERIFY(h.readers.Hex().IsEnabled() && !h.readers.Ascii().IsEnabled());
    }

    // The certificate's read shows nothing: the code shown, the composer, the code to write and
    // the readers
    // stay as they were. A press of "读工厂信息" while it waits is refused, as the other way
    // round, since both replies would run into one another.
    void productCodeReadShowsNothing() {
        FlowTestHost h;
        FactoryInfoFlow flow(h, [] { return Today; });
        const QByteArray single = Q(CommandFrame(2, OpSingleOutput));
        h.sensor.answers[ReadRequest2] = "$KB417-A$\r\n";
        FactoryReadOutcome pressed;
        h.sensor.onReceive = [&](const QByteArray& w) {
            if (w == single) QTimer::singleShot(1, [&] { pressed = flow.ReadFactoryInfo(); });
        };
        int labels = 0, composer = 0;
        connect(&flow, &FactoryInfoFlow::CodeShownChanged, [&] { ++labels; });
        connect(&flow, &FactoryInfoFlow::ComposerChanged, [&] { ++composer; });

        const ProductCodeRead r = flow.ReadProductCode(2);

        QVERIFY(r.read);
        QCOMPARE(r.code, QString("KB417-A"));
        QCOMPARE(pressed.end.reason, QString("正在读工厂信息"));
        QVERIFY(!pressed.sent);
        // The program had not set the sensor's output: it stays in single output.
        QCOMPARE(h.sensor.received, (QList<QByteArray>{single, ReadRequest2}));
        QVERIFY(r.foundUnknown && r.leftIn == Delivery::Single);
        QCOMPARE(labels, 0);
        QCOMPARE(composer, 0);
        QVERIFY(!flow.Composer().Loaded());
        QVERIFY(flow.CodeToWrite().isEmpty());
        QVERIFY(h.readers.Hex().IsEnabled() && !h.readers.Ascii().IsEnabled());

        // And the other way round.
        h.sensor.received.clear();
        h.sensor.onReceive = [&](const QByteArray& w) {
            if (w == ReadRequest2)
                QTimer::singleShot(1, [&] {
                    const ProductCodeRead inner = flow.ReadProductCode(2);
                    QCOMPARE(inner.why, QString("正在读工厂信息"));
                });
        };
        QCOMPARE(flow.ReadFactoryInfo().text, QString("KB417-A"));
        QCOMPARE(h.sensor.received, QList<QByteArray>{ReadRequest2});
    }

    void productCodeReadWithThePortClosed() {
        FlowTestHost h;
        FactoryInfoFlow flow(h, [] { return Today; });
        h.link.Close();
        const ProductCodeRead r = flow.ReadProductCode(2);
        QVERIFY(!r.read);
        QCOMPARE(r.why, QString("串口未打开"));
        QVERIFY(h.sensor.received.isEmpty());
    }

    void write_data() {
        QTest::addColumn<QString>("model");  // "" leaves the code to write empty
        QTest::addColumn<QString>("port");   // "open", "closed", "write fails"
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");  // start of the one message, "" for none
        QTest::addColumn<int>("blockSize");    // 0: nothing sent
        QTest::addColumn<QString>("end");      // how the write ended (FlowEnd::Kind)
        QTest::newRow("composed code") << "qv386-232-60"
                                       << "open"
                                       << "qv386-NEBOTTSKS24-06-01007 "
                                       << "" << 27 + 20 << "Done";
        QTest::newRow("nothing composed") << ""
                                          << "open"
                                          << "请输入工厂信息!"
                                          << "" << 0 << "Refused";
        QTest::newRow("Chinese model") << "倾角-1"
                                       << "open"
                                       << "倾角-NEBOTTSKS24-06-01007 "
                                       << "工厂信息含有字符\"倾\"" << 0 << "Refused";
        QTest::newRow("too long") << QString(230, 'q') + "-"
                                  << "open" << QString(230, 'q') + "-NEBOTTSKS24-06-01007 "
                                  << "工厂信息太长(252个字符)" << 0 << "Refused";
        QTest::newRow("port closed") << "qv386-"
                                     << "closed"
                                     << "qv386-NEBOTTSKS24-06-01007 "
                                     << "串口未打开,工厂信息没有写入" << 0 << "Refused";
        QTest::newRow("write fails") << "qv386-"
                                     << "write fails"
                                     << "qv386-NEBOTTSKS24-06-01007 "
                                     << "工厂信息发送失败,没有写入" << 0 << "Failed";
    }
    void write() {
        QFETCH(QString, model);
        QFETCH(QString, port);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        QFETCH(int, blockSize);
        QFETCH(QString, end);
        FlowTestHost h;
        FactoryInfoFlow flow(h, [] { return Today; });
        if (!model.isEmpty()) Compose(flow, model);
        if (port == "closed") h.link.Close();
        if (port == "write fails") h.link.FailWrites(true);

        const FactoryWriteOutcome o = flow.WriteFactoryInfo();

        QCOMPARE(o.sent, blockSize > 0);
        QCOMPARE(QString(FlowEndKindName(o.end.kind)), end);
        QCOMPARE(flow.CodeShown(), shown);
        const QStringList messages = h.op.Messages();
        QCOMPARE(messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) QVERIFY2(messages[0].startsWith(message), qPrintable(messages[0]));
        // A write that got as far as the port leaves its row, acknowledged when it went out.
        const auto rows = h.StationRows();
        QCOMPARE(int(rows.size()), blockSize > 0 || port != "open" ? 1 : 0);
        if (!rows.empty()) {
            QCOMPARE(rows[0].kind, QString("factory_write"));
            QCOMPARE(rows[0].productCode, shown);
            QCOMPARE(rows[0].acknowledged, blockSize > 0);
            QCOMPARE(rows[0].payload, QString(Q(*FactoryWriteBlock(2, shown)).toHex()));
        }
        if (blockSize == 0) {
            QVERIFY(h.sensor.received.isEmpty());
            return;
        }
        QCOMPARE(h.sensor.received, QList<QByteArray>{Q(*FactoryWriteBlock(2, shown))});
        QCOMPARE(h.sensor.received[0].size(), blockSize);
        QCOMPARE(h.link.BytesWaiting(), 0);  // nothing is awaited or read
    }

    // Confirm hands over the recomposed code; the close box hands over nothing.
    void confirmAndCloseBox() {
        FlowTestHost h;
        FactoryInfoFlow flow(h, [] { return Today; });
        h.sensor.answers[ReadRequest2] = "$qv386-NEBOTTSKSS12-03-05007F$";
        flow.ReadFactoryInfo();
        flow.CloseComposer();
        QVERIFY(!flow.Composer().Loaded());
        QCOMPARE(flow.CodeToWrite(), QString());
        QCOMPARE(flow.CodeShown(), QString("qv386-NEBOTTSKSS12-03-05007F"));
        flow.ReadFactoryInfo();
        flow.ConfirmComposer();
        QCOMPARE(flow.CodeToWrite(), QString("qv386-NEBOTTSKSS24-06-01007F"));
        QCOMPARE(flow.CodeShown(), flow.CodeToWrite());
        QVERIFY(!flow.Composer().Loaded());
        // Pressing either again once unloaded changes nothing.
        flow.ConfirmComposer();
        flow.CloseComposer();
        QCOMPARE(flow.CodeToWrite(), QString("qv386-NEBOTTSKSS24-06-01007F"));
        // What is confirmed is what the next write sends.
        QVERIFY(flow.WriteFactoryInfo().sent);
        QCOMPARE(h.sensor.received.last(), Q(*FactoryWriteBlock(2, flow.CodeToWrite())));
    }
};

QTEST_GUILESS_MAIN(FactoryInfoTest)
#include "FactoryInfoTest.moc"
