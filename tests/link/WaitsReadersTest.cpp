#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <ctime>
#include <random>

#include "Clock.h"
#include "Frames.h"
#include "NumberRule.h"
#include "Readers.h"
#include "Recorder.h"
#include "SerialLink.h"

using namespace tiltlink;

static QByteArray Q(const Bytes& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<int>(b.size()));
}

static double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

class WaitsReadersTest : public QObject {
    Q_OBJECT
  private slots:
    void framePiecesArrivingCloseTogetherAreOneFrame_data() {
        QTest::addColumn<QList<int>>("cuts");  // sizes of the pieces, in order
        QTest::addColumn<int>("gapMs");        // wall time between the pieces
        QTest::addColumn<bool>("goodSum");
        QTest::addColumn<bool>("taken");
        QTest::newRow("8 + 4, 10 ms apart") << QList<int>{8, 4} << 10 << true << true;
        QTest::newRow("4 + 4 + 4") << QList<int>{4, 4, 4} << 8 << true << true;
        QTest::newRow("pieces too far apart") << QList<int>{8, 4} << 45 << true << false;
        QTest::newRow("pieces with a wrong sum") << QList<int>{6, 6} << 10 << false << false;
        QTest::newRow("whole frame with a wrong sum") << QList<int>{12} << 0 << false << true;
    }
    void framePiecesArrivingCloseTogetherAreOneFrame() {
        QFETCH(QList<int>, cuts);
        QFETCH(int, gapMs);
        QFETCH(bool, goodSum);
        QFETCH(bool, taken);
        MemorySerialLink link;
        link.Open(1);
        HexReader reader(link);
        QByteArray frame = Q(BuildHexFrame(2, 123, -50, 25));
        if (!goodSum) frame[11] = static_cast<char>(frame[11] ^ 0x01);
        int at = 0, frames = 0;
        for (int n : cuts) {
            link.Inject(frame.mid(at, n));
            at += n;
            // The reader takes what has come once the count held for a tick.
            for (int t = 0; t < 3; ++t) frames += static_cast<int>(reader.Tick().size());
            if (at < frame.size()) QTest::qWait(gapMs);
        }
        QCOMPARE(frames, taken ? 1 : 0);
        // Two frames that truly run together are still not taken.
        link.Inject(frame + frame);
        for (int t = 0; t < 3; ++t) QVERIFY(reader.Tick().empty());
    }

    // The window was busy while everything below arrived: the reader ticks only afterwards,
    // and must tell the frames apart by the arrival times alone.
    void framesThatCameApartAreTakenApartAfterABusyWindow_data() {
        QTest::addColumn<QList<int>>("addresses");  // 0: 11 stray bytes; negative: half a frame
        QTest::addColumn<QList<int>>("atMs");       // arrival of each piece
        QTest::addColumn<QList<int>>("taken");      // addresses of the frames taken, in order
        QTest::newRow("three frames 20 ms apart")
            << QList<int>{1, 2, 3} << QList<int>{0, 20, 40} << QList<int>{1, 2, 3};
        QTest::newRow("a pause of one tick is enough")
            << QList<int>{1, 2} << QList<int>{0, 3} << QList<int>{1, 2};
        QTest::newRow("back to back run together")
            << QList<int>{1, 2} << QList<int>{0, 0} << QList<int>{};
        QTest::newRow("a pause shorter than a tick runs together")
            << QList<int>{1, 2} << QList<int>{0, 2} << QList<int>{};
        QTest::newRow("stray bytes between frames are dropped alone")
            << QList<int>{1, 0, 2} << QList<int>{0, 10, 20} << QList<int>{1, 2};
        QTest::newRow("adapter chunks 16 ms apart")
            << QList<int>{-1, -1, -2, -2} << QList<int>{0, 16, 40, 56} << QList<int>{1, 2};
        QTest::newRow("halves too far apart")
            << QList<int>{-1, -1, 3} << QList<int>{0, 30, 60} << QList<int>{3};
    }
    void framesThatCameApartAreTakenApartAfterABusyWindow() {
        QFETCH(QList<int>, addresses);
        QFETCH(QList<int>, atMs);
        QFETCH(QList<int>, taken);
        MemorySerialLink link;
        link.Open(1);
        HexReader reader(link);
        const qint64 startUs = SteadyEpochUs();
        QMap<int, int> halvesSent;
        for (int i = 0; i < addresses.size(); ++i) {
            const int a = addresses[i];
            QByteArray bytes = a == 0
                                   ? QByteArray(11, '\x55')
                                   : Q(BuildHexFrame(static_cast<std::uint8_t>(std::abs(a)),
                                                     static_cast<std::int16_t>(100 * a), -7, 20));
            if (a < 0) bytes = halvesSent[a]++ == 0 ? bytes.left(8) : bytes.mid(8);
            link.InjectAt(bytes, startUs + atMs[i] * qint64{1000});
        }
        QList<int> got;
        for (int t = 0; t < 3; ++t)
            for (const HexView& v : reader.Tick()) got.append(v.address.toInt());
        QCOMPARE(got, taken);
        QVERIFY(reader.Idle());
    }

