#include "QtSerialLink.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cmath>

namespace tiltlink {

QtSerialLink::QtSerialLink(const PortMap& map, QObject* parent) : SerialLink(parent), map_(map) {
    // Bounded: what the readers have not taken stays in the driver beyond this, so a device
    // flooding an unread port cannot grow the program's memory without end.
    port_.setReadBufferSize(ReadBufferBytes);
    connect(&port_, &QSerialPort::readyRead, this, &SerialLink::BytesArrived);
    connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialLink::OnError);
}

QtSerialLink::~QtSerialLink() { Close(); }

void QtSerialLink::Apply() {
    port_.setBaudRate(BaudOfSettings(settings_));
    port_.setParity(QSerialPort::NoParity);
    port_.setDataBits(QSerialPort::Data8);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
}

OpenResult QtSerialLink::ClassifyPermissionError() const {
    const QByteArray path = QFile::encodeName(device_);
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        // The device itself opens: what stopped QSerialPort was another program's lock.
        ::close(fd);
        return OpenResult::Busy;
    }
    if (errno == EBUSY) return OpenResult::Busy;
    if (errno == EACCES || errno == EPERM) return OpenResult::NoPermission;
    return OpenResult::Other;
}

OpenResult QtSerialLink::Open(int port) {
    Close();
    device_ = map_.Device(port);
    lastError_.clear();
    if (device_.isEmpty() || !QFileInfo::exists(device_)) {
        lastError_ = QStringLiteral("no such device");
        return OpenResult::NotFound;
    }
    port_.setPortName(device_);
    Apply();
    if (port_.open(QIODevice::ReadWrite)) {
        port_.clear();
        ++session_;
        return OpenResult::Ok;
    }
    const auto error = port_.error();
    lastError_ = port_.errorString();
    port_.clearError();
    if (error == QSerialPort::DeviceNotFoundError) return OpenResult::NotFound;
    if (error == QSerialPort::PermissionError) return ClassifyPermissionError();
    return OpenResult::Other;
}

void QtSerialLink::Close() {
    if (!port_.isOpen()) return;
    if (drainLoop_) {
        // Called from an event served by the drain of an earlier Close(): finish that close
        // now; the outer drain returns once this call has.
        drainLoop_->quit();
        drainLoop_ = nullptr;
        CloseNow();
        return;
    }
    const unsigned session = session_;
    Drain();
    // The drain served events: the device may have gone, or a nested Close()/Open() may have
    // taken over. Only the session this call began with is closed here.
    if (session_ == session && port_.isOpen()) CloseNow();
}

void QtSerialLink::CloseNow() {
    if (Unsent() > 0) port_.clear(QSerialPort::Output);
    port_.close();
}

bool QtSerialLink::SetSettings(const QString& settings) {
    if (BaudOfSettings(settings) <= 0) return false;
    settings_ = settings;
    if (port_.isOpen()) Apply();
    return true;
}

bool QtSerialLink::Write(const QByteArray& bytes) {
    if (!port_.isOpen() || drainLoop_) return false;
    if (port_.write(bytes) != bytes.size()) return false;
    // Hand the block to the driver now, so it leaves as one block and a close cannot lose it.
    PushOut();
    Tap(LinkDirection::Sent, bytes);
    return true;
}

QByteArray QtSerialLink::ReadAll() {
    QByteArray bytes = port_.readAll();
    if (!bytes.isEmpty()) Tap(LinkDirection::Received, bytes);
    return bytes;
}

long long QtSerialLink::Unsent() const {
    if (!port_.isOpen()) return 0;
    int queued = 0;
    if (::ioctl(static_cast<int>(port_.handle()), TIOCOUTQ, &queued) != 0) queued = 0;
    return port_.bytesToWrite() + queued;
}

void QtSerialLink::PushOut() {
    if (!port_.isOpen() || port_.bytesToWrite() == 0) return;
    pollfd p{static_cast<int>(port_.handle()), POLLOUT, 0};
    if (::poll(&p, 1, 0) == 1 && (p.revents & POLLOUT)) port_.flush();
}

int QtSerialLink::DrainBoundMs(long long bytes, int baud) {
    if (bytes <= 0) return 0;
    const double lineMs = baud > 0 ? std::ceil(bytes * 10'000.0 / baud) : DrainCapMs;
    return static_cast<int>(std::min<double>(DrainCapMs, lineMs + DrainMarginMs));
}

void QtSerialLink::Drain() {
    if (!port_.isOpen() || drainLoop_) return;
    PushOut();
    const long long unsent = Unsent();
    if (unsent == 0) return;
    const int boundMs = DrainBoundMs(unsent, BaudOfSettings(settings_));
    const unsigned session = session_;
    QElapsedTimer t;
    t.start();
    auto done = [&] {
        if (session_ != session || !port_.isOpen() || t.elapsed() >= boundMs) return true;
        PushOut();
        return Unsent() == 0;
    };
    if (!QCoreApplication::instance()) {
        // No event loop to serve (a link used outside an application): poll, still bounded.
        while (!done()) ::usleep(DrainCheckMs * 1000);
        return;
    }
    // QSerialPort writes on as the line takes bytes while the loop runs; the timer looks at the
    // driver's queue, which no event reports.
    QEventLoop loop;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    check.start(DrainCheckMs);
    drainLoop_ = &loop;
    loop.exec();
    if (drainLoop_ == &loop) drainLoop_ = nullptr;
}

void QtSerialLink::OnError(QSerialPort::SerialPortError error) {
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError &&
        error != QSerialPort::WriteError)
        return;
    if (!port_.isOpen()) return;
    const QString reason = port_.errorString();
    // The device is gone: closing stops the storm of read errors that an open dead port raises.
    port_.clearError();
    port_.close();
    emit Lost(reason);
}

}  // namespace tiltlink
