/*
 * Computes what a tilted accelerometer measures. The pose functions turn fixture angles into an
 * upward vector in the case frame, and ElementOutput turns that vector, an ErrorSet and the die
 * temperature into three noise-free accelerations. DrawErrorSet derives the ErrorSet from a seed
 * through Random, so a seed reproduces the same unit. Apart from the generator state inside
 * Random, the functions keep no state, and adding noise is left to the caller.
 */
#include "Physics.h"

#include <cmath>
#include <numbers>

namespace tiltlink::sim {

namespace {

// Multiply by this to get radians, divide by it to get degrees.
constexpr double Deg = std::numbers::pi / 180.0;
constexpr double Mg = 1e-3;  // g
constexpr double Ug = 1e-6;  // g

double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The vector must not be zero. The callers here pass one with a component of 1.
Vec3 Normalised(const Vec3& v) {
    const double n = std::sqrt(Dot(v, v));
    return {v.x / n, v.y / n, v.z / n};
}

// Rotation about the z axis by angle (rad) applied to v.
Vec3 RotZ(double angle, const Vec3& v) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
}

// A positive angle turns z towards +x, whereas a positive angle in RotX turns z towards -y.
// OnAntenna chooses its signs accordingly.
Vec3 RotY(double angle, const Vec3& v) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
}

Vec3 RotX(double angle, const Vec3& v) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {v.x, c * v.y - s * v.z, s * v.y + c * v.z};
}

}  // namespace

// The top 53 bits fill a double's mantissa exactly, so the largest result is 1 - 2^-53 and 1.0 is
// never returned.
double Random::Uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

double Random::Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

// Takes two draws, the sign first and then the magnitude. With lo above zero the result stays
// clear of zero, so an error drawn this way cannot vanish by chance.
double Random::Signed(double lo, double hi) {
    const double sign = Uniform() < 0.5 ? -1.0 : 1.0;
    return sign * Uniform(lo, hi);
}

