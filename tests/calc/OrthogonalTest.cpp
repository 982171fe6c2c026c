// Orthogonal operation: a sensor whose readings come from a known zero and orthogonal error
// (through the firmware's own correction, inverted), recorded in the program's line format
// with its 0.01 degree resolution; and the files it must refuse.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <vector>

#include "Calc.h"
#include "Correction.h"
#include "Geometry.h"
#include "RecordFiles.h"
#include "RecordFormats.h"
#include "RecordText.h"
#include "TestFiles.h"

namespace tiltlink::calc {
namespace {

using testing::ScratchDir;

// x0 and y0 are in degrees, the m terms are plain matrix factors. The sixth coefficient has no
// field because Sensor derives it as -m11; the result must show the same tie between rows 2 and 5.
struct Truth {
    double x0 = 0, y0 = 0, m11 = 0, m12 = 0, m21 = 0;
};

// The readings of a sensor that the correction `t` makes exact: the firmware's correction
// is linear in the vector, so its inverse is the inverse matrix.
class Sensor {
  public:
    explicit Sensor(const Truth& t) {
        sim::StoredCoefficients c;
        c.zero = c.orthogonal = true;
        c.o = {float(t.x0), float(t.y0), float(t.m11), float(t.m12), float(t.m21), float(-t.m11)};
        Eigen::Matrix3d a;
        const sim::Vec3 e[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        // A linear map sends each unit vector to a column of its matrix, so three calls give the
        // whole correction without repeating its formula here. This holds only while the
        // correction has no constant or quadratic term.
        for (int i = 0; i < 3; ++i) {
            const sim::Vec3 v = sim::ApplyZeroAndOrthogonal(c, e[i]);
            a.col(i) = Eigen::Vector3d(v.x, v.y, v.z);
        }
        inverse_ = a.inverse();
    }
    // The record line of the sensor in the true pose `up`, as the HEX reader shows it.
    std::string Record(int faceIndex, const sim::Vec3& up) const {
        // True vector to raw vector: applying the correction to g gives `up` again.
        const Eigen::Vector3d g = inverse_ * Eigen::Vector3d(up.x, up.y, up.z);
        // Rounds to whole hundredths of a degree, as 12.346 becomes 1235. Even 180 degrees gives
        // 18000, which fits the 16 bits.
        const auto shown = [](double deg) {
            return loop::ShownAngle(static_cast<std::int16_t>(std::lround(deg * 100)));
        };
        return OrthoRecordLine(faceIndex, shown(AngleX(g)), shown(AngleY(g)));
    }

  private:
    Eigen::Matrix3d inverse_;
};

// Standing on the front face (X reads about +90) of a plane, as the left face in Physics.h.
sim::Vec3 OnFrontFace(double px, double py, bool turned) {
    // Both poses put w.z, the large component on a nearly level plane, on the X axis. The turned
    // one negates the other two components, which is a half turn about X.
    const sim::Vec3 w = sim::UpFromAngles(px, py);
    return turned ? sim::Vec3{w.z, -w.y, w.x} : sim::Vec3{w.z, w.y, -w.x};
}

enum class Side { Left, Front };

// Builds a complete file in the order the operation expects: zero plane, zero plane turned, side
// face, side face turned, then the slopes.
std::string FileFor(const Sensor& s, Side side, const std::vector<sim::Vec3>& slopes) {
    // Not zero, so that the plane's tilt must be told apart from the sensor's own zero. Between
    // the two headings 180 degrees apart the plane's part changes sign and the sensor's part
    // stays.
    constexpr double px = 0.4, py = -0.3;  // the zero plane's own tilt
    std::vector<sim::Vec3> poses = {sim::OnPlane(px, py, 0), sim::OnPlane(px, py, 180)};
    if (side == Side::Left) {
        poses.push_back(sim::OnLeftSideFace(px, py, false));
        poses.push_back(sim::OnLeftSideFace(px, py, true));
    } else {
        poses.push_back(OnFrontFace(px, py, false));
        poses.push_back(OnFrontFace(px, py, true));
    }
    poses.insert(poses.end(), slopes.begin(), slopes.end());
    std::string file = RecordFileHead();
    // The index starts at 1 and the printed number is one higher: the zero plane gets 2 and 3, the
    // side face 4 and 5, the slopes 6 onwards.
    for (std::size_t k = 0; k < poses.size(); ++k)
        file += s.Record(static_cast<int>(k + 1), poses[k]);
    return file;
}

// Headings spread evenly over the full turn from `first`: Slope(20, 12, 3) stands at 3, 33, ...
// 333 degrees.
std::vector<sim::Vec3> Slope(double deg, int headings, double first = 0) {
    std::vector<sim::Vec3> out;
    for (int k = 0; k < headings; ++k)
        out.push_back(sim::OnSlope(deg, first + 360.0 * k / headings));
    return out;
}

TEST(Orthogonal, RecoversAKnownZeroAndOrthogonalError) {
    const Truth truth{0.3, -0.2, 0.002, -0.0015, 0.001};
    const Sensor sensor(truth);
    // The 20 degree group must come first, since row 6 is compared with 20 in every case.
    std::vector<sim::Vec3> twoSlopes = Slope(20, 12, 3);
    const auto steep = Slope(35, 8, 10);
    twoSlopes.insert(twoSlopes.end(), steep.begin(), steep.end());
    const struct {
        const char* name;
        Side side;
        std::vector<sim::Vec3> slopes;
    } cases[] = {{"left face, one slope", Side::Left, Slope(20, 12, 3)},
                 {"front face, one slope", Side::Front, Slope(20, 12, 3)},
                 {"left face, two slopes", Side::Left, twoSlopes}};
    ScratchDir dir;
    for (const auto& c : cases) {
        const Result r = Orthogonal(dir.Write("o.txt", FileFor(sensor, c.side, c.slopes)));
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
        ASSERT_EQ(r.rows.size(), 14u);
        // The records carry 0.01 degree; what that leaves in the result:
        EXPECT_NEAR(r.rows[0], truth.x0, 0.004) << c.name;
        EXPECT_NEAR(r.rows[1], truth.y0, 0.004) << c.name;
        EXPECT_NEAR(r.rows[2], truth.m11, 2e-4) << c.name;
        EXPECT_NEAR(r.rows[3], truth.m12, 2e-4) << c.name;
        EXPECT_NEAR(r.rows[4], truth.m21, 2e-4) << c.name;
        EXPECT_DOUBLE_EQ(r.rows[5], -r.rows[2]);
        EXPECT_NEAR(r.rows[6], 20.0, 0.01) << c.name;
        // Counts the positions of all slopes together: 12 with one slope, 20 with two.
        EXPECT_EQ(r.rows[7], static_cast<double>(c.slopes.size()));
        EXPECT_NEAR(r.rows[8], 0.4, 0.01) << c.name;
        // Rows 8 and 9 give back the zero plane's tilt set in FileFor.
        EXPECT_NEAR(r.rows[9], -0.3, 0.01) << c.name;
        // Figures of merit: before the spread is that of the error, after it is resolution.
        EXPECT_GT(r.rows[10] - r.rows[11], 0.1) << c.name;
        // Rows 12 and 13 are the largest and smallest error left; rounding alone can put 0.005
        // degree into a shown angle.
        EXPECT_LT(r.rows[12], 0.008) << c.name;
        EXPECT_GT(r.rows[13], -0.008) << c.name;
        EXPECT_LE(r.rows[13], r.rows[12]);
    }
}

TEST(Orthogonal, SensorWithoutErrorGetsNoCorrection) {
    ScratchDir dir;
    const Result r = Orthogonal(dir.Write("o.txt", FileFor(Sensor({}), Side::Left, Slope(15, 12))));
    ASSERT_TRUE(r.ok) << r.error;
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(r.rows[k], 0.0, 0.004) << k;
    for (int k = 2; k < 6; ++k) EXPECT_NEAR(r.rows[k], 0.0, 1e-4) << k;
}

TEST(Orthogonal, RefusesWhatDoesNotFit) {
    const Sensor s({0.1, 0.1, 0.001, 0, 0});
    const std::string good = FileFor(s, Side::Left, Slope(20, 8));
    // The match is tied to the line start and includes the two spaces, so 3 removes neither 13 nor
    // 30.
    const auto without = [&](int number) {  // the file without the record of that number
        std::string out;
        for (const auto line : SplitLines(good)) {
            const std::string text(line);
            if (text.rfind(std::to_string(number) + "  ", 0) != 0) out += text + "\r\n";
        }
        return out;
    };
    // Index 1 prints as number 2, so this replaces the first zero plane record; the +2 steps over
    // the line end and the rest starts at record 3.
    const std::string tilted = RecordFileHead() + s.Record(1, sim::OnPlane(20, 0, 0)) +
                               good.substr(good.find("\r\n3  ") + 2);
    // Numbers are complete, but the sensor is only turned by 90 and 270 degrees on the level
    // plane, so records 4 and 5 read near 0 instead of 90.
    std::string notOnSide = RecordFileHead();
    {
        const std::vector<sim::Vec3> poses = {sim::OnPlane(0, 0, 0), sim::OnPlane(0, 0, 180),
                                              sim::OnPlane(0, 0, 90), sim::OnPlane(0, 0, 270)};
        for (int k = 0; k < 4; ++k) notOnSide += s.Record(k + 1, poses[k]);
        for (int k = 0; k < 8; ++k) notOnSide += s.Record(5 + k, Slope(20, 8)[k]);
    }
    const auto withSlopes = [&](const std::vector<sim::Vec3>& slopes) {
        return FileFor(s, Side::Left, slopes);
    };
    // Ten positions in all, yet the 40 degree slope has just two: the minimum counts per slope,
    // not per file.
    std::vector<sim::Vec3> shortGroup = Slope(20, 8);
    shortGroup.push_back(sim::OnSlope(40, 0));
    shortGroup.push_back(sim::OnSlope(40, 90));
    // Six positions pass the count, but they are all the same pose.
    const std::vector<sim::Vec3> sameHeading(6, sim::OnSlope(20, 30));

    // Each `expect` is a part of the error text, so a file refused for another reason fails the
    // test. Slope(80, 4) also has headings only every 90 degrees; its case fixes that the range is
    // reported first. In "number below 2", substr(2) drops the empty first line of `good`, as the
    // new head already has one.
    const struct {
        const char* name;
        std::string file;
        std::string expect;
    } cases[] = {
        {"zero plane turned missing", without(3), "no record numbered 3"},
        {"side face missing", without(5), "no record numbered 5"},
        {"record twice", good + s.Record(5, sim::OnSlope(20, 10)), "appears twice"},
        {"number below 2", RecordFileHead() + s.Record(0, sim::OnPlane(0, 0, 0)) + good.substr(2),
         "numbered 2"},
        {"zero plane far from level", tilted, "of level"},
        {"side face not on its side", notOnSide, "near 90"},
        {"two slope positions", withSlopes(Slope(20, 2)), "at least 3 headings"},
        {"a slope with two headings", withSlopes(shortGroup), "has 2 positions"},
        {"one heading only", withSlopes(sameHeading), "do not determine"},
        {"headings every 90 degrees", withSlopes(Slope(20, 4)), "not only every 90"},
        {"slope beyond 75 degrees", withSlopes(Slope(80, 4)), "2 to 75"},
        {"not a record line", good + "garbage\r\n", "not an orthogonal record line"},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        const Result r = Orthogonal(dir.Write("bad.txt", c.file));
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_TRUE(r.rows.empty()) << c.name;
        EXPECT_NE(r.error.find(c.expect), std::string::npos) << c.name << ": " << r.error;
    }
}

}  // namespace
}  // namespace tiltlink::calc
