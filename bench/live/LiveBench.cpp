// Benchmark of the live display: the real main window and serial port against the simulated
// sensor streaming HEX frames at each speed and baud rate. Reports frames shown / frames sent,
// latency from a frame's last byte on the line to the updated label, CPU of the window thread
// per 1000 frames, and CPU share of the window thread idle and during a 10 s wait.
// With --tools the trend chart and the protocol monitor are open the whole time, and each case
// also reports the readings that went into the chart's data, the chart's redraws a second and
// the lines the monitor showed.
// --stall MS holds the window thread up for MS milliseconds once a second (a sleep inside a
// timer slot, as a slow handler would; a sleep, so the thread's CPU figure stays the program's
// own). --adapter MS delivers the sensor's bytes as a USB serial adapter does, in chunks each
// time its latency timer of MS milliseconds runs out or a packet is full.
// Run by hand: build/bench/live/tiltlink-bench-live [seconds-per-case] [--tools] [--stall MS]
//              [--adapter MS]
#include <time.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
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

static double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5))];
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int seconds = 10;
    bool tools = false;
    int stallMs = 0, adapterMs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--tools")
            tools = true;
        else if (a == "--stall" && i + 1 < argc)
            stallMs = std::max(0, std::atoi(argv[++i]));
        else if (a == "--adapter" && i + 1 < argc)
            adapterMs = std::max(0, std::atoi(argv[++i]));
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
    if (tools) {
        // Opened as the user opens them, beside the main window.
        w.Trend().resize(1000, 620);
        w.Trend().show();
        w.Monitor().resize(1100, 520);
        w.Monitor().show();
        Pump(500);
    }

    // Each frame shown is matched with the latest frame whose last byte left before it was
    // shown (older unmatched ones were lost); a case counts the frames whose last byte left
    // inside its window, so a frame in flight at either edge is counted on both sides or not.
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
    std::printf("%d s per case; tool windows %s; window thread held up %s; USB adapter %s\n\n",
                seconds, tools ? "open (--tools)" : "closed", stallText.c_str(),
                adapterText.c_str());
    std::printf(
        "| baud | speed | rate Hz | frames sent | frames shown | shown/sent | latency median ms | "
        "latency p99 ms | CPU s / 1000 frames | window-thread CPU %% |%s\n",
        tools ? " in chart data | chart/sent | chart redraws/s | monitor lines |" : "");
    std::printf("|---|---|---|---|---|---|---|---|---|---|%s\n", tools ? "---|---|---|---|" : "");
    const char* speedButtons[] = {"Command14", "Command15", "Command16", "Command17", "Command18"};
    for (int baud : {9600, 38400}) {
        if (baud == 38400) {
            L.Command11->click();
            Pump(500);
        }
        for (int speed = 1; speed <= 5; ++speed) {
            w.findChild<QPushButton*>(speedButtons[speed - 1])->click();
            Pump(600);
            if (tools) w.Monitor().Flush();
            const long long chart0 = w.TrendReadings().Added();
            const long long redraws0 = tools ? w.Trend().Redraws() : 0;
            const std::size_t lines0 = tools ? w.Monitor().Held() : 0;
            const auto t0 = Steady::now();
            const double cpu0 = ThreadCpu();
            QElapsedTimer t;
            t.start();
            Pump(seconds * 1000);
            const double cpu = ThreadCpu() - cpu0;
            const double wall = t.elapsed() / 1000.0;
            const auto t1 = Steady::now();
            const long long chart = w.TrendReadings().Added() - chart0;
            const long long redraws = tools ? w.Trend().Redraws() - redraws0 : 0;
            if (tools) w.Monitor().Flush();
            const long long lines = tools ? static_cast<long long>(w.Monitor().Held() - lines0) : 0;
            Pump(50);  // let the last frame in flight be shown
            unsigned long long sent = 0;
            long long shown = 0;
            std::vector<double> lat;
            {
                std::lock_guard lock(m);
                for (const auto& s : allSent) sent += s >= t0 && s < t1;
                for (const auto& [s, l] : shownFrames)
                    if (s >= t0 && s < t1) ++shown, lat.push_back(l);
            }
            std::printf(
                "| %d | %d | %.0f | %llu | %lld | %.1f%% | %.2f | %.2f | %.3f | %.2f |", baud,
                speed, sim::SpeedRatesHz[static_cast<std::size_t>(speed - 1)], sent, shown,
                sent ? 100.0 * static_cast<double>(shown) / static_cast<double>(sent) : 0.0,
                Percentile(lat, 0.5), Percentile(lat, 0.99),
                shown ? cpu / static_cast<double>(shown) * 1000.0 : 0.0, 100.0 * cpu / wall);
            // The chart's count is of the readings taken while the case ran (a frame in flight
            // at either edge may fall on the other side); the monitor's of every block shown.
            if (tools)
                std::printf(
                    " %lld | %.1f%% | %.1f | %lld |", chart,
                    sent ? 100.0 * static_cast<double>(chart) / static_cast<double>(sent) : 0.0,
                    static_cast<double>(redraws) / wall, lines);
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
    link.Close();
    bus.Stop();
    return 0;
}
