// The chamber flows on the host double, no window: the poll and the sampling as a table of
// transitions (state and reply in; state, timers, texts and record pieces out), the start
// and the check with their refusals, the programme set-up reading every answer, the stop.
#include <QtTest>

#include "ChamberFrames.h"
#include "ChamberRunRig.h"
#include "ChamberProgrammeFlow.h"
#include "ChamberRun.h"
#include "FlowTestHost.h"
#include "RunTrend.h"
#include "RunTrendFeed.h"
#include "UserPaths.h"

using namespace tiltlink;
using testing::FlowTestHost;
using testing::Q;

// Runs the chamber flows against a host double with scripted sensor and chamber replies, calling
// the timer ticks directly instead of waiting for the timers. A run polls the controller until the
// last minute of a soak, samples the sensors of its address range, waits for the next segment and
// polls again, until the programme ends or the run is stopped. Resume puts a run into a chosen
// state, so a test can look at one tick without the start before it. Results are read from the
// run's state, the timers, the received frames, the record files and the station record.
Q_DECLARE_METATYPE(tiltlink::RunState)
Q_DECLARE_METATYPE(tiltlink::ChamberProgrammeInput)

namespace {

// Builds a controller's answer to a write: WRD without a code gives 01WRD,OK, and WSD with the
// code 02 gives 01WSD,NG,02. The sum covers the body but not STX.
QByteArray WriteReply(const std::string& command, const std::string& code = {}) {
    const std::string body = "01" + command + (code.empty() ? ",OK" : ",NG," + code);
    return QByteArray::fromStdString(std::string(1, ChamberStx) + body + ChamberSum(body) + "\r\n");
}
using testing::Frame;
using testing::ReadAll;
using testing::ReadReply;
using Rig = testing::ChamberRunRig;

}  // namespace

