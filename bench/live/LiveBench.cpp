// Benchmark of the live display: the real main window and serial port against the simulated
// sensor streaming HEX frames at each speed and baud rate. Reports frames shown / frames sent,
// latency from a frame's last byte on the line to the updated label, CPU of the window thread
// per 1000 frames, and CPU share of the window thread idle and during a 10 s wait.
// With --tools the trend chart and the protocol monitor are open the whole time (--chart or
// --monitor opens only the one, to tell their costs apart), and each case
// also reports the readings that went into the chart's data, the chart's redraws a second, what
// one picture of the chart costs as the chart measures it, the lines the monitor showed, and
// the window thread's CPU spent on events for each tool window (its timers, paints, layouts).
// --stall MS holds the window thread up for MS milliseconds once a second (a sleep inside a
// timer slot, as a slow handler would; a sleep, so the thread's CPU figure stays the program's
// own). --adapter MS delivers the sensor's bytes as a USB serial adapter does, in chunks each
// time its latency timer of MS milliseconds runs out or a packet is full.
// --speed N runs only the cases of that speed (1-5). --record records every reading to a file
// (continuous recording) while the cases run.
// Each case also reports the CPU share of the serial link's receiving thread and the sum of the
// two threads (the simulator's own threads are left out).
// Run by hand: build/bench/live/tiltlink-bench-live [seconds-per-case] [--tools | --chart |
//              --monitor] [--stall MS] [--adapter MS] [--speed N] [--record]
#include <time.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>

#include "Form1Layout.h"
#include "LiveDisplay.h"
#include "MainWindow.h"
#include "ProtocolMonitor.h"
#include "QtSerialLink.h"
#include "SimBus.h"
#include "TrendWindow.h"

using namespace tiltlink;
using Steady = std::chrono::steady_clock;

static double ThreadCpu() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// Runs the window's event loop for ms milliseconds, sleeping between events.
static void Pump(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A tool window of the main window's "工具" menu, opened from its entry the first time.
template <class W>
static W& OpenTool(ui::MainWindow& w, const char* actionName) {
    const QString name = QString::fromLatin1(actionName);
    const ToolEntry* entry = w.Tools().Find(name);
    if (!entry || !entry->window) qFatal("no %s in the tools menu", actionName);
    if (!entry->window())
        if (QAction* a = w.ToolsMenu()->findChild<QAction*>(name)) a->trigger();
    W* window = qobject_cast<W*>(entry->window());
    if (!window) qFatal("%s opened no window", actionName);
    return *window;
}

static double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5))];
}

