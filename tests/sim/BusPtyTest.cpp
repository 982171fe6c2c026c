// The sensor bus on a real pseudo-terminal, seen from the program's side with plain POSIX
// termios: who answers, how fast bytes arrive, what a wrong line speed does, unplugging.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "Frames.h"
#include "OpCodes.h"
#include "PtyRead.h"
#include "SimBus.h"

namespace tiltlink::sim {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The program's end of the line.
class Port {
  public:
    explicit Port(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ >= 0) SetBaud(9600);
    }
    ~Port() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }

    void SetBaud(int baud) {
        termios tio{};
        tcgetattr(fd_, &tio);
        cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        cfsetispeed(&tio, SpeedOfBaud(baud));
        cfsetospeed(&tio, SpeedOfBaud(baud));
        tcsetattr(fd_, TCSANOW, &tio);
    }
    void Write(const Bytes& b) {
        ASSERT_EQ(::write(fd_, b.data(), b.size()), static_cast<ssize_t>(b.size()));
    }

    struct Chunk {
        Clock::time_point at;
        Bytes bytes;
    };
    // Everything that arrives within the time, chunk by chunk as the reads return it.
    std::vector<Chunk> ReadFor(std::chrono::milliseconds d) {
        std::vector<Chunk> out;
        testing::ReadChunks(fd_, d, [&](std::span<const std::uint8_t> chunk) {
            out.push_back({Clock::now(), Bytes(chunk.begin(), chunk.end())});
            return false;
        });
        return out;
    }
    Bytes ReadBytes(std::chrono::milliseconds d) {
        Bytes all;
        for (const auto& c : ReadFor(d)) all.insert(all.end(), c.bytes.begin(), c.bytes.end());
        return all;
    }

  private:
    int fd_ = -1;
};

// Valid HEX frames found anywhere in a byte stream.
std::vector<HexReading> HexFramesIn(const Bytes& b) {
    std::vector<HexReading> out;
    for (std::size_t i = 0; i + HexFrameSize <= b.size(); ++i) {
        if (b[i] != HexHeader0 || b[i + 1] != HexHeader1 || b[i + 2] != HexHeader2) continue;
        const auto r = DecodeHexFrame(std::span(b).subspan(i, HexFrameSize));
        if (r && r->sumOk) {
            out.push_back(*r);
            i += HexFrameSize - 1;
        }
    }
    return out;
}

class Bus : public ::testing::Test {
  protected:
    void SetUp() override {
        for (std::uint8_t a : {2, 3, 4}) ASSERT_TRUE(bus.AddSensor(a));
        std::string error;
        ASSERT_TRUE(bus.Start(link, &error)) << error;
        port = std::make_unique<Port>(link);
        ASSERT_TRUE(port->IsOpen());
    }
    void TearDown() override {
        port.reset();
        bus.Stop();
    }
    // Puts every sensor into single output and drops what is on the line.
    void Quiet() {
        port->Write(Concat({CommandFrame(2, OpSingleOutput), CommandFrame(3, OpSingleOutput),
                            CommandFrame(4, OpSingleOutput)}));
        port->ReadFor(150ms);
    }
    static Bytes Concat(std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }

    std::string link = (std::filesystem::temp_directory_path() /
                        ("tiltlink-bus-test-" + std::to_string(::getpid())))
                           .string();
    SimBus bus;
    std::unique_ptr<Port> port;
};

TEST_F(Bus, StreamsHexFromEverySensorAtPowerUp) {
    const auto frames = HexFramesIn(port->ReadBytes(500ms));
    int seen[256] = {};
    for (const auto& f : frames) ++seen[f.address];
    for (int a : {2, 3, 4}) EXPECT_GE(seen[a], 3) << "address " << a;
    EXPECT_EQ(frames.size(), static_cast<std::size_t>(seen[2] + seen[3] + seen[4]));
}

TEST_F(Bus, OnlyTheAddressedSensorAnswers) {
    Quiet();
    for (const auto& s : bus.States()) EXPECT_FALSE(s.continuous) << int{s.address};
    bus.SetTilt(3, {12.34, -5.67});
    std::this_thread::sleep_for(30ms);
    port->Write(CommandFrame(3, OpSingleOutput));
    const Bytes reply = port->ReadBytes(150ms);
    ASSERT_EQ(reply.size(), 12u);
    const auto r = DecodeHexFrame(reply);
    EXPECT_TRUE(r->sumOk);
    EXPECT_EQ(r->address, 3);
    EXPECT_EQ(r->x100, 1234);
    EXPECT_EQ(r->y100, -567);

    port->Write(CommandFrame(4, OpStatusQuery));
    EXPECT_EQ(port->ReadBytes(100ms), (Bytes{0, 0, 0, 0}));
    port->Write(CommandFrame(9, OpStatusQuery));  // nobody there
    EXPECT_TRUE(port->ReadBytes(100ms).empty());
}

