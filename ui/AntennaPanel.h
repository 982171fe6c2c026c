// The antenna pitch adjustment on "天线调整" (Frame7 "转动补偿"): the five buttons call their
// flow, and Label46 shows the version of the rotation calculation.
#pragma once
#include <QObject>

#include "AntennaFlow.h"

namespace tiltlink::ui {

class Form1Layout;

class AntennaPanel : public QObject {
    Q_OBJECT
  public:
    AntennaPanel(Form1Layout& ui, AntennaFlow& flow);
};

}  // namespace tiltlink::ui
