// What the status line says while a lost port is watched for its return, the same for the
// sensor port and the chamber port; `name` is the port as the operator knows it ("串口1",
// "温箱串口3").
#pragma once
#include <QCoreApplication>
#include <QString>

namespace tiltlink::ui::port_watch {

inline QString Waiting(const QString& name) {
    return QCoreApplication::translate("PortWatchWords", "%1已断开, 等待重新连接…").arg(name);
}
inline QString StillWaiting(const QString& name, const QString& failure) {
    return QCoreApplication::translate("PortWatchWords", "%1: %2, 继续等待重新连接…")
        .arg(name, failure);
}
inline QString Reopened(const QString& name) {
    return QCoreApplication::translate("PortWatchWords", "%1已重新连接").arg(name);
}
inline QString SeenElsewhere(const QString& name, const QString& other) {
    return QCoreApplication::translate("PortWatchWords",
                                       "%1的适配器可能以另一个名字出现: %2, 没有自动打开; "
                                       "如要使用, 请在\"串口设置\"中选择")
        .arg(name, other);
}
inline QString GaveUp(const QString& name) {
    return QCoreApplication::translate("PortWatchWords", "%1已改为其他设备, 不再等待重新连接")
        .arg(name);
}

}  // namespace tiltlink::ui::port_watch
