// The simulated sensor's physics and correction firmware: the ideal unit of seed 0, the
// drawn error ranges, the noise level, downloads and cancels, and the order of corrections.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "Frames.h"
#include "SensorModel.h"

namespace tiltlink::sim {
namespace {

constexpr double D = std::numbers::pi / 180;

// A value travels as a 4-byte float, so the ten orthogonal values make 40 bytes. Doubles lose
// digits on the way, which is why stored values are compared with literals such as 0.2f.
Bytes Payload(std::vector<double> v) { return FloatPayload(v); }

TEST(SensorModel, SeedZeroIsAnIdealUnit) {
    SensorModel ideal(0);
    // Both sines belong to one gravity vector of 1 g, so their squares may not add up to more than
    // 1. The pair -45 and 30 gives 0.5 + 0.25 and leaves 0.25 for z.
    const Tilt tilts[] = {{0, 0}, {12.5, -3.25}, {-45, 30}, {89.9, 0}, {0, -90}};
    for (const Tilt t : tilts) {
        ideal.SetTilt(t);
        for (double ambient : {-40.0, 25.0, 80.0}) {
            ideal.SetAmbientTemperature(ambient);
            const RawSample s = ideal.Sample(0.01);
            EXPECT_DOUBLE_EQ(s.ax, std::sin(t.xDeg * D));
            EXPECT_DOUBLE_EQ(s.ay, std::sin(t.yDeg * D));
            EXPECT_DOUBLE_EQ(s.temperatureC, ambient);
            const Tilt back = ideal.Correct(s);
            EXPECT_NEAR(back.xDeg, t.xDeg, 1e-9);
            EXPECT_NEAR(back.yDeg, t.yDeg, 1e-9);
        }
    }
    EXPECT_EQ(ideal.ReadValues()[0], 0u);
    EXPECT_EQ(ideal.ReadValues()[1], 0u);
    const Marks m = ideal.GetMarks();
    EXPECT_FALSE(m.precision || m.temperature || m.orthogonal || m.zero);
}

TEST(SensorModel, DrawnErrorsLieInTheirRanges) {
    const double mg = 1e-3, ug = 1e-6;
    const struct {
        const char* name;
        // The sign is free, as only the magnitude is compared. Coupling is read at [0][1], [1][2]
        // and [2][0]; mounting ignores the axis, because its range holds for the length of the
        // whole rotation.
        std::function<double(const ErrorSet&, int)> get;  // per axis
        double lo, hi;                                    // range of the magnitude
    } ranges[] = {
        {"bias", [](const ErrorSet& e, int i) { return e.bias[i]; }, 5 * mg, 20 * mg},
        {"scale", [](const ErrorSet& e, int i) { return e.scale[i]; }, 0, 0.007},
        {"skew", [](const ErrorSet& e, int i) { return e.skew[i]; }, 0, 0.1 * D},
        {"coupling", [](const ErrorSet& e, int i) { return e.coupling[i][(i + 1) % 3]; }, 3e-3,
         10e-3},
        {"cubic", [](const ErrorSet& e, int i) { return e.cubic[i]; }, 0.7 * mg, 1.3 * mg},
        {"noise density", [](const ErrorSet& e, int i) { return e.noiseDensity[i]; }, 25 * ug,
         40 * ug},
        {"bias tc", [](const ErrorSet& e, int i) { return e.biasTc1[i]; }, 0.05 * mg, 0.15 * mg},
        {"scale tc", [](const ErrorSet& e, int i) { return e.scaleTc1[i]; }, 20e-6, 100e-6},
        {"mounting",
         [](const ErrorSet& e, int) {
             return std::hypot(e.mountRotation[0], e.mountRotation[1], e.mountRotation[2]);
         },
         0.5 * D, 1.0 * D},
    };
    // Seed 0 is the ideal unit without errors, so the lower limits can hold only from seed 1 on.
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        const ErrorSet e = DrawErrorSet(seed);
        for (const auto& r : ranges)
            for (int i = 0; i < 3; ++i) {
                const double v = std::abs(r.get(e, i));
                EXPECT_GE(v, r.lo) << r.name << " seed " << seed;
                EXPECT_LE(v, r.hi) << r.name << " seed " << seed;
            }
    }
    // Another seed must give another unit, and the same seed the same unit again, or results for a
    // seed could not be repeated.
    EXPECT_NE(DrawErrorSet(1).bias[0], DrawErrorSet(2).bias[0]);
    EXPECT_EQ(DrawErrorSet(7).bias[1], DrawErrorSet(7).bias[1]);
}

TEST(SensorModel, NoiseFollowsItsDensity) {
    SensorModel unit(5);
    // The noise falls with the root of the averaging time: at 0.1 s the divisor is the root of
    // 0.2, about 0.447, so the spread is about 2.24 times the density.
    const double tau = 0.1, expected = unit.Errors().noiseDensity[0] / std::sqrt(2 * tau);
    const double mean = unit.ExpectedSample().ax;
    double sq = 0;
    constexpr int n = 4000;
    // Deviations are taken from the expected sample, not from the average of the draws, so a
    // shifted mean would also raise the result.
    for (int k = 0; k < n; ++k) sq += std::pow(unit.Sample(tau).ax - mean, 2);
    // With 4000 draws the spread itself is uncertain by about 1 / sqrt(8000), or 1.1 percent, so a
    // 6 percent limit leaves room for chance.
    EXPECT_NEAR(std::sqrt(sq / n), expected, 0.06 * expected);
}

TEST(SensorModel, DownloadsOfTheWrongSizeOrWithNaNChangeNothing) {
    SensorModel unit(3);
    // 26 values is the right size for precision, so the NaN alone must cause the refusal.
    std::vector<double> nan(26, 0.5);
    nan[7] = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::uint8_t op;
        Bytes payload;
    } refused[] = {
        {"precision with 25 values", 0xFE, Payload(std::vector<double>(25, 1.0))},
        {"precision with a NaN", 0xFE, Payload(nan)},
        {"orthogonal with 11 values", 0xFC, Payload(std::vector<double>(11, 0.0))},
        {"temperature with 17 values", 0xFD, Payload(std::vector<double>(17, 0.0))},
        {"antenna with 4 values", 0x22, Payload(std::vector<double>(4, 0.0))},
        {"a byte short", 0xFC, Bytes(39, 0)},
        {"unknown operation", 0x55, Payload(std::vector<double>(10, 0.0))},
    };
    // One unit goes through all the cases, so a part of a refused download that was kept would
    // also show in the cases after it.
    for (const auto& r : refused) {
        EXPECT_FALSE(unit.ApplyDownload(r.op, r.payload)) << r.name;
        const Marks m = unit.GetMarks();
        EXPECT_FALSE(m.precision || m.temperature || m.orthogonal || m.zero) << r.name;
        EXPECT_FALSE(unit.Stored().antenna) << r.name;
    }
}

