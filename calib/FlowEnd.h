// How a work flow ended, the same for every flow: it ran to its end, it refused to start (or
// to go on) because something it needs was not there (a closed port, an unusable input, a
// sensor without the mark it needs), the operator cancelled it (a file dialog or a question
// answered "取消"), or it tried and something failed (a sensor that did not answer, a
// calculation that failed, a write that did not go out). The reason is in the operator's
// words; it is empty when the flow ran to its end.
#pragma once
#include <QString>

namespace tiltlink {

struct FlowEnd {
    enum class Kind { Done, Refused, Cancelled, Failed };
    Kind kind = Kind::Done;
    QString reason;

    static FlowEnd Refused(const QString& why) { return {Kind::Refused, why}; }
    static FlowEnd Cancelled(const QString& why) { return {Kind::Cancelled, why}; }
    static FlowEnd Failed(const QString& why) { return {Kind::Failed, why}; }
    // A write to the sensor that did not go out: refused when the port was closed, failed
    // when the port was open and the write itself went wrong.
    static FlowEnd NotSent(bool portOpen, const QString& why) {
        return {portOpen ? Kind::Failed : Kind::Refused, why};
    }

    bool IsDone() const { return kind == Kind::Done; }
    bool operator==(const FlowEnd&) const = default;
};

// "Done", "Refused", "Cancelled", "Failed": for logs and test messages, not for the operator.
inline const char* FlowEndKindName(FlowEnd::Kind kind) {
    switch (kind) {
        case FlowEnd::Kind::Done:
            return "Done";
        case FlowEnd::Kind::Refused:
            return "Refused";
        case FlowEnd::Kind::Cancelled:
            return "Cancelled";
        case FlowEnd::Kind::Failed:
            return "Failed";
    }
    return "?";
}

}  // namespace tiltlink
