// The main window on the simulated sensor at address 2, driven through a precision and an
// orthogonal calibration as an operator clicks them, the dialogs answered by a script. The
// record files go into the rig's temporary folder.
#pragma once
#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <vector>

#include "EventLoopWait.h"
#include "FigureWindow.h"
#include "Physics.h"
#include "SimWindowRig.h"

namespace tiltlink::testing {

struct CalibrationRig : SimWindowRig {
    explicit CalibrationRig(std::uint32_t seed, Options options = {})
        : SimWindowRig({{2, seed}}, options) {
        if (!OpenAsOperator(op)) qWarning("the sensor port did not open");
    }
    // Presses the close-figure button (index 0 or 1) as soon as a figure is up, or with index
    // -1 closes the figure by its own close box; the flow waits for either.
    void CloseFigureWhenShown(int index, QString* title) {
        auto* poll = new QTimer(window.get());
        QObject::connect(poll, &QTimer::timeout, [this, poll, index, title] {
            const auto figures = window->FigureWindows();
            if (figures.isEmpty()) return;
            *title = figures.first()->windowTitle();
            // TILTLINK_FIGURE_SHOTS=DIR keeps a picture of each figure, to look at them.
            if (const QString dir = qEnvironmentVariable("TILTLINK_FIGURE_SHOTS"); !dir.isEmpty())
                figures.first()->grab().save(dir + "/" + *title + ".png");
            poll->stop();
            poll->deleteLater();
            if (index < 0) {
                QCloseEvent close;
                QCoreApplication::sendEvent(figures.first(), &close);  // as the window manager does
                if (close.isAccepted()) figures.first()->hide();
            } else {
                L().Command81[static_cast<std::size_t>(index)]->click();
            }
        });
        poll->start(20);
    }
    QString File(const char* name) const { return dir.path() + "/" + name; }

    // The precision calibration as the operator runs it: file, calibration output, one record
    // per table position (an X sweep then a Y sweep), compensation, close the figure.
    // `fixture` is how far the table plate holds the case off its faces (rad).
    bool RunPrecision(QString* figureTitle, const sim::Axes& fixture = {}) {
        auto& ui = L();
        const QString file = File("precision.txt");
        op.files = {file, file};
        ui.Command51->click();
        ui.Command57->click();
        for (int axis = 0; axis < 2; ++axis) {
            for (double a = -90; a <= 90.0001; a += 5) {
                Pose(sim::RotaryTable(axis, a, fixture));
                Spin(150);  // the next reading comes from the new position
                ui.Command49->click();
                if (!WaitFor([&] { return !window->RecorderRef().State().AccelRecordPending; },
                             3000))
                    return false;
            }
        }
        CloseFigureWhenShown(0, figureTitle);
        ui.Command45->click();  // returns once "关图 " has been pressed
        return true;
    }

    // The orthogonal calibration as the operator runs it on a precision-calibrated sensor:
    // create the file, one record per pose (the zero plane twice, the left side face twice, 12
    // headings on a 20 degree slope), compensation, close the figure by its close box.
    bool RunOrthogonal(QString* figureTitle) {
        auto& ui = L();
        const QString file = File("ortho.txt");
        op.files = {file, file};
        ui.Command56->click();  // 创建文件: prepares the sensor, then asks for the file
        if (!WaitFor([&] { return bus.State(2)->continuous; }, 2000)) return false;
        std::vector<sim::Vec3> poses = {sim::OnPlane(0.1, -0.1, 0), sim::OnPlane(0.1, -0.1, 180),
                                        sim::OnLeftSideFace(0.1, -0.1, false),
                                        sim::OnLeftSideFace(0.1, -0.1, true)};
        for (int k = 0; k < 12; ++k) poses.push_back(sim::OnSlope(20.0, 30.0 * k));
        for (const auto& p : poses) {
            Pose(p);
            Spin(500);  // the filter has taken in the new position
            ui.Command54->click();
            if (!WaitFor([&] { return !window->RecorderRef().State().OrthoRecordPending; }, 3000))
                return false;
        }
        CloseFigureWhenShown(-1, figureTitle);
        ui.Command55->click();  // 正交补偿: returns after the figure closed and the pause
        return true;
    }

    ScriptedOperator op;
};

}  // namespace tiltlink::testing
