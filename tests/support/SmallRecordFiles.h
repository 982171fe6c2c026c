// Small record files of every kind, from one seeded simulated unit, that the calculations
// accept: the starting point of the damaged-file test and of the fuzzers' seed corpora.
#pragma once
#include <cstdio>
#include <string>

#include "Physics.h"
#include "RecordFormats.h"
#include "RecordText.h"
#include "SensorModel.h"

namespace tiltlink::testing::small {

inline std::string PrecisionFile() {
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

inline std::string OrthoFile() {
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

inline std::string PitchFile() {
    std::string file = RecordFileHead();
    for (int k = -4; k <= 4; ++k) {
        const std::string v = std::to_string(k * 3) + ".50";
        file += AntennaRecordLine(v, v);
    }
    return file;
}

// One sensor's temperature record in a pose: five passes at every soak of -40 to 80 degC.
inline std::string TemperatureFile(const sim::Vec3& pose = sim::RotaryTable(0, 0)) {
    sim::SensorModel unit(4);
    unit.SetPose(pose);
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

}  // namespace tiltlink::testing::small
