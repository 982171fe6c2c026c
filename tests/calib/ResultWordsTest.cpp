// What the operator reads about a result: the reason a calculation failed, in Chinese with
// its numbers, from real record files through the real operations; and the verdict against
// each pass mark just below, at and above the mark.
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "CalcFailureText.h"
#include "RecordFormats.h"
#include "SmallRecordFiles.h"
#include "Verdicts.h"

using namespace tiltlink;

namespace {

std::string Write(const QTemporaryDir& dir, const QString& name, const std::string& bytes) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return QFile::encodeName(f.fileName()).toStdString();
}

// The small orthogonal file with line `n` (1-based, the empty head is line 1) replaced.
std::string OrthoWithLine(int n, const std::string& line) {
    const std::string file = testing::small::OrthoFile();
    std::string out;
    int at = 1;
    std::size_t start = 0;
    while (start < file.size()) {
        // The loop relies on the last line ending in \r\n too: without it find gives npos, end + 2
        // wraps round to 1, and the loop never finishes.
        const std::size_t end = file.find("\r\n", start);
        const std::string l = file.substr(start, end - start);
        // An empty replacement still gets its line break, so the lines after it keep their
        // numbers. An n past the last line returns the file unchanged.
        out += (at == n ? line : l) + "\r\n";
        start = end + 2;
        ++at;
    }
    return out;
}

}  // namespace

