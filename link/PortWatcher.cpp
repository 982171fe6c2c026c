#include "PortWatcher.h"

#include <QDir>
#include <QFileInfo>

namespace tiltlink {

PortWatcher::PortWatcher(SerialLink& link, std::function<QString(int)> deviceOf, QObject* parent)
    : QObject(parent), link_(link), deviceOf_(std::move(deviceOf)) {
    timer_.setInterval(IntervalMs);
    connect(&timer_, &QTimer::timeout, this, &PortWatcher::Check);
    connect(&link_, &SerialLink::Lost, this, &PortWatcher::OnLost);
}

void PortWatcher::Arm(int port) {
    Stop();
    port_ = port;
    device_ = deviceOf_ ? deviceOf_(port) : QString();
    canonical_ = QFileInfo(device_).canonicalFilePath();
    ours_ = canonical_.isEmpty() ? QSet<QString>() : AliasesOf(canonical_);
}

void PortWatcher::Disarm() {
    Stop();
    port_ = 0;
    device_.clear();
    canonical_.clear();
    ours_.clear();
}

void PortWatcher::Stop() {
    timer_.stop();
    graceLooks_ = 0;
    lastFailure_ = OpenResult::NotFound;
    pointedOut_.clear();
}

void PortWatcher::OnLost(const QString& reason) {
    if (!Armed() || link_.IsOpen()) return;
    Stop();
    // The first look comes one interval later: a device that hangs up again at once is tried
    // at most a few times a second.
    timer_.start();
    emit WaitingFor(port_, device_, reason);
}

QList<QPair<QString, QString>> PortWatcher::Aliases() const {
    QList<QPair<QString, QString>> all;
    const QDir dir(aliasFolder_);
    if (!dir.exists()) return all;
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        all.append({f.absoluteFilePath(), f.canonicalFilePath()});
    return all;
}

QSet<QString> PortWatcher::AliasesOf(const QString& canonical) const {
    QSet<QString> names;
    for (const auto& [name, target] : Aliases())
        if (target == canonical) names.insert(name);
    return names;
}

void PortWatcher::Check() {
    if (!Armed() || !Watching()) return;
    if (link_.IsOpen()) {
        // Opened meanwhile by someone else's hand (the user's click goes through Arm).
        Stop();
        return;
    }
    if (deviceOf_ && deviceOf_(port_) != device_) {
        const int port = port_;
        const QString device = device_;
        Disarm();
        emit GaveUp(port, device);
        return;
    }
    const auto pointOut = [this](const QString& other) {
        if (pointedOut_.contains(other)) return;
        pointedOut_.insert(other);
        emit SeenElsewhere(port_, device_, other);
    };
    const QFileInfo now(device_);
    if (!ours_.isEmpty() && now.exists()) {
        // The path is back; whose is it? An adapter's aliases say which one it is.
        const QString target = now.canonicalFilePath();
        bool mine = false, other = false;
        for (const auto& [name, t] : Aliases()) {
            if (t != target) continue;
            (ours_.contains(name) ? mine : other) = true;
        }
        if (!mine && other) {
            pointOut(device_);  // another adapter now has the old name: not opened
            return;
        }
        if (!mine && ++graceLooks_ < AliasGraceLooks) return;
    }
    const OpenResult r = link_.Open(port_);
    if (r == OpenResult::Ok) {
        Stop();
        emit Reopened(port_, device_);
        return;
    }
    if (r == OpenResult::NotFound) {
        lastFailure_ = r;
        // The adapter may be back under another device node: point it out, do not take it.
        for (const auto& [name, target] : Aliases())
            if (ours_.contains(name) && !target.isEmpty() && target != canonical_) pointOut(target);
        return;
    }
    if (r != lastFailure_) emit TryFailed(port_, device_, r);
    lastFailure_ = r;
}

}  // namespace tiltlink