TEST_F(Bus, OutputIsPacedAtTheWireRate) {
    std::atomic<int> hooked{0};
    std::atomic<Clock::rep> lastHook{0};  // the hook runs on the bus thread
    bus.SetFrameHook([&](std::uint8_t, TimePoint at, const std::vector<std::uint8_t>&) {
        lastHook = at.time_since_epoch().count();
        ++hooked;
    });
    Quiet();
    hooked = 0;
    const auto sent0 = bus.FramesSent(2);
    port->Write(CommandFrame(2, OpSingleOutput));
    const auto chunks = port->ReadFor(100ms);
    Bytes all;
    for (const auto& c : chunks) all.insert(all.end(), c.bytes.begin(), c.bytes.end());
    ASSERT_EQ(all.size(), 12u);
    // 12 bytes at 9600 baud take 12.5 ms: they come in pieces spread over most of that.
    EXPECT_GE(chunks.size(), 3u);
    EXPECT_GE(chunks.back().at - chunks.front().at, 8ms);
    EXPECT_EQ(bus.FramesSent(2) - sent0, 1u);
    EXPECT_EQ(hooked.load(), 1);
    EXPECT_LE(lastHook.load(), chunks.back().at.time_since_epoch().count());

    // Continuous at the fastest speed from three sensors: never more than 960 bytes a second.
    hooked = 0;
    const auto t0 = Clock::now();
    port->Write(Concat({CommandFrame(2, OpSpeed5), CommandFrame(3, OpSpeed5),
                        CommandFrame(4, OpSpeed5), CommandFrame(2, OpContinuousOutput),
                        CommandFrame(3, OpContinuousOutput), CommandFrame(4, OpContinuousOutput)}));
    const Bytes stream = port->ReadBytes(500ms);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    EXPECT_LE(static_cast<double>(stream.size()), 960.0 * seconds + 12.0);
    EXPECT_GE(stream.size(), 300u);  // the line is busy, not idle
    Quiet();
    std::uint64_t skipped = 0;
    for (const auto& s : bus.States()) skipped += s.counters.readingsSkipped;
    EXPECT_GT(skipped, 0u);  // 3 x 50 readings/s do not fit into 80 frames/s
    // Frames follow each other whole: none is cut by another sensor's frame.
    EXPECT_GE(HexFramesIn(stream).size() + 1, stream.size() / 12);
}

TEST_F(Bus, WrongLineSpeedGarblesBothWays) {
    struct Case {
        int lineBaud;
        double bytesPerFrame;  // what a UART at the line speed makes of a 12-byte frame
    };
    for (const Case c : {Case{4800, 6.0}, Case{19200, 24.0}, Case{38400, 48.0}}) {
        port->SetBaud(c.lineBaud);
        port->ReadFor(40ms);  // the bus notices a new line speed within a few milliseconds
        const Bytes garbage = port->ReadBytes(500ms);
        EXPECT_TRUE(HexFramesIn(garbage).empty()) << c.lineBaud;
        // About 3 sensors x 5 frames in the half second, each frame turned into that many bytes.
        EXPECT_NEAR(static_cast<double>(garbage.size()) / c.bytesPerFrame, 15.0, 4.0) << c.lineBaud;
        // Commands sent at the wrong speed are not understood.
        port->Write(CommandFrame(2, OpSpeed1));
        port->ReadFor(50ms);
        EXPECT_EQ(bus.State(2)->speed, DefaultSpeed) << c.lineBaud;
    }
    port->SetBaud(9600);
    port->ReadFor(40ms);
    EXPECT_GE(HexFramesIn(port->ReadBytes(300ms)).size(), 6u);
}

TEST_F(Bus, BaudPairThenReopenAtTheNewRate) {
    Quiet();
    // As the program does it: the pair at the old rate, then at once the new rate.
    port->Write(CommandPair(2, EnableBaud, OpBaud19200));
    port->SetBaud(19200);
    port->ReadFor(50ms);
    EXPECT_EQ(bus.State(2)->baud, 19200);
    EXPECT_EQ(bus.State(3)->baud, 9600);
    port->Write(CommandFrame(2, OpSingleOutput));
    const auto frames = HexFramesIn(port->ReadBytes(100ms));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].address, 2);
    // Sensor 3 is still at 9600 and does not understand 19200.
    port->Write(CommandFrame(3, OpSingleOutput));
    EXPECT_TRUE(HexFramesIn(port->ReadBytes(100ms)).empty());
    EXPECT_EQ(bus.LineBaud(), 19200);
}

TEST_F(Bus, ReadsRepliesThatTheProgramWaitsFor) {
    Quiet();
    const std::string code = "VX20-ABC";
    port->Write(BuildDownloadBlock(4, EnableFactoryInfo, OpWriteFactoryInfo,
                                   Bytes(code.begin(), code.end())));
    port->ReadFor(60ms);
    EXPECT_EQ(bus.State(4)->productCode, code);
    EXPECT_TRUE(bus.State(2)->productCode.empty());
    port->Write(CommandPair(4, EnableFactoryInfo, OpReadFactoryInfo));
    const Bytes info = port->ReadBytes(100ms);
    EXPECT_EQ(std::string(info.begin(), info.end()), "$" + code + "$\r\n");
    port->Write(CommandFrame(4, OpReadValues));
    EXPECT_EQ(port->ReadBytes(100ms).size(), 15u);
}

