// The 4-20 mA and antenna work flows on the host double. Every frame and block they send is
// checked byte for byte against its layout: the first frame, the 0D or 17 length, the guard,
// the payload at bytes 17 on, the sum and XOR of the coefficient frame. Then the antenna
// adjustment from file to second adjustment, and the cases where it must tell the operator.
#include <QtTest>
#include <cmath>

#include "AntennaFlow.h"
#include "CurrentLoopFlow.h"
#include "FlowTestHost.h"
#include "Physics.h"
#include "UserPaths.h"

using namespace tiltlink;
using testing::FlowTestHost;
using testing::Q;

namespace {

// Checks the current-loop and antenna flows against bytes assembled independently of the program.
// Frame and Block rebuild the expected command frame and value block from the layout, and the
// tests compare them with what the scripted sensor received. PitchFrame and RecordSweep simulate
// an antenna of known mounting and pass its frames through the host's reader into a record file,
// from which FirstAdjustment must find the mounting again. SecondAdjustment then builds on values
// 1 and 3 kept by the same flow object, so both calls have to use one AntennaFlow.
QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

// A file that can't be opened gives a marker text, so it differs from an empty file in a
// comparison.
QByteArray ReadAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// A command frame spelled out: AA AA 05 address code, sum of bytes 0-4 high byte first.
QByteArray Frame(std::uint8_t address, std::uint8_t code) {
    // For address 2 and code 9B the bytes AA AA 05 02 9B add up to 502, which is 01F6, so the
    // frame ends in 01 F6 and is 7 bytes long.
    QByteArray f = Hex("aaaa05");
    f.append(char(address)).append(char(code));
    unsigned sum = 0;
    // char may be signed, in which case AA would count as -86; the cast makes each byte count from
    // 0 to 255.
    for (char c : f) sum += static_cast<std::uint8_t>(c);
    return f.append(char(sum >> 8)).append(char(sum & 0xFF));
}

// A value block spelled out: the frame with the enabling code, then AA AA (11+n) address op,
// the five guard bytes, the payload, the sum of the coefficient frame and its XOR.
QByteArray Block(std::uint8_t address, std::uint8_t enable, std::uint8_t op,
                 const QByteArray& payload) {
    // The third byte is 11 plus the payload size: 0D for 2 payload bytes and 17 for 12. The header
    // and guard take 10 bytes and the trailer 3, so with the 7-byte frame in front a block has 20
    // bytes more than its payload.
    QByteArray c = Hex("aaaa");
    c.append(char(11 + payload.size())).append(char(address)).append(char(op));
    for (auto g : WriteGuard) c.append(char(g));
    c.append(payload);
    // Sum and XOR cover the coefficient frame alone, from its first AA to the end of the payload.
    // They are finished before the trailer is appended; adding the sum bytes first would change
    // the XOR.
    unsigned sum = 0;
    std::uint8_t x = 0;
    for (char b : c) {
        sum += static_cast<std::uint8_t>(b);
        x ^= static_cast<std::uint8_t>(b);
    }
    c.append(char(sum >> 8)).append(char(sum & 0xFF)).append(char(x));
    // The enabling frame and the coefficient frame form one array, as the flows send them in a
    // single write.
    return Frame(address, enable) + c;
}

// The pitch frame the sensor sends at antenna pitch p (0.01 degree as the HEX frame carries).
QByteArray PitchFrame(double pitch, const sim::AntennaMount& mount) {
    // The mounting turns one pitch angle into a tilt on both sensor axes. Each is multiplied by
    // 100 and rounded to whole hundredths, so the recorded sweep carries the same rounding as real
    // frames.
    const sim::Vec3 up = sim::OnAntenna(pitch, mount);
    return Q(BuildHexFrame(2, static_cast<std::int16_t>(std::lround(sim::IdealX(up) * 100)),
                           static_cast<std::int16_t>(std::lround(sim::IdealY(up) * 100)), 25));
}

// The flow's pitch lines of a sweep through the host's HEX reader.
bool RecordSweep(FlowTestHost& h, AntennaFlow& flow, double from, double to, double step,
                 const sim::AntennaMount& mount) {
    // Rounding the quotient keeps the last point when the division falls just short of a whole
    // number. From -20 to 20 in steps of 2.5 gives n = 16 and, with both ends, 17 records. Angles
    // are computed from k, so no step error builds up.
    const int n = static_cast<int>(std::lround((to - from) / step));
    for (int k = 0; k <= n; ++k) {
        // The recorder has to be armed before the frame arrives, because a frame that finds
        // nothing armed is not recorded.
        if (!flow.RecordPitch()) return false;
        h.link.Inject(PitchFrame(from + k * step, mount));
        // Waiting after each frame keeps one line per pitch: arming again while a record is
        // pending still gives a single line, and a point of the sweep would be lost.
        if (!QTest::qWaitFor([&] { return !h.recorder.State().AntennaRecordPending; }, 2000))
            return false;
    }
    return true;
}

// With nothing received the index is -1, for which value() returns an empty array instead of
// failing, so the comparison in the test reports the problem.
QByteArray LastWrite(const FlowTestHost& h) {
    return h.sensor.received.value(h.sensor.received.size() - 1);
}

}  // namespace

