// Damaged record files (cut short, bytes changed, lines doubled, random bytes): every
// operation answers with a full result or with an error, never with a crash or a half result.
// Run under the sanitizer build this also checks the readers' memory use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "Calc.h"
#include "RecordFormats.h"
#include "RecordText.h"
#include "SensorModel.h"
#include "TestFiles.h"

namespace tiltlink::calc {
namespace {

using testing::ScratchDir;

std::string PrecisionFile() {
    sim::SensorModel unit(4);
    std::string file = RecordFileHead();
    long long n = 1;
    for (int axis = 0; axis < 2; ++axis)
        for (double a = -30; a <= 30; a += 10) {
            unit.SetPose(sim::RotaryTable(axis, a));
            file += AccelRecordLine(n++, unit.AccelLine(unit.Sample(0.5)));
        }
    return file;
}

std::string OrthoFile() {
    std::string file = RecordFileHead();
    const char* xy[][2] = {
        {"0.31", "-0.20"}, {"-0.29", "0.22"}, {"0.05", "89.40"}, {"-0.03", "89.38"}};
    for (int k = 0; k < 4; ++k) file += OrthoRecordLine(k + 1, xy[k][0], xy[k][1]);
    for (int k = 0; k < 8; ++k) {
        const sim::Vec3 up = sim::OnSlope(20, 45.0 * k);
        char x[16], y[16];
        std::snprintf(x, sizeof x, "%.2f", sim::IdealX(up));
        std::snprintf(y, sizeof y, "%.2f", sim::IdealY(up));
        file += OrthoRecordLine(k + 5, x, y);
    }
    return file;
}

std::string PitchFile() {
    std::string file = RecordFileHead();
    for (int k = -4; k <= 4; ++k) {
        const std::string v = std::to_string(k * 3) + ".50";
        file += AntennaRecordLine(v, v);
    }
    return file;
}

std::string TemperatureFile() {
    sim::SensorModel unit(4);
    std::string file;
    for (double c = -40; c <= 80; c += 20) {
        unit.SetAmbientTemperature(c);
        for (int pass = 1; pass <= 5; ++pass)
            file += loop::TemperaturePassText(pass, unit.AccelLine(unit.Sample(0.1)),
                                               loop::HexPiece{1, 2, 3},
                                               loop::ChamberPiece{250, "24-01-01", "00:00:00"});
    }
    return file;
}

std::string Mutate(std::string s, std::mt19937& rng) {
    auto pick = [&](std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    switch (pick(5)) {
        case 0:
            s.resize(pick(s.size() + 1));  // cut short anywhere
            break;
        case 1:
            for (int k = 0; k < 5 && !s.empty(); ++k) s[pick(s.size())] = static_cast<char>(rng());
            break;
        case 2: {  // a stretch doubled
            const std::size_t at = pick(s.size() + 1);
            s.insert(at, s.substr(at, pick(200)));
            break;
        }
        case 3: {  // a stretch removed
            const std::size_t at = pick(s.size() + 1);
            s.erase(at, pick(100));
            break;
        }
        default:
            for (int k = 0; k < 64; ++k) s.push_back(static_cast<char>(rng()));
    }
    return s;
}

TEST(MutatedFiles, EveryOperationGivesAResultOrAnError) {
    ScratchDir dir;
    std::mt19937 rng(20240301);
    const std::string precision = PrecisionFile(), ortho = OrthoFile(), pitch = PitchFile(),
                      temperature = TemperatureFile();
    const auto check = [](const Result& r, std::size_t rows, const char* what) {
        if (r.ok) {
            EXPECT_EQ(r.rows.size(), rows) << what;
            for (double v : r.rows) EXPECT_TRUE(std::isfinite(v)) << what;
        } else {
            EXPECT_TRUE(r.rows.empty()) << what;
            EXPECT_FALSE(r.error.empty()) << what;
        }
    };
    // Undamaged, each file gives its result.
    ASSERT_TRUE(Precision(dir.Write("p", precision), -30, 30, 10).ok);
    ASSERT_TRUE(Orthogonal(dir.Write("o", ortho)).ok);
    ASSERT_TRUE(Rotation(dir.Write("r", pitch)).ok);
    ASSERT_TRUE(Temperature({dir.Write("t", temperature), "", "", "", ""}, -40, 80, 27, 1, 0).ok);
    for (int round = 0; round < 300; ++round) {
        check(Precision(dir.Write("p", Mutate(precision, rng)), -30, 30, 10), 28, "precision");
        check(Orthogonal(dir.Write("o", Mutate(ortho, rng))), 14, "orthogonal");
        check(Rotation(dir.Write("r", Mutate(pitch, rng))), 3, "rotation");
        const std::string t = dir.Write("t", Mutate(temperature, rng));
        check(Temperature({t, "", "", "", ""}, -40, 80, 27, 1, 0), 18, "temperature");
    }
}

}  // namespace
}  // namespace tiltlink::calc
