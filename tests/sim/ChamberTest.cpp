// The simulated chamber controller: the replies the chamber link reads at fixed positions.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "SimChamber.h"

namespace tiltlink::sim {
namespace {

// Word n of a read reply sits at characters 11+5n to 14+5n, counted from 1.
std::string WordAt(const std::string& reply, int n) {
    return reply.substr(static_cast<std::size_t>(10 + 5 * n), 4);
}

TEST(Chamber, ReadRepliesHaveTheirWordsAtFixedPositions) {
    struct Case {
        double temperature;
        const char* word;
    };
    for (const Case c : {Case{25.3, "00FD"}, Case{-40.0, "FE70"}, Case{80.0, "0320"}}) {
        SimChamber chamber;
        chamber.SetTemperature(c.temperature);
        const std::string five = chamber.Answer("01RRD,05,1,26,27,28,398E");
        ASSERT_EQ(five.size(), 38u) << five;  // the poll waits for at least 38 characters
        EXPECT_EQ(five.front(), '\x02');
        EXPECT_EQ(five.substr(five.size() - 2), "\r\n");
        EXPECT_EQ(WordAt(five, 0), c.word);
        for (int n = 1; n < 5; ++n) EXPECT_EQ(WordAt(five, n), "0000");
        // The set-point read goes without a sum; its reply has 18 characters.
        const std::string one = chamber.Answer("01RRD,01,133");
        ASSERT_EQ(one.size(), 18u) << one;
        EXPECT_EQ(WordAt(one, 0), c.word);
    }
}

TEST(Chamber, WritesAreKeptAndBadRequestsGetNoAnswer) {
    SimChamber chamber;
    EXPECT_EQ(SimChamber::Sum("01RRD,05,1,26,27,28,39"), "8E");
    EXPECT_EQ(SimChamber::Sum("01WRD,03,100,0001,104,0000,101,0001"), "DF");
    EXPECT_FALSE(chamber.Answer("01WRD,03,100,0001,104,0000,101,0001DF").empty());
    EXPECT_EQ(chamber.Register(100), 1);
    EXPECT_EQ(chamber.Register(104), 0);
    const std::string body = "01WSD,04,1000,0001,000E,0001,0000";
    EXPECT_FALSE(chamber.Answer(body + SimChamber::Sum(body)).empty());
    EXPECT_EQ(chamber.Register(1001), 0x000E);
    EXPECT_TRUE(chamber.Answer("01RRD,02,1").empty());       // count and list disagree
    EXPECT_TRUE(chamber.Answer("01WRD,01,100,12").empty());  // a value is four hex digits
    EXPECT_TRUE(chamber.Answer("01XYZ,01,1").empty());
    EXPECT_EQ(chamber.Register(100), 1);
}

TEST(Chamber, AnswersOnItsPty) {
    SimChamber chamber;
    std::string error;
    ASSERT_TRUE(chamber.Start({}, &error)) << error;
    const int fd = ::open(chamber.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    const std::string request =
        "\x02"
        "01RRD,05,1,26,27,28,398E\r\n";
    ASSERT_EQ(::write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
    std::string reply;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (reply.size() < 38 && std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) == 1) {
            char buf[64];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) reply.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    chamber.Stop();
    EXPECT_EQ(reply.size(), 38u);
    EXPECT_EQ(WordAt(reply, 0), "00FA");
}

}  // namespace
}  // namespace tiltlink::sim
