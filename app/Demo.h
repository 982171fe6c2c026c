// The demo: a simulated sensor bus in this process, wired to port 1 (sensor at address 2),
// a simulated chamber line on port 3, and the control window that tilts the virtual sensor.
#pragma once
#include <QList>
#include <QString>
#include <memory>

#include "SerialLink.h"

class QWidget;

namespace tiltlink::sim {
class SimBus;
class SimChamber;
class ControlWindow;
}  // namespace tiltlink::sim

namespace tiltlink {

class Demo {
  public:
    // seed 0 gives an ideal sensor; another seed a unit with its own realistic errors.
    // timeScale is the program's time scale (--time-scale): how many times faster than the
    // wall clock the program's clock runs, so the simulated devices can keep pace with it.
    static std::unique_ptr<Demo> Start(PortMap& ports, std::uint32_t seed, double timeScale,
                                       QString* error, const QList<int>& addresses = {2});
    ~Demo();
    // Shows the control window beside the main window.
    void ShowControls(QWidget& mainWindow);
    sim::SimBus& Bus() { return *bus_; }
    // The sensors' bytes reach the program like through a USB serial adapter with this
    // latency timer (0: straight).
    void SetAdapterLatency(int ms);
    double TimeScale() const { return timeScale_; }

  private:
    explicit Demo(double timeScale);
    const double timeScale_;
    std::unique_ptr<sim::SimBus> bus_;
    std::unique_ptr<sim::SimChamber> chamber_;
    std::unique_ptr<sim::ControlWindow> controls_;
};

}  // namespace tiltlink
