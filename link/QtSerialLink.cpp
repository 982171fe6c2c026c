#include "QtSerialLink.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace tiltlink {

QtSerialLink::QtSerialLink(const PortMap& map, QObject* parent) : SerialLink(parent), map_(map) {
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
    // QSerialPort locks the name it opens; through a symlink (a /dev/serial/by-id name, the
    // simulator's link) that lock would not meet the one another program took on the device
    // itself, and the device would be opened under its nose. Opening the device node behind
    // the name makes both programs take the same lock.
    const QString node = QFileInfo(device_).canonicalFilePath();
    port_.setPortName(node.isEmpty() ? device_ : node);
    Apply();
    // QSerialPort only writes: the receiving thread reads, so nothing else may take bytes.
    if (port_.open(QIODevice::WriteOnly)) {
        port_.clear();
        ++session_;
        if (StartReceiving()) return OpenResult::Ok;
        port_.close();
        return OpenResult::Other;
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
    StopReceiving();
    received_.Clear();
    if (Unsent() > 0) port_.clear(QSerialPort::Output);
    port_.close();
}

bool QtSerialLink::StartReceiving() {
    received_.Clear();
    // The write side holds the device exclusively; lift that for the moment of the second open.
    const int writeFd = static_cast<int>(port_.handle());
    ::ioctl(writeFd, TIOCNXCL);
    const QByteArray path = QFile::encodeName(device_);
    readFd_ = ::open(path.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const int openErrno = errno;
    ::ioctl(writeFd, TIOCEXCL);
    if (readFd_ < 0) {
        lastError_ = QString::fromLocal8Bit(std::strerror(openErrno));
        return false;
    }
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        lastError_ = QString::fromLocal8Bit(std::strerror(errno));
        ::close(readFd_);
        readFd_ = -1;
        return false;
    }
    stopReceiving_ = false;
    arrivalPosted_ = false;
    receiver_ = std::thread(
        [this, fd = readFd_, wake = wakeFd_, session = session_] { Receive(fd, wake, session); });
    return true;
}

void QtSerialLink::StopReceiving() {
    if (receiver_.joinable()) {
        stopReceiving_ = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(wakeFd_, &one, sizeof one);
        receiver_.join();
    }
    if (readFd_ >= 0) ::close(readFd_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
    readFd_ = wakeFd_ = -1;
}

double QtSerialLink::ReceiverCpuSeconds() const {
    if (!receiver_.joinable()) return 0.0;
    clockid_t id{};
    timespec ts{};
    if (pthread_getcpuclockid(const_cast<std::thread&>(receiver_).native_handle(), &id) != 0 ||
        clock_gettime(id, &ts) != 0)
        return 0.0;
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

void QtSerialLink::Receive(int fd, int wake, unsigned session) {
    const auto lost = [&](const QString& reason) {
        QMetaObject::invokeMethod(
            this, [this, session, reason] { OnReceiveLost(session, reason); },
            Qt::QueuedConnection);
    };
    QByteArray chunk(4096, Qt::Uninitialized);
    int emptyReads = 0;
    while (!stopReceiving_) {
        // Bounded: while the readers have not taken this much, what comes stays in the driver,
        // so a device flooding an unread port cannot grow the program's memory without end.
        const bool room = received_.Size() < ReadBufferBytes;
        pollfd p[2] = {{fd, static_cast<short>(room ? POLLIN : 0), 0}, {wake, POLLIN, 0}};
        if (::poll(p, 2, room ? -1 : 50) < 0) {
            if (errno == EINTR) continue;
            lost(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        if (p[1].revents & POLLIN) {
            std::uint64_t v = 0;
            [[maybe_unused]] const auto n = ::read(wake, &v, sizeof v);
        }
        if (stopReceiving_) return;
        if (p[0].revents & (POLLERR | POLLNVAL)) {
            lost(QStringLiteral("device error"));
            return;
        }
        if (!(p[0].revents & (POLLIN | POLLHUP))) continue;
        const ssize_t n = ::read(fd, chunk.data(), static_cast<size_t>(chunk.size()));
        if (n > 0) {
            emptyReads = 0;
            received_.Push(QByteArray(chunk.constData(), n), SteadyEpochUs());
            if (!arrivalPosted_.exchange(true))
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        arrivalPosted_ = false;
                        emit BytesArrived();
                    },
                    Qt::QueuedConnection);
            // Let what follows gather for a moment, to be taken by one read (a stop still
            // ends the pause at once).
            pollfd w{wake, POLLIN, 0};
            const timespec gather{0, GatherUs * 1000L};
            ::ppoll(&w, 1, &gather, nullptr);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n < 0) {
            lost(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        // Nothing read although the line said there was: a hang-up, or (rarely) a wake-up
        // without data. A hang-up keeps saying so.
        if (p[0].revents & POLLHUP || ++emptyReads > 100) {
            lost(QStringLiteral("device hung up"));
            return;
        }
        ::usleep(1000);
    }
}

void QtSerialLink::OnReceiveLost(unsigned session, const QString& reason) {
    if (session != session_ || !port_.isOpen()) return;
    LoseDevice(reason);
}

void QtSerialLink::LoseDevice(const QString& reason) {
    StopReceiving();
    received_.Clear();
    port_.clearError();
    port_.close();
    emit Lost(reason);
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

std::vector<ArrivedBlock> QtSerialLink::ReadBlocks() {
    const bool wasFull = received_.Size() >= ReadBufferBytes;
    auto blocks = received_.Take();
    if (wasFull && wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(wakeFd_, &one, sizeof one);
    }
    TapBlocks(blocks);
    return blocks;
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
    // The device is gone: closing stops the storm of errors that an open dead port raises.
    LoseDevice(port_.errorString());
}

}  // namespace tiltlink
