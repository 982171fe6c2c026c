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

// The simulated sensors of a demo.
struct DemoSetup {
    // 0 gives ideal sensors; another seed units with their own realistic errors, the first
    // at this seed and each further one at the next.
    std::uint32_t seed = 0;
    QList<int> addresses{2};
    // The units left the factory with a precision calibration: coefficients fitted to each
    // unit's own errors (a sweep of the rotary table at room temperature) are stored in its
    // firmware and its precision mark is set, so the later calibrations can start at once.
    bool precisionCalibrated = false;
};

class Demo {
  public:
    // timeScale is the program's time scale (--time-scale): how many times faster than the
    // wall clock the program's clock runs, so the simulated devices can keep pace with it.
    static std::unique_ptr<Demo> Start(PortMap& ports, const DemoSetup& setup, double timeScale,
                                       QString* error);
    static std::unique_ptr<Demo> Start(PortMap& ports, std::uint32_t seed, double timeScale,
                                       QString* error, const QList<int>& addresses = {2}) {
        return Start(ports, DemoSetup{seed, addresses, false}, timeScale, error);
    }
    ~Demo();
    // Shows the control window beside the main window.
    void ShowControls(QWidget& mainWindow);
    sim::SimBus& Bus() { return *bus_; }
    sim::SimChamber& Chamber() { return *chamber_; }
    // The sensors' bytes reach the program like through a USB serial adapter with this
    // latency timer (0: straight).
    void SetAdapterLatency(int ms);
    double TimeScale() const { return timeScale_; }
    // The control window once shown (tests drive it as a user would), or nothing.
    sim::ControlWindow* Controls() { return controls_.get(); }

  private:
    explicit Demo(double timeScale);
    const double timeScale_;
    std::unique_ptr<sim::SimBus> bus_;
    std::unique_ptr<sim::SimChamber> chamber_;
    std::unique_ptr<sim::ControlWindow> controls_;
};

}  // namespace tiltlink