// Has no data members: a test that needs a host builds its own, so rows can run alone or in
// another order.
class ChamberRunTest : public QObject {
    Q_OBJECT
  private slots:
    // The words of a poll reply are temperature in tenths, segment, hours left, minutes left and
    // total time. A row gives the state before one tick and what the reply must change.
    void transitions_data() {
        // QtTest keeps columns through Qt's meta-type system, which is why RunState and
        // ChamberProgrammeInput are declared to it above, outside the namespaces.
        QTest::addColumn<RunState>("from");
        QTest::addColumn<int>("sampleCount");
        QTest::addColumn<QByteArray>("reply");  // what the controller answers the poll frame
        QTest::addColumn<RunState>("to");
        QTest::addColumn<bool>("poll");
        QTest::addColumn<bool>("sampling");
        QTest::addColumn<int>("sampleCountAfter");
        QTest::addColumn<QStringList>("texts");  // Label52..55 as shown; empty: nothing shown
        // 25.0 degrees, segment 2, 1 minute left: the reply that marks the end of a soak. With
        // five words it has 38 characters, which the rows for short replies cut down.
        const QByteArray soakEnd = ReadReply({250, 2, 0, 1, 90});
        // The poll that sees the soak end also switches the sampling timer on and brings the
        // counter to 1, the number the first pass writes. The poll timer stays on until a pass has
        // run.
        QTest::newRow("poll: soak ends, 1 minute left")
            << RunState::Polling << 0 << soakEnd << RunState::Sampling << true << true << 1
            << QStringList{" 25", " 2", " 1", " 90"};
        // Two minutes left is one too many. 0xFE70 is the word for -400 tenths, shown as -40.
        QTest::newRow("poll: soak with 2 minutes left")
            << RunState::Polling << 0 << ReadReply({0xFE70, 2, 0, 2, 91}) << RunState::Polling
            << true << false << 0 << QStringList{"-40", " 2", " 2", " 91"};
        // Segment 3 is odd, a ramp, so having no time left starts no sampling.
        QTest::newRow("poll: ramp with 0 minutes left")
            << RunState::Polling << 0 << ReadReply({800, 3, 0, 0, 92}) << RunState::Polling << true
            << false << 0 << QStringList{" 80", " 3", " 0", " 92"};
        QTest::newRow("poll: no programme")
            << RunState::Polling << 0 << ReadReply({250, 0, 0, 0, 0}) << RunState::Polling << true
            << false << 0 << QStringList{" 25", " 0", " 0", " 0"};
        // One hour and 30 minutes are shown as 90 minutes, and the lowest possible word, 0x8000,
        // as -3276.8.
        QTest::newRow("poll: 1 hour 30 minutes")
            << RunState::Polling << 0 << ReadReply({0x8000, 4, 1, 30, 5}) << RunState::Polling
            << true << false << 0 << QStringList{"-3276.8", " 4", " 90", " 5"};
        // One character short of a full reply: nothing is shown and the poll timer stays on, so
        // the next tick can ask again.
        QTest::newRow("poll: 37 characters")
            << RunState::Polling << 0 << soakEnd.left(37) << RunState::Polling << true << false << 0
            << QStringList{};
        // The chamber has moved on to a ramp, so the run goes back to polling and the counter
        // keeps its 21.
        QTest::newRow("waiting: next segment")
            << RunState::Waiting << 21 << ReadReply({150, 3, 0, 45, 9}) << RunState::Polling << true
            << false << 21 << QStringList{};
        // The same soak is still in its last minute, so the run keeps waiting. Back in polling,
        // this reply would count as a soak end and start the sampling a second time.
        QTest::newRow("waiting: 1 minute left")
            << RunState::Waiting << 21 << ReadReply({250, 2, 0, 1, 9}) << RunState::Waiting << false
            << true << 21 << QStringList{};
        // No time left in segment 14 ends the run: both timers are off, and the third text carries
        // the notice of the end.
        QTest::newRow("waiting: programme ended")
            << RunState::Waiting << 21 << ReadReply({250, 14, 0, 0, 9}) << RunState::Finished
            << false << false << 21 << QStringList{"", "", "温度标定结束!", ""};
        // A reply cut to 20 characters must not pass for a new segment or for the end of the
        // programme.
        QTest::newRow("waiting: short reply")
            << RunState::Waiting << 21 << soakEnd.left(20) << RunState::Waiting << false << true
            << 21 << QStringList{};
    }
    void transitions() {
        QFETCH(RunState, from);
        QFETCH(int, sampleCount);
        QFETCH(QByteArray, reply);
        QFETCH(RunState, to);
        QFETCH(bool, poll);
        QFETCH(bool, sampling);
        QFETCH(int, sampleCountAfter);
        QFETCH(QStringList, texts);
        Rig r;
        // t.txt is the base name; the records themselves go to one file per address, here t2 and
        // t3.
        r.run.Resume({from, sampleCount, r.h.File("t.txt"), {2, 3}});
        r.h.chamberResponder = [&](const QByteArray& w) {
            return w == Frame(ChamberPollBody) ? reply : QByteArray();
        };
        QObject::connect(&r.run, &ChamberRun::Shown,
                         [&](const ChamberTexts& t) { r.shown.append(t); });
        r.h.Readers().Hex().SetEnabled(false);  // as the run's passes leave it
        // Polling and waiting have different ticks, but both must send the same single poll frame,
        // as the received list below requires.
        if (from == RunState::Polling)
            r.run.PollTick();
        else
            r.run.SamplingTick();
        QCOMPARE(r.run.State(), to);
        // The end of the programme gives the display its reader back; no other step does.
        QCOMPARE(r.h.Readers().Hex().IsEnabled(), to == RunState::Finished);
        QCOMPARE(r.h.chamber.Poll().IsEnabled(), poll);
        QCOMPARE(r.h.chamber.Sampling().IsEnabled(), sampling);
        QCOMPARE(r.run.SampleCount(), sampleCountAfter);
        // One tick, one request: a short reply is not asked for again within the same tick.
        QCOMPARE(r.h.chamberReceived, QList<QByteArray>{Frame(ChamberPollBody)});
        if (texts.isEmpty()) {
            QVERIFY(r.shown.isEmpty());
        } else {
            QCOMPARE(r.shown.size(), 1);
            const ChamberTexts& t = r.shown[0];
            // A text that is not set counts as empty here, which lets the row of the ended
            // programme leave three places blank.
            const QStringList got{t.temperature.value_or(""), t.segment.value_or(""),
                                  t.minutesLeft.value_or(""), t.totalTime.value_or("")};
            QCOMPARE(got, texts);
        }
        QVERIFY(!QFile::exists(r.h.File("t2")));  // the poll writes no record
    }

