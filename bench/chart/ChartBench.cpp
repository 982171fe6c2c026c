// The trend chart and the protocol monitor measured alone: what one picture of the chart costs
// the window thread (the redraw from the data, then the paint) at each window length with 50
// readings a second, and what one refresh of the monitor costs with five blocks in it (a tenth of
// a second at the fastest speed). The costs are the window thread's CPU time, so the figures of
// a picture include the window system's share of the paint (the flush to the X server on Xvfb).
// Run by hand: build/bench/chart/tiltlink-bench-chart [pictures-per-case [window-seconds...]]
#include <time.h>

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Frames.h"
#include "ProtocolMonitor.h"
#include "SerialLink.h"
#include "TrendWindow.h"

using namespace tiltlink;

namespace {

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + ts.tv_nsec * 1e-6;
}

// Everything the window system has queued: the posted paints and their flush.
void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Pump(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pictures = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    // Further arguments: the window lengths to measure (seconds), by default four of them; a
    // lone 0 measures the monitor only.
    std::vector<int> windows = {10, 60, 600, 3600};
    if (argc > 2) {
        windows.clear();
        for (int i = 2; i < argc; ++i)
            if (std::atoi(argv[i]) > 0) windows.push_back(std::atoi(argv[i]));
    }
    ScriptedOperator op;  // no dialog is asked for

    std::printf(
        "| window s | readings in window | picture interval ms | redraw ms | paint ms | "
        "picture ms |\n|---|---|---|---|---|---|\n");
    for (int seconds : windows) {
        TrendData data;
        std::int64_t now = 1'800'000'000'000;
        // 50 readings a second for the whole window before the first picture.
        const std::int64_t start = now - seconds * 1000LL;
        for (std::int64_t t = start; t <= now; t += 20)
            data.Add({t, 0.5 * std::sin(t / 3000.0), 0.3 * std::cos(t / 5000.0),
                      25.0 + static_cast<double>((t / 60000) % 3)});
        ui::TrendWindow w(data, op, [&] { return now; });
        w.SetWindowSeconds(seconds);
        w.resize(1000, 620);
        w.show();
        Pump(300);
        const int interval = std::max(33, static_cast<int>(seconds * 1000.0 / 870));
        std::vector<double> redraw, paint;
        for (int i = 0; i < pictures; ++i) {
            for (int k = 0; k < interval / 20; ++k) {
                now += 20;
                data.Add({now, 0.5 * std::sin(now / 3000.0), 0.3 * std::cos(now / 5000.0), 25});
            }
            const double a = ThreadCpuMs();
            w.Redraw();
            const double b = ThreadCpuMs();
            Settle();
            const double c = ThreadCpuMs();
            redraw.push_back(b - a);
            paint.push_back(c - b);
        }
        const auto [first, last] = data.Range(now - seconds * 1000LL, now);
        std::printf("| %d | %zu | %d | %.2f | %.2f | %.2f |\n", seconds, last - first, interval,
                    Median(redraw), Median(paint), Median(redraw) + Median(paint));
        std::fflush(stdout);
    }

    MemorySerialLink link;
    link.Open(1);
    ui::ProtocolMonitor m(op);
    m.Watch(link, QStringLiteral("传感器"), ui::ProtocolMonitor::Protocol::Sensor);
    m.resize(1100, 520);
    m.show();
    Pump(300);
    std::vector<double> flush, paint;
    for (int i = 0; i < pictures; ++i) {
        for (int k = 0; k < 5; ++k) {
            const Bytes f = BuildHexFrame(2, static_cast<std::int16_t>(i * 5 + k), -45, 25);
            link.Inject(QByteArray(reinterpret_cast<const char*>(f.data()),
                                   static_cast<qsizetype>(f.size())));
            link.ReadAll();
        }
        const double a = ThreadCpuMs();
        m.Flush();
        const double b = ThreadCpuMs();
        Settle();
        const double c = ThreadCpuMs();
        flush.push_back(b - a);
        paint.push_back(c - b);
    }
    std::printf(
        "\nProtocol monitor, one refresh of 5 blocks: decode and insert %.2f ms, paint "
        "%.2f ms\n",
        Median(flush), Median(paint));
    return 0;
}
