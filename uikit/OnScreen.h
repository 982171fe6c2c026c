// Keeps a top-level window inside the available area of its screen whenever it is shown: a
// window centred over a narrower parent, or remembered at a place that is no longer on any
// screen, opens whole instead of partly off the screen.
#pragma once
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace tiltlink {

// The available area of the screen that holds most of the window: the one under its centre,
// else the one it belongs to, else the primary screen.
inline QRect AvailableAreaFor(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Moves (and when it is larger than the area, shrinks as far as its minimum size allows) the
// window so that its frame lies inside the available area. A window already inside stays put.
inline void FitOnScreen(QWidget* window) {
    const QRect area = AvailableAreaFor(window);
    if (area.isEmpty()) return;
    QRect frame = window->frameGeometry();
    const QSize border = frame.size() - window->geometry().size();  // the window manager's frame
    if (frame.width() > area.width() || frame.height() > area.height()) {
        const QSize inner(std::max(window->minimumWidth(), area.width() - border.width()),
                          std::max(window->minimumHeight(), area.height() - border.height()));
        window->resize(inner.boundedTo(window->size()));
        frame.setSize(window->size() + border);
    }
    const int x = std::clamp(frame.left(), area.left(),
                             std::max(area.left(), area.right() + 1 - frame.width()));
    const int y = std::clamp(frame.top(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top()) window->move(x, y);  // move() places the frame
}

namespace detail {
class OnScreenKeeper final : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A window laid into another one (a page of a tab strip) is not fitted.
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            QPointer<QWidget> window = static_cast<QWidget*>(watched);
            FitOnScreen(window);
            // The window manager may place the window or add its frame just after the show.
            QTimer::singleShot(0, window, [window] {
                if (window && window->isVisible()) FitOnScreen(window);
            });
        }
        return false;
    }
};
}  // namespace detail

// Fits the window onto its screen every time it is shown. Call once, in its constructor.
inline void KeepOnScreen(QWidget* window) {
    window->installEventFilter(new detail::OnScreenKeeper(window));
}

}  // namespace tiltlink
