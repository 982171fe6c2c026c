// tiltlink-sim as a user runs it: options, the device link, a clean stop on SIGTERM/SIGINT.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChamberFrames.h"
#include "ChamberProgramme.h"
#include "Frames.h"
#include "PtyRead.h"

// Runs the simulator executable as a child process and judges it from outside, by its exit status,
// the symlinks it puts up and the bytes read through them. Spawn starts the child and WaitExit
// polls for its end, so a hung tool becomes a failed check instead of a hung suite. The tests that
// use a link keep a fixed order: spawn, wait for the symlink, open it and exchange bytes, then
// signal the child, reap it and check that the symlink is gone. Link names contain the test
// process's pid, which keeps test processes running at the same time apart.
extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The argv entries point into exe and copy, so both must stay alive and unchanged until
// posix_spawn returns. The arguments are copied because argv needs writable char pointers and args
// is const.
pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string exe = TILTLINK_SIM_EXE;
    argv.push_back(exe.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's output goes to /dev/null, so a test can learn about an options error only from
    // the exit code.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Exit status of the process, or -1 when it has not ended within the time (it is killed then).
int WaitExit(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        // With WNOHANG, waitpid returns 0 while the child still runs, and the loop tries again
        // after 5 ms. A child ended by a signal gives -2, which no exit code (0 to 255) can equal,
        // so a tool that simply dies of SIGTERM fails a check for 0.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        std::this_thread::sleep_for(5ms);
    }
    kill(pid, SIGKILL);
    // This wait may block, since SIGKILL cannot be caught; it reaps the child so that no zombie is
    // left.
    waitpid(pid, &status, 0);
    return -1;
}

TEST(SimTool, OptionsAndExitCodes) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // The refused values cover text that is no number, numbers out of range, a repeated address
    // and a missing value. "1x" and "16ms" check that a number with trailing text is refused, not
    // read up to the first letter.
    const Case cases[] = {
        {{"--help"}, 0},
        {{"--sensors", "2,x"}, 2},
        {{"--sensors", "256"}, 2},
        {{"--sensors", "3,3"}, 2},
        {{"--seed"}, 2},
        {{"--frobnicate"}, 2},
        {{"--time-scale", "0"}, 2},
        {{"--time-scale", "-5"}, 2},
        {{"--time-scale", "1x"}, 2},
        {{"--time-scale", "inf"}, 2},
        {{"--time-scale"}, 2},
        {{"--adapter-latency", "0"}, 2},
        {{"--adapter-latency", "256"}, 2},
        {{"--adapter-latency", "16ms"}, 2},
    };
    for (const auto& c : cases) {
        const pid_t pid = Spawn(c.args);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(WaitExit(pid, 2000ms), c.exitCode) << c.args.front();
    }
}

