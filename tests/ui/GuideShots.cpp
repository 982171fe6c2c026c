// Takes the user guide's pictures: the factory window on a simulated sensor (address 2) and a
// simulated chamber, one picture per work page, and the tool windows. Each picture has a fixed
// name, so a new run replaces the old pictures in place. Run under a display server
// (scripts/screenshots.sh --guide does):
//
//   tiltlink_guide_shots OUT_DIR [GUIDE_WINDOW_PNG]
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <QTabWidget>
#include <QTextBrowser>
#include <cstdio>

#include "EventLoopWait.h"
#include "GuideWindow.h"
#include "SimWindowRig.h"

using namespace tiltlink;

namespace {

bool Save(QWidget* w, const QString& file) {
    if (!w) {
        std::fprintf(stderr, "no window for %s\n", qPrintable(file));
        return false;
    }
    w->raise();
    testing::WaitFor([] { return false; }, 300);  // let it paint
    // A window has few colours: a palette image is a fraction of the size and looks the same.
    const QImage image = w->grab().toImage().convertToFormat(
        QImage::Format_Indexed8, Qt::ThresholdDither | Qt::PreferDither);
    if (!image.save(file, "PNG", 9)) {
        std::fprintf(stderr, "cannot save %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR [GUIDE_WINDOW_PNG]\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    testing::SimWindowRig rig({{2, 1}}, {.chamber = true});
    if (!rig.started) return 1;
    ScriptedOperator op;
    if (!rig.OpenAsOperator(op)) {
        std::fprintf(stderr, "the sensor port did not open\n");
        return 1;
    }
    rig.window->move(0, 0);
    rig.L().Command74->click();  // the chamber port, for its temperature on the chamber page
    testing::WaitFor([] { return false; }, 2500);  // readings on the display and the trend

    bool ok = true;
    const auto tabs = [&](int a, int b, int c) {
        rig.L().SSTab1->setCurrentIndex(a);
        rig.L().SSTab2->setCurrentIndex(b);
        rig.L().SSTab3->setCurrentIndex(c);
    };
    const struct {
        int a, b, c;
        const char* name;
    } pages[] = {{0, 0, 0, "main"},       {2, 1, 0, "precision"},    {0, 1, 1, "temperature"},
                 {0, 1, 2, "orthogonal"}, {0, 1, 3, "current-loop"}, {0, 1, 4, "factory-info"},
                 {0, 1, 5, "antenna"}};
    for (const auto& p : pages) {
        tabs(p.a, p.b, p.c);
        ok = Save(rig.window.get(), out + "/" + p.name + ".png") && ok;
    }
    tabs(0, 0, 0);

    // The tool windows, opened from their menu entries as the user would.
    // Each at a size that shows its controls and keeps the picture small.
    const struct {
        const char* action;
        const char* name;
        QSize size;
    } tools[] = {{"TrendAction", "trend", {860, 540}},
                 {"MonitorAction", "monitor", {860, 400}},
                 {"BusScanAction", "busscan", {}},
                 {"RecordsAction", "records", {}}};
    for (const auto& t : tools) {
        const ToolEntry* entry = rig.window->Tools().Find(t.action);
        QAction* action = rig.window->ToolsMenu()->findChild<QAction*>(t.action);
        if (!entry || !action) {
            std::fprintf(stderr, "no tool %s\n", t.action);
            ok = false;
            continue;
        }
        action->trigger();
        QWidget* w = entry->window ? entry->window() : nullptr;
        if (w) {
            w->move(40, 40);
            if (t.size.isValid()) w->resize(t.size);
        }
        testing::WaitFor([] { return false; }, 1500);
        ok = Save(w, out + "/" + t.name + ".png") && ok;
        if (w) w->close();
    }
    if (argc > 2) {
        rig.window->OpenGuide(QStringLiteral("01-connect.md"));
        ok = Save(&rig.window->Guide(), QString::fromLocal8Bit(argv[2])) && ok;
    }
    return ok ? 0 : 1;
}
