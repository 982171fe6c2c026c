// The closed loop of the calibrations on one simulated sensor: record the files the way the
// work flows do (same line formats, the simulated sensor's own output through its protocol
// firmware, noise included), run the calculation, build the download block with the real
// block builder, feed its bytes to the simulated firmware, then measure the sensor on
// positions and temperatures the fit never saw.
#pragma once
#include <cstdint>
#include <string>

namespace tiltlink::loop {

struct BeforeAfter {
    double before = 0.0, after = 0.0;
};

struct SensorReport {
    std::uint32_t seed = 0;
    bool ok = false;
    std::string failure;  // the stage that failed and why
    // Largest |angle error| at held-out table angles -87.5..87.5, both sweeps, both readings.
    BeforeAfter precision;
    // Largest change of the X or Y reading from its value at 25 degC, at 0 and +-30 deg on
    // each axis, at the held-out temperatures -35..75 degC; full mode.
    BeforeAfter temperature;
    double zeroModeLevel = 0.0;  // the same in zero-point mode, level pose only
    double zeroModeSlope = 0.0;  // zero-point mode at the +-30 deg poses
    // Largest spread (max - min) of the combined tilt over 12 headings on the 10 and 30 deg
    // slopes (headings between those of the calibration).
    BeforeAfter orthogonal;
    double installTrue = 0.0, installFound = 0.0;  // installation deviation angle, deg
    // Largest |pitch error| at held-out pitches of the +-20 deg range; before: the X reading
    // taken as the pitch.
    BeforeAfter pitch;
};

struct LoopSettings {
    std::string workDir;  // the record files are written here (must exist)
    int readings = 8;     // readings averaged for every measured figure
    // Largest error (each rotation component, degrees) by which the rotary-table fixture's
    // mounting for one sweep differs from that of the other.
    double remountDeg = 0.01;
};

SensorReport RunClosedLoop(std::uint32_t seed, const LoopSettings& settings);

}  // namespace tiltlink::loop
