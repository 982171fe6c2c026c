// The real window on the real serial ports against tiltlink-sim run as its own program: the
// sensor and chamber ports are open and continuous recording runs; the simulator is stopped
// (both ptys and their links go, as when an adapter is pulled) and started again on the same
// link paths. Both ports reopen by themselves within 2 s, the status line says so, and the
// record lines go on in the same file after the ones written before the loss.
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "EventLoopWait.h"
#include "Form1Layout.h"
#include "MainWindow.h"
#include "PortWatcher.h"
#include "QtSerialLink.h"
#include "SimProcess.h"

using namespace tiltlink;
using testing::SimProcess;
using testing::Spin;

namespace {

QByteArray ReadAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lines of a continuous record: the empty first line, then X, Y and T in columns.
int BadLines(const QByteArray& all) {
    static const QRegularExpression line(R"(^(-?\d+\.\d\d +-?\d+\.\d\d +-?\d+)?\r$)");
    QList<QByteArray> lines = all.split('\n');
    lines.removeLast();
    int bad = 0;
    for (const QByteArray& l : lines)
        if (!line.match(QString::fromLatin1(l)).hasMatch()) ++bad;
    return bad;
}

// TILTLINK_E2E_SHOTS=<folder> saves pictures of the window on the way, to look at.
void Shot(QWidget* w, const QString& name) {
    const QString folder = qEnvironmentVariable("TILTLINK_E2E_SHOTS");
    if (folder.isEmpty()) return;
    QCoreApplication::processEvents();
    w->grab().save(folder + "/" + name + ".png");
}

}  // namespace

class ReconnectSimTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString SensorLink() const { return dir.filePath("sensor"); }
    QString ChamberLink() const { return dir.filePath("chamber"); }

    bool StartSim(SimProcess& sim) {
        return sim.Start(
            {"--link", SensorLink(), "--chamber-link", ChamberLink(), "--sensors", "2"});
    }

  private slots:
    void portsComeBackAndRecordingGoesOn() {
        SimProcess sim;
        QVERIFY2(StartSim(sim), qPrintable(sim.Error()));
        PortMap ports;
        ports.Map(1, SensorLink());
        ports.Map(3, ChamberLink());
        UserPaths paths(dir.filePath("data"));
        WallClock clock;
        QtSerialLink link(ports);
        ui::MainWindow w(true, link, ports, clock, paths);
        w.show();
        w.StartUp();
        QStringList said;
        connect(w.statusBar(), &QStatusBar::messageChanged,
                [&](const QString& m) { said.append(m); });
        auto& L = w.Layout();
        L.Command1->click();
        QVERIFY(link.IsOpen());
        L.Text24->setText("3");
        L.Command74->click();
        QVERIFY(w.Chamber().IsOpen());
        const QString record = dir.filePath("rec.txt");
        L.Text14->setText(record);
        L.Command52->click();
        WAIT_VERIFY(ReadAll(record).count('\n') > 10, 10000);

        // Pulled: both ports go.
        QVERIFY(sim.Stop());
        WAIT_VERIFY(!link.IsOpen() && !w.Chamber().IsOpen(), 2000);
        QCOMPARE(L.Command1->text(), QString("关闭串口"));  // still meant to be open
        QCOMPARE(L.Label3->text(), QString("已断开,等待重连…"));
        QVERIFY2(L.Label3->toolTip().contains(SensorLink()), qPrintable(L.Label3->toolTip()));
        QVERIFY2(said.contains("串口1已断开, 等待重新连接…"), qPrintable(said.join(" | ")));
        QVERIFY2(said.contains("温箱串口3已断开, 等待重新连接…"), qPrintable(said.join(" | ")));
        Shot(&w, "reconnect-waiting");
        Spin(100);  // what was on its way is in the file now
        const QByteArray before = ReadAll(record);
        Spin(1000);
        QCOMPARE(ReadAll(record), before);  // nothing during the gap

        // Plugged in again: the same names come back.
        SimProcess again;
        QVERIFY2(StartSim(again), qPrintable(again.Error()));
        QElapsedTimer back;
        back.start();
        WAIT_VERIFY(link.IsOpen() && w.Chamber().IsOpen(), 2000);
        qInfo("both ports open again %lld ms after the devices came back",
              static_cast<long long>(back.elapsed()));
        QVERIFY(back.elapsed() < 2000);
        QVERIFY2(said.contains("串口1已重新连接"), qPrintable(said.join(" | ")));
        QVERIFY2(said.contains("温箱串口3已重新连接"), qPrintable(said.join(" | ")));
        QCOMPARE(L.Command1->text(), QString("关闭串口"));
        QCOMPARE(L.Label3->text(), QString());
        QCOMPARE(L.Command74->text(), QString("关闭串口"));
        Shot(&w, "reconnect-back");

        // Recording goes on in the same file, after every line written before.
        WAIT_VERIFY(ReadAll(record).count('\n') > before.count('\n') + 10, 10000);
        const QByteArray after = ReadAll(record);
        QVERIFY(after.startsWith(before));
        QCOMPARE(BadLines(after), 0);

        // The user closes the port: pulled again, it stays closed.
        L.Command1->click();
        QVERIFY(!link.IsOpen());
        QCOMPARE(L.Command1->text(), QString("打开串口"));
        QVERIFY(again.Stop());
        SimProcess third;
        QVERIFY2(StartSim(third), qPrintable(third.Error()));
        WAIT_VERIFY(w.Chamber().IsOpen(), 2000);  // the chamber port is still watched
        Spin(3 * PortWatcher::IntervalMs);
        QVERIFY(!link.IsOpen());
        third.Stop();
    }
};

QTEST_MAIN(ReconnectSimTest)
#include "ReconnectSimTest.moc"
