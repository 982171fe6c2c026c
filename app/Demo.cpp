#include "Demo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "Calc.h"
#include "ControlWindow.h"
#include "Frames.h"
#include "OpCodes.h"
#include "Physics.h"
#include "RecordFormats.h"
#include "SimBus.h"
#include "SimChamber.h"

namespace tiltlink {

namespace {

// The precision calibration a unit had at the factory: a sweep of the rotary table from -90 to
// 90 degrees in steps of 5 on each axis at room temperature, one acceleration record per
// position (the firmware's output over its 64-sample filter), the calculation, and the 26
// values stored in the firmware as a download stores them. The unit is left in its pose.
bool CalibratePrecisionAtFactory(sim::SensorModel& unit, const QString& folder, QString* why) {
    constexpr double start = -90, end = 90, interval = 5;
    const sim::Vec3 pose = unit.Pose();
    const double ambient = unit.AmbientTemperature();
    unit.SetAmbientTemperature(25.0);
    std::string records = RecordFileHead();
    long long number = 1;
    for (int axis = 0; axis < 2; ++axis)
        for (double a = start; a <= end + 1e-9; a += interval) {
            unit.SetPose(sim::RotaryTable(axis, a));
            records += AccelRecordLine(number++, unit.AccelLine(unit.Sample(0.64)));
        }
    unit.SetPose(pose);
    unit.SetAmbientTemperature(ambient);
    const QString path = QDir(folder).filePath(QStringLiteral("precision-%1.txt").arg(unit.Seed()));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(records.data(), static_cast<qint64>(records.size())) !=
            static_cast<qint64>(records.size())) {
        *why = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    f.close();
    const calc::Result fit = calc::Precision(QFile::encodeName(path).toStdString(), start, end,
                                             interval);
    if (!fit.ok || fit.rows.size() < 26) {
        *why = QString::fromStdString(fit.error);
        return false;
    }
    const std::vector<double> values(fit.rows.begin(), fit.rows.begin() + 26);
    if (!unit.ApplyDownload(OpWritePrecision, FloatPayload(values))) {
        *why = QStringLiteral("the firmware refused the precision values");
        return false;
    }
    return true;
}

}  // namespace

Demo::Demo(double timeScale)
    : timeScale_(timeScale),
      bus_(std::make_unique<sim::SimBus>()),
      chamber_(std::make_unique<sim::SimChamber>()) {}
Demo::~Demo() {
    controls_.reset();
    bus_->Stop();
    chamber_->Stop();
}

std::unique_ptr<Demo> Demo::Start(PortMap& ports, const DemoSetup& setup, double timeScale,
                                  QString* error) {
    std::unique_ptr<Demo> d(new Demo(timeScale));
    std::string why;
    // Each further sensor is its own unit: its own error set.
    std::uint32_t unit = setup.seed;
    for (int a : setup.addresses) {
        d->bus_->AddSensor(static_cast<std::uint8_t>(a), unit);
        if (setup.seed != 0) ++unit;
    }
    if (setup.precisionCalibrated) {
        QTemporaryDir folder;
        for (int a : setup.addresses) {
            QString failure = QStringLiteral("no sensor");
            bool done = false;
            d->bus_->WithSensor(static_cast<std::uint8_t>(a), [&](sim::SimSensor& s) {
                done = CalibratePrecisionAtFactory(s.Model(), folder.path(), &failure);
            });
            if (!done) {
                *error = QStringLiteral("factory precision calibration of address %1: %2")
                             .arg(a)
                             .arg(failure);
                return nullptr;
            }
        }
    }
    d->bus_->SetTimeScale(timeScale);
    if (!d->bus_->Start({}, &why)) {
        *error = QStringLiteral("simulated sensor bus: %1").arg(QString::fromStdString(why));
        return nullptr;
    }
    // The chamber controller runs its programme on port 3; the sensors sit in the chamber.
    if (!d->chamber_->Start({}, &why, timeScale)) {
        *error = QStringLiteral("simulated chamber line: %1").arg(QString::fromStdString(why));
        return nullptr;
    }
    d->bus_->FollowChamber(*d->chamber_);
    ports.Map(1, QString::fromStdString(d->bus_->DevicePath()));
    ports.Map(3, QString::fromStdString(d->chamber_->DevicePath()));
    return d;
}

void Demo::ShowControls(QWidget& mainWindow) {
    controls_ = std::make_unique<sim::ControlWindow>(*bus_);
    // Placed before it is shown, so that showing it keeps it on the screen.
    const QRect frame = mainWindow.frameGeometry();
    controls_->move(frame.right() + 12, frame.top());
    controls_->show();
}

void Demo::SetAdapterLatency(int ms) { bus_->SetAdapterLatency(std::chrono::milliseconds(ms)); }

}  // namespace tiltlink
