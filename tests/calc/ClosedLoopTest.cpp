// The closed loop on a few seeded sensors: every calibration recorded through the simulated
// sensor, calculated, downloaded as a real block and measured where the fits never looked.
// The full 20-sensor report is bench/accuracy (tiltlink-accuracy).
#include <gtest/gtest.h>

#include <cmath>

#include "ClosedLoop.h"
#include "TestFiles.h"

namespace tiltlink::loop {
namespace {

TEST(ClosedLoop, CalibrationsMeetTheirBars) {
    testing::ScratchDir dir;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        const SensorReport r = RunClosedLoop(seed, {dir.Path(), 4});
        ASSERT_TRUE(r.ok) << "seed " << seed << ": " << r.failure;
        EXPECT_GT(r.precision.before, 0.2) << seed;
        EXPECT_LE(r.precision.after, 0.02) << seed;
        EXPECT_GT(r.temperature.before, 0.1) << seed;
        EXPECT_LE(r.temperature.after, 0.01) << seed;
        EXPECT_LE(r.zeroModeLevel, 0.02) << seed;
        EXPECT_GT(r.orthogonal.before, 0.1) << seed;
        EXPECT_LE(r.orthogonal.after, 0.02) << seed;
        EXPECT_LE(std::abs(r.installFound - r.installTrue), 0.05) << seed;
        EXPECT_LE(r.pitch.after, 0.02) << seed;
    }
}

}  // namespace
}  // namespace tiltlink::loop
