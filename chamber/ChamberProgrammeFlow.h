// "设置温箱": the staircase programme written into the chamber controller.
#pragma once
#include <QJsonObject>
#include <QObject>
#include <QString>

#include "ChamberHost.h"
#include "ChamberProgramme.h"
#include "FlowEnd.h"

namespace tiltlink {

// Empty when the answer is the controller's OK; otherwise what went wrong with frame `number`
// (1-based) of body `body`: refused with its code, or no answer.
QString ChamberWriteFailure(const std::string& answer, const std::string& body, int number);

struct ProgrammeOutcome {
    bool written = false;
    int hours = 0;  // the estimate of the success message
    // What was written, for the station record: start, end and step (°C), ramp and soak
    // times as the controller counts them, the temperatures of the staircase, the segments.
    QJsonObject programme;
    FlowEnd end;    // Done when the programme was written
};

class ChamberProgrammeFlow : public QObject {
    Q_OBJECT
  public:
    explicit ChamberProgrammeFlow(ChamberHost& host) : host_(host) {}
    ProgrammeOutcome SetUp(const ChamberProgrammeInput& input);

  signals:
    // The text of Label54 during the set-up ("请稍后！", then empty).
    void Progress(const QString& text);

  private:
    ChamberHost& host_;
};

}  // namespace tiltlink
