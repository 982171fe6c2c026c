/*
 * Models one sensor unit, from its physical pose to the values its firmware reports. The pose and
 * ambient temperature go through the error model to give a raw sample, Sample adds noise and
 * thermometer resolution, and Correct applies the stored coefficients to get a tilt. ApplyDownload
 * and the Cancel methods change those coefficients, so the same raw sample can yield another tilt
 * afterwards. The seed fixes the unit's errors and its noise sequence.
 */
#include "SensorModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tiltlink::sim {

namespace {

// Gain and offset error of the two current converters (X, Y); none for seed 0.
struct LoopConverters {
    // The defaults leave a current unchanged.
    std::array<double, 2> gain{1.0, 1.0}, offsetmA{0.0, 0.0};
};

LoopConverters DrawLoopConverters(std::uint32_t seed) {
    LoopConverters c;
    if (seed == 0) return c;
    // A stream of its own, so the angle errors of a seed stay what they were.
    Random r(0x10a0000ull + seed);
    for (int i = 0; i < 2; ++i) {
        // The gain is off by 0.2 to 1.5 % in either direction, so a converter drawn here is never
        // ideal.
        c.gain[i] = 1.0 + r.Signed(0.002, 0.015);
        c.offsetmA[i] = r.Signed(0.02, 0.15);
    }
    return c;
}

}  // namespace

struct SensorModel::Impl {
    // The noise seed is computed in 64 bits, so different unit seeds cannot wrap onto the same
    // noise stream.
    explicit Impl(std::uint32_t s)
        : seed(s), errors(DrawErrorSet(s)), noise(0x401Full * s + 1), loop(DrawLoopConverters(s)) {}

    std::uint32_t seed;
    ErrorSet errors;
    Random noise;
    // A unit vector after SetPose; SetTilt relies on UpFromAngles for its length.
    Vec3 up{0.0, 0.0, 1.0};
    double ambient = 25.0;
    StoredCoefficients stored;
    LoopConverters loop;
};

SensorModel::SensorModel(std::uint32_t seed) : impl_(std::make_unique<Impl>(seed)) {}
SensorModel::~SensorModel() = default;

void SensorModel::SetTilt(Tilt t) { impl_->up = UpFromAngles(t.xDeg, t.yDeg); }
// Derived from the vector, so it also works after SetPose. The sign of z is lost: a pose and its
// mirror image with z negated give the same angles.
Tilt SensorModel::GetTilt() const { return {IdealX(impl_->up), IdealY(impl_->up)}; }
void SensorModel::SetAmbientTemperature(double c) { impl_->ambient = c; }
double SensorModel::AmbientTemperature() const { return impl_->ambient; }

void SensorModel::SetPose(const Vec3& up) {
    const double n = std::sqrt(up.x * up.x + up.y * up.y + up.z * up.z);
    // A zero vector has no direction and becomes the default Vec3, a level pose.
    impl_->up = n > 0.0 ? Vec3{up.x / n, up.y / n, up.z / n} : Vec3{};
}
Vec3 SensorModel::Pose() const { return impl_->up; }

double SensorModel::DieTemperature() const {
    // The sim:: qualifier is needed because the member function hides the free function of the
    // same name.
    return sim::DieTemperature(impl_->errors, impl_->ambient);
}
double SensorModel::ThermometerReading() const {
    return sim::ThermometerReading(impl_->errors, DieTemperature());
}

// Free of noise and repeatable, since it leaves the noise stream untouched.
RawSample SensorModel::ExpectedSample() const {
    const double die = DieTemperature();
    const Vec3 a = ElementOutput(impl_->errors, impl_->up, die);
    return {a.x, a.y, a.z, sim::ThermometerReading(impl_->errors, die)};
}

// Advances the noise stream, so the number and order of calls determine later samples.
RawSample SensorModel::Sample(double averagingSeconds) {
    RawSample r = ExpectedSample();
    const ErrorSet& e = impl_->errors;
    // White noise averaged over tau has the standard deviation density / sqrt(2 tau).
    const double tau = std::max(averagingSeconds, 1e-3);
    // A density of 32 ug/sqrt(Hz) gives 32 ug over 0.5 s and, with root = 5, 160 ug over 0.02 s.
    const double root = 1.0 / std::sqrt(2.0 * tau);
    // Testing one axis is enough, because DrawErrorSet sets all three densities or none.
    if (e.noiseDensity[0] > 0.0) {
        r.ax += e.noiseDensity[0] * root * impl_->noise.Normal();
        r.ay += e.noiseDensity[1] * root * impl_->noise.Normal();
        r.az += e.noiseDensity[2] * root * impl_->noise.Normal();
    }
    if (e.thermometerNoiseC > 0.0) r.temperatureC += e.thermometerNoiseC * impl_->noise.Normal();
    // The thermometer converts in steps of 0.01 degC.
    r.temperatureC = std::round(r.temperatureC * 100.0) / 100.0;
    return r;
}

Tilt SensorModel::Correct(const RawSample& raw) const {
    const Angles a = CorrectAll(impl_->stored, {raw.ax, raw.ay, raw.az}, raw.temperatureC);
    return {a.x, a.y};
}

