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
                                  QString* error) {
    std::unique_ptr<Demo> d(new Demo(timeScale));
    std::string why;
    d->bus_->AddSensor(2, seed);
    if (!d->bus_->Start({}, &why)) {
        *error = QStringLiteral("simulated sensor bus: %1").arg(QString::fromStdString(why));
        return nullptr;
    }
    // The chamber controller answers its frames on port 3 (constant temperature for now).
    if (!d->chamber_->Start({}, &why)) {
        *error = QStringLiteral("simulated chamber line: %1").arg(QString::fromStdString(why));
        return nullptr;
    }
    ports.Map(1, QString::fromStdString(d->bus_->DevicePath()));
    ports.Map(3, QString::fromStdString(d->chamber_->DevicePath()));
    return d;
}

void Demo::ShowControls(QWidget& mainWindow) {
    controls_ = std::make_unique<sim::ControlWindow>(*bus_);
    controls_->show();
    const QRect frame = mainWindow.frameGeometry();
    controls_->move(frame.right() + 12, frame.top());
}

}  // namespace tiltlink