TEST(SimTool, ServesTheLinkUntilStopped) {
    // Both rounds use the same link path, so the second round's wait for the symlink means
    // something only if the first child removed its own.
    for (int sig : {SIGTERM, SIGINT}) {
        const std::string link =
            (fs::temp_directory_path() / ("tiltlink-sim-tool-" + std::to_string(getpid())))
                .string();
        const pid_t pid = Spawn({"--link", link, "--sensors", "4,5"});
        ASSERT_GT(pid, 0);
        const auto end = std::chrono::steady_clock::now() + 2s;
        while (!fs::is_symlink(link) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(5ms);
        ASSERT_TRUE(fs::is_symlink(link));

        const int fd = ::open(link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        // Nothing is written to the link before this read, so the bytes must come from the
        // simulator unprompted.
        tiltlink::Bytes got;
        tiltlink::testing::ReadChunks(fd, 400ms, [&](std::span<const std::uint8_t> chunk) {
            got.insert(got.end(), chunk.begin(), chunk.end());
            return false;
        });
        ::close(fd);
        ASSERT_GE(got.size(), 12u);
        // The first 12 bytes are decoded without searching for a header, so the stream has to
        // begin on a frame boundary.
        const auto first = tiltlink::DecodeHexFrame(std::span(got).first(12));
        EXPECT_TRUE(first->sumOk);
        EXPECT_TRUE(first->address == 4 || first->address == 5);

        kill(pid, sig);
        EXPECT_EQ(WaitExit(pid, 2000ms), 0) << "signal " << sig;
        // symlink_status looks at the link itself. Plain exists(link) follows it and would also be
        // false for a dangling symlink left behind.
        EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    }
}

using tiltlink::testing::ReadText;

// The temperature byte of the last good HEX frame in the text; nullopt when there is none.
std::optional<int> LastHexTemperature(const std::string& text) {
    std::optional<int> last;
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // The window moves one byte at a time, so a text that starts in the middle of a frame still
    // yields the later ones. Adding to i, not subtracting from the unsigned size, keeps a text
    // shorter than a frame from wrapping round; the loop is then skipped.
    for (std::size_t i = 0; i + tiltlink::HexFrameSize <= bytes.size(); ++i) {
        const auto f = tiltlink::DecodeHexFrame(bytes.subspan(i, tiltlink::HexFrameSize));
        if (bytes[i] == tiltlink::HexHeader0 && f->sumOk) last = f->temperature;
    }
    return last;
}

TEST(SimTool, ChamberRunsItsProgrammeAtTheTimeScaleAndTheSensorsFollow) {
    const std::string base =
        (fs::temp_directory_path() / ("tiltlink-sim-chamber-" + std::to_string(getpid()))).string();
    const std::string link = base + "-sensor", chamberLink = base + "-chamber";
    // 600 chamber seconds a wall second: the one-minute soak at 60 degrees takes 0.1 s.
    const pid_t pid = Spawn({"--link", link, "--chamber-link", chamberLink, "--time-scale", "600"});
    ASSERT_GT(pid, 0);
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (!(fs::is_symlink(link) && fs::is_symlink(chamberLink)) &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(fs::is_symlink(chamberLink));

    const int chamber = ::open(chamberLink.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(chamber, 0);
    const auto built = tiltlink::BuildChamberProgramme({60, 60, 10, 0, 1});
    ASSERT_TRUE(built.Ok());
    std::string frames;
    for (const auto& body : built.programme.bodies) frames += tiltlink::ChamberFrame(body);
    frames += tiltlink::ChamberFrameAsStored(tiltlink::ChamberStartBody);
    ASSERT_EQ(::write(chamber, frames.data(), frames.size()), static_cast<ssize_t>(frames.size()));
    // Six line ends are five programme replies plus the one to the start frame; reaching them ends
    // the read before its 2 s limit.
    const std::string replies = ReadText(chamber, 2000ms, [](const std::string& t) {
        return std::count(t.begin(), t.end(), '\n') >= 6;
    });
    std::string expected;
    for (int i = 0; i < 5; ++i) expected += tiltlink::ChamberFrame("01WSD,OK");
    EXPECT_EQ(replies, expected + tiltlink::ChamberFrame("01WRD,OK"));

    // The programme is over within a wall second: last segment, no time left.
    std::optional<tiltlink::ChamberPollReading> poll;
    const auto pollEnd = std::chrono::steady_clock::now() + 3s;
    // The body runs at least once, and each pass replaces poll, so the checks after the loop see
    // the last reply only, or nullopt if that one did not decode.
    do {
        const std::string request = tiltlink::ChamberFrameAsStored(tiltlink::ChamberPollBody);
        ASSERT_EQ(::write(chamber, request.data(), request.size()),
                  static_cast<ssize_t>(request.size()));
        poll = tiltlink::DecodeChamberPoll(
            ReadText(chamber, 500ms, [](const std::string& t) { return t.size() >= 38; }));
    } while (!(poll && poll->segment == 2 && poll->MinutesLeftInSegment() == 0) &&
             std::chrono::steady_clock::now() < pollEnd);
    ASSERT_TRUE(poll.has_value());
    EXPECT_EQ(poll->segment, 2);
    EXPECT_EQ(poll->MinutesLeftInSegment(), 0);
    EXPECT_EQ(poll->totalTime, 1);
    ::close(chamber);

    // The sensor in the chamber reaches its 60 degrees within a few wall seconds.
    const int sensor = ::open(link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(sensor, 0);
    std::optional<int> temperature;
    const auto sensorEnd = std::chrono::steady_clock::now() + 5s;
    // An empty optional also differs from 60, so a pass without a good frame just reads again. The
    // predicate is never true, so each pass takes the newest temperature from its whole 300 ms
    // read.
    while (temperature != 60 && std::chrono::steady_clock::now() < sensorEnd)
        temperature =
            LastHexTemperature(ReadText(sensor, 300ms, [](const std::string&) { return false; }));
    ::close(sensor);
    EXPECT_EQ(temperature, 60);

    kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid, 2000ms), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(chamberLink)));
}

}  // namespace