std::string SensorModel::AccelLine(const RawSample& raw) const {
    char body[96];
    // Clamping keeps each acceleration at nine characters, sign included, so the line fits its
    // buffers.
    const auto field = [](double v) { return std::clamp(v, -9.999999, 9.999999); };
    std::snprintf(body, sizeof body, "ACC,%+.6f,%+.6f,%+.6f,%+.2f", field(raw.ax), field(raw.ay),
                  field(raw.az), std::clamp(raw.temperatureC, -99.99, 199.99));
    // The check is the XOR of the characters between $ and *. A level ideal unit at 25 degC gives
    // $ACC,+0.000000,+0.000000,+1.000000,+25.00*77.
    unsigned char check = 0;
    for (const char* p = body; *p; ++p) check ^= static_cast<unsigned char>(*p);
    char line[112];
    std::snprintf(line, sizeof line, "$%s*%02X\r\n", body, check);
    return line;
}

// Each block is decoded into a local array first, so a payload that fails to decode leaves the
// stored coefficients and marks as they were. An unknown code also returns false.
bool SensorModel::ApplyDownload(std::uint8_t opCode, std::span<const std::uint8_t> payload) {
    StoredCoefficients& s = impl_->stored;
    switch (opCode) {
        // The antenna stage is not reset by a new precision block.
        case 0xFE: {
            std::array<float, PrecisionValues> v{};
            if (!DecodeFloats(payload, v)) return false;
            s.p = v;
            s.precision = true;
            // The later stages were fitted on top of the old precision coefficients (the
            // temperature stage also against its reference temperature): they no longer hold.
            s.temperature = s.orthogonal = s.zero = false;
            s.t = {};
            s.o = {};
            return true;
        }
        case 0xFD: {
            std::array<float, TemperatureValues> v{};
            if (!DecodeFloats(payload, v)) return false;
            s.t = v;
            s.temperature = true;
            return true;
        }
        case 0xFC: {
            std::array<float, OrthogonalValues> v{};
            if (!DecodeFloats(payload, v)) return false;
            s.o = v;
            // One block carries both the matrix and the zero offsets, so both marks are set
            // together, though they can be cancelled separately.
            s.orthogonal = s.zero = true;
            return true;
        }
        case 0x22: {
            std::array<float, AntennaValues> v{};
            if (!DecodeFloats(payload, v)) return false;
            s.a = v;
            s.antenna = true;
            return true;
        }
        default:
            return false;
    }
}

void SensorModel::CancelTemperature() {
    impl_->stored.temperature = false;
    impl_->stored.t = {};
}

// Clears the entries from M11 to the end and leaves the zero mark set. The loop depends on the
// index order in orthogonal, so a new entry placed after M11 would be cleared too.
void SensorModel::CancelOrthogonal() {
    StoredCoefficients& s = impl_->stored;
    s.orthogonal = false;
    for (int i = orthogonal::M11; i < OrthogonalValues; ++i) s.o[i] = 0.0f;
}

void SensorModel::CancelZero() {
    StoredCoefficients& s = impl_->stored;
    s.zero = false;
    s.o[orthogonal::ZeroX] = s.o[orthogonal::ZeroY] = 0.0f;
}

void SensorModel::CancelAntenna() {
    impl_->stored.antenna = false;
    impl_->stored.a = {};
}

Marks SensorModel::GetMarks() const {
    const StoredCoefficients& s = impl_->stored;
    // The antenna stage has no mark in this result.
    return {s.precision, s.temperature, s.orthogonal, s.zero};
}

std::array<std::uint32_t, 2> SensorModel::ReadValues() const {
    const StoredCoefficients& s = impl_->stored;
    if (!s.precision) return {0, 0};
    const auto scaled = [](double v) {
        // Values go out in units of 1/10000, so 25.5 becomes 255000. The clamp comes before the
        // cast because converting an out-of-range double to an unsigned integer is undefined;
        // negative values become 0.
        return static_cast<std::uint32_t>(std::clamp(std::round(v * 10000.0), 0.0, 4294967295.0));
    };
    return {scaled(s.p[precision::ReferenceTemperature]), scaled(s.p[precision::Layout])};
}

double SensorModel::LoopCurrentmA(int axis, std::uint16_t code) const {
    // Any axis other than 0 selects the Y converter.
    const auto i = static_cast<std::size_t>(axis == 0 ? 0 : 1);
    // For an ideal current of 12 mA, a gain of 1.01 and an offset of 0.1 mA give 12.22 mA.
    const double mA = impl_->loop.offsetmA[i] + impl_->loop.gain[i] * LoopmAPerCode * code;
    return std::clamp(mA, 0.0, LoopCurrentLimitmA);
}

std::uint32_t SensorModel::Seed() const { return impl_->seed; }
const ErrorSet& SensorModel::Errors() const { return impl_->errors; }
// The reference follows later downloads and cancels, so copy it to keep a snapshot.
const StoredCoefficients& SensorModel::Stored() const { return impl_->stored; }

}  // namespace tiltlink::sim
