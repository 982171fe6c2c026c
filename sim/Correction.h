// The correction firmware of the sensor: the coefficients it keeps and the order in which it
// applies them, from the raw accelerations of the sensing element to the angles it reports.
// docs/firmware-model.md (section "Correction firmware") gives the meaning of every value; the calculation component
// produces them in exactly these layouts.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "Physics.h"

namespace tiltlink::sim {

// Number of single-precision values in each download.
inline constexpr int PrecisionValues = 26, OrthogonalValues = 10, TemperatureValues = 18,
                     AntennaValues = 3;

// Precision (rows 1-26 of the precision operation, 0-based here). For each output axis j the
// corrected gravity component is
//   g_j = d_j + c_jx*ax + c_jy*ay + c_jz*az + q_j*a_j^2 + k_j*a_j^3
// with a the (temperature-compensated) raw accelerations in g; six values per axis in the
// order d, cx, cy, cz, q, k, for x (0-5), y (6-11) and z (12-17).
namespace precision {
inline constexpr int AxisStride = 6;
inline constexpr int ReferenceTemperature = 18;  // sensor temperature of the calibration, degC
inline constexpr int StartAngle = 19, EndAngle = 20, Interval = 21;  // the sweep, degrees
inline constexpr int PositionsPerAxis = 22;
inline constexpr int RmsResidual = 23, MaxResidual = 24;  // after the fit, degrees
inline constexpr int Layout = 25;                         // 1 for this layout
}  // namespace precision

// Temperature (rows 1-18). With u = (T - t_ref) / t_span and T the sensor's own temperature:
//   D_i(u) = e1*u + e2*u^2 + e3*u^3   offset drift of raw axis i (g)
//   G_i(u) = s1*u + s2*u^2            relative scale drift of raw axis i
//   a_i <- (a_i - D_i) / (1 + G_i)
// Values 0-3: X e1 e2 e3 s1; 4-7: Y e1 e2 e3 s1; 8-11: Z e1 e2 e3 s1; 12-14: s2 of X, Y, Z;
// 15: t_ref (degC), 16: t_span (degC, > 0), 17: mode (0 zero-point, 1 full).
namespace temperature {
inline constexpr int AxisStride = 4;
inline constexpr int SecondScale = 12;
inline constexpr int Reference = 15, Span = 16, Mode = 17;
}  // namespace temperature

// Orthogonal and zero (rows 1-10). The zero part (0-1) is the reading of the zero plane,
// X0 and Y0 in degrees: the firmware turns the gravity vector by the smallest rotation that
// takes the direction (sin X0, sin Y0, ...) to straight up. The orthogonal part (2-5) is the
// matrix [[1+m11, m12], [m21, 1+m22]] applied to the x and y components after that.
// 6-9 are records of the calibration, not used in the correction: the mean slope tilt
// (degrees), the number of slope positions, the tilt of the zero plane itself (X, Y degrees).
namespace orthogonal {
inline constexpr int ZeroX = 0, ZeroY = 1, M11 = 2, M12 = 3, M21 = 4, M22 = 5;
inline constexpr int SlopeTilt = 6, SlopeCount = 7, PlaneX = 8, PlaneY = 9;
}  // namespace orthogonal

// Antenna (3 values): 0 the elevation of the pitch axis above the sensor's XY plane
// (degrees), 1 the installation deviation angle (degrees, from the sensor X axis to the pitch
// direction, towards +Y), 2 the pitch reading taken as zero (degrees). With an adjustment
// stored the sensor reports the antenna pitch as X and the roll about the pitch direction as Y.
namespace antenna {
inline constexpr int AxisElevation = 0, Install = 1, PitchOffset = 2;
}

struct StoredCoefficients {
    bool precision = false, temperature = false, orthogonal = false, zero = false, antenna = false;
    std::array<float, PrecisionValues> p{};
    std::array<float, TemperatureValues> t{};
    std::array<float, OrthogonalValues> o{};
    std::array<float, AntennaValues> a{};
};

// Decodes n little-endian binary32 values; false when the size differs or a value is not a
// finite number.
bool DecodeFloats(std::span<const std::uint8_t> payload, std::span<float> out);

// The firmware's stages, each a function of the stored values, in the order it applies them.
Vec3 CompensateTemperature(const StoredCoefficients& c, const Vec3& raw, double temperatureC);
Vec3 ApplyPrecision(const StoredCoefficients& c, const Vec3& a);
Vec3 ApplyZeroAndOrthogonal(const StoredCoefficients& c, const Vec3& g);

struct Angles {
    double x = 0.0, y = 0.0;  // degrees
};
// The angles of the corrected vector: X = atan2(x, |(y,z)|), Y = atan2(y, |(x,z)|), or the
// antenna pitch and roll when an antenna adjustment is stored.
Angles OutputAngles(const StoredCoefficients& c, const Vec3& g);

// All stages from raw accelerations (g) and the sensor's temperature reading to the angles.
Angles CorrectAll(const StoredCoefficients& c, const Vec3& raw, double temperatureC);

}  // namespace tiltlink::sim
