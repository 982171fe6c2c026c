// tiltlink-sim as a user runs it: options, the device link, a clean stop on SIGTERM/SIGINT.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Frames.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string exe = TILTLINK_SIM_EXE;
    argv.push_back(exe.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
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
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        std::this_thread::sleep_for(5ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

TEST(SimTool, OptionsAndExitCodes) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    const Case cases[] = {
        {{"--help"}, 0},           {{"--sensors", "2,x"}, 2}, {{"--sensors", "256"}, 2},
        {{"--sensors", "3,3"}, 2}, {{"--seed"}, 2},           {{"--frobnicate"}, 2},
    };
    for (const auto& c : cases) {
        const pid_t pid = Spawn(c.args);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(WaitExit(pid, 2000ms), c.exitCode) << c.args.front();
    }
}

TEST(SimTool, ServesTheLinkUntilStopped) {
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
        tiltlink::Bytes got;
        const auto readEnd = std::chrono::steady_clock::now() + 400ms;
        while (std::chrono::steady_clock::now() < readEnd) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) == 1) {
                std::uint8_t buf[256];
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n > 0) got.insert(got.end(), buf, buf + n);
            }
        }
        ::close(fd);
        ASSERT_GE(got.size(), 12u);
        const auto first = tiltlink::DecodeHexFrame(std::span(got).first(12));
        EXPECT_TRUE(first->sumOk);
        EXPECT_TRUE(first->address == 4 || first->address == 5);

        kill(pid, sig);
        EXPECT_EQ(WaitExit(pid, 2000ms), 0) << "signal " << sig;
        EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    }
}

}  // namespace
