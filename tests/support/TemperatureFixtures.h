// Temperature record files of a sensor with a known drift of offset and scale on each raw
// axis, written pass by pass in the record format of the chamber runs: the data the
// temperature operation fits, for the tests of the operation and of its work flow.
#pragma once
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "RecordText.h"
#include "SensorModel.h"

namespace tiltlink::testing::drift {

inline constexpr double RefC = 26.5, StartC = -40, EndC = 80, SpanC = 60, SelfHeatC = 2.0;
// Per raw axis: offset drift e1 e2 e3 (g) and scale drift s1 s2, in u = (T - RefC) / SpanC.
inline constexpr double E[3][3] = {{6e-3, 1.2e-3, -4e-4}, {-5e-3, 8e-4, 3e-4}, {4e-3, -6e-4, 2e-4}};
inline constexpr double S[3][2] = {{3e-3, 2e-4}, {-2e-3, -1e-4}, {1.5e-3, 1e-4}};
// The raw accelerations of the five poses at the reference temperature.
inline const std::array<std::array<double, 3>, 5> Poses = {{{0.010, -0.005, 1.000},
                                                            {0.508, -0.004, 0.866},
                                                            {-0.492, -0.006, 0.866},
                                                            {0.011, 0.495, 0.867},
                                                            {0.009, -0.505, 0.865}}};

inline std::array<double, 3> RawAt(const std::array<double, 3>& pose, double t) {
    const double u = (t - RefC) / SpanC;
    std::array<double, 3> a;
    for (int i = 0; i < 3; ++i)
        a[i] = pose[i] * (1 + S[i][0] * u + S[i][1] * u * u) + E[i][0] * u + E[i][1] * u * u +
               E[i][2] * u * u * u;
    return a;
}

// Pass text for pass `pass` with the given acceleration output; a changer may make it untidy.
using Changer = std::function<std::string(int pass, const std::string& accel)>;

inline std::string RunFile(const std::array<double, 3>& pose, double fromC = StartC,
                           double toC = EndC, const Changer& change = {}) {
    const sim::SensorModel firmware;
    std::string file;
    for (double c = fromC; c <= toC + 1e-9; c += 10) {
        const double t = c + SelfHeatC;
        const auto a = RawAt(pose, t);
        for (int pass = 1; pass <= 20; ++pass) {
            const std::string accel = firmware.AccelLine({a[0], a[1], a[2], t});
            if (change) {
                file += change(pass, accel);
                continue;
            }
            const loop::HexPiece hex{static_cast<std::int16_t>(std::lround(a[0] * 5729.6)),
                                     static_cast<std::int16_t>(std::lround(a[1] * 5729.6)),
                                     static_cast<std::int8_t>(std::lround(t))};
            const loop::ChamberPiece chamber{static_cast<std::int16_t>(std::lround(c * 10)),
                                             "24-03-02", "10:11:12"};
            file += loop::TemperaturePassText(pass, accel, hex, chamber);
        }
    }
    return file;
}

}  // namespace tiltlink::testing::drift
