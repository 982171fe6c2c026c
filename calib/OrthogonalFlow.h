// The zero-plane and orthogonal calibration: preparation and record file, one armed record
// line per face, then the compensation that computes, downloads and shows the result.
#pragma once
#include <QObject>
#include <QString>
#include <array>

#include "FlowHost.h"

namespace tiltlink {

struct OrthogonalOutcome {
    QString version;     // Label36: version text, " " while running, or the component error
    QString versionTip;  // the reason behind a component error, for the tooltip of Label36
    std::array<QString, 4> merits;  // Label37-Label40: largest/smallest before and after
    // The result against the pass mark ("合格 ..." / "不合格 ..."); empty until judged.
    QString verdict;
    bool passed = false;
    bool downloaded = false;
    FlowEnd end;  // how the flow ended: Done when it ran to its end
};

class OrthogonalFlow : public QObject {
    Q_OBJECT
  public:
    explicit OrthogonalFlow(FlowHost& host) : host_(host) {}

    // "创建文件" (Command56): preparation, then the record file; true when it was made.
    bool CreateFile();
    // "记录..." (Command54): arms the next HEX frame; returns the button's next caption.
    QString RecordFace();
    // "正交补偿" (Command55).
    OrthogonalOutcome Compensate();
    // The cancel buttons (Command65, Command73): their pair, no question.
    void CancelOrthogonal();
    void CancelZero();

    // Caption of the record button after `faceIndex` presses.
    static QString FaceCaption(int faceIndex);

  signals:
    void Shown(const tiltlink::OrthogonalOutcome& outcome);

  private:
    OrthogonalOutcome Fail(OrthogonalOutcome o, FlowEnd end, const QString& tip = {});

    FlowHost& host_;
};

}  // namespace tiltlink
