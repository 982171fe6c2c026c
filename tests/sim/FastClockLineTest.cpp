// The simulated bus on a fast clock, read through the program's own serial link and HEX
// reader: sensors in continuous output still leave the line quiet between their frames (in
// wall time) and send no faster than the line's real speed allows, so the reader takes their
// frames one by one.
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <set>

#include "Frames.h"
#include "QtSerialLink.h"
#include "Readers.h"
#include "RecordingLink.h"
#include "SimBus.h"

using namespace tiltlink;
using tiltlink::testing::RecordingLink;

class FastClockLineTest : public QObject {
    Q_OBJECT
  private slots:
    void continuousOutputKeepsQuietGapsOnAFastClock_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("scale 60") << 60.0;
        QTest::newRow("scale 1000") << 1000.0;
    }
    void continuousOutputKeepsQuietGapsOnAFastClock() {
        QFETCH(double, scale);
        sim::SimBus bus;
        for (std::uint8_t a : {2, 3, 4}) QVERIFY(bus.AddSensor(a));  // all streaming, 9600 baud
        bus.SetTimeScale(scale);
        std::string error;
        QVERIFY2(bus.Start({}, &error), error.c_str());

        PortMap map;
        map.Map(1, QString::fromStdString(bus.DevicePath()));
        QtSerialLink port(map);
        RecordingLink link(port);
        QCOMPARE(link.Open(1), OpenResult::Ok);
        HexReader reader(link);
        std::vector<HexView> shown;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            for (HexView& v : reader.Tick()) shown.push_back(std::move(v));
        });
        QTest::qWait(100);  // whatever came while the link opened
        link.ReadBlocks();
        link.taken.clear();
        tick.start(3);
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(1500);
        tick.stop();
        const double seconds = static_cast<double>(wall.elapsed()) / 1000.0;
        link.Close();
        bus.Stop();

        const auto& blocks = link.taken;
        QVERIFY2(blocks.size() >= 15, qPrintable(QString("%1 blocks").arg(blocks.size())));
        // No faster than the line: a frame is 12.5 ms at 9600 baud, and a pause follows it.
        const double slotSeconds = 12 * 10.0 / 9600 + sim::SimBus::StreamPause.count() / 1000.0;
        QVERIFY2(static_cast<double>(blocks.size()) <= seconds / slotSeconds + 3,
                 qPrintable(QString("%1 blocks in %2 s").arg(blocks.size()).arg(seconds)));
        // Each block one whole frame, with a quiet line before the next one: longer than two
        // ticks of the HEX reader and than a tick of the calibration-output reader. The bus
        // thread or this one may be held up now and then on a loaded machine: nine in ten.
        int whole = 0, quiet = 0;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            whole += blocks[i].bytes.size() == HexFrameSize;
            if (i > 0 && blocks[i].firstUs - blocks[i - 1].lastUs >= 15'000) ++quiet;
        }
        const auto n = static_cast<int>(blocks.size());
        QVERIFY2(whole * 10 >= n * 9, qPrintable(QString("%1 of %2 whole").arg(whole).arg(n)));
        QVERIFY2(quiet * 10 >= (n - 1) * 9,
                 qPrintable(QString("%1 of %2 gaps quiet").arg(quiet).arg(n - 1)));
        // The reader takes them, from every sensor on the bus.
        QVERIFY2(static_cast<int>(shown.size()) * 10 >= whole * 9,
                 qPrintable(QString("%1 shown of %2").arg(shown.size()).arg(whole)));
        std::set<int> addresses;
        for (const HexView& v : shown) {
            QVERIFY(v.sumOk);
            addresses.insert(v.address.toInt());
        }
        QCOMPARE(addresses, (std::set<int>{2, 3, 4}));
    }
};

QTEST_GUILESS_MAIN(FastClockLineTest)
#include "FastClockLineTest.moc"
