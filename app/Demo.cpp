#include "Demo.h"

#include <QWidget>

#include "ControlWindow.h"
#include "SimBus.h"
#include "SimChamber.h"

namespace tiltlink {

Demo::Demo(double timeScale)
    : timeScale_(timeScale),
      bus_(std::make_unique<sim::SimBus>()),
      chamber_(std::make_unique<sim::SimChamber>()) {}
Demo::~Demo() {
    controls_.reset();
    bus_->Stop();
    chamber_->Stop();
}

std::unique_ptr<Demo> Demo::Start(PortMap& ports, std::uint32_t seed, double timeScale,
                                  QString* error, const QList<int>& addresses) {
    std::unique_ptr<Demo> d(new Demo(timeScale));
    std::string why;
    // Each further sensor is its own unit: its own error set.
    std::uint32_t unit = seed;
    for (int a : addresses) {
        d->bus_->AddSensor(static_cast<std::uint8_t>(a), unit);
        if (seed != 0) ++unit;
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
