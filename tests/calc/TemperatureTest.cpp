// Temperature operation: five temperature record files of a sensor with a known drift of
// offset and scale on each raw axis, written pass by pass in the record format; untidy
// passes; and the faults, each named by its status text.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "Calc.h"
#include "RecordText.h"
#include "SensorModel.h"
#include "TemperatureFixtures.h"
#include "TestFiles.h"

namespace tiltlink::calc {
namespace {

using testing::ScratchDir;

using namespace testing::drift;

// Feeds record files generated from a known drift to the Temperature operation and checks that the
// returned coefficients give that drift back. Files writes one run per pose into its scratch
// folder, which is deleted with the object, so a test has to keep it alive until its last call.
// Full mode fits the five files together and zero-point mode reads just the first. The later tests
// replace single files or arguments with untidy or faulty ones and compare the rows or the status
// text.
struct Files {
    ScratchDir dir;
    std::array<std::string, 5> paths;
    Files() {
        for (int f = 0; f < 5; ++f)
            paths[f] = dir.Write("run" + std::to_string(f + 1), RunFile(Poses[f]));
    }
};

TEST(Temperature, FullModeFindsTheKnownDrift) {
    Files files;
    const Result r = Temperature(files.paths, StartC, EndC, RefC, 1.0, 1);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, "ok");
    ASSERT_EQ(r.rows.size(), 18u);
    // The z axis is told apart only by the 1 g / 0.866 g difference of its poses.
    const double offsetTol[3] = {2e-6, 2e-6, 2e-5}, scaleTol[3] = {1e-5, 1e-5, 3e-5};
    for (int i = 0; i < 3; ++i) {
        // Each raw axis owns four neighbouring rows, three offset terms and then the linear scale
        // term; the second scale terms follow from row 12. For i = 1 the offsets are rows 4 to 6,
        // the linear scale is row 7 and the second scale term is row 13.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(r.rows[4 * i + k], E[i][k], offsetTol[i]) << i << k;
        EXPECT_NEAR(r.rows[4 * i + 3], S[i][0], scaleTol[i]) << i;
        EXPECT_NEAR(r.rows[12 + i], S[i][1], scaleTol[i]) << i;
    }
    EXPECT_EQ(r.rows[15], RefC);
    EXPECT_EQ(r.rows[16], SpanC);
    // Row 17 follows the mode argument: 1.0 here and 0.0 in the zero-point test, although both
    // pass 1.0 as the argument before it.
    EXPECT_EQ(r.rows[17], 1.0);
    ASSERT_EQ(r.merits.size(), 2u);
    EXPECT_GT(r.merits[0].value, 0.3);   // the drift before
    EXPECT_LT(r.merits[1].value, 1e-3);  // what is left of it
}

TEST(Temperature, ZeroPointModeUsesTheFirstFileOnly) {
    ScratchDir dir;
    const std::string zero = dir.Write("zero", RunFile(Poses[0]));
    const Result r = Temperature({zero, "", "", "", ""}, StartC, EndC, RefC, 1.0, 0);
    ASSERT_TRUE(r.ok) << r.error;
    // Level, the scale drift of x and y hides in their offset drift; z is left alone.
    for (int i = 0; i < 2; ++i) {
        // In a single pose the gravity component on an axis is constant, so scale drift times that
        // component looks just like offset drift. The expected value is therefore the sum of both,
        // and the scale rows stay exactly 0.
        EXPECT_NEAR(r.rows[4 * i + 0], E[i][0] + S[i][0] * Poses[0][i], 2e-6);
        EXPECT_NEAR(r.rows[4 * i + 1], E[i][1] + S[i][1] * Poses[0][i], 2e-6);
        EXPECT_NEAR(r.rows[4 * i + 2], E[i][2], 2e-6);
        EXPECT_EQ(r.rows[4 * i + 3], 0.0);
        EXPECT_EQ(r.rows[12 + i], 0.0);
    }
    for (int k = 8; k < 12; ++k) EXPECT_EQ(r.rows[k], 0.0) << k;
    EXPECT_EQ(r.rows[14], 0.0);
    EXPECT_EQ(r.rows[17], 0.0);
    // Plausibility sums of the download: neither axis all zero.
    EXPECT_NE(r.rows[0] + r.rows[1] + r.rows[2] + r.rows[3], 0.0);
    EXPECT_NE(r.rows[4] + r.rows[5] + r.rows[6] + r.rows[7], 0.0);
}

TEST(Temperature, PiecesLeftOutOrCutDoNotChangeTheResult) {
    ScratchDir dir;
    const std::string tidy = dir.Write("tidy", RunFile(Poses[0]));
    // Called with the pass number and its acceleration text, it returns the whole text of that
    // pass. The HEX and chamber values differ from pass to pass on purpose: they must have no
    // influence on the rows.
    const Changer untidy = [](int pass, const std::string& accel) {
        std::string line;
        switch (pass % 4) {
            case 0:  // the chamber did not answer: no line end, the next pass follows on
                return loop::TemperaturePassText(pass, accel, loop::HexPiece{1, 2, 25},
                                                  std::nullopt);
            case 1:  // no HEX reply
                return loop::TemperaturePassText(pass, accel, std::nullopt,
                                                  loop::ChamberPiece{250, "24-03-02", "10:11:12"});
            case 2:  // a cut line of an earlier reading before the whole one
                return loop::TemperaturePassText(
                    pass, "E,+0.0012,+0.99*11\r\n" + accel, loop::HexPiece{-1, -2, -5},
                    loop::ChamberPiece{-400, "24-03-02", "10:11:12"});
            default:
                return loop::TemperaturePassText(pass, accel, loop::HexPiece{0, 0, 127},
                                                  loop::ChamberPiece{253, "24-03-02", "23:59:59"});
        }
    };
    const std::string messy = dir.Write("messy", RunFile(Poses[0], StartC, EndC, untidy));
    const Result a = Temperature({tidy, "", "", "", ""}, StartC, EndC, RefC, 1.0, 0);
    const Result b = Temperature({messy, "", "", "", ""}, StartC, EndC, RefC, 1.0, 0);
    ASSERT_TRUE(a.ok) << a.error;
    ASSERT_TRUE(b.ok) << b.error;
    // At 1e-12, against 2e-6 in the tests above, the two runs must agree with each other to
    // rounding, not merely both lie near the drift.
    for (std::size_t k = 0; k < a.rows.size(); ++k) EXPECT_NEAR(a.rows[k], b.rows[k], 1e-12) << k;
}

TEST(Temperature, FaultsAreNamedByTheirStatus) {
    Files files;
    // Copies the five good paths and replaces one, so a case has a single fault. The index counts
    // from 0 while the status counts from 1: with(2, ...) must give "str3 error".
    const auto with = [&](int f, const std::string& path) {
        auto p = files.paths;
        p[f] = path;
        return p;
    };
    // The pose is right for file 2, so only the range from -40 to 0 can cause the fault. The next
    // file is the reverse: full range, but pose 1 used in the place of pose 3.
    const std::string narrow = files.dir.Write("narrow", RunFile(Poses[1], -40, 0));
    const std::string wrongPose = files.dir.Write("wrongpose", RunFile(Poses[1]));
    const std::string fewSamples = files.dir.Write(
        "few", RunFile(Poses[0], StartC, EndC, [](int pass, const std::string& a) {
            // Passes other than 1 add an empty string, which leaves too few readings while those
            // that remain are well formed.
            return pass == 1 ? loop::TemperaturePassText(pass, a, std::nullopt, std::nullopt) : "";
        }));
    const std::string noAccel = files.dir.Write(
        "noaccel", RunFile(Poses[4], StartC, EndC, [](int pass, const std::string&) {
            // Drops the acceleration text but keeps the HEX and chamber pieces, so the file is not
            // empty and still has nothing to fit.
            return loop::TemperaturePassText(pass, "", loop::HexPiece{}, loop::ChamberPiece{});
        }));
    const struct {
        const char* name;
        std::array<std::string, 5> paths;
        double start, end, first, second, mode;
        std::string status;
    } cases[] = {
        {"file 3 missing", with(2, files.dir.File("none")), StartC, EndC, RefC, 1, 1, "str3 error"},
        {"file 2 empty path", with(1, ""), StartC, EndC, RefC, 1, 1, "str2 error"},
        {"file 2 only the cold half", with(1, narrow), StartC, EndC, RefC, 1, 1, "str2 error"},
        {"file 4 in the pose of file 2", with(3, wrongPose), StartC, EndC, RefC, 1, 1,
         "str4 error"},
        {"file 1 with 13 readings", with(0, fewSamples), StartC, EndC, RefC, 1, 1, "str1 error"},
        {"file 5 without acceleration output", with(4, noAccel), StartC, EndC, RefC, 1, 1,
         "str5 error"},
        {"file 1 a folder", with(0, files.dir.Path()), StartC, EndC, RefC, 1, 0, "str1 error"},
        {"mode 2", files.paths, StartC, EndC, RefC, 1, 2, "input error"},
        {"mode one half", files.paths, StartC, EndC, RefC, 1, 0.5, "input error"},
        {"start above end", files.paths, EndC, StartC, RefC, 1, 1, "input error"},
        {"reference far outside", files.paths, StartC, EndC, 200, 1, 1, "value error"},
        {"no precision calibration", files.paths, StartC, EndC, 0, 0, 1, "value error"},
        {"other precision layout", files.paths, StartC, EndC, RefC, 2, 1, "value error"},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the case name
    // tells which one failed.
    for (const auto& c : cases) {
        const Result r = Temperature(c.paths, c.start, c.end, c.first, c.second, c.mode);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_TRUE(r.rows.empty()) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.error;
        EXPECT_FALSE(r.error.empty()) << c.name;
    }
    // A file fault names the file.
    const Result r = Temperature(with(2, files.dir.File("none")), StartC, EndC, RefC, 1, 1);
    EXPECT_NE(r.error.find(files.dir.File("none")), std::string::npos) << r.error;
}

}  // namespace
}  // namespace tiltlink::calc