// Tests with a _data slot run once per row, and each builds its own host and flow. The adjustment
// values kept in a flow therefore don't leak from one row to the next.
class LoopAntennaFlowsTest : public QObject {
    Q_OBJECT
  private slots:
    void theBlocksFollowTheirLayout() {
        // One block pinned to the bytes of the build's default constants, so the spelled-out
        // layout of the other tests is itself checked once.
        if (EnableCurrentLoop != 0x9B ||
            WriteGuard != std::array<std::uint8_t, 5>{0x4B, 0x42, 0x34, 0x31, 0x37})
            QSKIP("the build sets other firmware constants");
        // Payload 012C is 300. The coefficient frame from AA AA to 2C adds up to 809, which is
        // 0329, and the XOR of the same bytes is 69.
        QCOMPARE(Q(CurrentLoopFlow::DataBlock(2, LoopAxis::X, 300)), Hex("aaaa0502"
                                                                         "9b01f6"
                                                                         "aaaa0d0270"
                                                                         "4b42343137"
                                                                         "012c"
                                                                         "0329"
                                                                         "69"));
        // Ties the local Frame to the program's CommandFrame, so that the tests comparing with
        // Frame rest on a checked helper.
        QCOMPARE(Frame(2, 0x9B), Q(CommandFrame(2, 0x9B)));
    }

    void dataButtons_data() {
        QTest::addColumn<int>("axis");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("payload");  // empty: an input error, nothing sent
        QTest::newRow("default") << 0 << "00000" << Hex("0000");
        QTest::newRow("300") << 0 << "300" << Hex("012c");
        QTest::newRow("65535") << 0 << "65535" << Hex("ffff");
        // Together with the next row this fixes rounding of halves to the even neighbour: 255.5
        // goes up to 256 (0100) and 254.5 goes down to 254 (00FE). Ordinary rounding would turn
        // the second into 255.
        QTest::newRow("255.5 rounds to even 256") << 0 << "255.5" << Hex("0100");
        QTest::newRow("254.5 rounds to even 254") << 0 << "254.5" << Hex("00fe");
        // Blanks and tabs are removed even between digits, so this text is read as 300.
        QTest::newRow("blanks anywhere") << 0 << " 3 0\t0 " << Hex("012c");
        QTest::newRow("hexadecimal") << 0 << "&H1F" << Hex("001f");
        // The range is tested after rounding, so -0.4 is accepted as 0 while -1 is refused.
        QTest::newRow("-0.4 rounds to 0") << 0 << "-0.4" << Hex("0000");
        QTest::newRow("65536") << 0 << "65536" << QByteArray();
        QTest::newRow("-1") << 0 << "-1" << QByteArray();
        QTest::newRow("not a number") << 0 << "abc" << QByteArray();
        QTest::newRow("empty") << 0 << "" << QByteArray();
        QTest::newRow("Y 300") << 1 << "300" << Hex("012c");
        // The even neighbour of 65535.5 is 65536, one more than two bytes can hold. Testing the
        // range before rounding and testing it after must both refuse this one.
        QTest::newRow("Y 65535.5 rounds up out of range") << 1 << "65535.5" << QByteArray();
    }
    void dataButtons() {
        QFETCH(int, axis);
        QFETCH(QString, text);
        QFETCH(QByteArray, payload);
        FlowTestHost h;
        CurrentLoopFlow flow(h);
        const LoopAxis a = axis == 0 ? LoopAxis::X : LoopAxis::Y;
        const QString label = flow.SendData(a, text);
        // Refused input shows the error in the label and sends nothing, not even the enabling
        // frame.
        if (payload.isEmpty()) {
            QCOMPARE(label, QString("数据错误,请重新输入!"));
            QVERIFY(h.sensor.received.isEmpty());
            return;
        }
        QCOMPARE(label, QString(" "));  // replaces an earlier error message
        QCOMPARE(h.sensor.received.size(), 1);
        const QByteArray block = h.sensor.received[0];
        // 7 bytes of enabling frame, 10 of header and guard, 2 of payload and 3 of trailer make
        // 22.
        QCOMPARE(block.size(), 22);
        // Byte 9 is the length byte: the 7-byte frame and AA AA come before it. The payload starts
        // at 17, after the length, address, operation and five guard bytes.
        QCOMPARE(static_cast<std::uint8_t>(block[9]), 0x0D);
        QCOMPARE(block.mid(17, 2), payload);
        QCOMPARE(block, Block(2, EnableCurrentLoop, axis == 0 ? 0x70 : 0x73, payload));
    }

