// The temperature compensation on "温度标定": the two mode buttons with the path window, the
// compensation and its cancel.
#pragma once
#include <QObject>
#include <QPointer>

#include "Form2.h"
#include "TemperatureFlow.h"

namespace tiltlink::ui {

class Form1Layout;

class TemperaturePanel : public QObject {
    Q_OBJECT
  public:
    TemperaturePanel(Form1Layout& ui, TemperatureFlow& flow);

    // The path window open now, if any (tests fill it in).
    Form2* PathWindow() const { return form2_; }
    const TemperatureInputs& Inputs() const { return inputs_; }  // str1..str5, CompMode

  private:
    void OnMode(double mode);
    void OnCompensate();
    void ShowResult(const TemperatureOutcome& o);

    Form1Layout& ui_;
    TemperatureFlow& flow_;
    TemperatureInputs inputs_;
    QPointer<Form2> form2_;
};

}  // namespace tiltlink::ui
