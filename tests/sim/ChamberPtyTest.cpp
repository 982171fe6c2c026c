// The simulated chamber on its pseudo-terminal: requests and replies through the line, the
// clock running at its time scale, and the sensor bus taking the chamber's temperature.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "ChamberFrames.h"
#include "ChamberProgramme.h"
#include "Frames.h"
#include "PtyRead.h"
#include "SimBus.h"
#include "SimChamber.h"

namespace tiltlink::sim {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// True once cond() holds, false when it still does not after the time.
bool WaitFor(const std::function<bool()>& cond, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (!cond()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Sends one request and collects the reply until it has `size` characters or the time is up.
std::string Exchange(int fd, const std::string& frame, std::size_t size) {
    if (::write(fd, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) return {};
    return testing::ReadText(fd, 1000ms, [&](const std::string& r) { return r.size() >= size; });
}

// The temperature byte of the last HEX frame from `address` within 300 ms on the bus line.
std::optional<int> LastHexTemperature(const std::string& device, std::uint8_t address) {
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    Bytes got;
    testing::ReadChunks(fd, 300ms, [&](std::span<const std::uint8_t> chunk) {
        got.insert(got.end(), chunk.begin(), chunk.end());
        return false;
    });
    ::close(fd);
    std::optional<int> last;
    for (std::size_t i = 0; i + HexFrameSize <= got.size(); ++i) {
        const auto f = DecodeHexFrame(std::span(got).subspan(i, HexFrameSize));
        if (got[i] == HexHeader0 && f->sumOk && f->address == address) last = f->temperature;
    }
    return last;
}

TEST(ChamberPty, ProgrammeThroughTheLine) {
    SimChamber chamber;
    std::string error;
    ASSERT_TRUE(chamber.Start({}, &error, 0.0)) << error;  // the clock moves only by Advance
    const int fd = ::open(chamber.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);

    const auto built = BuildChamberProgramme({-40, 80, 20, 10, 40});
    ASSERT_TRUE(built.Ok());
    // Noise before a request and a request cut short by the next one are both survived.
    const std::string noise =
        "\x7f\x02"
        "01WS";
    for (const auto& body : built.programme.bodies) {
        const std::string reply = Exchange(fd, noise + ChamberFrame(body), 13);
        EXPECT_EQ(reply, ChamberFrame("01WSD,OK")) << body;
    }
    EXPECT_EQ(Exchange(fd, ChamberFrameAsStored(ChamberStartBody), 13), ChamberFrame("01WRD,OK"));
    chamber.Advance(60.0);
    const auto poll = DecodeChamberPoll(Exchange(fd, ChamberFrameAsStored(ChamberPollBody), 38));
    ASSERT_TRUE(poll.has_value());
    EXPECT_EQ(poll->segment, 1);
    EXPECT_EQ(poll->MinutesLeftInSegment(), 9);
    // A minute into the ramp from 25 to -40 over 10 minutes, the set point is at 18.5.
    EXPECT_EQ(DecodeChamberOneWord(Exchange(fd, ChamberFrameAsStored(ChamberRecordReadBody), 18)),
              185);
    const std::string bad = Exchange(fd, ChamberFrameAsStored("01RRD,05,1,26,27,28,398F"), 16);
    EXPECT_EQ(bad, ChamberFrame("01RRD,NG,02"));
    ::close(fd);
    chamber.Stop();
    EXPECT_EQ(chamber.State().answered, 8u);
    EXPECT_EQ(chamber.State().refused, 1u);
}

TEST(ChamberPty, ClockRunsAtTheTimeScale) {
    SimChamber chamber;
    std::string error;
    ASSERT_TRUE(chamber.Start({}, &error, 600.0)) << error;
    const auto wallStart = Clock::now();
    const double clockStart = chamber.State().clockSeconds;
    // Ten programme minutes take a wall second at this scale.
    ASSERT_TRUE(WaitFor([&] { return chamber.State().clockSeconds - clockStart >= 600.0; }, 5s));
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    EXPECT_GT(wall, 0.9);
    ASSERT_TRUE(chamber.SetTimeScale(0.0));
    const double frozen = chamber.State().clockSeconds;
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(chamber.State().clockSeconds, frozen);
    chamber.Stop();
}

TEST(ChamberPty, SensorsTakeTheChambersTemperature) {
    SimChamber chamber;  // not started: its clock moves only by Advance
    chamber.SetLag(0.0);
    SimBus bus;
    ASSERT_TRUE(bus.AddSensor(2));
    ASSERT_TRUE(bus.AddSensor(3));
    std::string error;
    ASSERT_TRUE(bus.Start({}, &error)) << error;
    const auto ambient = [&](std::uint8_t a) { return bus.State(a)->ambientC; };

    bus.FollowChamber(chamber, 0.0);
    EXPECT_TRUE(bus.FollowingTemperature());
    chamber.SetTemperature(-40.0);
    EXPECT_TRUE(WaitFor([&] { return ambient(2) == -40.0 && ambient(3) == -40.0; }, 2s));
    // The ideal sensor's own thermometer reads it in its HEX output.
    EXPECT_TRUE(WaitFor([&] { return LastHexTemperature(bus.DevicePath(), 2) == -40; }, 3s));

    // With a lag of one minute on the chamber's clock, a minute gets 63 % of the way.
    // Each sensor starts from the temperature it has.
    bus.FollowChamber(chamber, 60.0);
    chamber.SetTemperature(20.0);
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(ambient(2), -40.0);  // the chamber's clock has not moved
    chamber.Advance(60.0);
    const double expected = 20.0 - 60.0 * std::exp(-1.0);
    EXPECT_TRUE(WaitFor([&] { return std::abs(ambient(3) - expected) < 1e-9; }, 2s)) << ambient(3);

    bus.StopFollowing();
    EXPECT_FALSE(bus.FollowingTemperature());
    chamber.Advance(600.0);
    std::this_thread::sleep_for(30ms);
    EXPECT_NEAR(ambient(3), expected, 1e-9);  // keeps what it had
    EXPECT_TRUE(bus.SetAmbientTemperature(3, 30.0));
    EXPECT_EQ(ambient(3), 30.0);
    bus.Stop();
}

TEST(ChamberPty, AnswersOnItsPty) {
    SimChamber chamber;
    std::string error;
    ASSERT_TRUE(chamber.Start({}, &error)) << error;
    const int fd = ::open(chamber.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    const std::string reply = Exchange(fd, ChamberFrameAsStored(ChamberPollBody), 38);
    ::close(fd);
    chamber.Stop();
    ASSERT_EQ(reply.size(), 38u);
    EXPECT_EQ(reply.substr(10, 4), "00FA");
}

}  // namespace
}  // namespace tiltlink::sim
