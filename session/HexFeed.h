// The HEX feed: a reading as a source with sinks: each frame the HEX reader takes goes, in the
// order the sinks were added, to every consumer (the display, the record hooks, the tilt check and
// any later one such as a chart). Each consumer is armed through its own small API; the
// reader itself never changes when a consumer is added.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "Readers.h"

namespace tiltlink {

class HexFeed {
  public:
    using Sink = std::function<void(const HexView&)>;
    explicit HexFeed(SerialLink& link) : reader_(link) {}

    // Appends a consumer; the name is for tests and diagnostics.
    void AddSink(const QString& name, Sink sink);
    // Takes a consumer off (one that goes before the feed does).
    void RemoveSink(const QString& name);
    QStringList SinkNames() const;

    // One tick of the HEX reader (Timer2): each frame taken goes to every sink in order.
    // True when the reader wants the next tick even without new bytes.
    bool Tick();
    long long FramesTaken() const { return frames_; }

  private:
    HexReader reader_;
    std::vector<std::pair<QString, Sink>> sinks_;
    long long frames_ = 0;
};

// The tilt check of the orthogonal tab: armed by its button, it takes the combined tilt of
// the next frame (an empty text when the tilt is undefined).
class TiltCheck {
  public:
    void Arm() { pending_ = true; }
    bool Pending() const { return pending_; }
    std::optional<QString> Take(const HexView& view);

  private:
    bool pending_ = false;  // TiltCheckPending
};

}  // namespace tiltlink
