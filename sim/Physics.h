// The sensing element of one simulated inclinometer: a three-axis MEMS accelerometer inside a
// case, with the errors of a real unit (bias, scale, cross-axis coupling, axis skew, mounting
// misalignment, nonlinearity, noise and their temperature dependence) and an on-chip
// thermometer. Also the poses of the factory fixtures (rotary table, planes, side faces,
// slopes, antenna) as the gravity direction they put into the case frame.
//
// The error model is deliberately richer than any correction the firmware can apply: product
// terms between axes, a fifth-order term, a smooth kink in the bias over temperature and a
// drift of the cross coupling are not named by any downloaded coefficient, so what remains
// after calibration is measured rather than assumed.
#pragma once
#include <array>
#include <cstdint>
#include <random>

namespace tiltlink::sim {

// A direction or acceleration in the case frame: x and y along the axes marked on the case,
// z up out of the base.
struct Vec3 {
    double x = 0.0, y = 0.0, z = 1.0;
};

using Axes = std::array<double, 3>;  // one value per axis x, y, z
using Matrix3 = std::array<std::array<double, 3>, 3>;

// Temperature at which bias and scale take their nominal values.
inline constexpr double PhysicsReferenceC = 25.0;

// The true errors of one unit. All zero for the ideal unit.
struct ErrorSet {
    Axes bias{};           // g, at the reference temperature
    Axes scale{};          // relative scale error (0.007 = +0.7 %)
    Axes mountRotation{};  // rad, rotation vector from the case frame to the element frame
    Axes skew{};           // rad, axis non-orthogonality: y towards x, z towards x, z towards y
    Matrix3 coupling{};    // cross-axis sensitivity, off-diagonal (g per g); diagonal unused
    Axes quadratic{};      // g per g^2 on each axis' own input
    Axes cubic{};          // g per g^3
    Axes quintic{};        // g per g^5 (not corrected by the firmware)
    Axes product{};        // g per g^2: x gets x*y, y gets x*y, z gets x*z (not corrected)
    Axes noiseDensity{};   // g per sqrt(Hz), white
    Axes biasTc1{}, biasTc2{}, biasTc3{};  // g per degC, per degC^2, per degC^3
    Axes biasKink{};  // g, amplitude of a tanh step in the bias (not corrected)
    double kinkCentreC = 20.0, kinkWidthC = 12.0;
    Axes scaleTc1{}, scaleTc2{};  // per degC, per degC^2
    Matrix3 couplingTc{};         // change of the cross coupling per degC (not corrected)
    double selfHeatingC = 0.0;    // die above ambient
    double thermometerOffsetC = 0.0, thermometerGain = 0.0, thermometerNoiseC = 0.0;
};

// Seed 0 gives the ideal unit; any other seed draws a unit within the ranges of a real MEMS
// inclinometer (see docs/firmware-model.md (section "Correction firmware") for the ranges).
ErrorSet DrawErrorSet(std::uint32_t seed);

// Noise-free element output (g) for the upward specific force `up` (unit vector, case frame)
// at die temperature `dieC`.
Vec3 ElementOutput(const ErrorSet& errors, const Vec3& up, double dieC);

// Die temperature and what the on-chip thermometer makes of it (without noise).
double DieTemperature(const ErrorSet& errors, double ambientC);
double ThermometerReading(const ErrorSet& errors, double dieC);

// Small deterministic random source shared by the error draw and the noise (the same on
// every platform, unlike the standard distributions).
class Random {
  public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    double Uniform();  // [0, 1)
    double Uniform(double lo, double hi);
    double Signed(double lo, double hi);  // magnitude in [lo, hi], random sign
    double Normal();

  private:
    std::mt19937_64 engine_;
};

// ---- Poses: the unit upward vector in the case frame ----

// The angles an ideal sensor reports for `up`: X = asin(x), Y = asin(y) of the unit vector.
double IdealX(const Vec3& up);
double IdealY(const Vec3& up);
// The pose whose ideal readings are X and Y (degrees), base side up.
Vec3 UpFromAngles(double xDeg, double yDeg);

// Rotary table: the case turned by `angleDeg` about its Y axis (axis 0, the X reading follows
// the table) or about its X axis (axis 1, the Y reading follows the table). `fixture` is the
// small rotation (rad) of the case on the table plate, different for every mounting.
Vec3 RotaryTable(int axis, double angleDeg, const Axes& fixture = {});

// Base on a plane whose own tilt an ideal sensor at heading 0 would read as (planeX, planeY),
// the case turned by `headingDeg` about the plane normal.
Vec3 OnPlane(double planeXDeg, double planeYDeg, double headingDeg);
// On a slope of `slopeDeg`, the case turned by `headingDeg` about the slope normal.
Vec3 OnSlope(double slopeDeg, double headingDeg);
// Standing on the left side face (the face whose outward normal is -Y, so Y reads about +90)
// on a plane of tilt (planeX, planeY); `turned` is the same face with the case turned 180
// degrees about the face normal (end for end).
Vec3 OnLeftSideFace(double planeXDeg, double planeYDeg, bool turned);

// A sensor on an antenna. The antenna pitches about its own y axis; its base is rolled by
// `baseRollDeg`. The sensor sits turned by `installDeg` about the antenna's normal (its X
// axis at that angle from the pitch direction, towards +Y) and tilted by the small rotation
// `mountTilt` (rad) on its plate.
struct AntennaMount {
    double installDeg = 45.0;
    double baseRollDeg = 0.0;
    Axes mountTilt{};
};
Vec3 OnAntenna(double pitchDeg, const AntennaMount& mount);

// Rotation by the rotation vector r (rad) applied to v.
Vec3 Rotate(const Axes& r, const Vec3& v);

}  // namespace tiltlink::sim
