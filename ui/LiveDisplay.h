// The three readers of the sensor's output with what they show: the HEX reader (Timer2) with
// the live values, the bubble, the combined tilt, the tilt check and the record hooks; the
// ASCII reader (Timer3) and the calibration-output reader (Timer4) with their text logs.
#pragma once
#include <QObject>

#include "Readers.h"
#include "WindowContext.h"

namespace tiltlink::ui {

class LiveDisplay : public QObject {
    Q_OBJECT
  public:
    explicit LiveDisplay(WindowContext& ctx);

    bool HexTick();
    bool AsciiTick();
    bool CalibTick();

    TextReaderState& TextState() { return text_; }
    // Frames taken by the HEX reader since start (benchmarks compare it with frames sent).
    long long FramesShown() const { return framesShown_; }

  signals:
    // A HEX frame has been shown (after all labels are set).
    void FrameShown();

  private:
    void Report(const QList<RecordOutcome>& outcomes);

    WindowContext& ctx_;
    HexReader hex_;
    TextReaderState text_;
    bool label6Red_ = true;
    long long framesShown_ = 0;
};

}  // namespace tiltlink::ui
