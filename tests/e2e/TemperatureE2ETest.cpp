// A temperature calibration through the real window against the simulated bus and chamber
// on pseudo-terminals, on a fast clock: the programme, a run of six sensors over a short
// staircase with the poll handing over to the sampling at the end of every soak, the
// TemperatureRecord files line by line, the compensation of one sensor in full mode and one in
// zero-point mode with their drift measured before and after, and a check run.
//
// Full compensation needs the same sensor's records in five poses. Here the five poses are
// five units with the same seed (the same error set) at addresses 2 and 4-7; address 2 is
// the one compensated and measured. Address 3 is another unit, compensated in zero-point mode.
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "ByteText.h"
#include "Calc.h"
#include "EventLoopWait.h"
#include "OpCodes.h"
#include "RecordFixtures.h"
#include "SimWindowRig.h"
#include "TemperaturePanel.h"
#include "ToolWindows.h"
#include "TrendWindow.h"

using namespace tiltlink;
using namespace tiltlink::testing;

namespace {

constexpr double Scale = 100;
constexpr std::uint32_t Twin = 21, Other = 33;
const std::vector<double> Staircase = {0, 15, 30, 45};

struct Pose {
    std::uint8_t address;
    sim::Tilt tilt;
};
const Pose Poses[] = {{2, {0, 0}},   {3, {0, 0}},  {4, {30, 0}},
                      {5, {-30, 0}}, {6, {0, 30}}, {7, {0, -30}}};

QByteArray ReadAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TemperatureE2ETest : public QObject {
    Q_OBJECT

    std::unique_ptr<SimWindowRig> r;
    ScriptedOperator op;

    // The firmware's angles (before rounding to a frame), averaged over a few readings.
    sim::Tilt Measure(std::uint8_t address) {
        double x = 0, y = 0;
        constexpr int n = 8;
        for (int i = 0; i < n; ++i) {
            Spin(40);  // 4 s of the bus's time: a fresh reading of the 64-sample filter
            r->bus.WithSensor(address, [&](sim::SimSensor& s) {
                const auto reading = s.CurrentReading();
                x += reading.xDeg;
                y += reading.yDeg;
            });
        }
        return {x / n, y / n};
    }

    // Largest change of X or Y over the staircase temperatures, the chamber left aside.
    double Drift(std::uint8_t address, sim::Tilt pose) {
        r->bus.StopFollowing();
        r->bus.SetTilt(address, pose);
        double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
        for (double c : Staircase) {
            r->bus.SetAmbientTemperature(address, c);
            const sim::Tilt t = Measure(address);
            const double v[2] = {t.xDeg, t.yDeg};
            for (int k = 0; k < 2; ++k) {
                lo[k] = std::min(lo[k], v[k]);
                hi[k] = std::max(hi[k], v[k]);
            }
        }
        r->bus.FollowChamber(r->chamber);
        return std::max(hi[0] - lo[0], hi[1] - lo[1]);
    }

    // TILTLINK_E2E_SHOTS=<folder> saves pictures of the windows on the way, to look at.
    void Shot(QWidget* w, const QString& name) {
        const QString dir = qEnvironmentVariable("TILTLINK_E2E_SHOTS");
        if (dir.isEmpty()) return;
        QCoreApplication::processEvents();  // the layouts posted meanwhile
        w->grab().save(dir + "/" + name + ".png");
    }

    bool WaitForRunEnd(int wallMs) {
        return WaitFor([&] { return r->window->Run().State() == RunState::Finished; }, wallMs);
    }

    void SetText(QLineEdit* e, const QString& t) { e->setText(t); }

  private slots:
    void init() {
        r = std::make_unique<SimWindowRig>(
            std::initializer_list<std::pair<std::uint8_t, std::uint32_t>>{
                {2, Twin}, {3, Other}, {4, Twin}, {5, Twin}, {6, Twin}, {7, Twin}},
            SimRigOptions{Scale, true});
        QVERIFY(r->started);
        r->L().SSTab2->setCurrentIndex(1);  // the factory tab with "温度标定", as an operator would
        r->L().SSTab3->setCurrentIndex(1);
        r->window->SetOperator(op);
        r->L().Command1->click();  // the sensor port
        QVERIFY(r->link->IsOpen());
        // Quiet the bus (every unit streams at power-up), steady filter, a precision mark.
        QVERIFY(CreateFileWith(r->dir.filePath("ideal.txt"),
                               QByteArray::fromStdString(IdealPrecisionFile(-90, 90, 5)))
                    .isEmpty());
        const calc::Result fit =
            calc::Precision(r->dir.filePath("ideal.txt").toStdString(), -90, 90, 5);
        QVERIFY2(fit.ok, fit.error.c_str());
        const std::vector<double> values(fit.rows.begin(), fit.rows.begin() + 26);
        for (const Pose& p : Poses) {
            auto& c = r->window->CommandsRef();
            c.SendCommand(p.address, OpSingleOutput);
            Spin(20);
            c.SendCommand(p.address, OpFilter6);
            Spin(20);
            c.SendBytes(BuildDownloadBlock(p.address, EnablePrecision, OpWritePrecision,
                                           FloatPayload(values)));
            Spin(20);
            r->bus.SetTilt(p.address, p.tilt);
        }
        Spin(100);
        for (const auto& s : r->bus.States())
            QVERIFY2(s.marks.precision && !s.continuous, qPrintable(QString::number(s.address)));
        r->L().Text24->setText("3");
        r->L().Command74->click();  // the chamber port
        QCOMPARE(r->L().Command74->text(), QString("关闭串口"));
    }
    void cleanup() { r.reset(); }

    void runCompensateAndCheck() {
        QElapsedTimer wall;
        wall.start();
        auto& L = r->L();
        const double twinBefore = Drift(2, {0, 0}), otherBefore = Drift(3, {0, 0});
        r->bus.SetTilt(2, {0, 0});

        // The staircase 0, 15, 30, 45 degrees: ramps of 10 and soaks of 20 minutes.
        SetText(L.Text26, "0");
        SetText(L.Text27, "45");
        SetText(L.Text31, "15");
        SetText(L.Text32, "10");
        SetText(L.Text33, "20");
        L.Command78->click();
        QCOMPARE(op.Messages().last(), QString("温箱设置成功，请检查！预计总时间6小时."));
        Shot(r->window.get(), "frame8-idle");

        SetText(L.Text29, "2");
        SetText(L.Text30, "7");
        // Every pass first asks the shown sensor for single output, and in single output a
        // sensor answers that with a frame. On the fast clock a frame late by a few wall
        // milliseconds (a loaded machine) would land in the next read, so the shown address is
        // one without a sensor here.
        SetText(L.Text5, "1");
        WAIT_COMPARE(int(r->window->Address().Address()), 1, 2000);
        const QString base = r->dir.filePath("run.txt");
        op.files = {base};
        op.asked.clear();
        const bool shots = !qEnvironmentVariable("TILTLINK_E2E_SHOTS").isEmpty();
        if (shots) {
            // The trend chart open as the operator would have it: it turns to the run.
            testing::Trend(*r->window).resize(1000, 620);
            testing::Trend(*r->window).show();
        }
        L.Command75->click();
        QStringList prepared;
        for (int a = 2; a <= 7; ++a) prepared.append(QString("%1号地址倾角可做温度标定!").arg(a));
        QCOMPARE(op.Messages(), prepared);
        QCOMPARE(r->window->Run().State(), RunState::Polling);
        QVERIFY(r->window->Timer(6).IsEnabled());
        QVERIFY(L.StopRun->isEnabled());
        // A second start or a new programme would spoil the run: off while it goes.
        QVERIFY(!L.Command75->isEnabled() && !L.Command78->isEnabled() &&
                !L.Command80->isEnabled());
        {
            // The run's first row in the station record names the programme written above.
            record::RecordQuery q;
            q.kind = QStringLiteral("temperature_run");
            std::vector<record::RecordRow> runRows;
            QVERIFY(WaitFor(
                [&] { return !(runRows = r->window->StationRecord().Find(q)).empty(); }, 10000));
            const QJsonObject programme =
                QJsonDocument::fromJson(runRows.back().figures.toUtf8())["programme"].toObject();
            QCOMPARE(programme["start"].toDouble(), 0.0);
            QCOMPARE(programme["end"].toDouble(), 45.0);
            QCOMPARE(programme["step"].toDouble(), 15.0);
            QCOMPARE(programme["soak time"].toDouble(), 20.0);
            QCOMPARE(programme["temperatures"].toArray(), QJsonArray({0, 15, 30, 45}));
        }
        if (shots) {
            QCOMPARE(testing::Trend(*r->window).CurrentPage(), ui::TrendWindow::Page::Run);
            WaitFor([&] { return r->window->Run().State() == RunState::Sampling; }, 60000);
            Spin(300);
            Shot(r->window.get(), "frame8-run");
            // Into the third soak: two soaks' passes and the chamber's staircase on the chart.
            WaitFor([&] { return r->window->RunReadings().Samples(7).size() >= 45; }, 100000);
            testing::Trend(*r->window).SetRunAddress(4);
            Spin(1200);
            Shot(&testing::Trend(*r->window), "trend-run");
        }
        QVERIFY2(WaitForRunEnd(150000), qPrintable(RunStateName(r->window->Run().State()) + " " +
                                                   r->window->StatusText()));
        if (shots) {
            Spin(1200);
            Shot(&testing::Trend(*r->window), "trend-run-end");
        }
        QCOMPARE(L.Label54->text(), QString("温度标定结束!"));
        QVERIFY(!r->window->Timer(6).IsEnabled() && !r->window->Timer(7).IsEnabled());
        qInfo("run: %lld ms wall", static_cast<long long>(wall.elapsed()));
        // The chamber's temperature from the polls, over the staircase, stamped on the program's
        // clock: the run's hours, though it took a minute or two of wall time.
        const RunTrend& readings = r->window->RunReadings();
        QCOMPARE(readings.Addresses(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
        QVERIFY(readings.Chamber().size() > 50);
        double lowest = 1e9, highest = -1e9;
        for (const ChamberReading& c : readings.Chamber()) {
            lowest = std::min(lowest, c.celsius);
            highest = std::max(highest, c.celsius);
        }
        QVERIFY2(lowest < 5 && highest > 40, qPrintable(QString("%1 %2").arg(lowest).arg(highest)));
        QVERIFY2(readings.LastMs() - readings.StartMs() > 3'600'000LL,
                 qPrintable(QString::number(readings.LastMs() - readings.StartMs())));

        // TILTLINK_E2E_KEEP=<folder> keeps a copy of the record files for a look.
        if (const QString keep = qEnvironmentVariable("TILTLINK_E2E_KEEP"); !keep.isEmpty())
            for (int a = 2; a <= 7; ++a)
                QFile::copy(r->dir.filePath(QString("run%1").arg(a)),
                            keep + QString("/run%1").arg(a));

        // Every record file: 20 passes per step, each one line, the chamber at the step.
        static const QRegularExpression line(
            R"(^(\d+)  \$ACC,[^\r]*\*[0-9A-F]{2}\r  X:(-?\d+\.\d\d)  Y:(-?\d+\.\d\d)  T:(-?\d+))"
            R"(  TSP:(-?\d+(\.\d)?)   \d\d-\d\d-\d\d  \d\d:\d\d:\d\d$)");
        for (int a = 2; a <= 7; ++a) {
            const QString file = r->dir.filePath(QString("run%1").arg(a));
            const QByteArray text = ReadAll(file);
            QVERIFY2(text.endsWith("\r\n"), qPrintable(file));
            const QList<QByteArray> lines = text.chopped(2).split('\n');
            QCOMPARE(lines.size(), 80);
            // The trend chart's store has every pass of the address, with the values and the
            // chamber value the record has.
            const auto& samples = r->window->RunReadings().Samples(a);
            QCOMPARE(samples.size(), std::size_t(80));
            for (int k = 0; k < lines.size(); ++k) {
                QByteArray l = lines[k];
                if (l.endsWith('\r')) l.chop(1);
                const auto m = line.match(QString::fromLatin1(l));
                QVERIFY2(m.hasMatch(), qPrintable(QString("%1 line %2: %3")
                                                      .arg(file)
                                                      .arg(k + 1)
                                                      .arg(QString::fromLatin1(l))));
                QCOMPARE(m.captured(1).toInt(), k % 20 + 1);
                const RunSample& stored = samples[static_cast<std::size_t>(k)];
                QCOMPARE(stored.pass, k % 20 + 1);
                QCOMPARE(stored.x, std::optional<double>(m.captured(2).toDouble()));
                QCOMPARE(stored.y, std::optional<double>(m.captured(3).toDouble()));
                QCOMPARE(stored.temperature, std::optional<double>(m.captured(4).toDouble()));
                QCOMPARE(stored.chamber, std::optional<double>(m.captured(5).toDouble()));
                // The passes start at the end of the soak; with many addresses the later ones
                // run on into the next ramp, whose set point the chamber piece shows.
                const double step = Staircase[static_cast<std::size_t>(k / 20)];
                const double tsp = m.captured(5).toDouble();
                if (k % 20 == 0) QVERIFY2(tsp < step + 1, qPrintable(l));
                QVERIFY2(tsp >= step && tsp <= step + 15, qPrintable(l));
                QVERIFY2(std::abs(m.captured(4).toDouble() - tsp) < 8, qPrintable(l));
            }
        }

        // Full compensation of address 2 from the five poses.
        SetText(L.Text5, "2");
        WAIT_COMPARE(int(r->window->Address().Address()), 2, 2000);
        L.Option3->click();
        auto* form2 = r->window->TemperatureControls().PathWindow();
        QVERIFY(form2 && form2->isVisible());
        const int files[] = {2, 4, 5, 6, 7};
        for (int i = 0; i < 5; ++i)
            form2->Text[static_cast<std::size_t>(i)]->setText(
                r->dir.filePath(QString("run%1").arg(files[i])));
        Shot(form2, "form2");
        form2->Command1->click();
        QVERIFY(L.Command76->isEnabled());
        op.asked.clear();
        L.Command76->click();
        QVERIFY2(op.Messages() == QStringList{"2号地址倾角可做温度标定!"},
                 qPrintable(op.Messages().join(" | ")));
        QVERIFY(!L.Command76->isEnabled());

        // The compensation ends with the sensor in continuous output; on a shared bus the
        // operator puts it back into single output before talking to the next one.
        r->Button("Command34")->click();

        // Zero-point compensation of address 3.
        SetText(L.Text5, "3");
        WAIT_COMPARE(int(r->window->Address().Address()), 3, 2000);
        L.Option2->click();
        form2 = r->window->TemperatureControls().PathWindow();
        QVERIFY(form2 && !form2->Text[1]->isEnabled());
        form2->Text[0]->setText(r->dir.filePath("run3"));
        form2->Command1->click();
        op.asked.clear();
        L.Command76->click();
        QVERIFY2(op.Messages() == QStringList{"3号地址倾角可做温度标定!"},
                 qPrintable(op.Messages().join(" | ")));
        r->Button("Command34")->click();
        Spin(100);
        for (const auto& s : r->bus.States())
            if (s.address == 2 || s.address == 3)
                QVERIFY2(s.marks.temperature, qPrintable(QString::number(s.address)));

        // The drift over the staircase, before and after.
        double twinAfter = 0;
        for (const sim::Tilt pose : {sim::Tilt{0, 0}, sim::Tilt{30, 0}, sim::Tilt{-30, 0},
                                     sim::Tilt{0, 30}, sim::Tilt{0, -30}})
            twinAfter = std::max(twinAfter, Drift(2, pose));
        const double otherAfter = Drift(3, {0, 0});
        r->bus.SetTilt(2, {0, 0});
        qInfo("full mode (address 2): drift %.4f deg before, worst %.4f after over 5 poses",
              twinBefore, twinAfter);
        qInfo("zero-point mode (address 3): drift %.4f deg before, %.4f after at level",
              otherBefore, otherAfter);
        QVERIFY2(twinBefore > 0.05, "the simulated units must drift before");
        QVERIFY(twinAfter <= 0.01);
        QVERIFY(otherAfter <= 0.01);

        // The check of the two compensated sensors over a shorter programme (0 and 45).
        SetText(L.Text31, "45");
        L.Command78->click();
        SetText(L.Text29, "2");
        SetText(L.Text30, "3");
        op.files = {r->dir.filePath("check.txt")};
        op.asked.clear();
        L.Command80->click();
        QCOMPARE(op.Messages(), QStringList{});  // both carry the mark: straight to the dialog
        QVERIFY(WaitForRunEnd(120000));
        for (int a : {2, 3}) {
            const QList<QByteArray> lines =
                ReadAll(r->dir.filePath(QString("check%1").arg(a))).chopped(2).split('\n');
            QCOMPARE(lines.size(), 40);
            double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
            for (QByteArray l : lines) {
                const auto m = line.match(QString::fromLatin1(l.endsWith('\r') ? l.chopped(1) : l));
                QVERIFY(m.hasMatch());
                for (int k = 0; k < 2; ++k) {
                    const double v = m.captured(2 + k).toDouble();
                    lo[k] = std::min(lo[k], v);
                    hi[k] = std::max(hi[k], v);
                }
            }
            const double change = std::max(hi[0] - lo[0], hi[1] - lo[1]);
            qInfo("check run, address %d: tilt change %.2f deg (pass mark 0.1)", a, change);
            QVERIFY(change < 0.05);
        }
        qInfo("whole test: %lld ms wall", static_cast<long long>(wall.elapsed()));
    }
};

QTEST_MAIN(TemperatureE2ETest)
#include "TemperatureE2ETest.moc"
