// The precision and orthogonal work flows on the host double: no window, a scripted sensor
// behind an in-memory port, a scripted operator. Main paths and failure paths as tables: the
// messages, what was sent, what the flow left behind (address follower, reader, records).
#include <QtTest>

#include "FlowTestHost.h"
#include "OrthogonalFlow.h"
#include "PrecisionFlow.h"
#include "RecordFixtures.h"
#include "UserPaths.h"

using namespace tiltlink;
using testing::FlowTestHost;
using testing::Q;

// Drives the precision and orthogonal flows from button to finished download, with a fresh
// FlowTestHost in each test. A test first scripts the operator's files and answers and the
// sensor's status replies, then calls the flow, then compares messages, sent bytes, file contents
// and the state left in readers, follower, gate and recorder. Record buttons only arm the
// recorder; the line is written when an injected frame has passed through the event loop, so those
// tests wait for the pending flag to clear before they read the file.
static const QByteArray Ready = QByteArray::fromHex("aa000000");

// An unreadable file yields a marker instead of an empty array, so a missing file can't pass for
// an empty one and the failed comparison shows the reason.
static QByteArray ReadAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// CreateFileWith returns an error text that is empty on success. A failure here aborts the run,
// because a flow tested without its input file would end in some other failure path and mislead.
static QString Write(FlowTestHost& h, const QString& name, const std::string& text) {
    const QString file = h.File(name);
    if (!CreateFileWith(file, QByteArray::fromStdString(text)).isEmpty()) qFatal("cannot write");
    return file;
}

// QtTest runs each private slot as a test and calls a slot of the same name ending in _data first
// to get its rows. Renaming one of such a pair without the other leaves QFETCH with no data.
class FlowsTest : public QObject {
    Q_OBJECT
  private slots:
    void precisionCompensation_data() {
        QTest::addColumn<QString>("file");     // "" cancels the dialog
        QTest::addColumn<QString>("port");     // "open", "closed", "write fails"
        QTest::addColumn<QString>("message");  // start of the one message; "" for none
        QTest::addColumn<bool>("downloaded");
        QTest::addColumn<QString>("end");  // how the flow ended (FlowEnd::Kind)
        QTest::newRow("main path") << "good"
                                   << "open"
                                   << "" << true << "Done";
        QTest::newRow("dialog cancelled") << ""
                                          << "open"
                                          << "" << false << "Cancelled";
        QTest::newRow("component failure") << "bad"
                                           << "open"
                                           << "精度标定计算失败,没有下载系数" << false << "Failed";
        QTest::newRow("port closed") << "good"
                                     << "closed"
                                     << "串口未打开,精度标定系数没有下载" << false << "Refused";
        QTest::newRow("write of the block fails")
            << "good"
            << "write fails"
            << "精度标定系数发送失败,没有下载" << false << "Failed";
    }
    void precisionCompensation() {
        // The columns describe the situation in words, and the body turns them into files, a
        // closed port or a failing line. A new word in a row needs its own branch here, otherwise
        // the row silently runs as the nearest default.
        QFETCH(QString, file);
        QFETCH(QString, port);
        const bool portOpen = port != "closed";
        QFETCH(QString, message);
        QFETCH(bool, downloaded);
        QFETCH(QString, end);
        FlowTestHost h;
        PrecisionFlow flow(h);
        // With an empty name neither branch runs and the operator's file list stays empty, which
        // the scripted dialog answers as a cancel.
        if (file == "good")
            h.op.files = {Write(h, "p.txt", testing::IdealPrecisionFile(-90, 90, 5))};
        else if (file == "bad")
            h.op.files = {Write(h, "p.txt", "\r\n 1            $ACC,0.1\r\n")};
        if (!portOpen) h.link.Close();
        // Failing writes from the start would stop the flow at its first command. The hook waits
        // until the pair for HEX output has reached the sensor, so that the coefficient block is
        // what fails and the check for that pair below still holds.
        if (port == "write fails")  // the line fails once the sensor is back in HEX output
            h.sensor.onReceive = [&](const QByteArray& w) {
                if (w == Q(CommandPair(2, EnableOutputMode, OpHexOutput))) h.link.FailWrites(true);
            };
        QList<PrecisionOutcome> shown;
        // Connected before the call, because the flow emits Shown while AngleCompensation is still
        // running.
        connect(&flow, &PrecisionFlow::Shown, [&](const PrecisionOutcome& o) { shown.append(o); });

        // Start, end and step are the same numbers the good file was generated with; other values
        // would make its records disagree with the expected angles.
        const PrecisionOutcome o = flow.AngleCompensation({-90, 90, 5});

        // Relies on at least one Shown signal in each row, the cancelled one included; first() on
        // an empty list is not allowed.
        QCOMPARE(shown.first().version, QString(" "));  // Label35 is cleared first
        QCOMPARE(o.downloaded, downloaded);
        // The 124-byte block must be present exactly when the outcome claims a download, so a
        // false success and an unreported download both fail.
        QCOMPARE(h.SentBlockOfSize(124), downloaded);
        QCOMPARE(QString(FlowEndKindName(o.end.kind)), end);
        QCOMPARE(o.end.reason.isEmpty(), downloaded);
        if (!message.isEmpty()) QVERIFY(o.end.reason.startsWith(message));
        const QStringList messages = h.op.Messages();
        // The count matters as much as the text: a failure is told once, and success and cancel
        // are silent.
        QCOMPARE(messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) QVERIFY2(messages[0].startsWith(message), qPrintable(messages[0]));
        if (file.isEmpty()) {
            QVERIFY(h.sensor.received.isEmpty());  // nothing is sent before the file is chosen
            QCOMPARE(h.tab, -1);
            return;
        }
        // Once a file is chosen the sensor is back in HEX output with only the HEX reader on.
        if (portOpen) QVERIFY(h.Sent(Q(CommandPair(2, EnableOutputMode, OpHexOutput))));
        // These checks also run for the rows that failed: tab, reader and remembered file are set
        // as soon as a file is chosen, whether or not the download follows.
        QCOMPARE(h.tab, 0);
        QVERIFY(h.readers.Hex().IsEnabled() && !h.readers.Calib().IsEnabled());
        QCOMPARE(h.dialogs.File(CommonDialog::Precision), h.File("p.txt"));
        if (downloaded) {
            QVERIFY(o.version.startsWith("精度控件版本号:"));
            QVERIFY(o.errors.has_value());
            // The file is ideal, so the error left after compensation has to be close to zero; the
            // text is converted back to a number for the comparison.
            QVERIFY2(o.errors->second.toDouble() < 0.01, qPrintable(o.errors->second));
            QCOMPARE(h.figureTitles, QStringList{"精度标定结果"});
            QVERIFY(!h.gate.IsOpen());
        } else {
            QVERIFY(h.figureTitles.isEmpty());
        }
    }