// Charges the window thread's CPU time of every event to the tool window it was for (the event
// itself, and all it sent on before returning): the chart's and the monitor's own share of the
// thread, apart from the main window's and the event loop's.
class ChargingApp final : public QApplication {
  public:
    using QApplication::QApplication;
    std::array<QWidget*, 2> windows{};  // the trend chart, the protocol monitor
    std::array<double, 2> charged{};    // seconds

    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_++ > 0) {
            const bool r = QApplication::notify(receiver, event);
            --depth_;
            return r;
        }
        // Before: the event may delete its receiver. Only a tool window's events are timed, so
        // the timing costs the rest nothing.
        const int i = WindowOf(receiver);
        const double t0 = i >= 0 ? ThreadCpu() : 0;
        const bool r = QApplication::notify(receiver, event);
        --depth_;
        if (i >= 0) charged[static_cast<std::size_t>(i)] += ThreadCpu() - t0;
        return r;
    }

  private:
    int WindowOf(QObject* o) const {
        if (!windows[0] && !windows[1]) return -1;
        while (o) {
            if (auto* window = qobject_cast<QWindow*>(o)) {
                for (std::size_t i = 0; i < windows.size(); ++i)
                    if (windows[i] && windows[i]->windowHandle() == window)
                        return static_cast<int>(i);
                return -1;
            }
            for (std::size_t i = 0; i < windows.size(); ++i)
                if (o == windows[i]) return static_cast<int>(i);
            // The chart's items (the chart, its series and axes) have no widget parent: they
            // belong to the view of their scene.
            auto* item = qobject_cast<QGraphicsObject*>(o);
            if (!o->parent() && item && item->scene() && !item->scene()->views().isEmpty())
                o = item->scene()->views().first();
            else
                o = o->parent();
        }
        return -1;
    }
    int depth_ = 0;
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ChargingApp app(argc, argv);
    int seconds = 10;
    bool chart = false, monitor = false;
    int stallMs = 0, adapterMs = 0;
    int onlySpeed = 0;  // 0: every speed
    bool record = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--tools")
            chart = monitor = true;
        else if (a == "--chart")
            chart = true;
        else if (a == "--monitor")
            monitor = true;
        else if (a == "--stall" && i + 1 < argc)
            stallMs = std::max(0, std::atoi(argv[++i]));
        else if (a == "--adapter" && i + 1 < argc)
            adapterMs = std::max(0, std::atoi(argv[++i]));
        else if (a == "--speed" && i + 1 < argc)
            onlySpeed = std::atoi(argv[++i]);
        else if (a == "--record")
            record = true;
        else
            seconds = std::atoi(argv[i]);
    }

    sim::SimBus bus;
    bus.AddSensor(2, 0);
    if (adapterMs > 0) bus.SetAdapterLatency(std::chrono::milliseconds(adapterMs));
    std::string error;
    if (!bus.Start({}, &error)) {
        std::fprintf(stderr, "bus: %s\n", error.c_str());
        return 1;
    }
    std::mutex m;
    std::deque<Steady::time_point> sentAt;

    QTemporaryDir dir;
    PortMap ports;
    ports.Map(1, QString::fromStdString(bus.DevicePath()));
    WallClock clock;
    UserPaths paths(dir.path());
    QtSerialLink link(ports);
    ui::MainWindow w(false, link, ports, clock, paths);
    w.show();
    w.StartUp();
    auto& L = w.Layout();
    L.Command1->click();
    Pump(500);
    if (record) {
        L.Text14->setText(dir.filePath(QStringLiteral("bench.txt")));
        L.Command52->click();
        Pump(100);
    }
    const bool tools = chart || monitor;
    // Opened as the user opens them, beside the main window.
    if (chart) {
        OpenTool<ui::TrendWindow>(w, "TrendAction").resize(1000, 620);
        OpenTool<ui::TrendWindow>(w, "TrendAction").show();
        app.windows[0] = &OpenTool<ui::TrendWindow>(w, "TrendAction");
    }
    if (monitor) {
        OpenTool<ui::ProtocolMonitor>(w, "MonitorAction").resize(1100, 520);
        OpenTool<ui::ProtocolMonitor>(w, "MonitorAction").show();
        app.windows[1] = &OpenTool<ui::ProtocolMonitor>(w, "MonitorAction");
    }
    if (tools) Pump(500);

    // For the latency, each frame shown is matched with the latest frame whose last byte left
    // before it was shown (older unmatched ones were lost or shown in the same burst); a case
    // counts the frames whose last byte left inside its window, so a frame in flight at either
    // edge is counted on both sides or not.
    std::vector<std::pair<Steady::time_point, double>> shownFrames;  // sent time, latency ms
    QObject::connect(&w.Display(), &ui::LiveDisplay::FrameShown, [&] {
        const auto now = Steady::now();
        std::lock_guard lock(m);
        std::optional<Steady::time_point> shown;
        while (!sentAt.empty() && sentAt.front() <= now) shown = sentAt.front(), sentAt.pop_front();
        if (shown)
            shownFrames.emplace_back(
                *shown, std::chrono::duration<double, std::milli>(now - *shown).count());
    });
    std::vector<Steady::time_point> allSent;
    bus.SetFrameHook([&](std::uint8_t, sim::TimePoint at, const std::vector<std::uint8_t>& f) {
        if (f.size() != 12) return;
        std::lock_guard lock(m);
        sentAt.push_back(at);
        allSent.push_back(at);
    });

    QTimer stall;
    if (stallMs > 0) {
        stall.setInterval(1000);
        QObject::connect(&stall, &QTimer::timeout, [stallMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(stallMs));
        });
        stall.start();
    }

    const std::string stallText =
        stallMs > 0 ? std::to_string(stallMs) + " ms once a second (--stall)" : "never";
    const std::string adapterText =
        adapterMs > 0 ? "with a " + std::to_string(adapterMs) + " ms latency timer (--adapter)"
                      : "none (bytes as they leave the wire)";
    std::printf(
        "%d s per case; tool windows %s; window thread held up %s; USB adapter %s; recording "
        "%s\n\n",
        seconds,
        chart && monitor ? "open (--tools)"
        : chart          ? "the trend chart only (--chart)"
        : monitor        ? "the protocol monitor only (--monitor)"
                         : "closed",
        stallText.c_str(), adapterText.c_str(), record ? "on (--record)" : "off");
    std::printf(
        "| baud | speed | rate Hz | frames sent | frames shown | shown/sent | latency median ms | "
        "latency p99 ms | CPU s / 1000 frames | window-thread CPU %% | receiving-thread CPU %% | "
        "both threads CPU %% |%s\n",
        tools ? " in chart data | chart/sent | chart redraws/s | chart ms/picture | chart window "
                "CPU % | "
                "monitor lines | monitor refreshes/s | monitor window CPU % |"
              : "");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|%s\n",
                tools ? "---|---|---|---|---|---|---|---|" : "");
    const char* speedButtons[] = {"Command14", "Command15", "Command16", "Command17", "Command18"};
    for (int baud : {9600, 38400}) {
        if (baud == 38400) {
            L.Command11->click();
            Pump(500);
        }
        for (int speed = 1; speed <= 5; ++speed) {
            if (onlySpeed != 0 && speed != onlySpeed) continue;
            w.findChild<QPushButton*>(speedButtons[speed - 1])->click();
            Pump(600);
            if (monitor) OpenTool<ui::ProtocolMonitor>(w, "MonitorAction").Flush();
            const long long chart0 = w.TrendReadings().Added();
            const long long shown0 = w.Display().FramesShown();
            const long long redraws0 =
                chart ? OpenTool<ui::TrendWindow>(w, "TrendAction").Redraws() : 0;
            const std::size_t lines0 =
                monitor ? OpenTool<ui::ProtocolMonitor>(w, "MonitorAction").Held() : 0;
            const long long refreshes0 =
                monitor ? OpenTool<ui::ProtocolMonitor>(w, "MonitorAction").Refreshes() : 0;
            const auto t0 = Steady::now();
            const auto charged0 = app.charged;
            const double cpu0 = ThreadCpu();
            const double receiving0 = link.ReceiverCpuSeconds();
            QElapsedTimer t;
            t.start();
            Pump(seconds * 1000);
            const double cpu = ThreadCpu() - cpu0;
            const double receiving = link.ReceiverCpuSeconds() - receiving0;
            const double wall = t.elapsed() / 1000.0;
            const double chartCpu = app.charged[0] - charged0[0];
            const double monitorCpu = app.charged[1] - charged0[1];
            const auto t1 = Steady::now();
            const long long inChart = w.TrendReadings().Added() - chart0;
            // Counted by the display: frames that come in one piece of bytes are shown one
            // after the other, and only the first of them is matched with its sending below.
            const long long shown = w.Display().FramesShown() - shown0;
            const long long redraws =
                chart ? OpenTool<ui::TrendWindow>(w, "TrendAction").Redraws() - redraws0 : 0;
            const long long refreshes =
                monitor ? OpenTool<ui::ProtocolMonitor>(w, "MonitorAction").Refreshes() - refreshes0
                        : 0;
            if (monitor) OpenTool<ui::ProtocolMonitor>(w, "MonitorAction").Flush();
            const long long lines =
                monitor ? static_cast<long long>(
                              OpenTool<ui::ProtocolMonitor>(w, "MonitorAction").Held() - lines0)
                        : 0;
            Pump(50);  // let the last frame in flight be shown
            unsigned long long sent = 0;
            std::vector<double> lat;
            {
                std::lock_guard lock(m);
                for (const auto& s : allSent) sent += s >= t0 && s < t1;
                for (const auto& [s, l] : shownFrames)
                    if (s >= t0 && s < t1) lat.push_back(l);
            }
            std::printf(
                "| %d | %d | %.0f | %llu | %lld | %.1f%% | %.2f | %.2f | %.3f | %.2f | %.2f | %.2f "
                "|",
                baud, speed, sim::SpeedRatesHz[static_cast<std::size_t>(speed - 1)], sent, shown,
                sent ? 100.0 * static_cast<double>(shown) / static_cast<double>(sent) : 0.0,
                Percentile(lat, 0.5), Percentile(lat, 0.99),
                shown ? cpu / static_cast<double>(shown) * 1000.0 : 0.0, 100.0 * cpu / wall,
                100.0 * receiving / wall, 100.0 * (cpu + receiving) / wall);
            // The chart's count is of the readings taken while the case ran (a frame in flight
            // at either edge may fall on the other side); the monitor's of every block shown.
            if (tools)
                std::printf(
                    " %lld | %.1f%% | %.1f | %.2f | %.2f | %lld | %.1f | %.2f |", inChart,
                    sent ? 100.0 * static_cast<double>(inChart) / static_cast<double>(sent) : 0.0,
                    static_cast<double>(redraws) / wall,
                    chart ? OpenTool<ui::TrendWindow>(w, "TrendAction").PictureCostMs() : 0.0,
                    100.0 * chartCpu / wall, lines, static_cast<double>(refreshes) / wall,
                    100.0 * monitorCpu / wall);
            std::printf("\n");
            std::fflush(stdout);
        }
    }

    // Idle: port open, the sensor in single output, nothing arriving.
    w.findChild<QPushButton*>("Command34")->click();
    Pump(1000);
    double cpu0 = ThreadCpu();
    QElapsedTimer t;
    t.start();
    Pump(seconds * 1000);
    const double idle = 100.0 * (ThreadCpu() - cpu0) / (t.elapsed() / 1000.0);
    cpu0 = ThreadCpu();
    t.restart();
    w.WaitsRef().WaitMs(10000);
    const double waiting = 100.0 * (ThreadCpu() - cpu0) / (t.elapsed() / 1000.0);
    std::printf(
        "\nWindow-thread CPU, port open, nothing arriving: idle %.2f%%, during a 10 s WaitMs "
        "%.2f%%\n",
        idle, waiting);
    std::fflush(stdout);
    app.windows = {};  // they go with the main window
    link.Close();
    bus.Stop();
    return 0;
}
