// The simulated chamber controller as the program meets it: replies at the positions the
// program reads, error replies, and a programme written by the program's own builder running
// on the controller's clock.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "ChamberFrames.h"
#include "ChamberProgramme.h"
#include "SimChamber.h"

namespace tiltlink::sim {
namespace {

// Word n of a read reply sits at characters 11+5n to 14+5n, counted from 1.
std::string WordAt(const std::string& reply, int n) {
    return reply.substr(static_cast<std::size_t>(10 + 5 * n), 4);
}

// A request as the program sends it, without STX and CR LF: the body and its sum.
std::string Summed(const std::string& body) { return body + ChamberSum(body); }

TEST(Chamber, ReadRepliesHaveTheirWordsAtFixedPositions) {
    struct Case {
        double temperature;
        const char* word;
    };
    for (const Case c : {Case{25.3, "00FD"}, Case{-40.0, "FE70"}, Case{80.0, "0320"}}) {
        SimChamber chamber;
        chamber.SetTemperature(c.temperature);
        const std::string five = chamber.Answer(std::string(ChamberPollBody));
        ASSERT_EQ(five.size(), 38u) << five;  // the poll waits for at least 38 characters
        EXPECT_EQ(five.front(), '\x02');
        EXPECT_EQ(five.substr(five.size() - 2), "\r\n");
        EXPECT_EQ(WordAt(five, 0), c.word);
        for (int n = 1; n < 5; ++n) EXPECT_EQ(WordAt(five, n), "0000");
        const auto poll = DecodeChamberPoll(five);
        ASSERT_TRUE(poll.has_value());
        EXPECT_EQ(poll->temperatureTenths, std::lround(c.temperature * 10));
        // The read of register 133 goes without a sum; its reply has 18 characters.
        const std::string one = chamber.Answer(std::string(ChamberRecordReadBody));
        ASSERT_EQ(one.size(), 18u) << one;
        EXPECT_EQ(WordAt(one, 0), c.word);
        EXPECT_EQ(DecodeChamberOneWord(one), std::lround(c.temperature * 10));
    }
}

TEST(Chamber, RequestsAndTheirReplies) {
    struct Case {
        std::string request;
        std::string reply;  // without STX, sum and CR LF; empty: no answer
    };
    const Case cases[] = {
        {"01WRD,01,1000,0001", "01WRD,OK"},  // a write without a sum
        {Summed("01WRD,01,1002,0001"), "01WRD,OK"},
        {Summed("01WSD,02,1100,FE70,0320"), "01WSD,OK"},
        {Summed("01RRD,02,1100,1101"), "01RRD,OK,FE70,0320"},
        {"01RRD,02,1100,1101", "01RRD,OK,FE70,0320"},
        {Summed("01rrd,01,1"), "01rrd,NG,01"},                              // unknown command
        {"01RRD,05,1,26,27,28,398F", "01RRD,NG,02"},                        // wrong sum
        {"01RRD,05,1,26,27,28,398e", "01RRD,OK,00FA,0000,0000,0000,0000"},  // either case
        {Summed("01WRD,01,1000,0002").substr(0, 18) + "00", "01WRD,NG,02"},
        {"01RRD,02,1", "01RRD,NG,01"},  // count and list disagree
        {"01RRD,1,1", "01RRD,NG,01"},   // the count has two digits
        {"01RRD,00", "01RRD,NG,01"},
        {"01WRD,01,100,12", "01WRD,NG,01"},  // a value is four hex digits
        {"01WSD,02,1100,0001", "01WSD,NG,01"},
        {"01RRD", "01RRD,NG,01"},
        {"01R", "01R??,NG,01"},
        {"01RRD,01,999", "01RRD,NG,03"},
        {Summed("01RRD,01,2000"), "01RRD,NG,03"},
        {Summed("01WSD,02,1199,0001,0001"), "01WSD,NG,03"},    // 1200 is not a slot
        {Summed("01WRD,02,1003,0001,1,0000"), "01WRD,NG,04"},  // the temperature is measured
        {Summed("02RRD,01,1"), ""},                            // another station
        {"", ""},
    };
    SimChamber chamber;
    for (const auto& c : cases) {
        const std::string got = chamber.Answer(c.request);
        if (c.reply.empty()) {
            EXPECT_EQ(got, "") << c.request;
            continue;
        }
        EXPECT_EQ(got, "\x02" + c.reply + ChamberSum(c.reply) + "\r\n") << c.request;
    }
    // Writes refused as a whole leave every register as it was.
    EXPECT_EQ(chamber.Register(1003), 0);
    EXPECT_EQ(chamber.Register(1000), 1);
    EXPECT_EQ(chamber.Register(1002), 1);
    EXPECT_EQ(chamber.Register(1199), 0);
    // Error replies are shorter than any read reply, so the program never takes one for a read.
    EXPECT_LT(chamber.Answer("01RRD,01,999").size(), 18u);
}

// Writes the programme as the set-up sends it and starts it as the run does.
void WriteAndStart(SimChamber& chamber, const ChamberProgrammeInput& in) {
    const auto built = BuildChamberProgramme(in);
    ASSERT_TRUE(built.Ok()) << built.reason;
    for (const auto& body : built.programme.bodies) {
        const std::string reply = chamber.Answer(Summed(body));
        ASSERT_EQ(reply.substr(0, 9),
                  "\x02"
                  "01WSD,OK")
            << body;
    }
    ASSERT_EQ(chamber.Answer(std::string(ChamberStartBody)).substr(0, 9),
              "\x02"
              "01WRD,OK");
}

ChamberPollReading Poll(SimChamber& chamber) {
    const auto r = DecodeChamberPoll(chamber.Answer(std::string(ChamberPollBody)));
    EXPECT_TRUE(r.has_value());
    return r.value_or(ChamberPollReading{});
}

int RecordTenths(SimChamber& chamber) {
    return DecodeChamberOneWord(chamber.Answer(std::string(ChamberRecordReadBody))).value_or(-1);
}

TEST(Chamber, ProgrammeRunsItsSegmentsAndEnds) {
    SimChamber chamber;
    chamber.SetTemperature(25.0);
    chamber.SetLag(60.0);
    // 20, 30, 40 degrees: ramp 2 minutes, soak 3 minutes each.
    WriteAndStart(chamber, {20, 40, 10, 2, 3});
    EXPECT_EQ(chamber.Register(1001), 6);

    // The segments as the program counts them: 1 ramp, 2 soak, 3 ramp, ... 6 soak.
    const int ends[] = {120, 300, 420, 600, 720, 900};
    int soakEnds = 0;
    for (int t = 0; t < 900; t += 30) {
        int segment = 1;
        while (t >= ends[segment - 1]) ++segment;
        const ChamberPollReading r = Poll(chamber);
        EXPECT_EQ(r.segment, segment) << "t=" << t;
        EXPECT_EQ(r.MinutesLeftInSegment(), (ends[segment - 1] - t + 59) / 60) << "t=" << t;
        if (ChamberSoakEnding(r)) ++soakEnds;
        chamber.Advance(30.0);
    }
    // Each of the three soaks shows its last minute twice at this rate of polling.
    EXPECT_EQ(soakEnds, 6);

    const ChamberPollReading end = Poll(chamber);
    EXPECT_EQ(chamber.State().mode, ChamberMode::Ended);
    EXPECT_EQ(end.segment, 6);
    EXPECT_EQ(end.hoursLeft, 0);
    EXPECT_EQ(end.minutesLeft, 0);
    EXPECT_EQ(end.totalTime, 15);
    // The poll still sees the end of the last soak, so a run that missed its last minute
    // samples the last step too; the run's waiting step then reads 0 minutes and stops.
    EXPECT_TRUE(ChamberSoakEnding(end));
    EXPECT_EQ(RecordTenths(chamber), 400);
    // The last set point is held and the chamber settles on it.
    chamber.Advance(3600.0);
    EXPECT_EQ(Poll(chamber).temperatureTenths, 400);
    EXPECT_EQ(Poll(chamber).totalTime, 15);
}

TEST(Chamber, TemperatureFollowsTheSetPointWithItsLag) {
    SimChamber chamber;
    chamber.SetTemperature(25.0);
    chamber.SetLag(60.0);
    // 45 degrees with no ramp time: the set point steps, the chamber answers as a first-order
    // lag, 63 % of the step after one time constant.
    WriteAndStart(chamber, {45, 45, 10, 0, 30});
    EXPECT_EQ(Poll(chamber).segment, 2);
    EXPECT_EQ(RecordTenths(chamber), 450);
    chamber.Advance(60.0);
    EXPECT_NEAR(chamber.Temperature(), 25.0 + 20.0 * (1.0 - std::exp(-1.0)), 1e-9);
    EXPECT_EQ(Poll(chamber).temperatureTenths, 376);
    chamber.Advance(600.0);
    EXPECT_NEAR(chamber.Temperature(), 45.0, 0.01);

    // A ramp moves the set point linearly; the chamber stays behind it while it moves.
    SimChamber ramp;
    ramp.SetTemperature(20.0);
    ramp.SetLag(60.0);
    WriteAndStart(ramp, {20, 30, 10, 2, 3});
    ramp.Advance(120.0 + 180.0 + 60.0);  // half way through the second ramp, 20 to 30
    EXPECT_EQ(Poll(ramp).segment, 3);
    EXPECT_EQ(RecordTenths(ramp), 250);
    const double behind = ramp.SetPoint() - ramp.Temperature();
    EXPECT_GT(behind, 1.0);
    EXPECT_LT(behind, 5.0);  // never more than rate x lag: 5 degrees a minute x 1 minute
    ramp.Advance(60.0 + 180.0);
    EXPECT_NEAR(ramp.Temperature(), 30.0, 0.25);  // three lags into the soak
}

TEST(Chamber, ClockStepsDoNotChangeTheRun) {
    // One big step through every segment end gives what small steps give.
    SimChamber coarse, fine;
    for (SimChamber* c : {&coarse, &fine}) {
        c->SetTemperature(25.0);
        WriteAndStart(*c, {-40, 80, 20, 10, 40});
    }
    coarse.Advance(7 * 50 * 60.0 - 30.0);
    for (int i = 0; i < 7 * 50 * 2 - 1; ++i) fine.Advance(30.0);
    const ChamberState a = coarse.State(), b = fine.State();
    EXPECT_EQ(a.segment, 14);
    EXPECT_EQ(b.segment, 14);
    EXPECT_EQ(a.minutesLeft, 1);
    EXPECT_EQ(b.minutesLeft, 1);
    EXPECT_NEAR(a.temperatureC, b.temperatureC, 1e-6);
    EXPECT_NEAR(a.temperatureC, 80.0, 0.01);
}

TEST(Chamber, StopWriteAndTimeScaleLimits) {
    SimChamber chamber;
    WriteAndStart(chamber, {20, 40, 10, 2, 3});
    chamber.Advance(90.0);
    EXPECT_EQ(chamber.State().mode, ChamberMode::Running);
    chamber.Answer(Summed("01WRD,01,101,0000"));
    EXPECT_EQ(chamber.State().mode, ChamberMode::Holding);
    EXPECT_EQ(Poll(chamber).segment, 0);
    // A new start runs from the first segment again.
    chamber.Answer(std::string(ChamberStartBody));
    EXPECT_EQ(Poll(chamber).segment, 1);
    EXPECT_EQ(Poll(chamber).minutesLeft, 2);

    EXPECT_TRUE(chamber.SetTimeScale(60.0));
    EXPECT_TRUE(chamber.SetTimeScale(0.0));
    for (double bad : {-1.0, std::nan(""), double{INFINITY}})
        EXPECT_FALSE(chamber.SetTimeScale(bad));
    EXPECT_EQ(chamber.TimeScale(), 0.0);
    std::string error;
    EXPECT_FALSE(chamber.Start({}, &error, -2.0));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(chamber.Running());
}

TEST(Chamber, GarbageGetsAFramedReplyOrSilence) {
    // Random requests built from pieces of real ones and random characters: every answer is
    // silence or a whole reply with a right sum, and the controller keeps working.
    const std::string pieces[] = {"01",  "RRD",  "WRD", "WSD",  ",",    "05", "01", "31",   "1",
                                  "133", "1001", "101", "0001", "FE70", "8E", "DF", "\x02", "\r"};
    std::mt19937 rng(7);
    SimChamber chamber;
    for (int i = 0; i < 20000; ++i) {
        std::string body = i % 3 ? "01" : "";
        const int parts = static_cast<int>(rng() % 12);
        for (int k = 0; k < parts; ++k) {
            if (rng() % 4 == 0)
                body += static_cast<char>(rng() % 256);
            else
                body += pieces[rng() % std::size(pieces)];
        }
        const std::string reply = chamber.Answer(body);
        if (reply.empty()) continue;
        ASSERT_GE(reply.size(), 13u) << body;
        ASSERT_EQ(reply.front(), '\x02');
        ASSERT_EQ(reply.substr(reply.size() - 2), "\r\n");
        const std::string inner = reply.substr(1, reply.size() - 5);
        ASSERT_EQ(reply.substr(reply.size() - 4, 2), ChamberSum(inner)) << body;
        chamber.Advance(static_cast<double>(rng() % 600));
    }
    SimChamber fresh;
    fresh.SetTemperature(chamber.Temperature());
    EXPECT_EQ(chamber.Answer(std::string(ChamberPollBody)).substr(0, 14),
              fresh.Answer(std::string(ChamberPollBody)).substr(0, 14));
}

}  // namespace
}  // namespace tiltlink::sim
