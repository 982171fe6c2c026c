// A small window that plays the world around the simulated sensors: choose a sensor of the
// bus, put it in a pose and set its temperature, watch its firmware state.
//
// The pose comes from one of five set-ups: free X/Y tilt (base down), the rotary table of the
// precision calibration, and the zero plane, left side face and slope of the orthogonal
// calibration. The window shows what an ideal sensor reads in the pose the chosen sensor is in.
#pragma once
#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTimer;

namespace tiltlink::sim {

class SimBus;
struct Vec3;

class ControlWindow : public QWidget {
    Q_OBJECT
  public:
    // In the order of the mode chooser.
    enum class PoseMode { FreeTilt, RotaryTable, ZeroPlane, SideFace, Slope };

    explicit ControlWindow(SimBus& bus, QWidget* parent = nullptr);

    // Re-reads the bus (sensor list and state); the window also does this on a timer.
    void Refresh();
    // The address of the chosen sensor; -1 when the bus has none.
    int CurrentAddress() const;

    // Set the inputs of one set-up, switch to it and put the chosen sensor in that pose, as a
    // user doing the same in the window would.
    void ShowFreeTilt(double xDeg, double yDeg);
    // axis 0: the table turns the case about its Y axis, X follows the table; axis 1: Y does.
    void ShowRotaryTable(int axis, double angleDeg);
    void ShowZeroPlane(double planeXDeg, double planeYDeg, bool turned);
    void ShowSideFace(double planeXDeg, double planeYDeg, bool turned);
    void ShowSlope(double slopeDeg, double headingDeg);
    PoseMode Mode() const;

  private:
    struct Axis {
        QSlider* slider = nullptr;
        QDoubleSpinBox* spin = nullptr;
    };
    struct Plane {
        QDoubleSpinBox* x = nullptr;
        QDoubleSpinBox* y = nullptr;
        QCheckBox* turned = nullptr;
    };
    Axis MakeAxis(const QString& name);
    QWidget* MakeFreePage();
    QWidget* MakeRotaryPage();
    QWidget* MakePlanePage(Plane& plane, const QString& prefix, const QString& turnCaption);
    QWidget* MakeSlopePage();
    QDoubleSpinBox* MakeSpin(const QString& name, double lo, double hi, double value);
    QPushButton* MakeStepButton(const QString& name);
    void StepCaptions();
    void SetMode(PoseMode mode);
    void ModeChosen();
    Vec3 ChosenPose() const;
    void LoadControls();
    void ApplyTilt();
    void ApplyPose();
    void ShowIdeal();

    SimBus& bus_;
    QComboBox* sensors_ = nullptr;
    QComboBox* mode_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    Axis x_, y_;
    QComboBox* rotaryAxis_ = nullptr;
    QDoubleSpinBox* rotaryAngle_ = nullptr;
    QDoubleSpinBox* rotaryInterval_ = nullptr;
    QPushButton* rotaryDown_ = nullptr;
    QPushButton* rotaryUp_ = nullptr;
    Plane zeroPlane_, sideFace_;
    QDoubleSpinBox* slope_ = nullptr;
    QDoubleSpinBox* heading_ = nullptr;
    QDoubleSpinBox* headingInterval_ = nullptr;
    QPushButton* headingDown_ = nullptr;
    QPushButton* headingUp_ = nullptr;
    QLabel* ideal_ = nullptr;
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