// The rows share one temporary directory, which is removed together with the test object. Each row
// writes the file it needs just before the calculation, so no row depends on what an earlier one
// left there.
class ResultWordsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

  private slots:
    void failureSaysWhyWithItsNumbers_data() {
        QTest::addColumn<int>("which");     // 0 precision, 1 orthogonal, 2 temperature, 3 rotation
        QTest::addColumn<QString>("file");  // content key, see below
        QTest::addColumn<QString>("text");
        // From -90 to 90 in steps of 5 there are 180 / 5 + 1 = 37 positions, and two axes make 74.
        // The file holds 14 records, 7 positions for each axis.
        QTest::newRow("precision: another range") << 0 << "small -90 90 5"
                                                  << "找到14条可用记录,需要74条(X、Y各37个位置)";
        // Judged over -30 to 30 in steps of 10, which is 60 / 10 + 1 = 7 positions per axis. Two
        // of the 14 records are spoiled, leaving 12 usable.
        QTest::newRow("precision: records without a complete line")
            << 0 << "small broken"
            << "找到12条可用记录,需要14条(X、Y各7个位置),另有2条记录没有完整数据";
        QTest::newRow("precision: running numbers go back")
            << 0 << "backwards"
            << "第4行记录2排在记录7之后,序号必须递增(混入了别的文件的记录?)";
        QTest::newRow("precision: no file") << 0 << "missing"
                                            << "文件不存在";
        QTest::newRow("precision: empty path") << 0 << ""
                                               << "没有填写文件路径";
        QTest::newRow("orthogonal: a line of another kind") << 1 << "ortho line 4"
                                                            << "第4行不是记录行,文件格式不对";
        QTest::newRow("orthogonal: left side face missing") << 1 << "ortho no 4"
                                                            << "缺少记录4(左侧面数据1)";
        // Only X is out of bounds: 20.50 is beyond the 15.00 limit, while -0.20 is well inside it.
        QTest::newRow("orthogonal: zero plane not level")
            << 1 << "ortho tilted"
            << "第2行零面记录2读数为X 20.50°, Y -0.20°,零面应在水平15.00°以内";
        QTest::newRow("orthogonal: no records") << 1 << "head only"
                                                << "文件里没有记录";
        QTest::newRow("temperature: second path empty") << 2 << "temperature"
                                                        << "X轴+30°面数据: 没有填写文件路径";
        QTest::newRow("temperature: too few readings")
            << 2 << "temperature short"
            << "X轴 Y轴零点数据: 找到10条可用数据,需要至少20条";
        QTest::newRow("rotation: too few records") << 3 << "pitch 3"
                                                   << "找到3条可用数据,需要至少5条";
    }
    void failureSaysWhyWithItsNumbers() {
        QFETCH(int, which);
        QFETCH(QString, file);
        QFETCH(QString, text);
        using namespace testing::small;
        // Stays empty for the empty path row, whose key matches no branch below.
        std::string path;
        if (file == "small -90 90 5" || file == "small broken") {
            std::string f = PrecisionFile();
            // Overwrites two '*' characters so that their records lose their complete line. The
            // first '*' is kept as the anchor of both searches. Pass 0 takes the next one after
            // it; pass 1 starts 40 characters further on and can't hit the same one, since that is
            // already '#'.
            if (file == "small broken")
                for (int k = 0; k < 2; ++k) f[f.find("*", f.find("*") + 1 + 40 * k)] = '#';
            path = Write(dir, "p.txt", f);
        } else if (file == "backwards") {
            path = Write(dir, "p.txt",
                         RecordFileHead() + AccelRecordLine(7, "$ACC,0,0,1,25*77\r\n") +
                             AccelRecordLine(2, "$ACC,0,0,1,25*77\r\n"));
        } else if (file == "missing") {
            // Nothing writes this name in the directory, so the path is well formed but leads to
            // no file.
            path = QFile::encodeName(dir.filePath("none.txt")).toStdString();
        } else if (file == "ortho line 4") {
            path = Write(dir, "o.txt", OrthoWithLine(4, "4  X  0.05  Z  89.40"));
        } else if (file == "ortho no 4") {
            path = Write(dir, "o.txt", OrthoWithLine(4, ""));
        } else if (file == "ortho tilted") {
            path = Write(dir, "o.txt", OrthoWithLine(2, "2  X  20.50  Y  -0.20"));
        } else if (file == "head only") {
            path = Write(dir, "o.txt", RecordFileHead());
        } else if (file == "temperature" || file == "temperature short") {
            std::string t = TemperatureFile();
            if (file == "temperature short") {
                // The first ten passes only.
                std::size_t cut = 0;
                // Each pass moves cut just behind the next line break, so the resize keeps ten
                // whole lines, fewer than the 20 readings required.
                for (int k = 0; k < 10; ++k) cut = t.find("\r\n", cut) + 2;
                t.resize(cut);
            }
            path = Write(dir, "t.txt", t);
        } else if (file == "pitch 3") {
            path =
                Write(dir, "a.txt",
                      RecordFileHead() + AntennaRecordLine("-10.00", "0.00") +
                          AntennaRecordLine("0.00", "0.00") + AntennaRecordLine("10.00", "0.00"));
        }
        calc::Result r;
        switch (which) {
            case 0:
                r = calc::Precision(path, -90, 90, file == "small -90 90 5" ? 5 : 10);
                // Replaces the result above: the wider range would ask for more positions than the
                // file has, and the count in the text would no longer be 14.
                if (file == "small broken") r = calc::Precision(path, -30, 30, 10);
                break;
            case 1:
                r = calc::Orthogonal(path);
                break;
            case 2:
                // The full file is given for every path but the second, so the empty one is the
                // sole cause of failure. In the short row the expected text speaks of the first
                // file alone, although the other four paths are empty.
                r = file == "temperature"
                        ? calc::Temperature({path, "", path, path, path}, -40, 80, 27, 1, 1)
                        : calc::Temperature({path, "", "", "", ""}, -40, 80, 27, 1, 0);
                break;
            default:
                r = calc::Rotation(path);
        }
        QVERIFY(!r.ok);
        QVERIFY(r.failure.kind != calc::FailureKind::None);
        QCOMPARE(CalcFailureText(r.failure), text);
    }

    void verdictAgainstThePassMark_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("figure");
        QTest::addColumn<bool>("pass");
        const struct {
            const char* name;
            JudgedCalibration kind;
            double mark;
        } marks[] = {{"precision", JudgedCalibration::Precision, 0.1},
                     {"orthogonal", JudgedCalibration::Orthogonal, 0.2},
                     {"temperature", JudgedCalibration::Temperature, 0.1}};
        for (const auto& m : marks) {
            const int k = static_cast<int>(m.kind);
            // nextafter gives the closest double below the mark, so the verdict has to compare the
            // unrounded figure: one that would print as 0.1 still passes.
            QTest::addRow("%s just below", m.name) << k << std::nextafter(m.mark, 0.0) << true;
            QTest::addRow("%s well below", m.name) << k << 0.0 << true;
            // The mark itself fails, because the rule is strictly less than.
            QTest::addRow("%s at the mark", m.name) << k << m.mark << false;
            QTest::addRow("%s just above", m.name) << k << std::nextafter(m.mark, 1.0) << false;
            // Every ordered comparison with NaN is false, so "figure < mark" rejects it, whereas a
            // test for "not at or above the mark" would let it pass.
            QTest::addRow("%s not a number", m.name) << k << std::nan("") << false;
        }
    }
    void verdictAgainstThePassMark() {
        QFETCH(int, kind);
        QFETCH(double, figure);
        QFETCH(bool, pass);
        const Verdict v = JudgeFigure(static_cast<JudgedCalibration>(kind), figure);
        QCOMPARE(v.pass, pass);
        QCOMPARE(v.Word(), pass ? QString("合格") : QString("不合格"));
        QVERIFY(v.Label().startsWith(v.Word() + "  "));
    }

    // Each verdict takes its own figure of the result: precision row 28 (after), not 27;
    // orthogonal the spread of rows 13 and 14, though each alone is under the mark;
    // temperature the change after, not before.
    void verdictTakesTheRightFigure() {
        calc::Result p;
        p.ok = true;
        // Rows are counted from 1 in the rule and from 0 here, so row 28 is rows[27]. Taking row
        // 27 by mistake would give 2.5 and fail the 0.1° mark.
        p.rows.assign(28, 0.0);
        p.rows[26] = 2.5;   // before
        p.rows[27] = 0.05;  // after
        QVERIFY(Judge(JudgedCalibration::Precision, p)->pass);
        QCOMPARE(Judge(JudgedCalibration::Precision, p)->Rule(),
                 QString("补偿后最大角度误差 < 0.1°"));

        calc::Result o;
        o.ok = true;
        o.rows.assign(14, 0.0);
        // The spread is 0.15 + 0.06 = 0.21, just over the 0.2 mark, so judging either row alone
        // would wrongly pass.
        o.rows[12] = 0.15;
        o.rows[13] = -0.06;
        const auto ov = Judge(JudgedCalibration::Orthogonal, o);
        QVERIFY(ov && !ov->pass);
        QCOMPARE(ov->figure, 0.15 - -0.06);

        calc::Result t;
        t.ok = true;
        // The figure before, 0.5, is over the 0.1 mark and the one after, 0.004, is under it, so a
        // pass shows which was used.
        t.merits = {{"largest angle change before (deg)", 0.5},
                    {"largest angle change after (deg)", 0.004}};
        QVERIFY(Judge(JudgedCalibration::Temperature, t)->pass);

        // The copy keeps its passing rows, so only the ok flag can be what withholds the verdict.
        calc::Result failed = p;
        failed.ok = false;
        QVERIFY(!Judge(JudgedCalibration::Precision, failed));
        // With 27 rows the figure after compensation doesn't exist. The result is still ok, yet
        // there must be no verdict instead of one on another row.
        p.rows.resize(27);
        QVERIFY(!Judge(JudgedCalibration::Precision, p));
    }
};

QTEST_MAIN(ResultWordsTest)
#include "ResultWordsTest.moc"
