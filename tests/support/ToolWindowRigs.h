// Rigs of the tool window tests: the real main window on in-memory ports, reaching its tools
// through the tools menu (ToolWindows.h), and the protocol monitor or the trend chart on their
// own at the size they have at a station, each with a scripted operator for its file dialogs.
// TILTLINK_TOOLS_PNG_DIR=<folder> keeps pictures of the windows on the way (SavePicture).
#pragma once
#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTime>
#include <QWheelEvent>
#include <QtTest>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ByteText.h"
#include "EventLoopWait.h"
#include "Frames.h"
#include "LiveDisplay.h"
#include "MemoryWindowRig.h"
#include "ProtocolMonitor.h"
#include "ToolWindows.h"
#include "TrendData.h"
#include "TrendWindow.h"

namespace tiltlink::testing {

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Saves a picture of `w` when asked for (TILTLINK_TOOLS_PNG_DIR). The layouts posted meanwhile
// (the legend's, after a series was renamed) are done first, as the window's own paint would.
inline void SavePicture(QWidget& w, const char* name) {
    const QString dir = qEnvironmentVariable("TILTLINK_TOOLS_PNG_DIR");
    if (dir.isEmpty()) return;
    QCoreApplication::processEvents();
    QDir().mkpath(dir);
    QVERIFY(w.grab().save(dir + QLatin1Char('/') + QLatin1String(name)));
}

// The main window on in-memory ports with its tool windows.
struct ToolWindowRig : MemoryWindowRig {
    using MemoryWindowRig::MemoryWindowRig;
    // One frame into the port; true once the HEX reader has taken it.
    bool Feed(const QByteArray& frame) {
        const long long before = window->Display().FramesShown();
        link.Inject(frame);
        return WaitFor([&] { return window->Display().FramesShown() > before; }, 3000);
    }
    // The tools menu's entry with that object name.
    QAction* Action(const char* name) {
        return window->ToolsMenu()->findChild<QAction*>(QString::fromLatin1(name));
    }
    ui::ProtocolMonitor& Monitor() { return testing::Monitor(*window); }
    ui::TrendWindow& Trend() { return testing::Trend(*window); }
    // A file of that name in the rig's own folder.
    QString Save(const QString& name) { return dir.path() + QLatin1Char('/') + name; }
};

// A monitor on two in-memory ports (the sensor's on 1, the chamber's on 3), shown at its usual
// size.
struct MonitorRig {
    MonitorRig() {
        sensor.Open(1);
        chamber.Open(3);
        monitor.Watch(sensor, "传感器", ui::ProtocolMonitor::Protocol::Sensor);
        monitor.Watch(chamber, "温箱", ui::ProtocolMonitor::Protocol::Chamber);
        monitor.resize(1100, 520);
        monitor.show();
        if (!QTest::qWaitForWindowExposed(&monitor)) qWarning("monitor not exposed");
    }
    QTableView* View() { return monitor.findChild<QTableView*>("MonitorView"); }
    // Lines straight into the model, `count` of them from time `t0`, one every `stepMs`, sent
    // and received by turns.
    void Append(int count, qint64 t0, int stepMs = 20) {
        std::vector<ui::MonitorLine> lines;
        for (int i = 0; i < count; ++i) {
            ui::MonitorLine l;
            l.atMs = t0 + qint64(i) * stepMs;
            l.direction = (next_ + i) % 2 ? LinkDirection::Received : LinkDirection::Sent;
            l.bytes = Q(BuildHexFrame(2, static_cast<std::int16_t>((next_ + i) % 30000), 0, 20));
            l.decoded.text = QString("line %1").arg(next_ + i);
            lines.push_back(std::move(l));
        }
        next_ += count;
        monitor.Model().Append(std::move(lines), ui::ProtocolMonitor::MaxLines);
    }
    // The newest line shown is on the screen, whole, at the bottom of the view.
    bool NewestInView() {
        QCoreApplication::processEvents();
        const int rows = monitor.Model().rowCount();
        if (rows == 0) return true;
        const QRect r = View()->visualRect(monitor.Model().index(rows - 1, 0));
        return r.isValid() && View()->viewport()->rect().contains(r);
    }
    QString NewestText() {
        const int rows = monitor.Model().rowCount();
        return rows ? monitor.Model().Shown(rows - 1).decoded.text : QString();
    }
    QString Saved() { return monitor.findChild<QLabel*>("MonitorSaved")->text(); }

    ScriptedOperator op;
    MemorySerialLink sensor, chamber;
    ui::ProtocolMonitor monitor{op};
    long long next_ = 0;
};

// A trend chart on readings the test adds, with a clock the test sets: `now` is what the chart
// takes as the present. The readings start at 10:00 on 1 March 2026.
struct TrendRig {
    // Two minutes of readings at 20 a second from `start`, the last one now: X rises 0.01° a
    // reading and Y falls 0.005°, the temperature of reading i is temperature(i).
    void AddTwoMinutes(const std::function<double(int)>& temperature) {
        for (int i = 0; i < 2400; ++i)
            data.Add({start + i * 50, i * 0.01, -i * 0.005, temperature(i)});
        now = start + 2399 * 50;
    }
    // The chart on `data`, made and shown at its usual size; true once it is on the screen.
    bool Show() {
        window = std::make_unique<ui::TrendWindow>(data, op, [this] { return now; });
        window->resize(1000, 620);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    // The point of the plot a fraction `fx` across it, half way up.
    QPoint PlotPoint(double fx) {
        const QRectF a = window->View()->chart()->plotArea();
        return window->View()->mapFromScene(QPointF(a.left() + fx * a.width(), a.center().y()));
    }
    void Wheel(QPoint at, int delta) {
        QWidget* vp = window->View()->viewport();
        QWheelEvent e(QPointF(at), vp->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &e);
    }
    // The legend entry of a series, where a click lands on it.
    std::optional<QPoint> LegendEntry(const QString& name) {
        for (QGraphicsItem* item : window->View()->scene()->items()) {
            const auto* text = dynamic_cast<QGraphicsTextItem*>(item);
            if (text && text->isVisible() && text->toPlainText() == name)
                return window->View()->mapFromScene(text->sceneBoundingRect().center());
        }
        return std::nullopt;
    }
    QString Saved() { return window->findChild<QLabel*>("TrendSaved")->text(); }

    ScriptedOperator op;
    TrendData data;
    const std::int64_t start = QDateTime(QDate(2026, 3, 1), QTime(10, 0)).toMSecsSinceEpoch();
    std::int64_t now = start;
    std::unique_ptr<ui::TrendWindow> window;
};

}  // namespace tiltlink::testing
