// What the three readers of the sensor's output show: the HEX reading's display sink (live
// values, the bubble, the combined tilt) and its tilt-check sink; the ASCII reader (Timer3)
// and the calibration-output reader (Timer4) with their text logs.
#pragma once
#include <QObject>

#include "ChamberRun.h"
#include "HexFeed.h"
#include "Notices.h"
#include "Recorder.h"

namespace tiltlink::ui {

class Form1Layout;

class LiveDisplay : public QObject {
    Q_OBJECT
  public:
    LiveDisplay(Form1Layout& ui, SerialLink& link, Recorder& recorder, Notices notices);

    // The display comes first among the sinks of the HEX reading; the tilt check last.
    void AddDisplaySink(HexFeed& reading);
    void AddTiltCheckSink(HexFeed& reading, TiltCheck& check);

    // A temperature run keeps the HEX reader off for hours; its sampling of the followed
    // address takes the reader's place: the HEX fields and the bubble show the sampled angles
    // and temperature, the check field says where they come from. A read without its HEX
    // reply changes nothing.
    void ShowRunSample(const RunSampleRead& read);

    // Tells the user a record line was not written.
    void Report(const RecordOutcome& outcome);

    bool AsciiTick();
    bool CalibTick();

    TextReaderState& TextState() { return text_; }
    // Frames shown since start (benchmarks compare it with frames sent).
    long long FramesShown() const { return framesShown_; }
    // Called once for each frame a HEX tick took.
    void EndOfFrame() {
        ++framesShown_;
        emit FrameShown();
    }

  signals:
    // A HEX frame has been shown and served to every sink.
    void FrameShown();

  private:
    void Show(const HexView& v);

    Form1Layout& ui_;
    SerialLink& link_;
    Recorder& recorder_;
    Notices notices_;
    TextReaderState text_;
    bool label6Red_ = true;
    long long framesShown_ = 0;
};

}  // namespace tiltlink::ui