    // Follows the record button through one whole cycle: create a file, switch the output, arm,
    // receive a line, arm again. The steps depend on each other, since the expected bytes build up
    // in the same file.
    void precisionRecordsAccelerationLines() {
        FlowTestHost h;
        PrecisionFlow flow(h);
        // A record file that cannot be made is told; nothing else changes.
        h.op.files = {h.File("no-such-folder/p.txt")};
        flow.CreateFile();
        QCOMPARE(h.op.Messages().size(), 1);
        QVERIFY(h.op.Messages()[0].startsWith("无法创建文件"));

        const QString file = h.File("p.txt");
        h.op.files = {file};
        flow.CreateFile();
        // A new record file starts with one empty line, and the first record is appended after it.
        QCOMPARE(ReadAll(file), QByteArray("\r\n"));
        QCOMPARE(h.dialogs.File(CommonDialog::Precision), file);

        flow.AccelOutput();
        QCOMPARE(h.tab, 2);
        QVERIFY(h.readers.Calib().IsEnabled() && !h.readers.Hex().IsEnabled());
        QVERIFY(h.Sent(Q(CommandPair(2, EnableOutputMode, OpAccelOutput))));

        // The returned caption numbers the press, while the record is written only when the next
        // acceleration line arrives.
        QCOMPARE(flow.RecordAccel(), QString("记录加速度1"));
        h.link.Inject("$ACC,0.1*00\r\n");
        QVERIFY(QTest::qWaitFor([&] { return !h.recorder.State().AccelRecordPending; }, 2000));
        // The received line is stored unchanged behind its number, with its own line end and then
        // one more from the recorder.
        QCOMPARE(ReadAll(file), QByteArray("\r\n 1            $ACC,0.1*00\r\n\r\n"));
        QCOMPARE(flow.RecordAccel(), QString("记录加速度2"));
        // A new file starts the captions again; the line number runs on.
        h.op.files = {file};
        flow.CreateFile();
        QCOMPARE(flow.RecordAccel(), QString("记录加速度1"));
    }

