// The precision (angle) calibration on "精度标定" and the zero-plane and orthogonal
// calibration on "正交标定": each button calls its flow, and the labels show what the flow
// reports.
#pragma once
#include <QObject>

#include "OrthogonalFlow.h"
#include "PrecisionFlow.h"

namespace tiltlink::ui {

class Form1Layout;

class CalibrationPanels : public QObject {
    Q_OBJECT
  public:
    // closeFigures: the close-figure buttons; they end a flow's figure wait.
    CalibrationPanels(Form1Layout& ui, PrecisionFlow& precision, OrthogonalFlow& orthogonal,
                      TiltCheck& tiltCheck, std::function<void()> closeFigures);

  private:
    void ShowPrecision(const PrecisionOutcome& o);
    void ShowOrthogonal(const OrthogonalOutcome& o);

    Form1Layout& ui_;
};

}  // namespace tiltlink::ui
