// A small window that plays the world around the simulated sensors: choose a sensor of the
// bus, set its true X and Y tilt and its temperature, watch its firmware state.
#pragma once
#include <QWidget>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace tiltlink::sim {

class SimBus;

class ControlWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ControlWindow(SimBus& bus, QWidget* parent = nullptr);

    // Re-reads the bus (sensor list and state); the window also does this on a timer.
    void Refresh();
    // The address of the chosen sensor; -1 when the bus has none.
    int CurrentAddress() const;

  private:
    struct Axis {
        QSlider* slider = nullptr;
        QDoubleSpinBox* spin = nullptr;
    };
    Axis MakeAxis(const QString& name);
    void LoadControls();
    void ApplyTilt();

    SimBus& bus_;
    QComboBox* sensors_ = nullptr;
    Axis x_, y_;
    QDoubleSpinBox* temperature_ = nullptr;
    QLabel* device_ = nullptr;
    // Value labels of the state panel, in the order of StateRows() in the .cpp.
    std::vector<QLabel*> state_;
    QPushButton* powerCycle_ = nullptr;
    QPushButton* plug_ = nullptr;
    QTimer* timer_ = nullptr;
    int shownIndex_ = -1;
};

}  // namespace tiltlink::sim
