/*
 * Puts sensor readings on the labels and the bubble, and limits how often HEX frames repaint them.
 * Show() only stores a frame; EndOfFrame() then calls Flush() at once or leaves it to a
 * single-shot timer, and Flush() paints the newest frame and emits FrameShown(). The run sample,
 * ASCII and calibration paths write to some of the same controls directly, so they call Flush()
 * first to keep an older waiting frame from overwriting them.
 */
#include "LiveDisplay.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <algorithm>

#include "BubbleLevel.h"
#include "Form1Layout.h"

namespace tiltlink::ui {

LiveDisplay::LiveDisplay(Form1Layout& ui, SerialLink& link, Recorder& recorder, Notices notices)
    : ui_(ui), link_(link), recorder_(recorder), notices_(std::move(notices)) {
    flushTimer_.setSingleShot(true);
    flushTimer_.setTimerType(Qt::PreciseTimer);
    connect(&flushTimer_, &QTimer::timeout, this, &LiveDisplay::Flush);
}

int LiveDisplay::RefreshIntervalMs() const {
    const QScreen* screen = ui_.Window()->screen();
    const double hz = screen ? screen->refreshRate() : 0.0;
    // A screen that reports no rate (or a nonsense one) is taken as 60 Hz.
    const double rate = hz >= 20.0 && hz <= 500.0 ? hz : 60.0;
    // The division is cut to whole milliseconds: 60 Hz gives 16 and 144 Hz gives 6.
    return std::max(1, static_cast<int>(1000.0 / rate));
}

void LiveDisplay::EndOfFrame() {
    ++framesWaiting_;
    if (flushTimer_.isActive()) return;  // the update at the end of this refresh shows it
    const int interval = RefreshIntervalMs();
    // Before the first update the clock is not valid, and the full interval stands in, so the
    // first frame is shown at once. At 60 Hz, a frame 10 ms after an update waits another 16 - 10
    // = 6 ms.
    const qint64 since = sinceUpdate_.isValid() ? sinceUpdate_.elapsed() : interval;
    if (since >= interval)
        Flush();
    else
        flushTimer_.start(static_cast<int>(interval - since));
}

void LiveDisplay::Flush() {
    flushTimer_.stop();
    // A frame stored by Show() but not yet counted by EndOfFrame() stays in newest_ for a later
    // call.
    if (framesWaiting_ == 0) return;
    if (newest_) {
        Paint(*newest_);
        newest_.reset();
    }
    sinceUpdate_.start();
    framesShown_ += framesWaiting_;
    framesWaiting_ = 0;
    // Emitted after the counters are settled, so a slot that reads FramesShown() finds this update
    // included.
    emit FrameShown();
}

static void SetText(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

// The two tests are independent: a resumed record is announced even when the outcome is otherwise
// a plain success, which alone stays silent.
void LiveDisplay::Report(const RecordOutcome& r) {
    if (r.resumed) notices_.status(tr("记录已恢复写入: %1").arg(r.file));
    if (r.ok()) return;
    notices_.alert(
        tr("记录没有写入: %1\n%2").arg(r.file.isEmpty() ? tr("(没有文件)") : r.file, r.error));
}

void LiveDisplay::AddDisplaySink(HexFeed& reading) {
    reading.AddSink(QStringLiteral("display"), [this](const HexView& v) { Show(v); });
}

// The check is captured by reference and must live as long as the reading can call this sink.
void LiveDisplay::AddTiltCheckSink(HexFeed& reading, TiltCheck& check) {
    reading.AddSink(QStringLiteral("tilt check"), [this, &check](const HexView& v) {
        if (const auto text = check.Take(v)) ui_.Label36->setText(*text);
    });
}

void LiveDisplay::Show(const HexView& v) { newest_ = v; }

void LiveDisplay::Paint(const HexView& v) {
    auto& ui = ui_;
    label6Red_ = !label6Red_;
    ui.SetLabel6Red(label6Red_);
    SetText(ui.Label9, v.dump);
    SetText(ui.Label7, v.address);
    SetText(ui.Label10, v.x);
    SetText(ui.Label11, v.y);
    SetText(ui.Label13, v.temperature);
    SetText(ui.Label14, v.sumOk ? tr("数据校验正确") : tr("数据校验错误"));
    ui.Bubble->SetBubbleFromAngles(v.xd, v.yd);
    SetText(ui.Label16, tr("X角度%1").arg(v.x));
    SetText(ui.Label17, tr("Y角度%1").arg(v.y));
    // An undefined tilt leaves the previous value on the label.
    if (v.tilt.defined) SetText(ui.Label31, FormatFixed(v.tilt.theta, 3));
}

void LiveDisplay::ShowRunSample(const RunSampleRead& r) {
    if (!r.x100 || !r.y100 || !r.temperature) return;
    Flush();  // a frame still waiting for the labels must not cover the sample later
    auto& ui = ui_;
    label6Red_ = !label6Red_;
    ui.SetLabel6Red(label6Red_);
    // The sample holds hundredths of a degree: 1234 becomes "12.34".
    const QString x = QString::number(*r.x100 / 100.0, 'f', 2);
    const QString y = QString::number(*r.y100 / 100.0, 'f', 2);
    SetText(ui.Label9, QString());  // no frame of the reader's to show
    SetText(ui.Label7, QString::number(r.address));
    SetText(ui.Label10, x);
    SetText(ui.Label11, y);
    SetText(ui.Label13, QString::number(*r.temperature));
    SetText(ui.Label14, tr("温度标定第%1轮采样").arg(r.pass));
    const double xd = *r.x100 / 100.0, yd = *r.y100 / 100.0;
    ui.Bubble->SetBubbleFromAngles(xd, yd);
    SetText(ui.Label16, tr("X角度%1").arg(x));
    SetText(ui.Label17, tr("Y角度%1").arg(y));
    if (const CombinedTiltResult tilt = CombinedTilt(xd, yd); tilt.defined)
        SetText(ui.Label31, FormatFixed(tilt.theta, 3));
}

bool LiveDisplay::AsciiTick() {
    const auto v = tiltlink::AsciiTick(link_, text_);
    if (v) {
        Flush();
        auto& ui = ui_;
        ui.Text2->setPlainText(v->display);
        // setPlainText() puts the cursor back at the start; moving it to the end scrolls to the
        // newest text.
        ui.Text2->moveCursor(QTextCursor::End);
        ui.Bubble->SetBubbleFromAngles(v->x, v->y);
        SetText(ui.Label16, tr("X角度%1").arg(FormatFixed(v->x, 2)));
        SetText(ui.Label17, tr("Y角度%1").arg(FormatFixed(v->y, 2)));
    }
    return link_.BytesWaiting() != 0;
}

// Clears both angle captions on each tick, even when nothing was read. It shares text_ with
// AsciiTick(), and its result tells the caller whether bytes are still waiting.
bool LiveDisplay::CalibTick() {
    Flush();
    auto& ui = ui_;
    SetText(ui.Label16, QString());
    SetText(ui.Label17, QString());
    if (const auto r = TextTick(link_, text_)) {
        ui.Text13->setPlainText(r->display);
        ui.Text13->moveCursor(QTextCursor::End);
        if (auto out = recorder_.OnCalibRead(r->bytes)) Report(*out);
    }
    return link_.BytesWaiting() != 0;
}

}  // namespace tiltlink::ui