TEST_F(Bus, UnplugMakesTheDeviceDisappear) {
    bus.Unplug();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
    // The program's open port reports the loss.
    pollfd p{port->Fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 200), 1);
    EXPECT_TRUE(p.revents & (POLLHUP | POLLERR));
    std::uint8_t b;
    EXPECT_LE(::read(port->Fd(), &b, 1), 0);
    // Plugged in again: a new pty behind the same link, and the sensors kept their settings.
    port.reset();
    std::string error;
    ASSERT_TRUE(bus.Replug(&error)) << error;
    port = std::make_unique<Port>(link);
    ASSERT_TRUE(port->IsOpen());
    EXPECT_FALSE(HexFramesIn(port->ReadBytes(300ms)).empty());
}

TEST(BusSharedAddress, TwoSensorsAtOneAddressCollide) {
    // A commissioning mistake: two sensors hung on the bus with the same address, a third at
    // its own rate, all set up in single output so only asks are answered.
    SimBus bus;
    ASSERT_TRUE(bus.AddSensor(3, 0, {.continuous = false}));
    EXPECT_FALSE(bus.AddSensor(3, 0, {.continuous = false}));  // not without saying so
    ASSERT_TRUE(bus.AddSensor(3, 7, {.continuous = false, .shareAddress = true}));
    ASSERT_TRUE(bus.AddSensor(4, 0, {.baud = 19200, .continuous = false}));
    EXPECT_FALSE(bus.AddSensor(5, 0, {.baud = 2400}));  // no baud command for that rate
    std::string error;
    ASSERT_TRUE(bus.Start({}, &error)) << error;
    Port port(bus.DevicePath());
    ASSERT_TRUE(port.IsOpen());
    EXPECT_TRUE(port.ReadBytes(300ms).empty());  // set up silent: nobody streams

    for (int round = 0; round < 3; ++round) {
        port.Write(CommandFrame(3, OpSingleOutput));
        const Bytes reply = port.ReadBytes(100ms);
        // Both answer at once: the line carries noise for the length of one frame.
        EXPECT_NEAR(static_cast<double>(reply.size()), 12.0, 1.0) << round;
        EXPECT_TRUE(HexFramesIn(reply).empty()) << round;
    }
    EXPECT_EQ(bus.Line().collisions, 3u);
    const auto states = bus.States();
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0].counters.framesSent, 3u);
    EXPECT_EQ(states[1].counters.framesSent, 3u);

    // The sensor at its own rate answers clearly there, and only there.
    port.Write(CommandFrame(4, OpSingleOutput));
    EXPECT_TRUE(HexFramesIn(port.ReadBytes(100ms)).empty());
    port.SetBaud(19200);
    port.ReadFor(40ms);
    port.Write(CommandFrame(4, OpSingleOutput));
    const auto frames = HexFramesIn(port.ReadBytes(100ms));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].address, 4);
    EXPECT_EQ(bus.Line().collisions, 3u);  // sensors at other addresses never collide
    bus.Stop();
}

TEST(BusTimeScale, SensorsRunOnTheBusTime) {
    // A sensor streaming at power-up (10 readings a second): on a bus running twice as fast it
    // sends twice as many frames in the same wall time (its rate and start-up follow the bus
    // clock), but on a much faster one no more than the line's real speed allows, a frame's
    // real line time (12.5 ms at 9600 baud) and a pause after each.
    const auto count = [](double scale) {
        SimBus bus;
        bus.AddSensor(2);
        bus.SetTimeScale(scale);
        std::string error;
        EXPECT_TRUE(bus.Start({}, &error)) << error;
        Port port(bus.DevicePath());
        const auto frames = HexFramesIn(port.ReadBytes(600ms));
        bus.Stop();
        return frames.size();
    };
    const std::size_t slow = count(1), twice = count(2), fast = count(50);
    EXPECT_GE(slow, 4u);
    EXPECT_GE(2 * twice, 3 * slow) << slow << " frames at scale 1, " << twice << " at 2";
    const auto slot = 12.5ms + SimBus::StreamPause;
    EXPECT_GT(fast, twice) << fast << " frames at scale 50";
    EXPECT_LE(fast, static_cast<std::size_t>(600ms / slot) + 2) << fast << " frames at scale 50";
}

TEST(BusLifecycle, StopIsQuickAndRemovesTheLink) {
    const std::string link = (std::filesystem::temp_directory_path() /
                              ("tiltlink-stop-test-" + std::to_string(::getpid())))
                                 .string();
    SimBus bus;
    bus.AddSensor(2);
    ASSERT_TRUE(bus.Start(link));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_FALSE(bus.AddSensor(2));  // one address once
    Port port(link);
    ASSERT_TRUE(port.IsOpen());
    port.ReadFor(150ms);
    const auto t0 = Clock::now();
    bus.Stop();
    EXPECT_LT(Clock::now() - t0, 100ms);
    EXPECT_FALSE(bus.Running());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
}

}  // namespace
}  // namespace tiltlink::sim
