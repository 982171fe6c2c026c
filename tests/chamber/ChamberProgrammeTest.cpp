// The chamber programme: staircase, segment table, blocks, header and what is refused.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "ChamberFrames.h"
#include "ChamberProgramme.h"

namespace tiltlink {
namespace {

// Builds chamber programmes from start, end, step, ramp time and soak time and checks the bodies
// meant for the controller. A staircase of f steps gives f + 1 temperatures and 2f + 2 segments, a
// ramp and a soak for each temperature. They are laid out in blocks of 31 registers with four
// frames per block, and a header frame with the segment count comes last. The helpers cut a body
// at its commas so that single registers can be compared. Refused input must give a reason and no
// bodies.
std::vector<std::string> Fields(const std::string& body) {
    // One empty field is there from the start, so back() is valid for the first character and an
    // empty body gives one empty field.
    std::vector<std::string> out(1);
    for (char c : body) {
        if (c == ',')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// The values of a block frame: everything after "01WSD", "31" and the first register.
std::vector<std::string> Values(const std::string& body) {
    auto f = Fields(body);
    // Needs at least three fields. A block frame has 34, which leaves 31 values.
    return {f.begin() + 3, f.end()};
}

// Appends to its own copy of the head, so calls can be nested and the caller's vector stays as it
// was.
std::vector<std::string> Repeat(std::vector<std::string> head, const char* value, int times) {
    head.insert(head.end(), static_cast<std::size_t>(times), value);
    return head;
}

// 120 degrees in steps of 20 give 6 steps, 7 temperatures and 14 segments. Four block frames and
// the header make 5 bodies.
TEST(ChamberProgramme, DefaultStaircaseWritesEveryValueOfItsFourFrames) {
    const auto r = BuildChamberProgramme({-40, 80, 20, 10, 40});
    ASSERT_TRUE(r.Ok()) << r.reason;
    const ChamberProgramme& p = r.programme;
    EXPECT_EQ(p.steps, 6);
    EXPECT_EQ(p.segments, 14);
    EXPECT_EQ(p.hours, 9);
    ASSERT_EQ(p.bodies.size(), 5u);
    const char* starts[] = {"01WSD,31,1100,", "01WSD,31,1300,", "01WSD,31,1400,", "01WSD,31,1500,"};
    // rfind from position 0 can match at the start alone, so this is a starts-with test.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.bodies[i].rfind(starts[i], 0), 0u) << p.bodies[i];
    // Temperatures are written in tenths: -20 is -200, FF38, and 20 is 200, 00C8. Each stands
    // twice, for ramp and soak, and 17 zeros fill the 14 values up to 31.
    EXPECT_EQ(Values(p.bodies[0]), Repeat({"FE70", "FE70", "FF38", "FF38", "0000", "0000", "00C8",
                                           "00C8", "0190", "0190", "0258", "0258", "0320", "0320"},
                                          "0000", 17));
    std::vector<std::string> times;
    for (int k = 0; k < 7; ++k) times.insert(times.end(), {"000A", "0028"});
    EXPECT_EQ(Values(p.bodies[1]), Repeat(times, "0000", 17));
    // The 14 used segments carry 0001 in this table, the unused ones 0000.
    EXPECT_EQ(Values(p.bodies[2]), Repeat(Repeat({}, "0001", 14), "0000", 17));
    EXPECT_EQ(Values(p.bodies[3]), Repeat({}, "0000", 31));
    EXPECT_EQ(p.bodies[4], "01WSD,04,1000,0001,000E,0001,0000");
    EXPECT_EQ(ChamberSum(p.bodies[4]), "93");
}

TEST(ChamberProgramme, StaircasesAndBlocks) {
    struct Case {
        ChamberProgrammeInput in;
        std::vector<int> temperatures;
        int blocks;
    };
    // The number of steps is rounded to a whole one, so the last temperature can pass the end, 85
    // for 80, or stop short of it, 40 for 45. Halves go to the even neighbour: 4.5 steps become 4
    // and -27.5 becomes -28.
    const Case cases[] = {
        {{80, -40, 20, 10, 40}, {80, 60, 40, 20, 0, -20, -40}, 1},
        {{25, 25, 20, 10, 40}, {25}, 1},                         // start = end
        {{-40, 80, 25, 10, 40}, {-40, -15, 10, 35, 60, 85}, 1},  // 4.8 steps round to 5
        {{-40, 50, 10, 10, 40}, {-40, -30, -20, -10, 0, 10, 20, 30, 40, 50}, 1},
        {{-40, 10, 12.5, 10, 40}, {-40, -28, -15, -2, 10}, 1},  // -27.5, -2.5 to even
        {{0, 45, 10, 10, 40}, {0, 10, 20, 30, 40}, 1},          // 4.5 steps: 4
        {{-40, 70, 10, 10, 40}, {-40, -30, -20, -10, 0, 10, 20, 30, 40, 50, 60, 70}, 2},
    };
    for (const auto& c : cases) {
        const auto r = BuildChamberProgramme(c.in);
        ASSERT_TRUE(r.Ok()) << r.reason;
        const ChamberProgramme& p = r.programme;
        const int f = static_cast<int>(c.temperatures.size()) - 1;
        EXPECT_EQ(p.temperatures, c.temperatures) << c.in.start << " " << c.in.step;
        EXPECT_EQ(p.steps, f);
        EXPECT_EQ(p.segments, 2 * f + 2);
        EXPECT_EQ(p.hours, f + 3);
        ASSERT_EQ(p.bodies.size(), static_cast<std::size_t>(4 * c.blocks + 1));
        EXPECT_EQ(p.bodies.back(), "01WSD,04,1000,0001," + ChamberWord(2 * f + 2) + ",0001,0000");
        // Ramp and soak of every step at the same temperature, ramp time then soak time.
        for (int k = 0; k <= f; ++k) {
            // This reads the first block alone, so a case may have at most 15 temperatures; a
            // sixteenth would need index 31, past the last value.
            EXPECT_EQ(Values(p.bodies[0])[2 * k], ChamberWord(10 * c.temperatures[k]));
            EXPECT_EQ(Values(p.bodies[0])[2 * k + 1], ChamberWord(10 * c.temperatures[k]));
        }
        for (int i = 2 * f + 2; i < 31; ++i) EXPECT_EQ(Values(p.bodies[1])[i], "0000");
    }
}

// Eleven steps use 24 segments, which fit into the first block's 31 registers, yet a second block
// is expected, filled with zeros. Its registers lie 31 above those of the first.
TEST(ChamberProgramme, SecondBlockStartsAtItsOwnRegistersAndCarriesOnlyZeros) {
    const auto r = BuildChamberProgramme({-40, 70, 10, 10, 40});
    ASSERT_TRUE(r.Ok());
    ASSERT_EQ(r.programme.bodies.size(), 9u);
    const char* starts[] = {"01WSD,31,1131,", "01WSD,31,1331,", "01WSD,31,1431,", "01WSD,31,1531,"};
    for (int i = 0; i < 4; ++i) {
        // The four frames of the first block come before these, so the second block begins at
        // index 4.
        const std::string& body = r.programme.bodies[static_cast<std::size_t>(4 + i)];
        EXPECT_EQ(body.rfind(starts[i], 0), 0u) << body;
        EXPECT_EQ(Values(body), Repeat({}, "0000", 31));
    }
}

// 155 degrees in steps of 5 give 32 temperatures and 64 segments, 0x0040 in the header. One
// temperature more is refused in the next test.
TEST(ChamberProgramme, ThirtyTwoStepsFillThreeBlocks) {
    const auto r = BuildChamberProgramme({-40, 115, 5, 10, 40});
    ASSERT_TRUE(r.Ok()) << r.reason;
    EXPECT_EQ(r.programme.steps, 31);
    ASSERT_EQ(r.programme.bodies.size(), 13u);
    // The third block starts at register 1100 + 2 x 31 = 1162 and at body 2 x 4 = 8.
    EXPECT_EQ(r.programme.bodies[8].rfind("01WSD,31,1162,", 0), 0u);
    // Slots 62 and 63 (the last step, 115 degrees) are the first two of the third block.
    EXPECT_EQ(Values(r.programme.bodies[8])[0], ChamberWord(1150));
    EXPECT_EQ(Values(r.programme.bodies[8])[1], ChamberWord(1150));
    EXPECT_EQ(Values(r.programme.bodies[8])[2], "0000");
    EXPECT_EQ(r.programme.bodies.back(), "01WSD,04,1000,0001,0040,0001,0000");
}

// Temperatures are rounded to whole degrees and written as signed tenths, which reach from -32768
// to 32767. So 3277 fails with 32770, and -3276.6 fails because it rounds to -3277.
TEST(ChamberProgramme, RefusesWhatTheControllerCannotHold) {
    struct Case {
        ChamberProgrammeInput in;
        ChamberProgrammeRefusal why;
    };
    // A NaN makes every ordered comparison false, so a plain check for step <= 0 would let it
    // through; hence its own row.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Some rows break more than one limit, and the expected reason fixes which one is reported: an
    // infinite end also makes the step count infinite, but counts as a temperature fault.
    const Case cases[] = {
        {{-40, 80, 0, 10, 40}, ChamberProgrammeRefusal::Step},
        {{-40, 80, -20, 10, 40}, ChamberProgrammeRefusal::Step},
        {{-40, 80, nan, 10, 40}, ChamberProgrammeRefusal::Step},
        {{25, 25, 0, 10, 40}, ChamberProgrammeRefusal::Step},
        {{-40, 80, 3.75, 10, 40}, ChamberProgrammeRefusal::StepCount},  // 33 steps
        {{-40, 80, 1e-300, 10, 40}, ChamberProgrammeRefusal::StepCount},
        {{0, inf, 10, 10, 40}, ChamberProgrammeRefusal::Temperature},
        {{3277, 3277, 10, 10, 40}, ChamberProgrammeRefusal::Temperature},
        {{3200, 3300, 20, 10, 40}, ChamberProgrammeRefusal::Temperature},  // last step 3300
        {{-3276.6, -3276.6, 10, 10, 40}, ChamberProgrammeRefusal::Temperature},
        {{-40, 80, 20, 32768, 40}, ChamberProgrammeRefusal::Time},
        {{-40, 80, 20, 10, -1}, ChamberProgrammeRefusal::Time},
    };
    for (const auto& c : cases) {
        const auto r = BuildChamberProgramme(c.in);
        EXPECT_EQ(r.refusal, c.why) << c.in.start << " " << c.in.end << " " << c.in.step;
        EXPECT_FALSE(r.reason.empty());
        // Without bodies a refused programme cannot be sent in part.
        EXPECT_TRUE(r.programme.bodies.empty());
    }
    // The limits themselves still fit.
    for (const ChamberProgrammeInput in : {ChamberProgrammeInput{3276, -3276, 2000, 32767, 0},
                                           ChamberProgrammeInput{-3276.4, -3276.4, 1, 0.4, 0}})
        EXPECT_TRUE(BuildChamberProgramme(in).Ok()) << in.start;
}

}  // namespace
}  // namespace tiltlink