TEST(SensorModel, MarksFollowDownloadsAndCancels) {
    SensorModel unit(3);
    std::vector<double> precision(26, 0.0);
    precision[18] = 26.5123;  // reference temperature
    precision[25] = 1.0;      // layout
    ASSERT_TRUE(unit.ApplyDownload(0xFE, Payload(precision)));
    // The reference temperature is read back in units of 0.0001 degree. A float near 26.5 is off
    // by about 0.000001 at most, so rounding after the scaling gives the exact integer.
    EXPECT_EQ(unit.ReadValues()[0], 265123u);
    EXPECT_EQ(unit.ReadValues()[1], 10000u);
    ASSERT_TRUE(unit.ApplyDownload(0xFD, Payload(std::vector<double>(18, 0.1))));
    ASSERT_TRUE(unit.ApplyDownload(0xFC, Payload(std::vector<double>(10, 0.2))));
    ASSERT_TRUE(unit.ApplyDownload(0x22, Payload({1, 2, 3})));
    Marks m = unit.GetMarks();
    EXPECT_TRUE(m.precision && m.temperature && m.orthogonal && m.zero);

    unit.CancelZero();
    m = unit.GetMarks();
    EXPECT_TRUE(m.orthogonal && !m.zero);
    // The zero shares the array o with the orthogonal values: cancelling it clears o[0] but must
    // leave o[2], which goes only with CancelOrthogonal.
    EXPECT_EQ(unit.Stored().o[0], 0.0f);
    EXPECT_EQ(unit.Stored().o[2], 0.2f);
    unit.CancelOrthogonal();
    EXPECT_FALSE(unit.GetMarks().orthogonal);
    EXPECT_EQ(unit.Stored().o[2], 0.0f);
    unit.CancelAntenna();
    EXPECT_FALSE(unit.Stored().antenna);

    // A new precision calibration makes the stages fitted on top of the old one void.
    ASSERT_TRUE(unit.ApplyDownload(0xFC, Payload(std::vector<double>(10, 0.2))));
    // The orthogonal values were just loaded again and temperature has not been cancelled, so both
    // stages have something to lose here. Downloads must therefore start with precision.
    ASSERT_TRUE(unit.ApplyDownload(0xFE, Payload(precision)));
    m = unit.GetMarks();
    EXPECT_TRUE(m.precision);
    EXPECT_FALSE(m.temperature || m.orthogonal || m.zero);
    unit.CancelTemperature();
    EXPECT_TRUE(unit.GetMarks().precision);
}

