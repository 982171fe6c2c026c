// Record files of an ideal sensor in the program's own line formats, for tests that need a
// file the calculation accepts: the acceleration records of a precision sweep and the face
// records of a zero-plane and orthogonal calibration.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "Physics.h"
#include "RecordFormats.h"
#include "SensorModel.h"

namespace tiltlink::testing {

// X sweep then Y sweep on the rotary table, start..end in steps of interval degrees.
inline std::string IdealPrecisionFile(double start, double end, double interval) {
    const sim::SensorModel firmware;
    std::string file = RecordFileHead();
    long long number = 1;
    for (int axis = 0; axis < 2; ++axis)
        for (double a = start; a <= end + 1e-9; a += interval) {
            const sim::Vec3 g = sim::RotaryTable(axis, a);
            file += AccelRecordLine(number++, firmware.AccelLine({g.x, g.y, g.z, 25.0}));
        }
    return file;
}

// The text of an angle as the HEX reader shows it ("0.00").
inline std::string ShownDegrees(double deg) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::round(deg * 100) / 100 + 0.0);
    return text;
}

// Zero plane at two headings, the left side face both ways round, twelve slope headings.
inline std::string IdealOrthogonalFile() {
    constexpr double px = 0.3, py = -0.2;
    std::vector<sim::Vec3> poses = {sim::OnPlane(px, py, 0), sim::OnPlane(px, py, 180),
                                    sim::OnLeftSideFace(px, py, false),
                                    sim::OnLeftSideFace(px, py, true)};
    for (int k = 0; k < 12; ++k) poses.push_back(sim::OnSlope(20.0, 30.0 * k));
    std::string file = RecordFileHead();
    int face = 0;
    for (const auto& up : poses)
        file +=
            OrthoRecordLine(++face, ShownDegrees(sim::IdealX(up)), ShownDegrees(sim::IdealY(up)));
    return file;
}

}  // namespace tiltlink::testing
