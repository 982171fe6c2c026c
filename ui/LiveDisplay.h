// What the three readers of the sensor's output show: the HEX reading's display sink (live
// values, the bubble, the combined tilt) and its tilt-check sink; the ASCII reader (Timer3)
// and the calibration-output reader (Timer4) with their text logs.
#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <optional>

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
    // Frames shown since start (benchmarks compare it with frames sent): frames the display
    // took whose update of the labels has been made, whether they were on the labels for a
    // screen refresh or a newer frame of the same refresh took their place.
    long long FramesShown() const { return framesShown_; }
    // Called once for each frame a HEX tick took, after every sink. The labels and the bubble
    // show the newest frame now, or, when they changed less than one screen refresh ago, at
    // the end of that refresh interval: however fast frames come, the display repaints at
    // most once a refresh.
    void EndOfFrame();
    // Puts the newest frame taken on the labels and the bubble now, if one waits for them.
    void Flush();
    // The least time between two updates of the labels: one refresh of the window's screen.
    int RefreshIntervalMs() const;

  signals:
    // Frames have been shown (once per update of the labels) and served to every sink.
    void FrameShown();

  private:
    void Show(const HexView& v);
    void Paint(const HexView& v);

    Form1Layout& ui_;
    SerialLink& link_;
    Recorder& recorder_;
    Notices notices_;
    TextReaderState text_;
    bool label6Red_ = true;
    long long framesShown_ = 0;
    // The newest frame the display took and has not put on the labels yet.
    std::optional<HexView> newest_;
    long long framesWaiting_ = 0;  // frames taken since the last update of the labels
    QTimer flushTimer_;            // single shot: the end of the refresh interval
    QElapsedTimer sinceUpdate_;    // since the last update of the labels
};

}  // namespace tiltlink::ui
