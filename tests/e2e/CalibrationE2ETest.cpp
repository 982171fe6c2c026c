// Full calibrations through the real main window, the real serial port on a pseudo-terminal
// and the simulated sensor with its own realistic errors: the operator's clicks in order, the
// dialogs answered from a script, the coefficients computed and downloaded, and the sensor's
// accuracy checked afterwards on positions the calibration never saw.
#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cmath>

#include "CalibrationPanels.h"
#include "EventLoopWait.h"
#include "FactoryInfo.h"
#include "FigureWindow.h"
#include "Form1Layout.h"
#include "MainWindow.h"
#include "Physics.h"
#include "QtSerialLink.h"
#include "Readers.h"
#include "SimBus.h"
#include "CalibrationRig.h"
#include "StationRecord.h"

using namespace tiltlink;
using sim::SimSensor;

using tiltlink::testing::Spin;
using tiltlink::testing::WaitFor;
using Rig = tiltlink::testing::CalibrationRig;

class CalibrationE2ETest : public QObject {
    Q_OBJECT
  private slots:
    void precisionCalibrationMakesTheSensorAccurate() {
        QElapsedTimer wall;
        wall.start();
        Rig r(7);
        QVERIFY(r.started);
        QVERIFY(r.link->IsOpen());
        auto& L = r.L();
        const auto before = r.Output(sim::RotaryTable(0, 42.5));
        QString figureTitle;
        QVERIFY(r.RunPrecision(&figureTitle));
        QCOMPARE(r.op.asked.value(0),
                 QString("save:KB417精度标定文件保存为|文本文件(*.txt)|*.txt"));
        QCOMPARE(r.op.asked.value(1), QString("open:KB417精度标定文件为|文本文件(*.txt)|*.txt"));
        QCOMPARE(L.Command49->text(), QString("记录加速度74"));
        QVERIFY2(figureTitle == QString("精度标定结果"), qPrintable(r.op.asked.join(" / ")));
        QVERIFY(L.Label35->text().startsWith("精度控件版本号:"));
        QVERIFY(!L.Label21->text().isEmpty() && !L.Label22->text().isEmpty());
        QCOMPARE(L.SSTab1->currentIndex(), 0);
        QVERIFY(r.window->Timer(2).IsEnabled() && !r.window->Timer(4).IsEnabled());
        QVERIFY(!r.window->Figures().IsOpen());
        QVERIFY(WaitFor([&] { return r.bus.State(2)->marks.precision; }, 2000));
        QCOMPARE(r.bus.State(2)->mode, sim::OutputMode::Hex);
        // The station record in the data folder holds the calculation and its download.
        {
            record::StationRecord db;
            QVERIFY(db.Open(r.paths.DataRoot() + "/tiltlink.db"));
            const auto rows = db.Find({});
            QCOMPARE(int(rows.size()), 2);
            QCOMPARE(rows[0].kind, QString("precision"));
            QCOMPARE(rows[0].verdict, QString("合格"));
            QCOMPARE(rows[0].recordFile, QString("precision.txt"));
            QCOMPARE(rows[1].kind, QString("download"));
            QVERIFY(rows[1].acknowledged);
            QCOMPARE(rows[1].payload.size(), 2 * 124);
            QVERIFY(db.Verify().empty());
        }

        // Held-out positions, between those recorded, on both axes.
        double worst = 0;
        for (int axis = 0; axis < 2; ++axis)
            for (double a = -87.5; a < 90; a += 5) {
                const auto t = r.Output(sim::RotaryTable(axis, a));
                worst = std::max({worst, std::abs(t.xDeg - (axis == 0 ? a : 0.0)),
                                  std::abs(t.yDeg - (axis == 1 ? a : 0.0))});
            }
        qInfo(
            "precision: error at 42.5 before %.4f deg; worst held-out error after %.4f deg; %lld "
            "ms",
            std::abs(before.xDeg - 42.5), worst, static_cast<long long>(wall.elapsed()));
        QVERIFY2(worst <= 0.02, qPrintable(QString::number(worst)));
        QVERIFY(std::abs(before.xDeg - 42.5) > 0.05);  // the unit really needed calibrating
        QVERIFY2(wall.elapsed() < 60000, "the precision calibration must stay under a minute");
    }

