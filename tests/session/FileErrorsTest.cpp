// The reasons a record write fails, as the operator reads them: Chinese words from the
// system's error number, the system's own text kept for support.
#include <QTemporaryDir>
#include <QtTest>

#include "UserPaths.h"

using namespace tiltlink;

class FileErrorsTest : public QObject {
    Q_OBJECT
  private slots:
    void reasons_data() {
        QTest::addColumn<QString>("path");  // "~" stands for a fresh temporary folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full") << "/dev/full"
                                   << "磁盘已满";
        QTest::newRow("folder gone") << "~/no-such-folder/a.txt"
                                     << "文件夹不存在";
        QTest::newRow("a folder, not a file") << "~"
                                              << "这是一个文件夹,不是文件";
        if (QFileInfo("/proc/version").exists())
            QTest::newRow("read-only file system") << "/proc/version"
                                                   << "";
    }
    void reasons() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        path.replace("~", dir.path());
        const QString got = AppendToFile(path, "1.23          -0.50         25\r\n");
        QVERIFY2(!got.isEmpty(), qPrintable(path));
        if (!reason.isEmpty()) QCOMPARE(got, reason);
        // Whatever the cause, the operator reads Chinese, and the system's text is kept.
        QVERIFY2(!got.contains(QRegularExpression("[A-Za-z]")), qPrintable(got));
        QVERIFY(!LastSystemError().isEmpty());
    }
};

QTEST_GUILESS_MAIN(FileErrorsTest)
#include "FileErrorsTest.moc"
