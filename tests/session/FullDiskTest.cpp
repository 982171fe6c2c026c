// Records on a disk that fills up: every write that does not fit is rolled back, so the file
// holds whole lines only, and writing goes on once there is room again. Runs on a small
// file system that the test's command mounts (TILTLINK_SMALL_FS); skipped without one.
#include <QDir>
#include <QtTest>

#include "UserPaths.h"

using namespace tiltlink;

class FullDiskTest : public QObject {
    Q_OBJECT
  private slots:
    void linesAreWholeOrAbsent() {
        const QString fs = qEnvironmentVariable("TILTLINK_SMALL_FS");
        if (fs.isEmpty()) QSKIP("no small file system mounted for this test");
        const QString file = fs + "/rec.txt";
        // 37 bytes: lines cross the file system's 4 KiB pages, so the last write is cut.
        const QByteArray line = "X             1.23          Y   -0.5\r\n";
        int written = 0, refused = 0;
        QString reason;
        for (int i = 0; i < 20000 && refused < 5; ++i) {
            const QString r = AppendToFile(file, line);
            if (r.isEmpty()) {
                ++written;
            } else {
                ++refused;
                reason = r;
            }
        }
        QVERIFY2(refused > 0, "the file system never filled");
        QCOMPARE(reason, QString("磁盘已满"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray all = f.readAll();
        f.close();
        QCOMPARE(all.size(), written * line.size());  // nothing torn
        QVERIFY(all.endsWith("\r\n"));

        // Room again (the operator cleared something): the next line goes on after the last.
        QVERIFY(QFile::resize(file, all.size() - 10 * line.size()));
        QVERIFY(AppendToFile(file, line).isEmpty());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().size(), (written - 9) * line.size());
    }
};

QTEST_GUILESS_MAIN(FullDiskTest)
#include "FullDiskTest.moc"