    void orthogonalCalibrationLevelsTheCombinedTilt() {
        QElapsedTimer wall;
        wall.start();
        Rig r(11);
        auto& L = r.L();
        QString title;
        // An earlier station wrote the sensor's product code; nothing is composed here, so the
        // certificate, made after each calibration, reads it from the streaming sensor.
        const QString code = "KB417-PMFANAFAAH24-06-01042F";
        QVERIFY(r.window->CommandsRef().SendBytes(*FactoryWriteBlock(2, code)));
        QVERIFY(WaitFor([&] { return r.bus.State(2)->productCode == code.toStdString(); }, 2000));
        QAction* automatic = nullptr;
        for (QAction* a : r.window->ToolsMenu()->actions())
            if (a->text() == "标定成功后自动生成证书") automatic = a;
        QVERIFY(automatic);
        automatic->setChecked(true);
        const QString certificate = r.paths.DataRoot() + "/证书/" + code + "/2号-" +
                                    QDate::currentDate().toString("yyyyMMdd");
        // The table plate holds the case a little off its faces: the precision calibration takes
        // the plate as its frame, and the zero-plane and orthogonal calibration must bring the
        // case back.
        QVERIFY(r.RunPrecision(&title, sim::Axes{0.004, -0.003, 0.002}));
        QVERIFY(WaitFor([&] { return r.bus.State(2)->marks.precision; }, 2000));
        QVERIFY2(QFile::exists(certificate + ".pdf"), qPrintable(r.window->StatusText()));
        // The program never set this sensor's output, so the certificate's read leaves it in
        // single output rather than start a stream, and says so.
        QVERIFY(!r.bus.State(2)->continuous);
        QVERIFY2(r.window->StatusText().contains("2号地址传感器停在单次输出"),
                 qPrintable(r.window->StatusText()));
        r.window->findChild<QPushButton*>("Command29")->click();  // 滤波5: steadier single frames

        // Combined tilt over 12 headings on a slope: its spread is what the calibration removes.
        auto spread = [&](double slope) {
            double lo = 1e9, hi = -1e9;
            for (int k = 0; k < 12; ++k) {
                const auto t = r.Output(sim::OnSlope(slope, 15.0 + 30.0 * k));
                const auto c = CombinedTilt(t.xDeg, t.yDeg).theta;
                lo = std::min(lo, c), hi = std::max(hi, c);
            }
            return hi - lo;
        };
        const double before = std::max(spread(10), spread(30));

        const QString file = r.File("ortho.txt");
        r.op.asked.clear();
        r.op.files = {file, file};
        L.Command56->click();  // 创建文件: prepares the sensor, then asks for the file
        QCOMPARE(r.op.Messages(),
                 (QStringList{"2号倾角可以正交标定!", " 正交文件" + file + "创建成功!"}));
        QVERIFY(r.window->Timer(1).IsEnabled());
        QVERIFY(WaitFor([&] { return r.bus.State(2)->continuous; }, 2000));

        std::vector<sim::Vec3> poses = {sim::OnPlane(0.1, -0.1, 0), sim::OnPlane(0.1, -0.1, 180),
                                        sim::OnLeftSideFace(0.1, -0.1, false),
                                        sim::OnLeftSideFace(0.1, -0.1, true)};
        for (int k = 0; k < 12; ++k) poses.push_back(sim::OnSlope(20.0, 30.0 * k));
        for (const auto& p : poses) {
            r.Pose(p);
            Spin(500);  // the filter has taken in the new position
            L.Command54->click();
            QVERIFY(
                WaitFor([&] { return !r.window->RecorderRef().State().OrthoRecordPending; }, 3000));
        }
        QCOMPARE(L.Command54->text(), QString("记录斜面数据13"));

        QString figureTitle;
        r.CloseFigureWhenShown(-1, &figureTitle);  // this time by the figure's own close box
        r.op.asked.clear();
        L.Command55->click();  // 正交补偿: returns after the figure closed and the 1600 ms pause
        QVERIFY2(figureTitle == QString("正交标定结果"),
                 qPrintable(r.op.asked.join(" / ") + L.Label36->text()));
        QVERIFY(L.Label36->text().startsWith("正交控件版本号"));
        QVERIFY(L.Label37->text().startsWith("补偿前最大值"));
        QVERIFY(L.Label40->text().startsWith("补偿后最小值"));
        QVERIFY(r.window->Timer(1).IsEnabled());
        QVERIFY(WaitFor([&] { return r.bus.State(2)->continuous; }, 2000));
        QVERIFY(r.bus.State(2)->marks.orthogonal);
        const double after = std::max(spread(10), spread(30));
        qInfo(
            "orthogonal: combined tilt spread over 12 headings before %.4f deg, after %.4f deg; "
            "%lld ms",
            before, after, static_cast<long long>(wall.elapsed()));
        QVERIFY2(after <= 0.02, qPrintable(QString::number(after)));
        QVERIFY(before > 0.05);
        // The orthogonal calculation and its download in <data>/tiltlink.db, under the code the
        // certificate read from the sensor after the precision calibration.
        {
            record::StationRecord db;
            QVERIFY(db.Open(r.paths.DataRoot() + "/tiltlink.db"));
            record::RecordQuery q;
            q.productCode = code;
            // The certificate made after each calibration leaves its own row after them.
            std::vector<record::RecordRow> rows, certificates;
            for (const auto& row : db.Find(q))
                (row.kind == "certificate" ? certificates : rows).push_back(row);
            QStringList kinds;
            for (const auto& row : rows) kinds << row.kind;
            QVERIFY2(kinds.mid(kinds.size() - 2) == QStringList({"orthogonal", "download"}),
                     qPrintable(kinds.join(",")));
            const auto& ortho = rows[rows.size() - 2];
            const auto& download = rows.back();
            QVERIFY(!certificates.empty());
            const QString shown = certificates.back().figures;
            QVERIFY2(shown.contains(ortho.id) && shown.contains(download.id), qPrintable(shown));
            QCOMPARE(ortho.verdict, QString("合格"));
            QCOMPARE(ortho.recordFile, QString("ortho.txt"));
            QVERIFY(download.acknowledged);
            QCOMPARE(download.payload.size(), 2 * 60);
        }

        // The certificate of the day now holds both calibrations with their figures.
        QVERIFY2(r.window->StatusText().startsWith("证书已保存: "),
                 qPrintable(r.window->StatusText()));
        if (const QString keep = qEnvironmentVariable("TILTLINK_E2E_SHOTS"); !keep.isEmpty()) {
            QFile::remove(keep + "/certificate-e2e.pdf");
            QFile::copy(certificate + ".pdf", keep + "/certificate-e2e.pdf");
        }
        QFile pdf(certificate + ".pdf"), csv(certificate + ".csv");
        QVERIFY(pdf.open(QIODevice::ReadOnly) && pdf.read(5) == "%PDF-");
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(csv.readAll());
        QVERIFY(text.contains("\r\n传感器,产品编码," + code + "\r\n"));
        for (const QString& line : {QString("精度标定,系数26,"), QString("正交标定,系数10,"),
                                    QString("精度标定图,X 轴角度误差/标定前/-90,"),
                                    QString("精度标定图,Y 轴角度误差/标定后/90,"),
                                    QString("正交标定图,各记录合成倾角（相对本坡均值）/标定后/")})
            QVERIFY2(text.contains("\r\n" + line), qPrintable(line));
    }
};

QTEST_MAIN(CalibrationE2ETest)
#include "CalibrationE2ETest.moc"