    // With address 2 answering and 3 silent, one pass shows both a full line and an empty one. A
    // line starts with the counter as it was before the pass, 20; the counter then stands at 21.
    void samplingPassWritesOneLinePerAddress() {
        Rig r;
        r.run.Resume({RunState::Sampling, 20, r.h.File("t.txt"), {2, 3}});
        // Address 2 answers both switches; address 3 is silent; the chamber answers once.
        const QByteArray accel = "$ACC,+0.001,-0.002,+1.000,+25.0*11\r\n";
        r.h.sensor.answers[Q(CommandPair(2, EnableOutputMode, OpAccelOutput))] = accel;
        // Angles go in as hundredths, so -200 and 150 become -2.00 and 1.50 in the record, while
        // -25 is in whole degrees.
        QByteArray hex = Q(BuildHexFrame(2, -200, 150, -25));
        r.h.sensor.answers[Q(CommandPair(2, EnableOutputMode, OpHexOutput))] = hex;
        int reads = 0;
        r.h.chamberResponder = [&](const QByteArray& w) {
            // The count goes up for record reads alone, since the first condition ends the test
            // for other frames. The first read sees 0 and gets 25.0 degrees; later ones get
            // silence, so address 3 has no chamber value.
            if (w != Frame(ChamberRecordReadBody) || reads++) return QByteArray();
            return ReadReply({250});
        };
        r.run.SamplingTick();
        QCOMPARE(r.run.SampleCount(), 21);
        QCOMPARE(r.run.State(), RunState::Waiting);
        // After the pass the sampling timer runs alone; its next tick asks whether the chamber has
        // left the soak.
        QVERIFY(!r.h.chamber.Poll().IsEnabled() && r.h.chamber.Sampling().IsEnabled());
        QVERIFY(!r.h.readers.Hex().IsEnabled());
        const QByteArray line2 = ReadAll(r.h.File("t2"));
        // chopped(1) takes off the line feed but leaves the carriage return, so the record holds a
        // bare CR between the acceleration text and X.
        const QByteArray expected2 =
            "20  " + accel.chopped(1) + "  X:-2.00  Y:1.50  T:-25  TSP:25   ";
        QVERIFY2(line2.startsWith(expected2), line2.constData());
        // The time stamp comes from the clock, so its shape is checked and not its value.
        QVERIFY(QRegularExpression(R"(   \d\d-\d\d-\d\d  \d\d:\d\d:\d\d\r\n$)")
                    .match(QString::fromLatin1(line2))
                    .hasMatch());
        // A pass without any answer still ends its line.
        QCOMPARE(ReadAll(r.h.File("t3")), QByteArray("20  \r\n"));
        // The pass starts every address by putting the shown sensor into single output.
        QCOMPARE(r.h.sensor.received.count(Q(CommandFrame(2, OpSingleOutput))), 2);
    }

