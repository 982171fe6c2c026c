#include "LiveDisplay.h"

#include <QLabel>
#include <QPlainTextEdit>

#include "BubbleLevel.h"
#include "Form1Layout.h"

namespace tiltlink::ui {

LiveDisplay::LiveDisplay(WindowContext& ctx) : ctx_(ctx), hex_(ctx.link) {}

static void SetText(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

void LiveDisplay::Report(const QList<RecordOutcome>& outcomes) {
    for (const auto& r : outcomes)
        if (!r.ok())
            ctx_.alert(QStringLiteral("记录没有写入: %1\n%2")
                           .arg(r.file.isEmpty() ? QStringLiteral("(没有文件)") : r.file, r.error));
}

bool LiveDisplay::HexTick() {
    const auto v = hex_.Tick();
    if (!v) return !hex_.Idle();
    auto& ui = ctx_.ui;
    ++framesShown_;
    label6Red_ = !label6Red_;
    ui.SetLabel6Red(label6Red_);
    SetText(ui.Label9, v->dump);
    SetText(ui.Label7, v->address);
    SetText(ui.Label10, v->x);
    SetText(ui.Label11, v->y);
    SetText(ui.Label13, v->temperature);
    SetText(ui.Label14, v->sumOk ? QStringLiteral("数据校验正确") : QStringLiteral("数据校验错误"));
    Report(ctx_.recorder.OnHexFrame(*v));
    ui.Bubble->SetBubbleFromAngles(v->xd, v->yd);
    SetText(ui.Label16, QStringLiteral("X角度") + v->x);
    SetText(ui.Label17, QStringLiteral("Y角度") + v->y);
    if (v->tilt.defined) SetText(ui.Label31, FormatFixed(v->tilt.theta, 3));
    if (ctx_.state.TiltCheckPending) {
        ui.Label36->setText(QString());
        ctx_.state.TiltCheckPending = false;
        if (v->tilt.defined) ui.Label36->setText(FormatGeneral(v->tilt.theta));
    }
    emit FrameShown();
    return !hex_.Idle();
}

bool LiveDisplay::AsciiTick() {
    const auto v = tiltlink::AsciiTick(ctx_.link, text_);
    if (v) {
        auto& ui = ctx_.ui;
        ui.Text2->setPlainText(v->display);
        ui.Text2->moveCursor(QTextCursor::End);
        ui.Bubble->SetBubbleFromAngles(v->x, v->y);
        SetText(ui.Label16, QStringLiteral("X角度") + FormatFixed(v->x, 2));
        SetText(ui.Label17, QStringLiteral("Y角度") + FormatFixed(v->y, 2));
    }
    return ctx_.link.BytesWaiting() != 0;
}

bool LiveDisplay::CalibTick() {
    auto& ui = ctx_.ui;
    SetText(ui.Label16, QString());
    SetText(ui.Label17, QString());
    if (const auto r = TextTick(ctx_.link, text_)) {
        ui.Text13->setPlainText(r->display);
        ui.Text13->moveCursor(QTextCursor::End);
        if (auto out = ctx_.recorder.OnCalibRead(r->bytes)) Report({*out});
    }
    return ctx_.link.BytesWaiting() != 0;
}

}  // namespace tiltlink::ui
