// HEX frames that reach the program in pieces, as a USB adapter hands them over, through the
// real serial link and the HEX reader on a pseudo-terminal. The far end is a plain writer
// thread (write(2) and sleeps), not the simulated sensor, so nothing here leans on the bytes
// the simulator puts in a frame's header.
//
// Sleeps are lower bounds and the receiving thread stamps what it reads, so on a loaded machine
// two pieces may arrive further apart (or closer together) than they were written. Each frame
// is therefore judged by the arrival times the reader itself saw: pieces that follow one
// another within HexReader::PieceGapMs must give the frame, pieces further apart must not.
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <array>
#include <atomic>
#include <chrono>
#include <thread>

#include "Frames.h"
#include "QtSerialLink.h"
#include "RawPty.h"
#include "Readers.h"
#include "RecordingLink.h"

using namespace tiltlink;
using tiltlink::testing::RecordingLink;

namespace {

using Pty = tiltlink::testing::RawPty;

using Header = std::array<std::uint8_t, 3>;
const Header Headers[] = {{0x68, 0x0C, 0x00}, {0x68, 0x0B, 0x00}, {0x55, 0xAA, 0x01}, {0, 0, 0}};

// A frame with the given header, byte 4 and a correct sum; the address and the X angle tell
// the frames of a run apart.
QByteArray Frame(const Header& h, int serial) {
    Bytes f = BuildHexFrame(static_cast<std::uint8_t>(serial % 256),
                            static_cast<std::int16_t>(serial * 7), -1234, 21);
    f[0] = h[0], f[1] = h[1], f[2] = h[2];
    if (h[0] != HexHeader0) f[4] = 0x11;  // another firmware: byte 4 is its own too
    const std::uint32_t sum = ByteSum(std::span(f).first(10));
    f[10] = static_cast<std::uint8_t>(sum >> 8);
    f[11] = static_cast<std::uint8_t>(sum & 0xFF);
    return QByteArray(reinterpret_cast<const char*>(f.data()), HexFrameSize);
}

// One frame as the writer sends it: cut after the given byte counts, with the given sleeps
// between the pieces, then a pause before the next frame.
struct Written {
    QByteArray bytes;
    std::vector<int> cuts;    // ascending, 1..11; empty: written whole
    std::vector<int> gapsMs;  // one per cut
    int pauseMs;              // after the last piece
    bool meantJoined;         // every gap is under PieceGapMs as written
    int header;               // index into Headers
};

constexpr int IsolatedPauseMs = 60;  // a frame alone on a quiet line
constexpr int StreamPauseMs = 35;    // a sensor streaming: the pause between its frames
constexpr int FarGapMs = 25;         // pieces this far apart are never one frame

// The table: every header with every cut point of two pieces, three and four pieces at
// several cuts, gaps across 1..19 ms, streams of frames, and pieces too far apart.
std::vector<Written> Table() {
    std::vector<Written> t;
    int serial = 1;
    auto add = [&](int h, std::vector<int> cuts, std::vector<int> gaps, int pause) {
        bool joined = true;
        for (int g : gaps) joined &= g < HexReader::PieceGapMs;
        t.push_back(
            {Frame(Headers[h], serial++), std::move(cuts), std::move(gaps), pause, joined, h});
    };
    for (int h = 0; h < 4; ++h) {
        add(h, {}, {}, IsolatedPauseMs);  // whole
        // Two pieces: each cut point once, the gap going round 1..19 ms.
        for (int c = 1; c <= 11; ++c) add(h, {c}, {1 + (c * 7 + h * 5) % 19}, IsolatedPauseMs);
        // Three and four pieces.
        const std::vector<std::vector<int>> multi = {{1, 2},    {3, 7},    {6, 11},    {2, 10},
                                                     {1, 2, 3}, {3, 6, 9}, {4, 5, 11}, {8, 9, 10}};
        for (std::size_t m = 0; m < multi.size(); ++m) {
            std::vector<int> gaps;
            for (std::size_t i = 0; i < multi[m].size(); ++i)
                gaps.push_back(1 + static_cast<int>((m * 5 + i * 11 + h * 3) % 19));
            add(h, multi[m], gaps, IsolatedPauseMs);
        }
        // A stream: frames of two to four pieces one after another, as a sensor at about
        // 20 readings a second behind an adapter that cuts them.
        const std::vector<std::pair<std::vector<int>, std::vector<int>>> stream = {
            {{5}, {16}},
            {{2, 8}, {4, 9}},
            {{11}, {1}},
            {{4, 8}, {12, 3}},
            {{1, 6, 9}, {2, 5, 7}},
            {{7}, {18}},
            {{3, 6, 10}, {6, 6, 6}},
            {{9}, {10}}};
        for (const auto& [cuts, gaps] : stream) add(h, cuts, gaps, StreamPauseMs);
        // Too far apart: two pieces, three with one far gap, and one inside a stream.
        add(h, {6}, {FarGapMs}, IsolatedPauseMs);
        add(h, {3, 9}, {4, FarGapMs + 5}, IsolatedPauseMs);
        add(h, {4}, {8}, StreamPauseMs);
        add(h, {8}, {FarGapMs + 10}, StreamPauseMs);
        add(h, {4}, {8}, IsolatedPauseMs);
    }
    return t;
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

class FramePiecesPtyTest : public QObject {
    Q_OBJECT
  private slots:
    void piecesWithinTheGapGiveTheFrameWhateverItsHeader() {
        Pty pty;
        PortMap map;
        map.Map(1, pty.slave);
        QtSerialLink port(map);
        RecordingLink link(port);
        QCOMPARE(link.Open(1), OpenResult::Ok);
        HexReader reader(link);
        QList<QByteArray> shown;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            for (const HexView& v : reader.Tick()) shown.append(v.frame);
        });
        tick.start(3);  // the HEX reader's tick

        const std::vector<Written> table = Table();
        std::atomic<bool> written{false};
        std::thread writer([&] {
            SleepMs(50);
            for (const Written& w : table) {
                int at = 0;
                for (std::size_t i = 0; i <= w.cuts.size(); ++i) {
                    const int end = i < w.cuts.size() ? w.cuts[i] : HexFrameSize;
                    [[maybe_unused]] const auto n =
                        ::write(pty.master, w.bytes.constData() + at, end - at);
                    at = end;
                    if (i < w.cuts.size()) SleepMs(w.gapsMs[i]);
                }
                SleepMs(w.pauseMs);
            }
            written = true;
        });
        QElapsedTimer runTime;
        runTime.start();
        QTRY_VERIFY_WITH_TIMEOUT(written.load(), 60'000);
        writer.join();
        QTRY_VERIFY_WITH_TIMEOUT(reader.Idle(), 2000);
        QTest::qWait(20);
        tick.stop();
        qInfo("table of %zu frames written and read in %lld ms", table.size(),
              static_cast<long long>(runTime.elapsed()));

        // Everything written arrived, in order.
        QByteArray stream, received;
        for (const Written& w : table) stream += w.bytes;
        for (const ArrivedBlock& b : link.taken) received += b.bytes;
        QCOMPARE(received, stream);

        // The blocks of each frame, by byte position; a block with bytes of two frames (a
        // receiving thread held up through a whole pause) leaves both frames unjudged.
        const int n = static_cast<int>(table.size());
        std::vector<std::vector<int>> blocksOf(static_cast<std::size_t>(n));
        std::vector<bool> mixed(static_cast<std::size_t>(n), false);
        int offset = 0;
        for (int b = 0; b < static_cast<int>(link.taken.size()); ++b) {
            const int size = static_cast<int>(link.taken[static_cast<std::size_t>(b)].bytes.size());
            const int first = offset / HexFrameSize, last = (offset + size - 1) / HexFrameSize;
            for (int f = first; f <= last; ++f) {
                blocksOf[static_cast<std::size_t>(f)].push_back(b);
                if (first != last) mixed[static_cast<std::size_t>(f)] = true;
            }
            offset += size;
        }
        const qint64 pieceGapUs = HexReader::PieceGapMs * qint64{1000};
        auto gapUs = [&](int a, int b) {
            return link.taken[static_cast<std::size_t>(b)].firstUs -
                   link.taken[static_cast<std::size_t>(a)].lastUs;
        };

        QStringList wrong;
        int judged = 0, joinedOtherHeaders = 0, apart = 0, meantJoined = 0, meantApart = 0;
        for (int f = 0; f < n; ++f) {
            const Written& w = table[static_cast<std::size_t>(f)];
            (w.meantJoined ? meantJoined : meantApart) += w.cuts.empty() ? 0 : 1;
            const auto& blocks = blocksOf[static_cast<std::size_t>(f)];
            if (mixed[static_cast<std::size_t>(f)]) continue;
            // The reader would join the first block to a piece of the frame before only if it
            // came within the gap; the pauses are longer, but a stalled machine is judged out.
            if (blocks.front() > 0 && gapUs(blocks.front() - 1, blocks.front()) <= pieceGapUs)
                continue;
            bool joinable = true;
            for (std::size_t i = 1; i < blocks.size(); ++i)
                joinable &= gapUs(blocks[i - 1], blocks[i]) <= pieceGapUs;
            ++judged;
            if (!w.cuts.empty() && joinable && w.header != 0) ++joinedOtherHeaders;
            if (!joinable) ++apart;
            QString plan;
            for (std::size_t i = 0; i < w.cuts.size(); ++i)
                plan += QString(" cut %1 +%2ms").arg(w.cuts[i]).arg(w.gapsMs[i]);
            QString arrivals;
            for (std::size_t i = 1; i < blocks.size(); ++i)
                arrivals += QString(" %1us").arg(gapUs(blocks[i - 1], blocks[i]));
            const QString row = QString("frame %1, header %2,%3; arrived %4 block(s), gaps%5")
                                    .arg(f)
                                    .arg(HexDump(w.bytes.left(3)), plan)
                                    .arg(blocks.size())
                                    .arg(arrivals);
            if (shown.count(w.bytes) != (joinable ? 1 : 0))
                wrong << row + (joinable ? " - not shown" : " - shown");
        }
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(QString("%1 of %2 frames wrong:\n").arg(wrong.size()).arg(n) +
                            wrong.join('\n')));
        // Nothing was shown that was not written as a frame.
        for (const QByteArray& s : shown) QVERIFY(stream.contains(s));
        // The machine kept enough of the plan for the table to mean something: most frames
        // were judged, most pieces meant to be close arrived close, and pieces meant to be far
        // apart arrived far apart.
        QVERIFY2(judged >= n * 3 / 4, qPrintable(QString("%1 of %2 judged").arg(judged).arg(n)));
        const int meantJoinedOther = meantJoined * 3 / 4;
        QVERIFY2(joinedOtherHeaders >= meantJoinedOther / 2,
                 qPrintable(QString("%1 joinable frames of other headers, %2 meant")
                                .arg(joinedOtherHeaders)
                                .arg(meantJoinedOther)));
        QVERIFY2(apart >= meantApart / 2,
                 qPrintable(QString("%1 apart, %2 meant").arg(apart).arg(meantApart)));
        link.Close();
    }
};

QTEST_GUILESS_MAIN(FramePiecesPtyTest)
#include "FramePiecesPtyTest.moc"
