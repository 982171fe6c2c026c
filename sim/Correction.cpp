/*
 * Turns raw accelerations into reported angles by applying stored coefficients stage by stage.
 * CorrectAll chains the stages, each working on the vector the one before it produced, so their
 * order is part of the result. The stages keep no state between calls, and a correction whose flag
 * is off passes its vector on unchanged. DecodeFloats stands apart from that chain and unpacks
 * payload bytes into floats.
 */
#include "Correction.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace tiltlink::sim {

namespace {

constexpr double Deg = std::numbers::pi / 180.0;

double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Get(const Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

}  // namespace

// A false return can leave out partly overwritten, since values ahead of a non-finite one are
// already stored.
bool DecodeFloats(std::span<const std::uint8_t> payload, std::span<float> out) {
    if (payload.size() != out.size() * 4) return false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::uint32_t bits = 0;
        // Shifting makes the result independent of host byte order: 00 00 80 3F gives 0x3F800000,
        // which is 1.0.
        for (int b = 0; b < 4; ++b) bits |= std::uint32_t{payload[4 * i + b]} << (8 * b);
        const float v = std::bit_cast<float>(bits);
        if (!std::isfinite(v)) return false;
        out[i] = v;
    }
    return true;
}

Vec3 CompensateTemperature(const StoredCoefficients& c, const Vec3& raw, double temperatureC) {
    if (!c.temperature) return raw;
    const double span = c.t[temperature::Span];
    // A span that is not positive cannot scale the temperature; the stage then does nothing.
    if (!(span > 0.0)) return raw;
    // With reference 25, span 40 and a temperature of 45, u is 0.5.
    const double u = (temperatureC - c.t[temperature::Reference]) / span;
    double out[3];
    for (int i = 0; i < 3; ++i) {
        const float* e = &c.t[i * temperature::AxisStride];
        const double offset = e[0] * u + e[1] * u * u + e[2] * u * u * u;
        const double gain = 1.0 + e[3] * u + c.t[temperature::SecondScale + i] * u * u;
        // A gain of 0.5 or less is replaced by 1, which keeps the divisor away from zero; the
        // offset is still removed.
        out[i] = (Get(raw, i) - offset) / (gain > 0.5 ? gain : 1.0);
    }
    return {out[0], out[1], out[2]};
}

Vec3 ApplyPrecision(const StoredCoefficients& c, const Vec3& a) {
    if (!c.precision) return a;
    double g[3];
    for (int j = 0; j < 3; ++j) {
        const float* k = &c.p[j * precision::AxisStride];
        const double aj = Get(a, j);
        // The linear terms mix all three inputs, but the square and cube use only the input of the
        // axis being computed.
        g[j] = k[0] + k[1] * a.x + k[2] * a.y + k[3] * a.z + k[4] * aj * aj + k[5] * aj * aj * aj;
    }
    return {g[0], g[1], g[2]};
}

Vec3 ApplyZeroAndOrthogonal(const StoredCoefficients& c, const Vec3& g) {
    Vec3 v = g;
    if (c.zero) {
        const double sx = std::sin(c.o[orthogonal::ZeroX] * Deg);
        const double sy = std::sin(c.o[orthogonal::ZeroY] * Deg);
        // Large angles can leave no real z: 50 and 50 degrees give about -0.17, and the rotation
        // is skipped.
        const double zz = 1.0 - sx * sx - sy * sy;
        if (zz > 0.0) {
            // Smallest rotation from the zero-plane direction n0 to straight up: about n0 x z.
            const Vec3 n0{sx, sy, std::sqrt(zz)};
            const double s = std::hypot(sx, sy);
            if (s > 0.0) {
                // The vector is the unit axis times the angle in radians. For X0 = 30, Y0 = 0 it
                // is 30 degrees about -Y, taking (0.5, 0, 0.866) to (0, 0, 1).
                const double angle = std::atan2(s, n0.z);
                v = Rotate({sy / s * angle, -sx / s * angle, 0.0}, v);
            }
        }
    }
    if (c.orthogonal) {
        // Copies are needed because v.x is overwritten before v.y is computed from the old x.
        const double x = v.x, y = v.y;
        v.x = (1.0 + c.o[orthogonal::M11]) * x + c.o[orthogonal::M12] * y;
        v.y = c.o[orthogonal::M21] * x + (1.0 + c.o[orthogonal::M22]) * y;
    }
    return v;
}

Angles OutputAngles(const StoredCoefficients& c, const Vec3& g) {
    if (!c.antenna) {
        return {std::atan2(g.x, std::hypot(g.y, g.z)) / Deg,
                std::atan2(g.y, std::hypot(g.x, g.z)) / Deg};
    }
    const double elevation = c.a[antenna::AxisElevation] * Deg;
    const double install = c.a[antenna::Install] * Deg;
    // Pitch axis n, pitch direction ex (horizontal in the sensor frame), ez completes the plane.
    const Vec3 n{-std::sin(install) * std::cos(elevation), std::cos(install) * std::cos(elevation),
                 std::sin(elevation)};
    const Vec3 ex{std::cos(install), std::sin(install), 0.0};
    // With both angles zero, n is +Y, ex is +X and ez is +Z, so pitch is atan2(g.x, g.z) less the
    // offset.
    const Vec3 ez = Cross(ex, n);
    const double norm = std::sqrt(Dot(g, g));
    const double pitch = std::atan2(Dot(g, ex), Dot(g, ez)) / Deg - c.a[antenna::PitchOffset];
    // Rounding can push the ratio just past 1, where asin yields NaN, hence the clamp.
    const double roll = norm > 0.0 ? std::asin(std::clamp(Dot(g, n) / norm, -1.0, 1.0)) / Deg : 0.0;
    return {pitch, roll};
}

Angles CorrectAll(const StoredCoefficients& c, const Vec3& raw, double temperatureC) {
    const Vec3 a = CompensateTemperature(c, raw, temperatureC);
    return OutputAngles(c, ApplyZeroAndOrthogonal(c, ApplyPrecision(c, a)));
}

}  // namespace tiltlink::sim
