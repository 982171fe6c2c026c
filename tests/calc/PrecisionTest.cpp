// Precision operation: known answers on acceleration record files in the program's format,
// untidy files, and the faults it must refuse.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "Calc.h"
#include "Correction.h"
#include "RecordFormats.h"
#include "SensorModel.h"
#include "TestFiles.h"

namespace tiltlink::calc {
namespace {

using testing::ScratchDir;
constexpr double D = std::numbers::pi / 180;

// A unit whose only errors are a bias and a scale error per axis: its exact inverse is in the
// fitted model, so the coefficients are known.
constexpr double Bias[3] = {0.012, -0.008, 0.015};
constexpr double Scale[3] = {0.004, -0.006, 0.002};
constexpr double RecordC = 23.45;

sim::Vec3 Raw(const sim::Vec3& g) {
    return {(1 + Scale[0]) * g.x + Bias[0], (1 + Scale[1]) * g.y + Bias[1],
            (1 + Scale[2]) * g.z + Bias[2]};
}

sim::Vec3 TablePose(int axis, double deg) {
    return axis == 0 ? sim::Vec3{std::sin(deg * D), 0, std::cos(deg * D)}
                     : sim::Vec3{0, std::sin(deg * D), std::cos(deg * D)};
}

std::string Line(const sim::Vec3& raw) {
    const sim::SensorModel firmware;
    return firmware.AccelLine({raw.x, raw.y, raw.z, RecordC});
}

// The record file of the two sweeps; `read` turns one sensor line into the text of a read.
// Record `skip` (0-based) is left out; the sweeps are taken in `order` (0 = X, 1 = Y).
std::string SweepFile(double start, double end, double interval,
                      const std::function<std::string(int, const std::string&)>& read = {},
                      int skip = -1, std::array<int, 2> order = {0, 1}) {
    std::string file = RecordFileHead();
    long long number = 41;  // the running number does not restart per file
    int k = 0;
    for (int axis : order)
        for (double a = start; a <= end + 1e-9; a += interval, ++k) {
            if (k == skip) continue;
            const std::string line = Line(Raw(TablePose(axis, a)));
            file += AccelRecordLine(number++, read ? read(k, line) : line);
        }
    return file;
}

TEST(Precision, KnownAnswerForBiasAndScale) {
    ScratchDir dir;
    const Result r = Precision(dir.Write("p.txt", SweepFile(-90, 90, 5)), -90, 90, 5);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.rows.size(), 28u);
    EXPECT_EQ(r.status, "ok");
    EXPECT_FALSE(r.version.empty());
    for (int j = 0; j < 3; ++j) {
        const double* c = &r.rows[6 * j];
        EXPECT_NEAR(c[0], -Bias[j] / (1 + Scale[j]), 5e-6) << "offset of axis " << j;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(c[1 + i], i == j ? 1 / (1 + Scale[j]) : 0.0, 5e-6) << j << "," << i;
        EXPECT_NEAR(c[4], 0.0, 5e-6) << "quadratic of axis " << j;
        EXPECT_NEAR(c[5], 0.0, 5e-6) << "cubic of axis " << j;
    }
    EXPECT_NEAR(r.rows[18], RecordC, 1e-9);
    EXPECT_EQ(r.rows[19], -90);
    EXPECT_EQ(r.rows[20], 90);
    EXPECT_EQ(r.rows[21], 5);
    EXPECT_EQ(r.rows[22], 37);
    EXPECT_EQ(r.rows[25], 1);