TEST(SensorModel, CorrectionsApplyTemperatureFirstThenPrecision) {
    StoredCoefficients c;
    c.temperature = true;
    // The drift is multiplied by u = (T - reference) / span. At 30 degrees that is (30 - 20) / 10
    // = 1, so the full 0.01 g comes off X.
    c.t[0] = 0.01f;  // X offset drift 0.01 g per unit of u
    c.t[temperature::Reference] = 20.0f;
    c.t[temperature::Span] = 10.0f;  // u = 1 at 30 degC
    c.precision = true;
    // Each axis has six coefficients: offset, three linear factors, quadratic and cubic. Index 1
    // is thus x from ax, 6 + 2 is y from ay and 12 + 3 is z from az.
    c.p[1] = 2.0f;       // x = 2 ax
    c.p[6 + 2] = 1.0f;   // y = ay
    c.p[12 + 3] = 1.0f;  // z = az
    const Vec3 raw{0.2, 0.0, 0.9};
    const Vec3 a = CompensateTemperature(c, raw, 30.0);
    EXPECT_NEAR(a.x, 0.19, 1e-9);
    const Vec3 g = ApplyPrecision(c, a);
    EXPECT_NEAR(g.x, 0.38, 1e-7);  // 2 * (0.2 - 0.01), not 2 * 0.2 - 0.01
    // The whole chain must give about 22.89 degrees. Precision before temperature would give x =
    // 0.39 and about 23.43 degrees, far outside the tolerance.
    const Angles out = CorrectAll(c, raw, 30.0);
    EXPECT_NEAR(out.x, std::atan2(0.38, 0.9) / D, 1e-5);
    EXPECT_NEAR(CorrectAll(c, raw, 20.0).x, std::atan2(0.4, 0.9) / D,
                1e-5);  // none at the reference
}

TEST(SensorModel, AccelLineIsCheckedTextWithItsValues) {
    const SensorModel unit(0);
    const std::string line = unit.AccelLine({0.5, -0.25, 0.8, -12.5});
    // The two check digits are copied from the line itself, four characters before its end, so
    // this compares only the layout, signs and decimals. The loop below works out the check on its
    // own.
    EXPECT_EQ(line, "$ACC,+0.500000,-0.250000,+0.800000,-12.50*" + line.substr(line.size() - 4, 2) +
                        "\r\n");
    unsigned check = 0;
    for (std::size_t i = 1; line[i] != '*'; ++i) check ^= static_cast<unsigned char>(line[i]);
    EXPECT_EQ(std::stoul(line.substr(line.find('*') + 1, 2), nullptr, 16), check);
    EXPECT_GE(line.size(), 17u);
}

}  // namespace
}  // namespace tiltlink::sim
