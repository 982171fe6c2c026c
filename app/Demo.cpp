#include "Demo.h"

#include <QWidget>

#include "ControlWindow.h"
#include "PtyEndpoint.h"
#include "SimBus.h"

namespace tiltlink {

Demo::Demo() : bus_(std::make_unique<sim::SimBus>()), chamber_(std::make_unique<sim::PtyEndpoint>()) {}
Demo::~Demo() {
    controls_.reset();
    bus_->Stop();
}

std::unique_ptr<Demo> Demo::Start(PortMap& ports, std::uint32_t seed, QString* error) {
    std::unique_ptr<Demo> d(new Demo());
    std::string why;
    d->bus_->AddSensor(2, seed);
    if (!d->bus_->Start({}, &why)) {
        *error = QStringLiteral("simulated sensor bus: %1").arg(QString::fromStdString(why));
        return nullptr;
    }
    // The chamber line exists so port 3 opens; the chamber controller answers on it once the
    // chamber work flows are in place.
    if (!d->chamber_->Open({}, &why)) {
        *error = QStringLiteral("simulated chamber line: %1").arg(QString::fromStdString(why));
        return nullptr;
    }
    ports.Map(1, QString::fromStdString(d->bus_->DevicePath()));
    ports.Map(3, QString::fromStdString(d->chamber_->SlavePath()));
    return d;
}

void Demo::ShowControls(QWidget& mainWindow) {
    controls_ = std::make_unique<sim::ControlWindow>(*bus_);
    controls_->show();
    const QRect frame = mainWindow.frameGeometry();
    controls_->move(frame.right() + 12, frame.top());
}

}  // namespace tiltlink
