// The far end of a pseudo-terminal, raw, as a device holds it: the test writes to and reads
// from `master`, the program opens `slave`. One slave descriptor is kept open so the line stays
// up between the program's opens; Unplug() hangs the line up as a pulled adapter does.
#pragma once
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <cstdlib>

#include "PtyRead.h"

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
        if (bytes <= 0) return out;
        ReadChunks(master, std::chrono::milliseconds(timeoutMs),
                   [&](std::span<const std::uint8_t> chunk) {
                       out.append(reinterpret_cast<const char*>(chunk.data()),
                                  static_cast<qsizetype>(chunk.size()));
                       return out.size() >= bytes;
                   });
        return out;
    }

    int master = -1, keep = -1;
    QString slave;
};

}  // namespace tiltlink::testing
