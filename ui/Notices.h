// How panels tell the user something without stopping the window: a short note in the
// status line, or a message that must be seen (shown in a non-modal box).
#pragma once
#include <QString>
#include <functional>

namespace tiltlink::ui {

struct Notices {
    std::function<void(const QString&)> status;
    std::function<void(const QString&)> alert;
    // A note with the system's detail (a device path, an error text) in the status tooltip;
    // without it the note goes to `status`.
    std::function<void(const QString&, const QString&)> statusDetail = {};
};

}  // namespace tiltlink::ui