    // An adapter's chunk may end one frame and carry the whole next one (and the start of a
    // third): every frame the joined pieces hold is taken, in order; bytes after a frame that
    // do not begin another are dropped alone.
    void aChunkThatEndsOneFrameAndCarriesTheNextGivesBoth_data() {
        QTest::addColumn<QList<QByteArray>>("chunks");  // 16 ms apart
        QTest::addColumn<QList<int>>("taken");
        const auto f = [](int a) {
            return Q(BuildHexFrame(static_cast<std::uint8_t>(a), static_cast<std::int16_t>(a), 3, 20));
        };
        QTest::newRow("tail + next frame")
            << QList<QByteArray>{f(1).left(8), f(1).mid(8) + f(2)} << QList<int>{1, 2};
        QTest::newRow("tail + next + head of a third")
            << QList<QByteArray>{f(1).left(8), f(1).mid(8) + f(2) + f(3).left(3), f(3).mid(3)}
            << QList<int>{1, 2, 3};
        QTest::newRow("tail + noise the length of a frame")
            << QList<QByteArray>{f(1).left(8), f(1).mid(8) + QByteArray(12, '\x55'), f(4)}
            << QList<int>{1, 4};
    }
    void aChunkThatEndsOneFrameAndCarriesTheNextGivesBoth() {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QList<int>, taken);
        MemorySerialLink link;
        link.Open(1);
        HexReader reader(link);
        const qint64 startUs = SteadyEpochUs();
        for (int i = 0; i < chunks.size(); ++i)
            link.InjectAt(chunks[i], startUs + i * 16'000);
        QList<int> got;
        for (int t = 0; t < 3; ++t)
            for (const HexView& v : reader.Tick()) got.append(v.address.toInt());
        QCOMPARE(got, taken);
        QVERIFY(reader.Idle());
    }

