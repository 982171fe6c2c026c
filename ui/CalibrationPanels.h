// The precision (angle) calibration on "精度标定" and the zero-plane and orthogonal
// calibration on "正交标定": each handler reads its controls, runs its steps in order (the
// waits inside are nested event loops) and shows what comes back.
#pragma once
#include <QObject>
#include <QPointer>

#include "Status.h"
#include "WindowContext.h"

namespace tiltlink::calc {
struct Result;
}

namespace tiltlink::ui {

class FigureWindow;

class CalibrationPanels : public QObject {
    Q_OBJECT
  public:
    explicit CalibrationPanels(WindowContext& ctx);

    // Precision calibration
    void OnCreatePrecisionFile();  // Command51
    void OnAccelOutput();          // Command57
    void OnRecordAccel();          // Command49
    void OnAngleCompensation();    // Command45
    // Orthogonal calibration
    void OnCreateOrthoFile();    // Command56
    void OnRecordFace();         // Command54
    void OnOrthoCompensation();  // Command55
    void OnCloseFigure();        // Command81, either index

    int AccelRecordCount() const { return accelRecordCount_; }
    // The file last chosen in the precision panel's dialog.
    const QString& PrecisionDialogFile() const { return dialog1File_; }
    // The figure windows open now (tests read and close them).
    QList<FigureWindow*> Figures() const;

    // Caption of the record button after `faceIndex` presses.
    static QString FaceCaption(int faceIndex);

  private:
    CalibrationPort Port();
    // Shows the figure and waits until "关图 " or the figure's own close box clears FigureOpen.
    void ShowFigureAndWait(const QString& title, const calc::Result& result);
    // A record file made anew with its empty first line; a failure is told to the operator.
    bool CreateRecordFile(const QString& file);

    WindowContext& ctx_;
    int accelRecordCount_ = 0;
    QString dialog1File_;
    QList<QPointer<FigureWindow>> figures_;
};

}  // namespace tiltlink::ui
