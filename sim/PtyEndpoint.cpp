/*
 * Runs a pseudo-terminal that stands in for a serial port. Open creates the master and slave pair,
 * sets the line up and publishes the slave under an optional symlink; Close undoes this and also
 * serves as the cleanup for a failed Open. Data passes through the master, while line speed and
 * unread bytes are queried through the slave descriptor kept here. The descriptors are
 * non-blocking, so reads and writes return at once with whatever was possible.
 */
#include "PtyEndpoint.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace tiltlink::sim {

namespace {
struct SpeedPair {
    speed_t speed;
    int baud;
};
// Termios speed constants are codes and need not equal the rate, hence the table. B0 is not
// listed, so 0 stands for an unknown speed in both directions.
constexpr SpeedPair Speeds[] = {
    {B50, 50},       {B75, 75},         {B110, 110},       {B134, 134},       {B150, 150},
    {B200, 200},     {B300, 300},       {B600, 600},       {B1200, 1200},     {B1800, 1800},
    {B2400, 2400},   {B4800, 4800},     {B9600, 9600},     {B19200, 19200},   {B38400, 38400},
    {B57600, 57600}, {B115200, 115200}, {B230400, 230400}, {B460800, 460800}, {B921600, 921600}};
}  // namespace

int BaudOfSpeed(unsigned speed) {
    for (const auto& s : Speeds)
        if (s.speed == speed) return s.baud;
    return 0;
}

unsigned SpeedOfBaud(int baud) {
    for (const auto& s : Speeds)
        if (s.baud == baud) return s.speed;
    return B0;
}

PtyEndpoint::~PtyEndpoint() { Close(); }

bool PtyEndpoint::Open(const std::string& linkPath, std::string* error) {
    // Reopening first releases the previous pty and its link.
    Close();
    // The message is built before Close, whose own system calls could overwrite errno.
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + std::strerror(errno);
        Close();
        return false;
    };
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0) return fail("posix_openpt");
    // The slave can be opened only after the grant and unlock steps.
    if (grantpt(master_) != 0) return fail("grantpt");
    if (unlockpt(master_) != 0) return fail("unlockpt");
    char name[128] = {};
    if (ptsname_r(master_, name, sizeof name) != 0) return fail("ptsname_r");
    slavePath_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slave_ < 0) return fail("open slave");

    // Raw from the start: no echo, no line editing, no CR/LF translation, 8N1 at 9600.
    termios tio{};
    if (tcgetattr(slave_, &tio) != 0) return fail("tcgetattr");
    cfmakeraw(&tio);
    // CLOCAL ignores modem control lines and CREAD enables the receiver.
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, B9600);
    cfsetospeed(&tio, B9600);
    // The speed setters above change only the local struct; this call applies it to the line.
    if (tcsetattr(slave_, TCSANOW, &tio) != 0) return fail("tcsetattr");

    if (!linkPath.empty()) {
        std::error_code ec;
        // symlink_status does not follow the link, so a dangling link left by an earlier run is
        // found too. A directory is left alone, and creating the link then fails.
        const auto status = std::filesystem::symlink_status(linkPath, ec);
        if (!ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status))
            std::filesystem::remove(linkPath, ec);
        std::filesystem::create_symlink(slavePath_, linkPath, ec);
        if (ec) {
            if (error) *error = "symlink " + linkPath + ": " + ec.message();
            Close();
            return false;
        }
        // Recorded only after success, so Close never removes a link that Open did not create.
        linkPath_ = linkPath;
    }
    return true;
}

void PtyEndpoint::Close() {
    if (!linkPath_.empty()) {
        std::error_code ec;
        // Only remove the link if it still points at our slave (someone may have re-used it).
        const auto target = std::filesystem::read_symlink(linkPath_, ec);
        if (!ec && target == slavePath_) std::filesystem::remove(linkPath_, ec);
        linkPath_.clear();
    }
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    // With the descriptors at -1 and the link path empty, a second Close does nothing. The slave
    // path keeps its last value.
    master_ = slave_ = -1;
}

int PtyEndpoint::LineBaud() const {
    if (slave_ < 0) return 0;
    termios tio{};
    // Line settings belong to the terminal, not to a descriptor, so this one sees what the program
    // has set.
    if (tcgetattr(slave_, &tio) != 0) return 0;
    return BaudOfSpeed(cfgetospeed(&tio));
}

int PtyEndpoint::PendingForProgram() const {
    if (slave_ < 0) return 0;
    int n = 0;
    // On the slave this counts input waiting there, which is what was written to the master.
    if (ioctl(slave_, FIONREAD, &n) != 0) return 0;
    return n;
}

std::vector<std::uint8_t> PtyEndpoint::ReadAvailable(bool* hangup) {
    std::vector<std::uint8_t> out;
    if (hangup) *hangup = false;
    if (master_ < 0) return out;
    std::uint8_t buf[1024];
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            out.insert(out.end(), buf, buf + n);
            continue;
        }
        // An interrupted read also ends the loop; unread bytes stay in the kernel for the next
        // call.
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
        // Reached on end of file or another error; bytes read before it are still returned.
        if (hangup) *hangup = true;
        break;
    }
    return out;
}

// Makes a single attempt, so the result can be short and the caller keeps the remainder. An error
// returns 0, just like a full buffer.
std::size_t PtyEndpoint::Write(std::span<const std::uint8_t> bytes) {
    if (master_ < 0 || bytes.empty()) return 0;
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

}  // namespace tiltlink::sim