    void aTextFloodShowsOnlyTheLastPart() {
        MemorySerialLink link;
        link.Open(1);
        TextReaderState state;
        const QByteArray flood = QByteArray(100'000, 'A') + "tail";
        link.Inject(flood);
        QVERIFY(!TextTick(link, state));  // the count must hold for a tick
        const auto r = TextTick(link, state);
        QVERIFY(r.has_value());
        QCOMPARE(r->bytes, flood);  // what is recorded is what came
        QCOMPARE(r->display.size(), TextDisplayLimit);
        QVERIFY(r->display.endsWith("tail"));
    }

    void waitAcrossMidnightEndsAfterMidnight() {
        FakeClock clock(86'399'900);  // 23:59:59.900
        Waits waits(clock);
        QElapsedTimer t;
        t.start();
        waits.WaitMs(200);
        // Ends at 00:00:00.200: 100 ms to midnight, then 200 ms more; never a day later.
        QVERIFY2(t.elapsed() >= 288 && t.elapsed() < 1000,
                 qPrintable(QString::number(t.elapsed())));
        QVERIFY(waits.ClockMs() >= 200 && waits.ClockMs() < 1000);
    }

    void waitSleepsInsteadOfSpinning() {
        WallClock clock;
        Waits waits(clock);
        int ticks = 0;
        QTimer other;  // timers of the window keep running inside a wait
        QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
        other.start(20);
        const double cpu0 = CpuSeconds();
        QElapsedTimer t;
        t.start();
        waits.WaitMs(600);
        const double cpu = CpuSeconds() - cpu0;
        // The wall clock and the elapsed timer tick apart by up to a millisecond.
        QVERIFY2(t.elapsed() >= 598 && t.elapsed() < 1500,
                 qPrintable(QString::number(t.elapsed())));
        QVERIFY2(cpu < 0.1, qPrintable(QString::number(cpu)));
        QVERIFY(ticks >= 5);  // the other timer kept running inside the wait
    }

    void replyWaitOutcomes() {
        WallClock clock;
        Waits waits(clock);
        MemorySerialLink link;
        link.Open(1);
        QObject::connect(&link, &SerialLink::BytesArrived, &waits, &Waits::Wake);
        auto count = [&] { return link.BytesWaiting(); };

        link.Inject("abcd");  // already complete before the wait starts
        QElapsedTimer t;
        t.start();
        QCOMPARE(waits.ReplyWait(count, 4, 200), ReplyResult::Complete);
        QVERIFY(t.elapsed() < 150);
        link.ReadAll();

        t.restart();
        QCOMPARE(waits.ReplyWait(count, 4, 200), ReplyResult::TimedOut);
        QVERIFY(t.elapsed() >= 198 && t.elapsed() < 1000);

        link.Inject("abcdef");  // more than expected never completes
        QCOMPARE(waits.ReplyWait(count, 4, 100), ReplyResult::TimedOut);
        link.ReadAll();

        QTimer::singleShot(60, [&] { link.Inject("wxyz"); });
        t.restart();
        QCOMPARE(waits.ReplyWait(count, 4, 1000), ReplyResult::Complete);
        QVERIFY2(t.elapsed() < 500, "bytes arriving must wake the wait before its 1 s time-out");
    }

    void hexReaderStabilityTest() {
        MemorySerialLink link;
        link.Open(1);
        HexReader reader(link);
        const QByteArray frame = Q(BuildHexFrame(2, 4660, -5, -25));

        // A count still growing at consecutive ticks is never read in the middle.
        link.Inject(frame.left(5));
        QVERIFY(reader.Tick().empty());
        link.Inject(frame.mid(5, 4));
        QVERIFY(reader.Tick().empty());
        link.Inject(frame.mid(9));
        QVERIFY(reader.Tick().empty());
        const auto taken = reader.Tick();
        QCOMPARE(taken.size(), std::size_t{1});
        const HexView* v = &taken.front();
        QCOMPARE(v->x, QString("46.60"));
        QCOMPARE(v->y, QString("-0.05"));
        QCOMPARE(v->temperature, QString("-25"));
        QCOMPARE(v->address, QString("2"));
        QVERIFY(v->sumOk);
        QVERIFY(v->dump.endsWith(' '));
        QVERIFY(reader.Tick().empty());
        QVERIFY(reader.Idle());

        for (int n : {11, 13, 24}) {  // wrong sizes are dropped
            link.Inject(frame.repeated(3).left(n));
            QVERIFY(reader.Tick().empty());
            QVERIFY(reader.Tick().empty());
            QCOMPARE(link.BytesWaiting(), 0);
        }

        QByteArray bad = frame;
        bad[11] = static_cast<char>(bad[11] + 1);
        link.Inject(bad);
        reader.Tick();
        const auto b = reader.Tick();
        QCOMPARE(b.size(), std::size_t{1});
        QVERIFY(!b.front().sumOk);
        QCOMPARE(b.front().x, QString("46.60"));
    }

    void hexDumpAndTilt() {
        QCOMPARE(HexDump(QByteArray::fromHex("0a00aa")), QString("A 0 AA "));
        struct Case {
            double x, y;
            const char* label31;
        } cases[] = {{3, 4, "5.003"}, {30, 40, "54.524"}, {0, 5, "5.000"}, {80, 80, "90.000"}};
        for (const auto& c : cases) {
            const auto t = CombinedTilt(c.x, c.y);
            QVERIFY(t.defined);
            QCOMPARE(FormatFixed(t.theta, 3), QString(c.label31));
        }
        QVERIFY(FormatGeneral(CombinedTilt(0, 5).theta).startsWith(" 4.999998"));
        QVERIFY(!CombinedTilt(0, 0).defined);
    }

    // The view's texts are made from the numbers without a double; they must read as the
    // two-decimal print of hundredths / 100 did, and read back (number rule) as the value the
    // bubble and the tilt take, for every reading a frame can hold. The dump is the old
    // per-byte print.
    void hexViewTextsMatchTheirNumbers() {
        int mismatches = 0;
        for (int h = -32768; h <= 32767; ++h) {
            const auto x = static_cast<std::int16_t>(h);
            const auto y = static_cast<std::int16_t>(-1 - h);
            const auto t = static_cast<std::int8_t>(h & 0xFF);
            const auto v = HexViewOf(Q(BuildHexFrame(static_cast<std::uint8_t>(h), x, y, t)));
            QVERIFY(v);
            const QString wantX = QString::number(x / 100.0, 'f', 2);
            const QString wantY = QString::number(y / 100.0, 'f', 2);
            const bool ok = v->x == wantX && v->y == wantY && v->xText == wantX.toStdString() &&
                            v->yText == wantY.toStdString() &&
                            v->temperature == QString::number(t) &&
                            v->temperatureText == v->temperature.toStdString() &&
                            v->xd == NumberValue(v->xText) && v->yd == NumberValue(v->yText) &&
                            v->reading.x100 == x && v->reading.temperature == t;
            if (!ok && ++mismatches <= 5)
                qWarning("hundredths %d: %s %s %s", h, qPrintable(v->x), qPrintable(v->y),
                         qPrintable(v->temperature));
        }
        QCOMPARE(mismatches, 0);
        QByteArray all;
        QString old;
        for (int b = 0; b < 256; ++b) {
            all.append(static_cast<char>(b));
            old += QString::number(b, 16).toUpper() + QLatin1Char(' ');
        }
        QCOMPARE(HexDump(all), old);
    }

    // Bytes that arrived whole a moment ago: the line has been quiet since.
    static void Arrived(MemorySerialLink& link, const QByteArray& bytes) {
        link.InjectAt(bytes, SteadyEpochUs() - 2 * HexReader::PieceGapMs * 1000);
    }

    // A text read waits until the line has been quiet for the pieces' gap, so a line that an
    // adapter hands over in pieces is taken whole; a run that never pauses is taken once long.
    void textReadWaitsForAQuietLine() {
        const QByteArray line = "$ACC,+0.01234,-0.98765,+0.00012,T+25.1\r\n";
        struct Case {
            const char* name;
            QByteArray bytes;
            qint64 agoUs;
            bool taken;
        } cases[] = {
            {"just arrived", line, 0, false},
            {"half a line just arrived", line.left(20), 1000, false},
            {"quiet for less than the gap", line, (HexReader::PieceGapMs - 8) * 1000, false},
            {"quiet for the gap", line, (HexReader::PieceGapMs + 5) * 1000, true},
            {"a long run still arriving", QByteArray(TextPieceLimit, 'a'), 0, true},
        };
        for (const Case& c : cases) {
            MemorySerialLink link;
            link.Open(1);
            TextReaderState state;
            link.InjectAt(c.bytes, SteadyEpochUs() - c.agoUs);
            QVERIFY2(!TextTick(link, state), c.name);
            const auto r = TextTick(link, state);
            QVERIFY2(bool(r) == c.taken, c.name);
            if (r) QCOMPARE(r->bytes, c.bytes);
        }
        // The pieces of one line, the rest 16 ms after the first part: one read of the line.
        MemorySerialLink link;
        link.Open(1);
        TextReaderState state;
        const qint64 t0 = SteadyEpochUs() - 60'000;
        link.InjectAt(line.left(17), t0);
        link.InjectAt(line.mid(17), t0 + 16'000);
        QVERIFY(!TextTick(link, state));
        const auto r = TextTick(link, state);
        QVERIFY(r);
        QCOMPARE(r->bytes, line);
    }

    void asciiReader() {
        MemorySerialLink link;
        link.Open(1);
        TextReaderState state;
        Arrived(link, "12345678+12.34 -05.67 T+25\r\n");
        QVERIFY(!AsciiTick(link, state));
        auto v = AsciiTick(link, state);
        QVERIFY(v);
        QCOMPARE(v->x, 12.34);
        QCOMPARE(v->y, -5.67);
        Arrived(link, "short");
        AsciiTick(link, state);
        v = AsciiTick(link, state);
        QVERIFY(v && v->x == 0 && v->y == 0);
        // 11 reads accumulate, the 12th starts afresh.
        state.Reset();
        for (int i = 1; i <= 12; ++i) {
            Arrived(link, QByteArray::number(i % 10));
            // The previous count is kept across an empty buffer: a read of the same size as the
            // last one is taken at the first tick that sees it.
            auto r = TextTick(link, state);
            QCOMPARE(bool(r), i > 1);
            if (!r) r = TextTick(link, state);
            QVERIFY(r);
            if (i == 11) QCOMPARE(r->display, QString("12345678901"));
            if (i == 12) QCOMPARE(r->display, QString("2"));
        }
        QCOMPARE(BytesToText(QByteArray("a\xff", 2)), QString("a") + QChar(0xFFFD));
    }

    void recorderWritesAndSurvivesFailures() {
        QTemporaryDir dir;
        UserPaths paths(dir.path());
        Recorder rec(paths);
        const QString file = QString("C:\\倾角记录数据\\a.txt");
        const QString real = dir.path() + "/C/倾角记录数据/a.txt";
        QDir(dir.path()).mkdir("C");

        QVERIFY(!rec.StartContinuous("C:\\倾角记录数据\\").ok());  // folder only, no file name
        QVERIFY(!rec.State().ContinuousRecordOn);

        auto r = rec.StartContinuous(file);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.file, real);
        const HexView v = *HexViewOf(Q(BuildHexFrame(1, 123, -50, 25)));
        rec.OnHexFrame(v);
        rec.State().AntennaRecordPath = "C:\\倾角记录数据\\p.txt";
        rec.State().AntennaRecordPending = true;
        rec.OnHexFrame(v);
        rec.OnHexFrame(v);
        QFile f(real);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(
            f.readAll(),
            QByteArray("\r\n1.23          -0.50         25\r\n1.23          -0.50         25\r\n"
                       "1.23          -0.50         25\r\n"));
        f.close();
        QFile p(dir.path() + "/C/倾角记录数据/p.txt");
        QVERIFY(p.open(QIODevice::ReadOnly));
        QCOMPARE(
            p.readAll(),
            QByteArray("X             1.23          Y             -0.50\r\n"));  // one line only

        // The file becomes unwritable: recording goes on, the failure is reported once, and
        // the first line that can be written again says so and goes on in the file.
        QFile::remove(real);
        QDir().mkpath(real);  // a folder where the file was
        const auto outs = rec.OnHexFrame(v);
        QCOMPARE(outs.size(), 1);
        QVERIFY(!outs[0].ok());
        QVERIFY(rec.State().ContinuousRecordOn);
        QVERIFY(rec.OnHexFrame(v).isEmpty());  // told once, not at every frame
        QVERIFY(QDir().rmdir(real));           // the cause is gone
        const auto back = rec.OnHexFrame(v);
        QCOMPARE(back.size(), 1);
        QVERIFY(back[0].ok() && back[0].resumed);
        QVERIFY(!rec.OnHexFrame(v)[0].resumed);
        QFile again(real);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(
            again.readAll(),
            QByteArray("1.23          -0.50         25\r\n1.23          -0.50         25\r\n"));
        rec.StopContinuous();

        // Restarting on an existing file empties it and leaves one empty line.
        const QString other = dir.path() + "/b.txt";
        QVERIFY(CreateFileWith(other, "old data\r\n").isEmpty());
        QVERIFY(rec.StartContinuous(other).ok());
        QFile o(other);
        QVERIFY(o.open(QIODevice::ReadOnly));
        QCOMPARE(o.readAll(), QByteArray("\r\n"));

        // Acceleration record: exactly one line per arming; a failed line keeps its number.
        rec.State().AccelRecordPath = dir.path() + "/missing/acc.txt";
        rec.State().AccelRecordPending = true;
        QVERIFY(!rec.OnCalibRead("abc")->ok());
        QCOMPARE(rec.State().AccelRecordNumber, 1);
        rec.State().AccelRecordPath = dir.path() + "/acc.txt";
        rec.State().AccelRecordPending = true;
        QVERIFY(rec.OnCalibRead("abc")->ok());
        QVERIFY(!rec.OnCalibRead("def"));
        QFile a(dir.path() + "/acc.txt");
        QVERIFY(a.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), QByteArray(" 1            abc\r\n"));
        QCOMPARE(rec.State().AccelRecordNumber, 2);
    }

