// A temperature run that survives the program being killed: the simulator runs on its own,
// a first program starts a run and is killed with SIGKILL in the middle of a soak's passes, a
// second program is started on the same data folder, takes the run up, and finishes it. The
// record files then hold every pass of every soak exactly once, each as a whole line.
//
// One executable plays all three parts: without arguments it is the test, with
// "--child first|second DIR" one of the two programs.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

#include "Calc.h"
#include "EventLoopWait.h"
#include "Form1Layout.h"
#include "MainWindow.h"
#include "OpCodes.h"
#include "QtSerialLink.h"
#include "RecordFixtures.h"
#include "SerialLocks.h"
#include "SimProcess.h"

using namespace tiltlink;

namespace {

constexpr double Scale = 100;

// Continuous recording at the fastest speed until killed.
int Recorder(const QString& dir, int argc, char** argv) {
    QApplication app(argc, argv);
    PortMap ports;
    ports.Map(1, dir + "/sensor");
    UserPaths paths(dir + "/data");
    WallClock clock;
    QtSerialLink link(ports);
    ui::MainWindow w(false, link, ports, clock, paths);
    w.show();
    w.StartUp();
    auto& L = w.Layout();
    L.Command1->click();
    if (!link.IsOpen()) return 2;
    w.findChild<QPushButton*>("Command18")->click();  // 速度5: the fastest output
    L.Text14->setText(dir + "/rec.txt");
    L.Command52->click();
    const bool going = testing::WaitFor(
        [&] {
            QFile f(dir + "/rec.txt");
            return f.size() > 2000;
        },
        20000);
    if (!going) return 3;
    std::printf("KILL while recording\n");
    std::fflush(stdout);
    testing::Spin(30000);
    return 5;
}

int Child(const QString& part, const QString& dir, int argc, char** argv) {
    if (part == "record") return Recorder(dir, argc, argv);
    QApplication app(argc, argv);
    PortMap ports;
    ports.Map(1, dir + "/sensor");
    ports.Map(3, dir + "/chamber");
    UserPaths paths(dir + "/data");
    ScaledClock clock(Scale);
    QtSerialLink link(ports);
    ui::MainWindow w(true, link, ports, clock, paths);
    w.WaitsRef().SetMinimumWallMs(ScaledWaitMinimumWallMs);
    ScriptedOperator op;
    w.SetOperator(op);
    w.show();
    auto& L = w.Layout();
    if (part == "second") {
        op.answers = {true};  // "是否继续?" — yes
        w.StartUp();
        const bool done =
            testing::WaitFor([&] { return w.Run().State() == RunState::Finished; }, 150000);
        std::printf("second: %s after taking up the run (%s)\n", done ? "finished" : "NOT finished",
                    qPrintable(op.asked.join(" | ")));
        return done ? 0 : 1;
    }
    w.StartUp();
    L.Command1->click();
    L.Text24->setText("3");
    L.Command74->click();
    if (!link.IsOpen() || !w.Chamber().IsOpen()) return 2;
    // A precision mark on both sensors (what the preparation asks for), single output.
    const QString ideal = dir + "/ideal.txt";
    CreateFileWith(ideal, QByteArray::fromStdString(testing::IdealPrecisionFile(-90, 90, 5)));
    const calc::Result fit = calc::Precision(ideal.toStdString(), -90, 90, 5);
    const std::vector<double> values(fit.rows.begin(), fit.rows.begin() + 26);
    for (std::uint8_t a : {2, 3}) {
        w.CommandsRef().SendCommand(a, OpSingleOutput);
        testing::Spin(20);
        w.CommandsRef().SendBytes(
            BuildDownloadBlock(a, EnablePrecision, OpWritePrecision, FloatPayload(values)));
        testing::Spin(20);
    }
    // 0, 15, 30 degrees: ramps of 5 and soaks of 10 minutes.
    for (auto [edit, text] : {std::pair{L.Text26, "0"},
                              {L.Text27, "30"},
                              {L.Text31, "15"},
                              {L.Text32, "5"},
                              {L.Text33, "10"},
                              {L.Text29, "2"},
                              {L.Text30, "3"},
                              {L.Text5, "1"}})
        edit->setText(text);
    L.Command78->click();
    op.files = {dir + "/run.txt"};
    L.Command75->click();
    if (w.Run().State() != RunState::Polling) return 3;
    const bool midway = testing::WaitFor(
        [&] { return w.Run().State() == RunState::Sampling && w.Run().SampleCount() >= 5; }, 60000);
    if (!midway) return 4;
    std::printf("KILL at pass %d\n", w.Run().SampleCount());
    std::fflush(stdout);
    testing::Spin(30000);  // the test kills it before this ends
    return 5;
}

// This executable again as one of the programs ("--child part dir"), on the offscreen platform.
void StartChild(QProcess& child, const QString& self, const QString& part, const QString& dir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(self, {"--child", part, dir});
}

// SIGKILL while recording continuously leaves only whole lines.
int RecordingTest(const QString& self) {
    QTemporaryDir dir;
    testing::SimProcess sim;
    if (!sim.Start({"--link", dir.filePath("sensor"), "--sensors", "2"})) {
        std::printf("FAIL: the simulator did not start: %s\n", qPrintable(sim.Error()));
        return 1;
    }
    QProcess child;
    StartChild(child, self, "record", dir.path());
    const bool killed = testing::WaitForLine(child, "KILL", 60000);
    const qint64 pid = child.processId();
    child.kill();
    child.waitForFinished(5000);
    std::printf("recording killed: %d serial lock file(s) removed\n",
                testing::RemoveSerialLocksOf(pid, {dir.filePath("sensor")}));
    sim.Stop();
    if (!killed) {
        std::printf("FAIL: the recording program did not record\n");
        return 1;
    }
    QFile f(dir.filePath("rec.txt"));
    if (!f.open(QIODevice::ReadOnly)) return 1;
    const QByteArray all = f.readAll();
    QList<QByteArray> lines = all.split('\n');
    lines.removeLast();
    static const QRegularExpression line(R"(^(-?\d+\.\d\d +-?\d+\.\d\d +-?\d+)?\r$)");
    int bad = 0;
    for (const QByteArray& l : lines)
        if (!line.match(QString::fromLatin1(l)).hasMatch()) ++bad;
    const bool ok = all.endsWith("\r\n") && bad == 0 && lines.size() > 20;
    std::printf("recording killed: %lld lines, %d not whole, %s\n",
                static_cast<long long>(lines.size()), bad, ok ? "every line whole" : "WRONG");
    return ok ? 0 : 1;
}

int Test(const QString& self) {
    if (RecordingTest(self) != 0) return 1;
    QTemporaryDir dir;
    testing::SimProcess sim;
    if (!sim.Start({"--link", dir.filePath("sensor"), "--chamber-link", dir.filePath("chamber"),
                    "--sensors", "2,3", "--seed", "7", "--time-scale", QString::number(Scale)})) {
        std::printf("FAIL: the simulator did not start: %s\n", qPrintable(sim.Error()));
        return 1;
    }
    QProcess first;
    StartChild(first, self, "first", dir.path());
    const qint64 firstPid = first.processId();
    const QStringList firstPorts{dir.filePath("sensor"), dir.filePath("chamber")};
    if (!testing::WaitForLine(first, "KILL", 90000)) {
        std::printf("FAIL: the first program did not get to the passes (%d)\n", first.exitCode());
        first.kill();
        first.waitForFinished(5000);
        testing::RemoveSerialLocksOf(firstPid, firstPorts);
        return 1;
    }
    first.kill();  // SIGKILL in the middle of a soak's passes
    first.waitForFinished(5000);
    // Its locks go before the second program opens the same ports.
    std::printf("first program killed: %d serial lock file(s) removed\n",
                testing::RemoveSerialLocksOf(firstPid, firstPorts));

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    StartChild(second, self, "second", dir.path());
    const bool finished = second.waitForFinished(170000) && second.exitCode() == 0;
    sim.Stop();
    if (!finished) {
        std::printf("FAIL: the second program did not finish the run\n");
        return 1;
    }
    // Every soak's passes 1..20 once, each a whole line, for both addresses.
    int failures = 0;
    for (int a : {2, 3}) {
        QFile f(dir.filePath(QString("run%1").arg(a)));
        if (!f.open(QIODevice::ReadOnly)) return 1;
        const QByteArray all = f.readAll();
        QList<QByteArray> lines = all.split('\n');
        const bool whole = all.endsWith("\r\n");
        lines.removeLast();
        QList<int> passes;
        for (const QByteArray& l : lines) passes.append(l.left(l.indexOf(' ')).toInt());
        QList<int> expected;
        for (int soak = 0; soak < 3; ++soak)
            for (int p = 1; p <= 20; ++p) expected.append(p);
        const bool ok = whole && passes == expected;
        std::printf("address %d: %lld lines, %s\n", a, static_cast<long long>(lines.size()),
                    ok ? "every pass once" : "WRONG");
        if (!ok) {
            QStringList got;
            for (int p : passes) got.append(QString::number(p));
            std::printf("  passes: %s\n", qPrintable(got.join(',')));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && QByteArray(argv[1]) == "--child")
        return Child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), argc, argv);
    QCoreApplication app(argc, argv);
    return Test(QCoreApplication::applicationFilePath());
}