    // The end of the acceleration line held back past the 250 ms wait (a loaded machine, an
    // adapter that keeps bytes): the record still gets the line whole, not its first half.
    void aLateLineEndStillGoesInWhole() {
        Rig r;
        r.run.Resume({RunState::Sampling, 20, r.h.File("t.txt"), {2, 2}});
        const QByteArray accel = "$ACC,+0.001,-0.002,+1.000,+25.0*11\r\n";
        r.h.sensor.onReceive = [&](const QByteArray& w) {
            if (w != Q(CommandPair(2, EnableOutputMode, OpAccelOutput))) return;
            // The first 21 characters stop inside a number, at +1, so a record written too early
            // would show the cut.
            r.h.link.Inject(accel.left(21));
            // 400 ms of the program's time after the pair, on the host's scaled clock.
            QTimer::singleShot(int(400 / FlowTestHost::TimeScale), &r.h.link,
                               [&] { r.h.link.Inject(accel.mid(21)); });
        };
        // The rest of the line comes from a timer, so the tick has to wait with events being
        // processed; otherwise the record would be written without it.
        r.run.SamplingTick();
        const QByteArray line = ReadAll(r.h.File("t2"));
        // No HEX frame and no chamber answer follow: the line ends right after it.
        QCOMPARE(line, "20  " + accel.chopped(1) + "\r\n");
    }