    void dataValueWithThePortClosedIsAnError() {
        FlowTestHost h;
        CurrentLoopFlow flow(h);
        h.link.Close();
        // A valid number with a closed port gives the same label as bad input, and no message box
        // appears.
        QCOMPARE(flow.SendData(LoopAxis::X, "300"), QString("数据错误,请重新输入!"));
        QVERIFY(h.op.asked.isEmpty());
    }

    void recordButtonsSendTheirPair() {
        FlowTestHost h;
        CurrentLoopFlow flow(h);
        flow.Record4mA(LoopAxis::X);
        flow.Record20mA(LoopAxis::X);
        flow.Record4mA(LoopAxis::Y);
        flow.Record20mA(LoopAxis::Y);
        // The codes are in the order of the four calls above, X before Y and 4 mA before 20 mA; 73
        // is missing because it is the data operation of Y.
        const std::uint8_t ops[] = {0x71, 0x72, 0x74, 0x75};
        QCOMPARE(h.sensor.received.size(), 4);
        for (int i = 0; i < 4; ++i) {
            // Each button makes one write of two 7-byte frames, enabling code first. Two separate
            // writes would give eight entries instead of four.
            QCOMPARE(h.sensor.received[i].size(), 14);
            QCOMPARE(h.sensor.received[i], Frame(2, EnableCurrentLoop) + Frame(2, ops[i]));
        }
        QVERIFY(h.op.asked.isEmpty());
    }

