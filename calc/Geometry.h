// Small geometry shared by the operations: angles of a gravity vector the way the sensor
// reports them, and the zero rotation the firmware applies.
#pragma once
#include <Eigen/Dense>
#include <cmath>
#include <numbers>
#include <string>

namespace tiltlink::calc {

inline constexpr double Deg = std::numbers::pi / 180.0;

// X = atan2(x, |(y, z)|) and Y = atan2(y, |(x, z)|), i.e. asin of the unit vector's parts.
inline double AngleX(const Eigen::Vector3d& g) {
    return std::atan2(g.x(), std::hypot(g.y(), g.z())) / Deg;
}
inline double AngleY(const Eigen::Vector3d& g) {
    return std::atan2(g.y(), std::hypot(g.x(), g.z())) / Deg;
}
// The combined tilt: the angle between the vector and straight up, arcsin(sqrt(sin²X + sin²Y)).
inline double CombinedTilt(const Eigen::Vector3d& g) {
    return std::atan2(std::hypot(g.x(), g.y()), g.z()) / Deg;
}

// The upward unit vector of a base-down pose reported as X and Y (degrees); nullopt-like
// z = 0 when the two angles cannot come from one pose.
inline Eigen::Vector3d UpFromAngles(double xDeg, double yDeg) {
    const double sx = std::sin(xDeg * Deg), sy = std::sin(yDeg * Deg);
    const double zz = 1.0 - sx * sx - sy * sy;
    return {sx, sy, zz > 0.0 ? std::sqrt(zz) : 0.0};
}

// The firmware's zero rotation: the smallest rotation that takes the direction of the zero
// plane reading (X0, Y0) to straight up, applied to g.
inline Eigen::Vector3d ZeroRotation(double x0Deg, double y0Deg, const Eigen::Vector3d& g) {
    const double sx = std::sin(x0Deg * Deg), sy = std::sin(y0Deg * Deg);
    const double zz = 1.0 - sx * sx - sy * sy;
    const double s = std::hypot(sx, sy);
    if (!(zz > 0.0) || s == 0.0) return g;
    const double angle = std::atan2(s, std::sqrt(zz));
    return Eigen::AngleAxisd(angle, Eigen::Vector3d(sy / s, -sx / s, 0.0)) * g;
}

// A number as short text for summaries and messages.
std::string Text(double v, int decimals = 4);

}  // namespace tiltlink::calc