    // Rows 27 and 28: the largest angle error of the raw readings, and what is left after.
    double before = 0;
    for (int axis = 0; axis < 2; ++axis)
        for (double a = -90; a <= 90; a += 5) {
            const sim::Vec3 raw = Raw(TablePose(axis, a));
            const double x = std::atan2(raw.x, std::hypot(raw.y, raw.z)) / D;
            const double y = std::atan2(raw.y, std::hypot(raw.x, raw.z)) / D;
            before = std::max(
                {before, std::abs(x - (axis == 0 ? a : 0)), std::abs(y - (axis == 1 ? a : 0))});
        }
    EXPECT_NEAR(r.rows[26], before, 1e-3);
    EXPECT_GT(r.rows[26], 0.5);
    EXPECT_LT(r.rows[27], 2e-4);
    EXPECT_EQ(r.rows[27], r.rows[24]);
    ASSERT_EQ(r.figures.size(), 2u);
    EXPECT_EQ(r.figures[0].series[0].points.size(), 37u);
}

TEST(Precision, FirmwareWithTheRowsReadsHeldOutAngles) {
    ScratchDir dir;
    const Result r = Precision(dir.Write("p.txt", SweepFile(-90, 90, 10)), -90, 90, 10);
    ASSERT_TRUE(r.ok) << r.error;
    sim::StoredCoefficients stored;
    stored.precision = true;
    for (int k = 0; k < sim::PrecisionValues; ++k) stored.p[k] = static_cast<float>(r.rows[k]);
    for (const double a : {-85.0, -47.5, -3.0, 12.5, 66.0, 89.0}) {
        const sim::Angles x = sim::CorrectAll(stored, Raw(TablePose(0, a)), RecordC);
        const sim::Angles y = sim::CorrectAll(stored, Raw(TablePose(1, a)), RecordC);
        EXPECT_NEAR(x.x, a, 2e-4) << a;
        EXPECT_NEAR(x.y, 0, 2e-4) << a;
        EXPECT_NEAR(y.y, a, 2e-4) << a;
        EXPECT_NEAR(y.x, 0, 2e-4) << a;
    }
}

TEST(Precision, UntidyFileGivesTheSameRows) {
    ScratchDir dir;
    const Result tidy = Precision(dir.Write("t.txt", SweepFile(-30, 30, 10)), -30, 30, 10);
    ASSERT_TRUE(tidy.ok) << tidy.error;
    // Reads that hold the line twice, or the tail of the previous line before it.
    std::string untidy = SweepFile(-30, 30, 10, [](int k, const std::string& line) {
        if (k % 3 == 1) return line + line;
        if (k % 3 == 2) return std::string("87,+0.99*4A\r\n") + line;
        return line;
    });
    untidy = untidy.substr(2);         // without the leading empty line
    untidy.resize(untidy.size() - 2);  // and without the last line end
    std::string lf;
    for (char c : untidy)
        if (c != '\r') lf += c;  // LF alone
    for (const std::string& text : {untidy, lf}) {
        const Result r = Precision(dir.Write("u.txt", text), -30, 30, 10);
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_EQ(r.rows.size(), tidy.rows.size());
        for (std::size_t k = 0; k < r.rows.size(); ++k)
            EXPECT_DOUBLE_EQ(r.rows[k], tidy.rows[k]) << k;
    }
}

TEST(Precision, RangeThatIsNotAMultipleOfTheInterval) {
    ScratchDir dir;
    // -90 to 90 every 7 degrees: 26 positions per axis, the last at 85.
    const Result r = Precision(dir.Write("p.txt", SweepFile(-90, 85, 7)), -90, 90, 7);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.rows[22], 26);
    EXPECT_EQ(r.rows[20], 85);
}

TEST(Precision, RefusesWhatDoesNotFit) {
    ScratchDir dir;
    const std::string good = SweepFile(-30, 30, 10);  // 14 records
    const std::string swapped = SweepFile(-30, 30, 10, {}, -1, {1, 0});
    std::string partial = good;  // record 44 holds only part of a line
    const std::size_t at = partial.find(" 44 ");
    partial.replace(partial.find('$', at), 10, "");
    std::string decreasing = good;
    decreasing.replace(decreasing.find(" 45 "), 4, " 12 ");
    std::string notOneG = SweepFile(-30, 30, 10, [](int k, const std::string& line) {
        return k == 3 ? Line({0.5, 0.0, 0.5}) : line;
    });

    const struct {
        const char* name;
        std::string file;
        double start, end, interval;
        std::string expect;
    } cases[] = {
        {"one record missing", SweepFile(-30, 30, 10, {}, 5), -30, 30, 10,
         "13 usable records, 14 expected"},
        {"range of another file", good, -90, 90, 5, "14 usable records, 74 expected"},
        {"a record without a whole line", partial, -30, 30, 10,
         "without a complete sensor line: 44"},
        {"Y sweep first", swapped, -30, 30, 10, "the X sweep then the Y sweep"},
        {"numbers going back", decreasing, -30, 30, 10, "must increase"},
        {"not a sensor at rest", notOneG, -30, 30, 10, "about 1 g"},
        {"zero interval", good, -30, 30, 0, "interval"},
        {"start above end", good, 30, -30, 10, "below the end"},
        {"beyond 90 degrees", good, -100, 30, 10, "-90 to 90"},
        {"too few positions", good, -30, 30, 20, "at least 5 positions"},
        {"not a number", good, std::nan(""), 30, 10, "numbers"},
        {"only the empty line", RecordFileHead(), -30, 30, 10, "no acceleration records"},
    };
    for (const auto& c : cases) {
        const Result r = Precision(dir.Write("bad.txt", c.file), c.start, c.end, c.interval);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_TRUE(r.rows.empty()) << c.name;
        EXPECT_NE(r.error.find(c.expect), std::string::npos) << c.name << ": " << r.error;
    }
    const Result missing = Precision(dir.File("none.txt"), -90, 90, 5);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find(dir.File("none.txt")), std::string::npos) << missing.error;
}

}  // namespace
}  // namespace tiltlink::calc
