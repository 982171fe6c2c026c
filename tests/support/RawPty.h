// The far end of a pseudo-terminal, raw, as a device holds it: the test writes to and reads
// from `master`, the program opens `slave`. One slave descriptor is kept open so the line stays
// up between the program's opens; Unplug() hangs the line up as a pulled adapter does.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <cstdlib>

namespace tiltlink::testing {

struct RawPty {
    RawPty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        slave = QString::fromLocal8Bit(ptsname(master));
        keep = ::open(ptsname(master), O_RDWR | O_NOCTTY);
        termios t{};
        tcgetattr(keep, &t);
        cfmakeraw(&t);
        tcsetattr(keep, TCSANOW, &t);
    }
    ~RawPty() { Unplug(); }
    RawPty(const RawPty&) = delete;
    RawPty& operator=(const RawPty&) = delete;

    void Unplug() {
        if (keep >= 0) ::close(keep), keep = -1;
        if (master >= 0) ::close(master), master = -1;
    }
    // What the program wrote: up to `bytes` bytes, waiting at most timeoutMs.
    QByteArray Read(int bytes, int timeoutMs) {
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (out.size() < bytes && t.elapsed() < timeoutMs) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) {
                char buf[256];
                const auto n = ::read(master, buf, sizeof buf);
                if (n > 0) out.append(buf, static_cast<int>(n));
            }
        }
        return out;
    }

    int master = -1, keep = -1;
    QString slave;
};

}  // namespace tiltlink::testing