    void orthogonalFileCreation_data() {
        // One reply is used up by each status query, and an empty list means the sensor stays
        // silent until the time-out. The first reply decides whether the preparation may begin,
        // the second whether it took effect, which is why success needs two.
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("dialogAnswered");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("fileMade");
        QTest::newRow("ready") << QList<QByteArray>{Ready, Ready} << QList<bool>{} << true
                               << QStringList{"2号倾角可以正交标定!", "FILE"} << true;
        QTest::newRow("time-out") << QList<QByteArray>{} << QList<bool>{} << true
                                  << QStringList{"读状态错误!"} << false;
        QTest::newRow("no precision")
            << QList<QByteArray>{QByteArray::fromHex("00000000")} << QList<bool>{} << true
            << QStringList{"2号地址倾角请先做精度标定!"} << false;
        // This reply makes the flow ask the operator, and the scripted answer is no. Questions are
        // not part of Messages(), so the expected list is empty.
        QTest::newRow("cancel in prompt") << QList<QByteArray>{QByteArray::fromHex("aa00cc00")}
                                          << QList<bool>{false} << true << QStringList{} << false;
        QTest::newRow("not ready")
            << QList<QByteArray>{Ready, QByteArray::fromHex("aa0000dd")} << QList<bool>{} << true
            << QStringList{"开始正交标定失败,请重试!"} << false;
        QTest::newRow("dialog cancelled") << QList<QByteArray>{Ready, Ready} << QList<bool>{}
                                          << false << QStringList{"2号倾角可以正交标定!"} << false;
    }
    void orthogonalFileCreation() {
        QFETCH(QList<QByteArray>, replies);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, dialogAnswered);
        QFETCH(QStringList, messages);
        QFETCH(bool, fileMade);
        FlowTestHost h;
        OrthogonalFlow flow(h);
        h.sensor.statusReplies = replies;
        for (bool a : answers) h.op.answers.push_back(a);
        const QString file = h.File("ortho.txt");
        if (dialogAnswered) h.op.files = {file};
        QCOMPARE(flow.CreateFile(), fileMade);
        QStringList expected;
        // The full path is known only once the host has made its folder, so the row holds the word
        // FILE and the real message is put together here.
        for (const QString& m : messages)
            expected.append(m == "FILE" ? " 正交文件" + file + "创建成功!" : m);
        QCOMPARE(h.op.Messages(), expected);
        QCOMPARE(QFile::exists(file), fileMade);
        // Single output is requested in each row, even when no reply comes, because it precedes
        // the first status query.
        QVERIFY(h.Sent(Q(CommandFrame(2, OpSingleOutput))));
        // Success restores continuous output and the address follower; every failure leaves
        // the sensor in single output with the follower stopped.
        QCOMPARE(h.address.Following(), fileMade);
        QCOMPARE(h.Sent(Q(CommandFrame(2, OpContinuousOutput))), fileMade);
        if (fileMade) {
            QCOMPARE(ReadAll(file), QByteArray("\r\n"));
            // Creating a file puts the face sequence back to its start; the first press of the
            // record button then returns the caption for index 1.
            QCOMPARE(h.recorder.State().OrthoFaceIndex, 0);
        }
    }

    void orthogonalCompensation_data() {
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<QString>("file");  // "" cancels the dialog
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("downloaded");
        QTest::addColumn<QString>("end");  // how the flow ended (FlowEnd::Kind)
        QTest::newRow("main path") << QList<QByteArray>{Ready, Ready} << "good"
                                   << QStringList{"2号倾角可以正交标定!"} << true << "Done";
        // The bad file is offered but must not be reached: if the flow went on to the dialog it
        // would end as Failed, not Refused.
        QTest::newRow("preparation abandoned")
            << QList<QByteArray>{QByteArray::fromHex("00000000")} << "bad"
            << QStringList{"2号地址倾角请先做精度标定!"} << false << "Refused";
        QTest::newRow("dialog cancelled")
            << QList<QByteArray>{Ready, Ready} << "" << QStringList{"2号倾角可以正交标定!"} << false
            << "Cancelled";
        QTest::newRow("component failure")
            << QList<QByteArray>{Ready, Ready} << "bad" << QStringList{"2号倾角可以正交标定!"}
            << false << "Failed";
        // File and replies are both good here, so the unplugging alone can make this row fail.
        QTest::newRow("device lost before the second query")
            << QList<QByteArray>{Ready, Ready} << "good" << QStringList{"2号地址倾角读状态错误!"}
            << false << "Failed";
    }
    void orthogonalCompensation() {
        QFETCH(QList<QByteArray>, replies);
        QFETCH(QString, file);
        QFETCH(QStringList, messages);
        QFETCH(bool, downloaded);
        QFETCH(QString, end);
        FlowTestHost h;
        OrthogonalFlow flow(h);
        h.sensor.statusReplies = replies;
        if (file == "good")
            h.op.files = {Write(h, "o.txt", testing::IdealOrthogonalFile())};
        else if (file == "bad")
            h.op.files = {Write(h, "o.txt", "\r\n2  X  0.10  Y  0.20\r\n")};  // far too few
        // Counts status queries as the sensor receives them and pulls the adapter on the second.
        // The first must still be answered, or the flow would stop before the operator has chosen
        // a file. The counter is captured by reference and has to outlive the call to Compensate.
        int queries = 0;
        if (QString(QTest::currentDataTag()).startsWith("device lost"))
            h.sensor.onReceive = [&](const QByteArray& w) {
                if (w.endsWith(Q(CommandFrame(2, OpStatusQuery))) && ++queries == 2)
                    h.link.Unplug("adapter pulled");
            };

        const OrthogonalOutcome o = flow.Compensate();

        QCOMPARE(h.op.Messages(), messages);
        QCOMPARE(QString(FlowEndKindName(o.end.kind)), end);
        QCOMPARE(o.downloaded, downloaded);
        // Download, address follower and continuous output go together: a row has all three or
        // none, so a sensor that was not calibrated stays in single output.
        QCOMPARE(h.SentBlockOfSize(60), downloaded);
        QCOMPARE(h.address.Following(), downloaded);
        QCOMPARE(h.Sent(Q(CommandFrame(2, OpContinuousOutput))), downloaded);
        // Checked before the branch, so the gate must be closed again after failures as well as
        // after success.
        QVERIFY(!h.gate.IsOpen());
        if (downloaded) {
            QVERIFY(o.version.startsWith("正交控件版本号"));
            QVERIFY(o.versionTip.isEmpty());
            QVERIFY2(o.merits[0].startsWith("补偿前最大值"), qPrintable(o.merits[0]));
            QVERIFY2(o.merits[3].startsWith("补偿后最小值"), qPrintable(o.merits[3]));
            QCOMPARE(h.figureTitles, QStringList{"正交标定结果"});
            return;
        }
        // The label shows this one text for each unsuccessful ending, the cancelled dialog
        // included; only the kind and the messages tell them apart.
        QCOMPARE(o.version, QString("调用控件错误,请检查数据!"));
        QVERIFY(h.figureTitles.isEmpty());
        // Only a component failure has a reason to give; it goes to the tooltip and status.
        QCOMPARE(!o.versionTip.isEmpty(), QString(QTest::currentDataTag()) == "component failure");
        QCOMPARE(!h.statuses.isEmpty(), !o.versionTip.isEmpty());
    }

    void orthogonalRecordsGoToTheFileLastChosenInTheTab() {
        FlowTestHost h;
        OrthogonalFlow flow(h);
        const QString created = h.File("created.txt"), chosen = h.File("chosen.txt");
        // CreateFile and Compensate use two replies each, hence four. With fewer, Compensate would
        // stop before its dialog and the tab's file would not change.
        h.sensor.statusReplies = {Ready, Ready, Ready, Ready};
        h.op.files = {created};
        QVERIFY(flow.CreateFile());
        // The caption announces the next face, not the one just armed.
        QCOMPARE(flow.RecordFace(), QString("记录零面数据2"));
        h.link.Inject(Q(BuildHexFrame(2, 123, -50, 25)));
        QVERIFY(QTest::qWaitFor([&] { return !h.recorder.State().OrthoRecordPending; }, 2000));
        // HEX values are hundredths of a degree: 123 is written as 1.23 and -50 as -0.50.
        QCOMPARE(ReadAll(created), QByteArray("\r\n2  X  1.23  Y  -0.50\r\n"));

        // "正交补偿" picks another file (here one the component refuses): it is the tab's file
        // now, so the next record line goes there, not into the file made by "创建文件".
        Write(h, "chosen.txt", "\r\n");
        h.op.files = {chosen};
        // The outcome is ignored on purpose. The calculation fails on a file without records, yet
        // choosing the file is enough to redirect the next line.
        flow.Compensate();
        flow.RecordFace();
        h.link.Inject(Q(BuildHexFrame(2, 10, 20, 25)));
        QVERIFY(QTest::qWaitFor([&] { return !h.recorder.State().OrthoRecordPending; }, 2000));
        // The leading number counts records and is not the sensor address: the frame again comes
        // from address 2, but this line begins with 3, continuing across the change of file.
        QCOMPARE(ReadAll(chosen), QByteArray("\r\n3  X  0.10  Y  0.20\r\n"));
        QCOMPARE(ReadAll(created), QByteArray("\r\n2  X  1.23  Y  -0.50\r\n"));
    }

    void aClosedPortIsToldBeforeAnything() {
        FlowTestHost h;
        OrthogonalFlow flow(h);
        h.link.Close();
        h.op.files = {h.File("o.txt")};
        // A dialog answer is ready, so an attempt to create the file would succeed; the missing
        // file below proves that the port is checked first.
        QVERIFY(!flow.CreateFile());
        QCOMPARE(h.op.Messages(), QStringList{"串口未打开,请先打开串口!"});
        QVERIFY(h.sensor.received.isEmpty());
        QVERIFY(!QFile::exists(h.File("o.txt")));
        QVERIFY(!h.address.Following());  // as after any failed preparation
    }

    void aSuccessReplacesTheFailureNote() {
        FlowTestHost h;
        OrthogonalFlow flow(h);
        h.sensor.statusReplies = {Ready, Ready, Ready, Ready};
        // The operator hands out the files in this order, one per dialog: the first run gets the
        // bad one, the second the good one.
        h.op.files = {Write(h, "bad.txt", "\r\n2  X  0.10  Y  0.20\r\n"),
                      Write(h, "good.txt", testing::IdealOrthogonalFile())};
        flow.Compensate();
        QVERIFY(h.statuses.last().startsWith("正交标定计算失败"));
        flow.Compensate();
        // Looks at the last status only, since the host keeps the failure text of the first run in
        // the same list.
        QCOMPARE(h.statuses.last(), QString("2号地址倾角正交标定系数已下载"));
    }

    void generalNumbers_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("small") << 1.5e-5 << "1.5E-05";
        QTest::newRow("plain") << 0.0137 << "0.0137";
        QTest::newRow("large") << 2.5e20 << "2.5E+20";
        QTest::newRow("negative") << -0.25 << "-0.25";
    }
    void generalNumbers() {
        QFETCH(double, value);
        QFETCH(QString, text);
        // The exponent has a capital E, a sign and at least two digits: 1.5e-5 becomes "1.5E-05".
        // Numbers of ordinary size stay plain decimals.
        QCOMPARE(GeneralNumber(value), text);
    }

    void faceCaptions() {
        const char* captions[] = {"记录零面数据2", "记录左侧面数据1", "记录左侧面数据2",
                                  "记录斜面数据1", "记录斜面数据2"};
        // Captions are indexed from 1, the array from 0. Index 0 is the state of a new file and is
        // not asked for here.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(OrthogonalFlow::FaceCaption(i + 1), QString(captions[i]));
    }

    void cancelButtonsSendWithoutQuestions() {
        FlowTestHost h;
        OrthogonalFlow flow(h);
        flow.CancelOrthogonal();
        flow.CancelZero();
        // Compares the whole list, so order, content and number of writes are fixed: one write per
        // button, each holding the enabling code and its operation.
        QCOMPARE(h.sensor.received,
                 (QList<QByteArray>{Q(CommandPair(2, EnableOrthogonal, OpCancelOrthogonal)),
                                    Q(CommandPair(2, EnablePrecision, OpCancelZero))}));
        QVERIFY(h.op.asked.isEmpty());
    }

    void recordHooksServeAFrameInTheirOrder() {
        // Orthogonal, continuous, antenna: the order in which one frame is written.
        FlowTestHost h;
        // The three targets are armed before the single frame arrives, so that one frame has to
        // serve them all and the order of writing becomes visible.
        h.dialogs.Remember(CommonDialog::Orthogonal, h.File("o.txt"));
        h.recorder.ArmOrthoRecord();
        QVERIFY(h.recorder.StartContinuous(h.File("c.txt")).ok());
        h.recorder.SetAntennaRecordPath(h.File("a.txt"));
        QVERIFY(h.recorder.ArmAntennaRecord());
        h.link.Inject(Q(BuildHexFrame(2, 123, -50, 25)));
        QVERIFY(QTest::qWaitFor([&] { return h.records.size() == 3; }, 2000));
        QStringList order;
        for (const auto& r : h.records) order.append(QFileInfo(r.file).fileName());
        // The host logs records in the order they were written, and only the file names are
        // compared because the folder differs from run to run.
        QCOMPARE(order, (QStringList{"o.txt", "c.txt", "a.txt"}));
        QCOMPARE(h.feed.SinkNames(),
                 (QStringList{"orthogonal record", "continuous record", "antenna record"}));
    }
};

QTEST_GUILESS_MAIN(FlowsTest)
#include "FlowsTest.moc"
