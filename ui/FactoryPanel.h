// The factory information on "工厂信息": "编工厂信息", "写工厂信息" and "读工厂信息" call the
// flow, Label30 shows what it reports, and the composer window Form3 comes and goes with the
// composer's state (loaded or not).
#pragma once
#include <QObject>
#include <QPointer>

#include "FactoryInfoFlow.h"
#include "Form3.h"

namespace tiltlink::ui {

class Form1Layout;

class FactoryPanel : public QObject {
    Q_OBJECT
  public:
    FactoryPanel(Form1Layout& ui, FactoryInfoFlow& flow);

    // The composer window open now, if any.
    Form3* Composer() const { return form3_; }

  private:
    void FollowComposer();

    Form1Layout& ui_;
    FactoryInfoFlow& flow_;
    QPointer<Form3> form3_;
};

}  // namespace tiltlink::ui