    void readersSurviveNoise() {
        // Random bursts of random bytes, some of them whole frames: no crash, every 12-byte
        // read is taken as a frame, everything else is dropped, text reads never lose bytes.
        MemorySerialLink link;
        link.Open(1);
        HexReader hex(link);
        TextReaderState text;
        std::mt19937 rng(42);
        long long frames = 0, textBytes = 0, injected = 0;
        for (int i = 0; i < 20000; ++i) {
            const int n = static_cast<int>(rng() % 30);
            QByteArray burst(n, '\0');
            for (auto& b : burst) b = static_cast<char>(rng());
            Arrived(link, burst);
            injected += n;
            if (i % 2) {
                frames += static_cast<long long>(hex.Tick().size());
                frames += static_cast<long long>(hex.Tick().size());
            } else {
                TextTick(link, text);
                if (auto r = TextTick(link, text)) {
                    textBytes += r->bytes.size();
                    AsciiFields(r->bytes);
                }
            }
            link.ReadAll();
        }
        QVERIFY(frames > 0);
        QVERIFY(textBytes > 0 && textBytes <= injected);
    }

    void userPathsMapDrivesAndKeepNativePaths() {
        UserPaths paths("/data");
        QCOMPARE(paths.Resolve("C:\\倾角记录数据\\x.txt"), QString("/data/C/倾角记录数据/x.txt"));
        QCOMPARE(paths.Resolve("d:\\a\\"), QString("/data/D/a/"));
        QCOMPARE(paths.Resolve("/home/u/x.txt"), QString("/home/u/x.txt"));
        QCOMPARE(paths.Resolve("rel\\x.txt"), QString("/data/rel/x.txt"));
        QCOMPARE(paths.Resolve(""), QString());
        QCOMPARE(UserPaths::FolderPart("C:\\天线调整数据\\俯仰数据.txt"),
                 QString("C:\\天线调整数据\\"));
        QCOMPARE(UserPaths::FolderPart("name.txt"), QString());
    }
};

QTEST_GUILESS_MAIN(WaitsReadersTest)
#include "WaitsReadersTest.moc"
