// Rotation operation: pitch sweeps about a known pitch axis, recorded as antenna pitch lines
// with the HEX reader's 0.01 degree; the firmware's pitch with the result; refused files.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <vector>

#include "Calc.h"
#include "Correction.h"
#include "Geometry.h"
#include "RecordFormats.h"
#include "RecordText.h"
#include "TestFiles.h"

namespace tiltlink::calc {
namespace {

using testing::ScratchDir;

struct Axis {
    double elevation, install, pitchOffset, roll;  // degrees
};

// The upward vector in the sensor at antenna pitch `pitch` about the axis `a`.
Eigen::Vector3d Up(const Axis& a, double pitch) {
    const double e = a.elevation * Deg, p = a.install * Deg, h = a.roll * Deg;
    const Eigen::Vector3d n(-std::sin(p) * std::cos(e), std::cos(p) * std::cos(e), std::sin(e));
    const Eigen::Vector3d ex(std::cos(p), std::sin(p), 0), ez = ex.cross(n);
    const double b = (pitch + a.pitchOffset) * Deg;
    return std::cos(h) * (std::sin(b) * ex + std::cos(b) * ez) + std::sin(h) * n;
}

std::string Shown(double deg) {
    return loop::ShownAngle(static_cast<std::int16_t>(std::lround(deg * 100)));
}

std::string SweepFile(const Axis& a, const std::vector<double>& pitches) {
    std::string file = RecordFileHead();
    for (double p : pitches) {
        const Eigen::Vector3d g = Up(a, p);
        file += AntennaRecordLine(Shown(AngleX(g)), Shown(AngleY(g)));
    }
    return file;
}

std::vector<double> Pitches(double from, double to, double step) {
    std::vector<double> out;
    for (double p = from; step > 0 ? p <= to + 1e-9 : p >= to - 1e-9; p += step) out.push_back(p);
    return out;
}

TEST(Rotation, FindsTheKnownPitchAxis) {
    const struct {
        const char* name;
        Axis axis;
        std::vector<double> pitches;
        Axis expect;
    } cases[] = {
        {"upwards sweep", {0.4, 37.0, 1.3, 0.2}, Pitches(-20, 20, 2.5), {0.4, 37.0, 1.3, 0}},
        {"installed the other way",
         {-0.3, -120.0, -0.8, -0.5},
         Pitches(-20, 20, 2.5),
         {-0.3, -120.0, -0.8, 0}},
        // The readings cannot show the direction: a sweep taken from the top down is read
        // upwards, as the sweep of an antenna installed the other way round. The operator is
        // told which way the sweep was read before anything is downloaded.
        {"downwards sweep", {0.4, 37.0, 1.3, 0.2}, Pitches(20, -20, -2.5), {-0.4, -143.0, -1.3, 0}},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        const Result r = Rotation(dir.Write("p.txt", SweepFile(c.axis, c.pitches)));
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
        ASSERT_EQ(r.rows.size(), 3u);
        // Over +-20 degrees the arc bends little, so the tilt of the axis along the pitch
        // direction (elevation against roll) is the least certain part: 0.01 degree
        // readings leave about a tenth of a degree.
        EXPECT_NEAR(r.rows[0], c.expect.elevation, 0.15) << c.name;
        EXPECT_NEAR(r.rows[1], c.expect.install, 0.02) << c.name;
        EXPECT_NEAR(r.rows[2], c.expect.pitchOffset, 0.01) << c.name;
    }
}

// The angle difference folded into (-180, 180].
double Turn(double a, double b) { return std::remainder(a - b, 360.0); }

TEST(Rotation, RecoversTheDeviationAllRoundTheCircle) {
    // A +-20 degree sweep every 2.5 degrees, the deviation every 15 degrees of the circle
    // (both signs of 180 included), with a small cross level and axis elevation: the
    // deviation within 0.05 degree from readings of 0.01 degree.
    ScratchDir dir;
    double worst = 0.0;
    for (double install = -180.0; install <= 180.0; install += 15.0) {
        for (double roll : {-0.5, 0.3}) {
            const Axis axis{0.25, install, 0.7, roll};
            const Result r = Rotation(dir.Write("p.txt", SweepFile(axis, Pitches(-20, 20, 2.5))));
            ASSERT_TRUE(r.ok) << install << " " << roll << ": " << r.error;
            worst = std::max(worst, std::abs(Turn(r.rows[1], install)));
            EXPECT_NEAR(Turn(r.rows[1], install), 0.0, 0.05) << install << " roll " << roll;
            EXPECT_NEAR(r.rows[2], axis.pitchOffset, 0.01) << install << " roll " << roll;
        }
    }
    RecordProperty("worst_deviation_error_deg", std::to_string(worst));
}

TEST(Rotation, SaysWhichWayTheSweepWasRead) {
    ScratchDir dir;
    const Result r =
        Rotation(dir.Write("p.txt", SweepFile({0.0, 20.0, 0.0, 0.0}, Pitches(-20, 20, 5))));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_NE(r.summary.find("sweep read upwards"), std::string::npos) << r.summary;
}

TEST(Rotation, FirmwareWithTheResultReportsThePitch) {
    const Axis axis{0.4, 52.0, -2.1, 0.3};
    ScratchDir dir;
    const Result r = Rotation(dir.Write("p.txt", SweepFile(axis, Pitches(-20, 20, 2.5))));
    ASSERT_TRUE(r.ok) << r.error;
    sim::StoredCoefficients c;
    c.antenna = true;
    for (int k = 0; k < 3; ++k) c.a[k] = static_cast<float>(r.rows[k]);
    for (double p : {-18.75, -7.1, 0.0, 3.3, 19.0}) {
        const Eigen::Vector3d g = Up(axis, p);
        const sim::Angles out = sim::OutputAngles(c, {g.x(), g.y(), g.z()});
        EXPECT_NEAR(out.x, p, 0.01) << p;
        EXPECT_NEAR(out.y, axis.roll, 0.15) << p;
    }
}

TEST(Rotation, RefusesWhatIsNotOneSweep) {
    const Axis axis{0.2, 45.0, 0.0, 0.0};
    std::vector<double> outAndBack = Pitches(-20, 20, 5);
    for (double p : Pitches(15, -20, -5)) outAndBack.push_back(p);
    std::string scattered = RecordFileHead();
    for (int k = 0; k < 8; ++k)
        scattered += AntennaRecordLine(Shown(3.0 * k), Shown(k % 2 ? 4.0 : -4.0));
    const struct {
        const char* name;
        std::string file;
        std::string expect;
    } cases[] = {
        {"four records", SweepFile(axis, Pitches(-15, 15, 10)), "at least 5"},
        {"out and back", SweepFile(axis, outAndBack), "from one end of the pitch range"},
        // Starting in the middle and running past the start: the first record is no end.
        {"starts inside the sweep",
         SweepFile(axis,
                   [] {
                       std::vector<double> p{0.0, -5.0, -10.0};
                       for (double q : Pitches(-15, 20, 5)) p.push_back(q);
                       return p;
                   }()),
         "the first record must be one end of the sweep"},
        {"not on one circle", scattered, "off one pitch circle"},
        {"beyond the sweep",
         SweepFile(axis, Pitches(-20, 20, 5)) + AntennaRecordLine("80.00", "0.00"), "not a pose"},
        {"orthogonal line",
         SweepFile(axis, Pitches(-20, 20, 5)) + OrthoRecordLine(1, "0.00", "0.00"),
         "not an antenna pitch record line"},
        {"only the empty line", RecordFileHead(), "no record lines"},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        const Result r = Rotation(dir.Write("bad.txt", c.file));
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_TRUE(r.rows.empty()) << c.name;
        EXPECT_NE(r.error.find(c.expect), std::string::npos) << c.name << ": " << r.error;
    }
}

}  // namespace
}  // namespace tiltlink::calc
