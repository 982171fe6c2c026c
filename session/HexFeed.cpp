/*
 * Hands each frame from the HEX reader to the sinks in turn and lets an armed tilt check take one
 * frame.
 */
#include "HexFeed.h"

namespace tiltlink {

void HexFeed::AddSink(const QString& name, Sink sink) {
    sinks_.emplace_back(name, std::move(sink));
}

void HexFeed::RemoveSink(const QString& name) {
    // Takes off every sink of that name; an unknown name changes nothing.
    std::erase_if(sinks_, [&name](const auto& s) { return s.first == name; });
}

QStringList HexFeed::SinkNames() const {
    QStringList out;
    for (const auto& s : sinks_) out.append(s.first);
    return out;
}

bool HexFeed::Tick() {
    for (const HexView& v : reader_.Tick()) {
        ++frames_;
        for (const auto& s : sinks_) s.second(v);
    }
    return !reader_.Idle();
}

std::optional<QString> TiltCheck::Take(const HexView& v) {
    if (!pending_) return std::nullopt;
    // Disarmed first, so one Arm() yields one answer, even when the tilt is undefined.
    pending_ = false;
    return v.tilt.defined ? FormatGeneral(v.tilt.theta) : QString();
}

}  // namespace tiltlink
