// The 4-20 mA calibration on "4-20mA标定" (Frame6): the data, record and range buttons call
// their flow, and Label42 shows what the data buttons report.
#pragma once
#include <QObject>

#include "CurrentLoopFlow.h"

namespace tiltlink::ui {

class Form1Layout;

class CurrentLoopPanel : public QObject {
    Q_OBJECT
  public:
    CurrentLoopPanel(Form1Layout& ui, CurrentLoopFlow& flow);
};

}  // namespace tiltlink::ui
