#include "QtSerialLink.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <cerrno>

namespace tiltlink {

QtSerialLink::QtSerialLink(const PortMap& map, QObject* parent) : SerialLink(parent), map_(map) {
    port_.setReadBufferSize(0);  // the device driver's buffer plus ours; never drop input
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
    Drain();
    port_.close();
}

bool QtSerialLink::SetSettings(const QString& settings) {
    if (BaudOfSettings(settings) <= 0) return false;
    settings_ = settings;
    if (port_.isOpen()) Apply();
    return true;
}

bool QtSerialLink::Write(const QByteArray& bytes) {
    if (!port_.isOpen()) return false;
    if (port_.write(bytes) != bytes.size()) return false;
    // Hand the block to the driver now, so it leaves as one block and a close cannot lose it.
    port_.flush();
    return true;
}

void QtSerialLink::Drain() {
    if (!port_.isOpen()) return;
    QElapsedTimer t;
    t.start();
    while (port_.bytesToWrite() > 0 && t.elapsed() < 500) port_.waitForBytesWritten(50);
    // Wait until the driver has put the bytes on the wire (its output queue is empty), bounded
    // so a stuck line cannot hang the window: a full 512-byte buffer at 1200 baud plus margin.
    const int fd = static_cast<int>(port_.handle());
    int queued = 0;
    while (fd >= 0 && ::ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0 && t.elapsed() < 5000)
        ::usleep(1000);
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