double Random::Normal() {
    // Box-Muller; 1 - Uniform() keeps the logarithm finite.
    const double u1 = 1.0 - Uniform(), u2 = Uniform();
    // Uses two uniform draws per value; u1 = 1 gives zero.
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

// The values come from one sequence, so adding, removing or reordering a draw changes what follows
// it for existing seeds.
ErrorSet DrawErrorSet(std::uint32_t seed) {
    ErrorSet e;
    if (seed == 0) return e;
    // A fixed offset keeps the error draw apart from the noise stream of the same seed.
    Random r(0x5eed0000ull + seed);
    for (int i = 0; i < 3; ++i) {
        e.bias[i] = r.Signed(5 * Mg, 20 * Mg);
        e.scale[i] = r.Uniform(-0.007, 0.007);
        e.skew[i] = r.Uniform(-0.1, 0.1) * Deg;
        e.quadratic[i] = r.Signed(0.1 * Mg, 0.4 * Mg);
        e.cubic[i] = r.Signed(0.7 * Mg, 1.3 * Mg);
        e.quintic[i] = r.Signed(0.05 * Mg, 0.2 * Mg);
        e.product[i] = r.Signed(0.05 * Mg, 0.2 * Mg);
        e.noiseDensity[i] = r.Uniform(25 * Ug, 40 * Ug);
        e.biasTc1[i] = r.Signed(0.05 * Mg, 0.15 * Mg);
        e.biasTc2[i] = r.Signed(0.3 * Ug, 1.0 * Ug);
        e.biasTc3[i] = r.Signed(0.0, 3e-9);
        e.biasKink[i] = r.Signed(0.02 * Mg, 0.06 * Mg);
        e.scaleTc1[i] = r.Signed(20e-6, 100e-6);
        e.scaleTc2[i] = r.Signed(0.05e-6, 0.3e-6);
        for (int j = 0; j < 3; ++j) {
            // The diagonal stays zero and uses up no draws.
            if (i == j) continue;
            e.coupling[i][j] = r.Signed(3e-3, 10e-3);
            e.couplingTc[i][j] = r.Signed(0.2e-6, 1.0e-6);
        }
    }
    // Mounting misalignment: 0.5 to 1 degree about a random axis.
    const double angle = r.Uniform(0.5, 1.0) * Deg;
    // A uniform height with a uniform azimuth spreads the axis evenly over the sphere. Since
    // ring^2 + zAxis^2 = 1, the rotation vector's length equals the angle, as Rotate expects.
    const double zAxis = r.Uniform(-1.0, 1.0), azimuth = r.Uniform(0.0, 2.0 * std::numbers::pi);
    const double ring = std::sqrt(1.0 - zAxis * zAxis);
    e.mountRotation = {angle * ring * std::cos(azimuth), angle * ring * std::sin(azimuth),
                       angle * zAxis};
    e.kinkCentreC = r.Uniform(-10.0, 40.0);
    e.kinkWidthC = r.Uniform(8.0, 16.0);
    e.selfHeatingC = r.Uniform(1.5, 3.0);
    e.thermometerOffsetC = r.Uniform(-1.0, 1.0);
    e.thermometerGain = r.Uniform(-0.01, 0.01);
    e.thermometerNoiseC = 0.02;
    return e;
}

// Rodrigues' formula: the length of r is the angle and its direction the axis. A zero vector has
// no direction, so it returns early instead of dividing by zero.
Vec3 Rotate(const Axes& r, const Vec3& v) {
    const double angle = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    if (angle == 0.0) return v;
    const Vec3 k{r[0] / angle, r[1] / angle, r[2] / angle};
    const double c = std::cos(angle), s = std::sin(angle), kv = Dot(k, v);
    const Vec3 kxv{k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x};
    return {v.x * c + kxv.x * s + k.x * kv * (1 - c), v.y * c + kxv.y * s + k.y * kv * (1 - c),
            v.z * c + kxv.z * s + k.z * kv * (1 - c)};
}

// Works in two stages. The first builds the linear response t from misalignment, skew, coupling
// and gain; the second adds nonlinearity and bias to t. The order matters, because the bias must
// not pass through the gain or the polynomial.
Vec3 ElementOutput(const ErrorSet& e, const Vec3& up, double dieC) {
    const double dT = dieC - PhysicsReferenceC;
    const Vec3 g = Rotate(e.mountRotation, up);
    // Sensitive axes in the element frame: y leans towards x by skew[0], z towards x and y.
    const std::array<Vec3, 3> axisDir = {
        Vec3{1.0, 0.0, 0.0},
        Normalised({-std::sin(e.skew[0]), 1.0, 0.0}),
        Normalised({std::sin(e.skew[1]), std::sin(e.skew[2]), 1.0}),
    };
    const double gv[3] = {g.x, g.y, g.z};
    Axes t{};
    for (int i = 0; i < 3; ++i) {
        double v = Dot(axisDir[i], g);
        for (int j = 0; j < 3; ++j)
            if (j != i) v += (e.coupling[i][j] + e.couplingTc[i][j] * dT) * gv[j];
        // With scale 0.007, scaleTc1 100e-6, no second-order term and dT = 10, the gain is 1.007 *
        // 1.001 = 1.008007.
        const double gain =
            (1.0 + e.scale[i]) * (1.0 + e.scaleTc1[i] * dT + e.scaleTc2[i] * dT * dT);
        t[i] = gain * v;
    }
    Axes a{};
    for (int i = 0; i < 3; ++i) {
        const double x = t[i];
        // The polynomial terms vanish at the reference temperature, but the tanh step is zero only
        // at its own centre.
        const double bias = e.bias[i] + e.biasTc1[i] * dT + e.biasTc2[i] * dT * dT +
                            e.biasTc3[i] * dT * dT * dT +
                            e.biasKink[i] * std::tanh((dieC - e.kinkCentreC) / e.kinkWidthC);
        a[i] = x + e.quadratic[i] * x * x + e.cubic[i] * x * x * x +
               e.quintic[i] * x * x * x * x * x + bias;
    }
    // The products use t, not a, so no axis picks up the bias or nonlinearity of another.
    a[0] += e.product[0] * t[0] * t[1];
    a[1] += e.product[1] * t[0] * t[1];
    a[2] += e.product[2] * t[0] * t[2];
    return {a[0], a[1], a[2]};
}

double DieTemperature(const ErrorSet& e, double ambientC) { return ambientC + e.selfHeatingC; }

// The gain error pivots about the reference: at a die temperature of 35 with offset 1 and gain
// 0.01 the reading is 35 + 1 + 0.1 = 36.1.
double ThermometerReading(const ErrorSet& e, double dieC) {
    return dieC + e.thermometerOffsetC + e.thermometerGain * (dieC - PhysicsReferenceC);
}

// Equals asin(x) for a unit vector, but also stays defined when rounding pushes a component
// slightly past 1.
double IdealX(const Vec3& up) { return std::atan2(up.x, std::hypot(up.y, up.z)) / Deg; }
double IdealY(const Vec3& up) { return std::atan2(up.y, std::hypot(up.x, up.z)) / Deg; }

// For X = Y = 30 the sines are 0.5 and z is sqrt(0.5). The result is a unit vector only while the
// squared sines add up to at most 1; beyond that z is held at 0.
Vec3 UpFromAngles(double xDeg, double yDeg) {
    const double sx = std::sin(xDeg * Deg), sy = std::sin(yDeg * Deg);
    const double zz = 1.0 - sx * sx - sy * sy;
    return {sx, sy, zz > 0.0 ? std::sqrt(zz) : 0.0};
}

// The cosine goes negative past 90 degrees, so the table can turn the case upside down, which
// UpFromAngles cannot express.
Vec3 RotaryTable(int axis, double angleDeg, const Axes& fixture) {
    const double a = angleDeg * Deg;
    const Vec3 nominal =
        axis == 0 ? Vec3{std::sin(a), 0.0, std::cos(a)} : Vec3{0.0, std::sin(a), std::cos(a)};
    return Rotate(fixture, nominal);
}

// A plane of X = 10, Y = 0 at heading 90 reads X = 0, Y = -10.
Vec3 OnPlane(double planeXDeg, double planeYDeg, double headingDeg) {
    // Turning the case by h about the plane normal turns the plane's tilt by -h in the case.
    return RotZ(-headingDeg * Deg, UpFromAngles(planeXDeg, planeYDeg));
}

Vec3 OnSlope(double slopeDeg, double headingDeg) { return OnPlane(slopeDeg, 0.0, headingDeg); }

Vec3 OnLeftSideFace(double planeXDeg, double planeYDeg, bool turned) {
    // The case's y axis is the plane normal; its x axis lies along the plane's x (or against
    // it when turned), z completes the frame.
    const Vec3 w = UpFromAngles(planeXDeg, planeYDeg);
    // Turning the case flips the signs of x and z and keeps y. On a level plane both placements
    // give (0, 1, 0).
    return turned ? Vec3{-w.x, w.z, w.y} : Vec3{w.x, w.z, -w.y};
}

// The rotations do not commute: base roll, pitch, installation angle, then plate tilt. With pitch
// 10, installation 45 and no roll or tilt, x and y are both sin(10) * cos(45) = 0.123, so each
// axis reads about 7.05 degrees.
Vec3 OnAntenna(double pitchDeg, const AntennaMount& m) {
    const Vec3 base = RotX(-m.baseRollDeg * Deg, Vec3{0.0, 0.0, 1.0});
    const Vec3 antenna = RotY(pitchDeg * Deg, base);
    return Rotate(m.mountTilt, RotZ(m.installDeg * Deg, antenna));
}

}  // namespace tiltlink::sim