    void rangeButton_data() {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QByteArray>("payload");  // empty: nothing sent
        QTest::newRow("defaults") << "15"
                                  << "15" << Hex("0f0f");
        // 0 and 255 are the limits of a single byte, and both are allowed.
        QTest::newRow("ends") << "0"
                              << "255" << Hex("00ff");
        // Halves go to the even neighbour here too: 14.5 becomes 14 (0E) and 15.5 becomes 16 (10).
        QTest::newRow("halves to even") << "14.5"
                                        << "15.5" << Hex("0e10");
        QTest::newRow("X 256") << "256"
                               << "15" << QByteArray();
        QTest::newRow("Y -1") << "15"
                              << "-1" << QByteArray();
        QTest::newRow("X not a number") << "abc"
                                        << "15" << QByteArray();
        QTest::newRow("Y empty") << "15"
                                 << "" << QByteArray();
    }
    void rangeButton() {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QByteArray, payload);
        FlowTestHost h;
        CurrentLoopFlow flow(h);
        // Both ranges travel in one block, X first, so a single bad value stops the other as well.
        QCOMPARE(flow.WriteRanges(x, y), !payload.isEmpty());
        QVERIFY(h.op.asked.isEmpty());  // no message either way
        if (payload.isEmpty()) {
            QVERIFY(h.sensor.received.isEmpty());
            // The refusal appears only in the status line, so the false return value is the
            // caller's direct sign that nothing was written.
            QCOMPARE(h.statuses, QStringList{"角度量程必须是0到255的整数,没有写量程"});
            return;
        }
        QCOMPARE(h.sensor.received, QList<QByteArray>{Block(2, EnableCurrentLoop, 0x80, payload)});
        QCOMPARE(h.sensor.received[0].size(), 22);
        QCOMPARE(static_cast<std::uint8_t>(h.sensor.received[0][9]), 0x0D);
        // The procedure's row and the range block as the sensor received it.
        const auto rows = h.StationRows();
        QCOMPARE(int(rows.size()), 2);
        QCOMPARE(rows[0].kind, QString("current_loop"));
        QCOMPARE(rows[1].kind, QString("download"));
        // The stored payload is the complete write in hexadecimal, enabling frame included, and
        // not just the two range bytes.
        QCOMPARE(rows[1].payload, QString(h.sensor.received[0].toHex()));
        QVERIFY(rows[1].acknowledged);
    }

    void secondAdjustment_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("value2");  // bytes 21-24; empty: refused
        // Values are single-precision floats with the low byte first: 45 is 42340000, sent as 00
        // 00 34 42.
        QTest::newRow("default 45") << "45" << Hex("00003442");
        QTest::newRow("negative fraction") << "-12.5" << Hex("000048c1");
        QTest::newRow("blanks ignored") << " 4 5\n" << Hex("00003442");
        QTest::newRow("stops at the first other character") << "30.5度" << Hex("0000f441");
        // Text without a leading number counts as 0 and is sent, unlike the data buttons, where it
        // is an error.
        QTest::newRow("no number gives 0") << "abc" << Hex("00000000");
        QTest::newRow("empty gives 0") << "" << Hex("00000000");
        // The largest single-precision value is about 3.4e38, so 1e39 can't be represented and is
        // refused instead of being sent as infinity.
        QTest::newRow("beyond single precision") << "1e39" << QByteArray();
    }
    void secondAdjustment() {
        QFETCH(QString, text);
        QFETCH(QByteArray, value2);
        FlowTestHost h;
        AntennaFlow flow(h);
        const AntennaOutcome o = flow.SecondAdjustment(text);
        QVERIFY(o.version.isEmpty());  // Label46 is left alone
        // An empty expected value marks the refused row. An input read as 0 is no such case: its
        // expectation is four zero bytes, which is not empty.
        if (value2.isEmpty()) {
            QVERIFY(!o.downloaded);
            QVERIFY(h.sensor.received.isEmpty());
            QCOMPARE(h.op.Messages(), QStringList{"安装偏差角无效,没有下载调整值"});
            QCOMPARE(o.end.kind, FlowEnd::Kind::Refused);
            return;
        }
        QVERIFY(o.downloaded);
        QVERIFY(h.op.asked.isEmpty());
        // Before any first adjustment values 1 and 3 are 0.0.
        const QByteArray payload = Hex("00000000") + value2 + Hex("00000000");
        QCOMPARE(h.sensor.received,
                 QList<QByteArray>{Block(2, EnableAntennaAdjust, 0x22, payload)});
        const QByteArray block = h.sensor.received[0];
        // The payload is three 4-byte floats, so the block has 20 + 12 = 32 bytes and the length
        // byte is 11 + 12 = 23, or 17 in hexadecimal. Value 2 begins at 17 + 4 = 21.
        QCOMPARE(block.size(), 32);
        QCOMPARE(static_cast<std::uint8_t>(block[9]), 0x17);
        QCOMPARE(block.mid(21, 4), value2);
    }

    void cancelSendsItsPair() {
        FlowTestHost h;
        AntennaFlow flow(h);
        flow.CancelAdjustment();
        QCOMPARE(h.sensor.received,
                 QList<QByteArray>{Frame(2, EnableAntennaAdjust) + Frame(2, 0x23)});
        QVERIFY(h.op.asked.isEmpty());
    }

    void createFile_data() {
        QTest::addColumn<QString>("text21");
        QTest::addColumn<QString>("message");  // start of the one message; "" when made
        QTest::newRow("default path, folder missing") << "C:\\天线调整数据\\俯仰数据.txt"
                                                      << "";
        QTest::newRow("existing file") << "C:\\天线调整数据\\旧数据.txt"
                                       << "";
        // A bare file name is refused rather than placed in the current folder, and a path ending
        // in a separator is refused for lack of a name.
        QTest::newRow("no folder") << "俯仰数据.txt"
                                   << "保存数据的路径没有文件夹";
        QTest::newRow("no file name") << "C:\\天线调整数据\\"
                                      << "请在路径后写上文件名";
        // Only the last folder of the path may be created on demand, so two missing levels are an
        // error.
        QTest::newRow("two folder levels missing") << "C:\\a\\b\\p.txt"
                                                   << "无法创建文件夹";
        // The test creates a folder of exactly this name beforehand, so opening it as a file must
        // fail.
        QTest::newRow("a folder where the file goes") << "C:\\天线调整数据\\目录"
                                                      << "无法创建文件";
    }
    void createFile() {
        QFETCH(QString, text21);
        QFETCH(QString, message);
        FlowTestHost h;
        AntennaFlow flow(h);
        QDir(h.dir.path()).mkpath("C/天线调整数据/目录");
        // The host maps a path on drive C to a folder named C below its scratch folder, so the
        // test puts the old file where the flow will look for it.
        const QString old = h.File("C/天线调整数据/旧数据.txt");
        QVERIFY(CreateFileWith(old, "\r\nX             1.00\r\n").isEmpty());
        // An earlier file: a failed creation must not leave the pitch lines going there.
        h.recorder.SetAntennaRecordPath(h.File("earlier.txt"));

        // Creation may fail after the path was typed, and the recorder then must have no path at
        // all, neither the new one nor the earlier one.
        QCOMPARE(flow.CreateFile(text21), message.isEmpty());
        const QStringList messages = h.op.Messages();
        if (!message.isEmpty()) {
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages[0].startsWith(message), qPrintable(messages[0]));
            QVERIFY(h.recorder.State().AntennaRecordPath.isEmpty());
            QVERIFY(!flow.RecordPitch());  // and the record button says there is no file
            QCOMPARE(h.op.Messages().value(1), QString("还没有俯仰数据文件,请先按\"创建文件\""));
            QVERIFY(!h.recorder.State().AntennaRecordPending);
            return;
        }
        QVERIFY(messages.isEmpty());
        // The recorder keeps the path as the operator typed it; it has to go through Resolve
        // before the file can be read.
        QCOMPARE(h.recorder.State().AntennaRecordPath, text21);
        // This also holds for the row with an existing file: the old pitch line is gone, so
        // creating a file replaces its content.
        QCOMPARE(ReadAll(h.paths.Resolve(text21)), QByteArray("\r\n"));
        QVERIFY(h.sensor.received.isEmpty());
    }

    void pitchLinesGoToTheFileOfTheLastCreateOrFirstAdjustment() {
        FlowTestHost h;
        AntennaFlow flow(h);
        // Before any file: the button says so and no frame writes anything.
        QVERIFY(!flow.RecordPitch());
        h.link.Inject(Q(BuildHexFrame(2, 123, -50, 25)));
        // There is no flag to wait for when nothing should happen, so the event loop runs for a
        // while to let a wrong record show itself.
        QTest::qWait(50);
        QVERIFY(h.records.isEmpty());

        const QString a = "C:\\天线调整数据\\a.txt";
        QVERIFY(flow.CreateFile(a));
        QVERIFY(flow.RecordPitch());
        QVERIFY(flow.RecordPitch());  // twice before the frame: still one line
        h.link.Inject(Q(BuildHexFrame(2, 123, -50, 25)));
        QVERIFY(QTest::qWaitFor([&] { return !h.recorder.State().AntennaRecordPending; }, 2000));
        // The flag clears with the first line; this extra time would let a second line reach the
        // file and fail the comparison.
        QTest::qWait(30);
        QCOMPARE(ReadAll(h.paths.Resolve(a)),
                 QByteArray("\r\nX             1.23          Y             -0.50\r\n"));

        // "初次调整" with another path (its calculation fails here) makes it the target.
        const QString b = "C:\\天线调整数据\\b.txt";
        h.op.answers = {true};
        // The path becomes the record target although the calculation fails, since this file has
        // not been created and holds no records.
        QVERIFY(!flow.FirstAdjustment(b).downloaded);
        QVERIFY(flow.RecordPitch());
        h.link.Inject(Q(BuildHexFrame(2, -700, 5, 25)));
        QVERIFY(QTest::qWaitFor([&] { return !h.recorder.State().AntennaRecordPending; }, 2000));
        // The file was not made by CreateFile but came into being with this record, so it lacks
        // the empty line at the start.
        QCOMPARE(ReadAll(h.paths.Resolve(b)),
                 QByteArray("X             -7.00         Y             0.05\r\n"));
        QCOMPARE(ReadAll(h.paths.Resolve(a)),
                 QByteArray("\r\nX             1.23          Y             -0.50\r\n"));
    }

    void firstThenSecondAdjustment() {
        FlowTestHost h;
        AntennaFlow flow(h);
        sim::AntennaMount mount;
        // An installation angle other than the usual 45 proves that the result comes from the
        // data; the small base roll makes the sweep less than ideal.
        mount.installDeg = 52.0;
        mount.baseRollDeg = 0.2;
        const QString file = "C:\\天线调整数据\\俯仰数据.txt";
        QVERIFY(flow.CreateFile(file));
        QVERIFY(RecordSweep(h, flow, -20, 20, 2.5, mount));
        h.op.answers = {true};

        const AntennaOutcome first = flow.FirstAdjustment(file);
        QVERIFY2(first.downloaded, qPrintable(first.end.reason));
        QCOMPARE(first.version, QString("转动控件版本号:1.0.0"));
        // The operator was asked about the direction of the sweep, with the values found.
        QCOMPARE(h.op.asked.size(), 1);
        QVERIFY2(h.op.asked[0].startsWith("question:俯仰数据按由低到高的扫描计算"),
                 qPrintable(h.op.asked[0]));
        // The question must quote the value actually found, with three decimals, because the
        // operator confirms the direction on the strength of it.
        QVERIFY(h.op.asked[0].contains(QString("安装偏差角 %1°").arg(first.values[1], 0, 'f', 3)));
        QVERIFY(std::abs(first.values[1] - 52.0) < 0.05);
        // Values 1 and 3 stay in the flow after the confirmed adjustment, and the second
        // adjustment sends them again unchanged.
        QCOMPARE(flow.AdjustParam1(), first.values[0]);
        QCOMPARE(flow.AdjustParam3(), first.values[2]);
        // Copied now, because the second adjustment adds its own write and LastWrite would then
        // return that one.
        const QByteArray block1 = LastWrite(h);
        const double values[] = {first.values[0], first.values[1], first.values[2]};
        QCOMPARE(block1, Q(BuildDownloadBlock(2, EnableAntennaAdjust, OpAntennaAdjust,
                                              FloatPayload(values))));
        QCOMPARE(block1.size(), 32);

        const AntennaOutcome second = flow.SecondAdjustment("45");
        QVERIFY(second.downloaded);
        const QByteArray block2 = LastWrite(h);
        QCOMPARE(block2.size(), 32);
        // 7 bytes of enabling frame, 10 of header and guard and 4 of value 1 make 21. The trailer
        // is left out of these partial comparisons, since sum and XOR change with value 2.
        QCOMPARE(block2.mid(0, 21), block1.mid(0, 21));  // frame, header, value 1
        QCOMPARE(block2.mid(21, 4), Hex("00003442"));    // value 2 only
        QCOMPARE(block2.mid(25, 4), block1.mid(25, 4));  // value 3
        QCOMPARE(block2, Block(2, EnableAntennaAdjust, 0x22,
                               block1.mid(17, 4) + Hex("00003442") + block1.mid(25, 4)));
        // Each adjustment leaves its row and its download, the blocks byte for byte.
        const auto rows = h.StationRows();
        QCOMPARE(int(rows.size()), 4);
        QStringList kinds;
        for (const auto& r : rows) kinds << r.kind;
        // Each adjustment writes its own row before that of its download, so rows 1 and 3 hold the
        // blocks.
        QCOMPARE(kinds, (QStringList{"antenna", "download", "antenna", "download"}));
        QCOMPARE(rows[1].payload, QString(block1.toHex()));
        QCOMPARE(rows[3].payload, QString(block2.toHex()));
        // The row keeps the bare file name and a hash of the content, which ties the adjustment to
        // the data even if the file is changed later.
        QCOMPARE(rows[0].recordFile, QString("俯仰数据.txt"));
        QVERIFY(!rows[0].recordSha256.isEmpty());
    }

    void firstAdjustmentTellsWhyNothingWasSent_data() {
        QTest::addColumn<QString>("file");  // "sweep", "empty", "missing"
        QTest::addColumn<bool>("answer");   // to the direction question
        QTest::addColumn<bool>("portOpen");
        QTest::addColumn<QString>("message");  // "" for none
        QTest::addColumn<bool>("versionShown");
        QTest::addColumn<QString>("end");  // how the flow ended (FlowEnd::Kind)
        QTest::newRow("only the empty line")
            << "empty" << true << true << "转动计算失败,没有下载调整值: 文件里没有记录" << false
            << "Failed";
        QTest::newRow("no such file")
            << "missing" << true << true << "转动计算失败,没有下载调整值: 文件不存在" << false
            << "Failed";
        // Here the calculation succeeds, so the version is shown although the operator's refusal
        // ends the flow without a message.
        QTest::newRow("direction not confirmed")
            << "sweep" << false << true << "" << true << "Cancelled";
        QTest::newRow("port closed")
            << "sweep" << true << false << "串口未打开,调整值没有下载" << true << "Refused";
    }
    void firstAdjustmentTellsWhyNothingWasSent() {
        QFETCH(QString, file);
        QFETCH(bool, answer);
        QFETCH(bool, portOpen);
        QFETCH(QString, message);
        QFETCH(bool, versionShown);
        QFETCH(QString, end);
        FlowTestHost h;
        AntennaFlow flow(h);
        const QString path = "C:\\天线调整数据\\俯仰数据.txt";
        if (file != "missing") QVERIFY(flow.CreateFile(path));
        sim::AntennaMount mount;  // an axis a little off the sensor's plane: no value is 0
        mount.mountTilt = {0.004, -0.006, 0.0};
        if (file == "sweep") QVERIFY(RecordSweep(h, flow, -20, 20, 5, mount));
        // Anything sent during preparation is dropped, so the later check for an empty list speaks
        // of FirstAdjustment alone.
        h.sensor.received.clear();
        h.op.answers = {answer};
        // Closed only now, because the sweep is injected through the same link.
        if (!portOpen) h.link.Close();

        const AntennaOutcome o = flow.FirstAdjustment(path);

        QVERIFY(!o.downloaded);
        QVERIFY(!o.end.reason.isEmpty());
        QCOMPARE(QString(FlowEndKindName(o.end.kind)), end);
        QVERIFY(h.sensor.received.isEmpty());
        QCOMPARE(!o.version.isEmpty(), versionShown);
        const QStringList messages = h.op.Messages();
        QCOMPARE(messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) QVERIFY2(messages[0].startsWith(message), qPrintable(messages[0]));
        // The status line says it in Chinese, with the reason; the calculation's own words are
        // its tooltip.
        if (!versionShown) {
            // From the colon on, status line and message are the same: for the missing file the
            // part taken over is ": 文件不存在".
            QCOMPARE(h.statuses.last(), QString("转动计算失败") + message.mid(message.indexOf(':')));
            QVERIFY(!h.details.last().isEmpty());
        }
        // Values not confirmed are not kept for "再次调整"; values sent or not, once
        // confirmed, are.
        if (answer && versionShown) {
            // With the port closed nothing was sent, but the operator had confirmed the values, so
            // a later second adjustment can use them.
            QCOMPARE(flow.AdjustParam1(), o.values[0]);
            QCOMPARE(flow.AdjustParam3(), o.values[2]);
        } else {
            QCOMPARE(flow.AdjustParam1(), 0.0f);
            QCOMPARE(flow.AdjustParam3(), 0.0f);
        }
        // Nonzero values give the checks above their force: with a result of 0, a flow that kept
        // unconfirmed values would look the same as one that dropped them.
        if (versionShown) QVERIFY(o.values[0] != 0.0f && o.values[2] != 0.0f);
    }
};

QTEST_GUILESS_MAIN(LoopAntennaFlowsTest)
#include "LoopAntennaFlowsTest.moc"