    // The trend chart's store fed from the run: it gets every poll's temperature and each
    // address of a pass, while the run sends the same frames and writes the same records as
    // without it.
    void feedsTheTrendStoreAndRunsAsWithout() {
        // What a run leaves behind: both record files and the frames sent to sensor and chamber,
        // copied out before the rig goes away.
        struct Outcome {
            QByteArray file2, file3;
            QList<QByteArray> sensor, chamber;
        };
        // Plays the same script on a fresh rig with or without a store, so a difference between
        // the two outcomes points to the feed.
        const auto run = [](RunTrend* store) {
            Rig r;
            std::int64_t now = 5000;
            // The clock moves on by 10 at each reading, so 5010 is the first time it gives and
            // later events get later times.
            if (store) FeedRunTrend(r.run, *store, [&now] { return now += 10; });
            const QByteArray hex = Q(BuildHexFrame(2, -200, 150, -25));
            r.h.sensor.answers[Q(CommandPair(2, EnableOutputMode, OpHexOutput))] = hex;
            int reads = 0;
            r.h.chamberResponder = [&](const QByteArray& w) {
                // The poll says 25.3 and the record read 25.0, so the checks can tell which
                // reading went where.
                if (w == Frame(ChamberPollBody)) return ReadReply({253, 2, 0, 1, 90});
                if (w != Frame(ChamberRecordReadBody) || reads++) return QByteArray();
                return ReadReply({250});
            };
            // The feed is connected before this call, because beginning a run is what gives the
            // store its start time.
            r.run.Resume({RunState::Polling, 0, r.h.File("t.txt"), {2, 3}});
            r.run.PollTick();  // the soak ends: the passes begin
            r.run.SamplingTick();
            // The two runs can fall into different seconds, so time stamps are replaced by a fixed
            // word before the files are compared.
            static const QRegularExpression stamp(R"(\d\d-\d\d-\d\d  \d\d:\d\d:\d\d)");
            const auto text = [&](const char* name) {
                return QString::fromLatin1(ReadAll(r.h.File(name)))
                    .replace(stamp, "stamp")
                    .toLatin1();
            };
            return Outcome{text("t2"), text("t3"), r.h.sensor.received, r.h.chamberReceived};
        };
        RunTrend store;
        const Outcome fed = run(&store), plain = run(nullptr);
        QCOMPARE(fed.file2, plain.file2);
        QCOMPARE(fed.file3, plain.file3);
        QCOMPARE(fed.sensor, plain.sensor);
        QCOMPARE(fed.chamber, plain.chamber);
        QVERIFY2(fed.file2.startsWith("1  "), fed.file2.constData());

        QVERIFY(store.Started());
        QCOMPARE(store.StartMs(), 5010);
        // One poll gives one chamber point; the 25.0 read during the pass is kept with the
        // address's sample instead.
        QCOMPARE(store.Chamber().size(), std::size_t(1));
        QCOMPARE(store.Chamber()[0].celsius, 25.3);
        QCOMPARE(store.Addresses(), (std::vector<int>{2, 3}));
        const RunSample a = store.Samples(2).at(0);
        QCOMPARE(a.pass, 1);
        QCOMPARE(a.x, std::optional<double>(-2.0));
        QCOMPARE(a.y, std::optional<double>(1.5));
        QCOMPARE(a.temperature, std::optional<double>(-25));
        QCOMPARE(a.chamber, std::optional<double>(25.0));
        // Address 3 did not answer, nor did the chamber the second time: nothing made up.
        const RunSample b = store.Samples(3).at(0);
        QCOMPARE(b.pass, 1);
        QVERIFY(!b.x && !b.y && !b.temperature && !b.chamber);
        // Poll, address 2, address 3: the order of events must show in their times.
        QVERIFY(store.Chamber()[0].atMs < a.atMs && a.atMs < b.atMs);

        // The next run starts the store afresh; the waiting step's poll feeds it too.
        Rig r;
        // A fixed clock far from 5010 shows that the start time belongs to this run and not to the
        // one before.
        FeedRunTrend(r.run, store, [] { return std::int64_t(90'000); });
        r.h.chamberResponder = [](const QByteArray& w) {
            return w == Frame(ChamberPollBody) ? ReadReply({0xFE70, 3, 0, 45, 9}) : QByteArray();
        };
        r.run.Resume({RunState::Waiting, 21, r.h.File("u.txt"), {2, 3}});
        QCOMPARE(store.StartMs(), 90'000);
        // Starting afresh also drops addresses 2 and 3 of the earlier run.
        QVERIFY(store.Addresses().empty());
        r.run.SamplingTick();
        QCOMPARE(r.run.State(), RunState::Polling);
        QCOMPARE(store.Chamber().size(), std::size_t(1));
        QCOMPARE(store.Chamber()[0].celsius, -40.0);
        // Waiting to polling is the same run: nothing cleared.
        QCOMPARE(store.StartMs(), 90'000);
    }

    // The address is put straight after the base name. A .txt ending is cut off first, in capitals
    // too, and a name without one stays whole.
    void recordPaths_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("path");
        QTest::newRow("extension dropped") << "D:\\run\\t.txt" << 7 << "D:\\run\\t7";
        QTest::newRow("upper-case extension") << "/data/RUN.TXT" << 12 << "/data/RUN12";
        QTest::newRow("no extension: the name is kept") << "/data/run" << 3 << "/data/run3";
    }
    void recordPaths() {
        QFETCH(QString, base);
        QFETCH(int, address);
        QFETCH(QString, path);
        QCOMPARE(ChamberRun::RecordPathFor(base, address), path);
    }

    // The rows end the start at different points, and the end kind tells them apart: Refused for a
    // closed port, Cancelled for the dialog, Failed when the controller refuses or stays silent.
    void start_data() {
        QTest::addColumn<bool>("chamberOpen");
        QTest::addColumn<QByteArray>("startAnswer");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("lastMessage");
        QTest::addColumn<QString>("end");  // how the start ended (FlowEnd::Kind)
        const QByteArray ok = WriteReply("WRD");
        QTest::newRow("started") << true << ok << true << "3号地址倾角可做温度标定!"
                                 << "Done";
        // The port is checked before a sensor is asked, so this row expects no frame on either
        // link.
        QTest::newRow("chamber port closed")
            << false << ok << true << "温箱串口未打开,请先打开温箱串口!"
            << "Refused";
        // Both addresses have passed the status check by the time the dialog opens, so the last
        // message is still the one for address 3.
        QTest::newRow("dialog cancelled") << true << ok << false << "3号地址倾角可做温度标定!"
                                          << "Cancelled";
        // The controller's code 04 must appear in the message together with the frame's number and
        // register.
        QTest::newRow("start refused") << true << WriteReply("WRD", "04") << true
                                       << "温箱程序没有启动: 第1帧(寄存器100)被温箱拒绝,错误码04"
                                       << "Failed";
        QTest::newRow("start unanswered")
            << true << QByteArray() << true << "温箱程序没有启动: 第1帧(寄存器100)温箱没有回答"
            << "Failed";
    }
    void start() {
        QFETCH(bool, chamberOpen);
        QFETCH(QByteArray, startAnswer);
        QFETCH(bool, dialog);
        QFETCH(QString, lastMessage);
        QFETCH(QString, end);
        const bool started = end == "Done";
        Rig r;
        if (!chamberOpen) r.h.chamberLink.Close();
        const QByteArray ready = QByteArray::fromHex("aa000000");
        r.h.sensor.statusReplies = {ready, ready};                      // address 2
        r.h.sensor.answers[Q(CommandFrame(3, OpStatusQuery))] = ready;  // address 3, each query
        r.h.chamberResponder = [&](const QByteArray& w) {
            return w == Frame(ChamberStartBody) ? startAnswer : QByteArray();
        };
        // A file is remembered for the precision dialog beforehand, so that the check further down
        // notices a start that overwrites it.
        r.h.dialogs.Remember(CommonDialog::Precision, r.h.File("precision.txt"));
        // Without a file in the list the save dialog comes back as cancelled.
        if (dialog) r.h.op.files = {r.h.File("run.txt")};
        const RunStartOutcome o = r.run.Start({2, 3});
        QCOMPARE(o.started, started);
        QCOMPARE(QString(FlowEndKindName(o.end.kind)), end);
        QCOMPARE(r.h.op.Messages().last(), lastMessage);
        // A start that does not succeed must leave the run idle with the poll timer off, or it
        // would go on polling a programme it did not start.
        QCOMPARE(r.run.State(), started ? RunState::Polling : RunState::Idle);
        QCOMPARE(r.h.chamber.Poll().IsEnabled(), started);
        if (!chamberOpen) {
            QVERIFY(r.h.sensor.received.isEmpty() && r.h.chamberReceived.isEmpty());
            return;
        }
        // Every way out of a start that ran: continuous output and the follower again.
        QCOMPARE(r.h.sensor.received.last(), Q(CommandFrame(2, OpContinuousOutput)));
        QVERIFY(r.h.address.Following());
        // The start frame goes out after the file is chosen, so a refused or unanswered start has
        // sent it and a cancelled one has not.
        QCOMPARE(r.h.chamberReceived.contains(Frame(ChamberStartBody)), dialog);
        // The precision tab's "记录加速度" keeps its own file.
        QCOMPARE(r.h.dialogs.File(CommonDialog::Precision), r.h.File("precision.txt"));
        if (started) QCOMPARE(r.run.RecordBasePath(), r.h.File("run.txt"));
        // A run that started leaves its start row in the station record; no other start does.
        const auto rows = r.h.StationRows();
        QCOMPARE(int(rows.size()), started ? 1 : 0);
        if (started) {
            QCOMPARE(rows[0].kind, QString("temperature_run"));
            // The row stands under the first address of the range; the last one is kept in the
            // figures.
            QCOMPARE(rows[0].address, 2);
            const auto f = QJsonDocument::fromJson(rows[0].figures.toUtf8()).object();
            QCOMPARE(f["event"].toString(), QString("start"));
            QCOMPARE(f["last address"].toInt(), 3);
        }
    }

    // The check wants two marks in the status, aa in the first byte for precision and bb in the
    // second for temperature. Address 2 has both, and the rows vary address 3.
    void check_data() {
        QTest::addColumn<QByteArray>("status3");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("end");  // how the start ended (FlowEnd::Kind)
        QTest::newRow("both calibrated")
            << QByteArray::fromHex("aabb0000") << QStringList{} << "Done";
        // A missing temperature mark brings up a question and a missing precision mark a message.
        // Both end as Refused, while a silent sensor counts as Failed.
        QTest::newRow("3 without the mark")
            << QByteArray::fromHex("aa000000")
            << QStringList{"question:3号地址倾角未做过温度标定,请确认!"} << "Refused";
        QTest::newRow("3 without precision")
            << QByteArray::fromHex("00000000") << QStringList{"message:3号地址倾角请先做精度标定!"}
            << "Refused";
        QTest::newRow("3 silent") << QByteArray() << QStringList{"message:读状态错误!"} << "Failed";
    }
    void check() {
        QFETCH(QByteArray, status3);
        QFETCH(QStringList, messages);
        QFETCH(QString, end);
        const bool started = end == "Done";
        Rig r;
        r.h.sensor.statusReplies = {QByteArray::fromHex("aabb0000")};
        r.h.sensor.answers[Q(CommandFrame(3, OpStatusQuery))] = status3;
        r.h.op.answers = {true};  // OK to the question: the check still ends
        r.h.op.files = {r.h.File("check.txt")};
        r.h.chamberResponder = [](const QByteArray& w) {
            return w == Frame(ChamberStartBody) ? WriteReply("WRD") : QByteArray();
        };
        const RunStartOutcome o = r.run.StartCheck({2, 3});
        QCOMPARE(o.started, started);
        QCOMPARE(QString(FlowEndKindName(o.end.kind)), end);
        // A check that starts gives no reason, and the other endings must give one.
        QCOMPARE(o.end.reason.isEmpty(), started);
        QStringList asked = r.h.op.asked;
        // When both sensors pass, the one thing asked is where to save. Otherwise the list must be
        // exactly the row's, which also shows that no save dialog came up.
        if (started) {
            QCOMPARE(asked.size(), 1);
            QVERIFY(asked[0].startsWith("save:"));
        } else {
            QCOMPARE(asked, messages);
        }
        QCOMPARE(r.h.sensor.received.last(), Q(CommandFrame(2, OpContinuousOutput)));
    }

    // Stops a run in its sampling state and checks timers, display, sensors and station record.
    void stopEndsTheRunAndGivesTheSensorsBack() {
        Rig r;
        // Passes of two soaks in the first address's file: the row says what the chamber reached.
        QFile record(ChamberRun::RecordPathFor(r.h.File("t.txt"), 2));
        // The file has to be there before the stop, because the temperatures reached are taken
        // from its TSP values.
        QVERIFY(record.open(QIODevice::WriteOnly));
        record.write("  TSP:-40.2   25-12-24  08:00:00\r\n  TSP:-39.8   25-12-24  08:10:00\r\n"
                     "  TSP:-20   25-12-24  10:00:00\r\n  TSP:-19.5   25-12-24  10:10:00\r\n");
        record.close();
        r.run.Resume({RunState::Sampling, 5, r.h.File("t.txt"), {2, 3}});
        // Both are switched off as during a pass, so the checks after Stop show that it turned
        // them on again.
        r.h.readers.Hex().SetEnabled(false);
        r.h.address.Follow(false);
        r.run.Stop();
        QCOMPARE(r.run.State(), RunState::Idle);
        QVERIFY(!r.h.chamber.Poll().IsEnabled() && !r.h.chamber.Sampling().IsEnabled());
        QVERIFY(r.h.readers.Hex().IsEnabled() && r.h.address.Following());
        QCOMPARE(r.h.sensor.received.last(), Q(CommandFrame(2, OpContinuousOutput)));
        QVERIFY(r.h.chamberReceived.isEmpty());  // the controller's programme is left alone
        const auto rows = r.h.StationRows();
        QCOMPARE(int(rows.size()), 1);
        const auto f = QJsonDocument::fromJson(rows[0].figures.toUtf8()).object();
        QCOMPARE(f["event"].toString(), QString("stopped"));
        QCOMPARE(f["passes"].toInt(), 5);
        // Two readings per soak become one figure: -40.2 and -39.8 average -40.0, while -20 and
        // -19.5 average -19.75, kept as -19.8.
        QCOMPARE(f["temperatures reached"].toArray(), (QJsonArray{-40.0, -19.8}));
        r.run.Stop();  // a second stop has no run to end
        QCOMPARE(int(r.h.StationRows().size()), 1);
    }

    // refuseFrame says which frame the controller objects to, and framesSent how many it must have
    // seen by then. The flow stops at the first frame that is not acknowledged.
    void programmeSetUp_data() {
        QTest::addColumn<ChamberProgrammeInput>("input");
        QTest::addColumn<int>("refuseFrame");  // 1-based; 0 none; -1 the controller is silent
        QTest::addColumn<int>("framesSent");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("end");  // how the set-up ended (FlowEnd::Kind)
        const ChamberProgrammeInput standard{-40, 80, 20, 10, 40};
        QTest::newRow("default staircase")
            << standard << 0 << 5 << "温箱设置成功，请检查！预计总时间9小时."
            << "Done";
        // Register 1300 opens the second frame, the table of times; frames 3 to 5 are not sent.
        QTest::newRow("second frame refused")
            << standard << 2 << 2 << "温箱设置失败: 第2帧(寄存器1300)被温箱拒绝,错误码02"
            << "Failed";
        QTest::newRow("no answer")
            << standard << -1 << 1 << "温箱设置失败: 第1帧(寄存器1100)温箱没有回答"
            << "Failed";
        // The input is refused while the programme is built, so nothing goes out. The expected
        // text stops at the colon because the reason after it is not compared.
        QTest::newRow("step 0") << ChamberProgrammeInput{-40, 80, 0, 10, 40} << 0 << 0
                                << "温箱没有设置: "
                                << "Refused";
        // 120 degrees in steps of 3 would need 41 temperatures.
        QTest::newRow("more than 32 steps")
            << ChamberProgrammeInput{-40, 80, 3, 10, 40} << 0 << 0 << "温箱没有设置: "
            << "Refused";
    }
    void programmeSetUp() {
        QFETCH(ChamberProgrammeInput, input);
        QFETCH(int, refuseFrame);
        QFETCH(int, framesSent);
        QFETCH(QString, message);
        QFETCH(QString, end);
        FlowTestHost h;
        ChamberProgrammeFlow flow(h);
        int n = 0;
        h.chamberResponder = [&](const QByteArray&) {
            // Counted before the comparison, so the first frame is number 1, as in refuseFrame.
            ++n;
            if (refuseFrame < 0) return QByteArray();
            return n == refuseFrame ? WriteReply("WSD", "02") : WriteReply("WSD");
        };
        QStringList progress;
        QObject::connect(&flow, &ChamberProgrammeFlow::Progress,
                         [&](const QString& t) { progress.append(t); });
        const ProgrammeOutcome o = flow.SetUp(input);
        QCOMPARE(h.chamberReceived.size(), framesSent);
        // refuseFrame is also 0 in the rows whose input is refused, so a written programme needs
        // frames sent as well.
        QCOMPARE(o.written, refuseFrame == 0 && framesSent > 0);
        QCOMPARE(QString(FlowEndKindName(o.end.kind)), end);
        QVERIFY2(h.op.Messages().last().startsWith(message), qPrintable(h.op.Messages().last()));
        // The please-wait text must be followed by an empty one after a failure too, or it would
        // stay on the display.
        if (framesSent > 0) QCOMPARE(progress, (QStringList{"请稍后！", ""}));
        // The header with the segment count must be the last frame, after the tables it refers to.
        if (o.written)
            QCOMPARE(h.chamberReceived.last(),
                     QByteArray::fromStdString(
                         ChamberFrame(BuildChamberProgramme(input).programme.bodies.back())));
    }

    // Numbers are rounded to whole addresses and have to fit into one byte: 254.6 becomes 255 and
    // passes, while 256 and -1 do not. The order of first and last is not checked here.
    void addressRanges_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("valid");
        QTest::newRow("defaults") << "2"
                                  << "11" << true;
        QTest::newRow("first above last") << "9"
                                          << "3" << true;  // a pass writes nothing
        QTest::newRow("256") << "2"
                             << "256" << false;
        QTest::newRow("negative") << "-1"
                                  << "5" << false;
        QTest::newRow("rounds to 255") << "2"
                                       << "254.6" << true;
    }
    void addressRanges() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(bool, valid);
        QCOMPARE(AddressRangeFromTexts(first, last).has_value(), valid);
    }
};

// The core application gives timers and signals their event loop without needing a window.
QTEST_GUILESS_MAIN(ChamberRunTest)
#include "ChamberRunTest.moc"
