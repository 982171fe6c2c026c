// The device end of a pseudo-terminal: the program opens the slave path as if it were a
// serial port, the simulator reads and writes the master. The endpoint also keeps a slave
// descriptor of its own, so the pty does not hang up when the program closes its port and
// so the line speed the program has set can be read back.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tiltlink::sim {

class PtyEndpoint {
  public:
    PtyEndpoint() = default;
    ~PtyEndpoint();
    PtyEndpoint(const PtyEndpoint&) = delete;
    PtyEndpoint& operator=(const PtyEndpoint&) = delete;

    // Creates the pty (raw mode, 9600 baud) and, when linkPath is not empty, a symlink to the
    // slave (an existing symlink or file at that path is replaced). False with a reason on
    // failure; the endpoint is then closed.
    bool Open(const std::string& linkPath, std::string* error);
    // Closes both descriptors and removes the symlink: the device disappears for the program.
    void Close();
    bool IsOpen() const { return master_ >= 0; }

    const std::string& SlavePath() const { return slavePath_; }
    const std::string& LinkPath() const { return linkPath_; }
    int MasterFd() const { return master_; }

    // The output speed the program has set on the line, in baud; 0 when it is not one of the
    // standard rates or the endpoint is closed.
    int LineBaud() const;
    // Bytes written to the program that it has not read yet.
    int PendingForProgram() const;

    // Non-blocking read of what the program wrote; empty when nothing is there. Sets *hangup
    // when the master reports an error.
    std::vector<std::uint8_t> ReadAvailable(bool* hangup = nullptr);
    // Non-blocking write; returns the number of bytes the kernel took.
    std::size_t Write(std::span<const std::uint8_t> bytes);

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    std::string linkPath_;
};

// Speed constant of <termios.h> to baud and back; 0 / B0 for rates it does not know.
int BaudOfSpeed(unsigned speed);
unsigned SpeedOfBaud(int baud);

}  // namespace tiltlink::sim
